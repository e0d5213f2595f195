#include "tests/FilterTestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra;
using namespace tindra::test;

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> noiseBlock(int channels, int samples, int seed)
{
    juce::AudioBuffer<float> buffer(channels, samples);
    juce::Random random(seed);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample(ch, i, 0.8f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (a.getSample(ch, i) != b.getSample(ch, i))
                return false;
    return true;
}

FilterBank preparedBank()
{
    FilterBank bank;
    bank.sampleRate = sampleRate;
    return bank;
}

// A definition that colours the sound in both modes.
FilterDef colouring(bool analog, FilterType type = FilterType::bell)
{
    FilterDef def;
    def.analog = analog;
    def.type = static_cast<int>(type);
    def.points = {{600.0f, 8.0f, 2.0f}};
    return def;
}
} // namespace

TEST(FilterBank, NewBankOrDefinitionsAllOffLeaveTheSignalUnchanged)
{
    const auto input = noiseBlock(2, 512, 1);
    {
        FilterBank bank;
        auto buffer = input;
        std::vector<FilterDef> defs(20, colouring(true));
        for (auto& def : defs)
            def.on = false;
        bank.process(buffer, defs, 0.3f);
        EXPECT_TRUE(sameSamples(buffer, input));
    }
    {
        FilterBank bank;
        auto buffer = input;
        bank.process(buffer, {}, 0.0f);
        EXPECT_TRUE(sameSamples(buffer, input));
    }
}

