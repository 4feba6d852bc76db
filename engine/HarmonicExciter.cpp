/*
 * Adds softly saturated highs back to each sample. A one-pole high-pass per channel feeds a tanh
 * whose drive and level follow the smoothed amount, and each channel's filter state lives in two
 * vectors.
 */
#include "HarmonicExciter.h"

#include "StageHelpers.h"

namespace
{
float excite (float x, float amount, float highPassCoeff, float& previousInput, float& highPassState)
{
    const auto highs = ((x + highPassState) - previousInput) * highPassCoeff;
    previousInput = x;
    highPassState = highs;

    // At amount 0.5 the drive is 2.5 and tanh(2.5·highs)·0.15 is added; at amount 0 nothing is
    // added.
    return ((std::tanh ((amount * 3.0f + 1.0f) * highs) * amount) * 0.3f) + x;
}
} // namespace

void HarmonicExciter::prepare (double newSampleRate, int numChannels)
{
    sampleRate = newSampleRate;
    previousInput.assign ((size_t) numChannels, 0.0f);
    highPassState.assign ((size_t) numChannels, 0.0f);
    updateCoefficients();
    amount.reset (sampleRate, 0.02);
}

void HarmonicExciter::reset()
{
    // Clearing both states keeps a restart from carrying an old step into the high-pass.
    std::fill (previousInput.begin(), previousInput.end(), 0.0f);
    std::fill (highPassState.begin(), highPassState.end(), 0.0f);
}

void HarmonicExciter::setInstrument (bool bass)
{
    isBass = bass;
    updateCoefficients();
}

void HarmonicExciter::updateCoefficients()
{
    const auto cutOff = isBass ? 800.0 : 2000.0;
    // RC high-pass coefficient: at 44100 Hz with the 2000 Hz cut-off, rc ≈ 7.96e-5 and the
    // coefficient ≈ 0.778.
    const auto rc = 1.0 / (cutOff * 6.283185307179586);
    highPassCoeff = (float) (rc / (1.0 / sampleRate + rc));
}

void HarmonicExciter::process (const juce::dsp::AudioBlock<float>& block)
{
    if (isSettledAtZero (amount))
        return;

    processChannels (
        block, amount, currentAmount,
        [k = highPassCoeff] (float x, float a, float& previousOfChannel, float& highPassOfChannel)
        { return excite (x, a, k, previousOfChannel, highPassOfChannel); },
        previousInput, highPassState);
}

float HarmonicExciter::processSample (int channel, float x)
{
    const auto ch = (size_t) channel;
    return excite (x, currentAmount, highPassCoeff, previousInput[ch], highPassState[ch]);
}
