/*
 * Checks MorphLfo::next, which turns a source, a rate, a direction and an easing into a 0-to-1
 * morph position once per audio block. The table test presets the phase and the last position,
 * makes one call, and compares the returned shaped value, the new phase and the unshaped last
 * position. The later tests run many blocks in a row to check accumulation, wrapping, recovery
 * after an overflowing tempo and resuming after a hold. LinkedLfo gives each modulator its own
 * atomic settings, so a test can switch the source between calls.
 */
#include "engine/MorphLfo.h"

#include <gtest/gtest.h>

using tindra::MorphLfo;

namespace
{
// One call's inputs and expected results. lastBefore and expectedLast hold the unshaped position,
// and expectedOutput is that position after direction and easing: in the ping-pong rows a last
// position of 0.25 comes out as 0.5.
struct LfoCase
{
    const char* name;
    float source, syncRate, rateHz, direction, easing;
    float manual;
    // A negative ppq means the host gave no position, and those sync rows fall back to running
    // from the tempo.
    double tempo, ppq;
    bool playing;
    int numSamples;
    bool hold;
    float phaseBefore, lastBefore;
    float expectedOutput, expectedPhase, expectedLast;
};

// Fields: source, sync, Hz, direction, easing, manual, tempo, ppq, playing, samples, hold,
// phase before, last before, output, phase after, last after.
const LfoCase lfoCases[] = {
    {"manual above 1 clamps", 0, 5, 1, 0, 0, 1.2f, 120, -1, false, 512, false, 0.3f, 0, 1.0f, 0.3f, 1.0f},
    {"manual below 0 clamps", 0, 5, 1, 0, 0, -0.1f, 120, -1, false, 512, false, 0.3f, 0.5f, 0.0f, 0.3f, 0.0f},
    {"ping-pong 0.25", 0, 5, 1, 1, 0, 0.25f, 120, -1, false, 512, false, 0, 0, 0.5f, 0, 0.25f},
    {"ping-pong 0.5", 0, 5, 1, 1, 0, 0.5f, 120, -1, false, 512, false, 0, 0, 1.0f, 0, 0.5f},
    {"ping-pong 0.75", 0, 5, 1, 1, 0, 0.75f, 120, -1, false, 512, false, 0, 0, 0.5f, 0, 0.75f},
    {"backward 0", 0, 5, 1, 2, 0, 0.0f, 120, -1, false, 512, false, 0, 0, 1.0f, 0, 0.0f},
    {"accelerate 0.5", 0, 5, 1, 0, 1, 0.5f, 120, -1, false, 512, false, 0, 0, 0.25f, 0, 0.5f},
    {"decelerate 0.5", 0, 5, 1, 0, 2, 0.5f, 120, -1, false, 512, false, 0, 0, 0.75f, 0, 0.5f},
    {"ping-pong accelerate 0.75", 0, 5, 1, 1, 1, 0.75f, 120, -1, false, 512, false, 0, 0, 0.25f, 0, 0.75f},
    {"backward decelerate 0.25", 0, 5, 1, 2, 2, 0.25f, 120, -1, false, 512, false, 0, 0, 0.9375f, 0, 0.25f},
    {"sync playing at 6 beats, 1 Bar", 1, 5, 1, 0, 0, 0, 120, 6.0, true, 512, false, 0.9f, 0, 0.5f, 0.5f,
     0.5f},
    {"sync playing ignores block length", 1, 5, 1, 0, 0, 0, 120, 6.0, true, 4096, false, 0.1f, 0, 0.5f, 0.5f,
     0.5f},
    {"sync playing 1/4 at 6.25 beats", 1, 9, 1, 0, 0, 0, 90, 6.25, true, 64, false, 0, 0, 0.25f, 0.25f,
     0.25f},
    {"sync stopped runs from tempo", 1, 5, 1, 0, 0, 0, 120, 6.0, false, 480, false, 0.2f, 0, 0.205f, 0.205f,
     0.205f},
    {"sync playing without position", 1, 5, 1, 0, 0, 0, 120, -1, true, 480, false, 0.2f, 0, 0.205f, 0.205f,
     0.205f},
    {"sync rate below range uses 32 bars", 1, -3, 1, 0, 0, 0, 120, 64.0, true, 480, false, 0, 0, 0.5f, 0.5f,
     0.5f},
    {"sync rate above range uses 1/32T", 1, 25, 1, 0, 0, 0, 120, 1.0 / 24.0, true, 480, false, 0, 0, 0.5f,
     0.5f, 0.5f},
    {"free 1 Hz grows", 2, 5, 1, 0, 0, 0, 120, -1, false, 480, false, 0.5f, 0, 0.51f, 0.51f, 0.51f},
    {"free wraps", 2, 5, 1, 0, 0, 0, 120, -1, false, 480, false, 0.995f, 0, 0.005f, 0.005f, 0.005f},
    {"free ignores the host position", 2, 5, 1, 0, 0, 0, 120, 6.0, true, 480, false, 0.5f, 0, 0.51f, 0.51f,
     0.51f},
    {"source 7 runs free", 7, 5, 1, 0, 0, 0, 120, -1, false, 480, false, 0.5f, 0, 0.51f, 0.51f, 0.51f},
    {"free shaped backward", 2, 5, 1, 2, 0, 0, 120, -1, false, 480, false, 0.5f, 0, 0.49f, 0.51f, 0.51f},
    {"hold keeps the last position", 2, 5, 1, 0, 0, 0.9f, 120, -1, false, 480, true, 0.5f, 0.3f, 0.3f, 0.5f,
     0.3f},
    {"hold reshapes backward", 0, 5, 1, 2, 0, 0.9f, 120, -1, false, 480, true, 0.5f, 0.3f, 0.7f, 0.5f, 0.3f},
    {"manual leaves the phase", 0, 5, 1, 0, 0, 0.4f, 120, -1, false, 480, false, 0.77f, 0, 0.4f, 0.77f, 0.4f},
    {"direction 5 acts forward", 0, 5, 1, 5, 0, 0.4f, 120, -1, false, 480, false, 0, 0, 0.4f, 0, 0.4f},
    {"easing -1 acts linear", 0, 5, 1, 0, -1, 0.4f, 120, -1, false, 480, false, 0, 0, 0.4f, 0, 0.4f},
    {"absurd tempo restarts the cycle", 1, 5, 1, 0, 0, 0, 1.0e300, -1, false, 480, false, 0.2f, 0.2f, 0.0f,
     0.0f, 0.0f},
    {"absurd negative tempo restarts the cycle", 1, 5, 1, 0, 0, 0, -1.0e300, -1, false, 480, false, 0.2f,
     0.2f, 0.0f, 0.0f, 0.0f},
    {"absurd tempo restarts a backward cycle at its start", 1, 5, 1, 2, 0, 0, 1.0e300, -1, false, 480, false,
     0.2f, 0.2f, 1.0f, 0.0f, 0.0f},
};

// Gives GoogleTest the case name to print for a failing parameter, instead of the struct's raw
// bytes.
void PrintTo(const LfoCase& c, std::ostream* os)
{
    *os << c.name;
}

class MorphLfoTable : public ::testing::TestWithParam<LfoCase>
{
};

// A modulator at 48 kHz, linked to parameter values of its own.
struct LinkedLfo
{
    LinkedLfo(float sourceValue, float syncValue, float rateHzValue, float directionValue = 0.0f,
              float easingValue = 0.0f)
        : source(sourceValue), sync(syncValue), hz(rateHzValue), direction(directionValue),
          easing(easingValue)
    {
        // At 48 kHz a 480-sample block lasts 0.01 s, so a 1 Hz free cycle moves the phase by 0.01
        // per block, the step most rows assume.
        lfo.sampleRate = 48000.0;
        lfo.sourceParam = &source;
        lfo.syncRateParam = &sync;
        lfo.rateHzParam = &hz;
        lfo.directionParam = &direction;
        lfo.easingParam = &easing;
    }