TEST(FilterBank, BellAtZeroDecibelsPassesTheSignal)
{
    const auto input = noiseBlock(2, 2048, 2);
    auto analog = input, digital = input;
    auto bank = preparedBank();
    bank.process(analog, oneFilter(FilterType::bell, true, {1000.0f, 0.0f, 3.0f}), 0.0f);
    EXPECT_TRUE(sameSamples(analog, input)); // exact: m1 = m2 = 0 and no drive
    bank.process(digital, oneFilter(FilterType::bell, false, {1000.0f, 0.0f, 3.0f}), 0.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR(digital.getSample(ch, i), input.getSample(ch, i), 1.0e-6f);
}

// Only channels 0 and 1 are filtered, each with its own state.
TEST(FilterBank, FiltersAtMostTwoChannelsEachWithItsOwnState)
{
    for (const bool analog : {true, false})
    {
        SCOPED_TRACE(analog);
        const std::vector<FilterDef> defs{colouring(analog)};

        auto mono = noiseBlock(1, 512, 3);
        auto monoBank = preparedBank();
        monoBank.process(mono, defs, 0.0f);
        EXPECT_EQ(monoBank.svf[0].ic1eq[1], 0.0);
        EXPECT_EQ(monoBank.biquad[0].z1[1], 0.0);

        const auto quadInput = noiseBlock(4, 512, 4);
        auto quad = quadInput;
        auto quadBank = preparedBank();
        quadBank.process(quad, defs, 0.0f);
        for (int ch = 2; ch < 4; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ(quad.getSample(ch, i), quadInput.getSample(ch, i));

        // Channel 1 of the quad block sounds as channel 0 of a mono block with the same samples.
        juce::AudioBuffer<float> single(1, 512);
        single.copyFrom(0, 0, quadInput, 1, 0, 512);
        auto singleBank = preparedBank();
        singleBank.process(single, defs, 0.0f);
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ(quad.getSample(1, i), single.getSample(0, i));
    }
}

TEST(FilterBank, RunsOnlyTheFirstTwentyDefinitions)
{
    std::vector<FilterDef> twenty(20, colouring(true));
    for (auto& def : twenty)
        def.on = false;
    twenty[19].on = true;
    auto twentyFive = twenty;
    for (int i = 0; i < 5; ++i)
        twentyFive.push_back(colouring(false, FilterType::lowPass));

    auto a = noiseBlock(2, 512, 5);
    auto b = a;
    auto bankA = preparedBank(), bankB = preparedBank();
    bankA.process(a, twenty, 0.0f);
    bankB.process(b, twentyFive, 0.0f);
    EXPECT_TRUE(sameSamples(a, b));
}

// States survive a new snapshot, a switch to the other mode and back, a switch off and on, and a change of
// type: in each case the record continues from the state it held when it last ran. Each history is
// compared with a twin bank that ran the same record without the interruption.
TEST(FilterBank, StatesPersistAcrossSnapshotsModesAndSwitches)
{
    const auto block1 = noiseBlock(2, 300, 6), block2 = noiseBlock(2, 300, 7), block3 = noiseBlock(2, 300, 8);

    for (const bool analog : {true, false})
    {
        SCOPED_TRACE(analog);
        const std::vector<FilterDef> first{colouring(analog)};

        // A new snapshot with the same content continues the filter seamlessly.
        {
            auto bank = preparedBank(), twin = preparedBank();
            auto a1 = block1, a2 = block2;
            bank.process(a1, first, 0.0f);
            const std::vector<FilterDef> second = first; // another vector, as a new publication makes
            bank.process(a2, second, 0.0f);

            juce::AudioBuffer<float> whole(2, 600);
            for (int ch = 0; ch < 2; ++ch)
            {
                whole.copyFrom(ch, 0, block1, ch, 0, 300);
                whole.copyFrom(ch, 300, block2, ch, 0, 300);
            }
            twin.process(whole, first, 0.0f);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 300; ++i)
                    ASSERT_EQ(a2.getSample(ch, i), whole.getSample(ch, 300 + i));
        }

        // Off for a block: the signal passes, then the filter resumes from its old state.
        // Other mode for a block: likewise, and the other record starts from its own (cleared) state.
        for (const bool switchMode : {false, true})
        {
            SCOPED_TRACE(switchMode ? "mode switch" : "on/off");
            auto bank = preparedBank(), twin = preparedBank(), fresh = preparedBank();
            auto middle = first;
            if (switchMode)
                middle[0].analog = !analog;
            else
                middle[0].on = false;

            auto a1 = block1, a2 = block2, a3 = block3, t1 = block1, t3 = block3, f2 = block2;
            bank.process(a1, first, 0.0f);
            bank.process(a2, middle, 0.0f);
            bank.process(a3, first, 0.0f);
            twin.process(t1, first, 0.0f);
            twin.process(t3, first, 0.0f);
            fresh.process(f2, middle, 0.0f);

            EXPECT_TRUE(sameSamples(a2, f2));
            EXPECT_TRUE(sameSamples(a3, t3));
        }

        // A change of type keeps the state: the new type continues from the old type's state.
        {
            auto bank = preparedBank();
            auto a1 = block1, a2 = block2;
            bank.process(a1, first, 0.0f);
            auto twin = bank; // same state, then the new type
            const std::vector<FilterDef> lowPass{colouring(analog, FilterType::lowPass)};
            bank.process(a2, lowPass, 0.0f);

            auto fromZero = preparedBank();
            auto t2 = block2, z2 = block2;
            twin.process(t2, lowPass, 0.0f);
            fromZero.process(z2, lowPass, 0.0f);
            EXPECT_TRUE(sameSamples(a2, t2));
            EXPECT_FALSE(sameSamples(a2, z2));
        }
    }
}

TEST(FilterBank, ResetClearsStatesAndKeepsCoefficients)
{
    auto bank = preparedBank();
    std::vector<FilterDef> defs(20, colouring(true));
    for (size_t i = 0; i < 20; i += 2)
        defs[i].analog = false;
    auto buffer = noiseBlock(2, 256, 9);
    bank.process(buffer, defs, 0.0f);
    const auto before = bank;

    bank.reset();
    for (size_t i = 0; i < 20; ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ(bank.svf[i].ic1eq[ch], 0.0);
            EXPECT_EQ(bank.svf[i].ic2eq[ch], 0.0);
            EXPECT_EQ(bank.biquad[i].z1[ch], 0.0);
            EXPECT_EQ(bank.biquad[i].z2[ch], 0.0);
            EXPECT_EQ(bank.svf[i].m1, before.svf[i].m1);
            EXPECT_EQ(bank.biquad[i].b0, before.biquad[i].b0);
        }
    EXPECT_EQ(bank.sampleRate, sampleRate);
}

// The filters take the point at the block's morph position, so a morphing definition sounds at morph m as
// the single point that getPointAt gives at m.
TEST(FilterBank, MorphingDefinitionSoundsAsItsPointAtTheMorphPosition)
{
    FilterDef morphing;
    morphing.points = {{200.0f, -6.0f, 0.8f}, {5000.0f, 10.0f, 3.0f}, {900.0f, 2.0f, 1.0f}};
    for (const bool analog : {true, false})
        for (const float morph : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f})
        {
            morphing.analog = analog;
            auto a = noiseBlock(2, 512, 10), b = a;
            auto bankA = preparedBank(), bankB = preparedBank();
            bankA.process(a, {morphing}, morph);
            bankB.process(b, oneFilter(FilterType::bell, analog, morphing.getPointAt(morph)), 0.0f);
            EXPECT_TRUE(sameSamples(a, b)) << morph;
        }
}
