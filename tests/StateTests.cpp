#include "SavedStateReader.h"
#include "StateFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
juce::MemoryBlock withHeaderWord (juce::MemoryBlock blob, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        blob[offset + i] = (char) (value >> (8 * i));
    return blob;
}

std::string repeated (const std::string& piece, int times)
{
    std::string text;

    while (--times >= 0)
        text += piece;

    return text;
}

// The parts before + i + after for i from 0 to count - 1, one after another.
std::string numbered (const std::string& before, int count, const std::string& after)
{
    std::string text;

    for (int i = 0; i < count; ++i)
        text += before + std::to_string (i) + after;

    return text;
}

// The blob a host would hand over for this text, header and zero byte included.
juce::MemoryBlock blobOfText (const std::string& text)
{
    auto blob = withHeaderWord (juce::MemoryBlock ("VC2!\0\0\0\0", 8), 4, (juce::uint32) text.size());
    blob.append (text.data(), text.size());
    blob.append ("", 1);
    return blob;
}

juce::MemoryBlock corpusBlob (const char* name)
{
    juce::MemoryBlock blob;
    juce::File (CORVALENTA_STATE_CORPUS_DIR).getChildFile (name).loadFileAsData (blob);
    return blob;
}

// A restore that never returns would hang the whole test run, so it runs on
// a thread of its own and the program ends with a failure when it is late.
void restoreWithinTenSeconds (juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
{
    std::packaged_task<void()> restoring ([&] { restore (processor, blob); });
    auto done = restoring.get_future();
    std::thread restorer (std::move (restoring));

    if (done.wait_for (std::chrono::seconds (10)) != std::future_status::ready)
    {
        std::fprintf (stderr, "A restore did not return within 10 s\n");
        std::_Exit (EXIT_FAILURE);
    }

    restorer.join();
}

std::unique_ptr<juce::XmlElement> savedXmlOfHistory()
{
    PreparedProcessor source;
    giveHistory (source);
    return savedXml (source.processor);
}
} // namespace

TEST (SavedState, ANewProcessorSavesTheFullLayout)
{
    CorvalentaAudioProcessor processor;
    const auto blob = savedBlob (processor);
    const auto* bytes = static_cast<const char*> (blob.getData());
    const auto size = blob.getSize();

    ASSERT_GT (size, 9u);
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    juce::MemoryBlock reused (4 * size, true); // a host's block is replaced, not appended to
    processor.getStateInformation (reused);
    EXPECT_EQ (reused, blob);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) size - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS presenceOffset=\"0.0\" "));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = xmlOf (blob);
    ASSERT_NE (xml, nullptr);

    juce::StringArray expectedNames (offsetAttributes, 4), expectedValues { "0.0", "0.0", "0.0", "0.0" };
    for (const auto* prefix : { "snapA", "snapB" })
    {
        for (const auto* suffix : snapshotSuffixes)
            expectedNames.add (juce::String (prefix) + suffix);
        expectedValues.addArray ({ "0.5", "0.0", "0.5", "0.5", "0.5", "0.5", "100.0" });
    }

    ASSERT_EQ (xml->getNumAttributes(), 18);
    for (int i = 0; i < 18; ++i)
    {
        EXPECT_EQ (xml->getAttributeName (i), expectedNames[i]);
        EXPECT_EQ (xml->getAttributeValue (i), expectedValues[i]) << expectedNames[i];
    }

    ASSERT_EQ (xml->getNumChildElements(), 10);
    for (int i = 0; i < 10; ++i)
    {
        const auto* child = xml->getChildElement (i);
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeValue (0), parameterIds[i]);
        EXPECT_EQ (child->getAttributeName (1), "value");
    }
}

