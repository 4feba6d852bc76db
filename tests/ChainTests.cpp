/*
 * Checks the processor's chain against its four stages wired by hand in the order attack, exciter,
 * presence, sustain, with the same amounts and instrument each block. Also checks that a
 * non-finite input sample leaves no trace after its block, and that full amounts give finite,
 * bounded output over a wide range of sample rates. HandWiredChain keeps its stage state across
 * calls just as the processor does, so the two stay in step only if every block and reset is
 * mirrored.
 */
#include "ProcessorFixture.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
constexpr double sampleRate = 48000.0;

// The four stages on their own, wired up by hand in the order the processor
// promises, to check the processor's chain against.
struct HandWiredChain
{
    // The presence stage is prepared for 512-sample blocks, matching the fixture built with 512 in
    // the chain test.
    HandWiredChain (int numChannels)
    {
        attack.prepare (sampleRate, numChannels);
        exciter.prepare (sampleRate, numChannels);
        presence.prepare ({ sampleRate, 512, (juce::uint32) numChannels });
        sustain.prepare (sampleRate, numChannels);
    }

    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, bool bass, float bite, float shimmer,
                                      float spark, float bloom)
    {
        // Targets are set before each block, just as the processor receives new parameter values.
        // Changes between steps then ramp the same way in both.
        presence.setInstrument (bass);
        exciter.setInstrument (bass);
        attack.amount.setTargetValue (bite);
        exciter.amount.setTargetValue (shimmer);
        presence.setAmount (spark);
        sustain.amount.setTargetValue (bloom);

        // Each stage works on the previous stage's output, so swapping any two of these lines
        // changes the result the processor must match.
        auto out = processed (attack, input);
        out = processed (exciter, out);
        out = processed (presence, out);
        return processed (sustain, out);
    }

    // Mirrors releaseResources on the processor, returning every stage to its starting state.
    void reset()
    {
        attack.reset();
        exciter.reset();
        presence.reset();
        sustain.reset();
    }

    AttackRestorer attack;
    HarmonicExciter exciter;
    PresenceFilter presence;
    SustainShaper sustain;
};
} // namespace

TEST (Chain, ProcessorRunsTheFourStagesInOrderWithTheirParameters)
{
    struct Step { bool bass; float bite, shimmer, spark, bloom; bool release; };
    // The fifth step releases resources. The steps alternate between guitar and bass and move
    // every amount, including to 0 and 1.
    const Step steps[] = { { false, 0.5f, 0.5f, 0.5f, 0.5f, false }, { false, 0.9f, 0.2f, 0.5f, 0.7f, false },
                           { true, 0.9f, 0.2f, 1.0f, 0.7f, false },  { true, 0.0f, 0.6f, 0.0f, 1.0f, false },
                           { false, 0.0f, 0.0f, 0.3f, 0.0f, true },  { true, 0.4f, 0.8f, 0.3f, 0.2f, false } };

    for (const int numChannels : { 1, 2 })
    {
        // A single fixture and chain run through all 24 blocks, so stage state and ramps carry
        // across step changes.
        PreparedProcessor fixture (numChannels, sampleRate, 512);
        HandWiredChain chain (numChannels);
        int start = 0;

        for (const auto& step : steps)
            for (int block = 0; block < 4; ++block, start += 512)
            {
                // The release happens before the first block of its step, on both sides, so both
                // restart from clean state together.
                if (step.release && block == 0)
                {
                    fixture.processor.releaseResources();
                    chain.reset();
                }

                fixture.set ("instrument", step.bass ? 1.0f : 0.0f);
                fixture.set ("attackRestore", step.bite);
                fixture.set ("harmonicExcite", step.shimmer);
                fixture.set ("presenceAmount", step.spark);
                fixture.set ("sustainShape", step.bloom);

                // Each block continues the same decaying note, wrapping once a second.
                const auto input = decayingNote (numChannels, 512, sampleRate, start % 48000);
                auto output = input;
                fixture.process (output);

                // The same numbers go to the fixture as parameter values and to the stages as
                // amounts, so the processor must hand them through unscaled.
                ASSERT_TRUE (bitIdentical (output, chain.process (input, step.bass, step.bite, step.shimmer, step.spark, step.bloom)))
                    << numChannels << " channels, sample " << start;
            }
    }
}

TEST (Chain, NonFiniteInputIsForgottenByTheNextBlock)
{
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        // The reference sees silence where the bad sample was and has its
        // stages reset by hand afterwards.
        PreparedProcessor spoilt, reference;

        for (int block = 0; block < 8; ++block)
        {
            auto a = decayingNote (2, 512, sampleRate, block * 512);
            auto b = a;

            if (block == 2)
                for (int channel = 0; channel < 2; ++channel)
                {
                    // Block 2 carries the bad value at sample 200 on both channels. The reference
                    // has a plain 0 there instead.
                    a.setSample (channel, 200, bad);
                    b.setSample (channel, 200, 0.0f);
                }

            spoilt.process (a);
            reference.process (b);

            // Block 2's own output is not compared. The reference is reset after it, so from block
            // 3 on, the spoilt processor must behave as if its stages had been reset.
            if (block == 2)
                reference.processor.releaseResources();
            else
                ASSERT_TRUE (bitIdentical (a, b)) << bad << ", block " << block;
        }
    }
}

TEST (Chain, EveryAmountAtFullGivesFiniteBoundedOutputAtAnySampleRate)
{
    // The rates include ones just below, at and above 5000 and 10000 Hz, and range up to 384 kHz.
    const double sampleRates[] = { 1000.0, 1234.5678, 4999.0, 5000.0, 5001.0, 8000.0, 9999.0,
                                   10000.0, 10001.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 };

    for (const auto bass : { false, true })
        for (const auto rate : sampleRates)
        {
            PreparedProcessor fixture (2, rate, 512);
            fixture.set ("instrument", bass ? 1.0f : 0.0f);
            // Every stage amount at full gives each stage its largest effect at once.
            for (const auto* id : { "presenceAmount", "attackRestore", "harmonicExcite", "sustainShape" })
                fixture.set (id, 1.0f);

            // Loud noise reaches every frequency up to Nyquist; enough blocks
            // for every ramp to arrive, even at the highest rate.
            juce::Random random (1);
            float largest = 0.0f;

            for (int block = 0; block < 64; ++block)
            {
                // A fixed seed makes the noise repeatable. Samples lie in [-0.5, 0.5).
                auto buffer = makeBuffer (2, 512, [&random] (int, int) { return random.nextFloat() - 0.5f; });
                fixture.process (buffer);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < 512; ++i)
                    {
                        const auto sample = buffer.getSample (channel, i);
                        ASSERT_TRUE (std::isfinite (sample)) << rate << (bass ? " bass" : " guitar") << ", block " << block;
                        largest = std::max (largest, std::abs (sample));
                    }
            }

            // Finiteness alone is not enough: the loudest output sample must also stay under 8.
            EXPECT_LT (largest, 8.0f) << rate << (bass ? " bass" : " guitar");
        }
}
