#pragma once

#include "RestoreGate.h"
#include "ToldValues.h"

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
//   everything here is safe on any thread; announcePending belongs to the
//   audio thread.
//
// - Whose change is it? Judged by its value, never by the thread that passes
//   it on: JUCE stores a parameter's new value before it takes that
//   parameter's listener lock, and then passes on whatever value the
//   parameter holds, so one thread may pass on another thread's value. The
//   effect remembers, for each amount, its own latest write and whether the
//   macro or a flip made it. A change to exactly that value is that write,
//   whoever passes it on; any other change is from outside and ends the
//   write's claim. So a hand move racing the macro on one amount ends as if
//   one of the two came first, or is lost with the trim unchanged: a clamp,
//   or another thread's value, never makes a trim.
//
// - Trims. An amount changed from outside stores its offset from the current
//   String Age; the macro's own writes store nothing, so an offset survives
//   the clamp to 0..1. A flip's writes and a restore's changes store offsets,
//   as a hand move would: that is how a stored setting brings its trims back.
//
// - Echoes. A host may hand a value it was told back to the effect, late,
//   after String Age has moved on. Every value the macro or a flip writes is
//   told to the host, at once or with the next block, and is remembered as
//   told (ToldValues). An outside change to a value told within the last
//   ToldValues::echoWindowMs is an echo: the amount returns to where the
//   macro puts it, and no trim changes. Echoes come back in the order told,
//   so the oldest matching telling is used up, with all told before it. What
//   the user or any other outside change set is never remembered as told, even
//   when a block reports it again, and a told value older than the window is
//   the user's: typed, dragged, double-clicked to its default or undone.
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
//   block's reports in flight to end; while it runs, reports are dropped and a
//   flip made on another thread is kept out, then applied once the restored
//   state stands. Announcements still pending when it ends are dropped: a
//   host reads every parameter back after a restore, and a report would only
//   mark its project modified. A restore's own changes are the saved state's,
//   never echoes.
//
// - Locks. JUCE holds a parameter's listener lock while it reports that
//   parameter's change. A flip's report takes String Age's lock, String Age's
//   report takes the amounts' locks in their order, and an amount's own report
//   takes no other parameter's: an echo returns only its own amount. So every
//   thread takes these locks in one order and none waits on another. Only a
//   restore ever waits, holding none of them.
class StringAgeMacro
{
public:
    static constexpr size_t numAmounts = 4;

    // The amounts that follow String Age, in offset index order.
    static constexpr const char* amountIds[numAmounts] = { "presenceAmount", "attackRestore", "harmonicExcite",
                                                           "sustainShape" };

    // Reads the time for telling echoes from the user's moves.
    using Clock = std::function<ToldValues::Milliseconds()>;

    // flipParameterIds: the parameters an A/B flip sets.
    template <typename ParameterIDs>
    StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, const ParameterIDs& flipParameterIds, Clock clockToUse)
        : StringAgeMacro (apvts, std::move (clockToUse))
    {
        for (const char* id : flipParameterIds)
            if (auto* parameter = apvts.getParameter (id))
                flipMask |= bitOf (*parameter);
    }

    // String Age changed: the amounts follow, and the host is told.
    void stringAgeChanged (float stringAgeValue);

    // A parameter other than String Age and A/B Compare changed; only the
    // amounts matter here.
    void amountChanged (const juce::String& parameterID, float newValue);

    // Runs an A/B flip, unless a restore runs on another thread, which then
    // settles it; the parameters it sets are announced.
    template <typename Flip>
    void flip (Flip&& makeSettingLive)
    {
        if (isRestoringOnThisThread())
        {
            makeSettingLive(); // part of the restore
            return;
        }

        if (! restoreGate.tryBeginFlip())
            return;

        makeSettingLive();
        announceLater (flipMask); // before the gate opens, so that a restore starting now drops it
        restoreGate.endFlip();
    }

    // Runs a restore as one step, then settle, which makes live the setting
    // that A/B Compare shows by then.
    template <typename Restore, typename Settle>
    void restore (Restore&& restoreState, Settle&& settle)
    {
        const ScopedRestore restoring (*this);
        restoreGate.restore (restoreState, [&]
        {
            settle();
            pendingAnnouncements = 0;
        });
    }

    // Sets the four amounts to String Age plus their offsets, clamped to 0..1.
    void applyMacro (float stringAgeValue);

    // Sets one amount to a stored setting's value, for an A/B flip.
    void setAmountForFlip (size_t index, float value);

    float offset (size_t index) const noexcept { return macroOffsets[index].load(); }
    void setOffset (size_t index, float value) noexcept { macroOffsets[index].store (value); }

    // Reports what is announced to the host. Called at the start of each block.
    void announcePending() noexcept;

private:
    StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, Clock clockToUse);

    enum class Writer : juce::uint32 { nobody, macro, flip };

    // The effect's latest write to one amount, until something else changes it.
    struct LatestWrite
    {
        bool isOf (float amount) const noexcept { return writer != Writer::nobody && value == amount; }

        float value;
        Writer writer;
    };

    // Marks the calling thread as restoring this effect until it goes out of
    // scope.
    class ScopedRestore
    {
    public:
        explicit ScopedRestore (const StringAgeMacro& macro) noexcept;
        ~ScopedRestore();

    private:
        static thread_local const StringAgeMacro* restoringOnThisThread;
        const StringAgeMacro* const outer;

        friend class StringAgeMacro;
        JUCE_DECLARE_NON_COPYABLE (ScopedRestore)
    };

    bool isRestoringOnThisThread() const noexcept { return ScopedRestore::restoringOnThisThread == this; }

    void write (size_t index, float value, Writer writer);
    void returnToMacro (size_t index);
    void storeTrim (size_t index, float amount) noexcept;
    int amountIndexOf (const juce::String& parameterID) const noexcept;

    static juce::uint32 bitOf (const juce::AudioProcessorParameter& parameter) noexcept;
    void announceLater (juce::uint32 mask) noexcept;

    juce::Array<juce::AudioProcessorParameter*> parameters; // one announcement bit each, by index
    std::array<juce::RangedAudioParameter*, numAmounts> amountParameters {};
    const std::atomic<float>* stringAge = nullptr;
    juce::uint32 amountsMask = 0, flipMask = 0;
    const Clock clock;

    std::array<std::atomic<float>, numAmounts> macroOffsets { 0.0f, 0.0f, 0.0f, 0.0f }; // unclamped
    std::array<std::atomic<LatestWrite>, numAmounts> latestWrites;
    std::array<ToldValues, numAmounts> told;
    std::atomic<juce::uint32> pendingAnnouncements { 0 };
    RestoreGate restoreGate;

    JUCE_DECLARE_NON_COPYABLE (StringAgeMacro)
};
