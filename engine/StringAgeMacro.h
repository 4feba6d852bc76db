#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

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
//   stringAgeChanged, amountChanged, flip, restore and applyMacro are safe on
//   any thread; announcePending belongs to the audio thread.
//
// - Whose change is it? Each thread marks, for itself alone, what it is doing
//   for this effect: applying the macro, flipping A/B or restoring. Changes
//   reported back on that thread are that activity's own; a change another
//   thread makes meanwhile is someone else's. No flag is shared, so a trim the
//   user makes while the macro runs elsewhere is kept, and two overlapping
//   macro runs never end each other's marking.
//
// - Trims. An amount changed from outside stores its offset from the current
//   String Age; the macro's own changes store nothing, so an offset survives
//   the clamp to 0..1. A flip's and a restore's changes store offsets, as a
//   hand move would: that is how a stored setting brings its trims back.
//
// - Hand-backs. A host may send a value it was told back to the effect,
//   blocks later, after String Age has moved on. So the effect remembers, for
//   each amount, the values it told the host at the starts of the last
//   announcementsRemembered blocks that told it anything, and an outside
//   change to one of them is a hand-back: the amount returns to where the
//   macro puts it, and no trim changes. A host hands values back in the order
//   it was told them, so a hand-back also ends every older one. A value the
//   effect never told is always the user's; a user who picks a remembered
//   value exactly has to move once more, which costs far less than a lost
//   trim. (What the macro sets in reply to the editor reaches the host at
//   once, and is remembered from the next block on, when it is told again.)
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
//   time, just as the host's automation does earlier in the same call.
//
// - Restores. A host reads every parameter back after it restores a state, so
//   nothing a restore changes is announced, and announcements still pending
//   when it ends are dropped: the host would only mark its project modified.
//
// - Locks. JUCE holds a parameter's listener lock while it reports that
//   parameter's change. A flip's report takes String Age's lock, String Age's
//   report takes the amounts' locks in their order, and an amount's own report
//   takes no other parameter's: a hand-back returns only its own amount. So
//   every thread takes these locks in one order and none waits on another.
class StringAgeMacro
{
public:
    static constexpr size_t numAmounts = 4;

    // The amounts that follow String Age, in offset index order.
    static constexpr const char* amountIds[numAmounts] = { "presenceAmount", "attackRestore", "harmonicExcite",
                                                           "sustainShape" };

    // flipParameterIds: the parameters an A/B flip sets.
    template <typename ParameterIDs>
    StringAgeMacro (juce::AudioProcessorValueTreeState& apvts, const ParameterIDs& flipParameterIds)
        : StringAgeMacro (apvts)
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

    // Runs an A/B flip, whose changes are the flip's own, then announces the
    // parameters it sets.
    template <typename Flip>
    void flip (Flip&& makeOtherSettingLive)
    {
        {
            const ScopedActivity flipping (*this, Activity::flipping);
            makeOtherSettingLive();
        }

        announceLater (flipMask);
    }

    // Runs a restore, whose changes the host reads back by itself.
    template <typename Restore>
    void restore (Restore&& restoreState)
    {
        {
            const ScopedActivity restoring (*this, Activity::restoring);
            restoreState();
        }

        pendingAnnouncements = 0;
    }

    // Sets the four amounts to String Age plus their offsets, clamped to 0..1.
    void applyMacro (float stringAgeValue);

    float offset (size_t index) const noexcept { return macroOffsets[index].load(); }
    void setOffset (size_t index, float value) noexcept { macroOffsets[index].store (value); }

    // Reports what is announced to the host. Called at the start of each block.
    void announcePending() noexcept;

private:
    explicit StringAgeMacro (juce::AudioProcessorValueTreeState& apvts);

    enum class Activity { none, applyingMacro, flipping, restoring };

    // Marks what the calling thread does for this effect until it goes out of
    // scope; nests.
    class ScopedActivity
    {
    public:
        ScopedActivity (const StringAgeMacro& macro, Activity activity) noexcept;
        ~ScopedActivity();

    private:
        struct Marking
        {
            const StringAgeMacro* macro;
            Activity activity;
            bool restoring;
        };

        static thread_local Marking current;
        const Marking outer;

        friend class StringAgeMacro;
        JUCE_DECLARE_NON_COPYABLE (ScopedActivity)
    };

    Activity activityOnThisThread() const noexcept;
    bool restoringOnThisThread() const noexcept;

    void setAmount (size_t index, float stringAgeValue);
    void returnToMacro (size_t index);
    bool takeHandBack (size_t index, float value) noexcept;
    int amountIndexOf (const juce::String& parameterID) const noexcept;

    static juce::uint32 bitOf (const juce::AudioProcessorParameter& parameter) noexcept;
    void announceLater (juce::uint32 mask) noexcept;

    // Enough to span a host whose UI thread hands back what it was told dozens
    // of blocks late while String Age is automated.
    static constexpr size_t announcementsRemembered = 64;

    // The values one amount was last told as, oldest overwritten; NaN where
    // nothing is remembered.
    struct Announcements
    {
        Announcements() noexcept;

        std::array<std::atomic<float>, announcementsRemembered> values;
        std::atomic<juce::uint32> next { 0 };
    };

    juce::Array<juce::AudioProcessorParameter*> parameters; // one announcement bit each, by index
    std::array<juce::RangedAudioParameter*, numAmounts> amountParameters {};
    const std::atomic<float>* stringAge = nullptr;
    juce::uint32 amountsMask = 0, flipMask = 0;

    std::array<std::atomic<float>, numAmounts> macroOffsets { 0.0f, 0.0f, 0.0f, 0.0f }; // unclamped
    std::array<Announcements, numAmounts> announcements;
    std::atomic<juce::uint32> pendingAnnouncements { 0 };

    JUCE_DECLARE_NON_COPYABLE (StringAgeMacro)
};
