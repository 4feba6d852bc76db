// Hands any bytes to the effect as its saved state, as a host loading a
// damaged or hostile project file would. Every parameter must then be finite
// and in range, also after an A/B flip there and back, and the host must
// only ever be told normalised values.

#include "CorvalentaAudioProcessor.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void fail (const juce::String& what)
{
    std::fprintf (stderr, "%s\n", what.toRawUTF8());
    std::abort();
}

// JUCE only prints its failed assertions; each one here is a finding.
struct AssertionsAbort : juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            fail (message);
    }
};

struct HostCheck : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (! (value >= 0.0f && value <= 1.0f))
            fail ("The host was told " + juce::String (value) + " for parameter " + juce::String (index));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

void checkParameters (CorvalentaAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto range = ranged->getNormalisableRange();
        const auto raw = processor.apvts.getRawParameterValue (ranged->paramID)->load();

        if (! (raw >= range.start && raw <= range.end))
            fail (ranged->paramID + " holds " + juce::String (raw));
    }
}

AssertionsAbort assertionsAbort;

void shutDown()
{
    juce::Logger::setCurrentLogger (nullptr);
    juce::shutdownJuce_GUI();
}
} // namespace

// JUCE is started once. A first restore creates JUCE's own long-lived objects
// before the shutdown is registered, so that it runs before they are destroyed.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();

    {
        CorvalentaAudioProcessor processor;
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        processor.setStateInformation (saved.getData(), (int) saved.getSize());
    }

    std::atexit (shutDown);
    juce::Logger::setCurrentLogger (&assertionsAbort);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > INT_MAX)
        return 0;

    CorvalentaAudioProcessor processor;
    HostCheck host;
    processor.addListener (&host);

    processor.setStateInformation (data, (int) size);
    checkParameters (processor);

    auto* abCompare = processor.apvts.getParameter ("abCompare");
    for (const auto flip : { 1.0f - abCompare->getValue(), abCompare->getValue() })
    {
        abCompare->setValueNotifyingHost (flip);
        checkParameters (processor);
    }

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    processor.removeListener (&host);
    return 0;
}
