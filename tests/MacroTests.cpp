#include "InterleavingFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>
#include <vector>

TEST (StringAgeMacro, OffsetsSurviveTheClamp)
{
    struct Case { float ageWhenSet, amount, ageClamped, expectedClamped, ageBack; };
    const Case cases[] = {
        { 0.5f, 0.8f, 0.9f, 1.0f, 0.5f }, // offset 0.3 clamps at the top
        { 0.7f, 0.1f, 0.4f, 0.0f, 0.9f }, // offset -0.6 clamps at the bottom
    };

    for (const auto& c : cases)
    {
        PreparedProcessor p;
        p.set ("stringAge", c.ageWhenSet);
        p.set ("presenceAmount", c.amount);
        const auto offset = c.amount - c.ageWhenSet;

        p.set ("stringAge", c.ageClamped);
        EXPECT_EQ (p.raw ("presenceAmount"), c.expectedClamped);
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), offset);

        p.set ("stringAge", c.ageBack);
        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.ageBack + offset);
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), offset);
    }
}

TEST (StringAgeMacro, HandMovesRecordUnclampedOffsetsThatTheMacroThenApplies)
{
    PreparedProcessor p;
    p.set ("stringAge", 0.5f);
    p.set ("attackRestore", 0.8f);
    EXPECT_EQ (savedNumber (p.processor, "attackOffset"), 0.8f - 0.5f);

    p.set ("stringAge", 0.2f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.5f);

    p.set ("stringAge", 1.0f);
    p.set ("sustainShape", 0.0f);
    EXPECT_EQ (savedNumber (p.processor, "sustainOffset"), -1.0f);

    p.set ("stringAge", 0.3f);
    EXPECT_EQ (p.raw ("sustainShape"), 0.0f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.6f);
}

TEST (StringAgeMacro, OnlyHandMovesOfTheFourAmountsChangeOffsets)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    p.set ("attackRestore", 0.2f);
    p.set ("harmonicExcite", 0.6f);
    p.set ("sustainShape", 0.0f);

    std::vector<float> before;
    for (const auto* name : offsetAttributes)
        before.push_back (savedNumber (p.processor, name));

    for (const auto age : { 0.0f, 1.0f, 0.25f, 0.5f })
        p.set ("stringAge", age);

    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 30.0f);
    p.set ("monitorMode", 1.0f);
    p.set ("bypass", 1.0f);

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (savedNumber (p.processor, offsetAttributes[i]), before[i]) << offsetAttributes[i];

    EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), 0.9f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.2f);
}

TEST (ABCompare, TwoFlipsOnANewProcessorBringBackTheFirstSetting)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), 0.4f);

    p.set ("abCompare", 1.0f);
    EXPECT_EQ (savedSnapshot (p.processor, "snapA"), (std::vector<float> { 0.5f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 100.0f }));
    EXPECT_EQ (liveSetting (p), defaultSetting);
    EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), 0.0f);

    // Setting B is edited, then left.
    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 40.0f);
    p.set ("stringAge", 0.7f);
    const auto settingB = liveSetting (p);

    p.set ("abCompare", 0.0f);
    EXPECT_EQ (savedSnapshot (p.processor, "snapB"), settingB);
    EXPECT_EQ (liveSetting (p), (std::vector<float> { 0.5f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 100.0f }));
    EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), 0.4f);

    p.set ("abCompare", 1.0f);
    EXPECT_EQ (liveSetting (p), settingB);
}

TEST (ABCompare, AFlipLeavesMonitorModeBypassAndItselfAlone)
{
    PreparedProcessor p;
    p.set ("monitorMode", 1.0f);
    p.set ("bypass", 1.0f);

    for (const auto on : { 1.0f, 0.0f, 1.0f })
    {
        p.set ("abCompare", on);
        EXPECT_EQ (p.raw ("abCompare"), on);
        EXPECT_EQ (p.raw ("monitorMode"), 1.0f);
        EXPECT_EQ (p.raw ("bypass"), 1.0f);
    }
}