TEST (SavedState, RestoringIntoAFreshProcessorReproducesEverything)
{
    PreparedProcessor original;
    giveHistory (original);
    const auto blob = savedBlob (original.processor);

    PreparedProcessor copy;
    restore (copy.processor, blob);

    const auto before = xmlOf (blob);
    const auto after = savedXml (copy.processor);
    ASSERT_EQ (after->getNumAttributes(), 18);
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ (after->getAttributeValue (i), before->getAttributeValue (i)) << before->getAttributeName (i);

    for (const auto* id : { "stringAge", "instrument", "wetDryMix", "monitorMode", "abCompare", "bypass" })
        EXPECT_EQ (copy.raw (id), original.raw (id)) << id;

    for (const auto* id : amountIds)
        EXPECT_NEAR (copy.raw (id), original.raw (id), 1.0e-6f) << id;

    // A is stored and B live in both.
    EXPECT_EQ (copy.raw ("abCompare"), 1.0f);
    EXPECT_EQ (savedSnapshot (copy.processor, "snapA"), (std::vector<float> { 0.5f, 1.0f, 0.9f, 0.5f, 0.5f, 0.5f, 70.0f }));
    copy.set ("abCompare", 0.0f);
    EXPECT_EQ (liveSetting (copy), (std::vector<float> { 0.5f, 1.0f, 0.9f, 0.5f, 0.5f, 0.5f, 70.0f }));
}

TEST (SavedState, AnABCompareChildAfterTheOthersSwitchesLast)
{
    const auto xml = savedXmlOfHistory();
    auto* abChild = xml->getChildByAttribute ("id", "abCompare");
    xml->removeChildElement (abChild, false);
    xml->addChildElement (abChild);

    // The restoring processor has A live and a B slot of its own.
    PreparedProcessor p;
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.2f);
    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 10.0f);
    p.set ("abCompare", 0.0f);

    restore (p.processor, blobOf (*xml));

    EXPECT_EQ (p.raw ("abCompare"), 1.0f);
    EXPECT_EQ (p.raw ("stringAge"), 0.2f);
    EXPECT_EQ (p.raw ("instrument"), 1.0f);
    EXPECT_EQ (p.raw ("wetDryMix"), 10.0f);

    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ (p.raw (amountIds[i]),
                   juce::jlimit (0.0f, 1.0f, (float) xml->getDoubleAttribute (offsetAttributes[i]) + 0.2f))
            << amountIds[i];
}

TEST (SavedState, OffsetTextsAreReadAsJuceParsesThem)
{
    struct Case { const char* text; const char* written; float stored, spark; };
    const Case cases[] = {
        { "0.1", "0.1000000014901161", 0.1f, 0.6f },
        { "5", "5.0", 5.0f, 1.0f },
        { "-2", "-2.0", -2.0f, 0.0f },
        { "not a number", "0.0", 0.0f, 0.5f },
        { " +2.5e-1 and more", "0.25", 0.25f, 0.75f },
        { "1e-99999999999999999999", "0.0", 0.0f, 0.5f },
        // The largest float is written rounded up past itself, and must come back.
        { "3.402823466385289e38", "3.402823466385289e38", std::numeric_limits<float>::max(), 1.0f },
    };

    for (const auto& c : cases)
    {
        PreparedProcessor p;
        auto xml = savedXml (p.processor);
        xml->setAttribute ("presenceOffset", c.text);
        restore (p.processor, blobOf (*xml));

        EXPECT_EQ (savedXml (p.processor)->getStringAttribute ("presenceOffset"), c.written) << c.text;
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), c.stored) << c.text;
        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.spark) << c.text;
    }
}

