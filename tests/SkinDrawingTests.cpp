/*
 * Checks how CorvalentaLookAndFeel paints buttons, captions, field labels and linear and rotary
 * sliders. Each case draws into a fresh transparent ARGB image and probes single pixels at
 * coordinates worked out from the drawing geometry. SkinDrawing and its SliderDrawing extension
 * swap the skin's images for solid or two-tone marker images through SkinTestAccess, so a pixel's
 * colour tells which image was chosen and how it was tinted; dropImages removes the images so that
 * the vector fallback can be tested. StringAgeThumb builds a real editor at three sizes and paints
 * its String Age slider onto a larger canvas, to catch drawing that spills past the slider.
 * KnobFace compares face brightness at both ends of the range with a look-and-feel left as
 * constructed.
 */
#include "BinaryData.h"
#include "DrawingHelpers.h"

#include <array>

namespace
{
    // These are four distinct opaque colours, one per button image, so that the colour of a probed
    // pixel identifies which image the look-and-feel drew.
    const juce::Colour onMarker { 0xffff0000 }, offMarker { 0xff00ff00 };
    const juce::Colour guitarBassOnMarker { 0xff0000ff }, guitarBassOffMarker { 0xffffff00 };
    const juce::Colour white { 0xffffffff };
    // The expected colours are read from the look-and-feel itself, so the tests follow palette
    // changes and only check which colour is used where.
    const auto accent = CorvalentaLookAndFeel::accentColour;
    const auto unlit = CorvalentaLookAndFeel::unlitColour;
    const auto track = CorvalentaLookAndFeel::trackColour;

    // A look-and-feel whose button images are plain colours, so each pixel tells
    // which image was drawn.
    struct SkinDrawing : testing::Test
    {
        // The 80 × 30 bounds put the button's centre at (40, 15), the pixel the button tests
        // probe; column 0 is the left edge.
        SkinDrawing()
        {
            SkinTestAccess::setButtonImages (lookAndFeel, solidImage (onMarker), solidImage (offMarker),
                                             solidImage (guitarBassOnMarker), solidImage (guitarBassOffMarker));
            button.setLookAndFeel (&lookAndFeel);
            button.setBounds (0, 0, 80, 30);
        }

        // The button is returned to the default look-and-feel before the members are destroyed, so
        // it no longer refers to this one.
        ~SkinDrawing() override { button.setLookAndFeel (nullptr); }

        juce::Image drawBackground (bool highlighted, bool down)
        {
            // The image is cleared to transparent on creation, so nothing drawn by an earlier case
            // can satisfy a later probe.
            juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
            juce::Graphics g (image);
            // An empty background colour is passed, so the colour that is measured comes only from
            // the look-and-feel's own choice of image and tint.
            lookAndFeel.drawButtonBackground (g, button, {}, highlighted, down);
            return image;
        }

        CorvalentaLookAndFeel lookAndFeel;
        juce::TextButton button;
    };
}

