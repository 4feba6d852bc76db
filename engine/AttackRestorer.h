#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// First stage of the chain: follows each channel's envelope with a fast
// attack and a slower release, and boosts a sample in proportion to how much
// the envelope has just risen, which brings back the pick attack.
class AttackRestorer
{
public:
    void prepare (double newSampleRate, int numChannels);
    void reset();
    void process (const juce::dsp::AudioBlock<float>& block);
    float processSample (int channel, float x);

private:
    double sampleRate = 44100.0;
    float currentAmount = 0.5f;

public:
    // Bite, 0..1; the processor sets its target once per block.
    juce::SmoothedValue<float> amount { 0.5f };

private:
    float attackCoeff = 0.0f;
    float releaseCoeff = 0.0f;
    std::vector<float> envelope;
    std::vector<float> previousEnvelope;
};
