/*
 * Runs a polled level meter: a timer reads the level, updates the held peak and repaints. paint
 * then draws a gradient bar for the level and a white line for the peak, both mapped to height
 * through levelToProportion.
 */
#include "LevelMeter.h"

#include "CorvalentaLookAndFeel.h"

namespace
{
constexpr float floorDb = -60.0f;
constexpr int peakHoldLength = 30;
constexpr float peakFallPerTick = 0.5f;
constexpr float outlineCorner = 8.0f;
}

LevelMeter::LevelMeter (LevelSource source)
    : levelSource (std::move (source))
{
    // 33 ms gives about 30 polls a second, so the 30-tick hold keeps a peak for roughly one second
    // before it falls 0.5 dB per tick, about 15 dB a second.
    startTimer (33);
}

LevelMeter::~LevelMeter()
{
    stopTimer();
}

float LevelMeter::levelToProportion (float dB) const
{
    // Linear in dB over a 60 dB range: -30 dB gives 0.5, anything at or below -60 gives 0, and
    // anything at or above 0 gives 1.
    return juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
}

void LevelMeter::timerCallback()
{
    // With no source the meter reads the floor, so the bar stays empty.
    const auto level = levelSource ? levelSource() : floorDb;
    levelDb = level;

    // An equal level also restarts the hold, so a steady signal keeps the peak where it is.
    if (level >= peakDb)
    {
        peakDb = level;
        peakHoldTicks = 0;
    }
    else if (++peakHoldTicks > peakHoldLength)
    {
        peakDb = juce::jmax (peakDb - peakFallPerTick, floorDb);
        peakHoldTicks = peakHoldLength + 1; // keeps counting from overflowing during long silences
    }

    repaint();
}

void LevelMeter::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colour (0xff040609));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, outlineCorner);

    const auto innerHeight = juce::jmax (h - 4.0f, 0.0f);
    // For h = 100 the inner height is 96, and a -30 dB level puts the bar's top at 50 with a
    // height of 48 above the 2-pixel bottom inset.
    const auto barTop = h - 2.0f - innerHeight * levelToProportion (levelDb);
    const juce::Rectangle<float> bar (2.0f, barTop, juce::jmax (w - 4.0f, 0.0f),
                                      juce::jmax (2.0f + innerHeight - barTop, 0.0f));

    if (bar.getWidth() > 0.0f && bar.getHeight() > 0.0f)
    {
        juce::ColourGradient gradient (CorvalentaLookAndFeel::accentColour, 0.0f, h,
                                       juce::Colour (0xffff565b), 0.0f, 0.0f, false);
        gradient.addColour (0.75, juce::Colour (0xffd6e447));
        g.setGradientFill (gradient);
        g.fillRoundedRectangle (bar, 4.8f);
    }

    const juce::Rectangle<float> outline (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f));

    {
        // The peak line travels over the inner area, so it is whole at both ends of the
        // scale, and is cut to the inside of the outline where the corners round off.
        const juce::Graphics::ScopedSaveState savedState (g);
        juce::Path inside;
        inside.addRoundedRectangle (outline.reduced (0.5f), outlineCorner - 0.5f);
        g.reduceClipRegion (inside);
        g.setColour (juce::Colours::white);
        g.fillRect (0.0f, h - 4.0f - (h - 6.0f) * levelToProportion (peakDb), w, 2.0f);
    }

    g.setColour (juce::Colour (0xff2c333b));
    g.drawRoundedRectangle (outline, outlineCorner, 1.0f);
}
