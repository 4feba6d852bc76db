#include "InterleavingFixture.h"

#include <gtest/gtest.h>

#include <mutex>

// Saves racing A/B flips and restores, as hosts make them: from a thread that
// holds a lock of the host's own, from inside the host's edit callback for
// another parameter, and from inside the flip's own reports. A save never
// waits for the flip or restore, and its blob always restores one whole
// setting: the one live before the flip or the one it leaves live.

namespace
{
// Setting A live at String Age 0.5, Guitar, Bite 0.75 (trim 0.25), Wet/Dry
// 100; setting B in its slot at String Age 0.25, Bass, Spark 0.875 (trim
// 0.625), Bloom 0 (trim -0.25), Wet/Dry 50. They differ in every value a
// flip sets, in numbers a float holds exactly.
const ExpectedSetting settingA { 0.5f, 0.0f, 100.0f, { 0.0f, 0.25f, 0.0f, 0.0f } };
const ExpectedSetting settingB { 0.25f, 1.0f, 50.0f, { 0.625f, 0.0f, 0.0f, -0.25f } };

void giveTwoSettings (PreparedProcessor& p)
{
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.25f);
    p.set ("instrument", 1.0f);
    p.set ("presenceAmount", 0.875f);
    p.set ("sustainShape", 0.0f);
    p.set ("wetDryMix", 50.0f);
    p.set ("abCompare", 0.0f);
    p.set ("attackRestore", 0.75f);
    playBlock (p); // tells the host what the flips changed
}

// What is torn in the settings a blob restores, or nothing.
std::string tornAfterReload (const juce::MemoryBlock& blob, const ExpectedSetting& a, const ExpectedSetting& b)
{
    PreparedProcessor reloaded;
    restore (reloaded.processor, blob);
    return torn (reloaded, a, b);
}

// The host's own lock, as a host holds it around its calls into the effect:
// every report of a parameter change takes it.
struct HostLock : juce::AudioProcessorListener
{
    explicit HostLock (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostLock() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        const std::lock_guard<std::mutex> edit (mutex);
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    std::mutex mutex;
};

// Runs call on a thread of its own and holds it at its first report of
// heldAt. A host thread then takes the host's lock, lets call go on and saves
// while it holds the lock: call's next report to the host waits for it, so a
// save that waited for call would never return.
juce::MemoryBlock saveUnderTheHostsLock (PreparedProcessor& p, const char* heldAt, const std::function<void()>& call,
                                         const char* what)
{
    HostLock host (p.processor);
    ReportHolder holder (*p.processor.apvts.getParameter (heldAt));
    juce::MemoryBlock blob;

    Worker caller (call);
    EXPECT_TRUE (holder.waitUntilHeld());

    Worker save ([&]
    {
        const std::lock_guard<std::mutex> hostsOwnCall (host.mutex);
        holder.letGo();
        blob = savedBlob (p.processor);
    });
    endsOrAbort (save, "a save under the host's lock");
    endsOrAbort (caller, what);
    return blob;
}

// Runs act from inside the host's edit callback for one parameter, the first
// time that parameter is reported on the armed thread.
struct EditCallback : juce::AudioProcessorListener
{
    EditCallback (CorvalentaAudioProcessor& p, const char* parameterId, std::function<void()> actToRun)
        : processor (p), index (p.apvts.getParameter (parameterId)->getParameterIndex()), act (std::move (actToRun))
    {
        processor.addListener (this);
    }

    ~EditCallback() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int changed, float) override
    {
        if (changed == index && armed.load() == std::this_thread::get_id())
        {
            armed = std::thread::id();
            act();
            acted = true;
        }
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    const int index;
    const std::function<void()> act;
    std::atomic<std::thread::id> armed {};
    std::atomic<bool> acted { false };
};

// Every parameter a flip from A to B sets, where a save can land: each of
// the flip's steps, and A/B Compare itself, whose reports come around them.
const char* const flipLandings[] = { "abCompare",      "stringAge",    "presenceAmount", "attackRestore",
                                     "harmonicExcite", "sustainShape", "instrument",     "wetDryMix" };
} // namespace

// The user flips A/B; the flip is held at each parameter it sets in turn,
// while a host thread saves under its own lock.
TEST (SaveRaces, ASaveUnderTheHostsLockNeverWaitsForAFlip)
{
    for (const auto* landing : flipLandings)
    {
        SCOPED_TRACE (landing);
        PreparedProcessor p;
        giveTwoSettings (p);
        const auto blob = saveUnderTheHostsLock (p, landing, [&p] { p.set ("abCompare", 1.0f); }, "the flip");

        EXPECT_EQ (tornAfterReload (blob, settingA, settingB), "");
        EXPECT_EQ (torn (p, settingA, settingB), "");
    }
}

