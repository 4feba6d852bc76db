#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <utility>
#include <vector>

// Small pieces that the per-sample loops of the audio path have in common.

// One-pole smoothing coefficient for a time constant; the sample count is
// formed in double, the rest is single precision like the audio path.
inline float onePoleCoefficient (double sampleRate, double seconds)
{
    const auto samples = (float) (sampleRate * seconds);
    return std::exp (-1.0f / samples);
}

// A new target approximately equal to the current one changes nothing, so
// that a host's float rounding of an unchanged setting never restarts a ramp.
inline void setTargetUnlessApproximatelyEqual (juce::SmoothedValue<float>& ramp, float target)
{
    if (! juce::approximatelyEqual (target, ramp.getTargetValue()))
        ramp.setTargetValue (target);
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

// Lets each group of channels run through the block with its own copy of a
// ramp, one step per sample index, so that a channel's loop never waits on
// another's; every sample sees the value it would see going sample by sample
// across all channels, and the ramp ends where one pass through the block
// leaves it (also when there are no channels at all).
template <typename RunGroup>
void replayRampPerChannelGroup (juce::SmoothedValue<float>& ramp, size_t numChannels, size_t numSamples,
                                size_t groupSize, RunGroup&& runGroup)
{
    auto copy = ramp;

    for (size_t channel = 0; channel < numChannels; channel += groupSize)
    {
        copy = ramp;
        runGroup (channel, copy);
    }

    if (numChannels == 0)
        for (size_t i = 0; i < numSamples; ++i)
            copy.getNextValue();

    ramp = copy;
}

// Runs a per-sample law, law (x, amount, memories...), over the block in place,
// channels in pairs, and then mends any memory that went non-finite.
template <typename Law, typename... Memories>
void processChannels (const juce::dsp::AudioBlock<float>& block, juce::SmoothedValue<float>& amount,
                      float& currentAmount, Law&& law, Memories&... memories)
{
    const auto numChannels = block.getNumChannels();
    const auto memoryIndices = std::index_sequence_for<Memories...>();

    replayRampPerChannelGroup (amount, numChannels, block.getNumSamples(), 2,
                               [&] (size_t channel, juce::SmoothedValue<float>& ramp)
                               {
                                   if (channel + 1 < numChannels)
                                       detail::processChannelGroup<2> (block, channel, ramp, law, memoryIndices, memories...);
                                   else
                                       detail::processChannelGroup<1> (block, channel, ramp, law, memoryIndices, memories...);
                               });

    currentAmount = amount.getCurrentValue();
    clearNonFiniteChannels (memories...);
}
