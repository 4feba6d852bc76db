#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Vertical level display from -60 dB (empty) to 0 dB (full) with a peak
// line that holds for about a second and then falls slowly.
class LevelMeter : public juce::Component,
                   private juce::Timer
{
public:
    using LevelSource = std::function<float()>;

    explicit LevelMeter (LevelSource source);
    ~LevelMeter() override;

    void paint (juce::Graphics&) override;

    // One poll of the level source; the meter's own timer calls it every 33 ms.
    void timerCallback() override;

    float levelToProportion (float dB) const;

    float getLevelDb() const noexcept { return levelDb; }
    float getPeakDb() const noexcept { return peakDb; }

private:
    LevelSource levelSource;
    float levelDb = -100.0f;
    float peakDb = -100.0f;
    int peakHoldTicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};
