#include "CorvalentaLookAndFeel.h"

#include "BinaryData.h"

CorvalentaLookAndFeel::CorvalentaLookAndFeel()
{
    setColour (juce::Slider::thumbColourId, accentColour);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white.withAlpha (0.85f));
    setColour (juce::TextButton::textColourOnId, accentColour);
    setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.9f));

    buttonOnImage = juce::ImageCache::getFromMemory (BinaryData::button_on_png, BinaryData::button_on_pngSize);
    buttonOffImage = juce::ImageCache::getFromMemory (BinaryData::button_off_png, BinaryData::button_off_pngSize);
    guitarBassOnImage = juce::ImageCache::getFromMemory (BinaryData::guitarbass_on_png, BinaryData::guitarbass_on_pngSize);
    guitarBassOffImage = juce::ImageCache::getFromMemory (BinaryData::guitarbass_off_png, BinaryData::guitarbass_off_pngSize);
    knobFaceImage = juce::ImageCache::getFromMemory (BinaryData::knob_face_png, BinaryData::knob_face_pngSize);
    sliderThumbImage = juce::ImageCache::getFromMemory (BinaryData::slider_thumb_png, BinaryData::slider_thumb_pngSize);
}

CorvalentaLookAndFeel::~CorvalentaLookAndFeel() = default;

juce::Font CorvalentaLookAndFeel::makeFont (juce::Typeface::Ptr typeface, float height)
{
    // A font built on a missing typeface would have no name to draw with;
    // fall back to the default sans-serif face at the same height.
    if (typeface == nullptr)
        return juce::Font (height);

    juce::Font font (typeface);
    font.setHeight (height);
    return font;
}

juce::Typeface::Ptr CorvalentaLookAndFeel::typefaceFromMemory (const void* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font CorvalentaLookAndFeel::getOxaniumFont (float height)
{
    return makeFont (typefaceFromMemory (BinaryData::OxaniumVariable_ttf, BinaryData::OxaniumVariable_ttfSize), height);
}

juce::Font CorvalentaLookAndFeel::getBarlowCondensedLightFont (float height)
{
    return makeFont (typefaceFromMemory (BinaryData::BarlowCondensedLight_ttf, BinaryData::BarlowCondensedLight_ttfSize),
                     height);
}

juce::Font CorvalentaLookAndFeel::getBarlowCondensedMediumFont (float height)
{
    return makeFont (typefaceFromMemory (BinaryData::BarlowCondensedMedium_ttf, BinaryData::BarlowCondensedMedium_ttfSize),
                     height);
}

juce::Font CorvalentaLookAndFeel::getRajdhaniMediumFont (float height)
{
    return makeFont (typefaceFromMemory (BinaryData::RajdhaniMedium_ttf, BinaryData::RajdhaniMedium_ttfSize), height);
}
