/*
 * Checks the presence high shelf against JUCE's own high-shelf design: its gain for each
 * instrument, the per-block ramp of the amount, when coefficients are and are not recomputed, what
 * reset keeps, how a non-finite sample stays in its own channel, and pole stability across sample
 * rates. Each test prepares a filter with preparedFilter and sets an instrument and an amount. It
 * lets the ramp arrive with settle, then compares coefficients read through coefficientsOf, or
 * audio run through processed from the stage fixture, with what the shelf should be.
 */
#include "PresenceFilter.h"
#include "StageFixture.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <sstream>

namespace
{
PresenceFilter preparedFilter (double sampleRate, int numChannels = 2)
{
    PresenceFilter filter;
    filter.prepare ({ sampleRate, 512, (juce::uint32) numChannels });
    return filter;
}

std::vector<float> coefficientsOf (const PresenceFilter& filter)
{
    // Copies the normalised coefficients into a vector so that two snapshots can be compared with
    // == before and after a block; with a0 divided out, JUCE keeps five values: b0, b1, b2, a1,
    // a2.
    const auto& raw = filter.getCoefficients().coefficients;
    return { raw.begin(), raw.end() };
}

// Runs blocks of silence until the amount's ramp has arrived.
void settle (PresenceFilter& filter, double sampleRate)
{
    // A tenth of a second in one block, which is 4800 samples at 48000 Hz, well past the 2400
    // samples of a 50 ms ramp; since the shelf moves once per block, the ramp has arrived when
    // this single block ends.
    juce::AudioBuffer<float> silence (2, (int) sampleRate / 10);
    silence.clear();
    processed (filter, silence);
}

// Magnitude of the larger pole of a biquad normalised to a0 = 1, worked out
// in double precision from the coefficients the filter really uses.
double largestPoleMagnitude (float a1, float a2)
{
    // The poles are the roots of z² + a1·z + a2. A negative discriminant means a conjugate pair
    // whose product is a2, so each has magnitude sqrt(a2); for example a1 = -1, a2 = 0.5 gives
    // about 0.707.
    const auto discriminant = (double) a1 * a1 - 4.0 * a2;
    if (discriminant < 0.0)
        return std::sqrt ((double) a2);

    // Real roots are (-a1 ± root) / 2. For example a1 = -1.5, a2 = 0.5 gives discriminant 0.25 and
    // roots 1.0 and 0.5, so 1.0 is returned.
    const auto root = std::sqrt (discriminant);
    return std::max (std::abs (-a1 + root), std::abs (-a1 - root)) / 2.0;
}

float magnitudeDb (const PresenceFilter& filter, double frequency, double sampleRate)
{
    // getMagnitudeForFrequency evaluates the stored coefficients, so this measures the shelf the
    // filter holds, not a freshly designed one.
    return juce::Decibels::gainToDecibels ((float) filter.getCoefficients().getMagnitudeForFrequency (frequency, sampleRate));
}
} // namespace

