/*
 * Checks what a host sees of CorvalentaAudioProcessor without running audio. The tests cover which
 * bus layouts it accepts, its default buses, and fixed answers to name, tail, MIDI and program
 * queries. They also cover the ten parameters with their ids, names, flags, defaults and ranges,
 * and deleting the processor on a thread other than the message thread. Each test builds its own
 * processor and checks it through the public AudioProcessor interface and its apvts.
 */
#include "CorvalentaAudioProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using juce::AudioChannelSet;

namespace
{
juce::AudioProcessor::BusesLayout layoutOf (const AudioChannelSet& in, const AudioChannelSet& out)
{
    // One input bus and one output bus, the shape each case asks checkBusesLayoutSupported about.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (Processor, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    CorvalentaAudioProcessor processor;

    struct Case { AudioChannelSet in, out; bool accepted; };
    // Only equal mono or equal stereo on both sides passes; a mismatch, a disabled bus or a 5.1
    // layout is refused.
    const Case cases[] = {
        { AudioChannelSet::mono(), AudioChannelSet::mono(), true },
        { AudioChannelSet::stereo(), AudioChannelSet::stereo(), true },
        { AudioChannelSet::mono(), AudioChannelSet::stereo(), false },
        { AudioChannelSet::stereo(), AudioChannelSet::mono(), false },
        { AudioChannelSet::disabled(), AudioChannelSet::stereo(), false },
        { AudioChannelSet::stereo(), AudioChannelSet::disabled(), false },
        { AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST (Processor, HasStereoInputAndOutputBusesByDefault)
{
    CorvalentaAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, GivesFixedAnswersToHostQueries)
{
    CorvalentaAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Corvalenta");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is only one program, so asking for program 5 leaves the current program at 0, and
    // renaming leaves the fixed name "Default".
    processor.setCurrentProgram (5);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");

    // The host's bypass control is the same object as the "bypass" parameter in apvts, so both act
    // on one value.
    EXPECT_EQ (processor.getBypassParameter(), processor.apvts.getParameter ("bypass"));
    // Both level meters read -100 dB before any block has run.
    EXPECT_EQ (processor.inputLevelDb.load(), -100.0f);
    EXPECT_EQ (processor.outputLevelDb.load(), -100.0f);
}

TEST (Parameters, HostSeesTheTenParametersInOrder)
{
    CorvalentaAudioProcessor processor;

    struct Expected { const char* id; const char* name; const char* label; bool meta; float rawDefault; };
    const Expected table[] = {
        { "stringAge", "String Age", "", true, 0.5f },
        { "instrument", "Instrument", "", false, 0.0f },
        { "presenceAmount", "Spark", "", false, 0.5f },
        { "attackRestore", "Bite", "", false, 0.5f },
        { "harmonicExcite", "Shimmer", "", false, 0.5f },
        { "sustainShape", "Bloom", "", false, 0.5f },
        { "wetDryMix", "Wet/Dry Mix", "%", false, 100.0f },
        { "monitorMode", "Monitor Mode", "", false, 0.0f },
        { "abCompare", "A/B Compare", "", true, 0.0f },
        { "bypass", "Bypass", "", false, 0.0f },
    };

    const auto& parameters = processor.getParameters();
    // getParameters lists parameters in the order the host shows them, so each table row is
    // checked at its own index.
    ASSERT_EQ (parameters.size(), 10);

    for (int index = 0; index < 10; ++index)
    {
        const auto& expected = table[index];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        // getName (100) allows up to 100 characters, long enough that no name here is shortened.
        EXPECT_EQ (parameter->getVersionHint(), 1);
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_EQ (parameter->isMetaParameter(), expected.meta);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isOrientationInverted());
        EXPECT_EQ (parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto* raw = processor.apvts.getRawParameterValue (expected.id);
        ASSERT_NE (raw, nullptr);
        // The default is checked both as the stored raw value and as the normalised default
        // converted back, so the two must agree; for example wetDryMix gives 100 both ways.
        EXPECT_EQ (raw->load(), expected.rawDefault);
        EXPECT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.rawDefault);
    }
}

TEST (Parameters, FloatRangesAreLinearAndContinuous)
{
    CorvalentaAudioProcessor processor;

    for (const auto* id : { "stringAge", "presenceAmount", "attackRestore", "harmonicExcite", "sustainShape" })
    {
        auto* parameter = processor.apvts.getParameter (id);
        // A normalised 0.3 reading back as plain 0.3 fits a linear range from 0 to 1, and
        // wetDryMix's 0.25 giving 25 fits a range from 0 to 100.
        parameter->setValueNotifyingHost (0.3f);
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), 0.3f) << id;
    }

    processor.apvts.getParameter ("wetDryMix")->setValueNotifyingHost (0.25f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("wetDryMix")->load(), 25.0f);
}

TEST (Parameters, ChoicesAndSwitchesHaveTwoValues)
{
    CorvalentaAudioProcessor processor;

    auto* instrument = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("instrument"));
    auto* monitor = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("monitorMode"));
    ASSERT_NE (instrument, nullptr);
    ASSERT_NE (monitor, nullptr);
    EXPECT_EQ (instrument->choices, (juce::StringArray { "Guitar", "Bass" }));
    EXPECT_EQ (monitor->choices, (juce::StringArray { "Normal", "Delta" }));

    for (const auto* id : { "instrument", "monitorMode", "abCompare", "bypass" })
    {
        auto* parameter = processor.apvts.getParameter (id);
        // Normalised 0.8 lands on raw 1 and 0.2 on raw 0, so each of these four snaps to one of
        // two values.
        parameter->setValueNotifyingHost (0.8f);
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), 1.0f) << id;
        parameter->setValueNotifyingHost (0.2f);
        EXPECT_EQ (processor.apvts.getRawParameterValue (id)->load(), 0.0f) << id;
    }

    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (processor.apvts.getParameter ("abCompare")), nullptr);
    EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (processor.apvts.getParameter ("bypass")), nullptr);
}

TEST (Processor, CanBeDeletedAwayFromTheMessageThread)
{
    // A host may delete the effect on a thread of its own, with a change for
    // the host still to be told, while the message thread runs on.
    auto processor = std::make_unique<CorvalentaAudioProcessor>();
    processor->apvts.getParameter ("stringAge")->setValueNotifyingHost (0.9f);

    auto* messageManager = juce::MessageManager::getInstance();
    // The host thread deletes the processor and only then stops the dispatch loop, so the message
    // thread keeps dispatching here throughout the deletion, and runDispatchLoop returns once the
    // deletion has finished.
    std::thread host ([&]
    {
        processor.reset();
        messageManager->stopDispatchLoop();
    });

    messageManager->runDispatchLoop();
    host.join();
    // reset ran on the other thread; the join orders that write before this read.
    EXPECT_EQ (processor, nullptr);
}
