// Loads the built VST3 bundle through JUCE's VST3 hosting, the way a DAW does,
// so that what is tested is the shipped binary rather than the linked code.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct HostedPlugin : public testing::Test
{
    void SetUp() override
    {
        formats.addDefaultFormats();
        juce::VST3PluginFormat vst3;
        vst3.findAllTypesForFile (found, CORVALENTA_VST3_BUNDLE);
        ASSERT_EQ (found.size(), 1) << "no plug-in found in " << CORVALENTA_VST3_BUNDLE;

        juce::String error;
        plugin = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    juce::AudioProcessorParameter* parameterNamed (const juce::String& name) const
    {
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == name)
                return parameter;

        return nullptr;
    }

    bool prepare (const juce::AudioChannelSet& channels)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (channels);
        layout.outputBuses.add (channels);

        if (! plugin->setBusesLayout (layout))
            return false;

        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
        return true;
    }

    // A block of tone, which also carries the parameter changes the host has
    // gathered since the last one.
    void processOneBlock()
    {
        auto buffer = decayingTone (plugin->getTotalNumOutputChannels(), 0);
        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);
    }

    static juce::AudioBuffer<float> decayingTone (int numChannels, int startSample)
    {
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = (startSample + i) / sampleRate;
                buffer.setSample (channel, i, (float) (0.5 * std::exp (-3.0 * t)
                                                       * std::sin (2.0 * juce::MathConstants<double>::pi * 196.0 * (channel + 1) * t)));
            }
        return buffer;
    }

    static bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return false;
        return true;
    }

    juce::AudioPluginFormatManager formats;
    juce::OwnedArray<juce::PluginDescription> found;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_F (HostedPlugin, DescribesItselfAsTheMakersEffect)
{
    const auto& description = *found[0];
    EXPECT_EQ (description.name, "Corvalenta");
    EXPECT_EQ (description.manufacturerName, "Brindlewick");
    EXPECT_EQ (description.version, "1.6.4");
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (plugin->getName(), "Corvalenta");
}

TEST_F (HostedPlugin, ListsTheTenParametersInOrder)
{
    const juce::StringArray expected { "String Age", "Instrument", "Spark", "Bite", "Shimmer",
                                       "Bloom", "Wet/Dry Mix", "Monitor Mode", "A/B Compare", "Bypass" };

    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), expected.size());

    for (int index = 0; index < expected.size(); ++index)
        EXPECT_EQ (parameters[index]->getName (100), expected[index]) << index;

    EXPECT_EQ (parameterNamed ("Wet/Dry Mix")->getLabel(), "%");
    EXPECT_EQ (plugin->getBypassParameter(), parameterNamed ("Bypass"));
}

TEST_F (HostedPlugin, ProcessesMonoAndStereoAndHonoursBypass)
{
    for (const auto& channels : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SCOPED_TRACE (channels.getDescription());
        ASSERT_TRUE (prepare (channels));
        const auto numChannels = channels.size();

        juce::MidiBuffer midi;
        auto* bypass = plugin->getBypassParameter();
        ASSERT_NE (bypass, nullptr);
        bypass->setValueNotifyingHost (0.0f);

        for (int block = 0; block < 8; ++block)
        {
            auto buffer = decayingTone (numChannels, block * blockSize);
            plugin->processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer));
            EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
        }

        bypass->setValueNotifyingHost (1.0f);
        auto input = decayingTone (numChannels, 8 * blockSize);
        auto output = input;
        plugin->processBlock (output, midi);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i));

        bypass->setValueNotifyingHost (0.0f);
        plugin->releaseResources();
    }
}

TEST_F (HostedPlugin, RefusesMismatchedLayouts)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout));
}

TEST_F (HostedPlugin, RestoresItsSavedState)
{
    auto* spark = parameterNamed ("Spark");
    auto* mix = parameterNamed ("Wet/Dry Mix");
    auto* instrument = parameterNamed ("Instrument");
    spark->setValueNotifyingHost (0.2f);
    mix->setValueNotifyingHost (0.35f);
    instrument->setValueNotifyingHost (1.0f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    spark->setValueNotifyingHost (0.9f);
    mix->setValueNotifyingHost (1.0f);
    instrument->setValueNotifyingHost (0.0f);

    // A second instance, as a host restoring a project would make.
    juce::String error;
    auto restored = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
    ASSERT_NE (restored, nullptr) << error;
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& parameters = restored->getParameters();
    EXPECT_NEAR (parameters[2]->getValue(), 0.2f, 1e-6f);
    EXPECT_NEAR (parameters[6]->getValue(), 0.35f, 1e-6f);
    EXPECT_EQ (parameters[1]->getValue(), 1.0f);
}

TEST_F (HostedPlugin, OpensAndClosesItsEditorRepeatedly)
{
    ASSERT_TRUE (plugin->hasEditor());

    for (int round = 0; round < 3; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 820);
        EXPECT_EQ (editor->getHeight(), 626);
        plugin->editorBeingDeleted (editor.get());
    }
}

