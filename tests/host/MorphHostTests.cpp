#include "HostedInstanceTest.h"

#include <gtest/gtest.h>

using namespace tindra::host;

namespace
{
// A host transport that reports a fixed tempo, position and play state on every block.
struct FixedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(bpm);
        if (ppq >= 0.0)
            info.setPpqPosition(ppq);
        info.setIsPlaying(playing);
        return info;
    }

    double bpm = 120.0, ppq = -1.0;
    bool playing = false;
};

// A prepared instance of the default set, in blocks of 480, whose transport is the test's play head (at 120
// beats per minute, stopped, until the test says otherwise).
class HostedMorph : public PreparedInstanceTest
{
protected:
    HostedMorph() : PreparedInstanceTest(480) {} // 100 blocks make one second at 48 kHz

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PreparedInstanceTest::SetUp());
        instance->setPlayHead(&playHead);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->setPlayHead(nullptr);
        PreparedInstanceTest::TearDown();
    }

    // One second of audio, after which the plug-in's "bypass" holds the morph position for measuring.
    void playOneSecondThenHold()
    {
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < 100; ++block)
        {
            buffer.clear();
            instance->processBlock(buffer, midi);
        }
        ASSERT_TRUE(setParameter(*instance, "Bypass", 1.0f));
    }

    // The response of the default filter set at a hand-set morph position, for comparison.
    double manualGainDb(float morph, double freq) const
    {
        auto reference = loadPreparedInstance(sampleRate, blockSize);
        setParameter(*reference, "Morph Source", 0.0f);
        setParameter(*reference, "Morph", morph);
        return measureGainDb(*reference, freq, sampleRate, blockSize);
    }

    // The instance sounds as the default set with its morph set by hand to this position.
    void expectSoundsAsManualMorph(float morph)
    {
        for (double freq : {250.0, 790.6, 2500.0})
            EXPECT_NEAR(measureGainDb(*instance, freq, sampleRate, blockSize), manualGainDb(morph, freq),
                        0.01)
                << freq << " Hz";
    }

    FixedPlayHead playHead;
};
} // namespace

// At "1 Bar" a host playing at 6 quarter notes is half way through the cycle: the default set then sounds
// as at morph 0.5, its first filter a -0.5 dB bell at about 790.6 Hz.
TEST_F(HostedMorph, TempoLockedMorphFollowsThePlayingHostsPosition)
{
    playHead.playing = true;
    playHead.ppq = 6.0;
    ASSERT_EQ(findParameter(*instance, "Morph Source")->getCurrentValueAsText(), "Auto (Sync)");
    ASSERT_EQ(findParameter(*instance, "Morph Rate (Sync)")->getCurrentValueAsText(), "1 Bar");

    EXPECT_NEAR(measureGainDb(*instance, 790.6, sampleRate, blockSize), -0.5, 0.02);
    expectSoundsAsManualMorph(0.5f);
}

// With the host stopped at 120 beats per minute a "1 Bar" cycle runs at half a cycle per second: after
// one second of audio the position is 0.5.
TEST_F(HostedMorph, StoppedHostAdvancesThePositionAtItsTempo)
{
    playHead.playing = false;
    playHead.ppq = 123.0; // a stopped host's position plays no part
    ASSERT_NO_FATAL_FAILURE(playOneSecondThenHold());
    expectSoundsAsManualMorph(0.5f);
}

// At 60 beats per minute the same second of audio reaches only a quarter of the cycle.
TEST_F(HostedMorph, StoppedHostAtHalfTheTempoMovesHalfAsFar)
{
    playHead.bpm = 60.0;
    ASSERT_NO_FATAL_FAILURE(playOneSecondThenHold());
    expectSoundsAsManualMorph(0.25f);
}
