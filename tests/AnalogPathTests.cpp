#include "engine/Saturation.h"
#include "engine/VectorTanh.h"
#include "engine/DoublePair.h"
#include "tests/FilterTestHelpers.h"
#include "tests/ScalarFilterReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace tindra;
using namespace tindra::test;

namespace
{
double tanhOfPair(double x)
{
    return vectorTanh(DoublePair::of(x, 0.0)).lane0();
}

// The distance between two floats in units in the last place (adjacent floats are 1 apart).
std::int64_t floatUlps(float a, float b)
{
    const auto ordered = [](float x)
    {
        std::int32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        return bits < 0 ? std::int64_t(std::numeric_limits<std::int32_t>::min()) - bits : std::int64_t(bits);
    };
    return std::llabs(ordered(a) - ordered(b));
}

// Error of a double against a long-double reference, in ulps of the reference's double.
double doubleUlps(double value, long double reference)
{
    const double rounded = double(reference);
    const double ulp =
        std::nextafter(std::fabs(rounded), std::numeric_limits<double>::infinity()) - std::fabs(rounded);
    return double(std::fabs((long double)value - reference) / ulp);
}

// Twenty analog filters across every type (and two values outside the range), morphing over paths that
// reach the extremes the editor allows: 20 Hz to 20 kHz, Q 0.1 to 18, -24 to +24 dB, also 0 dB, where the
// bell and shelves run without saturation.
std::vector<FilterDef> twentyAnalogFilters()
{
    std::vector<FilterDef> defs(20);
    const FilterType types[] = {FilterType::bell,    FilterType::lowShelf, FilterType::highShelf,
                                FilterType::lowPass, FilterType::highPass, FilterType::bandPass,
                                FilterType::notch,   FilterType{9},        FilterType{-1}};
    for (int i = 0; i < 20; ++i)
    {
        auto& def = defs[size_t(i)];
        def.type = static_cast<int>(types[i % 9]);
        def.points.clear();
        for (int k = 0; k < 3 + i % 2; ++k)
        {
            const float freq = 20.0f * std::pow(1000.0f, float((i * 5 + k * 11) % 17) / 16.0f);
            const float gain = i % 5 == 0 && k == 1 ? 0.0f : float((i * 7 + k * 13) % 49) - 24.0f;
            const float q = 0.1f * std::pow(180.0f, float((i + k * 3) % 7) / 6.0f);
            def.points.push_back({freq, gain, q});
        }
    }
    return defs;
}

// Noise and sines whose level swells from quiet to well beyond full scale, so the saturation sees the whole
// range of the tanh, from its linear start to where it rounds to 1.
void fillTestSignal(juce::AudioBuffer<float>& buffer, juce::Random& random, long long start)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const double t = double(start + i) / 48000.0;
        const double level = 0.02 + 1.5 * (0.5 + 0.5 * std::sin(twoPi * 0.37 * t));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            const double tone = std::sin(twoPi * (110.0 + 2000.0 * ch) * t + 0.3 * ch);
            const double noise = 2.0 * random.nextDouble() - 1.0;
            buffer.setSample(ch, i, float(level * (0.6 * tone + 0.4 * noise)));
        }
    }
}
} // namespace

