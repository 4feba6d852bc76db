#include "ABCompareSlots.h"

#include <thread>

std::optional<StoredSetting> ABCompareSlots::flip (bool toB, const StoredSetting& live) noexcept
{
    // A flip to the setting already live would store it over the other one.
    if (bLive.exchange (toB) == toB)
        return std::nullopt;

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

std::optional<ABCompareSlots::Snapshots> ABCompareSlots::tryRead() const noexcept
{
    auto stateAtRead = 0u;
    return tryReadAt (stateAtRead);
}

ABCompareSlots::Snapshots ABCompareSlots::readConsistent (unsigned& stateAtRead) const noexcept
{
    for (;;)
    {
        if (const auto copy = tryReadAt (stateAtRead))
            return *copy;

        std::this_thread::yield();
    }
}

std::optional<ABCompareSlots::Snapshots> ABCompareSlots::tryReadAt (unsigned& stateAtRead) const noexcept
{
    stateAtRead = state.load();

    if ((stateAtRead & flipping) != 0)
        return std::nullopt;

    const auto& shared = copies[stateAtRead & currentCopy];
    const Snapshots copy { shared.snapA.load(), shared.snapB.load() };
    std::atomic_thread_fence (std::memory_order_acquire);

    if (state.load (std::memory_order_relaxed) != stateAtRead)
        return std::nullopt;

    return copy;
}
