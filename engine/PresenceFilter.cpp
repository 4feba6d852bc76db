#include "PresenceFilter.h"

#include "StageHelpers.h"

void PresenceFilter::prepare (const juce::dsp::ProcessSpec& settings)
{
    sampleRate = settings.sampleRate;

    const auto numChannels = (size_t) settings.numChannels;
    if (channelFilters.size() > numChannels)
        channelFilters.erase (channelFilters.begin() + (std::ptrdiff_t) numChannels, channelFilters.end());
    while (channelFilters.size() < numChannels)
        channelFilters.emplace_back (coefficients);
    reset();

    amount.reset (sampleRate, 0.05);
    updateCoefficients();
    coefficientsDirty = false;
}

void PresenceFilter::reset()
{
    for (auto& channelFilter : channelFilters)
        channelFilter.reset();
}

void PresenceFilter::setAmount (float value)
{
    setTargetUnlessApproximatelyEqual (amount, value);
}

void PresenceFilter::setInstrument (bool bass)
{
    if (bass != isBass)
    {
        isBass = bass;
        coefficientsDirty = true;
    }
}

void PresenceFilter::updateCoefficients()
{
    const auto nyquist = sampleRate / 2.0;
    const auto shelfCutOff = isBass ? 2500.0f : 5000.0f;
    const auto fullAmountGainDb = isBass ? 5.0f : 6.0f;
    const auto gain = juce::Decibels::decibelsToGain (fullAmountGainDb * amount.getCurrentValue());

    // As the cut-off nears Nyquist both poles of the shelf close in on z = -1,
    // and in single precision they reach the unit circle before the cut-off
    // reaches Nyquist: the cosine of the angle rounds to -1 within 2.4e-4 rad
    // of pi, and one rounding step of a coefficient moves a pole pair at -1
    // by up to 3.5e-4. So at low sample rates the cut-off goes no higher than
    // 99 % of Nyquist, which keeps the poles about 0.02 inside the circle at
    // any rate: far more than rounding can move them, and any ringing decays
    // by a factor e within some fifty samples.
    const auto highestCutOff = (float) (nyquist * 0.99);
    const auto cutOff = std::min (shelfCutOff, highestCutOff);

    // Written into the shared set in place: every channel filter picks the new
    // shelf up at its next sample and nothing is allocated.
    *coefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (sampleRate, cutOff, 0.707f, gain);
}

void PresenceFilter::process (const juce::dsp::AudioBlock<float>& block)
{
    const auto wasRamping = amount.isSmoothing();
    amount.skip ((int) block.getNumSamples());

    if (coefficientsDirty || wasRamping)
    {
        updateCoefficients();
        coefficientsDirty = false;
    }

    jassert (block.getNumChannels() <= channelFilters.size());

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
    {
        auto channelBlock = block.getSingleChannelBlock (channel);
        channelFilters[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
    }

    resetChannelsThatWentNonFinite (block);
}

// A NaN or infinity from upstream would stay in the filter state for good.
// The channel filters keep their state to themselves, but the feedback carries
// a non-finite state into every later output, so the last sample of each
// channel tells whether the state is still finite. Checked once per block so
// that finite audio pays nothing per sample; only the spoilt channel starts
// again from rest, the others carry on untouched.
void PresenceFilter::resetChannelsThatWentNonFinite (const juce::dsp::AudioBlock<float>& block)
{
    const auto numSamples = block.getNumSamples();

    if (numSamples == 0)
        return;

    for (size_t channel = 0; channel < block.getNumChannels(); ++channel)
        if (! std::isfinite (block.getSample ((int) channel, (int) numSamples - 1)))
            channelFilters[channel].reset();
}
