#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace tindra::test
{
// No test may touch the real home folder. The preset manager keeps the user's presets in the
// application-data folder, which JUCE finds below $HOME on Linux, so a test program gives itself a fresh
// home below the temporary folder for its whole run and removes it at the end.
class TemporaryHome
{
public:
    TemporaryHome()
    {
#if JUCE_LINUX
        home.createDirectory();
        setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
#endif
    }

    ~TemporaryHome()
    {
        home.deleteRecursively();
    }

private:
    // A random name: test programs run in parallel, and two looking for the same free name at once would
    // share a home and delete it under each other.
    const juce::File home =
        juce::File::getSpecialLocation(juce::File::tempDirectory)
            .getChildFile("tindra-home-" +
                          juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));

    JUCE_DECLARE_NON_COPYABLE(TemporaryHome)
};
} // namespace tindra::test
