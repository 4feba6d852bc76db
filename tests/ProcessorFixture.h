/*
 * Builds a CorvalentaAudioProcessor the way a host prepares one: a matching mono or stereo layout,
 * then the rate and maximum block size, then prepareToPlay. A ManualClock the test controls
 * supplies the processor's notion of time. Helpers set parameters from plain values, read their
 * raw atomic values, run blocks with an empty MIDI buffer, synthesise a decaying test tone, and
 * compare buffers bit for bit.
 */
#pragma once

#include "CorvalentaAudioProcessor.h"
#include "ManualClock.h"

#include <cmath>

// A processor prepared as a host would prepare it, with helpers to set
// parameters by their plain values and to run blocks of test signal.
struct PreparedProcessor
{
    explicit PreparedProcessor (int numChannels = 2, double sampleRate = 48000.0, int maxBlockSize = 512)
    {
        const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        processor.setBusesLayout (layout);
        processor.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        processor.prepareToPlay (sampleRate, maxBlockSize);
    }

    void set (const char* id, float plainValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // convertTo0to1 maps the plain value into the parameter's normalised range, so set
        // ("wetDryMix", 60) sends 0.6 through the host-facing setter.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }

    float raw (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }

    void process (juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    ManualClock clock;
    // Declared after clock, so the clock is built before the processor, whose time lambda reads it
    // through this, and is destroyed after it.
    CorvalentaAudioProcessor processor { [this] { return clock.now(); } };
};

// Decaying plucked-string-like test signal, different on each channel.
inline juce::AudioBuffer<float> pluckedTone (int numChannels, int numSamples, double sampleRate = 48000.0,
                                             int startSample = 0)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            // startSample offsets time, so consecutive blocks built with it join into one
            // continuous note.
            const auto t = (double) (startSample + i) / sampleRate;
            // Channel 0 sounds 110 Hz and channel 1 220 Hz, each with its fifth harmonic at 0.3
            // under a 0.6·e^(-4t) envelope, so the peak stays below 0.6 × 1.3 = 0.78.
            const auto frequency = 110.0 * (channel + 1);
            const auto tone = std::sin (2.0 * juce::MathConstants<double>::pi * frequency * t)
                              + 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 5.0 * frequency * t);
            buffer.setSample (channel, i, (float) (0.6 * std::exp (-4.0 * t) * tone));
        }

    return buffer;
}

inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                         sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;

    return true;
}
