/*
 * Saves and reads an A/B slot as attributes on the state's root element, named from the fields
 * table: every value under prefix plus suffix, plus a trim attribute only where it differs from
 * the amount less String Age. On reading, each value is clamped to its parameter's range first. A
 * saved trim is then accepted only if String Age plus it gives back the amount.
 */
#include "SnapshotAttributes.h"

#include "Trims.h"

#include <cmath>
#include <limits>

namespace
{
// A trim agrees with the values when String Age plus the trim gives the
// amount, up to float rounding.
bool agrees (const StoredSetting& setting, size_t index, float trim)
{
    return Trims::isSameAmount (Trims::amountOf (setting.values.stringAge, trim), setting.amount (index));
}
} // namespace

void SnapshotAttributes::writeValues (juce::XmlElement& root, const juce::String& prefix, const StoredSetting& setting)
{
    for (const auto& attribute : fields)
        root.setAttribute (prefix + attribute.suffix, (double) (setting.values.*attribute.field));
}

void SnapshotAttributes::writeHiddenTrims (juce::XmlElement& root, const juce::String& prefix,
                                           const StoredSetting& setting)
{
    // Compared exactly, so a trim that differs from the values' own by rounding alone is still
    // written.
    for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
        if (setting.trims[index] != setting.trimOfValues (index))
            root.setAttribute (trimName (prefix, index), (double) setting.trims[index]);
}

void SnapshotAttributes::removeHiddenTrims (juce::XmlElement& root)
{
    // Clears both slots and every amount index, whichever of them were written.
    for (const auto* prefix : { "snapA", "snapB" })
        for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
            root.removeAttribute (trimName (prefix, index));
}

void SnapshotAttributes::read (const SavedStateReader& saved, const juce::String& prefix, StoredSetting& setting,
                               const juce::AudioProcessorValueTreeState& apvts)
{
    constexpr auto missing = std::numeric_limits<float>::quiet_NaN();
    // NaN as the default tells an absent attribute from any stored number.
    const auto has = [&] (const char* suffix) { return ! std::isnan (saved.number (prefix + suffix, missing)); };

    // An absent attribute defaults to the field's current value, so that field keeps it.
    for (const auto& [suffix, field, parameterId] : fields)
        setting.values.*field = apvts.getParameterRange (parameterId).getRange().clipValue (
            saved.number (prefix + suffix, setting.values.*field));

    const auto givesStringAge = has ("StringAge");

    for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
    {
        // With neither String Age nor this amount in the blob, the trim stays as it was.
        if (! givesStringAge && ! has (suffixOf (StoredSetting::amountFields[index])))
            continue;

        const auto trim = saved.number (trimName (prefix, index), missing);
        // Otherwise the trim is what the values carry: amount 0.7 with String Age 0.5 gives 0.2.
        setting.trims[index] = ! std::isnan (trim) && agrees (setting, index, trim) ? trim
                                                                                    : setting.trimOfValues (index);
    }
}

juce::String SnapshotAttributes::trimName (const juce::String& prefix, size_t amountIndex)
{
    return prefix + suffixOf (StoredSetting::amountFields[amountIndex]) + "Offset";
}

const char* SnapshotAttributes::suffixOf (float ParameterSnapshot::*field)
{
    for (const auto& attribute : fields)
        if (attribute.field == field)
            return attribute.suffix;

    // A field missing from the table stops here in debug builds.
    jassertfalse;
    return "";
}
