#include "ToldValues.h"

#include <cstring>
#include <limits>

static_assert ((std::numeric_limits<juce::uint32>::max() % ToldValues::capacity) == ToldValues::capacity - 1,
               "sequence numbers must wrap onto the same slots");

namespace
{
// A slot that holds nothing: NaN equals no value.
constexpr float nothingTold = std::numeric_limits<float>::quiet_NaN();
} // namespace

ToldValues::ToldValues() noexcept
{
    for (auto& telling : tellings)
        telling = pack (nothingTold, 0);
}

void ToldValues::remember (float value, Milliseconds now) noexcept
{
    auto& newest = slot (next.load() - 1);
    auto telling = newest.load();

    if (valueOf (telling) == value && newest.compare_exchange_strong (telling, pack (value, now)))
        return;

    slot (next++).store (pack (value, now));
}

bool ToldValues::takeEcho (float value, Milliseconds now) noexcept
{
    const auto oldest = next.load() - (juce::uint32) capacity;

    for (juce::uint32 age = 0; age < capacity; ++age)
    {
        const auto telling = slot (oldest + age).load();
        const auto sinceTold = (juce::int32) (now - timeOf (telling)); // negative: told after now was read

        if (valueOf (telling) != value || sinceTold > (juce::int32) echoWindowMs)
            continue;

        for (juce::uint32 used = 0; used <= age; ++used)
            slot (oldest + used).store (pack (nothingTold, 0));

        return true;
    }

    return false;
}

juce::uint64 ToldValues::pack (float value, Milliseconds told) noexcept
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return ((juce::uint64) bits << 32) | told;
}

float ToldValues::valueOf (juce::uint64 telling) noexcept
{
    const auto bits = (juce::uint32) (telling >> 32);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

ToldValues::Milliseconds ToldValues::timeOf (juce::uint64 telling) noexcept
{
    return (Milliseconds) (telling & 0xffffffffu);
}
