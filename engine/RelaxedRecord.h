#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstring>
#include <type_traits>

// A plain record kept in relaxed atomic words, for readers that check a
// version around their read: a read that overlaps a write is then merely
// discarded, never undefined. Never waits, never allocates.
template <typename Record>
class RelaxedRecord
{
    static_assert (std::is_trivially_copyable_v<Record>);

public:
    RelaxedRecord() noexcept { store ({}); }

    void store (const Record& record) noexcept
    {
        juce::uint32 values[numWords] {};
        std::memcpy (values, &record, sizeof (Record));

        for (size_t i = 0; i < numWords; ++i)
            words[i].store (values[i], std::memory_order_relaxed);
    }

    Record load() const noexcept
    {
        juce::uint32 values[numWords];

        for (size_t i = 0; i < numWords; ++i)
            values[i] = words[i].load (std::memory_order_relaxed);

        Record record;
        std::memcpy (&record, values, sizeof (Record));
        return record;
    }

private:
    static constexpr size_t numWords = (sizeof (Record) + sizeof (juce::uint32) - 1) / sizeof (juce::uint32);

    std::atomic<juce::uint32> words[numWords];
};