TEST (ABCompare, AReportOfExactlyOneHalfCountsAsA)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    p.set ("abCompare", 1.0f);
    ASSERT_EQ (p.raw ("presenceAmount"), 0.5f);

    juce::AudioProcessorValueTreeState::Listener& listener = p.processor;
    listener.parameterChanged ("abCompare", 0.5f);
    EXPECT_EQ (p.raw ("presenceAmount"), 0.9f);
}

namespace
{
// A setting as the user left it: the seven values and the four trims.
struct LeftSetting
{
    std::vector<float> values, trims;

    bool operator== (const LeftSetting& other) const { return values == other.values && trims == other.trims; }
};

LeftSetting settingOf (PreparedProcessor& p)
{
    return { liveSetting (p), savedTrims (p.processor) };
}

void PrintTo (const LeftSetting& setting, std::ostream* os)
{
    *os << "values " << testing::PrintToString (setting.values) << ", trims " << testing::PrintToString (setting.trims);
}
} // namespace

// A setting comes back from its slot exactly as it was left, after a flip and
// after a save and reload, trims included: also a trim that String Age hides
// by holding its amount against 0 or 1, which the seven values cannot carry.
TEST (ABCompare, ARoundTripGivesEachSettingBackWhole)
{
    using Moves = std::vector<std::pair<const char*, float>>;
    struct Case { const char* what; Moves settingA, settingB; bool savedAndReloaded; };
    const Case cases[] = {
        { "Bite held at 1", {}, { { "attackRestore", 0.64f }, { "stringAge", 0.9195f } }, false },
        { "Spark and Bloom held at 0", {},
          { { "presenceAmount", 0.44f }, { "sustainShape", 0.3f }, { "stringAge", 0.0517f } }, false },
        { "Bloom held at 0 in both, with different trims", { { "sustainShape", 0.3f }, { "stringAge", 0.1f } },
          { { "sustainShape", 0.4f }, { "stringAge", 0.1f } }, false },
        { "nothing held, a value shared", { { "presenceAmount", 0.7f }, { "wetDryMix", 40.0f } },
          { { "stringAge", 0.3f }, { "presenceAmount", 0.7f }, { "instrument", 1.0f } }, false },
        { "Bite held at 1 in the slot not showing, saved and reloaded", {},
          { { "attackRestore", 0.64f }, { "stringAge", 0.9195f } }, true },
        { "nothing held, saved and reloaded", { { "presenceAmount", 0.7f } },
          { { "stringAge", 0.3f }, { "presenceAmount", 0.2f } }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;

        for (const auto& [id, value] : c.settingA)
            p.set (id, value);

        const auto settingA = settingOf (p);
        p.set ("abCompare", 1.0f);

        for (const auto& [id, value] : c.settingB)
            p.set (id, value);

        const auto settingB = settingOf (p);
        p.set ("abCompare", 0.0f);
        EXPECT_EQ (settingOf (p), settingA);

        PreparedProcessor reloaded;
        auto& q = c.savedAndReloaded ? reloaded : p;

        if (c.savedAndReloaded)
        {
            restore (q.processor, savedBlob (p.processor));
            EXPECT_EQ (settingOf (q), settingA);
        }

        q.set ("abCompare", 1.0f);
        EXPECT_EQ (settingOf (q), settingB);
        EXPECT_EQ (brokenRule (q), "");
        q.set ("abCompare", 0.0f);
        EXPECT_EQ (settingOf (q), settingA);
        EXPECT_EQ (brokenRule (q), "");
    }
}

// The other setting's trims go live with its String Age, so the host hears
// of no amount on the way: none that String Age would make of the trims being
// left.
TEST (ABCompare, AFlipToAnotherStringAgeTellsTheHostOnlyTheOtherSettingsAmounts)
{
    PreparedProcessor p;
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.8f);
    p.set ("presenceAmount", 0.3f); // offset -0.5 in setting B

    HostRecorder host (p.processor);
    p.set ("abCompare", 0.0f);

    const auto presenceIndex = p.processor.apvts.getParameter ("presenceAmount")->getParameterIndex();
    EXPECT_EQ (host.values[presenceIndex], (std::vector<float> { 0.5f, 0.5f }));
    EXPECT_EQ (liveSetting (p), defaultSetting);
}

