#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <utility>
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

namespace detail
{
// Runs the law over N channels side by side, their memories in locals so
// that the compiler can keep them in registers (the samples might alias the
// memory vectors); two independent recursions side by side also keep the
// processor busy while each waits for its own previous sample.
template <size_t N, typename Law, size_t... M, typename... Memories>
void processChannelGroup (const juce::dsp::AudioBlock<float>& block, size_t firstChannel, juce::SmoothedValue<float>& ramp,
                          Law& law, std::index_sequence<M...>, Memories&... memories)
{
    float* samples[N];
    float state[N][sizeof... (M)];

    for (size_t c = 0; c < N; ++c)
    {
        samples[c] = block.getChannelPointer (firstChannel + c);
        ((state[c][M] = memories[firstChannel + c]), ...);
    }

    for (size_t i = 0; i < block.getNumSamples(); ++i)
    {
        const auto a = ramp.getNextValue();

        for (size_t c = 0; c < N; ++c)
            samples[c][i] = law (samples[c][i], a, state[c][M]...);
    }

    for (size_t c = 0; c < N; ++c)
        ((memories[firstChannel + c] = state[c][M]), ...);
}
} // namespace detail

// Runs a per-sample law, law (x, amount, memories...), over the block in place
// and then mends any memory that went non-finite. Channels run in pairs, each
// pair replaying the amount ramp from its own copy, one step per sample index:
// every sample sees the amount it would see going sample by sample across all
// channels, and the amount ends where one pass through the block leaves it.
template <typename Law, typename... Memories>
void processChannels (const juce::dsp::AudioBlock<float>& block, juce::SmoothedValue<float>& amount,
                      float& currentAmount, Law&& law, Memories&... memories)
{
    const auto numChannels = block.getNumChannels();
    const auto memoryIndices = std::index_sequence_for<Memories...>();
    auto ramp = amount;

    for (size_t channel = 0; channel < numChannels; channel += 2)
    {
        ramp = amount;

        if (channel + 1 < numChannels)
            detail::processChannelGroup<2> (block, channel, ramp, law, memoryIndices, memories...);
        else
            detail::processChannelGroup<1> (block, channel, ramp, law, memoryIndices, memories...);
    }

    if (numChannels == 0)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
            ramp.getNextValue();

    amount = ramp;
    currentAmount = ramp.getCurrentValue();
    clearNonFiniteChannels (memories...);
}
