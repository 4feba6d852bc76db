/*
 * Checks the resources compiled into BinaryData against the files on disk and against what the
 * editor relies on: the order and names of the resource table, byte-for-byte equality with the
 * files under CORVALENTA_RESOURCES_DIR, the PNG layout, the logo's pixels and the fonts' units per
 * em. The images and fonts tables hold each resource's data, size and file name, along with the
 * properties it is expected to have. The tests loop over those tables, so checking a new resource
 * only takes a new row. readPng walks the PNG chunks by hand, so the tests see the raw header
 * fields and the chunk list, not only what JUCE's decoder reports.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <set>

namespace
{
// These are the values of the colour-type byte in a PNG header, as the PNG standard numbers them.
// The image test compares them with the parsed header and with whether JUCE decodes an alpha
// channel.
enum PngColourType : int { rgb = 2, rgba = 6 };

// Each row holds the compiled bytes, their length and the file name they must match, both on disk
// and in originalFilenames. It also holds the dimensions and colour type that the PNG header must
// state.
struct ImageResource
{
    const char* data;
    int size;
    const char* file;
    int width, height;
    PngColourType colourType;
};

// family is the name JUCE must report once the bytes are loaded as a typeface, so two weights of
// one family share it.
struct FontResource
{
    const char* data;
    int size;
    const char* file;
    const char* family;
};

// Row order matters here. TableListsTheTwelveResourcesInOrder builds the expected file names from
// these rows, images first and then fonts, and compares them index by index with BinaryData's
// list.
const ImageResource images[] = {
    { BinaryData::background_panel_png, BinaryData::background_panel_pngSize, "background_panel.png", 820, 626, rgb },
    { BinaryData::button_on_png, BinaryData::button_on_pngSize, "button_on.png", 1325, 499, rgba },
    { BinaryData::button_off_png, BinaryData::button_off_pngSize, "button_off.png", 1280, 441, rgba },
    { BinaryData::guitarbass_on_png, BinaryData::guitarbass_on_pngSize, "guitarbass_on.png", 1305, 591, rgba },
    { BinaryData::guitarbass_off_png, BinaryData::guitarbass_off_pngSize, "guitarbass_off.png", 1297, 572, rgba },
    { BinaryData::knob_face_png, BinaryData::knob_face_pngSize, "knob_face.png", 743, 748, rgba },
    { BinaryData::slider_thumb_png, BinaryData::slider_thumb_pngSize, "slider_thumb.png", 599, 603, rgba },
    { BinaryData::brindlewick_logo_png, BinaryData::brindlewick_logo_pngSize, "brindlewick_logo.png", 592, 380, rgba },
};

const FontResource fonts[] = {
    { BinaryData::OxaniumVariable_ttf, BinaryData::OxaniumVariable_ttfSize, "Oxanium-Variable.ttf", "Oxanium" },
    { BinaryData::BarlowCondensedLight_ttf, BinaryData::BarlowCondensedLight_ttfSize, "BarlowCondensed-Light.ttf", "Barlow Condensed" },
    { BinaryData::BarlowCondensedMedium_ttf, BinaryData::BarlowCondensedMedium_ttfSize, "BarlowCondensed-Medium.ttf", "Barlow Condensed" },
    { BinaryData::RajdhaniMedium_ttf, BinaryData::RajdhaniMedium_ttfSize, "Rajdhani-Medium.ttf", "Rajdhani" },
};

juce::File resourceFile (const char* name)
{
    return juce::File (CORVALENTA_RESOURCES_DIR).getChildFile (name);
}

// ASSERT_TRUE returns only from this helper. An unreadable file therefore skips the two
// comparisons for that resource, while the caller's loop goes on to the next one.
void expectSameBytesAsFile (const char* data, int size, const char* file)
{
    juce::MemoryBlock onDisk;
    ASSERT_TRUE (resourceFile (file).loadFileAsData (onDisk)) << file;
    // Sizes are compared first so that a length mismatch is reported with both numbers, before the
    // whole-block comparison, which can only report false.
    EXPECT_EQ (juce::int64 (size), juce::int64 (onDisk.getSize())) << file;
    EXPECT_TRUE (onDisk == juce::MemoryBlock (data, (size_t) size)) << file;
}

struct PngHeader
{
    // The fields default to zero, so bytes without a well-formed 13-byte IHDR leave zeros that
    // fail every size and type expectation.
    int width = 0, height = 0, bitDepth = 0, colourType = 0, interlace = 0;
    std::vector<std::string> chunks;
};

// Walks the chunk list; a truncated or mis-sized chunk ends the walk early,
// which the callers see as a missing end chunk.
PngHeader readPng (const char* data, int size)
{
    static const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    PngHeader png;

    // Input shorter than the eight signature bytes, or input that does not start with them,
    // returns the empty header. The image test then fails it, because it needs at least three
    // chunks.
    if (size < 8 || std::memcmp (data, signature, sizeof (signature)) != 0)
        return png;

    // Each chunk is a 4-byte big-endian length, a 4-byte type, the body and a 4-byte CRC, so it
    // spans 12 + length bytes. For example, a 13-byte IHDR at position 8 ends at 33, where the
    // next length is read.
    for (int pos = 8; pos + 12 <= size;)
    {
        const auto length = (int) juce::ByteOrder::bigEndianInt (data + pos);
        const std::string type (data + pos + 4, 4);

        // A length beyond the int range comes out negative after the cast, and it also ends the
        // walk.
        if (length < 0 || pos + 12 + length > size)
            break;

        // The IHDR body holds width and height as 4-byte big-endian values, then one byte each for
        // bit depth, colour type, compression, filter and interlace, hence offsets 8, 9 and 12.
        if (type == "IHDR" && length == 13)
        {
            const auto* header = data + pos + 8;
            png.width = (int) juce::ByteOrder::bigEndianInt (header);
            png.height = (int) juce::ByteOrder::bigEndianInt (header + 4);
            png.bitDepth = (juce::uint8) header[8];
            png.colourType = (juce::uint8) header[9];
            png.interlace = (juce::uint8) header[12];
        }

        // Every chunk type is recorded, not just IHDR, so the image test can reject any extra
        // chunk.
        png.chunks.push_back (type);
        pos += 12 + length;
    }

    return png;
}
} // namespace

TEST (Resources, TableListsTheTwelveResourcesInOrder)
{
    const char* const expectedNames[] = {
        "background_panel_png", "button_on_png", "button_off_png", "guitarbass_on_png",
        "guitarbass_off_png", "knob_face_png", "slider_thumb_png", "brindlewick_logo_png",
        "OxaniumVariable_ttf", "BarlowCondensedLight_ttf", "BarlowCondensedMedium_ttf", "RajdhaniMedium_ttf",
    };

    std::vector<std::string> expectedFiles;
    for (const auto& image : images)
        expectedFiles.push_back (image.file);
    for (const auto& font : fonts)
        expectedFiles.push_back (font.file);

    // This assertion is fatal so that the loop below never indexes past the twelve expected names.
    ASSERT_EQ (BinaryData::namedResourceListSize, 12);

    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedNames[i]) << i;
        EXPECT_EQ (std::string (BinaryData::originalFilenames[i]), expectedFiles[(size_t) i]) << i;
    }
}

TEST (Resources, EveryResourceHoldsExactlyTheBytesOfItsFile)
{
    for (const auto& image : images)
        expectSameBytesAsFile (image.data, image.size, image.file);

    for (const auto& font : fonts)
        expectSameBytesAsFile (font.data, font.size, font.file);
}

TEST (Resources, ImagesAreBarePngsOfTheirSizeAndColourType)
{
    // Only these three chunk types may appear, so a PNG that carries any other chunk, such as
    // metadata, fails.
    const std::set<std::string> essentialChunks { "IHDR", "IDAT", "IEND" };

    for (const auto& image : images)
    {
        SCOPED_TRACE (image.file);
        const auto png = readPng (image.data, image.size);

        ASSERT_GE (png.chunks.size(), 3u);
        EXPECT_EQ (png.chunks.front(), "IHDR");
        EXPECT_EQ (png.chunks.back(), "IEND");
        for (const auto& chunk : png.chunks)
            EXPECT_TRUE (essentialChunks.count (chunk) == 1) << "unexpected chunk " << chunk;

        EXPECT_EQ (png.width, image.width);
        EXPECT_EQ (png.height, image.height);
        EXPECT_EQ (png.bitDepth, 8);
        EXPECT_EQ (png.colourType, image.colourType);
        EXPECT_EQ (png.interlace, 0);

        // Decoding through JUCE as well checks that the parsed header agrees with what the editor
        // will load, including whether an alpha channel comes through.
        const auto decoded = juce::ImageFileFormat::loadFrom (image.data, (size_t) image.size);
        ASSERT_TRUE (decoded.isValid());
        EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (image.width, image.height));
        EXPECT_EQ (decoded.hasAlphaChannel(), image.colourType == rgba);
    }
}

TEST (Resources, LogoIsHardEdgedWhiteOnTransparency)
{
    const auto logo = juce::ImageFileFormat::loadFrom (BinaryData::brindlewick_logo_png,
                                                       (size_t) BinaryData::brindlewick_logo_pngSize);
    ASSERT_TRUE (logo.isValid());

    const juce::Image::BitmapData pixels (logo, juce::Image::BitmapData::readOnly);
    int strayPixels = 0;

    for (int y = 0; y < logo.getHeight(); ++y)
        for (int x = 0; x < logo.getWidth(); ++x)
        {
            const auto colour = pixels.getPixelColour (x, y);
            const auto alpha = colour.getAlpha();

            // juce::Colour equality compares all four channels, so a visible pixel passes only if
            // it is fully opaque white. Any partly transparent edge pixel counts as stray.
            if (! (alpha == 0 || colour == juce::Colours::white))
                ++strayPixels;
        }

    EXPECT_EQ (strayPixels, 0);
}

TEST (Resources, FontsAreTrueTypeWithThousandUnitsPerEmAndLoad)
{
    for (const auto& font : fonts)
    {
        SCOPED_TRACE (font.file);
        const auto* bytes = font.data;

        ASSERT_GE (font.size, 12);
        EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes), 0x00010000u);

        // The table directory starts at byte 12 with 16-byte records of tag, checksum, offset and
        // length, so each table's offset sits 8 bytes into its record.
        const int numTables = juce::ByteOrder::bigEndianShort (bytes + 4);
        int unitsPerEm = 0;

        for (int i = 0; i < numTables && 12 + 16 * (i + 1) <= font.size; ++i)
        {
            const auto* record = bytes + 12 + 16 * i;
            const auto offset = (int) juce::ByteOrder::bigEndianInt (record + 8);

            // unitsPerEm sits 18 bytes into the head table, and requiring offset + 20 keeps both
            // of its bytes inside the data. With no head record, the value stays 0 and the
            // expectation below fails.
            if (std::memcmp (record, "head", 4) == 0 && offset + 20 <= font.size)
                unitsPerEm = juce::ByteOrder::bigEndianShort (bytes + offset + 18);
        }

        EXPECT_EQ (unitsPerEm, 1000);

        const auto typeface = juce::Typeface::createSystemTypefaceFor (font.data, (size_t) font.size);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (typeface->getName(), juce::String (font.family));
        // A positive width shows that the typeface maps these characters to glyphs with advances,
        // not only that it was parsed.
        EXPECT_GT (typeface->getStringWidth ("STRING AGE 0.50"), 0.0f);
    }
}
