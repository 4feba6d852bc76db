/*
 * Keeps, per thread, a chain of the flips, reports and restores of a gate in progress, and keeps
 * one atomic word holding the restoring, reporting and kept-out-flip flags and the flips in
 * flight. Flips and reports only try compare-exchanges and never wait, while close waits for them
 * to drain and tryOpen opens only once no flip was kept out since the last settle.
 */
#include "RestoreGate.h"

#include <thread>

thread_local RestoreGate::Frame* RestoreGate::Frame::innermost = nullptr;

// Pushes onto this thread's chain, so frames must end in reverse order of creation, as their
// scoped lifetimes give.
RestoreGate::Frame::Frame (const RestoreGate& g, Call c) noexcept : gate (g), call (c), outer (innermost)
{
    innermost = this;
}

RestoreGate::Frame::~Frame()
{
    innermost = outer;
}

bool RestoreGate::isRestoringOnThisThread() const noexcept
{
    for (auto* frame = Frame::innermost; frame != nullptr; frame = frame->outer)
        if (&frame->gate == this && frame->call == Call::restore)
            return true;

    return false;
}

bool RestoreGate::isInsideOnThisThread() const noexcept
{
    for (auto* frame = Frame::innermost; frame != nullptr; frame = frame->outer)
        if (&frame->gate == this)
            return true;

    return false;
}

RestoreGate::ScopedFlip::ScopedFlip (RestoreGate& g) noexcept : gate (g)
{
    auto current = gate.state.load();

    // A failed compare-exchange reloads current, so each pass checks the restoring flag again.
    for (;;)
    {
        if ((current & restoring) != 0)
        {
            // Neither counted nor framed: close does not wait for this flip, and the restore
            // settles it.
            if (gate.state.compare_exchange_weak (current, current | flipKeptOut))
                return;
        }
        else if (gate.state.compare_exchange_weak (current, current + oneFlip))
        {
            frame.emplace (gate, Call::flip);
            return;
        }
    }
}

RestoreGate::ScopedFlip::~ScopedFlip()
{
    if (frame.has_value())
        gate.state.fetch_sub (oneFlip);
}

RestoreGate::ScopedReport::ScopedReport (RestoreGate& g) noexcept : gate (g)
{
    auto current = gate.state.load();

    // Leaves without a frame while a restore runs or another report holds the flag.
    while ((current & (restoring | reporting)) == 0)
    {
        if (gate.state.compare_exchange_weak (current, current | reporting))
        {
            frame.emplace (gate, Call::report);
            return;
        }
    }
}

RestoreGate::ScopedReport::~ScopedReport()
{
    if (frame.has_value())
        gate.state.fetch_and (~reporting);
}

// Flips and reports in flight take microseconds, unless a listener of the
// host's holds them up.
void RestoreGate::close() noexcept
{
    state.fetch_or (restoring);

    // flipKeptOut may be set meanwhile and is not waited for.
    while ((state.load() & ~(restoring | flipKeptOut)) != 0)
        std::this_thread::yield();
}

bool RestoreGate::tryOpen() noexcept
{
    // With state 5 (restoring plus flipKeptOut), this fails, so restore clears the flag and
    // settles again.
    auto expected = restoring;
    return state.compare_exchange_strong (expected, 0u);
}
