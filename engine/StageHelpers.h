#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

// Small pieces that the per-sample stages of the chain have in common.

// One-pole smoothing coefficient for a time constant; the sample count is
// formed in double, the rest is single precision like the audio path.
inline float onePoleCoefficient (double sampleRate, double seconds)
{
    const auto samples = (float) (sampleRate * seconds);
    return std::exp (-1.0f / samples);
}

// A stage whose amount has come to rest at zero is skipped outright, leaving
// the audio untouched and its memories where they were.
inline bool isSettledAtZero (const juce::SmoothedValue<float>& amount)
{
    return ! amount.isSmoothing() && amount.getTargetValue() <= 0.0f;
}

// Runs a per-sample law over the block in place. The amount takes one ramp
// step per sample index, shared by all channels, and is handed to the law
// through currentAmount.
template <typename Law>
void processPerSample (const juce::dsp::AudioBlock<float>& block, juce::SmoothedValue<float>& amount,
                       float& currentAmount, Law&& law)
{
    const auto numChannels = block.getNumChannels();

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        currentAmount = amount.getNextValue();

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            auto& sample = block.getChannelPointer (channel)[i];
            sample = law ((int) channel, sample);
        }
    }
}

// A NaN or infinity from upstream would stay in a follower or filter memory
// for good and spoil every later sample. Checking once per block, after the
// samples have run, costs finite audio nothing per sample: any channel whose
// memories went non-finite starts again from rest.
template <typename... Memories>
void clearNonFiniteChannels (std::vector<float>& first, Memories&... others)
{
    for (size_t channel = 0; channel < first.size(); ++channel)
        if (! (std::isfinite (first[channel]) && ... && std::isfinite (others[channel])))
        {
            first[channel] = 0.0f;
            ((others[channel] = 0.0f), ...);
        }
}
