#pragma once

#include "ABCompareSlots.h"
#include "AttackRestorer.h"
#include "DeferredRestores.h"
#include "HarmonicExciter.h"
#include "ParameterSnapshot.h"
#include "PresenceFilter.h"
#include "SavedStateReader.h"
#include "SettingsBeforeFlip.h"
#include "StringAgeMacro.h"
#include "SustainShaper.h"
#include "WholeSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// The effect's engine: parameters, the String Age macro and A/B compare, the
// restoration chain, wet/dry and Delta monitoring, bypass, the saved state and
// the input/output levels for the meters.
class CorvalentaAudioProcessor : public juce::AudioProcessor,
                                 public juce::AudioProcessorValueTreeState::Listener
{
public:
    // clock: the milliseconds by which the String Age macro tells the host's
    // echoes from the user's moves.
    explicit CorvalentaAudioProcessor (StringAgeMacro::Clock clock = StringAgeMacro::steadyMilliseconds);
    ~CorvalentaAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;

private:
    ABCompareSlots snapshots; // setting A while B is live, setting B while A is live
    SettingsBeforeFlip settingsBeforeFlip; // what a save writes while a flip is in flight
    StringAgeMacro stringAgeMacro;

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void makeSettingLive (bool settingB);
    void applySnapshot (const ParameterSnapshot& snapshot);
    ParameterSnapshot captureSnapshot() const;
    WholeSettings wholeSettings (const ABCompareSlots::Snapshots& slots) const;

    void writeState (juce::MemoryBlock& destData);
    void restoreState (std::unique_ptr<SavedStateReader> saved);
    void applyState (const SavedStateReader& saved);
    void applyDeferredStates();
    void restoreDeferredState();

    DeferredRestores deferredRestores;

    void processSection (juce::AudioBuffer<float>&, int start, int numSamples);
    void prepareStages (double sampleRate, int numChannels);
    void resetStages();
    void setUpStages (bool isBass);
    void runChain (juce::dsp::AudioBlock<float>&);

    // The restoration chain, in processing order.
    AttackRestorer attackRestorer;
    HarmonicExciter harmonicExciter;
    PresenceFilter presenceFilter;
    SustainShaper sustainShaper;

    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float> mixSmoother { 1.0f };

    std::atomic<float>* stringAgeParam = nullptr;
    std::atomic<float>* instrumentParam = nullptr;
    std::atomic<float>* presenceAmountParam = nullptr;
    std::atomic<float>* attackRestoreParam = nullptr;
    std::atomic<float>* harmonicExciteParam = nullptr;
    std::atomic<float>* sustainShapeParam = nullptr;
    std::atomic<float>* wetDryMixParam = nullptr;
    std::atomic<float>* monitorModeParam = nullptr;
    std::atomic<float>* bypassParam = nullptr;

public:
    // Block levels in dBFS for the editor's meters; -100 means silence.
    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<float> outputLevelDb { -100.0f };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvalentaAudioProcessor)
};
