#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cmath>

// The four trims of the amounts that follow String Age: each amount's offset
// from String Age, unclamped.
//
// A hand move's trim is its value minus String Age, and that String Age must
// belong to the setting whose trims are live: an A/B flip or a restore that
// replaces the trims between the two reads would otherwise leave the move's
// trim in the other setting. So every trim carries the number of the setting
// it was last replaced for, a hand move stores its trim only if that number
// has not moved since it read String Age, and while a replacement runs, a hand
// move is lost: the setting it was made in is being left or overwritten.
//
// Safe on any thread at once: no lock, no allocation.
class Trims
{
public:
    static constexpr size_t size = 4;

    // The amount String Age and a trim make: their sum, clamped to 0..1.
    static float amountOf (float stringAge, float trim) noexcept { return juce::jlimit (0.0f, 1.0f, stringAge + trim); }

    // Whether two amounts are the same up to the rounding of String Age plus a
    // trim.
    static bool isSameAmount (float a, float b) noexcept { return std::abs (a - b) <= 1.0e-6f; }

    float operator[] (size_t index) const noexcept { return cells[index].load().trim; }

    // Stores the trim that trimFor() computes for a hand move, unless a
    // replacement runs or ran meanwhile. trimFor reads String Age.
    template <typename TrimFor>
    void storeHandMove (size_t index, TrimFor&& trimFor)
    {
        auto seen = cells[index].load();

        if (replacements.load() != 0)
            return;

        const auto trim = trimFor();
        cells[index].compare_exchange_strong (seen, { trim, seen.setting });
    }

    // While one lives, hand moves are lost.
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (Trims& t) noexcept : trims (t) { ++trims.replacements; }
        ~ScopedReplacement() { --trims.replacements; }

    private:
        Trims& trims;
        JUCE_DECLARE_NON_COPYABLE (ScopedReplacement)
    };

    // Replaces one trim for another setting and returns the one it replaced;
    // only while a ScopedReplacement lives.
    float replace (size_t index, float trim) noexcept;

private:
    struct Cell
    {
        float trim;
        juce::uint32 setting;
    };

    std::array<std::atomic<Cell>, size> cells { Cell { 0.0f, 0 }, Cell { 0.0f, 0 }, Cell { 0.0f, 0 }, Cell { 0.0f, 0 } };
    std::atomic<int> replacements { 0 };

    static_assert (std::atomic<Cell>::is_always_lock_free);
};