// The tanh against the long-double one over small, middle and large arguments, and at the special values.
TEST(VectorTanh, WithinTwoAndAHalfUlpOfTheExactValue)
{
    double worst = 0.0, worstAt = 0.0;
    const auto check = [&](double x)
    {
        for (const double v : {x, -x})
        {
            const double error = doubleUlps(tanhOfPair(v), tanhl((long double)v));
            if (error > worst)
            {
                worst = error;
                worstAt = v;
            }
        }
    };
    for (double x = 1.0e-300; x < 1.0; x *= 1.0001)
        check(x);
    for (int i = 0; i <= 4000000; ++i)
        check(25.0 * i / 4000000.0);
    EXPECT_LE(worst, 2.5) << "at " << worstAt;

    EXPECT_EQ(tanhOfPair(0.0), 0.0);
    EXPECT_TRUE(std::signbit(tanhOfPair(-0.0)));
    EXPECT_EQ(tanhOfPair(19.5), 1.0);
    EXPECT_EQ(tanhOfPair(-1.0e300), -1.0);
    EXPECT_EQ(tanhOfPair(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ(tanhOfPair(-std::numeric_limits<double>::infinity()), -1.0);
    EXPECT_TRUE(std::isnan(tanhOfPair(std::numeric_limits<double>::quiet_NaN())));

    // Both lanes are independent: the second lane's value does not leak into the first.
    const auto pair = vectorTanh(DoublePair::of(0.25, -3.0));
    EXPECT_EQ(pair.lane0(), tanhOfPair(0.25));
    EXPECT_EQ(pair.lane1(), tanhOfPair(-3.0));
}

// The four-lane unit (where the processor has AVX) and the two-lane one shape every sample identically,
// whatever the length of the run and wherever it starts.
TEST(Saturation, WideAndPairedUnitsGiveTheSameSamples)
{
    if (!saturation::wideAvailable())
        GTEST_SKIP() << "this processor has no AVX";

    juce::Random random(5);
    std::vector<float> input(4099);
    for (auto& v : input)
        v = float(std::pow(10.0, 4.0 * random.nextDouble() - 3.0) * (random.nextBool() ? 1.0 : -1.0));

    for (const double drive : {0.18, 0.25, 0.5})
        for (const int offset : {0, 1, 3})
            for (const int length : {0, 1, 3, 4, 5, 4096})
            {
                auto paired = input, wide = input;
                saturation::runPairs(paired.data() + offset, length, drive);
                const int done = saturation::runWide(wide.data() + offset, length, drive);
                ASSERT_EQ(done, length - length % 4);
                saturation::runPairs(wide.data() + offset + done, length - done, drive);
                for (size_t i = 0; i < input.size(); ++i)
                    ASSERT_EQ(std::memcmp(&paired[i], &wide[i], sizeof(float)), 0)
                        << "drive " << drive << ", offset " << offset << ", length " << length << ", sample "
                        << i;
            }
}

// Twenty seconds of stereo through twenty morphing analog filters, in blocks of changing size: every output
// sample lies within one float ulp of the plain per-channel formula with std::tanh, and the states stay
// within a tiny relative distance of the formula's. The digital mode computes exactly the formula.
TEST(AnalogPath, MatchesThePlainFormulaOnEverySample)
{
    for (const bool analog : {true, false})
    {
        SCOPED_TRACE(analog ? "analog" : "digital");
        auto defs = twentyAnalogFilters();
        for (auto& def : defs)
            def.analog = analog;

        FilterBank bank;
        ScalarReferenceBank reference;
        bank.sampleRate = reference.sampleRate = 48000.0;

        juce::Random random(21), blockSizes(8);
        long long position = 0;
        std::int64_t samplesDiffering = 0, worstUlps = 0;
        const long long length = 20 * 48000;
        juce::AudioBuffer<float> block(2, 700), expected(2, 700);
        while (position < length)
        {
            const int n = 1 + blockSizes.nextInt(700);
            block.setSize(2, n, false, false, true);
            expected.setSize(2, n, false, false, true);
            fillTestSignal(block, random, position);
            expected.makeCopyOf(block, true);

            // The morph sweeps back and forth, so the points move in every block.
            const float morph = float(0.5 + 0.5 * std::sin(double(position) / 48000.0 * 2.1));
            bank.process(block, defs, morph);
            reference.process(expected, defs, morph);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const auto ulps = floatUlps(block.getSample(ch, i), expected.getSample(ch, i));
                    samplesDiffering += ulps != 0;
                    worstUlps = std::max(worstUlps, ulps);
                    if (!analog)
                        ASSERT_EQ(ulps, 0) << "sample " << position + i << ", channel " << ch;
                    else
                        ASSERT_LE(ulps, 1) << "sample " << position + i << ", channel " << ch;
                }
            position += n;
        }
        RecordProperty(analog ? "analogSamplesDiffering" : "digitalSamplesDiffering", int(samplesDiffering));
        RecordProperty(analog ? "analogWorstUlps" : "digitalWorstUlps", int(worstUlps));

        for (size_t i = 0; i < 20; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto close = [](double a, double b)
                { return std::fabs(a - b) <= 1.0e-9 * (1.0 + std::fabs(b)); };
                EXPECT_TRUE(close(bank.svf[i].ic1eq[ch], reference.svf[i].ic1eq[ch]));
                EXPECT_TRUE(close(bank.svf[i].ic2eq[ch], reference.svf[i].ic2eq[ch]));
                EXPECT_TRUE(close(bank.biquad[i].z1[ch], reference.biquad[i].z1[ch]));
            }
    }
}

// A mono block runs channel 0 alone, a four-channel block leaves channels 2 and 3 alone; both still follow
// the formula.
TEST(AnalogPath, MonoAndWideBuffersFollowTheFormula)
{
    const auto defs = twentyAnalogFilters();
    for (const int channels : {1, 4})
    {
        SCOPED_TRACE(channels);
        FilterBank bank;
        ScalarReferenceBank reference;
        bank.sampleRate = reference.sampleRate = 44100.0;
        juce::Random random(3);
        juce::AudioBuffer<float> block(channels, 333), expected(channels, 333);
        for (int b = 0; b < 200; ++b)
        {
            fillTestSignal(block, random, b * 333);
            expected.makeCopyOf(block, true);
            bank.process(block, defs, float(b) / 199.0f);
            reference.process(expected, defs, float(b) / 199.0f);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < 333; ++i)
                    ASSERT_LE(floatUlps(block.getSample(ch, i), expected.getSample(ch, i)), 1)
                        << "block " << b << ", channel " << ch << ", sample " << i;
        }
        if (channels == 1)
        {
            EXPECT_EQ(bank.svf[0].ic1eq[1], 0.0);
        }
    }
}

