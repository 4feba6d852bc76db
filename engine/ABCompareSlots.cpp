#include "ABCompareSlots.h"

#include <iterator>
#include <thread>

namespace
{
constexpr float ParameterSnapshot::*snapshotFields[] = {
    &ParameterSnapshot::stringAge, &ParameterSnapshot::instrument, &ParameterSnapshot::presence,
    &ParameterSnapshot::attack,    &ParameterSnapshot::harmonic,   &ParameterSnapshot::sustain,
    &ParameterSnapshot::wetDry,
};

static_assert (std::size (snapshotFields) * sizeof (float) == sizeof (ParameterSnapshot));
} // namespace

void ABCompareSlots::SharedSnapshot::store (const ParameterSnapshot& snapshot) noexcept
{
    for (size_t i = 0; i < std::size (snapshotFields); ++i)
        fields[i].store (snapshot.*snapshotFields[i], std::memory_order_relaxed);
}

ParameterSnapshot ABCompareSlots::SharedSnapshot::load() const noexcept
{
    ParameterSnapshot snapshot;

    for (size_t i = 0; i < std::size (snapshotFields); ++i)
        snapshot.*snapshotFields[i] = fields[i].load (std::memory_order_relaxed);

    return snapshot;
}

ParameterSnapshot ABCompareSlots::flip (bool toB, const ParameterSnapshot& live) noexcept
{
    // Claiming fails only when an update has just published the other copy;
    // the next try then works on that one.
    auto before = state.load();
    while (! state.compare_exchange_weak (before, before | flipping))
        ;

    // A save that reads any field written below then sees the claim.
    std::atomic_thread_fence (std::memory_order_release);

    auto& copy = copies[before & currentCopy];
    (toB ? copy.snapA : copy.snapB).store (live);
    const auto other = (toB ? copy.snapB : copy.snapA).load();

    state.store (before + versionStep);
    return other;
}

ABCompareSlots::Snapshots ABCompareSlots::read() const noexcept
{
    auto stateAtRead = 0u;
    return readConsistent (stateAtRead);
}

ABCompareSlots::Snapshots ABCompareSlots::readConsistent (unsigned& stateAtRead) const noexcept
{
    for (;;)
    {
        stateAtRead = state.load();

        if ((stateAtRead & flipping) == 0)
        {
            const auto& shared = copies[stateAtRead & currentCopy];
            const Snapshots copy { shared.snapA.load(), shared.snapB.load() };
            std::atomic_thread_fence (std::memory_order_acquire);

            if (state.load (std::memory_order_relaxed) == stateAtRead)
                return copy;
        }

        std::this_thread::yield();
    }
}