namespace
{
// One thing that happens to the effect while a host plays it: a parameter
// set, a block played (the macro's clock moves on by the block's length), the
// user pausing while the host plays on, or the host running no block at all
// for a while (loading a project, stopped).
struct Step
{
    enum class Kind { set, block, pause, idle } kind;
    const char* id;
    float amount; // the plain value, the block's samples, or seconds
};

Step age (float value) { return { Step::Kind::set, "stringAge", value }; }
Step spark (float value) { return { Step::Kind::set, "presenceAmount", value }; }
Step block (int numSamples = 256) { return { Step::Kind::block, nullptr, (float) numSamples }; }
Step pause (float seconds) { return { Step::Kind::pause, nullptr, seconds }; }
Step idle (float seconds) { return { Step::Kind::idle, nullptr, seconds }; }

void play (PreparedProcessor& p, const std::vector<Step>& steps)
{
    for (const auto& step : steps)
    {
        switch (step.kind)
        {
            case Step::Kind::set: p.set (step.id, step.amount); break;
            case Step::Kind::block:
                playBlock (p, (int) step.amount);
                p.clock.advance (step.amount / 48000.0);
                break;
            case Step::Kind::pause:
                for (auto played = 0.0f; played < step.amount; played += 256.0f / 48000.0f)
                    play (p, { block() });
                break;
            case Step::Kind::idle: p.clock.advance (step.amount); break;
        }
    }
}

// String Age moving every block of 32 samples at 48 kHz, the fastest a host
// automates it, for half a second; Spark is told a new value each time.
std::vector<Step> halfASecondOfFastAutomation()
{
    std::vector<Step> steps;
    for (int i = 0; i < 750; ++i)
    {
        steps.push_back (age (0.2f + 0.0008f * (float) i));
        steps.push_back (block (32));
    }
    return steps;
}

} // namespace

// A host hands the values it is told back to the effect, late and after
// String Age has moved on, and in the order told: such a value is the macro's
// own and never a trim.
TEST (StringAgeMacro, EchoesLeaveTheTrimsAlone)
{
    const auto fastAutomation = halfASecondOfFastAutomation();
    auto handedBackAfterFastAutomation = fastAutomation;
    handedBackAfterFastAutomation.push_back (spark (0.2f));

    struct Case { const char* what; std::vector<Step> steps; };
    const Case cases[] = {
        { "one block late", { age (0.6f), block(), age (0.8f), spark (0.6f) } },
        { "three blocks late", { age (0.6f), block(), block(), block(), block(), age (0.8f), spark (0.6f) } },
        { "older than the newest told",
          { age (0.6f), block(), age (0.65f), block(), age (0.7f), block(), age (0.75f), block(), age (0.8f),
            spark (0.6f) } },
        { "the same value told twice, handed back in the order told",
          { age (0.6f), block(), age (0.7f), block(), age (0.6f), block(), age (0.8f), block(), spark (0.6f),
            spark (0.7f) } },
        { "told at once, before any block", { age (0.6f), age (0.7f), spark (0.6f) } },
        { "told at once and again by the next block, both handed back",
          { age (0.6f), block(), age (0.8f), spark (0.6f), spark (0.6f) } },
        { "handed back with the first block, seconds after the telling",
          { age (0.6f), idle (5.0f), age (0.8f), spark (0.6f), block() } },
        { "handed back when the host starts processing again",
          { age (0.6f), block(), age (0.7f), idle (5.0f), age (0.8f), spark (0.7f), block() } },
        { "half a second late, String Age moving every 32 samples", handedBackAfterFastAutomation },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;
        play (p, c.steps);

        EXPECT_EQ (p.raw ("presenceAmount"), p.raw ("stringAge"));
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), 0.0f);
    }
}

