#include "DrawingHelpers.h"

namespace
{
    const juce::Colour panelMarker { 0xff000000 }, logoMarker { 0xffffffff };

    // An editor as a host opens it, with helpers that paint only the editor's own
    // layer (panel, strings, logo) or the whole window with its children.
    struct PanelPainting : testing::Test
    {
        ~PanelPainting() override { processor.editorBeingDeleted (editor.get()); }

        juce::Image paintPanel (int width, int height)
        {
            editor->setSize (width, height);
            juce::Image image (juce::Image::ARGB, width, height, true);
            juce::Graphics g (image);
            editor->paint (g);
            return image;
        }

        void setArtwork (const juce::Image& panel, const juce::Image& logo)
        {
            SkinTestAccess::panelImage (*editor) = panel;
            SkinTestAccess::logoImage (*editor) = logo;
        }

        CorvalentaAudioProcessor processor;
        std::unique_ptr<CorvalentaAudioProcessorEditor> editor = std::make_unique<CorvalentaAudioProcessorEditor> (processor);
    };

    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }
}

TEST_F (PanelPainting, VectorPanelKeepsItsScrewsAndCornersAtFixedSizeAtAnyWindowSize)
{
    setArtwork ({}, {});

    for (const auto size : { juce::Point<int> (656, 500), juce::Point<int> (820, 626), juce::Point<int> (1640, 1252) })
    {
        const auto image = paintPanel (size.x, size.y);
        const auto where = testing::Message() << size.x << " x " << size.y;

        // Outside the rounded corners nothing is painted.
        EXPECT_EQ (0, image.getPixelAt (0, 0).getAlpha()) << where;
        EXPECT_EQ (0, image.getPixelAt (size.x - 1, size.y - 1).getAlpha()) << where;

        // Lighter at the top than at the bottom.
        const auto top = image.getPixelAt (size.x / 2, 20);
        EXPECT_TRUE (coloursMatch (top, juce::Colour (0xff2a2d32), 3)) << where;
        EXPECT_GT (brightness (top), brightness (image.getPixelAt (size.x / 2, size.y - 20)) + 60) << where;

        // Each screw is 9 px across, centred 15 px in from its corner: bright 3.5 px
        // up-left of its centre, plain panel 6.5 px to either side.
        for (const auto centre : { juce::Point<int> (15, 15), juce::Point<int> (size.x - 15, 15),
                                   juce::Point<int> (15, size.y - 15), juce::Point<int> (size.x - 15, size.y - 15) })
        {
            const auto panel = image.getPixelAt (centre.x - 7, centre.y);
            EXPECT_GT (brightness (image.getPixelAt (centre.x - 3, centre.y - 3)), brightness (panel) + 60)
                << where << " screw at " << centre.toString();
            EXPECT_TRUE (coloursMatch (image.getPixelAt (centre.x + 6, centre.y), panel, 4))
                << where << " screw at " << centre.toString();
            EXPECT_TRUE (coloursMatch (image.getPixelAt (centre.x, centre.y + 6), image.getPixelAt (centre.x, centre.y + 8), 4))
                << where << " screw at " << centre.toString();
        }
    }
}

TEST_F (PanelPainting, ArtworkIsStretchedOverTheWholeWindowWithNothingElse)
{
    // Four coloured quadrants, to see the picture stretched rather than placed.
    juce::Image quadrants (juce::Image::ARGB, 2, 2, false);
    quadrants.setPixelAt (0, 0, juce::Colours::red);
    quadrants.setPixelAt (1, 0, juce::Colours::lime);
    quadrants.setPixelAt (0, 1, juce::Colours::blue);
    quadrants.setPixelAt (1, 1, juce::Colours::yellow);
    setArtwork (quadrants, {});

    const auto image = paintPanel (1640, 1252);

    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 0), juce::Colours::red));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (15, 15), juce::Colours::red)) << "no screw";
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1639, 0), juce::Colours::lime));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (0, 1251), juce::Colours::blue));
    EXPECT_TRUE (coloursMatch (image.getPixelAt (1624, 1236), juce::Colours::yellow)) << "no screw";
}

