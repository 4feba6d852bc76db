#pragma once

#include "SavedStateReader.h"

#include <atomic>
#include <memory>

// Restores asked for on a thread that is inside the effect's own flip, report
// or restore, where they would wait for themselves: each is kept for its
// thread until that call ends, and the latest one asked for wins.
//
// The audio thread looks for one at every block, so looking never allocates,
// locks or waits: a count says whether any thread keeps one, and each thread
// keeps its own in a list that only it reads.
class DeferredRestores
{
public:
    DeferredRestores() = default;
    ~DeferredRestores();

    void defer (std::unique_ptr<SavedStateReader> state);

    bool isAnyKept() const noexcept { return numKept.load() != 0; }

    // This thread's, or nothing.
    std::unique_ptr<SavedStateReader> take() noexcept;

private:
    struct Entry
    {
        const DeferredRestores* owner;
        std::unique_ptr<SavedStateReader> state;
        Entry* next;
    };

    // Where this thread's list holds, or would hold, this owner's entry.
    Entry** linkToEntry() const noexcept;

    // A plain pointer: a thread-local with a destructor would allocate on the
    // first block of each audio thread.
    static thread_local Entry* entriesOfThisThread;

    std::atomic<int> numKept { 0 };

    JUCE_DECLARE_NON_COPYABLE (DeferredRestores)
};
