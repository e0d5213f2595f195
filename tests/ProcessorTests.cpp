/*
 * Checks the processor's host-facing behaviour: which bus layouts it accepts, what a fresh
 * instance reports, and how prepareToPlay, reset and a mono layout set up the smoothers, the dry
 * buffer and the morph LFO. The ramp checks count samples, so 960 steps at 48000 Hz and 882 at
 * 44100 Hz both mean a 20 ms ramp.
 */
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra::test;
using Set = juce::AudioChannelSet;

namespace
{
// Takes the smoother by value, so counting never disturbs the processor's own. Moving the target
// by 1 and counting samples until smoothing stops gives the ramp length in samples, for example
// 0.02 s × 48000 = 960.
int rampLength(juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> smoother)
{
    smoother.setTargetValue(smoother.getTargetValue() + 1.0f);
    int steps = 0;
    while (smoother.isSmoothing())
    {
        smoother.getNextValue();
        ++steps;
    }
    return steps;
}

struct LayoutCase
{
    const char* name;
    Set input, output;
    bool accepted;
};
} // namespace

TEST(Processor, AcceptsOnlyMonoToMonoAndStereoToStereo)
{
    const LayoutCase cases[] = {
        {"mono to mono", Set::mono(), Set::mono(), true},
        {"stereo to stereo", Set::stereo(), Set::stereo(), true},
        {"mono to stereo", Set::mono(), Set::stereo(), false},
        {"stereo to mono", Set::stereo(), Set::mono(), false},
        {"no input, stereo out", Set::disabled(), Set::stereo(), false},
        {"no input, mono out", Set::disabled(), Set::mono(), false},
        {"quad to quad", Set::quadraphonic(), Set::quadraphonic(), false},
        {"5.1 to 5.1", Set::create5point1(), Set::create5point1(), false},
        {"LCR to LCR", Set::createLCR(), Set::createLCR(), false},
    };

    HFTindraAudioProcessor p;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case describes exactly one input bus and one output bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        EXPECT_EQ(p.checkBusesLayoutSupported(layout), c.accepted);
    }
}

