#include "CorvalentaAudioProcessor.h"

#include "CorvalentaAudioProcessorEditor.h"
#include "SavedStateReader.h"
#include "SavedStateWriter.h"
#include "SnapshotAttributes.h"
#include "StageHelpers.h"

namespace
{
constexpr const char* listenedIds[] = { "stringAge",
                                        StringAgeMacro::amountIds[0],
                                        StringAgeMacro::amountIds[1],
                                        StringAgeMacro::amountIds[2],
                                        StringAgeMacro::amountIds[3],
                                        "abCompare" };

// Which setting a restored tree leaves live. JUCE applies its children in
// order, so the last A/B Compare child decides; without a value, or without
// such a child, JUCE sets the parameter's default.
bool restoresSettingB (const juce::ValueTree& tree, const juce::RangedAudioParameter& abCompare)
{
    static const juce::Identifier id ("id"), value ("value");
    const auto defaultValue = abCompare.convertFrom0to1 (abCompare.getDefaultValue());
    auto restored = defaultValue;

    for (const auto& child : tree)
        if (child.getProperty (id).toString() == abCompare.paramID)
            restored = (float) child.getProperty (value, defaultValue);

    return abCompare.convertTo0to1 (restored) >= 0.5f;
}

float levelInDecibels (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    return juce::Decibels::gainToDecibels (buffer.getMagnitude (0, numSamples));
}

float wetFraction (float wetDryMixPercent)
{
    return juce::jlimit (0.0f, 1.0f, wetDryMixPercent / 100.0f);
}
} // namespace

CorvalentaAudioProcessor::CorvalentaAudioProcessor (StringAgeMacro::Clock clock)
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, juce::Identifier ("PARAMETERS"), createParameterLayout()),
      stringAgeMacro (apvts, SnapshotAttributes::parameterIds, std::move (clock))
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

    for (const auto* id : listenedIds)
        apvts.addParameterListener (id, this);

    snapshots.update ([this] (ABCompareSlots::Snapshots& slots)
    {
        slots.snapA = slots.snapB = { captureSnapshot(), {} }; // every trim 0
    });
}

CorvalentaAudioProcessor::~CorvalentaAudioProcessor()
{
    for (const auto* id : listenedIds)
        apvts.removeParameterListener (id, this);
}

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