    // The modulator reads its settings through pointers to these members, so an assignment between
    // calls takes effect on the next block. The atomics also leave the struct neither copyable nor
    // movable, which keeps those pointers valid.
    std::atomic<float> source, sync, hz, direction, easing;
    MorphLfo lfo;
};
} // namespace

TEST_P(MorphLfoTable, YieldsTheShapedPosition)
{
    const auto& c = GetParam();
    LinkedLfo linked(c.source, c.syncRate, c.rateHz, c.direction, c.easing);
    auto& lfo = linked.lfo;
    lfo.phase = c.phaseBefore;
    lfo.lastPosition = c.lastBefore;

    // For "backward decelerate 0.25", the position 0.25 becomes 0.75 going backward and then 1 -
    // (1 - 0.75)^2 = 0.9375 after decelerating, so the direction is applied before the easing.
    EXPECT_NEAR(lfo.next(c.manual, c.tempo, c.ppq, c.playing, c.numSamples, c.hold), c.expectedOutput,
                1.0e-5f);
    // The phase moves only for the sync and free sources. Manual and hold rows expect it
    // unchanged, and the absurd-tempo rows expect it reset to 0.
    EXPECT_NEAR(lfo.phase, c.expectedPhase, 1.0e-5f);
    EXPECT_NEAR(lfo.lastPosition, c.expectedLast, 1.0e-5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MorphLfoTable, ::testing::ValuesIn(lfoCases),
                         [](const auto& testInfo)
                         {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in
                             // generated names, so every other character becomes '_', and row
                             // names must stay unique after that. The cast keeps std::isalnum
                             // defined for negative char values.
                             for (const char* c = testInfo.param.name; *c != 0; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST(MorphLfo, StoppedHostAdvancesByTheTempoEveryBlock)
{
    LinkedLfo linked(1, 5, 1);
    auto& lfo = linked.lfo;

    // 120 beats per minute over a 4-beat cycle is half a cycle per second: 0.005 per 480 samples.
    for (int block = 1; block <= 150; ++block)
        lfo.next(0.0f, 120.0, -1.0, false, 480, false);
    EXPECT_NEAR(lfo.phase, 0.75f, 1.0e-4f);

    // 150 blocks of 0.005 reached 0.75. A hundred more add 0.5, so the phase reaches 1.25 and
    // wraps to 0.25.
    for (int block = 0; block < 100; ++block)
        lfo.next(0.0f, 120.0, -1.0, false, 480, false);
    EXPECT_NEAR(lfo.phase, 0.25f, 1.0e-4f); // wrapped past 1
}

// A block at an absurd tempo overflows the rate; the cycle restarts from 0 and runs on once the tempo is
// sane again or the source changes, rather than staying not-a-number.
TEST(MorphLfo, CycleRunsOnAfterAnAbsurdTempo)
{
    LinkedLfo linked(1, 5, 1);
    auto& lfo = linked.lfo;

    // This block overflows the rate and resets the phase to 0, so the next two sane blocks give
    // 0.005 and 0.010.
    lfo.next(0.0f, 1.0e300, -1.0, false, 480, false);
    EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 480, false), 0.005f, 1.0e-6f);
    EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 480, false), 0.010f, 1.0e-6f);

    lfo.next(0.0f, 1.0e300, -1.0, false, 480, false);
    linked.source = 2; // free-running at 1 Hz
    // The free source ignores the tempo, so even at 1e300 the phase grows from the reset 0 by 0.01
    // per block.
    EXPECT_NEAR(lfo.next(0.0f, 1.0e300, -1.0, false, 480, false), 0.01f, 1.0e-6f);
    EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 480, false), 0.02f, 1.0e-6f);
}