TEST (SavedState, BlobsThatAreNotValidChangeNothing)
{
    // Each bad blob is made from a processor with other values, so that
    // accepting it by mistake would show.
    CorvalentaAudioProcessor other;
    const auto otherBlob = savedBlob (other);
    auto renamed = *xmlOf (otherBlob);
    renamed.setTagName ("STATE");

    const juce::String malformed ("<PARAMETERS presenceOffset=\"0.25\" ?>");
    auto notXml = withHeaderWord (juce::MemoryBlock (otherBlob.getData(), 8), 4, (juce::uint32) malformed.length());
    notXml.append (malformed.toRawUTF8(), malformed.getNumBytesAsUTF8());

    struct Case { const char* name; juce::MemoryBlock blob; };
    const Case cases[] = {
        { "empty", {} },
        { "header only", juce::MemoryBlock (otherBlob.getData(), 8) },
        { "wrong magic", withHeaderWord (otherBlob, 0, 0x21324357) },
        { "length 0", withHeaderWord (otherBlob, 4, 0) },
        { "negative length", withHeaderWord (otherBlob, 4, 0xfffffff0) },
        { "text that does not parse", notXml },
        { "other root tag", blobOf (renamed) },
        { "invalid UTF-8", blobOfText ("<V>\xff") },
        { "invalid UTF-8 in a state", blobOfText ("<PARAMETERS presenceOffset=\"0.25\">\xc3</PARAMETERS>") },
        { "cut character reference", blobOfText ("<R>&#x") },
        { "character reference to no character", blobOfText ("<PARAMETERS presenceOffset=\"&#1;\"/>") },
        { "document type with an entity",
          blobOfText ("<!DOCTYPE PARAMETERS [<!ENTITY a \"0.25\">]><PARAMETERS presenceOffset=\"&a;\"/>") },
        { "closed nesting far deeper than a state",
          blobOfText ("<PARAMETERS>" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</PARAMETERS>") },
        { "far more attributes on one element than a state has",
          blobOfText ("<PARAMETERS" + numbered (" a", 80000, "=\"0\"") + "/>") },
        { "one attribute more on one element than the reader takes",
          blobOfText ("<PARAMETERS" + numbered (" a", SavedStateReader::maximumAttributesPerElement + 1, "=\"0\"")
                      + "/>") },
        { "far more tag names than a state has",
          blobOfText ("<PARAMETERS>" + numbered ("<E", 80000, "/>") + "</PARAMETERS>") },
        { "far more attribute names than a state has",
          blobOfText ("<PARAMETERS>" + numbered ("<E a", 80000, "=\"0\"/>") + "</PARAMETERS>") },
        { "attribute that JUCE decodes as binary data",
          blobOfText ("<PARAMETERS base64:presenceOffset=\"-1.AAAA\" attackOffset=\"0.25\"/>") },
    };

    PreparedProcessor p;
    giveHistory (p);
    const auto good = savedBlob (p.processor);

    for (const auto& c : cases)
    {
        restore (p.processor, c.blob);
        EXPECT_EQ (savedBlob (p.processor), good) << c.name;
    }
}

TEST (SavedState, ARootTagInOtherLetterCaseIsAccepted)
{
    auto xml = savedXmlOfHistory();
    xml->setTagName ("parameters");

    PreparedProcessor p;
    restore (p.processor, blobOf (*xml));
    EXPECT_EQ (p.raw ("stringAge"), 0.3f);
    EXPECT_EQ (p.raw ("abCompare"), 1.0f);
    EXPECT_TRUE (savedXml (p.processor)->hasTagName ("parameters"));
}

TEST (SavedState, MissingOffsetsReadAsZero)
{
    auto xml = savedXmlOfHistory();
    for (const auto* name : offsetAttributes)
        xml->removeAttribute (name);

    PreparedProcessor p;
    restore (p.processor, blobOf (*xml));

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (savedNumber (p.processor, offsetAttributes[i]), 0.0f);
        EXPECT_EQ (p.raw (amountIds[i]), 0.3f) << amountIds[i];
    }
}

TEST (SavedState, MissingSnapshotsKeepWhatTheTreeReplacementLeftThem)
{
    auto xml = savedXmlOfHistory();
    for (const auto* prefix : { "snapA", "snapB" })
        for (const auto* suffix : snapshotSuffixes)
            xml->removeAttribute (juce::String (prefix) + suffix);

    // A live here; the blob's A/B Compare on switches to B before the other
    // parameters are set, which stores this live setting in A.
    PreparedProcessor p;
    p.set ("presenceAmount", 0.8f);
    p.set ("wetDryMix", 60.0f);
    const auto liveBefore = liveSetting (p);

    restore (p.processor, blobOf (*xml));

    EXPECT_EQ (savedSnapshot (p.processor, "snapA"), liveBefore);
    EXPECT_EQ (savedSnapshot (p.processor, "snapB"), defaultSetting);
    EXPECT_EQ (p.raw ("stringAge"), 0.3f);
}

namespace
{
// Setting B, in its slot, with Bite's trim +0.14 hidden by String Age 0.9195
// holding Bite at 1.
juce::MemoryBlock blobWithBiteHeldInSlotB()
{
    PreparedProcessor p;
    p.set ("abCompare", 1.0f);
    p.set ("attackRestore", 0.64f);
    p.set ("stringAge", 0.9195f);
    p.set ("abCompare", 0.0f);
    return savedBlob (p.processor);
}
} // namespace

// A trim that the seven values of a slot cannot carry is saved after the
// eighteen attributes, under the slot's prefix, the amount's suffix and
// "Offset"; no other slot trim is saved, so a blob with none is the same as
// ever, and one that a restore brought along is dropped once it no longer
// holds.
TEST (SavedState, OnlyAHiddenTrimIsSavedBesideTheSlotValues)
{
    const auto held = xmlOf (blobWithBiteHeldInSlotB());
    ASSERT_EQ (held->getNumAttributes(), 19);
    EXPECT_EQ (held->getAttributeName (18), "snapBAttackOffset");
    EXPECT_EQ ((float) held->getDoubleAttribute ("snapBAttackOffset"), 0.64f - 0.5f);

    PreparedProcessor p;
    restore (p.processor, blobOf (*held));
    p.set ("abCompare", 1.0f);
    p.set ("attackRestore", 0.7f); // no longer held
    p.set ("abCompare", 0.0f);
    const auto resaved = savedXml (p.processor);
    EXPECT_EQ (resaved->getNumAttributes(), 18);
    EXPECT_FALSE (resaved->hasAttribute ("snapBAttackOffset"));
}

// A blob without the hidden trim restores as it always did: the trim is what
// the values carry. So does one whose hidden trim no longer agrees with the
// values, as when a build that does not know it saved the slot anew.
TEST (SavedState, AHiddenTrimIsReadOnlyWhereItAgreesWithTheValues)
{
    struct Case { const char* what; std::function<void (juce::XmlElement&)> edit; float expectedTrim; };
    const Case cases[] = {
        { "as saved", [] (juce::XmlElement&) {}, 0.64f - 0.5f },
        { "without the hidden trim", [] (juce::XmlElement& xml) { xml.removeAttribute ("snapBAttackOffset"); },
          1.0f - 0.9195f },
        { "with a hidden trim the values contradict",
          [] (juce::XmlElement& xml) { xml.setAttribute ("snapBStringAge", 0.2); }, 1.0f - 0.2f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto xml = xmlOf (blobWithBiteHeldInSlotB());
        c.edit (*xml);

        PreparedProcessor p;
        restore (p.processor, blobOf (*xml));
        p.set ("abCompare", 1.0f);

        EXPECT_FLOAT_EQ (savedNumber (p.processor, "attackOffset"), c.expectedTrim);
        EXPECT_EQ (p.raw ("attackRestore"), 1.0f);
    }
}

TEST (SavedState, TheHostHearsOfEveryRestoredChange)
{
    PreparedProcessor source;
    giveHistory (source);

    PreparedProcessor p;
    HostRecorder host (p.processor);
    restore (p.processor, savedBlob (source.processor));

    for (auto* parameter : p.processor.getParameters())
    {
        if (parameter->getValue() == parameter->getDefaultValue())
            continue;

        const auto& told = host.values[parameter->getParameterIndex()];
        ASSERT_FALSE (told.empty()) << parameter->getName (100);
        EXPECT_EQ (told.back(), parameter->getValue()) << parameter->getName (100);
    }

    for (const auto* id : amountIds)
        EXPECT_FALSE (host.values[p.processor.apvts.getParameter (id)->getParameterIndex()].empty()) << id;
}

TEST (SavedState, NumbersNoFloatCanCarryAreReadAsMissing)
{
    for (const auto* text : { "nan", "-nan", "NaN", "inf", "-inf", "1e39", "-3.5e38", "1e400", "1e99999999999999999999",
                              "-1e99999999999999999999" })
    {
        SCOPED_TRACE (text);

        // The blob's own numbers differ from the restoring processor's, so
        // that each number read or kept shows.
        PreparedProcessor source;
        source.set ("stringAge", 0.7f);
        source.set ("attackRestore", 0.9f);
        source.set ("presenceAmount", 0.6f);
        source.set ("wetDryMix", 40.0f);
        source.set ("instrument", 1.0f);
        auto xml = savedXml (source.processor);

        xml->getChildByAttribute ("id", "stringAge")->setAttribute ("value", text);
        xml->getChildByAttribute ("id", "wetDryMix")->setAttribute ("value", text);
        xml->setAttribute ("attackOffset", text);
        xml->setAttribute ("snapAStringAge", text);
        xml->setAttribute ("snapBWetDry", text);

        PreparedProcessor p;
        p.set ("stringAge", 0.3f);
        p.set ("wetDryMix", 80.0f);
        p.set ("abCompare", 1.0f); // fills A with a setting of its own
        p.set ("abCompare", 0.0f);
        const auto snapABefore = savedSnapshot (p.processor, "snapA");
        const auto snapBBefore = savedSnapshot (p.processor, "snapB");

        restore (p.processor, blobOf (*xml));

        EXPECT_EQ (p.raw ("stringAge"), 0.3f);
        EXPECT_EQ (p.raw ("wetDryMix"), 80.0f);
        EXPECT_EQ (p.raw ("instrument"), 1.0f);
        EXPECT_EQ (savedNumber (p.processor, "attackOffset"), 0.0f);
        EXPECT_EQ (p.raw ("attackRestore"), 0.3f);
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), 0.6f - 0.7f);

        const auto snapA = savedSnapshot (p.processor, "snapA");
        const auto snapB = savedSnapshot (p.processor, "snapB");
        EXPECT_EQ (snapA[0], snapABefore[0]);
        EXPECT_EQ (snapB[6], snapBBefore[6]);
        EXPECT_EQ (snapA[6], 100.0f);
        EXPECT_EQ (snapB[0], 0.5f);

        auto audio = pluckedTone (2, 512);
        p.process (audio);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (channel, i)));
    }
}

