#pragma once

#include "StateBeforeRestore.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>
#include <optional>

// Makes a restore one step for an A/B flip, for telling the host and for a
// save.
//
// A host restores on its own thread while its audio thread may flip A/B or
// tell it what changed. A flip overlapping a restore would make one setting
// live while A/B shows the other, and the next flip would then store it in
// the wrong slot; a report made after a restore would tell the host of values
// the restore replaced, and mark its just-loaded project as modified; a save
// overlapping it would write half of the old state and half of the new.
//
// So a restore first waits for a flip or a report in flight to end, and while
// it runs no new one starts: a report is dropped, and a flip is kept out and
// then settled by the restore itself, once its own work is done. A save never
// waits: while a restore runs, it hands over the state as it stood before
// (StateBeforeRestore). Flips and reports never wait either, since they may
// run on the audio thread; only restores do, holding no parameter's lock, for
// flips, reports and saves that never wait on them.
//
// Each thread knows which flips, reports and restores of the gate it is
// inside: one must not wait for itself. A restore must not start inside any
// of them on its own thread.
class RestoreGate
{
    enum class Call { flip, report, restore };

    // What one thread is inside of the gate, innermost first.
    struct Frame
    {
        Frame (const RestoreGate& gate, Call call) noexcept;
        ~Frame();

        const RestoreGate& gate;
        const Call call;
        Frame* const outer;

        static thread_local Frame* innermost;
        JUCE_DECLARE_NON_COPYABLE (Frame)
    };

public:
    // Runs restoreState as one step, then settle, which applies what a kept
    // out flip asked for; settle runs again for as long as flips came in
    // meanwhile, and the gate opens only once none has. Before anything
    // changes, writeStateBefore writes the state as it stands, for saves
    // meanwhile. Restores run one at a time.
    template <typename WriteState, typename Restore, typename Settle>
    void restore (WriteState&& writeStateBefore, Restore&& restoreState, Settle&& settle)
    {
        jassert (! isInsideOnThisThread());
        const std::lock_guard<std::mutex> oneRestoreAtATime (restoreMutex);
        const Frame frame (*this, Call::restore);
        close();
        const StateBeforeRestore::Scope savesWriteTheStateBefore (stateBefore, writeStateBefore);
        restoreState();

        do
        {
            state.fetch_and (~flipKeptOut);
            settle();
        } while (! tryOpen());
    }

    // Saves the state, on any thread, without waiting: writeState writes it as
    // it stands, unless a restore runs, whose state before is handed over.
    template <typename WriteState>
    void save (juce::MemoryBlock& destData, WriteState&& writeState)
    {
        stateBefore.save (destData, writeState);
    }

    bool isRestoringOnThisThread() const noexcept;

    // Whether this thread is inside a flip, a report or a restore of the gate.
    bool isInsideOnThisThread() const noexcept;

    // An A/B flip in flight for as long as it lives; unless a restore runs,
    // which then keeps it out and settles it.
    class ScopedFlip
    {
    public:
        explicit ScopedFlip (RestoreGate& gate) noexcept;
        ~ScopedFlip();

        bool isKeptOut() const noexcept { return ! frame.has_value(); }

    private:
        RestoreGate& gate;
        std::optional<Frame> frame;
        JUCE_DECLARE_NON_COPYABLE (ScopedFlip)
    };

    // Telling the host, in flight for as long as it lives; not allowed while a
    // restore runs, nor beside another report.
    class ScopedReport
    {
    public:
        explicit ScopedReport (RestoreGate& gate) noexcept;
        ~ScopedReport();

        bool isAllowed() const noexcept { return frame.has_value(); }

        // Once a restore waits, what is left to tell is out of date.
        bool shouldStop() const noexcept { return (gate.state.load() & restoring) != 0; }

    private:
        RestoreGate& gate;
        std::optional<Frame> frame;
        JUCE_DECLARE_NON_COPYABLE (ScopedReport)
    };

private:
    static constexpr unsigned restoring = 1, reporting = 2, flipKeptOut = 4, oneFlip = 8;

    void close() noexcept;
    bool tryOpen() noexcept;

    std::atomic<unsigned> state { 0 }; // the flags above, and the flips in flight in units of oneFlip
    std::mutex restoreMutex;
    StateBeforeRestore stateBefore;
};