namespace
{
// The effect's own state inside the host's blob: JUCE's VST3 host keeps the
// component state as base64 text, and the effect's part of it starts with the
// "VC2!" magic of JUCE's binary XML.
std::unique_ptr<juce::XmlElement> effectStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostBlob;
    plugin.getStateInformation (hostBlob);

    const auto hostState = juce::AudioProcessor::getXmlFromBinary (hostBlob.getData(), (int) hostBlob.getSize());
    if (hostState == nullptr || hostState->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;
    component.fromBase64Encoding (hostState->getChildByName ("IComponent")->getAllSubText());

    const auto* bytes = static_cast<const char*> (component.getData());
    const juce::String magic ("VC2!");
    for (size_t offset = 0; offset + 8 < component.getSize(); ++offset)
        if (std::memcmp (bytes + offset, magic.toRawUTF8(), 4) == 0)
            return juce::AudioProcessor::getXmlFromBinary (bytes + offset, (int) (component.getSize() - offset));

    return nullptr;
}

float savedParameter (const juce::XmlElement& state, const char* id)
{
    for (auto* child : state.getChildIterator())
        if (child->getStringAttribute ("id") == id)
            return (float) child->getDoubleAttribute ("value", -1.0);

    return -1.0f;
}
} // namespace

// The trims and the stored settings are no parameters, and a host hears of
// the amounts the effect sets in reply to its changes only a little later, so
// the effect's inner state is read back from its saved state.
TEST_F (HostedPlugin, RestoresOffsetsAndBothSnapshots)
{
    const auto& parameters = plugin->getParameters();
    auto* spark = parameters[2];
    auto* bite = parameters[3];
    auto* abCompare = parameters[8];

    // Setting A: Spark trimmed 0.3 above the macro. Setting B: Bite 0.3 below.
    spark->setValueNotifyingHost (0.8f);
    abCompare->setValueNotifyingHost (1.0f);
    bite->setValueNotifyingHost (0.2f);

    juce::MemoryBlock saved;
    plugin->getStateInformation (saved);

    juce::String error;
    auto restored = formats.createPluginInstance (*found[0], sampleRate, blockSize, error);
    ASSERT_NE (restored, nullptr) << error;
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    auto state = effectStateOf (*restored);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (savedParameter (*state, "abCompare"), 1.0f);
    EXPECT_NEAR (savedParameter (*state, "attackRestore"), 0.2f, 1e-6f);
    EXPECT_NEAR (state->getDoubleAttribute ("attackOffset"), -0.3, 1e-6);
    EXPECT_NEAR (state->getDoubleAttribute ("snapAPresence"), 0.8, 1e-6);
    EXPECT_EQ (state->getDoubleAttribute ("snapAStringAge"), 0.5);

    // The restored offset rides along with the macro...
    const auto& restoredParameters = restored->getParameters();
    restoredParameters[0]->setValueNotifyingHost (0.6f);
    state = effectStateOf (*restored);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (savedParameter (*state, "attackRestore"), 0.3f, 1e-6f);
    EXPECT_NEAR (savedParameter (*state, "presenceAmount"), 0.6f, 1e-6f);

    // ...and setting A comes back with its own trim.
    restoredParameters[8]->setValueNotifyingHost (0.0f);
    state = effectStateOf (*restored);
    ASSERT_NE (state, nullptr);
    EXPECT_EQ (savedParameter (*state, "stringAge"), 0.5f);
    EXPECT_NEAR (savedParameter (*state, "presenceAmount"), 0.8f, 1e-6f);
    EXPECT_NEAR (state->getDoubleAttribute ("presenceOffset"), 0.3, 1e-6);
}

namespace
{
// A parameter as the host holds it (normalised) and as the effect saves it
// (plain); the effect's plain value over plainRange is the normalised one.
struct HostedParameter
{
    const char* id;
    int index;
    float plainRange;
};

constexpr HostedParameter stringAge { "stringAge", 0, 1.0f }, instrument { "instrument", 1, 1.0f },
                          spark { "presenceAmount", 2, 1.0f }, bite { "attackRestore", 3, 1.0f },
                          shimmer { "harmonicExcite", 4, 1.0f }, bloom { "sustainShape", 5, 1.0f },
                          wetDryMix { "wetDryMix", 6, 100.0f };

const std::initializer_list<HostedParameter> amounts { spark, bite, shimmer, bloom };
const std::initializer_list<HostedParameter> snapshotParameters { stringAge, instrument, spark, bite,
                                                                  shimmer, bloom, wetDryMix };

// Lists every parameter whose value the host shows differs from the effect's.
juce::String disagreements (juce::AudioPluginInstance& plugin, std::initializer_list<HostedParameter> parameters)
{
    const auto state = effectStateOf (plugin);
    if (state == nullptr)
        return "no effect state";

    juce::String result;
    for (const auto& p : parameters)
    {
        const auto hosts = plugin.getParameters()[p.index]->getValue();
        const auto effects = savedParameter (*state, p.id) / p.plainRange;
        if (std::abs (hosts - effects) > 1e-6f)
            result << p.id << ": host " << hosts << ", effect " << effects << "; ";
    }
    return result;
}

// Waits, serving the host's own messages meanwhile, until the host shows what
// the effect holds; the effect announces within about a tenth of a second,
// the rest is room for a slow machine.
juce::String disagreementsAfterWaiting (juce::AudioPluginInstance& plugin, std::initializer_list<HostedParameter> parameters)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;
    auto result = disagreements (plugin, parameters);

