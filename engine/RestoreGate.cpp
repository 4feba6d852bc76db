#include "RestoreGate.h"

#include <thread>

bool RestoreGate::tryBeginFlip() noexcept
{
    auto current = state.load();

    for (;;)
    {
        if ((current & restoring) != 0)
        {
            if (state.compare_exchange_weak (current, current | flipKeptOut))
                return false;
        }
        else if (state.compare_exchange_weak (current, current + oneFlip))
        {
            return true;
        }
    }
}

void RestoreGate::endFlip() noexcept
{
    state.fetch_sub (oneFlip);
}

bool RestoreGate::tryBeginReport() noexcept
{
    auto current = state.load();

    while ((current & restoring) == 0)
        if (state.compare_exchange_weak (current, current | reporting))
            return true;

    return false;
}

bool RestoreGate::isRestoreWaiting() const noexcept
{
    return (state.load() & restoring) != 0;
}

void RestoreGate::endReport() noexcept
{
    state.fetch_and (~reporting);
}

// Flips and reports in flight take microseconds, unless a listener of the
// host's holds them up.
void RestoreGate::close() noexcept
{
    state.fetch_or (restoring);

    while ((state.load() & ~(restoring | flipKeptOut)) != 0)
        std::this_thread::yield();
}

bool RestoreGate::tryOpen() noexcept
{
    auto expected = restoring;
    return state.compare_exchange_strong (expected, 0u);
}