TEST_F (SkinDrawing, ButtonImageFollowsTheLitRuleTheInstrumentPropertyAndTheButtonState)
{
    // Hover lays 6% white over the unlit image and press lays 10%; the table below shows that
    // neither tint is applied once the button is lit.
    const auto hover = offMarker.overlaidWith (white.withAlpha (0.06f));
    const auto press = offMarker.overlaidWith (white.withAlpha (0.1f));

    const struct
    {
        // corvalentaAlwaysActive lights the button whatever its toggle state, and
        // corvalentaInstrumentButton picks the guitar/bass pair, lit or unlit by toggle, even when
        // the property holds false.
        const char* property; // set to the value below; only its presence counts
        bool propertyValue, toggled, highlighted, down, enabled;
        juce::Colour expected;
    } cases[] = {
        { nullptr, false, false, false, false, true, offMarker },
        { nullptr, false, true, false, false, true, onMarker },
        { nullptr, false, false, true, false, true, hover },
        { nullptr, false, false, false, true, true, press },
        { nullptr, false, false, true, true, true, press },
        { nullptr, false, true, true, true, true, onMarker },
        { nullptr, false, false, false, false, false, offMarker.withAlpha (0.5f) },
        { "corvalentaAlwaysActive", true, false, true, true, true, onMarker },
        { "corvalentaAlwaysActive", false, false, false, false, true, onMarker },
        { "corvalentaAlwaysActive", true, false, false, false, false, onMarker.withAlpha (0.5f) },
        { "corvalentaInstrumentButton", true, true, false, false, true, guitarBassOnMarker },
        { "corvalentaInstrumentButton", true, false, true, false, true, guitarBassOffMarker.overlaidWith (white.withAlpha (0.06f)) },
        { "corvalentaInstrumentButton", false, true, false, false, true, guitarBassOnMarker },
    };

    for (const auto& c : cases)
    {
        // The properties are cleared on every pass so that a property set by an earlier row does
        // not leak into a plain row.
        button.getProperties().clear();
        if (c.property != nullptr)
            button.getProperties().set (c.property, c.propertyValue);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // A disabled button draws its chosen image at half alpha, as in the disabled rows for the
        // plain and always-active cases.
        button.setEnabled (c.enabled);

        const auto image = drawBackground (c.highlighted, c.down);
        const auto where = testing::Message() << (c.property != nullptr ? c.property : "plain") << " toggled "
                                              << c.toggled << " highlighted " << c.highlighted << " down " << c.down
                                              << " enabled " << c.enabled;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 15), c.expected)) << where;
        // Column 0 must stay fully transparent, which holds only if the image is drawn inset from
        // the component's left edge.
        EXPECT_EQ (0, image.getPixelAt (0, 15).getAlpha()) << "outside the button rectangle, " << where;
    }
}

TEST_F (SkinDrawing, ButtonFallbackIsATrackBodyWithGlowRingsAndVeil)
{
    // With the images dropped, the look-and-feel paints the vector body: the track colour, with
    // 16% accent laid over it when the button is lit.
    SkinTestAccess::dropImages (lookAndFeel);
    const auto litBody = track.overlaidWith (accent.withAlpha (0.16f));
    // Disabled buttons are covered by a 55% veil of the track colour, whether lit or not.
    const auto veiled = [] (juce::Colour c) { return c.overlaidWith (track.withAlpha (0.55f)); };

    const struct
    {
        bool lit, highlighted, down, enabled;
        juce::Colour body;
    } cases[] = {
        { false, false, false, true, track },
        { false, true, false, true, track.overlaidWith (white.withAlpha (0.05f)) },
        { false, true, true, true, track.overlaidWith (white.withAlpha (0.08f)) },
        { false, false, false, false, veiled (track) },
        { true, false, false, true, litBody },
        { true, true, true, true, litBody },
        { true, false, false, false, veiled (litBody) },
    };

    for (const auto& c : cases)
    {
        // The lit rows include hover and press, and their expected body is still plain litBody, so
        // those tints apply only to an unlit button.
        button.setToggleState (c.lit, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        const auto image = drawBackground (c.highlighted, c.down);
        const auto where = testing::Message() << "lit " << c.lit << " highlighted " << c.highlighted << " down "
                                              << c.down << " enabled " << c.enabled;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (40, 15), c.body)) << where;
        // The rings on the edge, outside the veil: accent when lit, grey otherwise.
        EXPECT_EQ (c.lit, looksAccent (image.getPixelAt (0, 15))) << where;
    }
}

