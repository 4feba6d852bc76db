#pragma once

#include "RestoreGate.h"
#include "ToldValues.h"
#include "Trims.h"
#include "WritesInFlight.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>

// String Age moves Spark, Bite, Shimmer and Bloom together, each at its own
// trim: its offset from String Age. A hand move of one amount changes only its
// trim. This class keeps the trims, tells the effect's own changes from
// everybody else's, and tells the host what the effect changes by itself.
//
// Who calls what, and why each rule holds:
//
// - Any thread. A parameter change reaches the effect on the thread that made
//   it, nested inside that change: the host's audio thread (automation), the
//   host's UI thread (its controls, restores, values it hands back), the
//   message thread (the editor). Any of them may run while another does, so
//   everything here is safe on any thread; blockStarted belongs to the audio
//   thread.
//
// - The rule. Once no call is in flight, every amount is String Age plus its
//   trim, clamped to 0..1 (within float rounding). Every thread that writes an
//   amount, or stores a trim, settles that amount afterwards: it reads String
//   Age, the trim and the amount, and writes the amount again until the three
//   agree. Whatever another thread changes after a settle has read is followed
//   by that thread's own settle, so the last settle to run leaves the rule
//   holding. String Age is read as the value tree last reported it, so a
//   String Age change still to be reported will settle the amounts itself.
//
// - Whose change is it? Judged by its value, never by the thread that passes
//   it on: JUCE stores a parameter's new value before it takes that
//   parameter's listener lock, and then passes on whatever value the
//   parameter holds, so one thread may pass on another thread's value. A
//   change to a value the effect is writing right now is that write
//   (WritesInFlight); any other change is from outside. So a hand move racing
//   the macro on one amount ends as if one of the two came first, or is lost
//   with the trim unchanged: a clamp, or another thread's value, never makes a
//   trim.
//
// - Trims. An amount changed from outside stores its offset from the current
//   String Age; the effect's own writes store nothing, so an offset survives
//   the clamp to 0..1. A flip makes live the trims its setting's slot kept,
//   a restore the saved ones; either replaces all four at once (Trims), and a
//   hand move that overlaps one is lost, never stored into the setting that
//   replaced its own.
//
// - Echoes. A host may hand a value it was told back to the effect, late,
//   after String Age has moved on. Every value the effect writes is told to
//   the host, at once or with the next block, and each telling is remembered
//   (ToldValues); so is each value a restore sets. An outside change to a
//   value told within ToldValues::echoWindowMs of the first block after the
//   telling is an echo: the amount returns to where the macro puts it, and no
//   trim changes. The window opens with a block because a host hands values
//   back with its blocks, however late after a restore the first one comes.
//   Each telling is handed back at most once, oldest first. A value the user
//   set is never remembered as told, even when a block reports it again, and
//   a told value older than the window is the user's: typed, dragged,
//   double-clicked to its default or undone. While a host runs no block at
//   all, the windows do not start: a value typed then that equals one told
//   since the last block is taken as its echo once, and counts when typed
//   again.
//
// - Telling the host. JUCE's VST3 wrapper passes on no report made inside a
//   change the host made, so what the effect changes in reply is announced:
//   marked on any thread, without lock or allocation, and reported again at
//   the start of the next block, on the audio thread. The wrapper hands a
//   report made there to the host as an output parameter change of that very
//   process call, which is VST3's own way for a processor to tell its host.
//   Nothing is ever reported from a thread of the plug-in's own, such as the
//   private message thread JUCE runs on Linux, where a host takes no calls.
//   Reporting takes each parameter's listener lock inside JUCE, one at a
//   time, just as the host's automation does earlier in the same call. (A
//   parameter flush, a process call without audio, runs no block, so what it
//   sets off is told with the first block after it.)
//
// - Restores are one step (RestoreGate). A restore waits for a flip or a
//   block's reports in flight to end; while it runs, reports are dropped and
//   a flip made on another thread is kept out, then applied once the restored
//   state stands. Announcements still pending when it ends are dropped: a
//   host reads every parameter back after a restore, and a report would only
//   mark its project modified. A restore's own changes are the saved state's,
//   never echoes. A restore asked for from inside the effect's own flip,
//   report or restore, on that thread, would wait for itself: it is applied
//   as soon as that call ends, before it returns.
//
// - Saves never wait, on any thread and under any lock of the host's, and
//   always write one whole setting. While a restore runs, a save hands over
//   the state as it stood before the restore (RestoreGate); while a flip is in
//   flight, it writes the settings as they stood before the flip, which the
//   flip published before it changed anything (SettingsBeforeFlip, in the
//   processor). A save made inside the flip's or the restore's own report,
//   on its thread, writes the same.
//
// - Locks. JUCE holds a parameter's listener lock while it reports that
//   parameter's change. A flip's report takes String Age's lock, String Age's
//   report takes the amounts' locks in their order, and an amount's own report
//   takes no other parameter's: a settle writes only its own amount. So every
//   thread takes these locks in one order and none waits on another. Only
//   restores ever wait, holding none of them, for flips, reports and saves,
//   none of which waits on anything.
class StringAgeMacro
{
public:
    static constexpr size_t numAmounts = Trims::size;

