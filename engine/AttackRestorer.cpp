#include "AttackRestorer.h"

#include "StageHelpers.h"

void AttackRestorer::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    envelope.assign ((size_t) numChannels, 0.0f);
    previousEnvelope.assign ((size_t) numChannels, 0.0f);
    attackCoeff = onePoleCoefficient (sampleRate, 0.0005);
    releaseCoeff = onePoleCoefficient (sampleRate, 0.02);
    amount.reset (sampleRate, 0.02);
}

void AttackRestorer::reset()
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
    std::fill (previousEnvelope.begin(), previousEnvelope.end(), 0.0f);
}

void AttackRestorer::process (const juce::dsp::AudioBlock<float>& block)
{
    if (isSettledAtZero (amount))
        return;

    processPerSample (block, amount, currentAmount, [this] (int channel, float x) { return processSample (channel, x); });
    clearNonFiniteChannels (envelope, previousEnvelope);
}

float AttackRestorer::processSample (int channel, float x)
{
    const auto ch = (size_t) channel;
    const auto rectified = std::abs (x);
    const auto c = rectified > envelope[ch] ? attackCoeff : releaseCoeff;
    const auto e = (1.0f - c) * rectified + c * envelope[ch];
    const auto rise = e - previousEnvelope[ch];
    envelope[ch] = e;
    previousEnvelope[ch] = e;

    return x + ((std::max (rise, 0.0f) * currentAmount) * 8.0f) * x;
}