TEST (SavedState, AProcessingInstructionAmongTheChildrenEndsTheRestore)
{
    PreparedProcessor p;
    giveHistory (p);
    const auto good = savedBlob (p.processor);

    restoreWithinTenSeconds (p.processor, blobOfText ("<A><?a?>b</A>"));
    EXPECT_EQ (savedBlob (p.processor), good);

    restoreWithinTenSeconds (p.processor, blobOfText ("<PARAMETERS presenceOffset=\"0.25\"><?a?>b</PARAMETERS>"));
    EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), 0.25f);
}

// Root attributes and elements the effect does not know are written back as
// they came, in every form JUCE's writer escapes them.
TEST (SavedState, UnknownContentIsWrittenBackAsItCame)
{
    const auto note = juce::String::fromUTF8 ("a & \"b\" <c> 'd' \xc3\xa4 \t\n\r end");
    auto xml = savedXmlOfHistory();
    xml->setAttribute ("note", note);
    xml->createNewChildElement ("EXTRA")->setAttribute ("x", "1");

    PreparedProcessor p;
    restore (p.processor, blobOf (*xml));

    const auto again = savedXml (p.processor);
    EXPECT_EQ (again->getStringAttribute ("note"), note);
    ASSERT_NE (again->getChildByName ("EXTRA"), nullptr);
    EXPECT_EQ (again->getChildByName ("EXTRA")->getStringAttribute ("x"), "1");
}

