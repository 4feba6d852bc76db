#include "LevelMeter.h"

#include "CorvalentaLookAndFeel.h"

namespace
{
constexpr float floorDb = -60.0f;
constexpr int peakHoldLength = 30;
constexpr float peakFallPerTick = 0.5f;
}

LevelMeter::LevelMeter (LevelSource source)
    : levelSource (std::move (source))
{
    startTimer (33);
}

LevelMeter::~LevelMeter()
{
    stopTimer();
}

float LevelMeter::levelToProportion (float dB) const
{
    return juce::jlimit (0.0f, 1.0f, (dB + 60.0f) / 60.0f);
}

void LevelMeter::timerCallback()
{
    const auto level = levelSource ? levelSource() : floorDb;
    levelDb = level;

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
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 8.0f);

    const auto innerHeight = juce::jmax (h - 4.0f, 0.0f);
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

    g.setColour (juce::Colours::white);
    g.fillRect (0.0f, h - h * levelToProportion (peakDb) - 1.0f, w, 2.0f);

    g.setColour (juce::Colour (0xff2c333b));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 8.0f, 1.0f);
}
