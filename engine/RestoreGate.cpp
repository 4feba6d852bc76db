#include "RestoreGate.h"

#include <thread>

thread_local RestoreGate::Frame* RestoreGate::Frame::innermost = nullptr;

RestoreGate::Frame::Frame (const RestoreGate& g, unsigned w) noexcept
    : gate (g), weight (w), outer (innermost)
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
        if (&frame->gate == this && frame->isRestore())
            return true;

    return false;
}

bool RestoreGate::isFlipOnThisThreadOverridden() const noexcept
{
    for (auto* frame = Frame::innermost; frame != nullptr; frame = frame->outer)
        if (&frame->gate == this && frame->weight == oneFlip)
            return frame->isOverridden;

    return false;
}

unsigned RestoreGate::heldOnThisThread() const noexcept
{
    auto held = 0u;

    for (auto* frame = Frame::innermost; frame != nullptr; frame = frame->outer)
        if (&frame->gate == this)
            held += frame->weight;

    return held;
}

RestoreGate::ScopedFlip::ScopedFlip (RestoreGate& g) noexcept : gate (g)
{
    auto current = gate.state.load();

    for (;;)
    {
        if ((current & restoring) != 0)
        {
            if (gate.state.compare_exchange_weak (current, current | flipKeptOut))
                return;
        }
        else if (gate.state.compare_exchange_weak (current, current + oneFlip))
        {
            frame.emplace (gate, oneFlip);
            ++gate.changes;
            return;
        }
    }
}

RestoreGate::ScopedFlip::~ScopedFlip()
{
    if (frame.has_value())
    {
        gate.state.fetch_sub (oneFlip);
        ++gate.changes;
    }
}

RestoreGate::ScopedReport::ScopedReport (RestoreGate& g) noexcept : gate (g)
{
    auto current = gate.state.load();

    while ((current & (restoring | reporting)) == 0)
    {
        if (gate.state.compare_exchange_weak (current, current | reporting))
        {
            frame.emplace (gate, reporting);
            return;
        }
    }
}

RestoreGate::ScopedReport::~ScopedReport()
{
    if (frame.has_value())
        gate.state.fetch_and (~reporting);
}

bool RestoreGate::ScopedReport::shouldStop() const noexcept
{
    return (gate.state.load() & restoring) != 0 || frame->isOverridden;
}

// Reports take no part in a save: they change nothing.
bool RestoreGate::isQuiet() const noexcept
{
    constexpr auto ignored = reporting | flipKeptOut;
    return (state.load() & ~ignored) == (heldOnThisThread() & ~ignored);
}

// Flips and reports in flight take microseconds, unless a listener of the
// host's holds them up.
void RestoreGate::close() noexcept
{
    state.fetch_or (restoring);
    ++changes;

    for (auto* frame = Frame::innermost; frame != nullptr; frame = frame->outer)
        if (&frame->gate == this)
            frame->isOverridden = true;

    const auto held = heldOnThisThread();

    while ((state.load() & ~flipKeptOut) != held)
        std::this_thread::yield();
}

bool RestoreGate::tryOpen() noexcept
{
    const auto held = heldOnThisThread();
    auto expected = held;

    if (! state.compare_exchange_strong (expected, held & ~restoring))
        return false;

    ++changes;
    return true;
}
