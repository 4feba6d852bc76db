#include "InterleavingFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

// Hand moves, echoes, flips, saves and restores racing String Age and each
// other on two threads: forced where one thread can be held by public means,
// and run many times over where the timing is left to chance. Once both calls
// have ended, every amount must be String Age plus its trim, clamped, and
// every trim and setting what some order of the two calls leaves.

namespace
{
// Where two saved states differ by more than the rounding of String Age plus
// a trim: trims, slots and parameter values.
std::string differences (juce::AudioProcessor& processor, const juce::XmlElement& expected)
{
    const auto actual = savedXml (processor);
    std::ostringstream differ;

    for (auto i = 0; i < expected.getNumAttributes(); ++i)
    {
        const auto name = expected.getAttributeName (i);
        const auto want = expected.getDoubleAttribute (name), got = actual->getDoubleAttribute (name, -1.0);

        if (std::abs (want - got) > 1.0e-6)
            differ << name << " is " << got << ", not " << want << "; ";
    }

    for (auto* want : expected.getChildIterator())
    {
        const auto id = want->getStringAttribute ("id");
        auto* got = actual->getChildByAttribute ("id", id);

        if (got == nullptr || std::abs (want->getDoubleAttribute ("value") - got->getDoubleAttribute ("value")) > 1.0e-6)
            differ << id << " differs; ";
    }

    return differ.str();
}

// Setting A at String Age 0.5 with Spark 0.5 (trim 0) live, and setting B
// with Spark 0.8 (trim 0.3) in its slot. Spark was told 0.6 a moment ago, so
// the host may hand that back.
void giveTwoSettingsAndAnEcho (PreparedProcessor& p)
{
    p.set ("abCompare", 1.0f);
    p.set ("presenceAmount", 0.8f);
    p.set ("wetDryMix", 60.0f);
    p.set ("abCompare", 0.0f);
    p.set ("stringAge", 0.6f);
    p.set ("stringAge", 0.5f);
}

// A trim on every amount, at String Age 0.5: Spark's 0.6 held at 1, Bloom's
// -0.3 at 0.
void giveTrims (PreparedProcessor& p)
{
    p.set ("stringAge", 0.3f);
    p.set ("presenceAmount", 0.9f);
    p.set ("attackRestore", 0.15f);
    p.set ("harmonicExcite", 0.6f);
    p.set ("sustainShape", 0.0f);
    p.set ("stringAge", 0.5f);
}

// The two settings giveTwoSettingsAndAnEcho gives.
const ExpectedSetting echoA { 0.5f, 0.0f, 100.0f, { 0.0f, 0.0f, 0.0f, 0.0f } };
const ExpectedSetting echoB { 0.5f, 0.0f, 60.0f, { 0.3f, 0.0f, 0.0f, 0.0f } };
} // namespace

// A hand move judged while String Age, on another thread, sets the amount
// from the old trim: the later of the two decides the trim, and the amount
// follows it.
TEST (Races, AHandMoveJudgedWhileStringAgeMovesEndsByTheRule)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.2f); // trim -0.3
    auto& spark = *p.processor.apvts.getParameter ("presenceAmount");

    Worker user ([&]
    {
        p.clock.holdNextReadOnThisThread(); // while it judges the move
        p.set ("presenceAmount", 0.8f);
    });
    ASSERT_TRUE (p.clock.waitUntilHeld (10000));
    Worker automation ([&] { p.set ("stringAge", 0.6f); });
    const auto stored = waitForValue (spark, 0.3f); // the macro's write from the old trim
    p.clock.letGo();
    ASSERT_TRUE (user.endsWithin (10000) && automation.endsWithin (10000));

    ASSERT_TRUE (stored);
    EXPECT_EQ (brokenRule (p), "");
    const auto trim = savedNumber (p.processor, "presenceOffset");
    EXPECT_TRUE (std::abs (trim - (0.8f - 0.6f)) < 1.0e-6f || std::abs (trim - (0.8f - 0.5f)) < 1.0e-6f) << trim;
}

