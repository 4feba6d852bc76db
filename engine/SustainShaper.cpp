/*
 * Lifts the quiet tail of each channel with a per-channel envelope follower: each sample's
 * magnitude moves the envelope with a fast coefficient when rising and a slower one when falling.
 * Once the envelope is below -30 dB, the sample gets a boost that narrows its distance below -30
 * dB by the ratio (1 + 0.2 * amount) : 1. For example, amount 1 and an envelope at -50 dB give a
 * boost of 20 - 20 / 1.2 = 3.33 dB, so the level ends at -46.67 dB. Amount 0 gives no boost.
 * prepare must run before process or processSample, because it sizes the envelopes and sets the
 * coefficients.
 */
#include "SustainShaper.h"

#include "StageHelpers.h"

namespace
{
float shape (float x, float amount, float attackCoeff, float releaseCoeff, float& envelope)
{
    constexpr auto thresholdDb = -30.0f;

    const auto rectified = std::abs (x);
    // A rising magnitude uses the attack coefficient and a falling one uses the release
    // coefficient, so the envelope tracks onsets quickly and decays slowly.
    const auto c = rectified > envelope ? attackCoeff : releaseCoeff;
    const auto e = (1.0f - c) * rectified + c * envelope;
    envelope = e;

    // 0.0317 lies at -29.98 dB, clear of any rounding of the logarithm, so
    // louder envelopes pass without paying for it.
    if (e >= 0.0317f)
        return x;

    const auto levelDb = juce::Decibels::gainToDecibels (e);

    if (levelDb >= thresholdDb)
        return x;

    const auto belowDb = thresholdDb - levelDb;
    // belowDb / ratio is the distance left after narrowing, so boostDb is what it takes to close
    // the gap. At amount 0.5 and 10 dB below: 10 - 10 / 1.1 = 0.91 dB.
    const auto boostDb = belowDb - belowDb / (amount * 0.2f + 1.0f);

    return juce::Decibels::decibelsToGain (boostDb) * x;
}
} // namespace

void SustainShaper::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    // There is one envelope per channel, starting at 0. processSample indexes this vector by
    // channel, so channel must be below the numChannels given here.
    envelope.assign ((size_t) numChannels, 0.0f);
    attackCoeff = onePoleCoefficient (sampleRate, 0.005);
    releaseCoeff = onePoleCoefficient (sampleRate, 0.05);
    amount.reset (sampleRate, 0.02);
}

void SustainShaper::reset()
{
    std::fill (envelope.begin(), envelope.end(), 0.0f);
}

void SustainShaper::process (const juce::dsp::AudioBlock<float>& block)
{
    // While this skips blocks, the envelopes do not advance, so they resume from their last
    // values.
    if (isSettledAtZero (amount))
        return;

    processChannels (
        block, amount, currentAmount,
        [attack = attackCoeff, release = releaseCoeff] (float x, float a, float& envelopeOfChannel)
        { return shape (x, a, attack, release, envelopeOfChannel); },
        envelope);
}

float SustainShaper::processSample (int channel, float x)
{
    // This reads currentAmount as last stored and does not step the smoothed ramp.
    return shape (x, currentAmount, attackCoeff, releaseCoeff, envelope[(size_t) channel]);
}
