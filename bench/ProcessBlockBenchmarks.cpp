/*
 * Measures the cost of one processBlock call of the whole effect on stereo blocks of 512 samples
 * at 48 kHz, under seven settings: each of the four amounts alone, all four together, bypass, and
 * delta monitoring. Each run builds a fresh processor, prepares it, writes plain parameter values
 * through the host-notifying path, then feeds a synthetic plucked phrase through it one block at a
 * time, looping at its end. Twenty untimed blocks come first. Each run then reports time per frame
 * and how many times faster than real time it ran.
 */
#include "CorvalentaAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Four seconds of plucked notes, a new one every second: a short noisy attack,
// a few harmonics, and a decay that spends about half of each note below
// -30 dB, so the quiet-tail path of the chain is exercised as much as the loud
// one. The channels play different notes.
juce::AudioBuffer<float> pluckedPhrase()
{
    // One second of samples, 48000, so the phrase is 192000 samples long per channel.
    constexpr int noteLength = (int) sampleRate;
    constexpr double fundamentals[2][4] = { { 82.41, 110.0, 146.83, 196.0 }, { 123.47, 164.81, 220.0, 293.66 } };
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    juce::AudioBuffer<float> phrase (2, 4 * noteLength);
    // A fixed seed gives the same noise on every run, so results from different runs compare.
    juce::Random random (1234);

    for (int channel = 0; channel < 2; ++channel)
        for (int note = 0; note < 4; ++note)
            for (int i = 0; i < noteLength; ++i)
            {
                // t restarts at zero with each note, so every note gets its own attack burst and
                // decay.
                const auto t = i / sampleRate;
                const auto f = fundamentals[channel][note];
                const auto tone = std::sin (twoPi * f * t) + 0.5 * std::sin (twoPi * 2.0 * f * t)
                                  + 0.25 * std::sin (twoPi * 3.0 * f * t) + 0.1 * std::sin (twoPi * 5.0 * f * t);
                // Uniform noise in [-1, 1) that fades with a time constant of 1/400 s, 2.5 ms,
                // giving the short noisy attack.
                const auto pick = (random.nextDouble() * 2.0 - 1.0) * std::exp (-t * 400.0);
                phrase.setSample (channel, note * noteLength + i, (float) (0.3 * std::exp (-5.0 * t) * tone + 0.2 * pick));
            }

    return phrase;
}

// Plain parameter values. Bypass and delta default to false, so the captures below that name only
// the four amounts leave both off.
struct Setting
{
    float bite, shimmer, spark, bloom;
    bool bypass = false;
    bool delta = false;
};

void setPlainValue (CorvalentaAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    // convertTo0to1 maps the plain value into the normalised range that setValueNotifyingHost
    // takes. For the boolean and choice parameters, 1 means on or the second choice.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void processBlock (benchmark::State& state, Setting setting)
{
    CorvalentaAudioProcessor processor;
    // The processor records the rate and block size as a host would report them, before
    // prepareToPlay.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    setPlainValue (processor, "attackRestore", setting.bite);
    setPlainValue (processor, "harmonicExcite", setting.shimmer);
    setPlainValue (processor, "presenceAmount", setting.spark);
    setPlainValue (processor, "sustainShape", setting.bloom);
    setPlainValue (processor, "bypass", setting.bypass ? 1.0f : 0.0f);
    setPlainValue (processor, "monitorMode", setting.delta ? 1.0f : 0.0f);

    const auto phrase = pluckedPhrase();
    // 192000 / 512 = 375 blocks exactly, so no partial block is ever copied.
    const auto numBlocks = phrase.getNumSamples() / blockSize;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    int blockIndex = 0;

    const auto nextBlock = [&]
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, phrase, channel, blockIndex * blockSize, blockSize);

        // Wraps from 374 back to 0, so the phrase loops. The copy above has already used the old
        // index.
        blockIndex = (blockIndex + 1) % numBlocks;
        processor.processBlock (block, midi);
        // Using the output and clobbering memory stops the compiler from dropping the processing
        // as unused work.
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    };

    // Let every parameter ramp arrive before measuring.
    for (int i = 0; i < 20; ++i)
        nextBlock();

    for (auto _ : state)
        nextBlock();

    const auto frames = (double) state.iterations() * blockSize;
    // kIsRate divides frames by elapsed seconds, and kInvert flips that, so the counter reads
    // seconds per frame.
    state.counters["time_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Seconds of audio per second of run time. For example, 10 s of audio processed in 0.1 s reads
    // 100.
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK_CAPTURE (processBlock, wholeChain, Setting { 0.5f, 0.5f, 0.5f, 0.5f });
BENCHMARK_CAPTURE (processBlock, attackRestorerAlone, Setting { 0.5f, 0.0f, 0.0f, 0.0f });
BENCHMARK_CAPTURE (processBlock, harmonicExciterAlone, Setting { 0.0f, 0.5f, 0.0f, 0.0f });
BENCHMARK_CAPTURE (processBlock, presenceFilterAlone, Setting { 0.0f, 0.0f, 0.5f, 0.0f });
BENCHMARK_CAPTURE (processBlock, sustainShaperAlone, Setting { 0.0f, 0.0f, 0.0f, 0.5f });
BENCHMARK_CAPTURE (processBlock, bypass, Setting { 0.5f, 0.5f, 0.5f, 0.5f, true });
BENCHMARK_CAPTURE (processBlock, delta, Setting { 0.5f, 0.5f, 0.5f, 0.5f, false, true });

int main (int argc, char** argv)
{
    // The parameter tree expects JUCE's message machinery to exist.
    const juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);

    // Returns 1 when arguments remain that the benchmark library did not consume.
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
