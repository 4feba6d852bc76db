#include "AttackRestorer.h"
#include "HarmonicExciter.h"
#include "StageFixture.h"
#include "SustainShaper.h"

#include <gtest/gtest.h>

#include <limits>

// What the three per-sample stages have in common: the skip rule at amount 0
// and the recovery from a non-finite input.
template <typename Stage>
class PerSampleStage : public testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;

    static Stage prepared()
    {
        Stage stage;
        stage.prepare (sampleRate, 2);
        return stage;
    }

    // Quiet enough for the sustain shaper to lift it, lively enough for the
    // other two to change it.
    static juce::AudioBuffer<float> quietTone (int numSamples, int startSample)
    {
        return makeBuffer (2, numSamples, [=] (int channel, int i)
        {
            const auto n = (float) (startSample + i);
            return 0.01f * std::sin (0.07f * n + (float) channel) * (1.0f + 0.5f * std::sin (0.003f * n));
        });
    }

    static bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel)
    {
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample (channel, i) != b.getSample (channel, i))
                return false;
        return true;
    }
};

using PerSampleStages = testing::Types<AttackRestorer, HarmonicExciter, SustainShaper>;
TYPED_TEST_SUITE (PerSampleStage, PerSampleStages);

TYPED_TEST (PerSampleStage, SettledAtZeroPassesAudioUntouchedAndFreezesItsMemories)
{
    auto stage = this->prepared();
    auto twin = this->prepared();

    for (auto* s : { &stage, &twin })
        s->amount.setTargetValue (0.6f);
    processed (stage, this->quietTone (2000, 0));
    processed (twin, this->quietTone (2000, 0));

    // Ramping down to 0 over 20 ms: still processed until the ramp arrives.
    for (auto* s : { &stage, &twin })
        s->amount.setTargetValue (0.0f);
    const auto rampingIn = this->quietTone (1200, 2000);
    const auto ramping = processed (stage, rampingIn);
    processed (twin, rampingIn);
    EXPECT_FALSE (this->identical (ramping, rampingIn, 0));

    // Settled: skipped outright, however long.
    for (int block = 0; block < 5; ++block)
    {
        const auto input = this->quietTone (512, 3200 + block * 512);
        const auto out = processed (stage, input);
        ASSERT_TRUE (this->identical (out, input, 0) && this->identical (out, input, 1));
    }

    // Raised again, it resumes from the memories it had when skipping began.
    for (auto* s : { &stage, &twin })
        s->amount.setTargetValue (0.6f);
    const auto resumed = this->quietTone (700, 9000);
    const auto a = processed (stage, resumed);
    const auto b = processed (twin, resumed);
    EXPECT_FALSE (this->identical (a, resumed, 0));
    EXPECT_TRUE (this->identical (a, b, 0) && this->identical (a, b, 1));
}

TYPED_TEST (PerSampleStage, ProcessSampleAppliesTheSameLawAsProcess)
{
    // With the amount at rest, the amount in use after any block is the settled one.
    auto stage = this->prepared();
    auto twin = this->prepared();
    for (auto* s : { &stage, &twin })
    {
        s->amount.setCurrentAndTargetValue (0.7f);
        processed (*s, this->quietTone (1, 0));
    }

    const auto input = this->quietTone (600, 1);
    const auto out = processed (stage, input);

    for (int i = 0; i < 600; ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (twin.processSample (channel, input.getSample (channel, i)), out.getSample (channel, i)) << i;
}

TYPED_TEST (PerSampleStage, NonFiniteSampleLeavesNoTraceOnceTheInputIsFiniteAgain)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
        for (const auto position : { 100, 511 })
        {
            auto stage = this->prepared();
            auto twin = this->prepared();

            for (auto* s : { &stage, &twin })
                s->amount.setCurrentAndTargetValue (0.6f);
            processed (stage, this->quietTone (512, 0));
            processed (twin, this->quietTone (512, 0));

            // Only channel 0 receives the bad sample; the twin gets silence there.
            auto spoilt = this->quietTone (512, 512);
            auto clean = spoilt;
            spoilt.setSample (0, position, bad);
            clean.setSample (0, position, 0.0f);
            const auto spoiltOut = processed (stage, spoilt);
            const auto cleanOut = processed (twin, clean);
            EXPECT_TRUE (this->identical (spoiltOut, cleanOut, 1)) << "the other channel is unaffected";

            // From the next block on, channel 0 runs as if from rest and channel 1 as if nothing happened.
            auto restarted = twin;
            restarted.reset();

            for (int block = 2; block < 5; ++block)
            {
                const auto input = this->quietTone (512, block * 512);
                const auto out = processed (stage, input);
                EXPECT_TRUE (this->identical (out, processed (restarted, input), 0)) << bad << " at " << position;
                EXPECT_TRUE (this->identical (out, processed (twin, input), 1)) << bad << " at " << position;
            }
        }
}