TEST_F (SkinDrawing, CaptionColourFollowsTheLitRuleAndFadesWhenDisabled)
{
    button.setButtonText ("BYPASS");
    // The bounds are made larger than the fixture's so that the caption renders enough pixels for
    // a fully covered one to exist.
    button.setBounds (0, 0, 160, 60);

    const struct
    {
        bool toggled, enabled;
        // When disabled, the caption alpha roughly halves: from 255 to 128 for accent and from 217
        // to 108 for white.
        juce::Colour colour;
    } cases[] = {
        { true, true, accent },
        { false, true, white.withAlpha ((juce::uint8) 217) },
        { true, false, accent.withAlpha ((juce::uint8) 128) },
        { false, false, white.withAlpha ((juce::uint8) 108) },
    };

    for (const auto& c : cases)
    {
        button.setToggleState (c.toggled, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        juce::Image image (juce::Image::ARGB, 160, 60, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonText (g, button, true, true);

        // The most covered pixel of the text shows the caption colour itself.
        juce::Colour strongest;
        // The comparison is strict, so among equally opaque pixels the first one scanned is kept.
        // A caption that draws nothing leaves strongest as the default colour, which fails the
        // match.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);

        EXPECT_TRUE (coloursMatch (strongest, c.colour)) << "toggled " << c.toggled << " enabled " << c.enabled;
    }

    // The captions follow the button height: 25 and 30 at the design size.
    EXPECT_FLOAT_EQ (11.75f, lookAndFeel.getTextButtonFont (button, 25).getHeight());
    // Both heights are 0.47 of the button height: 25 × 0.47 = 11.75 and 30 × 0.47 = 14.1.
    EXPECT_FLOAT_EQ (14.1f, lookAndFeel.getTextButtonFont (button, 30).getHeight());
}

// A label marked with corvalentaFieldValue must paint its box with no text, while an unmarked
// empty label paints nothing at its centre. The property's value is false, so only its presence is
// tested.
TEST_F (SkinDrawing, FieldValueLabelsDrawTheirBoxEvenWhenEmpty)
{
    for (const auto marked : { false, true })
    {
        juce::Label label;
        label.setLookAndFeel (&lookAndFeel);
        label.setBounds (0, 0, 53, 21);
        if (marked)
            label.getProperties().set ("corvalentaFieldValue", false);

        const auto image = label.createComponentSnapshot (label.getLocalBounds());

        if (marked)
        {
            // The centre shows the box fill, which is only partly opaque, and column 0 shows the
            // opaque border colour.
            EXPECT_TRUE (coloursMatch (image.getPixelAt (26, 10), juce::Colour (0xd1030407)));
            EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 10), juce::Colour (0xff303540)));
        }
        else
        {
            EXPECT_EQ (0, image.getPixelAt (26, 10).getAlpha());
        }

        // The look-and-feel is detached before the label goes out of scope at the end of each
        // pass.
        label.setLookAndFeel (nullptr);
    }
}

namespace
{
    // Slider drawing is probed through direct calls, so each area is exact.
    struct SliderDrawing : SkinDrawing
    {
        SliderDrawing()
        {
            // The real knob face is replaced by a two-tone marker and the thumb by solid onMarker,
            // so the rotation and the position of the thumb can each be read from pixel colours.
            SkinTestAccess::setSliderImages (lookAndFeel, knobFaceMarker(), solidImage (onMarker));
            slider.setLookAndFeel (&lookAndFeel);
        }

        ~SliderDrawing() override { slider.setLookAndFeel (nullptr); }

        // Upper half one colour and lower half another, so its turn can be read.
        static juce::Image knobFaceMarker()
        {
            // The upper 50 rows of the 100 × 100 marker are onMarker and the lower 50 rows are
            // guitarBassOffMarker.
            auto image = solidImage (guitarBassOffMarker, 100, 100);
            image.clear ({ 0, 0, 100, 50 }, onMarker);
            return image;
        }

        // sliderPos is a pixel x position within the 200-wide area, not a proportion. The minimum
        // and maximum positions are unused for a single-value horizontal slider and are passed as
        // 0.
        juce::Image drawLinear (int height, float sliderPos)
        {
            juce::Image image (juce::Image::ARGB, 200, height, true);
            juce::Graphics g (image);
            lookAndFeel.drawLinearSlider (g, 0, 0, 200, height, sliderPos, 0.0f, 0.0f, juce::Slider::LinearHorizontal,
                                          slider);
            return image;
        }

        // proportion is from 0 to 1 and is mapped by the look-and-feel between startAngle and
        // endAngle.
        juce::Image drawRotary (float proportion)
        {
            juce::Image image (juce::Image::ARGB, size, size, true);
            juce::Graphics g (image);
            lookAndFeel.drawRotarySlider (g, 0, 0, size, size, proportion, startAngle, endAngle, slider);
            return image;
        }

        juce::Slider slider;