TEST (PresenceFilter, FullAmountShelfLiftsTheHighsOfEachInstrument)
{
    // Guitar shelves at 5 kHz with 6 dB of lift and bass at 2.5 kHz with 5 dB, both with Q 0.707.
    struct Case { bool bass; double cutOff; float topDb; };
    constexpr double sampleRate = 48000.0;

    for (const auto& c : { Case { false, 5000.0, 6.0f }, Case { true, 2500.0, 5.0f } })
    {
        auto filter = preparedFilter (sampleRate);
        filter.setInstrument (c.bass);
        filter.setAmount (1.0f);
        settle (filter, sampleRate);

        const auto expected = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
            sampleRate, (float) c.cutOff, 0.707f, juce::Decibels::decibelsToGain (c.topDb));
        EXPECT_EQ (filter.getCoefficients().getFilterOrder(), 2u);
        // ArrayCoefficients returns six values (b0, b1, b2, a0, a1, a2), so dividing b0 by a0 puts
        // it on the same footing as the filter's normalised b0.
        EXPECT_NEAR (filter.getCoefficients().coefficients[0], expected[0] / expected[3], 1e-6f);

        EXPECT_NEAR (magnitudeDb (filter, 40.0, sampleRate), 0.0f, 0.05f) << "lows untouched";
        // The cut-off carries half the lift in decibels, 3 dB for guitar and 2.5 dB for bass;
        // 23900 Hz sits just under the 24 kHz Nyquist, where the full lift has been reached.
        EXPECT_NEAR (magnitudeDb (filter, c.cutOff, sampleRate), c.topDb / 2.0f, 0.05f) << "half the lift at the cut-off";
        EXPECT_NEAR (magnitudeDb (filter, 23900.0, sampleRate), c.topDb, 0.05f) << "full lift at the top";

        // The audio really runs through those coefficients: a steady high tone
        // comes out with the shelf's gain (whole cycles, so RMS is exact).
        const auto frequency = 15000.0;
        // At 15 kHz and 48 kHz each sample advances 0.3125 of a cycle, so samples 2400 to 4799
        // hold exactly 750 cycles; measuring only that second half leaves out the filter's
        // start-up transient.
        const auto tone = makeBuffer (2, 4800, [=] (int, int i)
                                      { return (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate); });
        const auto out = processed (filter, tone);
        EXPECT_NEAR (juce::Decibels::gainToDecibels (out.getRMSLevel (0, 2400, 2400) / tone.getRMSLevel (0, 2400, 2400)),
                     magnitudeDb (filter, frequency, sampleRate), 0.02f);
    }
}

TEST (PresenceFilter, ZeroAmountIsFlat)
{
    auto filter = preparedFilter (44100.0);
    filter.setAmount (0.0f);
    settle (filter, 44100.0);

    // An amount of zero gives decibelsToGain(0) = 1, a unity shelf, so the output may differ from
    // the input only by the biquad's float rounding, within 1e-6.
    const auto input = decayingNote (2, 2048, 44100.0);
    const auto out = processed (filter, input);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (out.getSample (channel, i), input.getSample (channel, i), 1e-6f);
}

TEST (PresenceFilter, RampMovesTheShelfOncePerBlockUntilItArrives)
{
    // A 50 ms ramp at 44100 Hz is 2205 steps.
    struct Case { int blockSize; int blocksThatMove; };
    constexpr double sampleRate = 44100.0;

    // 2205 steps over 512-sample blocks is 4.3 blocks, so the shelf moves in 5; over 64-sample
    // blocks it is 34.5, so 35. The three extra blocks confirm that nothing moves after arrival.
    for (const auto& c : { Case { 512, 5 }, Case { 64, 35 } })
    {
        auto filter = preparedFilter (sampleRate);
        // A reference SmoothedValue with the same 50 ms linear ramp, starting from 0.5 and skipped
        // in step with each block, predicts where the filter's ramp should stand after every
        // block.
        juce::SmoothedValue<float> amount (0.5f);
        amount.reset (sampleRate, 0.05);

        filter.setAmount (1.0f);
        amount.setTargetValue (1.0f);

        int blocksThatMoved = 0, lastMove = 0;
        for (int block = 1; block <= c.blocksThatMove + 3; ++block)
        {
            const auto before = coefficientsOf (filter);
            processed (filter, decayingNote (2, c.blockSize, sampleRate));
            amount.skip (c.blockSize);

            if (coefficientsOf (filter) != before)
            {
                ++blocksThatMoved;
                lastMove = block;
            }

            // Every block leaves the shelf at the value the ramp has reached.
            const auto expected = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
                sampleRate, 5000.0f, 0.707f, juce::Decibels::decibelsToGain (6.0f * amount.getCurrentValue()));
            // Written as a multiply by the reciprocal of a0, so that the float result can match
            // the filter's normalised b0 bit for bit under ASSERT_EQ.
            ASSERT_EQ (filter.getCoefficients().coefficients[0], expected[0] * (1.0f / expected[3])) << "block " << block;
        }

        EXPECT_EQ (blocksThatMoved, c.blocksThatMove) << c.blockSize;
        // The count of moving blocks must equal the block of the last move, so the moves fill
        // blocks 1 to N with no block in between standing still.
        EXPECT_EQ (lastMove, c.blocksThatMove) << "consecutive blocks from the first";
    }
}