// The restoring thread is held at its first look at the clock, if it takes
// one, and a whole String Age change runs meanwhile: the trims are the saved
// ones, whatever String Age does beside the restore.
TEST (Races, ARestoreKeepsTheSavedTrimsWhileStringAgeMoves)
{
    PreparedProcessor source;
    giveTrims (source);
    const auto blob = savedBlob (source.processor);
    const auto trims = savedTrims (source.processor);

    PreparedProcessor p; // at String Age 0.5 too, so the restore moves String Age not at all

    Worker restorer ([&]
    {
        p.clock.holdNextReadOnThisThread();
        restore (p.processor, blob);
        p.clock.cancelHold();
    });

    while (! p.clock.waitUntilHeld (10) && ! restorer.endsWithin (0))
        ;

    Worker automation ([&] { p.set ("stringAge", 0.2f); });
    const auto automationEnded = automation.endsWithin (10000);
    p.clock.letGo();
    endsOrAbort (restorer, "the restore");

    ASSERT_TRUE (automationEnded);
    EXPECT_EQ (savedTrims (p.processor), trims);
    EXPECT_EQ (brokenRule (p), "");
}

// A flip to B on another thread while a host's echo of Spark is still being
// judged: the echo's passing value never lands in a slot, and A/B shows the
// setting that is live.
TEST (Races, AnEchoJudgedWhileASettingIsFlippedLeavesBothSettingsWhole)
{
    PreparedProcessor p;
    giveTwoSettingsAndAnEcho (p);
    auto& spark = *p.processor.apvts.getParameter ("presenceAmount");

    Worker host ([&]
    {
        p.clock.holdNextReadOnThisThread();
        p.set ("presenceAmount", 0.6f); // handed back
    });
    ASSERT_TRUE (p.clock.waitUntilHeld (10000));
    Worker flip ([&] { p.set ("abCompare", 1.0f); });
    const auto stored = waitForValue (spark, 0.8f); // setting B's Spark, waiting for the echo's report
    p.clock.letGo();
    ASSERT_TRUE (host.endsWithin (10000) && flip.endsWithin (10000));

    ASSERT_TRUE (stored);
    EXPECT_EQ (p.raw ("abCompare"), 1.0f);
    EXPECT_EQ (torn (p, echoA, echoB), "");
}

// The host saves while a flip is part way through: the save ends while the
// flip is still held, and the blob holds one whole setting, live, and the
// other in its slot.
TEST (Races, ASaveOverlappingAFlipWritesWholeSettings)
{
    PreparedProcessor p;
    giveTwoSettingsAndAnEcho (p);
    juce::MemoryBlock blob;

    {
        ReportHolder holder (*p.processor.apvts.getParameter ("wetDryMix")); // the flip's last step
        Worker flip ([&] { p.set ("abCompare", 1.0f); });
        ASSERT_TRUE (holder.waitUntilHeld());
        Worker save ([&] { blob = savedBlob (p.processor); });
        const auto savedWhileHeld = save.endsWithin (10000);
        holder.letGo();
        ASSERT_TRUE (flip.endsWithin (10000) && save.endsWithin (10000));
        EXPECT_TRUE (savedWhileHeld);
    }

    PreparedProcessor reloaded;
    restore (reloaded.processor, blob);
    EXPECT_EQ (torn (reloaded, echoA, echoB), "");
}

