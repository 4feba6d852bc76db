#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Last stage of the chain: lifts the decaying tail of a note. Below -30 dB
// each channel's level range is narrowed towards -30 dB by the ratio
// (1 + 0.2 * amount) : 1, so quiet tails fall more slowly; at or above -30 dB
// the signal passes untouched.
class SustainShaper
{
public:
    void prepare (double newSampleRate, int numChannels);
    void reset();
    void process (const juce::dsp::AudioBlock<float>& block);
    float processSample (int channel, float x);

private:
    double sampleRate = 44100.0;
    float currentAmount = 0.0f;

public:
    // Bloom, 0..1; the processor sets its target once per block. Unlike the
    // other stages it starts from 0, so the first block fades the lift in.
    juce::SmoothedValue<float> amount { 0.0f };

private:
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    std::vector<float> envelope;
};
