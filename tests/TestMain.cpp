#include "host/HostDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // Some tests open windows and popup menus on the (virtual) display.
    tindra::host::prepareDisplay();
    // Processors start message-thread timers, so every test runs with JUCE's message manager up.
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
