/*
 * Tests the processor's block path by running pluckedTone buffers through PreparedProcessor
 * fixtures. Output is checked either bit for bit against a reference or sample by sample against a
 * formula in dry and wet. A reference can be the input itself, a full-wet run from wetOf, or a
 * twin processor fed differently. The tests cover the mix ramp, Delta monitoring, bypass, the dB
 * level readings, oversized blocks and re-sent parameter targets. Ramps and stage state carry over
 * between process calls, so every reference must see the same settings and block sequence as the
 * fixture it is compared with.
 */
#include "ProcessorFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
// floor (48000 * 0.03) is 1440 samples. Four 512-sample blocks, 2048 samples, outlast it, so the
// ramp test can expect the smoother to have stopped.
const int rampSteps = (int) std::floor (sampleRate * 0.03);

// Runs the same input through a processor at full wet to learn what the chain
// makes of it, so that a mix can be checked against (1 - m) * dry + m * wet.
juce::AudioBuffer<float> wetOf (const juce::AudioBuffer<float>& input)
{
    // A fresh fixture at its default settings gives full wet, as the first test below checks. Its
    // stage state therefore matches that of any fixture on its first block.
    PreparedProcessor reference (input.getNumChannels(), sampleRate);
    auto wet = input;
    reference.process (wet);
    return wet;
}
} // namespace

TEST (BlockProcessing, MixAtTheEndsGivesDryOrWetExactly)
{
    const auto input = pluckedTone (2, 512);

    PreparedProcessor fullyWet;
    auto output = input;
    fullyWet.process (output);
    // A fresh fixture with untouched settings must reproduce wetOf exactly. This shows that a
    // fresh fixture is fully wet.
    EXPECT_TRUE (bitIdentical (output, wetOf (input)));

    PreparedProcessor fullyDry;
    fullyDry.set ("wetDryMix", 0.0f);
    // Preparing again after setting the mix makes the first block start at 0 instead of ramping
    // down from full wet.
    fullyDry.processor.prepareToPlay (sampleRate, 512);
    output = input;
    fullyDry.process (output);
    EXPECT_TRUE (bitIdentical (output, input));
}

TEST (BlockProcessing, MixChangeRampsOverThirtyMillisecondsOneStepPerSample)
{
    for (const int numChannels : { 1, 2 })
    {
        PreparedProcessor fixture (numChannels);
        const auto input = pluckedTone (numChannels, 4 * 512);
        const auto wet = wetOf (input);

        // No prepare follows, so the mix has to ramp from 1 down to 0 rather than jump.
        fixture.set ("wetDryMix", 0.0f);

        // A linear smoother set up the same way gives 1440 steps from 1 to 0. The processor's
        // per-sample mix must match it bit for bit.
        juce::SmoothedValue<float> expectedMix (1.0f);
        expectedMix.reset (sampleRate, 0.03);
        expectedMix.setTargetValue (0.0f);
        // setTargetValue starts a ramp but leaves the current value at 1. The first sample is
        // therefore still fully wet.
        ASSERT_EQ (expectedMix.getCurrentValue(), 1.0f);

        for (int block = 0; block < 4; ++block)
        {
            juce::AudioBuffer<float> buffer (numChannels, 512);
            for (int channel = 0; channel < numChannels; ++channel)
                buffer.copyFrom (channel, 0, input, channel, block * 512, 512);

            fixture.process (buffer);

            for (int i = 0; i < 512; ++i)
            {
                // One value per sample is shared by every channel, so the processor must advance
                // its ramp once per frame and not once per channel sample. For example, sample 720
                // is half-way through the 1440 steps, giving m = 0.5.
                const auto m = expectedMix.getNextValue();
                for (int channel = 0; channel < numChannels; ++channel)
                {
                    const auto dry = input.getSample (channel, block * 512 + i);
                    // The expected value uses the same single-precision expression as the
                    // processor, so exact equality can hold.
                    const auto expected = (1.0f - m) * dry + m * wet.getSample (channel, block * 512 + i);
                    ASSERT_EQ (buffer.getSample (channel, i), expected) << "sample " << block * 512 + i;
                }
            }
        }

        // 2048 getNextValue calls exceed the 1440-step ramp, so the smoother must have arrived.
        EXPECT_FALSE (expectedMix.isSmoothing()) << "the ramp takes " << rampSteps << " samples";
    }
}

namespace
{
// Runs one block of test tone through a prepared processor and checks every
// output sample against law (dry, wet).
template <typename Law>
void expectFirstBlockFollows (PreparedProcessor& fixture, Law law)
{
    const auto input = pluckedTone (2, 512);
    // wetOf uses a fresh processor, so this comparison holds only for the fixture's first block
    // after preparation.
    const auto wet = wetOf (input);
    auto output = input;
    fixture.process (output);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (output.getSample (channel, i), law (input.getSample (channel, i), wet.getSample (channel, i)))
                << "channel " << channel << ", sample " << i;
}
} // namespace

