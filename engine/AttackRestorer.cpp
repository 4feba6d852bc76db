/*
 * Sharpens attacks: a per-channel envelope follower tracks how much the envelope rose on each
 * sample, and the sample is boosted in proportion to that rise and to a smoothed amount.
 */
#include "AttackRestorer.h"

#include "StageHelpers.h"

namespace
{
float restore (float x, float amount, float attackCoeff, float releaseCoeff, float& envelope, float& previousEnvelope)
{
    const auto rectified = std::abs (x);
    // Uses the 0.5 ms coefficient while the rectified input is above the envelope, and the 20 ms
    // one otherwise.
    const auto c = rectified > envelope ? attackCoeff : releaseCoeff;
    const auto e = (1.0f - c) * rectified + c * envelope;
    const auto rise = e - previousEnvelope;
    envelope = e;
    previousEnvelope = e;

    // The gain is 1 + 8 * amount * rise and never drops below 1, because a falling envelope counts
    // as zero: a rise of 0.01 with an amount of 0.5 gives 1.04.
    return x + ((std::max (rise, 0.0f) * amount) * 8.0f) * x;
}
} // namespace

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
    // The whole block is skipped while the amount is settled at zero, which also leaves the
    // envelopes untouched.
    if (isSettledAtZero (amount))
        return;

    processChannels (
        block, amount, currentAmount,
        [attack = attackCoeff, release = releaseCoeff] (float x, float a, float& envelopeOfChannel, float& previousOfChannel)
        { return restore (x, a, attack, release, envelopeOfChannel, previousOfChannel); },
        envelope, previousEnvelope);
}

float AttackRestorer::processSample (int channel, float x)
{
    // channel must be below the count passed to prepare. The last stored currentAmount is used and
    // the smoothing is not advanced.
    const auto ch = (size_t) channel;
    return restore (x, currentAmount, attackCoeff, releaseCoeff, envelope[ch], previousEnvelope[ch]);
}
