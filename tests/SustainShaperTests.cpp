/*
 * Checks the sustain shaper against a plain one-channel copy of its law. That law is a peak
 * envelope follower with 5 ms attack and 50 ms release, plus a boost below -30 dB that grows with
 * the envelope's distance under the threshold. preparedShaper settles the amount with no ramp, so
 * steady gains can be read from one-second buffers. The last test leaves the amount to ramp from
 * zero and compares every sample.
 */
#include "StageFixture.h"
#include "SustainShaper.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;

// The law written out plainly for one channel, to compare against sample for sample.
struct SustainReference
{
    float attackCoeff = singlePrecisionCoefficient (sampleRate, 0.005);
    float releaseCoeff = singlePrecisionCoefficient (sampleRate, 0.05);
    float envelope = 0.0f;

    float operator() (float x, float amount)
    {
        const auto r = std::abs (x);
        const auto c = r > envelope ? attackCoeff : releaseCoeff;
        envelope = (1.0f - c) * r + c * envelope;

        // Silence and anything under -100 dB are held at -100 dB, so the boost stops growing
        // there.
        const auto level = envelope > 0.0f ? std::max (20.0f * std::log10 (envelope), -100.0f) : -100.0f;
        if (level >= -30.0f)
            return x;

        const auto d = -30.0f - level;
        // Boost in dB. With amount 1 and the envelope at -60 dB, d = 30 and g = 30 - 30 / 1.2 = 5.
        // At the -100 dB floor, g = 70 - 70 / 1.2 ≈ 11.667, which is why the -130 dB case expects
        // the same value.
        const auto g = d - d / (amount * 0.2f + 1.0f);
        return (g > -100.0f ? std::pow (10.0f, g * 0.05f) : 0.0f) * x;
    }
};

SustainShaper preparedShaper (float settledAmount)
{
    SustainShaper stage;
    stage.prepare (sampleRate, 2);
    // Setting current and target together means no ramp, so the amount is fixed from the first
    // sample.
    stage.amount.setCurrentAndTargetValue (settledAmount);
    return stage;
}
} // namespace

TEST (SustainShaper, LiftsQuietEnvelopesByTheWorkedAmounts)
{
    struct Case { float amount; float levelDb; float boostDb; };

    for (const auto& c : { Case { 1.0f, -40.0f, 1.667f }, Case { 1.0f, -60.0f, 5.0f }, Case { 1.0f, -90.0f, 10.0f },
                           Case { 1.0f, -100.0f, 11.667f }, Case { 1.0f, -130.0f, 11.667f },
                           Case { 0.5f, -60.0f, 2.727f }, Case { 0.5f, -100.0f, 6.364f },
                           Case { 1.0f, -29.999f, 0.0f }, Case { 1.0f, -20.0f, 0.0f } })
    {
        // A long steady input brings the envelope to its level.
        auto stage = preparedShaper (c.amount);
        const auto level = juce::Decibels::decibelsToGain (c.levelDb, -200.0f);
        const auto out = processed (stage, makeBuffer (2, 48000, [=] (int channel, int) { return channel == 0 ? level : -level; }));

        // After one second the envelope has settled, so the last sample divided by the input is
        // the steady gain.
        const auto gain = out.getSample (0, 47999) / level;
        EXPECT_NEAR (juce::Decibels::gainToDecibels (gain, -200.0f), c.boostDb, 2e-3f) << c.amount << " at " << c.levelDb << " dB";
        EXPECT_EQ (out.getSample (1, 47999), -out.getSample (0, 47999)) << "a negative sample gets the same gain";
    }
}

TEST (SustainShaper, FollowsTheLawAroundTheThresholdAndInSilence)
{
    // One sample from rest sets the envelope to (1 - attack) * |x|: sweep it
    // finely across -30 dB, where the boost must start from nothing.
    std::vector<float> inputs { 0.0f, 1.0e-9f, 0.5f, -0.5f };
    for (int step = -2000; step <= 2000; ++step)
        inputs.push_back (0.0316228f / (1.0f - singlePrecisionCoefficient (sampleRate, 0.005)) * (1.0f + (float) step * 1.0e-6f));

    for (const auto x : inputs)
    {
        auto stage = preparedShaper (1.0f);
        SustainReference reference;
        const auto out = processed (stage, makeBuffer (1, 1, [=] (int, int) { return x; }));
        // Exact equality: the stage must take the same single-precision steps as the reference.
        ASSERT_EQ (out.getSample (0, 0), reference (x, 1.0f)) << x;
    }
}

TEST (SustainShaper, FirstBlockRampsTheAmountUpFromZero)
{
    SustainShaper stage;
    stage.prepare (sampleRate, 2);
    // Only a target is set, so the amount must glide from zero over 20 ms, like the SmoothedValue
    // below.
    stage.amount.setTargetValue (0.8f);

    juce::SmoothedValue<float> amount (0.0f);
    amount.reset (sampleRate, 0.02);
    amount.setTargetValue (0.8f);
    SustainReference reference[2];

    // Quiet enough to be lifted throughout.
    const auto input = makeBuffer (2, 2048, [] (int channel, int i) { return 0.01f * std::sin (0.05f * (float) (i + 7 * channel)); });
    expectSampleForSample (stage, input, amount, reference);
}
