/*
 * Implements the window's skin on top of LookAndFeel_V4: default colours, six control images
 * decoded in the constructor, fonts built from embedded typefaces on demand, and custom drawing
 * for text buttons, labels, horizontal sliders and rotary knobs. The button, slider and knob
 * routines draw their image when it decoded, and otherwise fall back to vector shapes in the
 * accent, unlit and track colours, so a failed image only changes the look. Buttons and labels
 * pick their variant from component properties the editor sets. getSliderThumbRadius and
 * drawLinearSlider share linearThumbRadius, so the inset JUCE leaves at the track ends matches the
 * thumb as drawn.
 */
#include "CorvalentaLookAndFeel.h"

#include "BinaryData.h"

CorvalentaLookAndFeel::CorvalentaLookAndFeel()
{
    // Defaults for whatever the overrides below hand back to the base classes, such as
    // non-horizontal sliders and label text.
    setColour (juce::Slider::thumbColourId, accentColour);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white.withAlpha (0.85f));
    setColour (juce::TextButton::textColourOnId, accentColour);
    setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.9f));

    // An image that fails to decode stays invalid, and the drawing routines then take their vector
    // fallback for that image alone.
    buttonOnImage = imageFromMemory (BinaryData::button_on_png, BinaryData::button_on_pngSize);
    buttonOffImage = imageFromMemory (BinaryData::button_off_png, BinaryData::button_off_pngSize);
    guitarBassOnImage = imageFromMemory (BinaryData::guitarbass_on_png, BinaryData::guitarbass_on_pngSize);
    guitarBassOffImage = imageFromMemory (BinaryData::guitarbass_off_png, BinaryData::guitarbass_off_pngSize);
    knobFaceImage = imageFromMemory (BinaryData::knob_face_png, BinaryData::knob_face_pngSize);
    sliderThumbImage = imageFromMemory (BinaryData::slider_thumb_png, BinaryData::slider_thumb_pngSize);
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
    // size must not be negative, because the cast would turn a negative int into a huge size_t.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

// Decoded straight from the bytes rather than through JUCE's image cache: the
// cache keeps a timer running for seconds after the window closes, and a host
// that then releases the plug-in destroys that running timer off the message
// thread, racing its callback.
juce::Image CorvalentaLookAndFeel::imageFromMemory (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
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

//==============================================================================
// Buttons and labels. The editor marks its children with properties; only
// their presence counts, whatever value they hold.

namespace
{
    bool carries (const juce::Component& component, const char* property)
    {
        return component.getProperties().contains (juce::Identifier (property));
    }

    // A / B always reads as lit; the other buttons follow their toggle state.
    bool isLit (const juce::Button& button)
    {
        return button.getToggleState() || carries (button, "corvalentaAlwaysActive");
    }

    constexpr float buttonCorner = 5.0f;
}

void CorvalentaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                  bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // One pixel in from each edge, so the 1.5-pixel outline stroked on r, half of whose width lies
    // outside it, stays within the button.
    const auto r = button.getLocalBounds().toFloat().reduced (1.0f);
    const auto lit = isLit (button);
    // Four images chosen by two tests: a button carrying corvalentaInstrumentButton picks from the
    // guitar/bass pair and any other button from the generic pair, each on or off by isLit. For
    // example, such a marked button with its toggle off and no always-active mark draws
    // guitarBassOffImage.
    const auto& image = carries (button, "corvalentaInstrumentButton") ? (lit ? guitarBassOnImage : guitarBassOffImage)
                                                                       : (lit ? buttonOnImage : buttonOffImage);

    if (image.isValid())
    {
        // A disabled button's artwork is drawn at half opacity, and opacity is set back to 1
        // straight after so that later drawing is not dimmed.
        g.setOpacity (button.isEnabled() ? 1.0f : 0.5f);
        drawImageInRoundedRect (g, image, r, buttonCorner);
        g.setOpacity (1.0f);

        // A lit button gets no hover or press wash, so its artwork stays as drawn; a press
        // outweighs a hover, 0.1 against 0.06.
        if (! lit && (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted))
        {
            g.setColour (juce::Colours::white.withAlpha (shouldDrawButtonAsDown ? 0.1f : 0.06f));
            g.fillRoundedRectangle (r, buttonCorner);
        }

        // The image path returns here, so the disabled overlay at the end applies only to the
        // vector fallback.
        return;
    }

    g.setColour (trackColour);
    g.fillRoundedRectangle (r, buttonCorner);

    if (lit)
    {
        // Lit fallback: a faint accent fill, a soft ring one pixel outside with corner 6 so it
        // stays concentric with the corner-5 shape, then the sharp accent outline.
        g.setColour (accentColour.withAlpha (0.16f));
        g.fillRoundedRectangle (r, buttonCorner);
        g.setColour (accentColour.withAlpha (0.2f));
        g.drawRoundedRectangle (r.expanded (1.0f), 6.0f, 1.5f);
        g.setColour (accentColour);
        g.drawRoundedRectangle (r, buttonCorner, 1.5f);
    }
    else
    {
        if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        {
            g.setColour (juce::Colours::white.withAlpha (shouldDrawButtonAsDown ? 0.08f : 0.05f));
            g.fillRoundedRectangle (r, buttonCorner);
        }

        g.setColour (juce::Colour (0xff808080).withAlpha (0.5f));
        g.drawRoundedRectangle (r, buttonCorner, 1.0f);
    }

    // Drawn last, so the dark wash covers the fill, the outline and any hover alike.
    if (! button.isEnabled())
    {
        g.setColour (trackColour.withAlpha (0.55f));
        g.fillRoundedRectangle (r, buttonCorner);
    }
}