TEST (PresenceFilter, SameAmountOrInstrumentChangesNothingAndASwitchMovesTheShelfOnce)
{
    auto filter = preparedFilter (48000.0);
    filter.setAmount (0.5f);
    // Taken straight after setAmount and before any block, as the reference for what a block must
    // leave unchanged.
    const auto atRest = coefficientsOf (filter);

    // An amount one float step above 0.5, together with re-selecting guitar, must leave every
    // coefficient bit-identical after a block.
    filter.setAmount (std::nextafter (0.5f, 1.0f));
    filter.setInstrument (false);
    processed (filter, decayingNote (2, 256, 48000.0));
    EXPECT_EQ (coefficientsOf (filter), atRest) << "no ramp, nothing recomputed";

    // Selecting bass leaves the shelf alone until a block runs. Selecting bass again afterwards
    // must leave that bass shelf as it is.
    filter.setInstrument (true);
    const auto beforeSwitch = coefficientsOf (filter);
    EXPECT_EQ (beforeSwitch, atRest) << "a switch applies in the next block";
    processed (filter, decayingNote (2, 256, 48000.0));
    const auto bassShelf = coefficientsOf (filter);
    EXPECT_NE (bassShelf, atRest);

    filter.setInstrument (true);
    processed (filter, decayingNote (2, 256, 48000.0));
    EXPECT_EQ (coefficientsOf (filter), bassShelf);
}

TEST (PresenceFilter, ResetClearsTheStateButKeepsTheShelf)
{
    constexpr double sampleRate = 48000.0;
    auto used = preparedFilter (sampleRate);
    used.setAmount (1.0f);
    settle (used, sampleRate);
    processed (used, decayingNote (2, 1000, sampleRate));
    // used has pushed 1000 samples of the note through its state; reset must clear that history
    // but keep the settled full-amount shelf, so both filters then give bit-identical output.
    used.reset();

    auto fresh = preparedFilter (sampleRate);
    fresh.setAmount (1.0f);
    settle (fresh, sampleRate);
    EXPECT_EQ (coefficientsOf (used), coefficientsOf (fresh));

    const auto input = decayingNote (2, 300, sampleRate);
    const auto a = processed (used, input);
    const auto b = processed (fresh, input);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ (a.getSample (channel, i), b.getSample (channel, i));
}

TEST (PresenceFilter, NonFiniteSampleLeavesNoTraceAndSparesTheOtherChannel)
{
    constexpr double sampleRate = 48000.0;

    // NaN and both infinities, each at sample 100 and at sample 511, the last of the 512-sample
    // block, so that in one case the bad value is the last thing the block feeds in.
    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
        for (const auto position : { 100, 511 })
        {
            // The bad sample arrives on the left channel mid-ramp. Both twins
            // see silence there; one of them is reset by hand afterwards,
            // which is what the left channel must look like from then on,
            // while the right channel must carry on as if nothing happened.
            auto filter = preparedFilter (sampleRate);
            auto untouched = preparedFilter (sampleRate);
            auto restarted = preparedFilter (sampleRate);

            for (auto* f : { &filter, &untouched, &restarted })
                f->setAmount (1.0f);
            auto spoilt = decayingNote (2, 512, sampleRate);
            auto clean = spoilt;
            spoilt.setSample (0, position, bad);
            clean.setSample (0, position, 0.0f);
            const auto first = processed (filter, spoilt);
            const auto firstUntouched = processed (untouched, clean);
            processed (restarted, clean);
            restarted.reset();

            // In the spoilt block only the right channel is checked, against the filter that saw
            // the clean block.
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (first.getSample (1, i), firstUntouched.getSample (1, i)) << bad << " at " << position;

            for (int block = 1; block < 8; ++block)
            {
                // Seven further blocks continue the note from sample block*512. Left must match
                // the hand-reset twin and right the untouched one, bit for bit, in every block.
                const auto input = decayingNote (2, 512, sampleRate, block * 512);
                const auto out = processed (filter, input);
                const auto left = processed (restarted, input);
                const auto right = processed (untouched, input);

                for (int i = 0; i < 512; ++i)
                {
                    ASSERT_EQ (out.getSample (0, i), left.getSample (0, i)) << bad << " at " << position;
                    ASSERT_EQ (out.getSample (1, i), right.getSample (1, i)) << bad << " at " << position;
                }
            }
        }
}

