/*
 * Tests the harmonic exciter stage: its high-pass coefficient for each sample rate and instrument,
 * its output against a plain one-channel reference across amount ramps and instrument switches,
 * and how much it adds. Each reference keeps its own filter memories, and the test copies the
 * stage's coefficient into it after every setInstrument and before processing.
 */
#include "HarmonicExciter.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

namespace
{
// The law written out plainly for one channel, to compare against sample for sample.
struct ExciterReference
{
    float k;
    float previousInput = 0.0f, highPass = 0.0f;

    float operator() (float x, float amount)
    {
        // One-pole high-pass: each output is k times the previous output plus the input's change
        // since the last sample.
        const auto h = ((x + highPass) - previousInput) * k;
        previousInput = x;
        highPass = h;
        // The tanh is bounded by 1, so the added part never exceeds amount times 0.3; the drive
        // inside grows from 1 at amount 0 to 4 at amount 1.
        return ((std::tanh ((amount * 3.0f + 1.0f) * h) * amount) * 0.3f) + x;
    }
};
} // namespace

TEST (HarmonicExciter, HighPassCoefficientFollowsRateAndInstrument)
{
    struct Case { double sampleRate; bool bass; float expected; };

    for (const auto& c : { Case { 44100.0, false, 0.778239f }, Case { 44100.0, true, 0.897682f },
                           Case { 48000.0, false, 0.792519f }, Case { 48000.0, true, 0.905207f } })
    {
        HarmonicExciter stage;
        stage.setInstrument (c.bass);
        stage.prepare (c.sampleRate, 2);
        EXPECT_NEAR (stage.getHighPassCoefficient(), c.expected, 1e-6f) << c.sampleRate << (c.bass ? " bass" : " guitar");

        // Designed in double and stored as float.
        const auto rc = 1.0 / ((c.bass ? 800.0 : 2000.0) * 6.283185307179586);
        // At 2000 Hz and 44100 Hz, rc is about 7.96e-5 and the sample period about 2.27e-5, so k
        // comes to about 0.778.
        EXPECT_EQ (stage.getHighPassCoefficient(), (float) (rc / (1.0 / c.sampleRate + rc)));

        stage.setInstrument (! c.bass);
        stage.setInstrument (c.bass);
        EXPECT_NEAR (stage.getHighPassCoefficient(), c.expected, 1e-6f) << "switching back and forth";
    }
}

TEST (HarmonicExciter, FollowsTheLawAcrossRampsAndInstrumentSwitches)
{
    constexpr double sampleRate = 48000.0;
    HarmonicExciter stage;
    stage.prepare (sampleRate, 2);

    // The zero coefficient is only a placeholder, since each segment overwrites it with the
    // stage's own before processing.
    ExciterReference reference[2] = { { 0.0f }, { 0.0f } };
    // Ramps over 20 ms from 0.5, so the reference sees the same amount per sample as the stage.
    juce::SmoothedValue<float> amount (0.5f);
    amount.reset (sampleRate, 0.02);

    // The memories carry over an instrument switch; only the coefficient changes.
    int start = 0;
    for (const auto& [length, target, bass] : { std::tuple { 500, 1.0f, false }, { 700, 1.0f, true }, { 333, 0.3f, false } })
    {
        stage.setInstrument (bass);
        stage.amount.setTargetValue (target);
        amount.setTargetValue (target);
        for (auto& r : reference)
            r.k = stage.getHighPassCoefficient();

        expectSampleForSample (stage, decayingNote (2, length, sampleRate, start), amount, reference, start);
        if (HasFatalFailure())
            return;

        // The next note continues the same timeline rather than restarting at zero.
        start += length;
    }
}

TEST (HarmonicExciter, AddsAtMostThreeTenthsOfTheAmountAndLetsDirectCurrentThrough)
{
    HarmonicExciter stage;
    stage.prepare (44100.0, 1);
    stage.amount.setCurrentAndTargetValue (1.0f);

    juce::Random random (7);
    const auto noise = makeBuffer (1, 4096, [&random] (int, int) { return random.nextFloat() * 4.0f - 2.0f; });
    const auto out = processed (stage, noise);

    for (int i = 0; i < 4096; ++i)
        ASSERT_LE (std::abs (out.getSample (0, i) - noise.getSample (0, i)), 0.3f + 1e-6f);

    stage.reset();
    const auto steady = processed (stage, makeBuffer (1, 4096, [] (int, int) { return 0.7f; }));
    EXPECT_GT (steady.getSample (0, 0), 0.7f) << "the step itself passes the high-pass";
    // Under a constant input the high-pass output shrinks by k each sample, so after 4095 samples
    // nothing of the step is left.
    EXPECT_NEAR (steady.getSample (0, 4095), 0.7f, 1e-6f) << "the high-pass output has decayed (to rounding)";
}