    // The amounts that follow String Age, in offset index order.
    static constexpr const char* amountIds[numAmounts] = { "presenceAmount", "attackRestore", "harmonicExcite",
                                                           "sustainShape" };

    // Reads the time for telling echoes from the user's moves.
    using Clock = std::function<ToldValues::Milliseconds()>;

    // Milliseconds of the system's steady clock, which never wraps.
    static ToldValues::Milliseconds steadyMilliseconds() noexcept;

    // flipParameterIds: the parameters an A/B flip sets.
    template <typename ParameterIDs>
    StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, const ParameterIDs& flipParameterIds, Clock clockToUse)
        : StringAgeMacro (apvts, std::move (clockToUse))
    {
        for (const char* id : flipParameterIds)
            if (auto* parameter = apvts.getParameter (id))
                flipMask |= bitOf (*parameter);
    }

    // A parameter other than String Age and A/B Compare changed; only the
    // amounts matter here.
    void amountChanged (const juce::String& parameterID, float newValue);

    // Runs an A/B flip, unless a restore runs on another thread, which then
    // settles it. While it runs, the flip may replace the trims; the
    // parameters it sets are announced.
    template <typename Flip>
    void flip (Flip&& makeSettingLive)
    {
        if (restoreGate.isRestoringOnThisThread())
        {
            makeSettingLive(); // part of the restore, which replaces the trims already
            return;
        }

        const RestoreGate::ScopedFlip flipping (restoreGate);

        if (flipping.isKeptOut())
            return;

        const Trims::ScopedReplacement replacingTrims (trims);
        makeSettingLive();
        announceLater (flipMask);
    }

    // Runs a restore as one step, then settle, which makes live the setting
    // that A/B Compare shows by then. While the restore runs, it may replace
    // the trims, and saves hand over what writeStateBefore wrote before it.
    template <typename WriteState, typename Restore, typename Settle>
    void restore (WriteState&& writeStateBefore, Restore&& restoreState, Settle&& settle)
    {
        const Trims::ScopedReplacement replacingTrims (trims);
        restoreGate.restore (writeStateBefore, restoreState, [&]
        {
            settle();
            pendingAnnouncements = 0;
        });
    }

    // Whether this thread is inside the effect's own flip, report to the host
    // or restore: a restore made there must wait until that call ends.
    bool isInsideOwnCallOnThisThread() const noexcept { return restoreGate.isInsideOnThisThread(); }

    // Saves the state without waiting: writeState writes it as it stands,
    // unless a restore runs, whose state before is handed over.
    template <typename WriteState>
    void save (juce::MemoryBlock& destData, WriteState&& writeState)
    {
        restoreGate.save (destData, writeState);
    }

    // Sets the four amounts to String Age plus their offsets, clamped to 0..1;
    // String Age changed, or a restore ends.
    void applyMacro (float stringAgeValue);

    float offset (size_t index) const noexcept { return trims[index]; }

    // Replaces one trim, for a flip or a restore; returns the one replaced.
    float replaceOffset (size_t index, float offsetValue) noexcept { return trims.replace (index, offsetValue); }

    // The amount that String Age and the trim make of it, or its value if that
    // is the same within float rounding: so a value passing through, not yet
    // settled, never counts as the setting's.
    float settledAmount (size_t index, float stringAgeValue, float trim) const noexcept;

    // Sets one amount to a stored setting's value, for an A/B flip.
    void setAmountForFlip (size_t index, float value);

    // Called at the start of each block: starts the echo windows of what was
    // told before it, and reports what is announced to the host.
    void blockStarted() noexcept;

private:
    StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, Clock clockToUse);

    void settle (size_t index);
    void write (size_t index, float value);
    int amountIndexOf (const juce::String& parameterID) const noexcept;

    static juce::uint32 bitOf (const juce::AudioProcessorParameter& parameter) noexcept;
    void announceLater (juce::uint32 mask) noexcept;
    void announcePending() noexcept;

    juce::Array<juce::AudioProcessorParameter*> parameters; // one announcement bit each, by index
    std::array<juce::RangedAudioParameter*, numAmounts> amountParameters {};
    const std::atomic<float>* stringAge = nullptr;
    juce::uint32 flipMask = 0;
    const Clock clock;

    Trims trims;
    std::array<WritesInFlight, numAmounts> writesInFlight;
    std::array<std::atomic<float>, numAmounts> lastOwnWrites; // NaN once something else set the amount
    std::array<ToldValues, numAmounts> told;
    std::atomic<juce::uint32> pendingAnnouncements { 0 };
    RestoreGate restoreGate;

    JUCE_DECLARE_NON_COPYABLE (StringAgeMacro)
};
