#include "LevelMeter.h"

#include <gtest/gtest.h>

namespace
{
// A meter whose source reports whatever the test last put into `level`.
struct MeterWithSource
{
    float level = -100.0f;
    LevelMeter meter { [this] { return level; } };

    void tick (float newLevel, int times = 1)
    {
        level = newLevel;
        for (int i = 0; i < times; ++i)
            meter.timerCallback();
    }
};

const juce::Colour meterBackground (0xff040609);

juce::Image paintAt (LevelMeter& meter, int width, int height)
{
    meter.setSize (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    meter.paint (g);
    return image;
}

bool isBackground (juce::Colour c) { return c == meterBackground; }
bool isWhite (juce::Colour c) { return c == juce::Colours::white; }
bool isBar (juce::Colour c) { return ! isBackground (c) && ! isWhite (c) && c.getAlpha() == 255; }
}

TEST (LevelMeter, PeakHoldsThirtyTicksThenFallsHalfADecibelPerTickToTheFloor)
{
    MeterWithSource m;
    m.tick (-10.0f);
    EXPECT_EQ (-10.0f, m.meter.getPeakDb());

    m.tick (-100.0f, 30);
    EXPECT_EQ (-10.0f, m.meter.getPeakDb());
    EXPECT_EQ (-100.0f, m.meter.getLevelDb());

    m.tick (-100.0f);
    EXPECT_EQ (-10.5f, m.meter.getPeakDb());

    m.tick (-100.0f, 98);
    EXPECT_EQ (-59.5f, m.meter.getPeakDb());
    m.tick (-100.0f); // the 130th tick after the peak
    EXPECT_EQ (-60.0f, m.meter.getPeakDb());
    m.tick (-100.0f, 1000);
    EXPECT_EQ (-60.0f, m.meter.getPeakDb());
}

TEST (LevelMeter, EqualLevelRestartsTheHoldAndHigherLevelRaisesThePeak)
{
    MeterWithSource m;
    m.tick (-10.0f);
    m.tick (-40.0f, 20);
    m.tick (-10.0f);
    m.tick (-40.0f, 30);
    EXPECT_EQ (-10.0f, m.meter.getPeakDb());
    m.tick (-40.0f);
    EXPECT_EQ (-10.5f, m.meter.getPeakDb());

    m.tick (-3.0f);
    EXPECT_EQ (-3.0f, m.meter.getPeakDb());
}

TEST (LevelMeter, PeakBelowTheFloorJumpsToTheFloorAtItsFirstFall)
{
    MeterWithSource m;
    m.tick (-80.0f);
    m.tick (-100.0f, 30);
    EXPECT_EQ (-80.0f, m.meter.getPeakDb());
    m.tick (-100.0f);
    EXPECT_EQ (-60.0f, m.meter.getPeakDb());
}

TEST (LevelMeter, MeterWithoutSourceReadsTheFloorAndDrawsNoBar)
{
    LevelMeter meter ({});
    meter.timerCallback();
    EXPECT_EQ (-60.0f, meter.getLevelDb());
    EXPECT_EQ (-60.0f, meter.getPeakDb());

    // Background down to the peak line, which lies on the floor at y 78 and 79.
    const auto image = paintAt (meter, 19, 82);
    for (int y = 3; y < 78; ++y)
        EXPECT_TRUE (isBackground (image.getPixelAt (9, y))) << y;
}

TEST (LevelMeter, BarAndPeakLineSitWhereTheLevelsPutThemAtTheDesignSize)
{
    MeterWithSource m;

    // Fresh meter, silence: no bar at all above the peak line on the floor.
    auto image = paintAt (m.meter, 19, 82);
    for (int y = 3; y < 78; ++y)
        EXPECT_TRUE (isBackground (image.getPixelAt (9, y))) << y;

    // Peak held at -20 dB, level -30 dB: the bar covers y 41 to 80.
    m.tick (-20.0f);
    m.tick (-30.0f);
    image = paintAt (m.meter, 19, 82);
    EXPECT_TRUE (isBackground (image.getPixelAt (9, 40)));
    for (int y = 41; y < 80; ++y)
        EXPECT_TRUE (isBar (image.getPixelAt (9, y))) << y;
    EXPECT_TRUE (isBackground (image.getPixelAt (9, 80)));
    EXPECT_TRUE (isBar (image.getPixelAt (2, 60)));
    EXPECT_TRUE (isBar (image.getPixelAt (16, 60)));
    EXPECT_TRUE (isBackground (image.getPixelAt (1, 60)));

    // Peak -30 dB: a white line over the full width from y 40 to 42.
    MeterWithSource atPeak;
    atPeak.tick (-30.0f);
    image = paintAt (atPeak.meter, 19, 82);
    for (int x = 1; x < 18; ++x)
    {
        EXPECT_TRUE (isWhite (image.getPixelAt (x, 40))) << x;
        EXPECT_TRUE (isWhite (image.getPixelAt (x, 41))) << x;
        EXPECT_FALSE (isWhite (image.getPixelAt (x, 42))) << x;
        EXPECT_FALSE (isWhite (image.getPixelAt (x, 39))) << x;
    }

    // 0 dB or more fills the inner area up to the peak line at its top (y 2 and 3),
    // red at the top, accent at the bottom.
    m.tick (6.0f);
    image = paintAt (m.meter, 19, 82);
    EXPECT_TRUE (isWhite (image.getPixelAt (9, 2)));
    EXPECT_TRUE (isWhite (image.getPixelAt (9, 3)));
    const auto top = image.getPixelAt (9, 4);
    const auto bottom = image.getPixelAt (9, 79);
    EXPECT_GT (top.getRed(), top.getGreen());
    EXPECT_GT (bottom.getGreen(), bottom.getRed());
    EXPECT_NEAR (0x80, bottom.getRed(), 8);
}

namespace
{
// Whether no part of the pixel lies inside the outline's inner edge, a 1 px
// stroke on the rounded rectangle (0.5, 0.5, w - 1, h - 1) with corner 8.
bool whollyOutsideTheOutline (int x, int y, int width, int height)
{
    juce::Path inside;
    inside.addRoundedRectangle (1.0f, 1.0f, (float) width - 2.0f, (float) height - 2.0f, 7.5f);

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (inside.contains ((float) x + 0.125f + 0.25f * (float) i, (float) y + 0.125f + 0.25f * (float) j))
                return false;

    return true;
}
}

TEST (LevelMeter, PeakLineStaysInsideTheOutlineAtBothEndsAtEverySize)
{
    // The meter at the smallest, the design and the largest window size.
    for (const auto size : { juce::Point<int> (15, 66), juce::Point<int> (19, 82), juce::Point<int> (38, 164) })
    {
        const auto w = size.x, h = size.y;

        // Outside the outline a meter must look the same as one whose peak is mid-scale.
        MeterWithSource midScale;
        midScale.tick (-30.0f);
        midScale.tick (-100.0f);
        const auto reference = paintAt (midScale.meter, w, h);

        MeterWithSource idle, nearFullScale;
        nearFullScale.tick (0.0f);
        nearFullScale.tick (-100.0f);

        const struct
        {
            LevelMeter& meter;
            int lineRow;
        } cases[] = { { idle.meter, h - 3 }, { nearFullScale.meter, 3 } };

        for (const auto& c : cases)
        {
            const auto image = paintAt (c.meter, w, h);
            const auto where = testing::Message() << w << " x " << h << ", peak " << c.meter.getPeakDb() << " dB";

            EXPECT_TRUE (isWhite (image.getPixelAt (w / 2, c.lineRow))) << where;

            int strayPixels = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (whollyOutsideTheOutline (x, y, w, h) && image.getPixelAt (x, y) != reference.getPixelAt (x, y))
                        ++strayPixels;

            EXPECT_EQ (0, strayPixels) << where;
        }
    }
}