        // A 300 px knob: radius 146 about (150, 150), face radius 105.12.
        static constexpr int size = 300;
        // JUCE angles run clockwise from twelve o'clock. 1.2π is 216°, and 2.8π lands on 144°, so
        // the 288° sweep is centred on the top, which proportion 0.5 reaches at 2π.
        static constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
        static constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
        const juce::Point<float> centre { 150.0f, 150.0f };
    };
}

TEST_F (SliderDrawing, LinearTrackFillsToTheValueUnderTheThumb)
{
    for (const auto enabled : { true, false })
    {
        slider.setEnabled (enabled);
        // A height of 42 centres the track and the thumb on row 21.
        const auto image = drawLinear (42, 100.0f);
        const auto where = testing::Message() << "enabled " << enabled;

        // Track 10 high from y 16; the fill stops at the thumb.
        EXPECT_EQ (0, image.getPixelAt (150, 14).getAlpha()) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (150, 21), track)) << where;
        EXPECT_EQ (0, image.getPixelAt (150, 27).getAlpha()) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (50, 21), enabled ? accent : unlit)) << where;

        // Thumb image: 39.51 px square about (100, 21), faded when disabled.
        const auto thumb = enabled ? onMarker : onMarker.withAlpha (0.6f);
        // The thumb's half-width is 19.755, so it spans about 80.2 to 119.8 across and 1.2 to 40.8
        // down. That puts x 118, y 2 and y 39 inside, and x 121 and y 0 outside.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 2), thumb)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 39), thumb)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (118, 10), thumb)) << where;
        EXPECT_EQ (0, image.getPixelAt (100, 0).getAlpha()) << where;
        EXPECT_EQ (0, image.getPixelAt (121, 10).getAlpha()) << where;
    }

    // A low area keeps the track at 0.4 of its height: 8 high from y 6.
    const auto low = drawLinear (20, 100.0f);
    EXPECT_EQ (0, low.getPixelAt (180, 4).getAlpha());
    EXPECT_TRUE (coloursMatch (low.getPixelAt (180, 7), track));
    EXPECT_TRUE (coloursMatch (low.getPixelAt (180, 12), track));
    EXPECT_EQ (0, low.getPixelAt (180, 15).getAlpha());

    // Off the left end the fill is empty while the thumb still follows.
    slider.setEnabled (true);
    const auto atStart = drawLinear (42, -10.0f);
    EXPECT_TRUE (coloursMatch (atStart.getPixelAt (20, 21), track));
    // A thumb centred at x −10 still reaches about x 9.76, so x 2 shows it, while x 20 sees an
    // unfilled track.
    EXPECT_TRUE (coloursMatch (atStart.getPixelAt (2, 21), onMarker));
}

TEST_F (SliderDrawing, LinearFallbackThumbHasGradientRingAndGlowOnlyWhenEnabled)
{
    // With the images dropped, the fallback thumb is a vector disc with a ring and a glow.
    SkinTestAccess::dropImages (lookAndFeel);

    for (const auto enabled : { true, false })
    {
        slider.setEnabled (enabled);
        const auto image = drawLinear (42, 100.0f);
        const auto where = testing::Message() << "enabled " << enabled;

        // A vertical light-to-dark gradient, the same whether enabled or not.
        const auto middle = juce::Colour (0xffe4e6ea).interpolatedWith (juce::Colour (0xff222429), (21.5f - 3.36f) / 35.28f);
        EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 21), middle, 3)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (100, 3), enabled ? accent : unlit)) << where;
        // The glow reaches 7.5 px past the ring.
        EXPECT_EQ (enabled, image.getPixelAt (100, 0).getAlpha() > 0) << where;
    }
}

TEST_F (SliderDrawing, TicksLightUpToTheValueAndNeverWhenDisabled)
{
    const struct
    {
        float proportion;
        bool enabled;
        int lit;
    } cases[] = {
        { 0.0f, true, 1 }, { 0.45f, true, 5 }, { 0.4999f, true, 6 }, { 0.5f, true, 6 },
        { 1.0f, true, 11 }, { 1.0f, false, 0 },
    };

    for (const auto& c : cases)
    {
        slider.setEnabled (c.enabled);
        // The ticks are sampled on a circle of radius 135.8 about the knob centre, inside the 146
        // px outer radius.
        EXPECT_EQ (c.lit, countLitTicks (drawRotary (c.proportion), centre, 135.8f, startAngle, endAngle))
            << "at " << c.proportion << " enabled " << c.enabled;
    }
}

