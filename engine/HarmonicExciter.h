#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Second stage of the chain: high-passes each channel, saturates the highs
// softly and adds them back, which brings back the upper harmonics. The
// cut-off follows the instrument (2000 Hz guitar, 800 Hz bass).
class HarmonicExciter
{
public:
    void prepare (double newSampleRate, int numChannels);
    void reset();
    void setInstrument (bool bass);
    void updateCoefficients();
    void process (const juce::dsp::AudioBlock<float>& block);
    float processSample (int channel, float x);

    float getHighPassCoefficient() const noexcept { return highPassCoeff; }

private:
    double sampleRate = 44100.0;
    bool isBass = false;
    float currentAmount = 0.5f;

public:
    // Shimmer, 0..1; the processor sets its target once per block.
    juce::SmoothedValue<float> amount { 0.5f };

private:
    float highPassCoeff = 0.0f;
    std::vector<float> previousInput;
    std::vector<float> highPassState;
};
