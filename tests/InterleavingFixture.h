#pragma once

#include "StateFixture.h"

#include <atomic>
#include <chrono>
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
