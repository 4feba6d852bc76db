/*
 * Keeps at most one deferred restore per owner on each thread, in a thread-local singly linked
 * list; defer pushes or overwrites an entry, take unlinks and frees it, and numKept counts entries
 * across all threads.
 */
#include "DeferredRestores.h"

thread_local DeferredRestores::Entry* DeferredRestores::entriesOfThisThread = nullptr;

// Each one kept is taken before the call that kept it returns.
DeferredRestores::~DeferredRestores()
{
    jassert (numKept.load() == 0);
}

void DeferredRestores::defer (std::unique_ptr<SavedStateReader> state)
{
    // A second defer on the same thread replaces the kept state without changing numKept, so the
    // latest one wins.
    if (auto* entry = *linkToEntry())
    {
        entry->state = std::move (state);
        return;
    }

    entriesOfThisThread = new Entry { this, std::move (state), entriesOfThisThread };
    ++numKept;
}

std::unique_ptr<SavedStateReader> DeferredRestores::take() noexcept
{
    auto** link = linkToEntry();
    auto* entry = *link;

    if (entry == nullptr)
        return {};

    *link = entry->next;
    --numKept;

    auto state = std::move (entry->state);
    delete entry;
    return state;
}

DeferredRestores::Entry** DeferredRestores::linkToEntry() const noexcept
{
    auto** link = &entriesOfThisThread;

    while (*link != nullptr && (*link)->owner != this)
        link = &(*link)->next;

    return link;
}