// JUCE lists the one program to VST3 hosts, which expect every listed program
// to carry a name.
int CorvalentaAudioProcessor::getNumPrograms() { return 1; }
int CorvalentaAudioProcessor::getCurrentProgram() { return 0; }
void CorvalentaAudioProcessor::setCurrentProgram (int) {}
const juce::String CorvalentaAudioProcessor::getProgramName (int) { return "Default"; }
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
    stringAgeMacro.blockStarted();
    restoreDeferredState();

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
    // anyway, the block runs through the chain in prepared-size pieces, just
    // as if the host had delivered those pieces as blocks of their own.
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

    setTargetUnlessApproximatelyEqual (mixSmoother, wetFraction (wetDryMixParam->load()));

    auto* const* wet = buffer.getArrayOfWritePointers();
    const auto* const* dry = dryBuffer.getArrayOfReadPointers();

    switch (juce::roundToInt (monitorModeParam->load()))
    {
        case 0: // Normal: blend dry and wet with the smoothed wet fraction
            replayRampPerChannelGroup (mixSmoother, (size_t) numChannels, (size_t) numSamples, 1,
                                       [&] (size_t channel, juce::SmoothedValue<float>& ramp)
                                       {
                                           auto* out = wet[channel] + start;
                                           const auto* in = dry[channel];

                                           for (auto i = 0; i < numSamples; ++i)
                                           {
                                               const auto m = ramp.getNextValue();
                                               out[i] = (1.0f - m) * in[i] + m * out[i];
                                           }
                                       });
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
void CorvalentaAudioProcessor::prepareStages (double sampleRate, int numChannels)
{
    attackRestorer.prepare (sampleRate, numChannels);
    harmonicExciter.prepare (sampleRate, numChannels);
    presenceFilter.prepare ({ sampleRate, 0, (juce::uint32) numChannels }); // reads only rate and channels
    sustainShaper.prepare (sampleRate, numChannels);
}

void CorvalentaAudioProcessor::resetStages()
{
    attackRestorer.reset();
    harmonicExciter.reset();
    presenceFilter.reset();
    sustainShaper.reset();
}

void CorvalentaAudioProcessor::setUpStages (bool isBass)
{
    presenceFilter.setInstrument (isBass);
    harmonicExciter.setInstrument (isBass);

    setTargetUnlessApproximatelyEqual (attackRestorer.amount, attackRestoreParam->load());
    setTargetUnlessApproximatelyEqual (harmonicExciter.amount, harmonicExciteParam->load());
    presenceFilter.setAmount (presenceAmountParam->load());
    setTargetUnlessApproximatelyEqual (sustainShaper.amount, sustainShapeParam->load());
}

void CorvalentaAudioProcessor::runChain (juce::dsp::AudioBlock<float>& block)
{
    attackRestorer.process (block);
    harmonicExciter.process (block);
    presenceFilter.process (block);
    sustainShaper.process (block);
}

bool CorvalentaAudioProcessor::hasEditor() const { return true; }

juce::AudioProcessorEditor* CorvalentaAudioProcessor::createEditor()
{
    return new CorvalentaAudioProcessorEditor (*this);
}

// String Age moves the four amounts, a hand move of an amount changes its
// trim, and an A/B flip keeps the setting being left and makes the other one
// live; the macro tells the effect's own changes from everybody else's.
void CorvalentaAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == "stringAge")
        stringAgeMacro.applyMacro (newValue);
    else if (parameterID == "abCompare")
    {
        stringAgeMacro.flip ([&] { makeSettingLive (newValue > 0.5f); });
        restoreDeferredState();
    }
    else
        stringAgeMacro.amountChanged (parameterID, newValue);
}

// The settings as they stand are read once: saves meanwhile write them, and
// they give the setting to make live and the values being left. The other
// setting's trims go live before anything else of it, so that the trims and
// the amounts being left are taken together: an amount that a change is
// passing through counts as what String Age and its trim make of it.
void CorvalentaAudioProcessor::makeSettingLive (bool settingB)
{
    // A flip to the setting already live would store it over the other one.
    if (snapshots.isBLive() == settingB)
        return;

    const auto before = wholeSettings (snapshots.read());
    const SettingsBeforeFlip::Scope savesWriteTheSettingsBefore (settingsBeforeFlip, before);
    const auto& other = settingB ? before.snapB : before.snapA;
    StoredSetting leaving { before.live.values, {} };

    for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
    {
        leaving.trims[index] = stringAgeMacro.replaceOffset (index, other.trims[index]);
        leaving.amount (index) = stringAgeMacro.settledAmount (index, leaving.values.stringAge, leaving.trims[index]);
    }

    snapshots.flip (settingB, leaving);
    applySnapshot (other.values);
}

void CorvalentaAudioProcessor::applySnapshot (const ParameterSnapshot& snapshot)
{
    const auto set = [this] (const char* id, float plainValue, bool normalise)
    {
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (normalise ? parameter->convertTo0to1 (plainValue) : plainValue);
    };

    // String Age first: its macro moves the amounts, which are then set exactly.
    set ("stringAge", snapshot.stringAge, false);

    const float amounts[StringAgeMacro::numAmounts] = { snapshot.presence, snapshot.attack, snapshot.harmonic,
                                                        snapshot.sustain };
    for (size_t index = 0; index < StringAgeMacro::numAmounts; ++index)
        stringAgeMacro.setAmountForFlip (index, amounts[index]);

    set ("instrument", snapshot.instrument, true);
    set ("wetDryMix", snapshot.wetDry, true);
}

ParameterSnapshot CorvalentaAudioProcessor::captureSnapshot() const
{
    return { stringAgeParam->load(),      instrumentParam->load(),   presenceAmountParam->load(),
             attackRestoreParam->load(),  harmonicExciteParam->load(), sustainShapeParam->load(),
             wetDryMixParam->load() };
}

