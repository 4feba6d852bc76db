#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Reads a state blob as the effect saves it: JUCE's binary XML, that is the
// magic "VC2!", the text's length as a 32-bit little-endian number, the UTF-8
// text and a zero byte.
//
// Hosts hand over whatever a project file holds, damaged or not, and JUCE's
// own XML and number parsers are not made for such bytes: they read past the
// end of the text, spin forever or overflow. So the text is checked by expat,
// only elements of a shape JUCE's writer produces are handed to JUCE, and
// every number the restore uses is read here.
class SavedStateReader
{
public:
    // Takes the blob apart; one that is not a blob (too short, other magic, a
    // length of zero or less), whose text does not parse, nests too deeply or
    // passes a limit below, or whose root tag is not rootType in any letter
    // case leaves the reader empty.
    SavedStateReader (const void* data, int sizeInBytes, const juce::Identifier& rootType);

    // JUCE's element adds an attribute, and its tree looks one up, by walking
    // the attributes before it, so restoring an element, and every later
    // save, costs the square of its attributes. A state's root has 18 of its
    // own; the rest leaves room for those a host or a later version adds.
    static constexpr int maximumAttributesPerElement = 256;

    // JUCE keeps every tag and attribute name in one sorted array for the
    // whole process, and a new name moves all the names after it, so a blob
    // of ever new names costs the square of their number. A state uses 22;
    // the rest leaves room for those a host or a later version adds.
    static constexpr int maximumDistinctNames = 1024;

    bool isValid() const noexcept { return root != nullptr; }

    // The blob's tree for AudioProcessorValueTreeState::replaceState. Each
    // parameter child's value comes as the float it stands for, so that JUCE
    // parses none, and a saved float is written back with the same text; a
    // number that no float can carry becomes the parameter's current value.
    juce::ValueTree parameterTree (const juce::AudioProcessorValueTreeState& apvts) const;

    // A number attribute of the root element, or valueIfMissing when there is
    // none or no float can carry its number.
    float number (const juce::String& attributeName, float valueIfMissing) const;

    // The number a saved text stands for, read as JUCE reads the numbers it
    // writes: leading whitespace skipped, an optional sign, "nan" and "inf" in
    // any letter case, otherwise the longest decimal prefix; no number gives 0.
    // Independent of the locale and safe for any text.
    static double parseNumber (const juce::String& text) noexcept;

private:
    std::unique_ptr<juce::XmlElement> root;
};
