#pragma once

#include "RelaxedRecord.h"
#include "WholeSettings.h"

#include <atomic>
#include <optional>

// Lets a save write A/B compare whole without waiting for a flip.
//
// A flip may run on any thread, the audio thread among them, and it tells the
// host of every parameter it sets. Hosts save from threads that hold locks of
// their own, or from inside their callback for a parameter's change, which
// runs under that parameter's listener lock; the flip may need either next.
// A save that waited for the flip could therefore wait forever, and one that
// read the settings half way through would write half of each.
//
// So a flip publishes the settings as they stand before it changes anything,
// and a save that a flip runs into writes those: the settings as they stood
// before the flip. Neither ever waits for the other, and neither allocates. A
// save reads again only when another flip began meanwhile, never because one
// is merely in flight.
//
// Flips come one at a time: JUCE reports A/B Compare's changes under its
// listener lock, and a restore keeps other flips out while it flips itself. A
// flip nested inside another, on the same thread, leaves the outer one's
// settings published.
class SettingsBeforeFlip
{
public:
    // A flip in flight for as long as it lives; before: the settings as they
    // stand before it.
    class Scope
    {
    public:
        Scope (SettingsBeforeFlip& owner, const WholeSettings& before) noexcept;
        ~Scope();

    private:
        SettingsBeforeFlip& settings;
        JUCE_DECLARE_NON_COPYABLE (Scope)
    };

    // The settings for a save. readLive() reads them as they stand, or gives
    // nothing when a flip tore its read; where a flip is in flight or ran into
    // the read, they are the settings as they stood before that flip.
    template <typename ReadLive>
    WholeSettings read (ReadLive&& readLive) const
    {
        for (;;)
        {
            const auto flipsSeen = flips.load();

            if (isInFlight (flipsSeen))
            {
                if (const auto before = readPublished (flipsSeen))
                    return *before;
            }
            else if (const auto live = readLive(); live.has_value() && flips.load() == flipsSeen)
            {
                return *live;
            }
        }
    }

private:
    static bool isInFlight (juce::uint32 flipsSeen) noexcept { return (flipsSeen & 1) != 0; }

    void publish (const WholeSettings& before) noexcept;
    std::optional<WholeSettings> readPublished (juce::uint32 flipsSeen) const noexcept;

    std::atomic<juce::uint32> flips { 0 }; // moves on as a flip begins and as it ends: odd while one is in flight
    RelaxedRecord<WholeSettings> published[2]; // by flip, in turn
    std::atomic<int> depth { 0 }; // flips in flight, nested on one thread
};
