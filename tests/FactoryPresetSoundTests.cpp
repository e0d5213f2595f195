#include "tests/FactoryPresetTestHelpers.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra::test;
using tindra::presets::factoryPresets;

namespace
{
// Each factory preset, loaded from the compiled bank into a processor as the preset manager loads it,
// must sound as its row promises: a quiet sine (so that the analog saturation stays out of the way) at
// each check's frequency comes out within the check's range, with the morph held at the check's
// position. A typo in the table (a frequency off by a digit, a gain with the wrong sign, the wrong filter
// type) moves one of these.
class FactoryPresetSound : public ::testing::TestWithParam<size_t>
{
};

TEST_P(FactoryPresetSound, MatchesWhatItsRowPromises)
{
    const auto& row = factoryPresets()[GetParam()];
    const auto bank = bankResources();
    ASSERT_EQ(bank.size(), factoryPresets().size());
    const auto& resource = bank[GetParam()];
    ASSERT_EQ(resource.fileName, juce::String(row.name) + ".tndr");
    ASSERT_FALSE(row.checks.empty());

    HFTindraAudioProcessor processor;
    const double sampleRate = 48000.0;
    processor.prepareToPlay(sampleRate, 512);
    ASSERT_TRUE(processor.loadPresetData(resource.data, resource.size));

    // The morph position is held by hand, read forwards and without easing, so that position p is the
    // point of the paths at p.
    setParam(processor, "morph_source", 0.0f);
    setParam(processor, "morph_direction", 0.0f);
    setParam(processor, "morph_easing", 0.0f);

    for (const auto& check : row.checks)
    {
        setParam(processor, "morph", check.morph);
        const double gainDb = measureGainDb(processor, check.freq, sampleRate);
        EXPECT_GE(gainDb, check.minDb) << check.freq << " Hz at morph " << check.morph;
        EXPECT_LE(gainDb, check.maxDb) << check.freq << " Hz at morph " << check.morph;
    }
}

std::string presetTestName(const ::testing::TestParamInfo<size_t>& info)
{
    auto name = juce::String(factoryPresets()[info.param].name)
                    .retainCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ");
    return "_" + name.replaceCharacter(' ', '_').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPreset, FactoryPresetSound,
                         ::testing::Range(size_t(0), factoryPresets().size()), presetTestName);
} // namespace
