#include "tests/TemporaryHome.h"
#include "tests/host/HostDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// The main of both test programs, the unit tests and the VST3 test host.
int main(int argc, char** argv)
{
    // The editor makes its user preset folder below the home folder: this run gets a home of its own.
    const tindra::test::TemporaryHome home;
    // Some tests open windows and popup menus on the (virtual) display.
    tindra::host::prepareDisplay();
    // Processors start message-thread timers, so every test runs with JUCE's message manager up.
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
