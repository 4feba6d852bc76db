// Loads the built VST3 bundle through JUCE's VST3 hosting, the way a DAW does,
// so that what is tested is the shipped binary rather than the linked code.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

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
// the amounts the effect sets in reply to its changes only with its next
// process call, so the effect's inner state is read back from its saved state.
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
                          wetDryMix { "wetDryMix", 6, 100.0f }, abCompare { "abCompare", 8, 1.0f };

const std::initializer_list<HostedParameter> amounts { spark, bite, shimmer, bloom };
const std::initializer_list<HostedParameter> snapshotParameters { stringAge, instrument, spark, bite,
                                                                  shimmer, bloom, wetDryMix };

constexpr const char* offsetAttributes[] = { "presenceOffset", "attackOffset", "harmonicOffset", "sustainOffset" };

// A VST3 interface implemented by an object on the test's stack, which the
// plug-in neither owns nor asks for other interfaces.
template <typename Interface>
struct OnTheStack : public Interface
{
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
};

// A host's list of parameter changes for one process call, as VST3 passes
// them both ways: the host's changes in, the plug-in's own changes out.
class ParameterChanges final : public OnTheStack<Steinberg::Vst::IParameterChanges>
{
public:
    ParameterChanges() = default;

    ParameterChanges (std::initializer_list<std::pair<Steinberg::Vst::ParamID, double>> changes)
    {
        for (const auto& [id, value] : changes)
        {
            Steinberg::int32 index = 0;
            addParameterData (id, index)->addPoint (0, value, index);
        }
    }

    // The last value of each parameter that has changes.
    std::map<Steinberg::Vst::ParamID, double> lastValues() const
    {
        std::map<Steinberg::Vst::ParamID, double> values;
        for (const auto& queue : queues)
            if (! queue.points.empty())
                values[queue.id] = queue.points.back().second;
        return values;
    }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return (Steinberg::int32) queues.size(); }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override
    {
        return index >= 0 && index < getParameterCount() ? &queues[(size_t) index] : nullptr;
    }

    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData (const Steinberg::Vst::ParamID& id,
                                                                   Steinberg::int32& index) override
    {
        for (index = 0; index < getParameterCount(); ++index)
            if (queues[(size_t) index].id == id)
                return &queues[(size_t) index];

        queues.emplace_back().id = id;
        return &queues.back();
    }

private:
    struct Queue final : public OnTheStack<Steinberg::Vst::IParamValueQueue>
    {
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return (Steinberg::int32) points.size(); }

        Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& offset,
                                                Steinberg::Vst::ParamValue& value) override
        {
            if (index < 0 || index >= getPointCount())
                return Steinberg::kInvalidArgument;

            std::tie (offset, value) = points[(size_t) index];
            return Steinberg::kResultOk;
        }

        Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 offset, Steinberg::Vst::ParamValue value,
                                                Steinberg::int32& index) override
        {
            index = getPointCount();
            points.emplace_back (offset, value);
            return Steinberg::kResultOk;
        }

        Steinberg::Vst::ParamID id = 0;
        std::vector<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>> points;
    };

    std::deque<Queue> queues; // the plug-in holds on to queue pointers while it adds to others
};
} // namespace

