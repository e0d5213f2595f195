/*
 * Checks the processor's parameters as a host sees them: ten of them in a fixed order, with their
 * IDs, names, units, ranges, steps and defaults. It also checks the skew of the free morph rate,
 * the choice lists behind the choice parameters, and the decimals in the texts shown to the host.
 * paramTable drives the layout test row by row, so its order must match the processor's parameter
 * indices.
 */
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra::test;

namespace
{
// Expected settings of one parameter. start, end and interval describe its normalisable range in
// the parameter's own unit.
struct ParamCase
{
    const char* id;
    const char* name;
    const char* label;
    float start, end, interval;
    float defaultValue; // in the parameter's own unit (index for choices)
    int numChoices;     // 0 for float and bool parameters
};

// Rows are in host order, so row i describes parameter index i. Choice parameters run from 0 to
// numChoices - 1 in steps of 1: morph_rate_sync spans 0 to 19 for its 20 rates, and its default 5
// is "1 Bar".
const ParamCase paramTable[] = {
    {"bypass", "Bypass", "", 0.0f, 1.0f, 1.0f, 0.0f, 0},
    {"in_gain", "Input Gain", "dB", -24.0f, 24.0f, 0.01f, 0.0f, 0},
    {"out_gain", "Output Gain", "dB", -24.0f, 24.0f, 0.01f, 0.0f, 0},
    {"mix", "Mix", "%", 0.0f, 100.0f, 0.1f, 100.0f, 0},
    {"morph", "Morph", "", 0.0f, 1.0f, 0.0001f, 0.0f, 0},
    {"morph_source", "Morph Source", "", 0.0f, 2.0f, 1.0f, 1.0f, 3},
    {"morph_rate_sync", "Morph Rate (Sync)", "", 0.0f, 19.0f, 1.0f, 5.0f, 20},
    {"morph_rate_hz", "Morph Rate (Free)", "Hz", 0.01f, 40.0f, 0.001f, 1.0f, 0},
    {"morph_direction", "Morph Direction", "", 0.0f, 2.0f, 1.0f, 0.0f, 3},
    {"morph_easing", "Morph Easing", "", 0.0f, 2.0f, 1.0f, 0.0f, 3},
};
} // namespace

TEST(Parameters, TenParametersInHostOrderWithTheirSettings)
{
    HFTindraAudioProcessor p;
    const auto& params = p.getParameters();
    // ASSERT ends the test here if the count differs, so the loop never reads past paramTable.
    ASSERT_EQ(params.size(), 10);

    for (int i = 0; i < 10; ++i)
    {
        const auto& expected = paramTable[i];
        SCOPED_TRACE(expected.id);
        auto* param = dynamic_cast<juce::RangedAudioParameter*>(params[i]);
        ASSERT_NE(param, nullptr);
        EXPECT_EQ(param->getParameterIndex(), i);
        EXPECT_EQ(param->paramID, expected.id);
        EXPECT_EQ(param->getName(100), expected.name);
        EXPECT_EQ(param->getLabel(), expected.label);
        EXPECT_EQ(param->getVersionHint(), 2);
        EXPECT_TRUE(param->isAutomatable());
        EXPECT_FALSE(param->isMetaParameter());

        const auto& range = param->getNormalisableRange();
        EXPECT_FLOAT_EQ(range.start, expected.start);
        EXPECT_FLOAT_EQ(range.end, expected.end);
        EXPECT_FLOAT_EQ(range.interval, expected.interval);
        EXPECT_FALSE(range.symmetricSkew);
        // The default is stored normalised, so it is converted back to the parameter's unit before
        // comparing. For morph_rate_hz, the normalised 0.5 converts to 1 Hz.
        EXPECT_NEAR(param->convertFrom0to1(param->getDefaultValue()), expected.defaultValue, 1.0e-5f);
        EXPECT_NEAR(paramValue(p, expected.id), expected.defaultValue, 1.0e-5f);

        if (expected.numChoices > 0)
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*>(param);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->choices.size(), expected.numChoices);
        }
    }

    // Bypass alone is also checked to be a bool parameter.
    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(params[0]), nullptr);
}

