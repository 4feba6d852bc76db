#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <thread>

// The macro's clock, moved by hand, so that a test of what happens seconds
// later takes no time. It can also hold the next thread that reads it, so that
// a test can act while that thread is part way through judging a change.
struct ManualClock
{
    juce::int64 now() noexcept
    {
        if (heldThread.load() == std::this_thread::get_id())
        {
            heldThread = std::thread::id();
            reached.signal();
            release.wait();
        }

        return (juce::int64) (seconds.load() * 1000.0);
    }

    void advance (double by) noexcept { seconds = seconds.load() + by; }

    // Holds the next read made on the calling thread until let go.
    void holdNextReadOnThisThread() noexcept { heldThread = std::this_thread::get_id(); }
    void cancelHold() noexcept { heldThread = std::thread::id(); }
    bool waitUntilHeld (int milliseconds) { return reached.wait (milliseconds); }
    void letGo() { release.signal(); }

    std::atomic<double> seconds { 0.0 };
    std::atomic<std::thread::id> heldThread {};
    juce::WaitableEvent reached, release;
};