TEST_F (SliderDrawing, KnobFaceTurnsFromTheMiddleOfTheRangeInsideItsClipCircle)
{
    const auto pi = juce::MathConstants<float>::pi;

    const struct
    {
        // The face turns by (proportion − 0.5) × 1.6π, so the ends give −0.8π and 0.8π and the
        // middle leaves the face upright.
        float proportion, faceAngle;
    } cases[] = { { 0.0f, -0.8f * pi }, { 0.5f, 0.0f }, { 1.0f, 0.8f * pi } };

    for (const auto& c : cases)
    {
        const auto image = drawRotary (c.proportion);
        // A point 50 px along the face angle lands in the marker's upper half, and a point 50 px
        // opposite lands in its lower half, at every rotation.
        const auto up = centre.getPointOnCircumference (50.0f, c.faceAngle).toInt();
        const auto down = centre.getPointOnCircumference (50.0f, c.faceAngle + pi).toInt();
        EXPECT_TRUE (coloursMatch (image.getPixelAt (up.x, up.y), onMarker)) << "at " << c.proportion;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (down.x, down.y), guitarBassOffMarker)) << "at " << c.proportion;

        // The square image is cut to a circle of radius 98.8.
        EXPECT_EQ (0, image.getPixelAt (235, 65).getAlpha()) << "at " << c.proportion;
    }

    slider.setEnabled (false);
    // The disabled face is drawn at half alpha. The point (150, 120) is 30 px above the centre, in
    // the marker's upper half.
    EXPECT_TRUE (coloursMatch (drawRotary (0.5f).getPixelAt (150, 120), onMarker.withAlpha (0.5f)));
}

TEST_F (SliderDrawing, FallbackKnobPointsAtTheValueAndDimsWhenDisabled)
{
    SkinTestAccess::dropImages (lookAndFeel);
    const auto pi = juce::MathConstants<float>::pi;
    const auto light = juce::Colour (0xffe4e6ea);
    const auto dark = juce::Colour (0xff222429);

    for (const auto enabled : { true, false })
    {
        slider.setEnabled (enabled);

        for (const auto proportion : { 0.0f, 0.5f, 1.0f })
        {
            const auto image = drawRotary (proportion);
            const auto angle = startAngle + proportion * (endAngle - startAngle);
            const auto where = testing::Message() << "at " << proportion << " enabled " << enabled;

            // The pointer (with its glow) lies along the value angle, never opposite it.
            const auto along = centre.getPointOnCircumference (52.6f, angle).toInt();
            const auto opposite = centre.getPointOnCircumference (52.6f, angle + pi).toInt();
            // The probe checks a 3 × 3 neighbourhood so that antialiasing or rounding of the
            // pointer position cannot hide it.
            auto pointerSeen = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    pointerSeen = pointerSeen || looksAccent (image.getPixelAt (along.x + dx, along.y + dy));

            EXPECT_EQ (enabled, pointerSeen) << where;
            EXPECT_FALSE (looksAccent (image.getPixelAt (opposite.x, opposite.y))) << where;
        }

        // Near the top of the face: the light end, darkened by 0.6 when disabled.
        const auto top = light.withMultipliedBrightness (enabled ? 1.0f : 0.6f).interpolatedWith (dark, 2.62f / 210.24f);
        EXPECT_TRUE (coloursMatch (drawRotary (0.0f).getPixelAt (150, 47), top, 3)) << "enabled " << enabled;
    }

    // A disabled pointer is drawn in the unlit colour.
    const auto upright = drawRotary (0.5f);
    EXPECT_TRUE (coloursMatch (upright.getPixelAt (150, 100), unlit, 3));
}

namespace
{
    // The String Age slider as the window lays it out, painted without its own
    // clip onto a canvas with room around it, so that nothing it draws is lost.
    struct StringAgeThumb : testing::Test
    {
        // The destructor body runs before the members are destroyed, so the processor is told
        // about the editor's removal while the editor still exists.
        ~StringAgeThumb() override { processor.editorBeingDeleted (editor.get()); }

