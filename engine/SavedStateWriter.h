#pragma once

#include "StoredSetting.h"
#include "WholeSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Writes the state blob: JUCE's binary XML of the parameter tree, with the A/B
// settings written over it as a save took them, together and whole: A/B
// Compare and the live setting's values in their parameters' children, the
// live trims and both slots among the root's attributes.
class SavedStateWriter
{
public:
    // The names the live setting's trims are saved under, in trim index order.
    static constexpr const char* trimNames[StoredSetting::numAmounts] = { "presenceOffset", "attackOffset",
                                                                          "harmonicOffset", "sustainOffset" };

    // parameters: a copy of the value tree's state, whatever its children and
    // root attributes, which are written as they stand.
    static void write (const juce::ValueTree& parameters, const WholeSettings& settings, juce::MemoryBlock& destData);

private:
    // A parameter's value is written over only where it differs, so that a
    // restored state's number keeps its text.
    static void writeLiveValues (juce::XmlElement& root, const WholeSettings& settings);
};