// A host restores a project's state early in a load and runs its first block
// seconds later, with String Age from its automation; then it hands back the
// amounts it saved. Those are the values the restore told it, not the user's.
TEST (StringAgeMacro, AReloadedProjectKeepsItsTrimsHoweverLateTheFirstBlockComes)
{
    PreparedProcessor source;
    source.set ("presenceAmount", 0.7f); // trims +0.2, -0.15, +0.1, -0.1 at String Age 0.5
    source.set ("attackRestore", 0.35f);
    source.set ("harmonicExcite", 0.6f);
    source.set ("sustainShape", 0.4f);
    source.set ("stringAge", 0.7264f); // where the automation had it when the project was saved
    const auto blob = savedBlob (source.processor);
    const auto saved = liveSetting (source);

    for (const auto loadSeconds : { 0.5f, 5.0f })
    {
        SCOPED_TRACE (loadSeconds);
        PreparedProcessor p;
        restore (p.processor, blob);
        p.clock.advance (loadSeconds);

        p.set ("stringAge", 0.2f);

        for (size_t i = 0; i < std::size (amountIds); ++i)
            p.set (amountIds[i], saved[2 + i]);

        playBlock (p);
        playBlock (p);

        for (size_t i = 0; i < std::size (amountIds); ++i)
        {
            EXPECT_EQ (savedNumber (p.processor, offsetAttributes[i]), savedNumber (source.processor, offsetAttributes[i]));
            EXPECT_FLOAT_EQ (p.raw (amountIds[i]), juce::jlimit (0.0f, 1.0f, 0.2f + savedNumber (p.processor, offsetAttributes[i])));
        }
    }
}

// A value the effect never told, or told more than two seconds before, is
// the user's, and so is a value the user set and the block after it told.
TEST (StringAgeMacro, HandMovesAlwaysCount)
{
    struct Case { const char* what; std::vector<Step> steps; float expectedSpark, expectedOffset; };
    const Case cases[] = {
        { "a value never told", { age (0.6f), block(), age (0.8f), spark (0.75f) }, 0.75f, 0.75f - 0.8f },
        { "typed where a clamp put it, seconds later",
          { age (1.0f), block(), age (0.6f), block(), pause (2.1f), spark (1.0f) }, 1.0f, 0.4f },
        { "dragged to 0 where String Age once put it",
          { age (0.0f), block(), age (0.5f), block(), pause (2.1f), spark (0.2f), spark (0.1f), spark (0.0f) },
          0.0f, -0.5f },
        { "set to the default where String Age sat",
          { age (0.3f), block(), age (0.5f), block(), block(), age (0.7f), block(), pause (2.1f), spark (0.5f) },
          0.5f, 0.5f - 0.7f },
        { "undone back to the macro's value", { age (0.7f), block(), pause (2.1f), spark (0.9f), spark (0.7f) },
          0.7f, 0.0f },
        { "typed where String Age put it, a month later",
          { age (0.6f), block(), age (0.8f), block(), idle (30.0f * 24 * 3600), spark (0.6f) }, 0.6f, 0.6f - 0.8f },
        { "dragged back to the user's own value while String Age is automated",
          { age (0.31f), spark (0.4f), block(), age (0.32f), block(), spark (0.45f), block(), age (0.33f),
            spark (0.4f), block() },
          0.4f, 0.4f - 0.33f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;
        play (p, c.steps);

        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.expectedSpark);
        EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), c.expectedOffset);
    }
}

// A hand move and the macro on one amount, on two threads: JUCE stores each
// value before it takes the amount's lock, and passes on whatever value the
// amount holds by then. The result is what one of the two orders leaves, or
// the hand move lost with its trim unchanged; never a trim made by the clamp
// or from the other thread's value.
TEST (StringAgeMacro, AHandMoveRacingTheMacroEndsAsOneOrderOrIsLost)
{
    struct Case
    {
        const char* what;
        std::vector<Step> before;
        std::function<void (PreparedProcessor&)> held, racing;
        float racingStores, expectedSpark, expectedOffset;
    };
    const Case cases[] = {
        { "the macro's report held while the user moves Spark", {},
          [] (PreparedProcessor& p) { p.set ("stringAge", 0.7f); },
          [] (PreparedProcessor& p) { p.set ("presenceAmount", 0.2f); }, 0.2f, 0.2f, 0.2f - 0.7f },
        { "the user's report held while String Age clamps Spark", { spark (0.9f) },
          [] (PreparedProcessor& p) { p.set ("presenceAmount", 0.3f); },
          [] (PreparedProcessor& p) { p.set ("stringAge", 0.8f); }, 1.0f, 1.0f, 0.4f },
        { "a block's report held while String Age clamps Spark", { spark (0.8f), age (0.6f) },
          [] (PreparedProcessor& p) { playBlock (p); },
          [] (PreparedProcessor& p) { p.set ("stringAge", 0.9f); }, 1.0f, 1.0f, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;
        play (p, c.before);
        auto& sparkParameter = *p.processor.apvts.getParameter ("presenceAmount");
        ReportHolder holder (sparkParameter);

        Worker first ([&] { c.held (p); });
        ASSERT_TRUE (holder.waitUntilHeld());
        Worker second ([&] { c.racing (p); });
        const auto stored = waitForValue (sparkParameter, c.racingStores);
        holder.letGo();
        ASSERT_TRUE (first.endsWithin (10000) && second.endsWithin (10000));

        ASSERT_TRUE (stored);
        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.expectedSpark);
        EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), c.expectedOffset);
    }
}