TEST(Processor, FreshInstanceReportsItsHostSettings)
{
    HFTindraAudioProcessor p;
    EXPECT_EQ(p.getName(), "Tindrascope");
    EXPECT_EQ(p.getLatencySamples(), 0);
    EXPECT_EQ(p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ(p.getNumPrograms(), 1);
    EXPECT_EQ(p.getCurrentProgram(), 0);
    EXPECT_TRUE(p.getProgramName(0).isEmpty());
    EXPECT_TRUE(p.acceptsMidi());
    EXPECT_FALSE(p.producesMidi());
    EXPECT_FALSE(p.isMidiEffect());
    EXPECT_TRUE(p.hasEditor());
    EXPECT_FALSE(p.supportsDoublePrecisionProcessing());
    EXPECT_EQ(p.getBypassParameter(), nullptr);
    // A fresh instance starts stereo in and stereo out.
    EXPECT_EQ(p.getTotalNumInputChannels(), 2);
    EXPECT_EQ(p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ(p.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(p.getBus(false, 0)->getName(), "Output");
    // The dry buffer stays empty until prepareToPlay sizes it.
    EXPECT_EQ(p.dryBuffer.getNumChannels(), 0);
    EXPECT_EQ(p.currentMorphPosition.load(), 0.0f);
}

TEST(Processor, PrepareSetsRampsDryBufferAndJumpsSmoothersToParameters)
{
    HFTindraAudioProcessor p;
    setParam(p, "in_gain", 6.0f);
    setParam(p, "mix", 50.0f);
    setParam(p, "morph", 0.3f);
    p.prepareToPlay(48000.0, 512);

    for (auto* s : {&p.inputGainSmoothed, &p.outputGainSmoothed, &p.mixSmoothed, &p.morphSmoothed})
        EXPECT_EQ(rampLength(*s), 960);

    EXPECT_EQ(p.dryBuffer.getNumChannels(), 2);
    EXPECT_EQ(p.dryBuffer.getNumSamples(), 512);
    EXPECT_FALSE(p.inputGainSmoothed.isSmoothing());
    // 6 dB becomes a linear gain of 10^(6/20) ≈ 1.9953, reached at once rather than ramped.
    EXPECT_NEAR(p.inputGainSmoothed.getCurrentValue(), 1.9953f, 1.0e-4f);
    // The mix parameter of 50 becomes 0.5.
    EXPECT_FLOAT_EQ(p.mixSmoothed.getCurrentValue(), 0.5f);
    // The morph smoother starts at the hand-set value even though the default source is tempo-locked.
    EXPECT_FLOAT_EQ(p.morphSmoothed.getCurrentValue(), 0.3f);

    p.releaseResources();
    p.prepareToPlay(44100.0, 512);
    for (auto* s : {&p.inputGainSmoothed, &p.outputGainSmoothed, &p.mixSmoothed, &p.morphSmoothed})
        EXPECT_EQ(rampLength(*s), 882);
    // Preparing again restarts the LFO phase and picks up the new sample rate.
    EXPECT_EQ(p.morphLfo.phase, 0.0f);
    EXPECT_EQ(p.morphLfo.sampleRate, 44100.0);
}

TEST(Processor, RepeatedPrepareKeepsTheDryBufferAndALargerBlockEnlargesIt)
{
    HFTindraAudioProcessor p;
    p.prepareToPlay(48000.0, 512);
    // Marks a sample and records the buffer address, so the test can show a same-size prepare
    // neither reallocates nor clears the buffer.
    p.dryBuffer.setSample(0, 7, 0.25f);
    const float* before = p.dryBuffer.getReadPointer(0);

    p.prepareToPlay(48000.0, 512);
    EXPECT_EQ(p.dryBuffer.getReadPointer(0), before);
    EXPECT_EQ(p.dryBuffer.getSample(0, 7), 0.25f);

    // A larger block size grows the buffer to the new length.
    p.prepareToPlay(48000.0, 1024);
    EXPECT_EQ(p.dryBuffer.getNumSamples(), 1024);
}

TEST(Processor, ResetEndsGainAndMixRampsButNotTheMorphRamp)
{
    HFTindraAudioProcessor p;
    p.prepareToPlay(48000.0, 512);
    p.inputGainSmoothed.setTargetValue(2.0f);
    p.outputGainSmoothed.setTargetValue(0.5f);
    p.mixSmoothed.setTargetValue(0.25f);
    p.morphSmoothed.setTargetValue(0.8f);
    p.morphLfo.phase = 0.6f;

    // Reset jumps the gain and mix smoothers to their targets and zeroes the LFO phase, but leaves
    // the morph ramp still running.
    p.reset();

    EXPECT_FALSE(p.inputGainSmoothed.isSmoothing());
    EXPECT_EQ(p.inputGainSmoothed.getCurrentValue(), 2.0f);
    EXPECT_EQ(p.outputGainSmoothed.getCurrentValue(), 0.5f);
    EXPECT_EQ(p.mixSmoothed.getCurrentValue(), 0.25f);
    EXPECT_TRUE(p.morphSmoothed.isSmoothing());
    EXPECT_EQ(p.morphLfo.phase, 0.0f);
}

TEST(Processor, MonoLayoutSizesTheDryBufferToOneChannel)
{
    HFTindraAudioProcessor p;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add(Set::mono());
    mono.outputBuses.add(Set::mono());
    // The mono layout is accepted, and the next prepareToPlay sizes the dry buffer to one channel.
    ASSERT_TRUE(p.setBusesLayout(mono));
    p.prepareToPlay(44100.0, 256);
    EXPECT_EQ(p.dryBuffer.getNumChannels(), 1);
    EXPECT_EQ(p.dryBuffer.getNumSamples(), 256);
}
