#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra::test;

namespace
{
constexpr double sampleRate = 48000.0;

struct PreparedProcessor
{
    explicit PreparedProcessor(int blockSize = 512, bool mono = false)
    {
        if (mono)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add(juce::AudioChannelSet::mono());
            layout.outputBuses.add(juce::AudioChannelSet::mono());
            p.setBusesLayout(layout);
        }
        setParam(p, "morph_source", 0.0f);
        p.prepareToPlay(sampleRate, blockSize);
    }

    void process(juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        p.processBlock(buffer, midi);
    }

    HFTindraAudioProcessor p;
};
} // namespace

TEST(Render, InputGainRampsOverTwentyMilliseconds)
{
    PreparedProcessor pp;
    setParam(pp.p, "mix", 0.0f); // the dry path shows the gains alone
    setParam(pp.p, "in_gain", 6.0f);

    juce::AudioBuffer<float> buffer(2, 512);
    const float expected[] = {1.5308f, 1.9953f, 1.9953f};
    for (float gain : expected)
    {
        fillConstant(buffer, 0.5f);
        pp.process(buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; i += 97)
                ASSERT_NEAR(buffer.getSample(ch, i), 0.5f * gain, 1.0e-4f)
                    << "channel " << ch << " sample " << i;
    }
}

TEST(Render, GainsAtBothEndsOfTheMix)
{
    struct Case
    {
        float mix, inGain, outGain;
    };
    for (const auto c : {Case{0.0f, 6.0f, -12.0f}, Case{100.0f, -3.0f, 9.0f}, Case{0.0f, 0.0f, 0.0f}})
    {
        SCOPED_TRACE(c.mix);
        HFTindraAudioProcessor p;
        setParam(p, "morph_source", 0.0f);
        setParam(p, "mix", c.mix);
        setParam(p, "in_gain", c.inGain);
        setParam(p, "out_gain", c.outGain);
        p.prepareToPlay(sampleRate, 256);

        juce::AudioBuffer<float> buffer(2, 256);
        fillConstant(buffer, 0.1f);
        juce::MidiBuffer midi;
        p.processBlock(buffer, midi);

        const float expected =
            0.1f * juce::Decibels::decibelsToGain(c.inGain) * juce::Decibels::decibelsToGain(c.outGain);
        EXPECT_NEAR(buffer.getSample(0, 100), expected, 1.0e-5f);
        EXPECT_NEAR(buffer.getSample(1, 255), expected, 1.0e-5f);
    }
}

TEST(Render, EmptyBlockChangesNothingButStoresTheMorphPositionAgain)
{
    PreparedProcessor pp;
    setParam(pp.p, "morph", 0.3f);
    juce::AudioBuffer<float> buffer(2, 100);
    fillConstant(buffer, 0.2f);
    pp.process(buffer);
    const int indexBefore = pp.p.analyser.writeIndex.load();
    pp.p.currentMorphPosition.store(-1.0f);

    juce::AudioBuffer<float> empty(2, 0);
    pp.process(empty);

    EXPECT_EQ(pp.p.analyser.writeIndex.load(), indexBefore);
    EXPECT_FLOAT_EQ(pp.p.currentMorphPosition.load(), pp.p.morphSmoothed.getCurrentValue());
}

TEST(Render, OverLongBlockSoundsAsTheSameAudioInPreparedBlocks)
{
    PreparedProcessor reference(512), overLong(512);
    for (auto* pp : {&reference, &overLong})
    {
        setParam(pp->p, "in_gain", 4.0f);
        setParam(pp->p, "out_gain", -2.0f);
        setParam(pp->p, "mix", 60.0f);
        setParam(pp->p, "morph_source", 2.0f);
    }

    juce::AudioBuffer<float> whole(2, 2000);
    fillSine(whole, 440.0, sampleRate, 0.5f);
    juce::AudioBuffer<float> expected(whole);

    overLong.process(whole);
    for (int start = 0; start < 2000; start += 512)
    {
        const int n = juce::jmin(512, 2000 - start);
        juce::AudioBuffer<float> piece(expected.getArrayOfWritePointers(), 2, start, n);
        reference.process(piece);
    }

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(whole.getSample(ch, i), expected.getSample(ch, i))
                << "channel " << ch << " sample " << i;
    EXPECT_EQ(overLong.p.analyser.writeIndex.load(), 2000);
    EXPECT_EQ(overLong.p.dryBuffer.getNumSamples(), 512);
}