// A host's listener restores a state from inside the effect's own report,
// flip or restore, on that very thread: the restore returns, and the state it
// was given stands (a later restore over one still running wins).
TEST (Races, ARestoreFromInsideTheEffectsOwnCallsReturnsAndStands)
{
    PreparedProcessor source;
    giveHistory (source);
    const auto blob = savedBlob (source.processor);
    const auto expected = savedXml (source.processor);

    // Restores the blob the first time it hears of a change on the armed thread.
    struct RestoringListener : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor* processor, int, float) override
        {
            if (armed.load() == std::this_thread::get_id())
            {
                armed = std::thread::id();
                processor->setStateInformation (state->getData(), (int) state->getSize());
            }
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        const juce::MemoryBlock* state = nullptr;
        std::atomic<std::thread::id> armed {};
    };

    const auto otherState = []
    {
        PreparedProcessor other;
        other.set ("stringAge", 0.9f);
        other.set ("bypass", 1.0f);
        return savedBlob (other.processor);
    }();

    struct Case { const char* inside; std::function<void (PreparedProcessor&)> call; };
    const Case cases[] = {
        { "a block's report", [] (PreparedProcessor& p) { playBlock (p); } },
        { "a flip", [] (PreparedProcessor& p) { p.set ("abCompare", 1.0f); } },
        { "a restore", [&otherState] (PreparedProcessor& p) { restore (p.processor, otherState); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.inside);
        PreparedProcessor p;
        p.set ("stringAge", 0.7f); // to be told with the next block
        RestoringListener listener;
        listener.state = &blob;
        p.processor.addListener (&listener);

        Worker caller ([&]
        {
            listener.armed = std::this_thread::get_id();
            c.call (p);
        });
        endsOrAbort (caller, c.inside);
        p.processor.removeListener (&listener);

        EXPECT_EQ (listener.armed.load(), std::thread::id()) << "the listener never restored";
        EXPECT_EQ (differences (p.processor, *expected), "");
    }
}

// Unforced: a hand move of Spark and a String Age change, many times over.
TEST (Races, HandMovesRacingStringAgeKeepTheRule)
{
    PreparedProcessor p;
    std::mt19937 random (7);
    std::uniform_real_distribution<float> value (0.0f, 1.0f);
    Failures failures;

    for (int round = 0; round < 3000; ++round)
    {
        const auto ageBefore = value (random), ageAfter = value (random), move = value (random);
        p.set ("stringAge", ageBefore);
        p.set ("presenceAmount", value (random));
        const auto trimBefore = savedNumber (p.processor, "presenceOffset");

        atOnce ([&] { p.set ("presenceAmount", move); }, [&] { p.set ("stringAge", ageAfter); });

        auto wrong = brokenRule (p);
        const auto trim = savedNumber (p.processor, "presenceOffset");
        const auto isOneOf = [trim] (float allowed) { return std::abs (trim - allowed) < 1.0e-6f; };

        if (! isOneOf (trimBefore) && ! isOneOf (move - ageBefore) && ! isOneOf (move - ageAfter))
            wrong += "trim " + std::to_string (trim) + " comes from no order of the two";

        failures.check (wrong);
    }

    EXPECT_EQ (failures.count, 0) << failures.first;
}

// Unforced: a restore while String Age is automated on the audio thread, a
// step at a time, as fast as it goes.
TEST (Races, RestoresRacingStringAgeAutomationKeepTheSavedTrims)
{
    PreparedProcessor source;
    giveTrims (source);
    const auto blob = savedBlob (source.processor);
    const auto trims = savedTrims (source.processor);

    PreparedProcessor p;
    Failures failures;

    for (int round = 0; round < 2000; ++round)
    {
        p.set ("stringAge", 0.4f);
        p.set ("presenceAmount", 0.1f); // a trim the restore must replace

        std::atomic<bool> restored { false };
        atOnce ([&]
                {
                    restore (p.processor, blob);
                    restored = true;
                },
                [&]
                {
                    for (auto step = 0; ! restored; ++step)
                    {
                        p.set ("stringAge", 0.2f + 0.001f * (float) (step % 100));

                        if (step % 4 == 0)
                            playBlock (p, 32);
                    }
                });

        auto wrong = brokenRule (p);

        if (savedTrims (p.processor) != trims)
            wrong += "the trims are not the saved ones";

        failures.check (wrong);
    }

    EXPECT_EQ (failures.count, 0) << failures.first;
}

// Unforced: the host hands an echo of Spark back while another thread flips
// A/B.
TEST (Races, EchoesRacingFlipsLeaveBothSettingsWhole)
{
    Failures failures;

    for (int round = 0; round < 2000; ++round)
    {
        PreparedProcessor p;
        giveTwoSettingsAndAnEcho (p);
        atOnce ([&] { p.set ("presenceAmount", 0.6f); }, [&] { p.set ("abCompare", 1.0f); });
        failures.check (torn (p, echoA, echoB));
    }

    EXPECT_EQ (failures.count, 0) << failures.first;
}
