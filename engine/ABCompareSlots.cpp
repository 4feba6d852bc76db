#include "ABCompareSlots.h"

#include <cstring>
#include <thread>

void ABCompareSlots::SharedSnapshot::store (const StoredSetting& snapshot) noexcept
{
    float values[fieldsPerSnapshot];
    std::memcpy (values, &snapshot, sizeof (values));

    for (size_t i = 0; i < fieldsPerSnapshot; ++i)
        fields[i].store (values[i], std::memory_order_relaxed);
}

StoredSetting ABCompareSlots::SharedSnapshot::load() const noexcept
{
    float values[fieldsPerSnapshot];

    for (size_t i = 0; i < fieldsPerSnapshot; ++i)
        values[i] = fields[i].load (std::memory_order_relaxed);

    StoredSetting snapshot;
    std::memcpy (&snapshot, values, sizeof (values));
    return snapshot;
}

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

std::optional<StoredSetting> ABCompareSlots::settingToMakeLive (bool toB) const noexcept
{
    if (bLive == toB)
        return std::nullopt;

    const auto slots = read();
    return toB ? slots.snapB : slots.snapA;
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
