// Proves that the audio path neither allocates nor frees memory. This test
// program replaces the global allocation functions with counting ones; they
// count only on a thread that has switched counting on, and only while it is on.

#include "InterleavingFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <new>

namespace
{
thread_local bool countingOnThisThread = false;
thread_local int allocationCalls = 0;

void noteCall() noexcept
{
    if (countingOnThisThread)
        ++allocationCalls;
}

template <typename Function>
int allocationCallsDuring (Function&& function)
{
    allocationCalls = 0;
    countingOnThisThread = true;
    function();
    countingOnThisThread = false;
    return allocationCalls;
}
} // namespace

// C++ allocations, on every platform.
void* operator new (std::size_t size)
{
    noteCall();
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteCall();
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void operator delete (void* p) noexcept
{
    noteCall();
    std::free (p);
}
void operator delete[] (void* p) noexcept { operator delete (p); }
void operator delete (void* p, std::size_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::size_t) noexcept { operator delete (p); }

#if defined(__GLIBC__)
// JUCE's own containers and buffers use the C allocator directly; with glibc
// it can be wrapped too.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

void* malloc (std::size_t size) noexcept
{
    noteCall();
    return __libc_malloc (size);
}
void* calloc (std::size_t count, std::size_t size) noexcept
{
    noteCall();
    return __libc_calloc (count, size);
}
void* realloc (void* p, std::size_t size) noexcept
{
    noteCall();
    return __libc_realloc (p, size);
}
void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
{
    noteCall();
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** result, std::size_t alignment, std::size_t size) noexcept
{
    noteCall();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : ENOMEM;
}
void free (void* p) noexcept
{
    noteCall();
    __libc_free (p);
}
}
#endif

TEST (Allocation, CountingSeesAllocations)
{
    EXPECT_GT (allocationCallsDuring ([] { delete new int (1); }), 0);
    EXPECT_GT (allocationCallsDuring ([] { juce::HeapBlock<float> block (100); }), 0);
}

TEST (Allocation, ProcessBlockNeverAllocates)
{
    for (const int numChannels : { 1, 2 })
    {
        PreparedProcessor fixture (numChannels, 48000.0, 512);
        auto buffer = pluckedTone (numChannels, 512);
        juce::MidiBuffer midi;
        const auto run = [&] (const char* what)
        {
            EXPECT_EQ (allocationCallsDuring ([&] { fixture.processor.processBlock (buffer, midi); }), 0) << what;
        };

        run ("first block after prepare");
        run ("ramping from the defaults");

        fixture.set ("instrument", 1.0f);
        fixture.set ("attackRestore", 1.0f);
        fixture.set ("harmonicExcite", 0.0f);
        fixture.set ("presenceAmount", 0.9f);
        fixture.set ("sustainShape", 1.0f);
        fixture.set ("wetDryMix", 40.0f);
        run ("instrument switch and new targets");

        for (int block = 0; block < 10; ++block)
            run ("ramps arriving, a stage settling at zero");

        fixture.set ("stringAge", 0.7f);
        fixture.set ("abCompare", 1.0f);
        run ("telling the host what String Age and a flip changed");

        // Host automation arrives on the audio thread, just before the block.
        EXPECT_EQ (allocationCallsDuring ([&]
                   {
                       fixture.set ("stringAge", 0.6f);
                       fixture.set ("presenceAmount", 0.5f); // what B's String Age 0.5 told: an echo
                       fixture.set ("attackRestore", 0.25f); // a hand move
                       fixture.processor.processBlock (buffer, midi);
                   }),
                   0)
            << "automated String Age, an echo and a hand move";

        fixture.set ("monitorMode", 1.0f);
        run ("Delta");

        fixture.set ("bypass", 1.0f);
        run ("Bypass");
        fixture.set ("bypass", 0.0f);

        buffer.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
        run ("a NaN and the stages recovering from it");
        buffer = pluckedTone (numChannels, 512);
        run ("after the NaN");

        buffer = pluckedTone (numChannels, 1500);
        run ("a block longer than prepared");
    }
}

// Another thread restores from inside the effect's own flip, so its restore
// waits for the flip to end; a block meanwhile looks only for a restore its
// own thread put off.
TEST (Allocation, ABlockWhileAnotherThreadHoldsADeferredRestoreNeverAllocates)
{
    PreparedProcessor source;
    source.set ("stringAge", 0.9f);
    const auto blob = savedBlob (source.processor);

    PreparedProcessor fixture (2, 48000.0, 512);
    auto buffer = pluckedTone (2, 512);
    juce::MidiBuffer midi;
    fixture.processor.processBlock (buffer, midi);

    // Called before the holder, which was added first: the flip's first step
    // asks for the restore, then waits there.
    struct RestoreOnce : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            if (! asked.exchange (true))
                processor->setStateInformation (state->getData(), (int) state->getSize());
        }

        void parameterGestureChanged (int, bool) override {}

        juce::AudioProcessor* processor = nullptr;
        const juce::MemoryBlock* state = nullptr;
        std::atomic<bool> asked { false };
    };

    auto& stringAge = *fixture.processor.apvts.getParameter ("stringAge");
    ReportHolder holder (stringAge);
    RestoreOnce restorer;
    restorer.processor = &fixture.processor;
    restorer.state = &blob;
    stringAge.addListener (&restorer);

    {
        Worker flip ([&] { fixture.set ("abCompare", 1.0f); });
        ASSERT_TRUE (holder.waitUntilHeld());
        ASSERT_TRUE (restorer.asked);
        EXPECT_EQ (allocationCallsDuring ([&] { fixture.processor.processBlock (buffer, midi); }), 0);
        holder.letGo();
        endsOrAbort (flip, "the flip");
    }

    stringAge.removeListener (&restorer);
    EXPECT_EQ (fixture.raw ("stringAge"), 0.9f) << "the restore put off until the flip ended";
}
