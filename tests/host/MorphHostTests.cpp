#include "TestHost.h"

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

std::unique_ptr<juce::AudioPluginInstance> preparedInstance(int blockSize)
{
    auto instance = loadInstance(48000.0, blockSize);
    if (instance != nullptr)
    {
        instance->enableAllBuses();
        instance->prepareToPlay(48000.0, blockSize);
    }
    return instance;
}

// The response of the default filter set at a hand-set morph position, for comparison.
double manualGainDb(float morph, double freq)
{
    auto reference = preparedInstance(480);
    findParameter(*reference, "Morph Source")->setValueNotifyingHost(0.0f);
    findParameter(*reference, "Morph")->setValueNotifyingHost(morph);
    return measureGainDb(*reference, freq, 48000.0, 480);
}

const double probeFrequencies[] = {250.0, 790.6, 2500.0};
} // namespace

// At "1 Bar" a host playing at 6 quarter notes is half way through the cycle: the default set then sounds
// as at morph 0.5, its first filter a -0.5 dB bell at about 790.6 Hz.
TEST(HostedMorph, TempoLockedMorphFollowsThePlayingHostsPosition)
{
    auto instance = preparedInstance(480);
    ASSERT_NE(instance, nullptr);
    FixedPlayHead playHead;
    playHead.playing = true;
    playHead.ppq = 6.0;
    instance->setPlayHead(&playHead);
    ASSERT_EQ(findParameter(*instance, "Morph Source")->getCurrentValueAsText(), "Auto (Sync)");
    ASSERT_EQ(findParameter(*instance, "Morph Rate (Sync)")->getCurrentValueAsText(), "1 Bar");

    EXPECT_NEAR(measureGainDb(*instance, 790.6, 48000.0, 480), -0.5, 0.02);
    for (double freq : probeFrequencies)
        EXPECT_NEAR(measureGainDb(*instance, freq, 48000.0, 480), manualGainDb(0.5f, freq), 0.01)
            << freq << " Hz";
    instance->setPlayHead(nullptr);
}

// With the host stopped at 120 beats per minute a "1 Bar" cycle runs at half a cycle per second: after
// one second of audio the position is 0.5. The plug-in's "bypass" then holds it there for measuring.
TEST(HostedMorph, StoppedHostAdvancesThePositionAtItsTempo)
{
    auto instance = preparedInstance(480);
    ASSERT_NE(instance, nullptr);
    FixedPlayHead playHead;
    playHead.playing = false;
    playHead.ppq = 123.0; // a stopped host's position plays no part
    instance->setPlayHead(&playHead);

    juce::AudioBuffer<float> buffer(2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 100; ++block) // 100 x 480 samples = 1 s
    {
        buffer.clear();
        instance->processBlock(buffer, midi);
    }
    findParameter(*instance, "Bypass")->setValueNotifyingHost(1.0f);

    for (double freq : probeFrequencies)
        EXPECT_NEAR(measureGainDb(*instance, freq, 48000.0, 480), manualGainDb(0.5f, freq), 0.01)
            << freq << " Hz";
    instance->setPlayHead(nullptr);
}

// At 60 beats per minute the same second of audio reaches only a quarter of the cycle.
TEST(HostedMorph, StoppedHostAtHalfTheTempoMovesHalfAsFar)
{
    auto instance = preparedInstance(480);
    ASSERT_NE(instance, nullptr);
    FixedPlayHead playHead;
    playHead.bpm = 60.0;
    instance->setPlayHead(&playHead);

    juce::AudioBuffer<float> buffer(2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 100; ++block)
    {
        buffer.clear();
        instance->processBlock(buffer, midi);
    }
    findParameter(*instance, "Bypass")->setValueNotifyingHost(1.0f);

    for (double freq : probeFrequencies)
        EXPECT_NEAR(measureGainDb(*instance, freq, 48000.0, 480), manualGainDb(0.25f, freq), 0.01)
            << freq << " Hz";
    instance->setPlayHead(nullptr);
}
