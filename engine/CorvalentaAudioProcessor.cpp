#include "CorvalentaAudioProcessor.h"

#include "CorvalentaAudioProcessorEditor.h"

namespace
{
float levelInDecibels (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    return juce::Decibels::gainToDecibels (buffer.getMagnitude (0, numSamples));
}

float wetFraction (float wetDryMixPercent)
{
    return juce::jlimit (0.0f, 1.0f, wetDryMixPercent / 100.0f);
}
} // namespace

CorvalentaAudioProcessor::CorvalentaAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout())
{
    stringAgeParam = apvts.getRawParameterValue ("stringAge");
    instrumentParam = apvts.getRawParameterValue ("instrument");
    presenceAmountParam = apvts.getRawParameterValue ("presenceAmount");
    attackRestoreParam = apvts.getRawParameterValue ("attackRestore");
    harmonicExciteParam = apvts.getRawParameterValue ("harmonicExcite");
    sustainShapeParam = apvts.getRawParameterValue ("sustainShape");
    wetDryMixParam = apvts.getRawParameterValue ("wetDryMix");
    monitorModeParam = apvts.getRawParameterValue ("monitorMode");
    bypassParam = apvts.getRawParameterValue ("bypass");
}

CorvalentaAudioProcessor::~CorvalentaAudioProcessor() = default;

juce::AudioProcessorValueTreeState::ParameterLayout CorvalentaAudioProcessor::createParameterLayout()
{
    using namespace juce;

    const NormalisableRange<float> unitRange (0.0f, 1.0f);
    const auto amount = [&unitRange] (const char* id, const char* name)
    {
        return std::make_unique<AudioParameterFloat> (ParameterID { id, 1 }, name, unitRange, 0.5f);
    };

    std::vector<std::unique_ptr<RangedAudioParameter>> parameters;
    parameters.push_back (std::make_unique<AudioParameterFloat> (ParameterID { "stringAge", 1 }, "String Age", unitRange, 0.5f,
                                                                 AudioParameterFloatAttributes().withMeta (true)));
    parameters.push_back (std::make_unique<AudioParameterChoice> (ParameterID { "instrument", 1 }, "Instrument",
                                                                  StringArray { "Guitar", "Bass" }, 0));
    parameters.push_back (amount ("presenceAmount", "Spark"));
    parameters.push_back (amount ("attackRestore", "Bite"));
    parameters.push_back (amount ("harmonicExcite", "Shimmer"));
    parameters.push_back (amount ("sustainShape", "Bloom"));
    parameters.push_back (std::make_unique<AudioParameterFloat> (ParameterID { "wetDryMix", 1 }, "Wet/Dry Mix",
                                                                 NormalisableRange<float> (0.0f, 100.0f), 100.0f,
                                                                 AudioParameterFloatAttributes().withLabel ("%")));
    parameters.push_back (std::make_unique<AudioParameterChoice> (ParameterID { "monitorMode", 1 }, "Monitor Mode",
                                                                  StringArray { "Normal", "Delta" }, 0));
    parameters.push_back (std::make_unique<AudioParameterBool> (ParameterID { "abCompare", 1 }, "A/B Compare", false,
                                                                AudioParameterBoolAttributes().withMeta (true)));
    parameters.push_back (std::make_unique<AudioParameterBool> (ParameterID { "bypass", 1 }, "Bypass", false));

    return { parameters.begin(), parameters.end() };
}

const juce::String CorvalentaAudioProcessor::getName() const { return "Corvalenta"; }

double CorvalentaAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool CorvalentaAudioProcessor::acceptsMidi() const { return false; }
bool CorvalentaAudioProcessor::producesMidi() const { return false; }
bool CorvalentaAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorParameter* CorvalentaAudioProcessor::getBypassParameter() const
{
    return apvts.getParameter ("bypass");
}

int CorvalentaAudioProcessor::getNumPrograms() { return 1; }
int CorvalentaAudioProcessor::getCurrentProgram() { return 0; }
void CorvalentaAudioProcessor::setCurrentProgram (int) {}
const juce::String CorvalentaAudioProcessor::getProgramName (int) { return {}; }
void CorvalentaAudioProcessor::changeProgramName (int, const juce::String&) {}

bool CorvalentaAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void CorvalentaAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto numChannels = juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());

    prepareStages (sampleRate, numChannels);

    mixSmoother.reset (sampleRate, 0.03);
    mixSmoother.setCurrentAndTargetValue (wetFraction (wetDryMixParam->load()));

    dryBuffer.setSize (numChannels, maximumExpectedSamplesPerBlock);
}

void CorvalentaAudioProcessor::releaseResources()
{
    resetStages();
}

void CorvalentaAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    inputLevelDb = levelInDecibels (buffer, numSamples);

    if (bypassParam->load() > 0.5f)
    {
        outputLevelDb = inputLevelDb.load();
        return;
    }

    // Hosts promise never to exceed the prepared block size; should one do so
    // anyway, the block runs through the chain in prepared-size pieces, which
    // gives the same result as one long block.
    const auto capacity = dryBuffer.getNumSamples();

    if (capacity > 0)
        for (auto start = 0; start < numSamples; start += capacity)
            processSection (buffer, start, juce::jmin (capacity, numSamples - start));

    outputLevelDb = levelInDecibels (buffer, numSamples);
}

void CorvalentaAudioProcessor::processSection (juce::AudioBuffer<float>& buffer, int start, int numSamples)
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), dryBuffer.getNumChannels());

    for (auto channel = 0; channel < numChannels; ++channel)
        dryBuffer.copyFrom (channel, 0, buffer, channel, start, numSamples);

    setUpStages (instrumentParam->load() > 0.5f);

    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), (size_t) numChannels,
                                        (size_t) start, (size_t) numSamples);
    runChain (block);

    mixSmoother.setTargetValue (wetFraction (wetDryMixParam->load()));

    auto* const* wet = buffer.getArrayOfWritePointers();
    const auto* const* dry = dryBuffer.getArrayOfReadPointers();

    switch (juce::roundToInt (monitorModeParam->load()))
    {
        case 0: // Normal: blend dry and wet with the smoothed wet fraction
            for (auto i = 0; i < numSamples; ++i)
            {
                const auto m = mixSmoother.getNextValue();

                for (auto channel = 0; channel < numChannels; ++channel)
                {
                    auto& sample = wet[channel][start + i];
                    sample = (1.0f - m) * dry[channel][i] + m * sample;
                }
            }
            break;

        case 1: // Delta: only what the chain added, at twice its size
            mixSmoother.skip (numSamples);

            for (auto channel = 0; channel < numChannels; ++channel)
                for (auto i = 0; i < numSamples; ++i)
                    wet[channel][start + i] = (wet[channel][start + i] - dry[channel][i]) * 2.0f;
            break;

        default: // no other mode exists; the wet signal stays
            break;
    }
}

// The restoration chain: four fixed positions, run from first to last.
void CorvalentaAudioProcessor::prepareStages (double, int) {}
void CorvalentaAudioProcessor::resetStages() {}
void CorvalentaAudioProcessor::setUpStages (bool) {}
void CorvalentaAudioProcessor::runChain (juce::dsp::AudioBlock<float>&) {}

bool CorvalentaAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* CorvalentaAudioProcessor::createEditor()
{
    return new CorvalentaAudioProcessorEditor (*this);
}

void CorvalentaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void CorvalentaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = getXmlFromBinary (data, sizeInBytes))
        if (xml->hasTagName (apvts.state.getType()))
            apvts.replaceState (juce::ValueTree::fromXml (*xml));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvalentaAudioProcessor();
}