// A process call made straight through the plug-in's VST3 interface, as a
// host makes it: the changes going in are the host's own, and those coming
// out are how the plug-in tells the host of changes it made itself.
struct HostedPluginCalledDirectly : public HostedPlugin
{
    void SetUp() override
    {
        HostedPlugin::SetUp();
        ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));

        struct ComponentFinder : public juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        } finder;

        plugin->getExtensions (finder);
        auto* component = finder.component;
        ASSERT_NE (component, nullptr);
        ASSERT_EQ (component->queryInterface (Steinberg::Vst::IAudioProcessor_iid, (void**) &audioProcessor),
                   Steinberg::kResultOk);
    }

    void TearDown() override
    {
        if (audioProcessor != nullptr)
            audioProcessor->release();
    }

    Steinberg::Vst::ParamID idOf (const HostedParameter& p) const
    {
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (plugin->getParameters()[p.index]);
        return hosted != nullptr ? (Steinberg::Vst::ParamID) hosted->getParameterID().getLargeIntValue() : 0;
    }

    // One block with the host's changes; returns what the plug-in hands out.
    std::map<Steinberg::Vst::ParamID, double> process (ParameterChanges in)
    {
        std::vector<float> inputs[2], outputs[2];
        float* inputPointers[2];
        float* outputPointers[2];
        for (int channel = 0; channel < 2; ++channel)
        {
            inputs[channel].assign (blockSize, 0.1f);
            outputs[channel].assign (blockSize, 0.0f);
            inputPointers[channel] = inputs[channel].data();
            outputPointers[channel] = outputs[channel].data();
        }

        Steinberg::Vst::AudioBusBuffers input, output;
        input.numChannels = output.numChannels = 2;
        input.channelBuffers32 = inputPointers;
        output.channelBuffers32 = outputPointers;

        ParameterChanges out;
        Steinberg::Vst::ProcessData data;
        data.processMode = Steinberg::Vst::kRealtime;
        data.symbolicSampleSize = Steinberg::Vst::kSample32;
        data.numSamples = blockSize;
        data.numInputs = data.numOutputs = 1;
        data.inputs = &input;
        data.outputs = &output;
        data.inputParameterChanges = &in;
        data.outputParameterChanges = &out;

        EXPECT_EQ (audioProcessor->process (data), Steinberg::kResultTrue);
        return out.lastValues();
    }

    // Every parameter in parameters that the host was told of, with the value
    // it was told, where that differs from what the effect holds.
    juce::String toldDifferently (const std::map<Steinberg::Vst::ParamID, double>& told,
                                  std::initializer_list<HostedParameter> parameters)
    {
        const auto state = effectStateOf (*plugin);
        if (state == nullptr)
            return "no effect state";

        juce::String result;
        for (const auto& p : parameters)
        {
            const auto found = told.find (idOf (p));
            const auto effects = savedParameter (*state, p.id) / p.plainRange;

            if (found == told.end())
                result << p.id << ": not told; ";
            else if (std::abs (found->second - effects) > 1e-6)
                result << p.id << ": told " << found->second << ", effect " << effects << "; ";
        }
        return result;
    }

    Steinberg::Vst::IAudioProcessor* audioProcessor = nullptr;
};

// Inside a change the host makes, JUCE's VST3 wrapper passes no report on, so
// what String Age and a flip set in reply must reach the host otherwise: as
// output parameter changes of the very process call that brought the change.
TEST_F (HostedPluginCalledDirectly, HostIsToldWhatStringAgeAndABCompareChangeWithTheSameProcessCall)
{
    // Setting A: Spark trimmed down, Bass, a part of the dry signal.
    process ({ { idOf (spark), 0.2 }, { idOf (instrument), 1.0 }, { idOf (wetDryMix), 0.4 } });

    EXPECT_EQ (toldDifferently (process ({ { idOf (stringAge), 0.9 } }), amounts), "") << "after String Age";

    // Setting B, still at the defaults, comes in; then setting A comes back.
    for (const auto flipTo : { 1.0, 0.0 })
        EXPECT_EQ (toldDifferently (process ({ { idOf (abCompare), flipTo } }), snapshotParameters), "")
            << "after a flip to " << flipTo;

    EXPECT_TRUE (process ({}).empty()) << "told twice";
}

// A host may hand what it was told back blocks later, when String Age has
// moved on; the amounts stay where the macro puts them, and no trim changes.
TEST_F (HostedPluginCalledDirectly, AmountsHandedBackBlocksLaterLeaveTheTrimsAlone)
{
    const auto told = process ({ { idOf (stringAge), 0.6 } });
    ASSERT_EQ (told.count (idOf (spark)), 1u);

    for (int block = 0; block < 3; ++block)
        process ({});

    process ({ { idOf (stringAge), 0.8 }, { idOf (spark), told.at (idOf (spark)) } });

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (savedParameter (*state, spark.id), 0.8f, 1e-6f);
    EXPECT_EQ (state->getDoubleAttribute ("presenceOffset", -1.0), 0.0);
}

