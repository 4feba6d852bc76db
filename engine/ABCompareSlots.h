#pragma once

#include "RelaxedRecord.h"
#include "StoredSetting.h"

#include <atomic>
#include <mutex>
#include <optional>

// The two stored settings of A/B compare.
//
// A flip can run on the audio thread (a host automating A/B Compare) while the
// host saves or restores the state on another thread, so the flip must never
// wait, yet a save must never see half of a flip and a flip must never apply
// half of a restore. The pair is therefore kept twice behind one atomic word
// (current copy, flip-in-progress mark, version): a flip edits the current copy
// in place; a reader copies it and tries again, or gives up, if a flip
// overlapped; a restore writes the other copy and publishes it only if no flip
// came in between.
// The copies are relaxed atomics, so that a read overlapping a write is merely
// discarded, not undefined.
class ABCompareSlots
{
public:
    struct Snapshots
    {
        StoredSetting snapA, snapB;
    };

    // The flip: stores the live setting in the slot being left and returns the
    // slot to make live, or nothing when that setting is live already. JUCE
    // reports one parameter's changes one at a time, so two flips never
    // overlap. Never waits.
    std::optional<StoredSetting> flip (bool toB, const StoredSetting& live) noexcept;

    // Which setting is live; a restore sets it along with the slots.
    void setBLive (bool isB) noexcept { bLive = isB; }
    bool isBLive() const noexcept { return bLive; }

    // A consistent copy of both slots.
    Snapshots read() const noexcept;

    // A consistent copy of both slots, or nothing when a flip or an update
    // ran into the read. Never waits.
    std::optional<Snapshots> tryRead() const noexcept;

    // Replaces both slots with change (a copy of the current slots), as one
    // step with respect to any flip. change may run more than once.
    template <typename Change>
    void update (Change&& change)
    {
        const std::lock_guard<std::mutex> oneUpdateAtATime (updateMutex);

        for (;;)
        {
            auto before = 0u;
            auto next = readConsistent (before);
            change (next);

            // Only updates write the copy that is not current, one at a time. A
            // save may still be reading it from before the last publish; the
            // fence makes such a save see the version move on.
            std::atomic_thread_fence (std::memory_order_release);
            auto& copy = copies[(before & currentCopy) ^ 1];
            copy.snapA.store (next.snapA);
            copy.snapB.store (next.snapB);

            if (state.compare_exchange_strong (before, (before ^ currentCopy) + versionStep))
                return;
        }
    }

private:
    static constexpr unsigned currentCopy = 1, flipping = 2, versionStep = 4;

    // A copy of the current slots, taken while no flip ran, with the state
    // word it was taken at.
    Snapshots readConsistent (unsigned& stateAtRead) const noexcept;
    std::optional<Snapshots> tryReadAt (unsigned& stateAtRead) const noexcept;

    struct SharedCopy
    {
        RelaxedRecord<StoredSetting> snapA, snapB;
    };

    SharedCopy copies[2];
    std::atomic<unsigned> state { 0 };
    std::atomic<bool> bLive { false };
    std::mutex updateMutex;
};
