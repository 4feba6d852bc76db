#pragma once

#include "StateFixture.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

// Means to force one interleaving of two threads in the effect: hold one
// thread at a point that public means reach (a listener, the clock), act on
// another, then let the first go.

inline void playBlock (PreparedProcessor& p, int numSamples = 256)
{
    auto buffer = pluckedTone (2, numSamples);
    p.process (buffer);
}

// Holds the first report of one parameter inside JUCE's listener lock until
// let go. Added after the effect's own listener, it is called first: after
// the new value is stored, before the effect hears of it.
struct ReportHolder : juce::AudioProcessorParameter::Listener
{
    explicit ReportHolder (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ReportHolder() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        if (! held.exchange (true))
        {
            reached.signal();
            release.wait();
        }
    }

    void parameterGestureChanged (int, bool) override {}

    bool waitUntilHeld() { return reached.wait (10000); }
    void letGo() { release.signal(); }

    juce::AudioProcessorParameter& parameter;
    std::atomic<bool> held { false };
    juce::WaitableEvent reached, release;
};

// Waits until another thread has stored value in the parameter; JUCE stores
// it before it takes the parameter's listener lock.
inline bool waitForValue (const juce::AudioProcessorParameter& parameter, float value)
{
    for (int tries = 0; tries < 10000; ++tries)
    {
        if (parameter.getValue() == value)
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return false;
}

// Runs work on a thread of its own and waits for it to end, for at most a
// while: work that must wait for a held report cannot end before it is let go.
struct Worker
{
    template <typename Work>
    explicit Worker (Work&& work) : thread ([this, work] { work(); done.signal(); })
    {
    }

    ~Worker() { thread.join(); }

    bool endsWithin (int milliseconds) { return done.wait (milliseconds); }

    juce::WaitableEvent done { true }; // stays signalled once the work has ended
    std::thread thread;
};

// A call that hangs would leave its thread running against a deleted effect:
// the test program ends at once instead, saying what hung.
inline void endsOrAbort (Worker& worker, const char* what)
{
    if (worker.endsWithin (10000))
        return;

    std::printf ("%s never returned\n", what);
    std::fflush (stdout);
    std::_Exit (1);
}

// Runs each piece of work on a thread of its own, all at the same moment as
// near as threads can, and returns once all have ended.
template <typename... Work>
void atOnce (Work&&... work)
{
    std::atomic<size_t> ready { 0 };
    const auto startTogether = [&ready]
    {
        ++ready;
        while (ready.load() < sizeof...(Work))
            std::this_thread::yield();
    };

    std::array<std::unique_ptr<Worker>, sizeof...(Work)> workers {
        std::make_unique<Worker> ([&startTogether, &work] { startTogether(); work(); })...
    };

    for (auto& worker : workers)
        endsOrAbort (*worker, "a call racing others");
}

// Counts the rounds whose check finds something wrong, keeping the first
// account of it.
struct Failures
{
    void check (const std::string& wrong)
    {
        if (wrong.empty())
            return;

        if (count++ == 0)
            first = wrong;
    }

    int count = 0;
    std::string first;
};

// One A/B setting as a test expects to find it; a String Age of NaN stands
// for any.
struct ExpectedSetting
{
    float stringAge, instrument, wetDry;
    std::array<float, 4> trims;
};

// What is wrong with the two settings a processor holds, or nothing: A/B shows
// the setting that is live, with its own values and trims, every amount is
// String Age plus its trim, and a flip brings back the other setting whole.
// Flips twice, so the processor ends as it began.
inline std::string torn (PreparedProcessor& p, const ExpectedSetting& a, const ExpectedSetting& b)
{
    std::ostringstream wrong;

    for (auto flips = 0; flips < 2; ++flips)
    {
        const auto showsB = p.raw ("abCompare") > 0.5f;
        const auto& expected = showsB ? b : a;
        const auto trims = savedTrims (p.processor);
        auto whole = (std::isnan (expected.stringAge) || p.raw ("stringAge") == expected.stringAge)
                     && p.raw ("instrument") == expected.instrument
                     && std::abs (p.raw ("wetDryMix") - expected.wetDry) <= 1.0e-4f;

        for (size_t i = 0; i < expected.trims.size(); ++i)
            whole = whole && std::abs (trims[i] - expected.trims[i]) <= 1.0e-6f;

        if (! whole)
            wrong << (showsB ? "B" : "A") << " shows String Age " << p.raw ("stringAge") << ", Instrument "
                  << p.raw ("instrument") << ", Wet/Dry " << p.raw ("wetDryMix") << ", trims " << trims[0] << " "
                  << trims[1] << " " << trims[2] << " " << trims[3] << "; ";

        wrong << brokenRule (p);
        p.set ("abCompare", showsB ? 0.0f : 1.0f);
    }

    return wrong.str();
}