void CorvalentaLookAndFeel::drawImageInRoundedRect (juce::Graphics& g, const juce::Image& image,
                                                    juce::Rectangle<float> area, float cornerSize)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    // The saved state restores the clip when the scope ends, so the rounded clip never carries
    // into the caller's later drawing.
    const juce::Graphics::ScopedSaveState savedState (g);
    juce::Path clip;
    clip.addRoundedRectangle (area, cornerSize);
    g.reduceClipRegion (clip);
    g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

juce::Font CorvalentaLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Text height is 47% of the button height: a 30-pixel button gets a 14.1-pixel font.
    return getBarlowCondensedMediumFont ((float) buttonHeight * 0.47f);
}

void CorvalentaLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Uses the same lit test as the background, so the text turns accent-coloured exactly when the
    // lit artwork or outline shows. On a disabled button the alpha is halved, turning 0.85 white
    // into 0.425.
    const auto colour = isLit (button) ? accentColour : juce::Colours::white.withAlpha (0.85f);
    g.setColour (colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // The last argument lets JUCE shorten text that is too wide with an ellipsis instead of
    // letting it overflow.
    g.drawText (button.getButtonText(), button.getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void CorvalentaLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A field-value label first gets a dark rounded backing with a thin border, and the base
    // drawing below then puts its text on top; other labels get only the base drawing.
    if (carries (label, "corvalentaFieldValue"))
    {
        const auto bounds = label.getLocalBounds().toFloat();
        g.setColour (juce::Colour (0xff030407).withAlpha (0.82f));
        g.fillRoundedRectangle (bounds, 3.0f);
        g.setColour (juce::Colour (0xff303540));
        g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);
    }

    juce::LookAndFeel_V2::drawLabel (g, label);
}

//==============================================================================
// Sliders. Angles are in radians, 0 pointing up and growing clockwise.

namespace
{
    // The thumb radius is 42% of the slider area's height: a 20-pixel slider gets a radius of 8.4.
    float linearThumbRadius (float trackAreaHeight) { return 0.42f * trackAreaHeight; }

    // The thumb image is drawn this fraction of the radius larger on every side.
    constexpr float thumbImageMargin = 0.12f;

