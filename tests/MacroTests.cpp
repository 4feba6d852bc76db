#include "StateFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

TEST (ABCompare, FlipToAnotherStringAgeMovesTheAmountsByTheMacroFirst)
{
    PreparedProcessor p;
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.8f);
    p.set ("presenceAmount", 0.3f); // offset -0.5 in setting B

    HostRecorder host (p.processor);
    p.set ("abCompare", 0.0f);

    // Setting A's String Age 0.5 with B's offset gives 0 first; then A's own 0.5.
    const auto presenceIndex = p.processor.apvts.getParameter ("presenceAmount")->getParameterIndex();
    EXPECT_EQ (host.values[presenceIndex], (std::vector<float> { 0.0f, 0.5f }));
    EXPECT_EQ (liveSetting (p), defaultSetting);
}

namespace
{
void playBlock (PreparedProcessor& p)
{
    auto buffer = pluckedTone (2, 256);
    p.process (buffer);
}
} // namespace

// A host hands the values it is told back to the effect, sometimes blocks
// later, when String Age may have moved on: such a value is the macro's own
// and never a trim. A value the effect never told is the user's.
TEST (StringAgeMacro, AmountsHandedBackLateLeaveTheTrimsAlone)
{
    struct Case
    {
        const char* what;
        int blocksLate;
        std::vector<float> agesMeanwhile; // String Age automated during the delay, a value a block
        float incomingSpark, expectedSpark, expectedOffset;
    };
    const Case cases[] = {
        { "one block late", 1, {}, 0.6f, 0.8f, 0.0f },
        { "three blocks late", 3, {}, 0.6f, 0.8f, 0.0f },
        { "older than the newest announcement", 3, { 0.65f, 0.7f, 0.75f }, 0.6f, 0.8f, 0.0f },
        { "never told, so the user's", 1, {}, 0.75f, 0.75f, 0.75f - 0.8f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PreparedProcessor p;
        p.set ("stringAge", 0.6f);
        playBlock (p); // tells the host of Spark 0.6

        for (int block = 0; block < c.blocksLate; ++block)
        {
            if (block < (int) c.agesMeanwhile.size())
                p.set ("stringAge", c.agesMeanwhile[(size_t) block]);
            playBlock (p);
        }

        p.set ("stringAge", 0.8f);
        p.set ("presenceAmount", c.incomingSpark);

        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.expectedSpark);
        EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), c.expectedOffset);
    }
}

// The user trims Bite in the window while host automation moves String Age on
// the audio thread: the trim is the user's, and the macro carries it.
TEST (StringAgeMacro, TrimMadeOnAnotherThreadWhileTheMacroRunsIsKept)
{
    PreparedProcessor p;

    // Holds the macro's report of Spark until Bite has been trimmed elsewhere.
    struct SparkReportHolder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index == sparkIndex && ! held.exchange (true))
            {
                reached.signal();
                release.wait();
            }
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int sparkIndex = -1;
        std::atomic<bool> held { false };
        juce::WaitableEvent reached, release;
    } holder;

    holder.sparkIndex = p.processor.apvts.getParameter ("presenceAmount")->getParameterIndex();
    p.processor.addListener (&holder);

    std::thread automation ([&] { p.set ("stringAge", 0.7f); });
    ASSERT_TRUE (holder.reached.wait (10000));
    p.set ("attackRestore", 0.95f);
    holder.release.signal();
    automation.join();
    p.processor.removeListener (&holder);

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
