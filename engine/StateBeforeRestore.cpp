#include "StateBeforeRestore.h"

#include <thread>

// A save takes as long as writing or copying one blob, whatever other threads
// do.
void StateBeforeRestore::waitUntilNone (const std::atomic<int>& saves) noexcept
{
    while (saves.load() != 0)
        std::this_thread::yield();
}