TEST (BlockProcessing, FirstBlockAfterPrepareStartsAtTheCurrentMix)
{
    PreparedProcessor fixture;
    fixture.set ("wetDryMix", 50.0f);
    // With the mix at 50 before prepare, every sample of the first block is the half-and-half
    // blend and none is a ramp from full wet.
    fixture.processor.prepareToPlay (sampleRate, 512);

    expectFirstBlockFollows (fixture, [] (float dry, float wet) { return 0.5f * dry + 0.5f * wet; });
}

TEST (BlockProcessing, DeltaPlaysTwiceWhatTheChainAdds)
{
    PreparedProcessor fixture;
    // The mix stays at its full-wet default; Delta outputs the chain's difference from the dry
    // signal, doubled.
    fixture.set ("monitorMode", 1.0f);

    expectFirstBlockFollows (fixture, [] (float dry, float wet) { return (wet - dry) * 2.0f; });
}

TEST (BlockProcessing, DeltaKeepsTheMixRampMoving)
{
    PreparedProcessor fixture;
    // The mix ramp starts from full wet toward 0 while Delta is already on. 2048 Delta samples
    // cover its 1440 steps.
    fixture.set ("wetDryMix", 0.0f);
    fixture.set ("monitorMode", 1.0f);

    // Longer than the 30 ms ramp, all in Delta.
    for (int block = 0; block < 4; ++block)
    {
        auto buffer = pluckedTone (2, 512, sampleRate, block * 512);
        fixture.process (buffer);
    }

    fixture.set ("monitorMode", 0.0f);
    const auto input = pluckedTone (2, 512, sampleRate, 4 * 512);
    auto output = input;
    fixture.process (output);
    // If Delta had held the ramp still, the mix would still be near 1 here and the output would
    // carry wet signal.
    EXPECT_TRUE (bitIdentical (output, input)) << "back in Normal the mix is already fully dry";
}

TEST (BlockProcessing, BypassLeavesTheAudioUntouchedAndCopiesTheLevel)
{
    PreparedProcessor fixture;
    fixture.set ("bypass", 1.0f);
    // Bypass overrides Delta: the block comes back unchanged even with Delta on.
    fixture.set ("monitorMode", 1.0f);

    const auto input = pluckedTone (2, 512);
    auto output = input;
    fixture.process (output);

    EXPECT_TRUE (bitIdentical (output, input));
    // getMagnitude over all channels gives the block's peak, so the input level is the peak in dB.
    EXPECT_NEAR (fixture.processor.inputLevelDb.load(), juce::Decibels::gainToDecibels (input.getMagnitude (0, 512)), 1e-6);
    // While bypassed, the output level is copied exactly from the input level.
    EXPECT_EQ (fixture.processor.outputLevelDb.load(), fixture.processor.inputLevelDb.load());
}

TEST (BlockProcessing, BypassFreezesTheChainAndTheMix)
{
    // One processor sees a bypassed block in the middle, the other never does:
    // afterwards both must produce the same audio.
    PreparedProcessor interrupted, reference;
    // At 40% the first block ends mid-ramp, because 512 samples is less than 1440. That makes a
    // ramp frozen by bypass show up as a difference.
    interrupted.set ("wetDryMix", 40.0f);
    reference.set ("wetDryMix", 40.0f);

    auto first = pluckedTone (2, 512);
    auto firstCopy = first;
    interrupted.process (first);
    reference.process (firstCopy);

    interrupted.set ("bypass", 1.0f);
    // The reference never sees these samples. The bypassed block must therefore leave the chain
    // state and the mix ramp as they were.
    auto bypassed = pluckedTone (2, 512, sampleRate, 512);
    interrupted.process (bypassed);
    interrupted.set ("bypass", 0.0f);

    auto next = pluckedTone (2, 512, sampleRate, 1024);
    auto nextCopy = next;
    interrupted.process (next);
    reference.process (nextCopy);
    EXPECT_TRUE (bitIdentical (next, nextCopy));
}

TEST (BlockProcessing, LevelsOfSilentClearedAndEmptyBlocksAreTheFloor)
{
    PreparedProcessor fixture;

    const auto expectFloor = [&fixture] (juce::AudioBuffer<float>& buffer, const char* what)
    {
        // Both levels are set to 0 dB first, so reading -100 proves that process wrote the floor.
        fixture.processor.inputLevelDb = 0.0f;
        fixture.processor.outputLevelDb = 0.0f;
        fixture.process (buffer);
        EXPECT_EQ (fixture.processor.inputLevelDb.load(), -100.0f) << what;
        EXPECT_EQ (fixture.processor.outputLevelDb.load(), -100.0f) << what;
    };

    juce::AudioBuffer<float> silent (2, 512);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (silent.getWritePointer (channel), 0.0f, 512);
    expectFloor (silent, "silent");

    juce::AudioBuffer<float> cleared (2, 512);
    cleared.clear();
    expectFloor (cleared, "cleared");

    // A zero-length block still updates both levels, to the floor.
    juce::AudioBuffer<float> empty (2, 0);
    expectFloor (empty, "empty");
}