    // Vector glows: faint layers, each glowStep wider than the next.
    constexpr int glowLayers = 3;
    // Layer n reaches glowStep * n beyond the shape and is drawn at alpha 0.1 / n, so the widest
    // layer, 7.5 pixels out, is also the faintest, at about 0.033.
    constexpr float glowStep = 2.5f;
}

float CorvalentaLookAndFeel::linearThumbReach (float trackAreaHeight) const
{
    const auto radius = linearThumbRadius (trackAreaHeight);
    // For a 20-pixel slider this gives 8.4 * 1.12 = 9.408 with the image, or 8.4 plus three
    // 2.5-pixel glow layers, 15.9, without it.
    return sliderThumbImage.isValid() ? radius * (1.0f + thumbImageMargin) : radius + glowStep * (float) glowLayers;
}

int CorvalentaLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    // Only the horizontal style gets the custom radius, and it is rounded up so the inset never
    // falls short of the drawn thumb: 9.408 becomes 10.
    if (slider.getSliderStyle() != juce::Slider::LinearHorizontal)
        return LookAndFeel_V4::getSliderThumbRadius (slider);

    // Without a text box the track area is as high as the slider.
    return (int) std::ceil (linearThumbReach ((float) slider.getHeight()));
}

void CorvalentaLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
    {
        // Only two- and three-value styles read the end positions; the window has none.
        LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, 0.0f, 0.0f, style, slider);
        return;
    }

    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto enabled = slider.isEnabled();

    // The track is 40% of the height, capped at 10 pixels, and centred vertically: a height of 20
    // gives 8, a height of 40 gives 10.
    const auto trackHeight = juce::jmin (0.4f * area.getHeight(), 10.0f);
    const juce::Rectangle<float> track (area.getX(), area.getY() + (area.getHeight() - trackHeight) * 0.5f,
                                        area.getWidth(), trackHeight);
    const auto trackCorner = trackHeight * 0.5f;

    g.setColour (trackColour);
    g.fillRoundedRectangle (track, trackCorner);
    g.setColour (enabled ? accentColour : unlitColour);
    // The filled part runs from the left edge to the thumb centre, clamped to the area so that no
    // position can draw it past either end.
    g.fillRoundedRectangle (track.withRight (juce::jlimit (area.getX(), area.getRight(), sliderPos)), trackCorner);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawRoundedRectangle (track, trackCorner, 1.0f);

    // The thumb follows the position unclamped, so at the ends half of it overhangs the
    // track, into the inset that getSliderThumbRadius asks of the slider's layout.
    const auto thumbRadius = linearThumbRadius (area.getHeight());
    const auto thumb = juce::Rectangle<float> (2.0f * thumbRadius, 2.0f * thumbRadius)
                           .withCentre ({ sliderPos, area.getCentreY() });

    if (sliderThumbImage.isValid())
    {
        g.setOpacity (enabled ? 1.0f : 0.6f);
        // The image extends 12% of the radius beyond the thumb square on every side, which is the
        // same reach linearThumbReach reports; a disabled slider draws it at 60% opacity.
        g.drawImage (sliderThumbImage, thumb.expanded (thumbImageMargin * thumbRadius),
                     juce::RectanglePlacement::stretchToFit);
        g.setOpacity (1.0f);
        return;
    }

    // Layers run from widest to narrowest, so the brighter, narrower glow lands on top; a disabled
    // thumb gets no glow at all.
    if (enabled)
        for (int n = glowLayers; n >= 1; --n)
        {
            g.setColour (accentColour.withAlpha (0.1f / (float) n));
            g.fillEllipse (thumb.expanded (glowStep * (float) n));
        }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe4e6ea), sliderPos, thumb.getY(),
                                             juce::Colour (0xff222429), sliderPos, thumb.getBottom(), false));
    g.fillEllipse (thumb);
    g.setColour (enabled ? accentColour : unlitColour);
    g.drawEllipse (thumb, 2.0f);
}

void CorvalentaLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPosProportional, float rotaryStartAngle,
                                              float rotaryEndAngle, juce::Slider& slider)
{
    // A four-pixel margin keeps the ticks inside the component, and the radius is half the shorter
    // side: a 100 x 100 slider gives 92 x 92 and a radius of 46.
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (4.0f);
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    const auto centre = area.getCentre();
    const auto enabled = slider.isEnabled();
    const auto span = rotaryEndAngle - rotaryStartAngle;
    // Maps the 0 to 1 position onto the rotary span: with a start of -2.4 and an end of 2.4
    // radians, position 0.75 gives 1.2.
    const auto valueAngle = rotaryStartAngle + sliderPosProportional * span;

    // Eleven ticks sit at tenths of the span, each running from 86% of the radius out to the rim;
    // a tick lights only when the knob is enabled and the tick's angle has been reached.
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = rotaryStartAngle + (float) i / 10.0f * span;
        // A tick a hair past the value still counts as reached.
        g.setColour (enabled && angle <= valueAngle + 0.001f ? accentColour : unlitColour);
        g.drawLine ({ centre.getPointOnCircumference (0.86f * radius, angle),
                      centre.getPointOnCircumference (radius, angle) },
                    1.4f);
    }

    const auto knobRadius = 0.72f * radius;
    const auto knobDiameter = 2.0f * knobRadius;
    const auto knob = juce::Rectangle<float> (knobDiameter, knobDiameter).withCentre (centre);

    // Face artwork is clipped to a circle 3% smaller than the knob and rotated about the centre by
    // valueAngle minus the mid angle. With the angles above, that is 1.2 - 0 = 1.2 radians, and at
    // position 0.5 the artwork is not turned at all.
    if (knobFaceImage.isValid())
    {
        {
            // This inner scope restores the clip and the rotation before the outline, which must
            // be drawn unrotated and unclipped.
            const juce::Graphics::ScopedSaveState savedState (g);
            juce::Path face;
            face.addEllipse (knob.reduced (0.03f * knobDiameter));
            g.reduceClipRegion (face);
            // The artwork shows the knob at mid travel, so it turns by the distance from the middle.
            g.addTransform (juce::AffineTransform::rotation (valueAngle - (rotaryStartAngle + rotaryEndAngle) * 0.5f,
                                                             centre.x, centre.y));
            g.setOpacity (enabled ? 1.0f : 0.5f);
            g.drawImage (knobFaceImage, knob, juce::RectanglePlacement::stretchToFit);
            g.setOpacity (1.0f);
        }

        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawEllipse (knob.reduced (0.5f), 1.0f);
        return;
    }

    const auto light = juce::Colour (0xffe4e6ea).withMultipliedBrightness (enabled ? 1.0f : 0.6f);
    g.setGradientFill (juce::ColourGradient (light, centre.x, knob.getY(),
                                             juce::Colour (0xff222429), centre.x, knob.getBottom(), false));
    g.fillEllipse (knob);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawEllipse (knob, 1.2f);

    juce::Path pointer;
    // The pointer is a 3-pixel-wide bar above the centre, from 0.82 of the knob radius down to
    // about 0.1 of it. Rotating by valueAngle then aims it correctly, since angle 0 points up.
    pointer.addRoundedRectangle (-1.5f, -0.82f * knobRadius, 3.0f, 0.88f * 0.82f * knobRadius, 1.5f, 1.5f,
                                 true, true, true, true);
    pointer.applyTransform (juce::AffineTransform::rotation (valueAngle).translated (centre));

    if (enabled)
        for (int n = glowLayers; n >= 1; --n)
        {
            g.setColour (accentColour.withAlpha (0.1f / (float) n));
            // Glow strokes widen by glowStep per layer on a 3-pixel base: 10.5, 8 and 5.5 pixels
            // for n = 3, 2 and 1.
            g.strokePath (pointer, juce::PathStrokeType (glowStep * (float) n + 3.0f));
        }

    g.setColour (enabled ? accentColour : unlitColour);
    g.fillPath (pointer);
}