// A flip sets each amount to its stored value after the macro has moved it;
// a stored value that equals what the host was last told is still the flip's
// own.
TEST_F (HostedPlugin, FlipKeepsAnAmountThatMatchesTheLastAnnouncement)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    const auto& parameters = plugin->getParameters();
    auto* flip = parameters[abCompare.index];

    // Setting A: Spark 0.6 at String Age 0.5. Setting B: Spark 0.6 at 0.7.
    // Each change is followed by a block, as a playing host does.
    for (const auto& [parameter, value] : { std::pair { parameters[spark.index], 0.6f }, { flip, 1.0f },
                                            { parameters[stringAge.index], 0.7f }, { parameters[spark.index], 0.6f } })
    {
        parameter->setValueNotifyingHost (value);
        processOneBlock();
    }

    // A comes back and the host is told of it, Spark 0.6 among it; B follows.
    flip->setValueNotifyingHost (0.0f);
    processOneBlock();
    flip->setValueNotifyingHost (1.0f);

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    EXPECT_NEAR (savedParameter (*state, "stringAge"), 0.7f, 1e-6f);
    EXPECT_NEAR (savedParameter (*state, spark.id), 0.6f, 1e-6f);
    EXPECT_NEAR (state->getDoubleAttribute ("presenceOffset"), -0.1, 1e-6);
}

namespace
{
// The threads on which the host hears of parameter changes.
struct ReportThreads : public juce::AudioProcessorParameter::Listener
{
    explicit ReportThreads (juce::AudioProcessor& hosted) : parameters (hosted.getParameters())
    {
        for (auto* parameter : parameters)
            parameter->addListener (this);
    }

    ~ReportThreads() override
    {
        for (auto* parameter : parameters)
            parameter->removeListener (this);
    }

    void parameterValueChanged (int, float) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        threads.insert (std::this_thread::get_id());
    }

    void parameterGestureChanged (int, bool) override {}

    const juce::Array<juce::AudioProcessorParameter*> parameters;
    std::mutex mutex;
    std::set<std::thread::id> threads;
};

// Serves the host's messages while its audio thread plays blocks, each block
// after the host's automation step for it.
template <typename Automation>
void playWhileServingMessages (juce::AudioPluginInstance& plugin, int numBlocks, int blockLength,
                               std::thread::id& audioThread, Automation&& automate)
{
    auto* messageManager = juce::MessageManager::getInstance();
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, blockLength);
        juce::MidiBuffer midi;

        for (int block = 0; block < numBlocks; ++block)
        {
            automate (block);
            buffer.clear();
            plugin.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }

        messageManager->stopDispatchLoop();
    });

    audioThread = audio.get_id();
    messageManager->runDispatchLoop();
    audio.join();
}
} // namespace

// A VST3 host takes calls from a plug-in only on its own threads: whatever
// String Age and a flip set off must never reach it from a thread the
// plug-in runs itself, such as JUCE's private message thread on Linux.
TEST_F (HostedPlugin, ReportsReachTheHostOnlyOnItsOwnThreads)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    ReportThreads reports (*plugin);
    const auto& parameters = plugin->getParameters();

    std::thread::id audioThread;
    playWhileServingMessages (*plugin, 1000, 64, audioThread, [&] (int block)
    {
        if (block == 10)
            parameters[stringAge.index]->setValueNotifyingHost (0.9f);
        if (block == 500)
            parameters[abCompare.index]->setValueNotifyingHost (1.0f);
    });

    const std::set<std::thread::id> hostThreads { std::this_thread::get_id(), audioThread };
    for (const auto& thread : reports.threads)
        EXPECT_EQ (hostThreads.count (thread), 1u) << "a report came on a thread the host does not run";
}

// The host plays automated String Age for seconds while its message thread
// serves whatever the effect tells it; nothing of that turns into a trim.
TEST_F (HostedPlugin, AutomatedStringAgeLeavesEveryTrimAtZero)
{
    ASSERT_TRUE (prepare (juce::AudioChannelSet::stereo()));
    auto* age = plugin->getParameters()[stringAge.index];

    std::thread::id audioThread;
    playWhileServingMessages (*plugin, 12000, 32, audioThread, [&] (int block)
    {
        const auto phase = (float) (block % 400) / 200.0f; // a triangle, 400 blocks a period
        age->setValue (phase < 1.0f ? phase : 2.0f - phase);
    });
    processOneBlock();

    const auto state = effectStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    for (const auto* offset : offsetAttributes)
        EXPECT_EQ (state->getDoubleAttribute (offset, -1.0), 0.0) << offset;
}
