#include "HarmonicExciter.h"

#include "StageHelpers.h"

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
    const auto rc = 1.0 / (cutOff * 6.283185307179586);
    highPassCoeff = (float) (rc / (1.0 / sampleRate + rc));
}

void HarmonicExciter::process (const juce::dsp::AudioBlock<float>& block)
{
    if (isSettledAtZero (amount))
        return;

    processPerSample (block, amount, currentAmount, [this] (int channel, float x) { return processSample (channel, x); });
    clearNonFiniteChannels (previousInput, highPassState);
}

float HarmonicExciter::processSample (int channel, float x)
{
    const auto ch = (size_t) channel;
    const auto highs = ((x + highPassState[ch]) - previousInput[ch]) * highPassCoeff;
    previousInput[ch] = x;
    highPassState[ch] = highs;

    return ((std::tanh ((currentAmount * 3.0f + 1.0f) * highs) * currentAmount) * 0.3f) + x;
}
