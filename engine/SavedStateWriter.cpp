/*
 * Builds the saved blob from the parameter tree turned into XML: the live A/B values go over the
 * children's values, the live trims and both slots become root attributes, and JUCE packs the
 * result as binary XML.
 */
#include "SavedStateWriter.h"

#include "SnapshotAttributes.h"

#include <optional>

void SavedStateWriter::write (const juce::ValueTree& parameters, const WholeSettings& settings,
                              juce::MemoryBlock& destData)
{
    const auto xml = parameters.createXml();

    // A tree that gives no XML leaves destData untouched.
    if (xml == nullptr)
        return;

    writeLiveValues (*xml, settings);

    for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
        xml->setAttribute (trimNames[index], (double) settings.live.trims[index]);

    SnapshotAttributes::removeHiddenTrims (*xml);
    SnapshotAttributes::writeValues (*xml, "snapA", settings.snapA);
    SnapshotAttributes::writeValues (*xml, "snapB", settings.snapB);
    SnapshotAttributes::writeHiddenTrims (*xml, "snapA", settings.snapA);
    SnapshotAttributes::writeHiddenTrims (*xml, "snapB", settings.snapB);

    juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

void SavedStateWriter::writeLiveValues (juce::XmlElement& root, const WholeSettings& settings)
{
    const auto valueOf = [&settings] (const juce::String& parameterId) -> std::optional<float>
    {
        // Saved as 1 when B is live, otherwise 0.
        if (parameterId == "abCompare")
            return settings.bLive ? 1.0f : 0.0f;

        for (const auto& [suffix, field, id] : SnapshotAttributes::fields)
            if (parameterId == id)
                return settings.live.values.*field;

        // Any other id keeps its tree value.
        return std::nullopt;
    };

    for (auto* child : root.getChildIterator())
        if (const auto value = valueOf (child->getStringAttribute ("id")))
            if ((float) child->getDoubleAttribute ("value") != *value)
                child->setAttribute ("value", (double) *value);
}
