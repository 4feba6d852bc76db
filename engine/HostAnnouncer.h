#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

// Tells the host, shortly afterwards and from the message thread, of the
// parameter changes that the effect makes in reply to a change of the host's
// own: JUCE's VST3 wrapper passes on no report made while it delivers a
// change from the host, so the host would otherwise keep showing, and saving,
// the values from before. The sound never waits for this; only the host's
// view of the parameters does.
//
// A host hands what it is told back to the effect with its next block. By
// then the effect may have moved on, so the announcer keeps the value it last
// announced for each parameter until then, for the effect to recognise an old
// announcement coming back.
class HostAnnouncer : private juce::Timer
{
public:
    explicit HostAnnouncer (juce::AudioProcessor& processor);
    ~HostAnnouncer() override;

    // Marks the parameters for the next announcement. Safe on any thread, the
    // audio thread included: no lock, no allocation, no message.
    template <typename ParameterIDs>
    void announceLater (const ParameterIDs& parameterIDs) noexcept
    {
        for (const char* id : parameterIDs)
            markPending (id);
    }

    // Whether an outside change of the parameter has just brought back the
    // value last announced for it. Each announcement is compared once: any
    // outside change after it is either its hand-back or a newer setting.
    // Safe on any thread.
    bool isHandBack (juce::StringRef parameterID) noexcept;

    // A host hands announcements back ahead of the next block it processes,
    // so when a block starts, what has not come back is not coming: a later
    // outside change that happens to match is the user's. Safe on the audio
    // thread.
    void forgetAnnouncements() noexcept;

private:
    void markPending (juce::StringRef parameterID) noexcept;
    int indexOf (juce::StringRef parameterID) const noexcept;
    void timerCallback() override;

    std::vector<juce::AudioProcessorParameterWithID*> parameters;
    std::atomic<juce::uint32> pending { 0 };
    std::array<std::atomic<float>, 32> announced; // normalised; NaN where nothing is due back

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostAnnouncer)
};
