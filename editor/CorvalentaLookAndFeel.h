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
    static juce::Image imageFromMemory (const void* data, int size);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    // JUCE insets the linear track by this at both ends, so the thumb stays whole there.
    int getSliderThumbRadius (juce::Slider&) override;

    // Draws the image stretched over the area, clipped to its rounded corners.
    static void drawImageInRoundedRect (juce::Graphics&, const juce::Image&, juce::Rectangle<float> area,
                                        float cornerSize);

private:
    // How far the String Age thumb reaches either side of its centre as drawn:
    // the image with its margin, or the fallback disc with its glow.
    float linearThumbReach (float trackAreaHeight) const;

    // Lets the drawing tests swap in other artwork, or none.
    friend struct SkinTestAccess;

    juce::Image buttonOnImage;
    juce::Image buttonOffImage;
    juce::Image guitarBassOnImage;
    juce::Image guitarBassOffImage;
    juce::Image knobFaceImage;
    juce::Image sliderThumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalentaLookAndFeel)
};