    while (result.isNotEmpty() && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        result = disagreements (plugin, parameters);
    }

    return result;
}
} // namespace

TEST_F (HostedPlugin, HostSeesWhatStringAgeAndABCompareChange)
{
    const auto& parameters = plugin->getParameters();

    // Setting A: Spark trimmed down, Bass, a part of the dry signal.
    parameters[spark.index]->setValueNotifyingHost (0.2f);
    parameters[instrument.index]->setValueNotifyingHost (1.0f);
    parameters[wetDryMix.index]->setValueNotifyingHost (0.4f);

    parameters[stringAge.index]->setValueNotifyingHost (0.9f);
    EXPECT_EQ (disagreementsAfterWaiting (*plugin, amounts), "") << "after String Age";

    // Setting B, still at the defaults, comes in; then setting A comes back.
    auto* abCompare = parameters[8];
    for (const auto flipTo : { 1.0f, 0.0f })
    {
        abCompare->setValueNotifyingHost (flipTo);
        EXPECT_EQ (disagreementsAfterWaiting (*plugin, snapshotParameters), "") << "after a flip to " << flipTo;
    }
}

// A host hands the values it is told back to the effect with its next block.
// When String Age has moved on in between, those values are out of date and
// must not count as new trims.
TEST_F (HostedPlugin, AmountsHandedBackAfterStringAgeMovedOnLeaveTheTrimsAlone)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    const auto& parameters = plugin->getParameters();

    parameters[stringAge.index]->setValueNotifyingHost (0.6f);
    ASSERT_EQ (disagreementsAfterWaiting (*plugin, amounts), "");

    parameters[stringAge.index]->setValueNotifyingHost (0.8f);
    processOneBlock();

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    for (const auto* offset : { "presenceOffset", "attackOffset", "harmonicOffset", "sustainOffset" })
        EXPECT_EQ (state->getDoubleAttribute (offset, -1.0), 0.0) << offset;
    for (const auto& amount : amounts)
        EXPECT_NEAR (savedParameter (*state, amount.id), 0.8f, 1e-6f) << amount.id;

    EXPECT_EQ (disagreementsAfterWaiting (*plugin, amounts), "");
}

// A flip sets each amount to its stored value after the macro has moved it;
// a stored value that equals what was last announced is still the flip's own.
TEST_F (HostedPlugin, FlipKeepsAnAmountThatMatchesTheLastAnnouncement)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    const auto& parameters = plugin->getParameters();
    auto* abCompare = parameters[8];

    // Setting A: Spark 0.6 at String Age 0.5. Setting B: Spark 0.6 at 0.7.
    // Each change is followed by a block, as a playing host does.
    for (const auto& [parameter, value] : { std::pair { parameters[spark.index], 0.6f }, { abCompare, 1.0f },
                                            { parameters[stringAge.index], 0.7f }, { parameters[spark.index], 0.6f } })
    {
        parameter->setValueNotifyingHost (value);
        processOneBlock();
    }

    // A comes back and is announced, Spark 0.6 among it; B follows at once.
    abCompare->setValueNotifyingHost (0.0f);
    ASSERT_EQ (disagreementsAfterWaiting (*plugin, snapshotParameters), "");
    abCompare->setValueNotifyingHost (1.0f);

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (savedParameter (*state, "stringAge"), 0.7f, 1e-6f);
    EXPECT_NEAR (savedParameter (*state, spark.id), 0.6f, 1e-6f);
    EXPECT_NEAR (state->getDoubleAttribute ("presenceOffset"), -0.1, 1e-6);
}

// Once the host has processed a block, an announcement is no longer due back:
// the same value sent later is a setting of the user's.
TEST_F (HostedPlugin, AnnouncedValueSentAgainAfterABlockIsANewSetting)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    const auto& parameters = plugin->getParameters();

    parameters[stringAge.index]->setValueNotifyingHost (0.7f);
    ASSERT_EQ (disagreementsAfterWaiting (*plugin, amounts), "");
    processOneBlock();

    parameters[stringAge.index]->setValueNotifyingHost (0.5f);
    parameters[spark.index]->setValueNotifyingHost (0.7f);
    processOneBlock();

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (savedParameter (*state, spark.id), 0.7f, 1e-6f);
    EXPECT_NEAR (state->getDoubleAttribute ("presenceOffset"), 0.2, 1e-6);
}
