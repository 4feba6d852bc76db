#pragma once

#include <atomic>
#include <mutex>

// Makes a restore one step for an A/B flip and for telling the host.
//
// A host restores on its own thread while its audio thread may flip A/B or
// tell it what changed. A flip overlapping a restore would make one setting
// live while A/B shows the other, and the next flip would then store it in
// the wrong slot; a report made after a restore would tell the host of values
// the restore replaced, and mark its just-loaded project as modified.
//
// So a restore first waits for a flip or a report in flight to end, and while
// it runs no new one starts: a report is dropped, and a flip is kept out and
// then settled by the restore itself, once its own work is done. Flips and
// reports never wait, since they may run on the audio thread; only the restore
// does, and it waits holding no parameter's lock, so no thread can wait on it.
class RestoreGate
{
public:
    // Runs restoreState as one step, then settle, which applies what a kept
    // out flip asked for; settle runs again for as long as flips came in
    // meanwhile, and the gate opens only once none has. Restores run one at a
    // time.
    template <typename Restore, typename Settle>
    void restore (Restore&& restoreState, Settle&& settle)
    {
        const std::lock_guard<std::mutex> oneRestoreAtATime (restoreMutex);
        close();
        restoreState();

        do
        {
            state.fetch_and (~flipKeptOut);
            settle();
        } while (! tryOpen());
    }

    // False while a restore runs: the flip is then left to the restore.
    bool tryBeginFlip() noexcept;
    void endFlip() noexcept;

    // False while a restore runs or waits to run.
    bool tryBeginReport() noexcept;
    // True once a restore waits for the report in flight to end.
    bool isRestoreWaiting() const noexcept;
    void endReport() noexcept;

private:
    static constexpr unsigned restoring = 1, reporting = 2, flipKeptOut = 4, oneFlip = 8;

    void close() noexcept;
    bool tryOpen() noexcept;

    std::atomic<unsigned> state { 0 }; // the flags above, and the flips in flight in units of oneFlip
    std::mutex restoreMutex;
};
