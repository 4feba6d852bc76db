#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's skin: default colours, the control images and the embedded
// fonts. Every child of the editor draws through one instance of it.
class CorvalentaLookAndFeel : public juce::LookAndFeel_V4
{
public:
    CorvalentaLookAndFeel();
    ~CorvalentaLookAndFeel() override;

    static inline const juce::Colour accentColour { 0xff80d7be };
    static inline const juce::Colour unlitColour { 0xff4a4d54 };
    static inline const juce::Colour trackColour { 0xff17191c };

    // Every call builds a fresh typeface from the embedded bytes; heights are
    // in pixels and already scaled by the caller.
    static juce::Font getOxaniumFont (float height);
    static juce::Font getBarlowCondensedLightFont (float height);
    static juce::Font getBarlowCondensedMediumFont (float height);
    static juce::Font getRajdhaniMediumFont (float height);

    static juce::Font makeFont (juce::Typeface::Ptr typeface, float height);
    static juce::Typeface::Ptr typefaceFromMemory (const void* data, int size);

private:
    juce::Image buttonOnImage;
    juce::Image buttonOffImage;
    juce::Image guitarBassOnImage;
    juce::Image guitarBassOffImage;
    juce::Image knobFaceImage;
    juce::Image sliderThumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalentaLookAndFeel)
};
