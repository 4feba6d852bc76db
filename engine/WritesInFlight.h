#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// The values the effect is writing to one parameter right now, on any thread.
//
// JUCE stores a parameter's new value before it takes the parameter's
// listener lock, and then reports whatever value the parameter holds by then,
// so the thread that reports a value need not be the thread that wrote it.
// While a write is in flight, a report of its value is that write, whoever
// passes it on; once it has returned, JUCE reports that value no more.
//
// Safe on any thread at once: no lock, no allocation.
class WritesInFlight
{
public:
    // Marks value as being written for as long as it lives.
    class Scope
    {
    public:
        Scope (WritesInFlight& writes, float value) noexcept;
        ~Scope();

    private:
        std::atomic<juce::uint64>& slot;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    bool contains (float value) const noexcept;

private:
    // More than any number of threads that write one parameter at once.
    static constexpr size_t capacity = 8;
    static constexpr juce::uint64 free = 0;

    std::atomic<juce::uint64>& claim (float value) noexcept;

    std::array<std::atomic<juce::uint64>, capacity> slots { free, free, free, free, free, free, free, free };
};
