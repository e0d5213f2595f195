/*
 * Checks that unusable filter values never reach the audio as NaN, infinities or unbounded growth.
 * The first test builds single-filter impulse responses from bad points and requires
 * sample-for-sample equality with filters built from the safe replacement values. The second test
 * writes bad values into the processor's filter tree under its state lock and publishes them. It
 * then runs two seconds of full-scale noise through processBlock with a fast free-running morph,
 * checking every block and, at the end, the filter states.
 */
#include "tests/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tindra;
using namespace tindra::test;

namespace
{
// The rate is fixed, so the 0.49 fs limit is 23520 Hz.
constexpr double sampleRate = 48000.0;
constexpr float inf = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Where a point reaches the coefficients with a value that is not a number, or beyond every sensible
// range, the filter sounds exactly as with the chosen safe value: NaN takes the default point's value
// (1000 Hz, Q 0.707, 0 dB), infinities and absurd values meet the limits (20 Hz .. 0.49 fs, Q 1000,
// +-120 dB).
TEST(FilterBadInput, UnusableValuesSoundAsTheirSafeEquivalents)
{
    struct Case
    {
        const char* name;
        FilterPoint given, equivalent;
    };
    const Case cases[] = {
        {"NaN frequency", {notANumber, 6.0f, 2.0f}, {1000.0f, 6.0f, 2.0f}},
        {"NaN Q", {300.0f, 6.0f, notANumber}, {300.0f, 6.0f, 0.707f}},
        {"NaN gain", {300.0f, notANumber, 2.0f}, {300.0f, 0.0f, 2.0f}},
        {"+inf frequency", {inf, 6.0f, 2.0f}, {23520.0f, 6.0f, 2.0f}},
        {"-inf frequency", {-inf, 6.0f, 2.0f}, {20.0f, 6.0f, 2.0f}},
        {"+inf Q", {300.0f, 6.0f, inf}, {300.0f, 6.0f, 1000.0f}},
        {"Q 1e30", {300.0f, 6.0f, 1.0e30f}, {300.0f, 6.0f, 1000.0f}},
        {"+inf gain", {300.0f, inf, 2.0f}, {300.0f, 120.0f, 2.0f}},
        {"-inf gain", {300.0f, -inf, 2.0f}, {300.0f, -120.0f, 2.0f}},
        {"gain 1e6 dB", {300.0f, 1.0e6f, 2.0f}, {300.0f, 120.0f, 2.0f}},
    };
    // 10 cases x 5 types x 2 modes give 100 comparisons.
    for (const auto& c : cases)
        for (const auto type : {FilterType::bell, FilterType::lowShelf, FilterType::highShelf,
                                FilterType::lowPass, FilterType::notch})
            for (const bool analog : {true, false})
            {
                SCOPED_TRACE(testing::Message()
                             << c.name << " type " << int(type) << (analog ? " analog" : " digital"));
                FilterBank given, equivalent;
                given.sampleRate = equivalent.sampleRate = sampleRate;
                // Both banks share the same rate and only the point differs, so any difference
                // over 2048 samples means the bad value was not treated as its safe equivalent.
                const auto a = impulseResponse(given, oneFilter(type, analog, c.given), 2048, 0.5f);
                const auto b = impulseResponse(equivalent, oneFilter(type, analog, c.equivalent), 2048, 0.5f);
                // The comparison is exact, not within a tolerance, so bad and safe inputs must
                // give identical output.
                EXPECT_TRUE(a == b);
                for (const float v : a)
                    ASSERT_TRUE(std::isfinite(v));
            }
}

// Bad values written into "PATHS" (as a damaged state or preset would bring them) never make the plug-in
// produce NaN or infinite samples, and never let a filter state grow without bound: full-scale noise runs
// for two seconds while a fast free-running morph sweeps the whole path, in both modes.
TEST(FilterBadInput, DamagedTreeValuesKeepTheOutputFinite)
{
    using Edit = std::function<void(juce::ValueTree & filter)>;
    // Returns an edit that sets one property on one point, a child of the filter tree, with no
    // undo. both chains two edits in order.
    const auto setPoint = [](int point, const juce::Identifier& name, juce::var value)
    { return [=](juce::ValueTree& filter) { filter.getChild(point).setProperty(name, value, nullptr); }; };
    const auto both = [](Edit a, Edit b)
    {
        return [=](juce::ValueTree& filter)
        {
            a(filter);
            b(filter);
        };
    };
    // These are doubles because the tree properties are stored as var values.
    const double dnan = std::numeric_limits<double>::quiet_NaN(),
                 dinf = std::numeric_limits<double>::infinity();

    struct Case
    {
        const char* name;
        Edit edit;
    };
    const Case cases[] = {
        {"frequency NaN", setPoint(0, PathIds::freq, dnan)},
        {"frequency -5", setPoint(0, PathIds::freq, -5.0)},
        {"Q 0", setPoint(1, PathIds::q, 0.0)},
        {"type 9", [](juce::ValueTree& f) { f.setProperty(PathIds::type, 9, nullptr); }},
        {"text in freq", setPoint(0, PathIds::freq, "loud")},
        {"text nan and inf", both(setPoint(0, PathIds::freq, "nan"), setPoint(1, PathIds::gain, "inf"))},
        {"gain NaN", setPoint(1, PathIds::gain, dnan)},
        {"frequency +inf", setPoint(1, PathIds::freq, dinf)},
        {"frequency -inf", setPoint(0, PathIds::freq, -dinf)},
        {"gain +inf", setPoint(0, PathIds::gain, dinf)},
        {"gain -inf", setPoint(1, PathIds::gain, -dinf)},
        {"gain 1e6", setPoint(0, PathIds::gain, 1.0e6)},
        {"Q +inf", setPoint(0, PathIds::q, dinf)},
        {"Q 1e30 on a low pass", both(setPoint(1, PathIds::q, 1.0e30),
                                      [](juce::ValueTree& f) { f.setProperty(PathIds::type, 3, nullptr); })},
        {"inf and NaN at both ends",
         both(both(setPoint(0, PathIds::freq, dinf), setPoint(0, PathIds::gain, dnan)),
              both(setPoint(1, PathIds::freq, dnan), setPoint(1, PathIds::q, dinf)))},
        {"negative type with a huge gain", both(setPoint(0, PathIds::gain, 5000.0), [](juce::ValueTree& f)
                                                { f.setProperty(PathIds::type, -3, nullptr); })},
    };

    for (const auto& c : cases)
        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(testing::Message() << c.name << (analog ? " analog" : " digital"));
            HFTindraAudioProcessor p;
            setParam(p, "morph_source", 2.0f); // free-running
            setParam(p, "morph_rate_hz", 40.0f);
            {
                // The edits and the publish happen together under the state lock.
                const juce::ScopedLock lock(p.stateLock);
                auto filter = p.paths.getChild(0); // the default morphing bell, two points
                filter.setProperty(PathIds::analog, analog, nullptr);
                c.edit(filter);
                p.publishFilterDefs();
            }
            // The processor is prepared after the edit, so the bad values are in place from the
            // first block.
            p.prepareToPlay(sampleRate, 512);

            // A fixed seed gives every case the same noise.
            juce::Random random(42);
            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            float firstSecondPeak = 0.0f, lastHalfSecondPeak = 0.0f;
            // 188 blocks of 512 are 96256 samples, about 2.0 s at 48 kHz. Blocks 0..93 form the
            // first second (48128 samples) and blocks 141..187 the last half second (24064
            // samples).
            for (int block = 0; block < 188; ++block)
            {
                fillNoise(buffer, random, 1.0f);
                p.processBlock(buffer, midi);
                // Stops the case at the first non-finite block and names it.
                ASSERT_TRUE(allFinite(buffer)) << "block " << block;
                const float peak = buffer.getMagnitude(0, 512);
                if (block < 94)
                    firstSecondPeak = std::max(firstSecondPeak, peak);
                if (block >= 141)
                    lastHalfSecondPeak = std::max(lastHalfSecondPeak, peak);
            }
            EXPECT_LT(firstSecondPeak, 1.0e7f);
            // The last half second may peak at no more than 4 times the first second plus 1.
            // Output that keeps growing fails here even while it stays finite.
            EXPECT_LE(lastHalfSecondPeak, 4.0f * firstSecondPeak + 1.0f);

            // Only filter 0 is inspected: both integrator states of the SVF and both delay states
            // of the biquad, for each channel.
            const auto& svf = p.filterBank.svf[0];
            const auto& biquad = p.filterBank.biquad[0];
            for (int ch = 0; ch < 2; ++ch)
                for (const double state : {svf.ic1eq[ch], svf.ic2eq[ch], biquad.z1[ch], biquad.z2[ch]})
                {
                    ASSERT_TRUE(std::isfinite(state));
                    // After two seconds, each state must also stay below 1e8 in magnitude.
                    EXPECT_LT(std::abs(state), 1.0e8);
                }
        }
}