// The host saves from inside its edit callback for the user's move of Spark
// or Wet/Dry, which JUCE runs under that parameter's listener lock, while a
// flip on another thread is about to set the same parameter.
TEST (SaveRaces, ASaveInsideAnEditCallbackNeverWaitsForAFlip)
{
    struct Case
    {
        const char* moved;
        float movedTo;
        const char* flipHeldAt; // the flip's step before it sets the moved parameter
        float flipSets; // what that parameter's next step stores, normalised
    };
    const Case cases[] = {
        { "presenceAmount", 0.125f, "stringAge", 0.875f }, // B's String Age plus B's Spark trim
        { "wetDryMix", 25.0f, "instrument", 0.5f }, // B's Wet/Dry
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.moved);
        PreparedProcessor p;
        giveTwoSettings (p);
        auto& moved = *p.processor.apvts.getParameter (c.moved);
        juce::MemoryBlock blob;

        {
            ReportHolder holder (*p.processor.apvts.getParameter (c.flipHeldAt));
            Worker flip ([&] { p.set ("abCompare", 1.0f); });
            ASSERT_TRUE (holder.waitUntilHeld());

            EditCallback host (p.processor, c.moved, [&]
            {
                holder.letGo();
                waitForValue (moved, c.flipSets); // the flip now waits for this callback's lock
                blob = savedBlob (p.processor);
            });

            Worker user ([&]
            {
                host.armed = std::this_thread::get_id();
                p.set (c.moved, c.movedTo);
            });
            endsOrAbort (user, "a save inside the host's edit callback");
            endsOrAbort (flip, "the flip");
            ASSERT_TRUE (host.acted);
        }

        EXPECT_EQ (tornAfterReload (blob, settingA, settingB), "");
    }
}

// The user clicks A/B and the host saves inside its edit callback for one of
// the parameters the flip sets, on the flip's own thread.
TEST (SaveRaces, ASaveInsideTheFlipsOwnReportsWritesAWholeSetting)
{
    for (const auto* landing : flipLandings)
    {
        SCOPED_TRACE (landing);
        PreparedProcessor p;
        giveTwoSettings (p);
        juce::MemoryBlock blob;
        EditCallback host (p.processor, landing, [&] { blob = savedBlob (p.processor); });

        host.armed = std::this_thread::get_id();
        p.set ("abCompare", 1.0f);

        ASSERT_TRUE (host.acted);
        EXPECT_EQ (tornAfterReload (blob, settingA, settingB), "");
    }
}

// A restore is held inside the tree replacement, where JUCE holds its own
// lock of the value tree, while a host thread saves under its own lock: the
// save writes the state as it stood before the restore.
TEST (SaveRaces, ASaveUnderTheHostsLockNeverWaitsForARestore)
{
    PreparedProcessor source;
    giveTwoSettings (source);
    source.set ("abCompare", 1.0f);
    const auto blobOfB = savedBlob (source.processor);

    PreparedProcessor p;
    giveTwoSettings (p);
    p.set ("monitorMode", 1.0f); // which the restore sets back to Normal
    const auto blob = saveUnderTheHostsLock (p, "abCompare", [&] { restore (p.processor, blobOfB); }, "the restore");

    EXPECT_EQ (xmlOf (blob)->getChildByAttribute ("id", "monitorMode")->getDoubleAttribute ("value"), 1.0);
    EXPECT_EQ (p.raw ("abCompare"), 1.0f);
    EXPECT_EQ (tornAfterReload (blob, settingA, settingB), "");
    EXPECT_EQ (torn (p, settingA, settingB), "");
}

// Unforced: a host thread saves under its own lock, a second flips A/B with
// reports that take that lock, and a third automates String Age with blocks,
// round after round. No round may hang, and every blob restores one whole
// setting; String Age is whatever the automation left.
TEST (SaveRaces, SavesUnderTheHostsLockRacingFlipsAndStringAgeWriteWholeSettings)
{
    auto a = settingA, b = settingB;
    a.stringAge = b.stringAge = std::numeric_limits<float>::quiet_NaN();
    Failures failures;

    for (int round = 0; round < 2000; ++round)
    {
        PreparedProcessor p;
        giveTwoSettings (p);
        HostLock host (p.processor);
        juce::MemoryBlock blob;
        std::atomic<bool> flipped { false };

        atOnce ([&]
                {
                    const std::lock_guard<std::mutex> hostsOwnCall (host.mutex);
                    blob = savedBlob (p.processor);
                },
                [&]
                {
                    p.set ("abCompare", 1.0f);
                    flipped = true;
                },
                [&]
                {
                    for (auto step = 0; ! flipped || step < 4; ++step)
                    {
                        p.set ("stringAge", 0.1f + 0.01f * (float) (step % 50));
                        playBlock (p, 32);
                    }
                });

        failures.check (tornAfterReload (blob, a, b));
        failures.check (torn (p, a, b));
    }

    EXPECT_EQ (failures.count, 0) << failures.first;
}
