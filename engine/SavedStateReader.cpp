#include "SavedStateReader.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
constexpr juce::uint32 magicNumber = 0x21324356; // "VC2!"
constexpr int headerSize = 8;

// This format nests two levels deep; JUCE's element and tree code recurses once
// per level, so a deeply nested text would overflow the stack.
constexpr size_t maximumDepth = 32;

// Names JUCE's element class accepts. An attribute named "base64:..." would
// make JUCE decode its value as binary data of the size that value claims,
// unchecked; this effect never saves binary data.
bool isAcceptedName (const juce::String& name, bool isAttribute)
{
    return juce::XmlElement::isValidXmlName (name) && ! (isAttribute && name.startsWith ("base64:"));
}

// Builds JUCE's elements from expat's events. Text between elements carries
// nothing in this format and is dropped; a document type declaration (and
// with it any entity declaration), a name JUCE would refuse, too deep a
// nesting, too many attributes on one element or too many names stops the
// parse.
class ElementBuilder
{
public:
    std::unique_ptr<juce::XmlElement> parse (const char* text, int length)
    {
        const std::unique_ptr<XML_ParserStruct, decltype (&XML_ParserFree)> owner (XML_ParserCreate ("UTF-8"),
                                                                                 &XML_ParserFree);
        parser = owner.get();

        if (parser == nullptr)
            return {};

        XML_SetUserData (parser, this);
        XML_SetElementHandler (parser, startElement, endElement);
        XML_SetStartDoctypeDeclHandler (parser, refuseDocumentType);

        if (XML_Parse (parser, text, length, XML_TRUE) != XML_STATUS_OK || stopped)
            return {};

        return std::move (root);
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    static void XMLCALL startElement (void* builder, const XML_Char* name, const XML_Char** attributes)
    {
        static_cast<ElementBuilder*> (builder)->start (name, attributes);
    }

    static void XMLCALL endElement (void* builder, const XML_Char*)
    {
        static_cast<ElementBuilder*> (builder)->end();
    }

    static void XMLCALL refuseDocumentType (void* builder, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<ElementBuilder*> (builder)->stop();
    }

    void start (const XML_Char* name, const XML_Char** attributes)
    {
        const auto tag = juce::String::fromUTF8 (name);

        // expat counts each attribute's name and value.
        const auto numAttributes = XML_GetSpecifiedAttributeCount (parser) / 2;

        if (stopped || open.size() == maximumDepth || numAttributes > SavedStateReader::maximumAttributesPerElement
            || ! isAcceptedName (tag, false) || ! isWithinNameLimit (name))
            return stop();

        auto element = std::make_unique<juce::XmlElement> (tag);

        for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
        {
            const auto attributeName = juce::String::fromUTF8 (attribute[0]);

            if (! isAcceptedName (attributeName, true) || ! isWithinNameLimit (attribute[0]))
                return stop();

            element->setAttribute (juce::Identifier (attributeName), juce::String::fromUTF8 (attribute[1]));
        }

        open.push_back ({ std::move (element), {} });
    }

    void end()
    {
        // expat may still report the end of an element after a stop.
        if (stopped)
            return;

        auto closed = std::move (open.back());
        open.pop_back();

        // Prepending in reverse keeps the order without walking the list each time.
        for (auto child = closed.children.rbegin(); child != closed.children.rend(); ++child)
            closed.element->prependChildElement (child->release());

        if (open.empty())
            root = std::move (closed.element);
        else
            open.back().children.push_back (std::move (closed.element));
    }

    bool isWithinNameLimit (const XML_Char* name)
    {
        names.insert (std::string (name));
        return names.size() <= (size_t) SavedStateReader::maximumDistinctNames;
    }

    void stop()
    {
        stopped = true;
        XML_StopParser (parser, XML_FALSE);
    }

    XML_Parser parser = nullptr;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    std::unordered_set<std::string> names;
    bool stopped = false;
};

// The float a saved number stands for, or nothing when no float can carry it:
// NaN, infinities and magnitudes that round past the float range would reach
// the parameters and the audio as NaN or infinity, so a state holding one is
// read as if that number were missing.
std::optional<float> asFloat (double value)
{
    constexpr auto roundsToInfinity = 0x1.ffffffp+127; // the largest float plus half a step
    constexpr auto largest = (double) std::numeric_limits<float>::max();

    if (! (std::abs (value) < roundsToInfinity))
        return {};

    return (float) juce::jlimit (-largest, largest, value);
}

bool isWhitespace (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit (char c) { return c >= '0' && c <= '9'; }

// word is in lower-case letters.
bool startsWithIgnoringCase (const char* text, const char* end, const char* word)
{
    const auto length = std::strlen (word);
    return (size_t) (end - text) >= length
           && std::equal (word, word + length, text, [] (char letter, char c) { return (c | 0x20) == letter; });
}

// Whether a decimal number that no double can hold is too large rather than
// too small: the decimal place of its first significant digit plus its
// exponent is then positive (and far from 0).
bool isTooLarge (const char* number, const char* end)
{
    const auto* exponentStart = std::find_if (number, end, [] (char c) { return c == 'e' || c == 'E'; });
    const auto* point = std::find (number, exponentStart, '.');
    const auto* firstSignificant = std::find_if (number, exponentStart, [] (char c) { return c >= '1' && c <= '9'; });
    const auto place = (long long) (firstSignificant < point ? point - firstSignificant - 1 : point - firstSignificant);

    long long exponent = 0;
    const auto* digit = exponentStart + (exponentStart != end ? 1 : 0);
    const auto negative = digit != end && *digit == '-';
    digit += digit != end && (*digit == '-' || *digit == '+') ? 1 : 0;

    for (; digit != end && isDigit (*digit); ++digit)
        exponent = std::min (exponent * 10 + (*digit - '0'), (long long) std::numeric_limits<int>::max());

    return place + (negative ? -exponent : exponent) > 0;
}
} // namespace

SavedStateReader::SavedStateReader (const void* data, int sizeInBytes, const juce::Identifier& rootType)
{
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != magicNumber)
        return;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return;