        // This reaches the String Age slider inside the editor, where the editor's layout has
        // already placed and sized it.
        juce::Slider& slider() { return SkinTestAccess::stringAgeSlider (*editor); }

        juce::Image paintUnclipped()
        {
            juce::Image canvas (juce::Image::ARGB, slider().getWidth() + 2 * room, slider().getHeight() + 2 * room, true);
            juce::Graphics g (canvas);
            // The canvas is widened by room on every side and the origin is shifted, so the
            // slider's (0, 0) lands at (64, 64). Calling paint directly skips the component's own
            // clipping.
            g.setOrigin (room, room);
            slider().paint (g);
            return canvas;
        }

        // Painted pixels that fall outside the region, given in the slider's coordinates.
        static int pixelsOutside (const juce::Image& canvas, juce::Rectangle<int> region)
        {
            int count = 0;
            for (int y = 0; y < canvas.getHeight(); ++y)
                for (int x = 0; x < canvas.getWidth(); ++x)
                    if (! region.contains (x - room, y - room) && canvas.getPixelAt (x, y).getAlpha() > 0)
                        ++count;
            return count;
        }

        static constexpr int room = 64;
        // 656 × 500 is about 0.8 of 820 × 626, and 1640 × 1252 is exactly double it.
        const juce::Point<int> sizes[3] { { 656, 500 }, { 820, 626 }, { 1640, 1252 } };
        CorvalentaAudioProcessor processor;
        // The editor is declared after the processor, so it is constructed with a processor that
        // already exists.
        std::unique_ptr<CorvalentaAudioProcessorEditor> editor = std::make_unique<CorvalentaAudioProcessorEditor> (processor);
    };
}

TEST_F (StringAgeThumb, ImageThumbStaysWholeInsideTheSliderAtBothEndsAtEverySize)
{
    for (const auto size : sizes)
    {
        editor->setSize (size.x, size.y);

        for (const auto value : { 0.0, 1.0 })
        {
            // Values 0 and 1 put the thumb at the two ends, where it is most likely to spill past
            // the slider.
            slider().setValue (value);
            EXPECT_EQ (0, pixelsOutside (paintUnclipped(), slider().getLocalBounds()))
                << size.x << " x " << size.y << " at " << value;
        }
    }
}

TEST_F (StringAgeThumb, FallbackThumbAndItsGlowStayInsideTheSliderEndsAtEverySize)
{
    // With the images dropped, the vector thumb and its glow are drawn instead.
    SkinTestAccess::dropImages (SkinTestAccess::lookAndFeel (*editor));

    for (const auto size : sizes)
    {
        editor->setSize (size.x, size.y);

        // The glow is taller than the slider, so only the ends are checked.
        const auto columns = slider().getLocalBounds().withTop (-room).withBottom (slider().getHeight() + room);

        for (const auto value : { 0.0, 1.0 })
        {
            slider().setValue (value);
            EXPECT_EQ (0, pixelsOutside (paintUnclipped(), columns)) << size.x << " x " << size.y << " at " << value;
        }
    }
}

TEST_F (StringAgeThumb, FillStillEndsUnderTheThumbCentre)
{
    auto& lookAndFeel = SkinTestAccess::lookAndFeel (*editor);
    const auto thumbImage = juce::ImageCache::getFromMemory (BinaryData::slider_thumb_png, BinaryData::slider_thumb_pngSize);
    // This fully transparent thumb lets the fill be seen where the real thumb would cover it.
    const auto clearThumb = solidImage (juce::Colours::transparentBlack, 8, 8);

    for (const auto size : sizes)
    {
        editor->setSize (size.x, size.y);
        slider().setValue (1.0);
        const auto where = testing::Message() << size.x << " x " << size.y;

        // The thumb's extent, from the rows above the track where only the thumb draws.
        const auto withThumb = paintUnclipped();
        auto left = withThumb.getWidth(), right = -1;
        // The rows in the top quarter lie above the track, so only the thumb's pixels appear
        // there, which gives its horizontal extent.
        for (int y = room; y < room + slider().getHeight() / 4; ++y)
            for (int x = 0; x < withThumb.getWidth(); ++x)
                if (withThumb.getPixelAt (x, y).getAlpha() > 0)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                }

        // The end of the fill, seen through a thumb that draws nothing.
        SkinTestAccess::setSliderImages (lookAndFeel, {}, clearThumb);
        const auto withoutThumb = paintUnclipped();
        // The real thumb is put back so the next size is measured with it.
        SkinTestAccess::setSliderImages (lookAndFeel, {}, thumbImage);

        auto fillEnd = -1;
        for (int x = 0; x < withoutThumb.getWidth(); ++x)
            if (looksAccent (withoutThumb.getPixelAt (x, room + slider().getHeight() / 2)))
                fillEnd = x + 1;

        // Because right is inclusive, (left + right + 1) / 2 is the thumb's centre: for columns
        // 100 to 139 it gives 120. Both values are in canvas coordinates, so room cancels out.
        EXPECT_NEAR ((float) (left + right + 1) * 0.5f, (float) fillEnd, 1.0f) << where;
    }
}

