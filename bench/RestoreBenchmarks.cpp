#include "CorvalentaAudioProcessor.h"
#include "SavedStateReader.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
const char* const parameterIds[] = { "abCompare",   "attackRestore",  "bypass",    "harmonicExcite", "instrument",
                                     "monitorMode", "presenceAmount", "stringAge", "sustainShape",   "wetDryMix" };

// A state root with its eighteen numbers, as the effect saves it.
const char* const savedRoot = "<PARAMETERS presenceOffset=\"0.0\" attackOffset=\"0.0\" harmonicOffset=\"0.0\" "
                              "sustainOffset=\"0.0\" snapAStringAge=\"0.5\" snapAInstrument=\"0.0\" "
                              "snapAPresence=\"0.5\" snapAAttack=\"0.5\" snapAHarmonic=\"0.5\" snapASustain=\"0.5\" "
                              "snapAWetDry=\"100.0\" snapBStringAge=\"0.5\" snapBInstrument=\"0.0\" "
                              "snapBPresence=\"0.5\" snapBAttack=\"0.5\" snapBHarmonic=\"0.5\" snapBSustain=\"0.5\" "
                              "snapBWetDry=\"100.0\">";

// The text of a document of n repeated parts, in the shapes whose cost could
// grow faster than their size: many attributes on one element, many children,
// and many distinct names, which JUCE keeps in one sorted global pool.
std::string oneElementWithManyAttributes (int n)
{
    std::string text = "<PARAMETERS";

    for (int i = 0; i < n; ++i)
        text += " a" + std::to_string (i) + "=\"0\"";

    return text + "/>";
}

// The saved root with n children, made by child from their numbers.
template <typename Child>
std::string savedRootWithChildren (int n, Child&& child)
{
    std::string text = savedRoot;

    for (int i = 0; i < n; ++i)
        text += child (i);

    return text + "</PARAMETERS>";
}

std::string manyParameterChildren (int n)
{
    return savedRootWithChildren (n, [] (int i)
    {
        return std::string ("<PARAM id=\"") + parameterIds[i % 10] + "\" value=\"0.5\"/>";
    });
}

std::string manyChildrenWithDistinctAttributeNames (int n)
{
    return savedRootWithChildren (n, [] (int i) { return "<E a" + std::to_string (i) + "=\"0\"/>"; });
}

std::string manyChildrenWithDistinctTags (int n)
{
    return savedRootWithChildren (n, [] (int i) { return "<E" + std::to_string (i) + "/>"; });
}

// Elements with as many attributes as the reader takes on one: the costliest
// text it accepts, byte for byte.
std::string manyChildrenWithTheMostAttributes (int n)
{
    std::string child = "<E";

    for (int i = 0; i < SavedStateReader::maximumAttributesPerElement; ++i)
        child += " a" + std::to_string (i) + "=\"0\"";

    return savedRootWithChildren (n / SavedStateReader::maximumAttributesPerElement, [&child] (int)
    {
        return child + "/>";
    });
}

juce::MemoryBlock blobOfText (const std::string& text)
{
    juce::MemoryBlock blob ("VC2!", 4);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) text.size());
    blob.append (&length, 4);
    blob.append (text.data(), text.size() + 1);
    return blob;
}

// Each restore goes to a new processor, with the names of the last one's
// state gone from JUCE's pool, so that every restore pays for its names as a
// host's first restore of the blob does.
void restore (benchmark::State& state, std::string (*document) (int))
{
    const auto blob = blobOfText (document ((int) state.range (0)));
    std::unique_ptr<CorvalentaAudioProcessor> processor;

    for (auto _ : state)
    {
        state.PauseTiming();
        processor.reset();
        juce::StringPool::getGlobalPool().garbageCollect();
        processor = std::make_unique<CorvalentaAudioProcessor>();
        state.ResumeTiming();

        processor->setStateInformation (blob.getData(), (int) blob.getSize());
    }

    state.SetComplexityN ((benchmark::IterationCount) blob.getSize());
    state.SetBytesProcessed ((int64_t) (state.iterations() * blob.getSize()));
}

// The cost is fitted against the blob's size in bytes.
void sizes (benchmark::internal::Benchmark* benchmark)
{
    benchmark->RangeMultiplier (4)->Range (1 << 10, 1 << 18)->Unit (benchmark::kMillisecond)->Complexity();
}
} // namespace

BENCHMARK_CAPTURE (restore, oneElementWithManyAttributes, oneElementWithManyAttributes)->Apply (sizes);
BENCHMARK_CAPTURE (restore, manyParameterChildren, manyParameterChildren)->Apply (sizes);
BENCHMARK_CAPTURE (restore, manyChildrenWithDistinctAttributeNames, manyChildrenWithDistinctAttributeNames)->Apply (sizes);
BENCHMARK_CAPTURE (restore, manyChildrenWithDistinctTags, manyChildrenWithDistinctTags)->Apply (sizes);
BENCHMARK_CAPTURE (restore, manyChildrenWithTheMostAttributes, manyChildrenWithTheMostAttributes)->Apply (sizes);
