#include "WritesInFlight.h"

#include <cstring>
#include <thread>

namespace
{
// A taken slot: the value's bits below a mark that no free slot has.
juce::uint64 taken (float value) noexcept
{
    value += 0.0f; // -0 is 0
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return (juce::uint64 { 1 } << 32) | bits;
}
} // namespace

WritesInFlight::Scope::Scope (WritesInFlight& writes, float value) noexcept : slot (writes.claim (value)) {}

WritesInFlight::Scope::~Scope()
{
    slot.store (free);
}

bool WritesInFlight::contains (float value) const noexcept
{
    const auto wanted = taken (value);

    for (const auto& slot : slots)
        if (slot.load() == wanted)
            return true;

    return false;
}

std::atomic<juce::uint64>& WritesInFlight::claim (float value) noexcept
{
    const auto word = taken (value);

    for (;;)
    {
        for (auto& slot : slots)
        {
            auto expected = free;

            if (slot.compare_exchange_strong (expected, word))
                return slot;
        }

        std::this_thread::yield(); // every slot taken: wait for a write to return
    }
}