// Every number JUCE writes for a float is read as the float that JUCE's own
// parser gives, which is the float that was written. (JUCE keeps only 18
// digits, so its double can differ in the last bits.)
TEST (SavedState, NumbersAreReadAsJuceReadsTheNumbersItWrites)
{
    std::vector<float> values { 0.0f, -0.0f, 1.0f, 100.0f, 0.1f, -0.2f, 0.5f, 1.0e6f, 1.5e6f, 1.0e-5f, 1.2e-5f,
                                9.9e-6f, 123456.78f, 33.3f, std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::lowest(), std::numeric_limits<float>::min(),
                                std::numeric_limits<float>::denorm_min() };

    juce::Random random (24680);
    while (values.size() < 20000)
    {
        const auto bits = (juce::uint32) random.nextInt();
        float value;
        std::memcpy (&value, &bits, sizeof (value));

        if (std::isfinite (value))
            values.push_back (value);
    }

    const auto bitsOf = [] (float value)
    {
        juce::uint32 bits;
        std::memcpy (&bits, &value, sizeof (bits));
        return bits;
    };

    juce::XmlElement written ("E");
    for (const auto value : values)
    {
        written.setAttribute ("n", (double) value);
        const auto text = written.getStringAttribute ("n");
        const auto read = (float) SavedStateReader::parseNumber (text);

        ASSERT_EQ (bitsOf (read), bitsOf ((float) text.getDoubleValue())) << text;
        ASSERT_EQ (bitsOf (read), bitsOf (value)) << text;
    }
}

