#include "TestHost.h"
#include "tests/BadSampleScenario.h"

#include <gtest/gtest.h>

using namespace tindra::host;
namespace bad = tindra::test::badsamples;

namespace
{
// The built module, loaded and prepared as a DAW does; states reach it through the host's restore path.
bad::Access hosted()
{
    return {[]() -> std::unique_ptr<juce::AudioProcessor>
            { return loadPreparedInstance(bad::sampleRate, bad::blockSize); },
            [](juce::AudioProcessor& p, const juce::MemoryBlock& state)
            { restoreComponentState(static_cast<juce::AudioPluginInstance&>(p), state); }};
}
} // namespace

// One NaN and one +inf sample in the middle of a long sine: nothing non-finite reaches the host, and a few
// blocks later the sound is what an instance that never met them plays.
TEST(HostedBadSamples, OneBadInputSampleNeverSilencesThePlugin)
{
    bad::expectEveryBadInputSampleForgotten(hosted(), bad::glitchBlock + 10);
}

// Stacked bells overflow the filters within the first blocks; the output stays finite, and once sane filters
// are restored (the default set, or 20 flat bells that run every slot that overflowed) the plug-in sounds as
// one that only ever had those.
TEST(HostedBadSamples, OverflowingStateThenSaneStateSoundsAgain)
{
    for (const auto sane : {bad::Sane::defaultSet, bad::Sane::twentyFlatBells})
        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(testing::Message()
                         << (sane == bad::Sane::defaultSet ? "default set, " : "flat bells, ")
                         << (analog ? "analog" : "digital"));
            const auto outcome = bad::runStackedGainThenSane(hosted(), analog, sane);
            bad::expectSoundBackFrom(outcome, bad::stackedBlocks + 50);
        }
}