TEST (BlockProcessing, LevelIsTwentyLogOfTheLargestMagnitude)
{
    struct Case { float peak; float expectedDb; };
    // -0.5 has magnitude 0.5, and 20 log10 0.5 is about -6.0206. 1e-6 would be -120 dB but is held
    // at the -100 floor.
    for (const auto& c : { Case { 1.0f, 0.0f }, Case { -0.5f, -6.0206f }, Case { 1.0e-6f, -100.0f } })
    {
        PreparedProcessor fixture;
        // Bypass keeps the chain out of the way, so the input level reflects only the buffer's
        // peak.
        fixture.set ("bypass", 1.0f);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        // The only non-zero sample is on the second channel at index 10. The peak search must
        // therefore cover every channel and sample.
        buffer.setSample (1, 10, c.peak);
        fixture.process (buffer);
        EXPECT_NEAR (fixture.processor.inputLevelDb.load(), c.expectedDb, 1e-3) << c.peak;
    }
}

TEST (BlockProcessing, BlockLongerThanPreparedRunsAsPreparedSizeBlocks)
{
    // A host that breaks its promise and sends 300 samples to a processor
    // prepared for 64 gets what it would have got by sending 64 at a time.
    PreparedProcessor overrun (2, sampleRate, 64), reference (2, sampleRate, 64);
    // A mix of 30 keeps a ramp running through the whole 300 samples, so the processor's splitting
    // must carry the ramp state across the sub-blocks correctly.
    overrun.set ("wetDryMix", 30.0f);
    reference.set ("wetDryMix", 30.0f);

    const auto input = pluckedTone (2, 300);
    auto whole = input;
    overrun.process (whole);

    // 300 samples gives reference blocks of 64, 64, 64, 64 and a last one of 44.
    for (int start = 0; start < 300; start += 64)
    {
        const auto length = juce::jmin (64, 300 - start);
        juce::AudioBuffer<float> piece (2, length);
        for (int channel = 0; channel < 2; ++channel)
            piece.copyFrom (channel, 0, input, channel, start, length);

        reference.process (piece);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (whole.getSample (channel, start + i), piece.getSample (channel, i)) << start + i;
    }
}

TEST (BlockProcessing, TargetApproximatelyEqualToTheCurrentOneLeavesTheRampAlone)
{
    // Half-way through a ramp to full, a host sends full once more, rounded
    // one float step below: the ramp must carry on untouched rather than
    // start over. The twin never hears the second value.
    for (const auto* id : { "wetDryMix", "attackRestore", "harmonicExcite", "sustainShape", "presenceAmount" })
    {
        // Both fixtures get identical audio and settings except for the one nudged value.
        PreparedProcessor nudged, twin;
        int start = 0;

        // setValueNotifyingHost takes a normalised 0..1 value, as a host would send it, and not a
        // plain one.
        const auto setNormalised = [id] (PreparedProcessor& fixture, float value)
        { fixture.processor.apvts.getParameter (id)->setValueNotifyingHost (value); };

        // A quiet tone, so that Bloom lifts it too.
        const auto runBothAndCompare = [&] (int numBlocks)
        {
            for (int block = 0; block < numBlocks; ++block, start += 512)
            {
                // The tone offset wraps every 48000 samples.
                auto a = pluckedTone (2, 512, sampleRate, start % 48000);
                a.applyGain (0.01f);
                auto b = a;
                nudged.process (a);
                twin.process (b);
                ASSERT_TRUE (bitIdentical (a, b)) << id << ", sample " << start;
            }
        };

        // From rest at zero (the longest ramp, Spark's, takes 2400 samples).
        for (auto* fixture : { &nudged, &twin })
            setNormalised (*fixture, 0.0f);
        // 5 blocks, 2560 samples, outlast the 2400-sample ramp, so both fixtures start the next
        // step at rest at zero.
        runBothAndCompare (5);

        for (auto* fixture : { &nudged, &twin })
            setNormalised (*fixture, 1.0f);
        // One block, 512 samples, leaves every ramp to full still running.
        runBothAndCompare (1);

        // nextafter (1, 0) is the largest float below 1. If the processor restarted the ramp
        // toward it, the nudged output would drift from the twin's over the next 8 blocks.
        setNormalised (nudged, std::nextafter (1.0f, 0.0f));
        runBothAndCompare (8);
    }
}