TEST(MorphLfo, ReleasingTheHoldResumesFromThePhaseReached)
{
    LinkedLfo linked(2, 5, 1);
    auto& lfo = linked.lfo;

    for (int i = 0; i < 30; ++i)
        lfo.next(0.0f, 120.0, -1.0, false, 480, false);
    const float reached = lfo.phase;
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 480, true), reached, 1.0e-6f);

    // Manual blocks leave the phase alone, so the cycle resumes where it stopped.
    linked.source = 0;
    lfo.next(0.6f, 120.0, -1.0, false, 480, false);
    linked.source = 2;
    EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 480, false), reached + 0.01f, 1.0e-5f);
}

TEST(MorphLfo, SampleRateBelowOneCountsAsOne)
{
    LinkedLfo linked(2, 5, 0.25f);
    auto& lfo = linked.lfo;
    lfo.sampleRate = 0.0;
    EXPECT_NEAR(lfo.next(0.0f, 120.0, -1.0, false, 1, false), 0.25f, 1.0e-6f);
}

TEST(MorphLfo, BeatsTableHoldsTwentyNoteLengths)
{
    // The twenty entries match the twenty sync-rate choices. They run from 32 bars (128 beats) at
    // index 0 to a 1/32 triplet (1/12 beat) at index 19, with one bar of 4 beats at index 5 and a
    // half-note triplet of 4/3 beats at index 8.
    EXPECT_EQ(MorphLfo::beatsPerCycle.size(), 20u);
    EXPECT_EQ(MorphLfo::beatsPerCycle[0], 128.0);
    EXPECT_EQ(MorphLfo::beatsPerCycle[5], 4.0);
    EXPECT_EQ(MorphLfo::beatsPerCycle[8], 4.0 / 3.0);
    EXPECT_EQ(MorphLfo::beatsPerCycle[19], 1.0 / 12.0);
}
