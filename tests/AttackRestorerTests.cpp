/*
 * Checks AttackRestorer against a plain one-channel reference. The gain is 1 + 8 * amount * (how
 * much the envelope rose this sample), with the envelope following magnitude using a fast attack
 * and a slower release. The tests cover a single unit sample from rest, ramps of the amount that
 * span uneven blocks, and steady input whose boost must die away once the envelope settles.
 */
#include "AttackRestorer.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

namespace
{
// The law written out plainly for one channel, to compare against sample for sample.
struct AttackReference
{
    float attackCoeff, releaseCoeff;
    float envelope = 0.0f;

    float operator() (float x, float amount)
    {
        const auto r = std::abs (x);
        const auto c = r > envelope ? attackCoeff : releaseCoeff;
        const auto e = (1.0f - c) * r + c * envelope;
        const auto rise = e - envelope;
        envelope = e;
        // A falling envelope adds nothing, so only onsets are boosted.
        return x + ((std::max (rise, 0.0f) * amount) * 8.0f) * x;
    }
};
} // namespace

TEST (AttackRestorer, UnitSampleFromRestGainsEightTimesTheEnvelopeRise)
{
    struct Case { double sampleRate; float expected; };

    for (const auto& c : { Case { 44100.0, 1.3547f }, Case { 48000.0, 1.3265f } })
    {
        AttackRestorer stage;
        stage.prepare (c.sampleRate, 2);
        stage.amount.setCurrentAndTargetValue (1.0f);

        // Channel 1 gets -1, so after rectification both channels follow the same envelope and
        // should get the same gain.
        const auto out = processed (stage, makeBuffer (2, 1, [] (int channel, int) { return channel == 0 ? 1.0f : -1.0f; }));

        const auto attackCoeff = singlePrecisionCoefficient (c.sampleRate, 0.0005);
        // From rest the envelope rises from 0 to 1 - attackCoeff, so the output is 1 + 8 * rise.
        // The expected 1.3547 at 44.1 kHz means a rise of about 0.0443.
        EXPECT_EQ (out.getSample (0, 0), 1.0f + 8.0f * (1.0f - attackCoeff)) << c.sampleRate;
        EXPECT_NEAR (out.getSample (0, 0), c.expected, 1e-4f) << c.sampleRate;
        EXPECT_EQ (out.getSample (1, 0), -out.getSample (0, 0)) << "a negative sample gets the same gain";
    }
}

TEST (AttackRestorer, FollowsTheLawSampleForSampleWhileTheAmountRamps)
{
    constexpr double sampleRate = 44100.0;
    AttackRestorer stage;
    stage.prepare (sampleRate, 2);

    const AttackReference fresh { singlePrecisionCoefficient (sampleRate, 0.0005), singlePrecisionCoefficient (sampleRate, 0.02) };
    AttackReference reference[] = { fresh, fresh };
    // The reference amount starts at 0.5 and uses the same 20 ms ramp as the stage, so the two can
    // be compared sample for sample.
    juce::SmoothedValue<float> amount (0.5f);
    amount.reset (sampleRate, 0.02);

    // Uneven blocks, with the target moving twice: 20 ms ramps that straddle blocks.
    int start = 0;
    // A 20 ms ramp at 44.1 kHz lasts 882 samples. The first target is still ramping when the
    // 300-sample block ends, and the 129-sample block starts a new ramp that finishes inside the
    // 1500-sample block.
    for (const auto& [length, target] : { std::pair { 300, 0.9f }, { 700, 0.9f }, { 129, 0.2f }, { 1500, 0.2f } })
    {
        stage.amount.setTargetValue (target);
        amount.setTargetValue (target);

        // Passing start continues the same decaying note across blocks, so the envelopes carry
        // over just as they would in real use.
        expectSampleForSample (stage, decayingNote (2, length, sampleRate, start), amount, reference, start);
        if (HasFatalFailure())
            return;

        start += length;
    }
}

TEST (AttackRestorer, SteadyInputIsBoostedOnlyWhileTheEnvelopeRises)
{
    AttackRestorer stage;
    stage.prepare (48000.0, 1);
    stage.amount.setCurrentAndTargetValue (1.0f);

    const auto out = processed (stage, makeBuffer (1, 48000, [] (int, int) { return 0.5f; }));

    EXPECT_GT (out.getSample (0, 0), 0.5f);
    EXPECT_GT (out.getSample (0, 20), 0.5f);
    // This is an exact comparison. After a second of steady 0.5, the envelope must have reached
    // 0.5 in float, so the rise, and with it the boost, is zero.
    EXPECT_EQ (out.getSample (0, 47999), 0.5f) << "once the envelope has arrived nothing is added";
}
