// Thousands of damaged copies of a real blob: none may crash, make JUCE
// assert or leave a non-finite number.

#include "StateFixture.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (SavedState, CorruptedAndCutBlobsNeverCrashOrLeaveANonFiniteNumber)
{
    PreparedProcessor source;
    giveHistory (source);
    source.set ("bypass", 0.0f);
    const auto original = savedBlob (source.processor);

    // Text corruption stays printable, as hand-edited or damaged XML would;
    // the header may take any bytes.
    const juce::String alphabet ("0123456789.-+eE naifNI<>/=\"'&;#xPARMidvlu");
    juce::Random random (20261214);
    PreparedProcessor p;

    for (int round = 0; round < 4000; ++round)
    {
        auto blob = original;
        const auto size = (int) blob.getSize();

        for (int edits = random.nextInt ({ 1, 6 }); edits > 0; --edits)
        {
            const auto at = random.nextInt (size);
            blob[(size_t) at] = at < 8 ? (char) random.nextInt (256)
                                       : (char) alphabet[random.nextInt (alphabet.length())];
        }

        if (random.nextInt (4) == 0)
            blob.setSize ((size_t) random.nextInt (size));

        restore (p.processor, blob);

        for (const auto* id : parameterIds)
            ASSERT_TRUE (std::isfinite (p.raw (id))) << id << " after round " << round;

        const auto xml = savedXml (p.processor);
        for (int i = 0; i < xml->getNumAttributes(); ++i)
            ASSERT_TRUE (std::isfinite (xml->getAttributeValue (i).getDoubleValue()))
                << xml->getAttributeName (i) << " after round " << round;

        if (round % 100 == 0)
        {
            auto audio = pluckedTone (2, 256);
            p.process (audio);
            ASSERT_TRUE (std::isfinite (audio.getMagnitude (0, 256))) << "round " << round;
        }
    }
}
