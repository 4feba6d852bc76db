#pragma once

#include "CorvalentaAudioProcessorEditor.h"

#include <gtest/gtest.h>

// Friend of the skin classes: swaps their artwork, so that a test can see
// which image a control drew, or make every control draw its vector fallback.
struct SkinTestAccess
{
    static juce::Image& panelImage (CorvalentaAudioProcessorEditor& editor) { return editor.panelImage; }
    static juce::Image& logoImage (CorvalentaAudioProcessorEditor& editor) { return editor.logoImage; }
    static CorvalentaLookAndFeel& lookAndFeel (CorvalentaAudioProcessorEditor& editor) { return editor.lookAndFeel; }
    static juce::Slider& stringAgeSlider (CorvalentaAudioProcessorEditor& editor) { return editor.stringAgeSlider; }

    static void setButtonImages (CorvalentaLookAndFeel& lookAndFeel, const juce::Image& on, const juce::Image& off,
                                 const juce::Image& guitarBassOn, const juce::Image& guitarBassOff)
    {
        lookAndFeel.buttonOnImage = on;
        lookAndFeel.buttonOffImage = off;
        lookAndFeel.guitarBassOnImage = guitarBassOn;
        lookAndFeel.guitarBassOffImage = guitarBassOff;
    }

    static void setSliderImages (CorvalentaLookAndFeel& lookAndFeel, const juce::Image& knobFace,
                                 const juce::Image& sliderThumb)
    {
        lookAndFeel.knobFaceImage = knobFace;
        lookAndFeel.sliderThumbImage = sliderThumb;
    }

    static void dropImages (CorvalentaLookAndFeel& lookAndFeel)
    {
        setButtonImages (lookAndFeel, {}, {}, {}, {});
        setSliderImages (lookAndFeel, {}, {});
    }
};

inline juce::Image solidImage (juce::Colour colour, int width = 8, int height = 8)
{
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}

// Compares channel by channel: anti-aliasing and unpremultiplying round a little.
inline testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto close = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };

    if (close (actual.getAlpha(), expected.getAlpha()) && close (actual.getRed(), expected.getRed())
        && close (actual.getGreen(), expected.getGreen()) && close (actual.getBlue(), expected.getBlue()))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "0x" << actual.toDisplayString (true) << " is not 0x"
                                       << expected.toDisplayString (true);
}

// Accent marks stand out by their green: the unlit grey and the panel have none.
inline bool looksAccent (juce::Colour colour)
{
    return colour.getAlpha() > 40 && (int) colour.getGreen() - (int) colour.getRed() > 40;
}

// Counts the knob ticks drawn in the accent colour, probing each tick's middle
// and its neighbours (a 1.4 px line rarely covers one pixel fully).
inline int countLitTicks (const juce::Image& image, juce::Point<float> centre, float tickRadius,
                          float startAngle = juce::MathConstants<float>::pi * 1.2f,
                          float endAngle = juce::MathConstants<float>::pi * 2.8f)
{
    int lit = 0;

    for (int i = 0; i <= 10; ++i)
    {
        const auto probe = centre.getPointOnCircumference (tickRadius, startAngle + (float) i / 10.0f * (endAngle - startAngle))
                               .toInt();
        auto found = false;

        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                found = found || looksAccent (image.getPixelAt (probe.x + dx, probe.y + dy));

        lit += found ? 1 : 0;
    }

    return lit;
}
