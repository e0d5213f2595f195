#include "HostDisplay.h"
#include "../TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main(int argc, char** argv)
{
    // The plug-in's editor makes its user preset folder; it goes to this run's own home.
    const tindra::test::TemporaryHome home;
    tindra::host::prepareDisplay();
    juce::ScopedJuceInitialiser_GUI juceInit;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
