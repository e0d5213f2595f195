#include "HostedInstanceTest.h"

#include <gtest/gtest.h>

using namespace tindra::host;

using HostedFilters = PreparedInstanceTest;

// The default filter set through the loaded module: the first filter morphs from a +3 dB bell at 250 Hz
// (morph 0) to a -4 dB bell at 2500 Hz (morph 1), each leaving the other frequency within a few hundredths of
// a dB; the shelves at 0 dB leave both alone. A quiet sine keeps the analog saturation linear.
TEST_F(HostedFilters, DefaultSetShapesTheSoundAtBothEndsOfTheMorph)
{
    auto* morph = findParameter(*instance, "Morph");
    ASSERT_NE(morph, nullptr);
    ASSERT_TRUE(setParameter(*instance, "Morph Source", 0.0f)); // "Manual"

    struct Case
    {
        float morph;
        double freq, expectedDb;
    };
    const Case cases[] = {
        {0.0f, 250.0, 3.0}, {1.0f, 2500.0, -4.0}, {0.0f, 2500.0, 0.03}, {1.0f, 250.0, -0.01}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "morph " << c.morph << " at " << c.freq << " Hz");
        morph->setValueNotifyingHost(c.morph);
        EXPECT_NEAR(measureGainDb(*instance, c.freq, 48000.0, 512, 0.01f), c.expectedDb, 0.02);
    }
}
