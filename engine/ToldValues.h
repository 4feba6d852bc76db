#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The values the effect told the host for one amount, in the order told, each
// with when it was last told.
//
// A host may hand a value it was told back to the effect, late and after
// String Age has moved on; such an echo must not become a trim. But a user may
// also pick a value the effect once told, and that move must count. So a told
// value is taken for an echo only for echoWindowMs after it was last told,
// and it is matched in the order told: a host hands values back in that order.
//
// Safe on any thread at once: no lock, no allocation.
class ToldValues
{
public:
    // Milliseconds on a clock that only moves forward; it may wrap.
    using Milliseconds = juce::uint32;

    static constexpr Milliseconds echoWindowMs = 2000;

    // Holds well over half a second of values told once a block at 32 samples
    // and 48 kHz, the fastest a host automates String Age.
    static constexpr size_t capacity = 2048;

    ToldValues() noexcept;

    // The value was told now. Telling the newest value again only renews it.
    void remember (float value, Milliseconds now) noexcept;

    // Whether value is an echo: told within the window. The oldest such
    // telling is used up, with everything told before it.
    bool takeEcho (float value, Milliseconds now) noexcept;

private:
    // A telling as one word: the value's bits above the time it was told.
    static juce::uint64 pack (float value, Milliseconds told) noexcept;
    static float valueOf (juce::uint64 telling) noexcept;
    static Milliseconds timeOf (juce::uint64 telling) noexcept;

    std::atomic<juce::uint64>& slot (juce::uint32 sequence) noexcept { return tellings[sequence % capacity]; }

    std::array<std::atomic<juce::uint64>, capacity> tellings;
    std::atomic<juce::uint32> next { 0 }; // sequence number of the next telling; wraps with the slots
};