// Hand-edited texts too are read as JUCE reads them, wherever its parser is
// safe: prefixes, signs, words and magnitudes beyond any double.
TEST (SavedState, HandEditedNumbersAreReadAsJuceReadsThem)
{
    const std::string manyZeros (400, '0');
    const std::string texts[] = { " 12abc", "\t+.5", "-.5e1", "5e", "5e+", "7e-x", ".", "-", "--5", "+-5", "",
                                  "nanx", "-Infinity", "info", "0x1p3", "1e-400", "-1e400", "1" + manyZeros,
                                  "-1" + manyZeros + ".5", "0." + manyZeros + "1" };

    for (const auto& text : texts)
    {
        const auto read = (float) SavedStateReader::parseNumber (text);
        const auto readByJuce = (float) juce::String (text).getDoubleValue();

        if (std::isnan (readByJuce))
            EXPECT_TRUE (std::isnan (read)) << text;
        else
            EXPECT_EQ (read, readByJuce) << text;
    }
}

TEST (SavedState, SnapshotNumbersAreLimitedToTheirParametersRanges)
{
    CorvalentaAudioProcessor source;
    auto xml = savedXml (source);
    xml->setAttribute ("snapBStringAge", "5");
    xml->setAttribute ("snapBPresence", "-3");
    xml->setAttribute ("snapBInstrument", "7");
    xml->setAttribute ("snapBWetDry", "250");
    xml->setAttribute ("snapAAttack", "1.5");
    xml->setAttribute ("snapAWetDry", "-1");

    PreparedProcessor p;
    restore (p.processor, blobOf (*xml));
    EXPECT_EQ (savedSnapshot (p.processor, "snapA"), (std::vector<float> { 0.5f, 0.0f, 0.5f, 1.0f, 0.5f, 0.5f, 0.0f }));
    EXPECT_EQ (savedSnapshot (p.processor, "snapB"), (std::vector<float> { 1.0f, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f, 100.0f }));

    HostRecorder host (p.processor);
    p.set ("abCompare", 1.0f);
    p.set ("abCompare", 0.0f);

    for (const auto& [index, told] : host.values)
        for (const auto value : told)
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << "parameter " << index << " told " << value;
}

// Blobs saved by the released effect, restored and saved again, give exactly
// the bytes they gave before. The history blob's amounts are recomputed from
// String Age and their offsets, which moves Bloom by a rounding step once.
TEST (SavedState, ReleasedBlobsRestoreBitForBit)
{
    struct Case { const char* saved; const char* savedAgain; };
    const Case cases[] = {
        { "saved-default", "saved-default" },
        { "saved-history", "saved-history-restored-and-saved" },
        { "saved-history-restored-and-saved", "saved-history-restored-and-saved" },
        { "saved-lowercase-root", "saved-lowercase-root" },
        { "saved-number-forms", "saved-number-forms" },
    };

    for (const auto& c : cases)
    {
        const auto blob = corpusBlob (c.saved);
        ASSERT_GT (blob.getSize(), 9u) << c.saved;

        PreparedProcessor p;
        restore (p.processor, blob);
        EXPECT_EQ (savedBlob (p.processor), corpusBlob (c.savedAgain)) << c.saved;
    }
}
