#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Lets a save made while a restore runs write the state as it stood before
// the restore, without waiting for it.
//
// A restore sets every parameter and tells the host of each, and JUCE holds
// its own lock of the value tree while the restore replaces it. A host may
// save meanwhile on another thread that holds a lock of the host's which the
// restore's next report needs: a save that waited for the restore, or for
// JUCE's lock, would wait forever.
//
// So a restore first writes the state as it stands, before it changes
// anything, and a save while the restore runs hands over a copy of that. A
// save never waits. The restore waits for saves instead, which never wait
// themselves: before it writes the state, for saves still copying the last
// restore's; before it changes anything, for saves still reading the live
// state.
class StateBeforeRestore
{
public:
    // A restore for as long as it lives; writeState writes the state as it
    // stands before it. Restores come one at a time.
    class Scope
    {
    public:
        template <typename WriteState>
        Scope (StateBeforeRestore& owner, WriteState&& writeState) : state (owner)
        {
            waitUntilNone (state.copying);
            writeState (state.stateBefore);
            state.restoring = true;
            waitUntilNone (state.readingLive);
        }

        ~Scope() { state.restoring = false; }

    private:
        StateBeforeRestore& state;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    // For a save, on any thread: writeState writes the state as it stands,
    // unless a restore runs, whose state before is then handed over. Reads
    // again only when a restore began or ended meanwhile.
    template <typename WriteState>
    void save (juce::MemoryBlock& destData, WriteState&& writeState)
    {
        for (;;)
        {
            if (restoring.load())
            {
                const Count copyingTheStateBefore (copying);

                if (restoring.load())
                {
                    destData = stateBefore;
                    return;
                }
            }
            else
            {
                const Count readingTheLiveState (readingLive);

                if (! restoring.load())
                {
                    writeState (destData);
                    return;
                }
            }
        }
    }

private:
    // One more save for as long as it lives.
    struct Count
    {
        explicit Count (std::atomic<int>& c) noexcept : count (c) { ++count; }
        ~Count() { --count; }

        std::atomic<int>& count;
        JUCE_DECLARE_NON_COPYABLE (Count)
    };

    static void waitUntilNone (const std::atomic<int>& saves) noexcept;

    juce::MemoryBlock stateBefore; // written only while no save copies it
    std::atomic<bool> restoring { false };
    std::atomic<int> copying { 0 }, readingLive { 0 };
};
