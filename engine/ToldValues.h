#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The values the effect told the host for one amount, in the order told.
//
// A host may hand a value it was told back to the effect, late and after
// String Age has moved on; such an echo must not become a trim. But a user may
// also pick a value the effect once told, and that move must count. So a told
// value is taken for an echo only within echoWindowMs, counted as the host
// sees time: from the first block that starts after the telling. A host hands
// its values back with its blocks, so however long it takes to run the first
// one (a restore, then a slow project load), the window has not yet begun;
// while the host runs no block at all, a told value stays an echo.
//
// Each telling can be handed back once, and values come back in the order
// told: an echo uses up the oldest matching telling and all told before it.
//
// Safe on any thread at once: no lock, no allocation. blockStarted belongs to
// the audio thread.
class ToldValues
{
public:
    // Milliseconds on a clock that only moves forward.
    using Milliseconds = juce::int64;

    static constexpr Milliseconds echoWindowMs = 2000;

    // Holds well over half a second of values told once a block at 32 samples
    // and 48 kHz, the fastest a host automates String Age.
    static constexpr size_t capacity = 2048;

    ToldValues() noexcept;

    // The value is being told now.
    void remember (float value) noexcept;

    // Whether something was told since the last block started.
    bool isWaitingForABlock() const noexcept { return toldSinceLastBlock.load(); }

    // A block starts now: the window of everything told before it starts too.
    void blockStarted (Milliseconds now) noexcept;

    // Whether value is an echo of a telling still within its window; if so,
    // that telling is used up, with everything told before it.
    bool takeEcho (float value, Milliseconds now) noexcept;

private:
    // A told value as bits, with -0 as 0, so that a scan compares integers.
    static juce::uint32 bitsOf (float value) noexcept;

    bool isWithinWindow (juce::uint32 firstBlock, Milliseconds now) const noexcept;

    // How many of the count tellings from sequence number from come before the
    // first with these bits; count if none has them.
    juce::uint32 findBits (juce::uint32 wanted, juce::uint32 from, juce::uint32 count) const noexcept;

    // Each telling: its value's bits, and the number of the first block that
    // starts after it. Sequence numbers and block numbers wrap onto the slots.
    std::array<std::atomic<juce::uint32>, capacity> toldBits;
    std::array<std::atomic<juce::uint32>, capacity> firstBlocks;
    std::atomic<juce::uint32> nextTelling { 0 };
    std::atomic<juce::uint32> firstUnused { 0 }; // tellings before it are used up

    // When the blocks that followed tellings started. Only a block that
    // follows a telling gets a number, so a telling still in the log finds
    // its block here too.
    std::array<std::atomic<Milliseconds>, capacity> blockStarts;
    std::atomic<juce::uint32> numberedBlocks { 0 };
    std::atomic<bool> toldSinceLastBlock { false };
};
