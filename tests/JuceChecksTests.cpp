// The test build is meant to run with JUCE's assertions and leak detector
// switched on; these make sure that it really does.

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (JuceChecks, AreCompiledInExactlyWhenTheBuildAsksForThem)
{
#if JUCE_DEBUG
    constexpr bool checksOn = true;
#else
    constexpr bool checksOn = false;
#endif
    EXPECT_EQ (checksOn, (bool) CORVALENTA_JUCE_CHECKS);
}

// Run only on purpose, by the CTest entries that prove a failed check fails
// the run; each passes as far as Google Test is concerned.
TEST (JuceChecks, DISABLED_DeliberateAssertion)
{
    jassertfalse;
}

TEST (JuceChecks, DISABLED_DeliberateLeak)
{
    struct Leaky
    {
        JUCE_LEAK_DETECTOR (Leaky)
    };

    new Leaky();
}