// The user trims Bite in the window while host automation moves String Age on
// the audio thread: the trim is the user's, and the macro carries it.
TEST (StringAgeMacro, TrimMadeOnAnotherThreadWhileTheMacroRunsIsKept)
{
    PreparedProcessor p;
    ReportHolder holder (*p.processor.apvts.getParameter ("presenceAmount"));

    Worker automation ([&] { p.set ("stringAge", 0.7f); });
    ASSERT_TRUE (holder.waitUntilHeld());
    p.set ("attackRestore", 0.95f);
    holder.letGo();
    ASSERT_TRUE (automation.endsWithin (10000));

    EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), 0.7f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.95f);
    EXPECT_FLOAT_EQ (savedNumber (p.processor, "attackOffset"), 0.25f);
}

// What String Age or a flip changes is told to the host again with the next
// block, on the block's own thread: inside a change the host made, its VST3
// wrapper passes on nothing, and a report made off the message thread goes
// to the host with that process call.
TEST (StringAgeMacro, ChangesAreToldWithTheNextBlockOnItsThread)
{
    struct Case { const char* change; float value; std::vector<const char*> told; };
    const Case cases[] = {
        { "stringAge", 0.8f, { "presenceAmount", "attackRestore", "harmonicExcite", "sustainShape" } },
        { "abCompare", 1.0f, { "stringAge", "instrument", "presenceAmount", "attackRestore", "harmonicExcite",
                               "sustainShape", "wetDryMix" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        PreparedProcessor p;
        p.set ("stringAge", 0.3f);
        p.set ("instrument", 1.0f);
        playBlock (p);

        HostRecorder host (p.processor);
        p.set (c.change, c.value);
        host.clear();

        std::thread audio ([&] { playBlock (p); });
        const auto audioThread = audio.get_id();
        audio.join();

        EXPECT_EQ (host.threads, (std::set<std::thread::id> { audioThread }));
        EXPECT_EQ (host.values.size(), c.told.size());

        for (const auto* id : c.told)
        {
            auto* parameter = p.processor.apvts.getParameter (id);
            EXPECT_EQ (host.values[parameter->getParameterIndex()], std::vector<float> { parameter->getValue() }) << id;
        }

        host.clear();
        playBlock (p);
        EXPECT_TRUE (host.values.empty()) << "told twice";
    }
}

// The host reads every parameter back after a restore, so the effect tells
// it nothing more until something really changes.
TEST (StringAgeMacro, NothingIsToldAfterARestoreUntilSomethingChanges)
{
    PreparedProcessor source;
    giveHistory (source);
    const auto blob = savedBlob (source.processor);

    PreparedProcessor p;
    p.set ("stringAge", 0.9f); // still to be told when the restore comes
    HostRecorder host (p.processor);
    restore (p.processor, blob);
    host.clear();

    // A while of a playing host: blocks on its audio thread, the message
    // thread serving its timers.
    auto* messageManager = juce::MessageManager::getInstance();
    std::thread audio ([&]
    {
        for (int block = 0; block < 20; ++block)
        {
            playBlock (p);
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        }
        messageManager->stopDispatchLoop();
    });
    messageManager->runDispatchLoop();
    audio.join();

    EXPECT_TRUE (host.values.empty());

    p.set ("stringAge", 0.2f);
    host.clear();
    playBlock (p);
    EXPECT_EQ (host.values.size(), 4u);
}

// A host restores on its own thread while its audio thread is part way
// through telling it of a flip: once the restore has returned, nothing more
// is told, or the host's freshly loaded project would look modified.
TEST (StringAgeMacro, NothingIsToldAfterARestoreReturns)
{
    // Setting B with trims, at the String Age the restoring effect holds, so
    // that the restore never waits for String Age's report held below.
    PreparedProcessor source;
    source.set ("abCompare", 1.0f);
    source.set ("presenceAmount", 0.8f);
    source.set ("wetDryMix", 60.0f);
    const auto blob = savedBlob (source.processor);

    PreparedProcessor p;
    p.set ("abCompare", 1.0f); // the next block tells of the seven parameters the flip set

    struct LateReports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
        {
            if (restoreReturned)
                ++count;
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        std::atomic<bool> restoreReturned { false };
        std::atomic<int> count { 0 };
    } late;
    p.processor.addListener (&late);

    {
        ReportHolder holder (*p.processor.apvts.getParameter ("stringAge")); // the block's first report
        Worker audio ([&] { playBlock (p); });
        ASSERT_TRUE (holder.waitUntilHeld());

        Worker restorer ([&]
        {
            restore (p.processor, blob);
            late.restoreReturned = true;
        });
        restorer.endsWithin (500); // a restore that waits for the block's reports cannot end meanwhile
        holder.letGo();
        ASSERT_TRUE (restorer.endsWithin (10000) && audio.endsWithin (10000));
    }

    p.processor.removeListener (&late);
    EXPECT_EQ (late.count, 0);
}

// A/B Compare flipped on the host's audio thread while a restore runs takes
// effect wholly before the restore or wholly after it: whichever setting A/B
// then shows is the live one, and a flip brings back the other one intact.
TEST (ABCompare, AFlipRacingARestoreTakesEffectWholly)
{
    // Saved with setting A live; the two settings differ in every field.
    PreparedProcessor source;
    source.set ("abCompare", 1.0f);
    source.set ("stringAge", 0.3f);
    source.set ("presenceAmount", 0.2f);
    source.set ("wetDryMix", 70.0f);
    const auto settingB = liveSetting (source);
    source.set ("abCompare", 0.0f);
    source.set ("instrument", 1.0f);
    source.set ("presenceAmount", 0.9f);
    source.set ("wetDryMix", 40.0f);
    const auto settingA = liveSetting (source);
    source.set ("monitorMode", 1.0f); // which no flip sets
    const auto blob = savedBlob (source.processor);

    struct Case { const char* what; const char* heldReport; };
    const Case cases[] = {
        { "the host flips while the restore sets the other parameters", "monitorMode" },
        { "the restore's own A/B change passes on the host's flip", "abCompare" },
    };

    const auto expectLive = [] (const PreparedProcessor& p, const std::vector<float>& setting, const char* which)
    {
        const auto live = liveSetting (p);
        for (size_t field = 0; field < live.size(); ++field)
            EXPECT_NEAR (live[field], setting[field], 1e-6f) << which << ", field " << field;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;
        p.set ("abCompare", 1.0f); // so that the restore changes A/B Compare
        auto& abCompare = *p.processor.apvts.getParameter ("abCompare");

        {
            ReportHolder holder (*p.processor.apvts.getParameter (c.heldReport));
            Worker restorer ([&] { restore (p.processor, blob); });
            ASSERT_TRUE (holder.waitUntilHeld());

            Worker audio ([&] { abCompare.setValueNotifyingHost (1.0f); });
            const auto stored = waitForValue (abCompare, 1.0f);
            audio.endsWithin (500); // a flip that must wait for the held report cannot end meanwhile
            holder.letGo();
            ASSERT_TRUE (restorer.endsWithin (10000) && audio.endsWithin (10000));
            ASSERT_TRUE (stored);
        }

        const auto showsB = p.raw ("abCompare") > 0.5f;
        expectLive (p, showsB ? settingB : settingA, "the setting A/B shows");
        p.set ("abCompare", showsB ? 0.0f : 1.0f);
        expectLive (p, showsB ? settingA : settingB, "the other setting");
    }
}
