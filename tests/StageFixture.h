#pragma once

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <functional>

// Helpers for driving a single stage of the chain the way the processor does.

// Runs one block through a stage's process and returns the result.
template <typename Stage>
juce::AudioBuffer<float> processed (Stage& stage, juce::AudioBuffer<float> buffer)
{
    juce::dsp::AudioBlock<float> block (buffer);
    stage.process (block);
    return buffer;
}

// A buffer whose samples come from f (channel, index).
inline juce::AudioBuffer<float> makeBuffer (int numChannels, int numSamples, const std::function<float (int, int)>& f)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, f (channel, i));

    return buffer;
}

// A guitar-like note: a few harmonics decaying into a quiet tail, so that an
// envelope both rises and falls through every level of interest.
inline juce::AudioBuffer<float> decayingNote (int numChannels, int numSamples, double sampleRate, int startSample = 0)
{
    return makeBuffer (numChannels, numSamples, [=] (int channel, int i)
    {
        const auto t = (startSample + i) / sampleRate;
        const auto f = 98.0 * (channel + 2);
        const auto w = juce::MathConstants<double>::twoPi * f * t;
        return (float) (0.8 * std::exp (-6.0 * t) * (std::sin (w) + 0.4 * std::sin (3.0 * w) + 0.2 * std::sin (7.0 * w)));
    });
}

inline float singlePrecisionCoefficient (double sampleRate, double seconds)
{
    return std::exp (-1.0f / (float) (sampleRate * seconds));
}

// Runs input through the stage and checks every output sample, exactly,
// against reference[channel] (x, amount), where amount steps once per sample
// index like the stage's own ramp.
template <typename Stage, typename Reference>
void expectSampleForSample (Stage& stage, const juce::AudioBuffer<float>& input, juce::SmoothedValue<float>& amount,
                            Reference* reference, int firstSampleNumber = 0)
{
    const auto out = processed (stage, input);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto a = amount.getNextValue();
        for (int channel = 0; channel < input.getNumChannels(); ++channel)
            ASSERT_EQ (out.getSample (channel, i), reference[channel] (input.getSample (channel, i), a))
                << "sample " << firstSampleNumber + i << " channel " << channel;
    }
}