    // The text is cut at the end of the data, and at a zero byte as JUCE's
    // strings end there.
    const auto* text = static_cast<const char*> (data) + headerSize;
    const auto available = juce::jmin (length, sizeInBytes - headerSize);
    const auto* zero = static_cast<const char*> (std::memchr (text, 0, (size_t) available));
    const auto textLength = zero != nullptr ? (int) (zero - text) : available;

    auto element = ElementBuilder().parse (text, textLength);

    if (element != nullptr && element->getTagName().equalsIgnoreCase (rootType.toString()))
        root = std::move (element);
}

juce::ValueTree SavedStateReader::parameterTree (const juce::AudioProcessorValueTreeState& apvts) const
{
    static const juce::Identifier id ("id"), value ("value");

    auto state = juce::ValueTree::fromXml (*root);

    for (auto child : state)
        if (const auto* current = apvts.getRawParameterValue (child.getProperty (id).toString()))
            if (const auto& text = child.getProperty (value); text.isString())
                child.setProperty (value, asFloat (parseNumber (text.toString())).value_or (current->load()), nullptr);

    return state;
}

float SavedStateReader::number (const juce::String& attributeName, float valueIfMissing) const
{
    if (! root->hasAttribute (attributeName))
        return valueIfMissing;

    return asFloat (parseNumber (root->getStringAttribute (attributeName))).value_or (valueIfMissing);
}

double SavedStateReader::parseNumber (const juce::String& text) noexcept
{
    const auto* next = text.toRawUTF8();
    const auto* const end = next + text.getNumBytesAsUTF8();

    while (next != end && isWhitespace (*next))
        ++next;

    const auto sign = next != end && *next == '-' ? -1.0 : 1.0;

    if (next != end && (*next == '-' || *next == '+'))
        ++next;

    if (startsWithIgnoringCase (next, end, "nan"))
        return std::numeric_limits<double>::quiet_NaN();

    if (startsWithIgnoringCase (next, end, "inf"))
        return sign * std::numeric_limits<double>::infinity();

    if (next == end || ! (isDigit (*next) || *next == '.'))
        return 0.0;

    auto value = 0.0;
    const auto [numberEnd, error] = std::from_chars (next, end, value);

    if (error == std::errc::result_out_of_range)
        return sign * (isTooLarge (next, numberEnd) ? std::numeric_limits<double>::infinity() : 0.0);

    return error == std::errc() ? sign * value : 0.0;
}