TEST(Render, UnpreparedProcessorPassesTheBlockUnchanged)
{
    HFTindraAudioProcessor p;
    juce::AudioBuffer<float> buffer(2, 64);
    fillConstant(buffer, 0.7f);
    juce::MidiBuffer midi;
    p.processBlock(buffer, midi);
    EXPECT_EQ(buffer.getSample(0, 10), 0.7f);
    EXPECT_EQ(p.analyser.writeIndex.load(), 0);
}

TEST(Render, HoldFreezesTheMorphPosition)
{
    PreparedProcessor pp(480);
    setParam(pp.p, "morph_source", 2.0f); // free-running at 1 Hz
    juce::AudioBuffer<float> buffer(2, 480);
    for (int i = 0; i < 200; ++i) // let the smoother settle on the moving modulator
        pp.process(buffer);

    setParam(pp.p, "bypass", 1.0f);
    pp.process(buffer);
    for (int i = 0; i < 100; ++i) // the smoother reaches the held target
        pp.process(buffer);
    const float held = pp.p.currentMorphPosition.load();
    for (int i = 0; i < 20; ++i)
    {
        pp.process(buffer);
        EXPECT_EQ(pp.p.currentMorphPosition.load(), held);
    }

    setParam(pp.p, "bypass", 0.0f);
    pp.process(buffer);
    pp.process(buffer);
    EXPECT_NE(pp.p.currentMorphPosition.load(), held);
}

TEST(Render, MorphRampsFromTheHandSetValueToTheModulator)
{
    PreparedProcessor pp(480);
    setParam(pp.p, "morph", 0.8f);
    setParam(pp.p, "morph_source", 2.0f);
    pp.p.prepareToPlay(sampleRate, 480);
    ASSERT_FLOAT_EQ(pp.p.morphSmoothed.getCurrentValue(), 0.8f);

    juce::AudioBuffer<float> buffer(2, 480);
    pp.process(buffer);
    // 480 of the 960 ramp steps from 0.8 towards the modulator's 0.01.
    EXPECT_NEAR(pp.p.currentMorphPosition.load(), 0.8f + (0.01f - 0.8f) * 0.5f, 1.0e-4f);
    // A new target restarts the 20 ms ramp from where the position is.
    pp.process(buffer);
    EXPECT_NEAR(pp.p.currentMorphPosition.load(), 0.405f + (0.02f - 0.405f) * 0.5f, 1.0e-4f);
}

TEST(Render, AnalyserReceivesTheMeanOfTheChannels)
{
    {
        PreparedProcessor pp(256);
        juce::AudioBuffer<float> buffer(2, 256);
        for (int i = 0; i < 256; ++i)
        {
            buffer.setSample(0, i, 0.5f);
            buffer.setSample(1, i, -0.5f);
        }
        pp.process(buffer);
        EXPECT_EQ(pp.p.analyser.writeIndex.load(), 256);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(pp.p.analyser.ring[size_t(i)].load(), 0.0f);
    }
    {
        PreparedProcessor pp(256, true);
        juce::AudioBuffer<float> buffer(1, 256);
        fillSine(buffer, 1000.0, sampleRate, 0.25f);
        juce::AudioBuffer<float> input(buffer);
        pp.process(buffer);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(pp.p.analyser.ring[size_t(i)].load(), buffer.getSample(0, i));
    }
}

TEST(Render, RingWrapsAfter2048Samples)
{
    PreparedProcessor pp(500);
    juce::AudioBuffer<float> buffer(2, 500);
    for (int b = 0; b < 5; ++b)
        pp.process(buffer);
    EXPECT_EQ(pp.p.analyser.writeIndex.load(), 2500 % 2048);
}