TEST (KnobFace, LooksTheSameAwayFromThePointerWhateverTheValue)
{
    CorvalentaLookAndFeel lookAndFeel;
    juce::Slider knob;
    const auto pi = juce::MathConstants<float>::pi;
    constexpr int size = 300; // face radius 105, cut to a circle of radius 98.8 about (150, 150)

    const auto draw = [&] (float proportion)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        // The same angles as SliderDrawing are used, so the pointer stands at 216° at proportion 0
        // and at 144° at proportion 1.
        lookAndFeel.drawRotarySlider (g, 0, 0, size, size, proportion, 1.2f * pi, 2.8f * pi, knob);
        return image;
    };

    // The mean brightness of each 15 degree sector of the face inside the ticks.
    constexpr int sectors = 24;
    const auto sectorMeans = [] (const juce::Image& image)
    {
        std::array<double, sectors> sum {}, count {};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const juce::Point<float> offset ((float) x + 0.5f - 150.0f, (float) y + 0.5f - 150.0f);
                const auto radius = offset.getDistanceFromOrigin();
                // The ring from 10 to 96 px stays inside the 98.8 clip circle and away from the
                // centre.
                if (radius < 10.0f || radius > 96.0f)
                    continue;

                // atan2(x, −y) is 0 straight up and grows clockwise. Adding π shifts it to the
                // range 0 to 2π, with 0 straight down, so sector 0 starts at the bottom.
                const auto angle = std::atan2 (offset.x, -offset.y) + juce::MathConstants<float>::pi;
                // The clamp keeps an angle of exactly 2π in the last sector instead of one past
                // it.
                const auto sector = juce::jlimit (0, sectors - 1, (int) (angle / juce::MathConstants<float>::twoPi * sectors));
                sum[(size_t) sector] += image.getPixelAt (x, y).getPerceivedBrightness() * 255.0;
                count[(size_t) sector] += 1.0;
            }

        std::array<double, sectors> means {};
        for (size_t i = 0; i < means.size(); ++i)
            means[i] = sum[i] / count[i];
        return means;
    };

    // The pointer stands at 216 degrees at the minimum and at 144 at the maximum;
    // its glow keeps away from the sectors compared.
    const auto atMinimum = sectorMeans (draw (0.0f));
    const auto atMaximum = sectorMeans (draw (1.0f));

    for (int i = 0; i < sectors; ++i)
    {
        // This maps sector i back to degrees from the top: sector 0 is centred at −172.5° and
        // sector 23 at 172.5°.
        const auto degrees = (float) i * 15.0f + 7.5f - 180.0f; // sector centre, 0 pointing up
        const auto fromPointers = juce::jmin (std::abs (degrees - 144.0f), std::abs (degrees + 144.0f));
        // Sectors whose centres lie within 45° of either pointer position, ±144°, are skipped so
        // that the pointer and its glow do not affect the comparison.
        if (fromPointers < 45.0f)
            continue;

        // The brushed grain turns with the face, but it averages out over a sector.
        EXPECT_NEAR (atMinimum[(size_t) i], atMaximum[(size_t) i], 4.0) << "sector at " << degrees << " degrees";
    }
}
