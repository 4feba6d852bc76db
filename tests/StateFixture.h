#pragma once

#include "ProcessorFixture.h"

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Saving, reading and restoring the processor's state blob, so that tests can
// see the offsets and A/B snapshots exactly as the host receives them, and
// what the host is told when parameters move.
inline juce::MemoryBlock savedBlob (juce::AudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

inline std::unique_ptr<juce::XmlElement> savedXml (juce::AudioProcessor& processor)
{
    return xmlOf (savedBlob (processor));
}

inline juce::MemoryBlock blobOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (xml, blob);
    return blob;
}

inline void restore (juce::AudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// One saved number, read back as the float it was written from.
inline float savedNumber (juce::AudioProcessor& processor, const char* attribute)
{
    const auto xml = savedXml (processor);
    return xml->hasAttribute (attribute) ? (float) xml->getDoubleAttribute (attribute)
                                         : std::numeric_limits<float>::quiet_NaN();
}

inline const char* const offsetAttributes[] = { "presenceOffset", "attackOffset", "harmonicOffset", "sustainOffset" };

inline const char* const snapshotSuffixes[] = { "StringAge", "Instrument", "Presence", "Attack",
                                                "Harmonic",  "Sustain",    "WetDry" };

inline const char* const amountIds[] = { "presenceAmount", "attackRestore", "harmonicExcite", "sustainShape" };

inline std::vector<float> savedTrims (juce::AudioProcessor& processor)
{
    const auto xml = savedXml (processor);
    std::vector<float> trims;

    for (const auto* name : offsetAttributes)
        trims.push_back ((float) xml->getDoubleAttribute (name));

    return trims;
}

// What breaks the macro's rule, or nothing: every amount is String Age plus
// its trim, clamped to 0..1.
inline std::string brokenRule (PreparedProcessor& p)
{
    const auto trims = savedTrims (p.processor);
    std::ostringstream broken;

    for (size_t i = 0; i < trims.size(); ++i)
    {
        const auto expected = juce::jlimit (0.0f, 1.0f, p.raw ("stringAge") + trims[i]);

        if (std::abs (p.raw (amountIds[i]) - expected) > 1.0e-6f)
            broken << amountIds[i] << " is " << p.raw (amountIds[i]) << " at String Age " << p.raw ("stringAge")
                   << " with trim " << trims[i] << "; ";
    }

    return broken.str();
}

// The seven saved fields of one slot ("snapA" or "snapB"), in field order.
inline std::vector<float> savedSnapshot (juce::AudioProcessor& processor, const juce::String& prefix)
{
    const auto xml = savedXml (processor);
    std::vector<float> fields;

    for (const auto* suffix : snapshotSuffixes)
        fields.push_back ((float) xml->getDoubleAttribute (prefix + suffix));

    return fields;
}

// The seven values of the live setting, in snapshot field order.
inline std::vector<float> liveSetting (const PreparedProcessor& p)
{
    return { p.raw ("stringAge"),      p.raw ("instrument"),   p.raw ("presenceAmount"), p.raw ("attackRestore"),
             p.raw ("harmonicExcite"), p.raw ("sustainShape"), p.raw ("wetDryMix") };
}

inline const std::vector<float> defaultSetting { 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 100.0f };

// Records every value the host is told of, per parameter index, and the
// threads it is told on. Reports may come on any thread; read the records once
// those threads have stopped.
struct HostRecorder : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        values[index].push_back (value);
        threads.insert (std::this_thread::get_id());
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void clear()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        values.clear();
        threads.clear();
    }

    juce::AudioProcessor& processor;
    std::mutex mutex;
    std::map<int, std::vector<float>> values;
    std::set<std::thread::id> threads;
};

// The parameter IDs in the order a fresh state tree keeps them.
inline const char* const parameterIds[] = { "abCompare",   "attackRestore",  "bypass",    "harmonicExcite", "instrument",
                                            "monitorMode", "presenceAmount", "stringAge", "sustainShape",   "wetDryMix" };

// Moves a processor away from every default: offsets in both settings, both
// slots filled, A/B Compare on, Delta and Bypass on.
inline void giveHistory (PreparedProcessor& p)
{
    p.set ("presenceAmount", 0.9f);
    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 70.0f);
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.3f);
    p.set ("sustainShape", 0.1f);
    p.set ("attackRestore", 0.75f);
    p.set ("monitorMode", 1.0f);
    p.set ("bypass", 1.0f);
}
