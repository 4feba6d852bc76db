/*
 * Checks that a flip stores the leaving setting into the slot it leaves and returns the other one.
 * It also checks, with a flipping thread, a reading thread and restores on the test thread all
 * running at once, that no read or flip ever returns a mix of two writes.
 */
#include "ABCompareSlots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// All seven values and all four trims are set to v.
StoredSetting uniform (float v) { return { { v, v, v, v, v, v, v }, { v, v, v, v } }; }

bool isWhole (const StoredSetting& setting)
{
    const auto& s = setting.values;
    const auto v = s.stringAge;
    return s.instrument == v && s.presence == v && s.attack == v && s.harmonic == v && s.sustain == v && s.wetDry == v
           && setting.trims == std::array<float, StoredSetting::numAmounts> { v, v, v, v };
}
} // namespace

TEST (ABCompareSlots, AFlipStoresTheLeavingSettingAndReturnsTheOther)
{
    ABCompareSlots slots;
    slots.update ([] (ABCompareSlots::Snapshots& s) { s.snapA = uniform (1.0f); s.snapB = uniform (2.0f); });

    // Flipping to B stores 3 into A and returns B's 2. The next flip back to A stores 4 into B and
    // returns A, which now holds 3.
    EXPECT_EQ (slots.flip (true, uniform (3.0f))->values.stringAge, 2.0f);
    EXPECT_EQ (slots.read().snapA.values.stringAge, 3.0f);
    EXPECT_EQ (slots.flip (false, uniform (4.0f))->values.stringAge, 3.0f);
    EXPECT_EQ (slots.read().snapB.values.stringAge, 4.0f);
}

// Every setting written here is whole (all seven fields equal), so any mix of
// two settings shows as a field that differs.
TEST (ABCompareSlots, SavesAndRestoresOnOtherThreadsNeverSeeOrMakeHalfASetting)
{
    ABCompareSlots slots;
    slots.update ([] (ABCompareSlots::Snapshots& s) { s.snapA = uniform (0.0f); s.snapB = uniform (0.0f); });
    std::atomic<bool> flipping { true }, torn { false };

    std::thread flipper ([&]
    {
        // Odd i flips to B and even i flips to A. Each value is the positive i, so every write
        // carries its own value.
        for (int i = 1; i <= 300000; ++i)
            if (! isWhole (*slots.flip ((i & 1) != 0, uniform ((float) i))))
                torn = true;

        flipping = false;
    });

    std::thread saver ([&]
    {
        while (flipping)
        {
            const auto s = slots.read();
            if (! isWhole (s.snapA) || ! isWhole (s.snapB))
                torn = true;
        }
    });

    auto restored = 0.0f;
    while (flipping)
    {
        // Restored values count down from -1, so they never match the flipper's positive values.
        // The extra 0.5 keeps A's restore and B's restore apart from each other.
        restored -= 1.0f;
        slots.update ([restored] (ABCompareSlots::Snapshots& s)
        {
            s.snapA = uniform (restored);
            s.snapB = uniform (restored - 0.5f);
        });
    }

    flipper.join();
    saver.join();
    EXPECT_FALSE (torn);
}