// Coefficients are designed again exactly when what they come from changes: the point, the type, the
// sample rate, or the point having moved while the filter ran in its other mode. A point that has not moved
// keeps the record's coefficients (marked here by hand to see whether they were recomputed).
TEST(FilterBank, CoefficientsAreDesignedAgainOnlyWhenTheirSourceChanges)
{
    struct Step
    {
        const char* what;
        std::function<void(std::vector<FilterDef>&, FilterBank&)> change;
        bool redesigns;
    };
    const std::vector<Step> steps{
        {"nothing", [](auto&, auto&) {}, false},
        {"point moved", [](auto& defs, auto&) { defs[0].points[0].freq = 1200.0f; }, true},
        {"gain changed", [](auto& defs, auto&) { defs[0].points[0].gain = -3.0f; }, true},
        {"Q changed", [](auto& defs, auto&) { defs[0].points[0].q = 2.5f; }, true},
        {"type changed", [](auto& defs, auto&) { defs[0].type = int(FilterType::highPass); }, true},
        {"sample rate changed", [](auto&, auto& bank) { bank.sampleRate = 96000.0; }, true},
        {"reset", [](auto&, auto& bank) { bank.reset(); }, false},
        {"switched off for a block",
         [](auto& defs, auto& bank)
         {
             defs[0].on = false;
             juce::AudioBuffer<float> silent(2, 8);
             silent.clear();
             bank.process(silent, defs, 0.0f);
             defs[0].on = true;
         },
         false},
    };

    for (const bool analog : {true, false})
        for (const auto& step : steps)
        {
            SCOPED_TRACE(std::string(analog ? "analog, " : "digital, ") + step.what);
            FilterBank bank;
            bank.sampleRate = 48000.0;
            auto defs = oneFilter(FilterType::highShelf, analog, {800.0f, 6.0f, 1.0f});
            juce::AudioBuffer<float> block(2, 64);
            block.clear();
            bank.process(block, defs, 0.0f);

            double& marker = analog ? bank.svf[0].a2 : bank.biquad[0].b1;
            marker = 12345.0;
            step.change(defs, bank);
            bank.process(block, defs, 0.0f);

            if (!step.redesigns)
            {
                EXPECT_EQ(marker, 12345.0);
                continue;
            }
            Svf freshSvf;
            Biquad freshBiquad;
            const auto& p = defs[0].points[0];
            freshSvf.setCoefficients(defs[0].type, p.freq, p.q, p.gain, bank.sampleRate);
            freshBiquad.setCoefficients(defs[0].type, p.freq, p.q, p.gain, bank.sampleRate);
            EXPECT_EQ(marker, analog ? freshSvf.a2 : freshBiquad.b1);
        }

    // The point moves while the filter runs in the other mode: coming back, the record is designed for the
    // new point, not kept from before the switch.
    for (const bool analog : {true, false})
    {
        FilterBank bank;
        bank.sampleRate = 48000.0;
        auto defs = oneFilter(FilterType::bell, analog, {300.0f, 9.0f, 0.8f});
        juce::AudioBuffer<float> block(2, 64);
        block.clear();
        bank.process(block, defs, 0.0f);
        defs[0].analog = !analog;
        defs[0].points[0] = {5000.0f, -12.0f, 3.0f};
        bank.process(block, defs, 0.0f);
        defs[0].analog = analog;
        bank.process(block, defs, 0.0f);

        Svf freshSvf;
        Biquad freshBiquad;
        freshSvf.setCoefficients(0, 5000.0, 3.0, -12.0, 48000.0);
        freshBiquad.setCoefficients(0, 5000.0, 3.0, -12.0, 48000.0);
        EXPECT_EQ(bank.svf[0].a1, freshSvf.a1);
        EXPECT_EQ(bank.svf[0].m1, freshSvf.m1);
        EXPECT_EQ(bank.biquad[0].b0, freshBiquad.b0);
        EXPECT_EQ(bank.biquad[0].a2, freshBiquad.a2);
    }
}