WholeSettings CorvalentaAudioProcessor::wholeSettings (const ABCompareSlots::Snapshots& slots) const
{
    WholeSettings settings { snapshots.isBLive(), { captureSnapshot(), {} }, slots.snapA, slots.snapB };

    for (size_t index = 0; index < StoredSetting::numAmounts; ++index)
        settings.live.trims[index] = stringAgeMacro.offset (index);

    return settings;
}

// Never waits for a flip, report or restore on another thread, whatever locks
// the host's calling thread holds.
void CorvalentaAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    stringAgeMacro.save (destData, [this] (juce::MemoryBlock& blob) { writeState (blob); });
}

// A/B Compare, the live values and trims and both slots belong together: as
// they stand, or as they stood before a flip that runs into the read. A/B
// Compare is written as the setting that is live: a flip the host has set but
// the effect has not yet begun comes after this state.
void CorvalentaAudioProcessor::writeState (juce::MemoryBlock& destData)
{
    const auto settings = settingsBeforeFlip.read ([this]() -> std::optional<WholeSettings>
    {
        if (const auto slots = snapshots.tryRead())
            return wholeSettings (*slots);

        return std::nullopt;
    });

    SavedStateWriter::write (apvts.copyState(), settings, destData);
}

// A restore asked for from inside the effect's own flip, report to the host
// or restore, on that thread, would wait for itself; it is applied as soon as
// that call ends, and the latest one asked for wins.
void CorvalentaAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto saved = std::make_unique<SavedStateReader> (data, sizeInBytes, apvts.state.getType());

    if (! saved->isValid())
        return;

    if (stringAgeMacro.isInsideOwnCallOnThisThread())
        deferredRestores.defer (std::move (saved));
    else
        restoreState (std::move (saved));
}

// The tree is replaced first, and its parameter changes reach parameterChanged
// like any other; the saved offsets and snapshots then overwrite whatever those
// changes did, and the macro finally applies the restored offsets. A flip that
// the host made meanwhile takes effect once all that stands. Saves meanwhile
// write the state as it stood before.
void CorvalentaAudioProcessor::restoreState (std::unique_ptr<SavedStateReader> saved)
{
    stringAgeMacro.restore ([this] (juce::MemoryBlock& blob) { writeState (blob); },
    [&]
    {
        applyState (*saved);
        applyDeferredStates();
    },
    [&]
    {
        makeSettingLive (apvts.getParameter ("abCompare")->getValue() >= 0.5f);
        applyDeferredStates();
    });
}

void CorvalentaAudioProcessor::applyState (const SavedStateReader& saved)
{
    const auto tree = saved.parameterTree (apvts);
    const auto settingB = restoresSettingB (tree, *apvts.getParameter ("abCompare"));
    apvts.replaceState (tree);

    for (size_t index = 0; index < StringAgeMacro::numAmounts; ++index)
        stringAgeMacro.replaceOffset (index, saved.number (SavedStateWriter::trimNames[index], 0.0f));

    snapshots.update ([&] (ABCompareSlots::Snapshots& slots)
    {
        SnapshotAttributes::read (saved, "snapA", slots.snapA, apvts);
        SnapshotAttributes::read (saved, "snapB", slots.snapB, apvts);
    });
    snapshots.setBLive (settingB);

    stringAgeMacro.applyMacro (stringAgeParam->load());
}

void CorvalentaAudioProcessor::applyDeferredStates()
{
    while (const auto next = deferredRestores.take())
        applyState (*next);
}

// Called where a flip or a block's report ends. Looks at the thread's own
// list only once some thread has put off a restore.
void CorvalentaAudioProcessor::restoreDeferredState()
{
    if (! deferredRestores.isAnyKept() || stringAgeMacro.isInsideOwnCallOnThisThread())
        return;

    if (auto next = deferredRestores.take())
        restoreState (std::move (next));
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new CorvalentaAudioProcessor();
}
