#include "StateFixture.h"

#include <gtest/gtest.h>

TEST (StringAgeMacro, OffsetsSurviveTheClamp)
{
    struct Case { float ageWhenSet, amount, ageClamped, expectedClamped, ageBack; };
    const Case cases[] = {
        { 0.5f, 0.8f, 0.9f, 1.0f, 0.5f }, // offset 0.3 clamps at the top
        { 0.7f, 0.1f, 0.4f, 0.0f, 0.9f }, // offset -0.6 clamps at the bottom
    };

    for (const auto& c : cases)
    {
        PreparedProcessor p;
        p.set ("stringAge", c.ageWhenSet);
        p.set ("presenceAmount", c.amount);
        const auto offset = c.amount - c.ageWhenSet;

        p.set ("stringAge", c.ageClamped);
        EXPECT_EQ (p.raw ("presenceAmount"), c.expectedClamped);
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), offset);

        p.set ("stringAge", c.ageBack);
        EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), c.ageBack + offset);
        EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), offset);
    }
}

TEST (StringAgeMacro, HandMovesRecordUnclampedOffsetsThatTheMacroThenApplies)
{
    PreparedProcessor p;
    p.set ("stringAge", 0.5f);
    p.set ("attackRestore", 0.8f);
    EXPECT_EQ (savedNumber (p.processor, "attackOffset"), 0.8f - 0.5f);

    p.set ("stringAge", 0.2f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.5f);

    p.set ("stringAge", 1.0f);
    p.set ("sustainShape", 0.0f);
    EXPECT_EQ (savedNumber (p.processor, "sustainOffset"), -1.0f);

    p.set ("stringAge", 0.3f);
    EXPECT_EQ (p.raw ("sustainShape"), 0.0f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.6f);
}

TEST (StringAgeMacro, OnlyHandMovesOfTheFourAmountsChangeOffsets)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    p.set ("attackRestore", 0.2f);
    p.set ("harmonicExcite", 0.6f);
    p.set ("sustainShape", 0.0f);

    std::vector<float> before;
    for (const auto* name : offsetAttributes)
        before.push_back (savedNumber (p.processor, name));

    for (const auto age : { 0.0f, 1.0f, 0.25f, 0.5f })
        p.set ("stringAge", age);

    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 30.0f);
    p.set ("monitorMode", 1.0f);
    p.set ("bypass", 1.0f);

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (savedNumber (p.processor, offsetAttributes[i]), before[i]) << offsetAttributes[i];

    EXPECT_FLOAT_EQ (p.raw ("presenceAmount"), 0.9f);
    EXPECT_FLOAT_EQ (p.raw ("attackRestore"), 0.2f);
}

TEST (ABCompare, TwoFlipsOnANewProcessorBringBackTheFirstSetting)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), 0.4f);

    p.set ("abCompare", 1.0f);
    EXPECT_EQ (savedSnapshot (p.processor, "snapA"), (std::vector<float> { 0.5f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 100.0f }));
    EXPECT_EQ (liveSetting (p), defaultSetting);
    EXPECT_EQ (savedNumber (p.processor, "presenceOffset"), 0.0f);

    // Setting B is edited, then left.
    p.set ("instrument", 1.0f);
    p.set ("wetDryMix", 40.0f);
    p.set ("stringAge", 0.7f);
    const auto settingB = liveSetting (p);

    p.set ("abCompare", 0.0f);
    EXPECT_EQ (savedSnapshot (p.processor, "snapB"), settingB);
    EXPECT_EQ (liveSetting (p), (std::vector<float> { 0.5f, 0.0f, 0.9f, 0.5f, 0.5f, 0.5f, 100.0f }));
    EXPECT_FLOAT_EQ (savedNumber (p.processor, "presenceOffset"), 0.4f);

    p.set ("abCompare", 1.0f);
    EXPECT_EQ (liveSetting (p), settingB);
}

TEST (ABCompare, AFlipLeavesMonitorModeBypassAndItselfAlone)
{
    PreparedProcessor p;
    p.set ("monitorMode", 1.0f);
    p.set ("bypass", 1.0f);

    for (const auto on : { 1.0f, 0.0f, 1.0f })
    {
        p.set ("abCompare", on);
        EXPECT_EQ (p.raw ("abCompare"), on);
        EXPECT_EQ (p.raw ("monitorMode"), 1.0f);
        EXPECT_EQ (p.raw ("bypass"), 1.0f);
    }
}

TEST (ABCompare, AReportOfExactlyOneHalfCountsAsA)
{
    PreparedProcessor p;
    p.set ("presenceAmount", 0.9f);
    p.set ("abCompare", 1.0f);
    ASSERT_EQ (p.raw ("presenceAmount"), 0.5f);

    juce::AudioProcessorValueTreeState::Listener& listener = p.processor;
    listener.parameterChanged ("abCompare", 0.5f);
    EXPECT_EQ (p.raw ("presenceAmount"), 0.9f);
}

TEST (ABCompare, FlipToAnotherStringAgeMovesTheAmountsByTheMacroFirst)
{
    PreparedProcessor p;
    p.set ("abCompare", 1.0f);
    p.set ("stringAge", 0.8f);
    p.set ("presenceAmount", 0.3f); // offset -0.5 in setting B

    HostRecorder host (p.processor);
    p.set ("abCompare", 0.0f);

    // Setting A's String Age 0.5 with B's offset gives 0 first; then A's own 0.5.
    const auto presenceIndex = p.processor.apvts.getParameter ("presenceAmount")->getParameterIndex();
    EXPECT_EQ (host.values[presenceIndex], (std::vector<float> { 0.0f, 0.5f }));
    EXPECT_EQ (liveSetting (p), defaultSetting);
}
