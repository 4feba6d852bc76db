#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The macro's clock, moved by hand, so that a test of what happens seconds
// later takes no time.
struct ManualClock
{
    juce::uint32 now() const noexcept { return (juce::uint32) (seconds.load() * 1000.0); }
    void advance (double by) noexcept { seconds = seconds.load() + by; }

    std::atomic<double> seconds { 0.0 };
};
