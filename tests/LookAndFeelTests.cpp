/*
 * Checks the look and feel against fixed values: the four colours it sets, four colours it leaves
 * to JUCE's V4 dark scheme, its three shared colour constants, the four embedded font getters, and
 * how makeFont falls back when given no typeface.
 */
#include "CorvalentaLookAndFeel.h"

#include <gtest/gtest.h>

TEST (LookAndFeel, SetsItsFourDefaultColoursAndKeepsTheDarkSchemeElsewhere)
{
    const CorvalentaLookAndFeel lookAndFeel;
    // A default-constructed LookAndFeel_V4 serves as the reference, so any colour the look and
    // feel leaves alone must match it exactly.
    const juce::LookAndFeel_V4 darkScheme;

    EXPECT_EQ (0xff80d7beu, lookAndFeel.findColour (juce::Slider::thumbColourId).getARGB());
    EXPECT_EQ (0xd9ffffffu, lookAndFeel.findColour (juce::TextButton::textColourOffId).getARGB());
    EXPECT_EQ (0xff80d7beu, lookAndFeel.findColour (juce::TextButton::textColourOnId).getARGB());
    EXPECT_EQ (0xe6ffffffu, lookAndFeel.findColour (juce::Label::textColourId).getARGB());

    // The ids are cast to int so that ids from different classes fit one initializer list;
    // std::hex prints a failing id in hex.
    for (const auto id : { (int) juce::ResizableWindow::backgroundColourId, (int) juce::TextButton::buttonColourId,
                           (int) juce::Slider::trackColourId, (int) juce::Label::backgroundColourId })
        EXPECT_EQ (darkScheme.findColour (id), lookAndFeel.findColour (id)) << std::hex << id;

    EXPECT_EQ (0xff80d7beu, CorvalentaLookAndFeel::accentColour.getARGB());
    EXPECT_EQ (0xff4a4d54u, CorvalentaLookAndFeel::unlitColour.getARGB());
    EXPECT_EQ (0xff17191cu, CorvalentaLookAndFeel::trackColour.getARGB());
}

TEST (LookAndFeel, FontGettersGiveTheEmbeddedFamiliesAtTheHeightAsked)
{
    using LAF = CorvalentaLookAndFeel;

    const struct
    {
        juce::Font font;
        const char* family;
        const char* style;
    } cases[] = {
        { LAF::getOxaniumFont (26.4f), "Oxanium", "ExtraLight" },
        { LAF::getBarlowCondensedLightFont (26.4f), "Barlow Condensed", "Light" },
        { LAF::getBarlowCondensedMediumFont (26.4f), "Barlow Condensed", "Medium" },
        { LAF::getRajdhaniMediumFont (26.4f), "Rajdhani", "Medium" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (juce::String (c.family), c.font.getTypefaceName());
        EXPECT_EQ (juce::String (c.style), c.font.getTypefaceStyle()) << c.family;
        EXPECT_FLOAT_EQ (26.4f, c.font.getHeight()) << c.family;
        // A positive width shows the font really measures text, not just that its name, style and
        // height were set.
        EXPECT_GT (c.font.getStringWidthFloat ("STRING AGE"), 0.0f) << c.family;
    }
}

TEST (LookAndFeel, MissingTypefaceFallsBackToTheDefaultFaceAtTheSameHeight)
{
    // With a null typeface, the test expects a usable font that still has the height asked for.
    const auto font = CorvalentaLookAndFeel::makeFont (nullptr, 12.5f);
    EXPECT_FLOAT_EQ (12.5f, font.getHeight());
    EXPECT_GT (font.getStringWidthFloat ("MIX"), 0.0f);
}