TEST (PresenceFilter, ShelfStaysStableAtAnySampleRateAndUnchangedWhereItWasAlready)
{
    // Around twice each cut-off, where the shelf's poles come closest to the
    // unit circle, the rates step from a cut-off above Nyquist to just below.
    const double sampleRates[] = { 1000.0, 1234.5678, 4999.0, 5000.0, 5000.0001, 5001.0, 8000.0, 9999.0,
                                   10000.0, 10000.0001, 10000.0004, 10001.0, 44100.0, 384000.0 };

    // Two instruments, fourteen rates and three amounts give 84 cases.
    for (const auto bass : { false, true })
        for (const auto sampleRate : sampleRates)
            for (const auto amountValue : { 0.0f, 0.5f, 1.0f })
            {
                std::ostringstream where;
                where << std::setprecision (10) << sampleRate << (bass ? " bass" : " guitar") << ", amount " << amountValue;

                auto filter = preparedFilter (sampleRate);
                filter.setInstrument (bass);
                filter.setAmount (amountValue);
                settle (filter, sampleRate);

                // The poles keep a real margin inside the circle, and an
                // impulse has died away well within a second.
                const auto& c = filter.getCoefficients().coefficients;
                ASSERT_EQ (c.size(), 5);
                // The largest pole must sit below 0.99 in magnitude; separately, the last 100
                // samples of a one-second impulse response must lie under 1e-6.
                EXPECT_LT (largestPoleMagnitude (c[3], c[4]), 0.99) << where.str();

                // One second of samples at each rate, from 1000 samples at 1000 Hz up to 384000,
                // with a unit impulse at sample 0 on both channels.
                const auto impulse = makeBuffer (2, (int) sampleRate, [] (int, int i) { return i == 0 ? 1.0f : 0.0f; });
                const auto response = processed (filter, impulse);
                EXPECT_LT (response.getMagnitude (0, response.getNumSamples() - 100, 100), 1e-6f)
                    << "rings for a second at " << where.str();

                // Below the top 1 % of the band the shelf is JUCE's own, bit for bit.
                const auto cutOff = bass ? 2500.0f : 5000.0f;
                // At 10001 Hz the guitar's 5000 Hz exceeds 0.99 × 5000.5 ≈ 4950.5, so that case is
                // skipped; at 44100 Hz it is compared.
                if (cutOff <= 0.99 * sampleRate / 2.0)
                {
                    // Assigning ArrayCoefficients to Coefficients divides out a0 and keeps five
                    // values, the same form coefficientsOf reads from the filter.
                    juce::dsp::IIR::Coefficients<float> unchanged;
                    unchanged = juce::dsp::IIR::ArrayCoefficients<float>::makeHighShelf (
                        sampleRate, cutOff, 0.707f, juce::Decibels::decibelsToGain ((bass ? 5.0f : 6.0f) * amountValue));
                    EXPECT_EQ (coefficientsOf (filter), std::vector<float> (unchanged.coefficients.begin(), unchanged.coefficients.end()))
                        << where.str();
                }
            }
}