TEST(Parameters, FreeRateSkewPutsOneHertzAtTheMiddle)
{
    HFTindraAudioProcessor p;
    auto* rate = p.apvts.getParameter("morph_rate_hz");
    const auto& range = rate->getNormalisableRange();

    // JUCE maps a value v to ((v - start) / (end - start))^skew. For 1 Hz that is 0.99 / 39.99 ≈
    // 0.02476, and 0.02476^0.18740 ≈ 0.5, so this skew puts 1 Hz at the middle.
    EXPECT_NEAR(range.skew, 0.18740393f, 1.0e-7f);
    EXPECT_NEAR(rate->getDefaultValue(), 0.5f, 1.0e-6f);
    EXPECT_NEAR(range.convertTo0to1(1.0f), 0.5f, 1.0e-6f);
    EXPECT_NEAR(range.convertFrom0to1(0.5f), 1.0f, 1.0e-5f);
    EXPECT_FLOAT_EQ(range.convertFrom0to1(0.0f), 0.01f);
    EXPECT_FLOAT_EQ(range.convertFrom0to1(1.0f), 40.0f);
}

TEST(Parameters, ChoiceListsMatchTheirEnumerations)
{
    const juce::StringArray expectedRates{"32 Bars", "16 Bars", "8 Bars", "4 Bars", "2 Bars", "1 Bar", "1/2",
                                          "1/2D",    "1/2T",    "1/4",    "1/4D",   "1/4T",   "1/8",   "1/8D",
                                          "1/8T",    "1/16",    "1/16D",  "1/16T",  "1/32",   "1/32T"};
    EXPECT_EQ(makeMorphSyncRateNames(), expectedRates);
    // The enum values serve as indices into the name list: bar1 is 5 and thirtySecondTriplet is
    // 19.
    EXPECT_EQ(makeMorphSyncRateNames()[static_cast<int>(tindra::SyncRate::bar1)], "1 Bar");
    EXPECT_EQ(makeMorphSyncRateNames()[static_cast<int>(tindra::SyncRate::thirtySecondTriplet)], "1/32T");

    EXPECT_EQ(makeMorphSourceNames(), juce::StringArray({"Manual", "Auto (Sync)", "Auto (Free)"}));
    EXPECT_EQ(makeMorphDirectionNames(), juce::StringArray({"Forward", "Ping-Pong", "Backward"}));
    EXPECT_EQ(makeMorphEasingNames(), juce::StringArray({"Linear", "Accelerate", "Decelerate"}));
    EXPECT_EQ(makeFilterTypeNames(), juce::StringArray({"Bell", "Low Shelf", "High Shelf", "Low Pass",
                                                        "High Pass", "Band Pass", "Notch"}));

    // The choice parameters carry exactly the lists the editor's selectors show.
    HFTindraAudioProcessor p;
    auto choicesOf = [&](const char* id)
    { return dynamic_cast<juce::AudioParameterChoice*>(p.apvts.getParameter(id))->choices; };
    EXPECT_EQ(choicesOf("morph_source"), makeMorphSourceNames());
    EXPECT_EQ(choicesOf("morph_rate_sync"), makeMorphSyncRateNames());
    EXPECT_EQ(choicesOf("morph_direction"), makeMorphDirectionNames());
    EXPECT_EQ(choicesOf("morph_easing"), makeMorphEasingNames());
}

TEST(Parameters, HostTextsUseTheIntervalsDecimals)
{
    HFTindraAudioProcessor p;
    // The decimals follow the interval: 0.01 gives two, 0.1 for mix gives one, 0.0001 for morph
    // gives four and 0.001 for the free rate gives three. The 100 is the maximum text length.
    EXPECT_EQ(p.apvts.getParameter("in_gain")->getText(p.apvts.getParameter("in_gain")->getValue(), 100),
              "0.00");
    EXPECT_EQ(p.apvts.getParameter("mix")->getCurrentValueAsText(), "100.0");
    EXPECT_EQ(p.apvts.getParameter("morph")->getCurrentValueAsText(), "0.0000");
    EXPECT_EQ(p.apvts.getParameter("morph_rate_hz")->getCurrentValueAsText(), "1.000");
    // Choice parameters show the name at their default index: 5 is "1 Bar" and 1 is "Auto (Sync)".
    EXPECT_EQ(p.apvts.getParameter("morph_rate_sync")->getCurrentValueAsText(), "1 Bar");
    EXPECT_EQ(p.apvts.getParameter("morph_source")->getCurrentValueAsText(), "Auto (Sync)");
}
