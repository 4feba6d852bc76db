#pragma once

#include "SavedStateReader.h"
#include "StoredSetting.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <iterator>

// How an A/B slot is saved among the state's root attributes: its seven
// values under the slot's prefix ("snapA" or "snapB") followed by each
// field's suffix, and, only where those values cannot carry it, the trim of an
// amount under the prefix, the amount's suffix and "Offset" (a trim that a
// clamp hides, or that rounding moved). A slot whose trims follow from its
// values is saved exactly as it always was.
class SnapshotAttributes
{
public:
    struct Field
    {
        const char* suffix;
        float ParameterSnapshot::*field;
        const char* parameterId;
    };

    static constexpr Field fields[] = {
        { "StringAge", &ParameterSnapshot::stringAge, "stringAge" },
        { "Instrument", &ParameterSnapshot::instrument, "instrument" },
        { "Presence", &ParameterSnapshot::presence, "presenceAmount" },
        { "Attack", &ParameterSnapshot::attack, "attackRestore" },
        { "Harmonic", &ParameterSnapshot::harmonic, "harmonicExcite" },
        { "Sustain", &ParameterSnapshot::sustain, "sustainShape" },
        { "WetDry", &ParameterSnapshot::wetDry, "wetDryMix" },
    };

    // The parameters of a setting, in field order: those an A/B flip sets.
    static constexpr auto parameterIds = []
    {
        std::array<const char*, std::size (fields)> ids {};

        for (size_t i = 0; i < ids.size(); ++i)
            ids[i] = fields[i].parameterId;

        return ids;
    }();

    static void writeValues (juce::XmlElement& root, const juce::String& prefix, const StoredSetting& setting);

    // The trims the values cannot carry; after both slots' values.
    static void writeHiddenTrims (juce::XmlElement& root, const juce::String& prefix, const StoredSetting& setting);

    // Removes the trims written for both slots, which a restored state leaves
    // in the tree and which may no longer hold.
    static void removeHiddenTrims (juce::XmlElement& root);

    // Reads a slot over what it holds. A value is limited to its parameter's
    // range, so that a flip never hands the host a value it cannot take, and
    // kept where the blob has none. A trim is its attribute where
    // that agrees with the values (an older build may have saved the values
    // anew and carried a stale trim along), or else what the values carry; a
    // trim whose String Age and amount the blob leaves as they were stays.
    static void read (const SavedStateReader& saved, const juce::String& prefix, StoredSetting& setting,
                      const juce::AudioProcessorValueTreeState& apvts);

private:
    static juce::String trimName (const juce::String& prefix, size_t amountIndex);
    static const char* suffixOf (float ParameterSnapshot::*field);
};
