#include "ToldValues.h"

#include <cstring>
#include <limits>

static_assert ((std::numeric_limits<juce::uint32>::max() % ToldValues::capacity) == ToldValues::capacity - 1,
               "sequence numbers must wrap onto the same slots");

namespace
{
// A slot that holds nothing: the bits of a NaN, which no told value has.
constexpr juce::uint32 nothingTold = 0x7fc00001u;
} // namespace

ToldValues::ToldValues() noexcept
{
    for (auto& bits : toldBits)
        bits = nothingTold;

    for (auto& block : firstBlocks)
        block = 0;

    for (auto& start : blockStarts)
        start = 0;
}

// The block number is read before the telling is stored and marked: a block
// starting in between then either numbers this telling's block or leaves the
// mark for the next block to find.
void ToldValues::remember (float value) noexcept
{
    const auto firstBlock = numberedBlocks.load();
    const auto slot = nextTelling.fetch_add (1) % capacity;
    firstBlocks[slot].store (firstBlock);
    toldBits[slot].store (bitsOf (value)); // after its block, for a scan that finds the value
    toldSinceLastBlock.store (true);
}

void ToldValues::blockStarted (Milliseconds now) noexcept
{
    if (! toldSinceLastBlock.exchange (false))
        return;

    const auto number = numberedBlocks.load();
    blockStarts[number % capacity].store (now);
    numberedBlocks.store (number + 1);
}

bool ToldValues::takeEcho (float value, Milliseconds now) noexcept
{
    const auto wanted = bitsOf (value);
    const auto newest = nextTelling.load();
    const auto unused = firstUnused.load();
    const auto count = juce::jmin ((juce::uint32) capacity, newest - unused);
    const auto oldest = newest - count;

    for (auto age = findBits (wanted, oldest, count); age < count; age = age + 1 + findBits (wanted, oldest + age + 1, count - age - 1))
    {
        const auto sequence = oldest + age;
        std::atomic_thread_fence (std::memory_order_acquire);

        if (! isWithinWindow (firstBlocks[sequence % capacity].load(), now))
            continue;

        // Used up, with all before it; never moved back by an older match.
        auto current = unused;
        while ((juce::int32) (sequence + 1 - current) > 0 && ! firstUnused.compare_exchange_weak (current, sequence + 1))
            ;

        return true;
    }

    return false;
}

// Runs through the slots in stretches that do not wrap, four at a time, so
// that a full log takes a microsecond or so.
juce::uint32 ToldValues::findBits (juce::uint32 wanted, juce::uint32 from, juce::uint32 count) const noexcept
{
    const auto is = [wanted] (const std::atomic<juce::uint32>& bits)
    {
        return bits.load (std::memory_order_relaxed) == wanted;
    };

    for (juce::uint32 done = 0; done < count;)
    {
        const auto first = (juce::uint32) ((from + done) % capacity);
        const auto* slots = toldBits.data() + first;
        const auto stretch = juce::jmin (count - done, (juce::uint32) capacity - first);
        juce::uint32 i = 0;

        while (i + 4 <= stretch && ! (is (slots[i]) | is (slots[i + 1]) | is (slots[i + 2]) | is (slots[i + 3])))
            i += 4;

        for (; i < stretch; ++i)
            if (is (slots[i]))
                return done + i;

        done += stretch;
    }

    return count;
}

bool ToldValues::isWithinWindow (juce::uint32 firstBlock, Milliseconds now) const noexcept
{
    const auto numbered = numberedBlocks.load();

    if (numbered == firstBlock)
        return true; // its first block has not started

    const auto started = blockStarts[firstBlock % capacity].load();

    // A block number this far back has had its start overwritten, and lies
    // further back than any telling still in the log.
    if (numberedBlocks.load() - firstBlock >= (juce::uint32) capacity)
        return false;

    return now - started <= echoWindowMs;
}

juce::uint32 ToldValues::bitsOf (float value) noexcept
{
    value += 0.0f; // -0 is 0
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}
