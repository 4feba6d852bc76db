#include "ABCompareSlots.h"

#include <thread>

ParameterSnapshot ABCompareSlots::flip (bool toB, const ParameterSnapshot& live) noexcept
{
    // Claiming fails only when an update has just published the other copy;
    // the next try then works on that one.
    auto before = state.load();
    while (! state.compare_exchange_weak (before, before | flipping))
        ;

    auto& slots = copies[before & currentCopy];
    (toB ? slots.snapA : slots.snapB) = live;
    const auto other = toB ? slots.snapB : slots.snapA;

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
            const auto copy = copies[stateAtRead & currentCopy];
            std::atomic_thread_fence (std::memory_order_acquire);

            if (state.load (std::memory_order_relaxed) == stateAtRead)
                return copy;
        }

        std::this_thread::yield();
    }
}
