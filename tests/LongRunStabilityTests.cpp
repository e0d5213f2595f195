#include "tests/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tindra;
using namespace tindra::test;

namespace
{
// Twenty analog filters whose paths jump between the extremes the editor allows: 20 Hz and 20 kHz, Q 0.1
// and 18, +24 and -24 dB, in a different order for each filter. Bells and shelves, which keep the signal's
// energy and saturate hardest, and one low pass, high pass and band pass.
void loadExtremeFilters(HFTindraAudioProcessor& p)
{
    const FilterPoint corners[] = {{20.0f, 24.0f, 0.1f},   {20000.0f, -24.0f, 18.0f},
                                   {20.0f, -24.0f, 18.0f}, {20000.0f, 24.0f, 0.1f},
                                   {20.0f, 24.0f, 18.0f},  {20000.0f, -24.0f, 0.1f}};
    for (int i = 0; i < 20; ++i)
    {
        std::vector<FilterPoint> path;
        for (int k = 0; k < 4; ++k)
            path.push_back(corners[size_t(i + k * (1 + i % 5)) % 6]);
        p.setFilterPoints(i, path);
        p.setFilterType(i, i < 17 ? i % 3 : i - 14);
        p.setFilterAnalog(i, true);
        p.setFilterEnabled(i, true);
    }
}

bool statesFinite(const FilterBank& bank)
{
    for (const auto& svf : bank.svf)
        for (int ch = 0; ch < 2; ++ch)
            if (!std::isfinite(svf.ic1eq[ch]) || !std::isfinite(svf.ic2eq[ch]))
                return false;
    return true;
}
} // namespace

// Ten minutes of full-scale noise, rendered as fast as it goes, through twenty analog filters at extreme
// settings while the free-running modulator sweeps them at 40 Hz: the output never holds NaN, infinity or a
// denormal, its level stays bounded and does not creep up over time, and the filter states stay finite.
TEST(LongRunStability, TenMinutesAtExtremeSettingsStayFiniteAndBounded)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr long long totalSamples = 10LL * 60 * 48000;

    HFTindraAudioProcessor p;
    loadExtremeFilters(p);
    setParam(p, "morph_source", 2.0f);
    setParam(p, "morph_rate_hz", 40.0f);
    p.prepareToPlay(sampleRate, blockSize);

    juce::AudioBuffer<float> buffer(2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random(99);
    long long badSamples = 0, firstBad = -1;
    float firstMinutePeak = 0.0f, laterPeak = 0.0f;
    bool statesStayFinite = true;

    for (long long position = 0; position < totalSamples; position += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample(ch, i, 2.0f * random.nextFloat() - 1.0f);
        p.processBlock(buffer, midi);

        float peak = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const float y = buffer.getSample(ch, i);
                if (!std::isfinite(y) || std::fpclassify(y) == FP_SUBNORMAL)
                {
                    if (firstBad < 0)
                        firstBad = position + i;
                    ++badSamples;
                }
                peak = std::max(peak, std::abs(y));
            }
        auto& minutePeak = position < 60 * 48000 ? firstMinutePeak : laterPeak;
        minutePeak = std::max(minutePeak, peak);
        statesStayFinite = statesStayFinite && statesFinite(p.filterBank);
    }

    EXPECT_EQ(badSamples, 0) << "first at sample " << firstBad;
    EXPECT_TRUE(statesStayFinite);
    RecordProperty("firstMinutePeak", std::to_string(firstMinutePeak));
    RecordProperty("laterPeak", std::to_string(laterPeak));
    // The saturation never raises a sample's magnitude, so the level follows the filters' gains: here some
    // 80 dB above full scale where boosts pile up. It must stay there, not creep up over the minutes.
    EXPECT_LT(laterPeak, 1.0e6f);
    EXPECT_LT(laterPeak, 2.0f * firstMinutePeak);
}