TEST_F (PanelPainting, LogoIsCentredInItsAreaAtFullStrengthOrLeftOut)
{
    const struct
    {
        juce::Image panel, logo;
        juce::Colour panelColour;
    } cases[] = {
        { solidImage (panelMarker), solidImage (logoMarker, 592, 380), panelMarker },
        { {}, solidImage (logoMarker, 592, 380), juce::Colour (0xff2a2d32) },
        { solidImage (panelMarker), {}, panelMarker },
    };

    for (const auto& c : cases)
    {
        setArtwork (c.panel, c.logo);
        const auto image = paintPanel (820, 626);
        const auto where = testing::Message() << "panel valid " << c.panel.isValid() << " logo valid " << c.logo.isValid();
        const auto logo = c.logo.isValid() ? logoMarker : c.panelColour;

        // (387, 23, 46, 32) holds the logo 46 wide and about 29.5 high, centred.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (410, 39), logo)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (387, 39), logo)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (432, 25), logo)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (386, 39), c.panelColour, 3)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (433, 39), c.panelColour, 3)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (410, 23), c.panelColour, 3)) << where;
        EXPECT_TRUE (coloursMatch (image.getPixelAt (410, 54), c.panelColour, 3)) << where;
    }
}

TEST_F (PanelPainting, StringsRepeatExactlyAndStayInsideTheirArea)
{
    for (const auto width : { 820, 1640 })
    {
        const auto height = width * 626 / 820;
        // Artwork of the window's own size is drawn unscaled, so its edges stay exact.
        setArtwork (solidImage (panelMarker, width, height), {});
        const auto first = paintPanel (width, height);
        const auto second = paintPanel (width, height);
        const auto area = editor->getStringsArea();
        auto drawnInside = 0;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto pixel = first.getPixelAt (x, y);
                ASSERT_EQ (pixel, second.getPixelAt (x, y)) << "differs between paints at " << x << ", " << y;

                if (area.contains (x, y))
                    drawnInside += pixel != panelMarker ? 1 : 0;
                else
                    ASSERT_EQ (panelMarker, pixel) << "drawn outside the area at " << x << ", " << y;
            }

        EXPECT_GT (drawnInside, area.getWidth() * 5) << width;
    }

    // At the design size the two highlights cross x 499 at about y 252.7 (turned
    // 3 degrees up to the right) and y 292.4 (2 degrees down); the strings
    // alone are much fainter.
    const auto image = paintPanel (820, 626);
    EXPECT_GT (image.getPixelAt (499, 252).getGreen(), 80);
    EXPECT_GT (image.getPixelAt (499, 292).getGreen(), 80);
    EXPECT_LT (image.getPixelAt (499, 271).getGreen(), 60);
}

TEST_F (PanelPainting, WindowPaintsCompletelyWithEveryImageMissing)
{
    setArtwork ({}, {});
    SkinTestAccess::dropImages (SkinTestAccess::lookAndFeel (*editor));
    editor->setSize (820, 626);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());

    // BYPASS (708, 24, 78, 30) is off: the plain fallback body.
    EXPECT_TRUE (coloursMatch (image.getPixelAt (712, 39), CorvalentaLookAndFeel::trackColour));
    // A / B (626, 24, 70, 30) is always lit: accent rings.
    EXPECT_TRUE (looksAccent (image.getPixelAt (626, 39)));
    // The SPARK knob (82, 477, 60, 60) at its default shows its pointer and ticks.
    EXPECT_GT (countLitTicks (image, { 112.0f, 507.0f }, 24.2f), 0);
}

TEST_F (PanelPainting, MixKnobTicksGoDarkInDeltaMode)
{
    setArtwork ({}, {});
    editor->setSize (820, 626);

    for (const auto delta : { false, true })
    {
        auto* monitorMode = processor.apvts.getParameter ("monitorMode");
        monitorMode->setValueNotifyingHost (delta ? 1.0f : 0.0f);
        static_cast<juce::Timer&> (*editor).timerCallback();

        // The MIX knob (694, 342, 52, 52) at its default 100 %: ticks at radius 18.9 to 22.
        const auto image = editor->createComponentSnapshot ({ 694, 342, 52, 52 });
        EXPECT_EQ (delta ? 0 : 11, countLitTicks (image, { 26.0f, 26.0f }, 20.5f)) << "delta " << delta;
    }
}
