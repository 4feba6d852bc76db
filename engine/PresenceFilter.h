#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// Third stage of the chain: a high shelf that brings back the presence,
// at most +6 dB above 5000 Hz for guitar and +5 dB above 2500 Hz for bass.
// It filters every block, also at amount 0 where the shelf is flat, and moves
// its coefficients once per block while the amount ramps.
class PresenceFilter
{
public:
    void prepare (const juce::dsp::ProcessSpec& settings);
    void reset();
    void setAmount (float value);
    void setInstrument (bool bass);
    void updateCoefficients();
    void process (const juce::dsp::AudioBlock<float>& block);

    const juce::dsp::IIR::Coefficients<float>& getCoefficients() const noexcept { return *coefficients; }

private:
    void resetChannelsThatWentNonFinite (const juce::dsp::AudioBlock<float>& block);

    // One filter per channel, all reading the one shared coefficient set.
    juce::dsp::IIR::Coefficients<float>::Ptr coefficients { new juce::dsp::IIR::Coefficients<float>() };
    std::vector<juce::dsp::IIR::Filter<float>> channelFilters;
    double sampleRate = 44100.0;
    bool isBass = false;
    juce::SmoothedValue<float> amount { 0.5f };
    bool coefficientsDirty = true;
};
