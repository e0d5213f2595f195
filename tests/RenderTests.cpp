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
    setParam(pp.p, "mix", 0.0f);         // the dry path shows the gains alone
    pp.p.prepareToPlay(sampleRate, 512); // start at mix 0 rather than ramping there from 100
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

// At mix 0 the output is the input after both gains; at mix 100 it is the filtered signal after both gains,
// or the plain signal when every filter is switched off.
TEST(Render, GainsAtBothEndsOfTheMix)
{
    struct Case
    {
        float mix, inGain, outGain;
        bool filtersOn;
    };
    const Case cases[] = {{0.0f, 6.0f, -12.0f, true},
                          {100.0f, -3.0f, 9.0f, false},
                          {100.0f, -3.0f, 9.0f, true},
                          {0.0f, 0.0f, 0.0f, true}};
    for (const auto c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix << " filters " << c.filtersOn);
        HFTindraAudioProcessor p;
        setParam(p, "morph_source", 0.0f);
        setParam(p, "mix", c.mix);
        setParam(p, "in_gain", c.inGain);
        setParam(p, "out_gain", c.outGain);
        if (!c.filtersOn)
            for (int i = 0; i < 20; ++i)
                p.setFilterEnabled(i, false);
        p.prepareToPlay(sampleRate, 256);

        juce::AudioBuffer<float> buffer(2, 256);
        fillSine(buffer, 440.0, sampleRate, 0.3f);
        const float inGain = juce::Decibels::decibelsToGain(c.inGain);
        const float outGain = juce::Decibels::decibelsToGain(c.outGain);

        // The expected wet signal: the same snapshot through a bank of its own, at the same morph position.
        juce::AudioBuffer<float> expected(buffer);
        expected.applyGain(inGain);
        if (c.mix > 0.0f)
        {
            tindra::FilterBank reference;
            reference.sampleRate = sampleRate;
            reference.process(expected, *std::atomic_load(&p.filterDefs), 0.0f);
        }
        expected.applyGain(outGain);

        juce::MidiBuffer midi;
        p.processBlock(buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_NEAR(buffer.getSample(ch, i), expected.getSample(ch, i), 1.0e-6f)
                    << "channel " << ch << " sample " << i;
        if (c.filtersOn && c.mix > 0.0f) // the filters really shaped the signal
        {
            juce::AudioBuffer<float> plain(2, 256);
            fillSine(plain, 440.0, sampleRate, 0.3f * inGain * outGain);
            float largest = 0.0f;
            for (int i = 0; i < 256; ++i)
                largest = std::max(largest, std::abs(buffer.getSample(0, i) - plain.getSample(0, i)));
            EXPECT_GT(largest, 0.01f);
        }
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

// A tempo-locked morph in an over-long block: each piece reads the host's position where the piece starts,
// worked out with the prepared sample rate (a processor that a host only prepared reports no rate of its
// own). It sounds as the same audio in prepared blocks, each with the host's position at its start.
TEST(Render, OverLongTempoLockedBlockFollowsTheHostPositionPieceByPiece)
{
    struct PlayingHost : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm(120.0);
            info.setPpqPosition(ppq);
            info.setIsPlaying(true);
            return info;
        }
        double ppq = 0.0;
    };

    PreparedProcessor reference(512), overLong(512);
    PlayingHost referenceHost, overLongHost;
    reference.p.setPlayHead(&referenceHost);
    overLong.p.setPlayHead(&overLongHost);
    for (auto* pp : {&reference, &overLong})
    {
        setParam(pp->p, "morph_source", 1.0f);    // tempo-locked
        setParam(pp->p, "morph_rate_sync", 9.0f); // "1/4": one cycle per beat
    }
    ASSERT_EQ(overLong.p.getSampleRate(), 0.0);

    juce::AudioBuffer<float> whole(2, 2000);
    fillSine(whole, 440.0, sampleRate, 0.5f);
    juce::AudioBuffer<float> expected(whole);

    overLong.process(whole);
    for (int start = 0; start < 2000; start += 512)
    {
        referenceHost.ppq = 0.0 + start / sampleRate * 120.0 / 60.0;
        juce::AudioBuffer<float> piece(expected.getArrayOfWritePointers(), 2, start,
                                       juce::jmin(512, 2000 - start));
        reference.process(piece);
    }

    // The last piece starts 1536 samples in: 0.032 s, 0.064 beats at 120 beats per minute.
    EXPECT_NEAR(overLong.p.morphLfo.lastPosition, 0.064f, 1.0e-6f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(whole.getSample(ch, i), expected.getSample(ch, i))
                << "channel " << ch << " sample " << i;
    overLong.p.setPlayHead(nullptr);
    reference.p.setPlayHead(nullptr);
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

// Mix 0 passes the input after both gains, while the filters still run: their states advance exactly as
// they do at mix 100.
TEST(Render, MixZeroPassesTheInputWhileTheFiltersAdvance)
{
    PreparedProcessor dry, wet;
    setParam(dry.p, "mix", 0.0f);
    for (auto* pp : {&dry, &wet})
    {
        setParam(pp->p, "in_gain", 5.0f);
        setParam(pp->p, "out_gain", -7.0f);
        pp->p.prepareToPlay(sampleRate, 512);
    }
    const float gains = juce::Decibels::decibelsToGain(5.0f) * juce::Decibels::decibelsToGain(-7.0f);

    long long pos = 0;
    for (int block = 0; block < 10; ++block, pos += 512)
    {
        juce::AudioBuffer<float> a(2, 512), b(2, 512);
        fillSine(a, 180.0, sampleRate, 0.4f, pos);
        fillSine(b, 180.0, sampleRate, 0.4f, pos);
        dry.process(a);
        wet.process(b);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                ASSERT_NEAR(a.getSample(ch, i),
                            0.4f * gains * float(std::sin(twoPi * 180.0 * double(pos + i) / sampleRate)),
                            1.0e-6f);
    }

    for (size_t slot = 0; slot < 3; ++slot)
        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_NE(dry.p.filterBank.svf[slot].ic1eq[ch], 0.0) << "slot " << slot;
            EXPECT_EQ(dry.p.filterBank.svf[slot].ic1eq[ch], wet.p.filterBank.svf[slot].ic1eq[ch]);
            EXPECT_EQ(dry.p.filterBank.svf[slot].ic2eq[ch], wet.p.filterBank.svf[slot].ic2eq[ch]);
        }
}

// A change of mix ramps linearly over 20 ms (960 samples at 48 kHz), one step per sample, with the same
// share on every channel: out = dry * (1 - v) + wet * v, where dry and wet come from twin processors held
// at mix 0 and mix 100.
TEST(Render, MixChangeRampsSampleBySampleOnAllChannels)
{
    PreparedProcessor dryTwin, wetTwin, ramped;
    for (auto* pp : {&dryTwin, &ramped})
    {
        setParam(pp->p, "mix", 0.0f);
        pp->p.prepareToPlay(sampleRate, 512);
    }

    const auto fill = [](juce::AudioBuffer<float>& buffer, long long pos)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const double t = double(pos + i) / sampleRate;
            buffer.setSample(0, i, 0.5f * float(std::sin(twoPi * 300.0 * t)));
            buffer.setSample(1, i, 0.3f * float(std::sin(twoPi * 2100.0 * t + 1.0)));
        }
    };

    long long pos = 0;
    int sinceChange = -1;
    for (int block = 0; block < 6; ++block, pos += 512)
    {
        if (block == 2)
        {
            setParam(ramped.p, "mix", 100.0f);
            sinceChange = 0;
        }
        juce::AudioBuffer<float> dry(2, 512), wet(2, 512), out(2, 512);
        fill(dry, pos);
        fill(wet, pos);
        fill(out, pos);
        dryTwin.process(dry);
        wetTwin.process(wet);
        ramped.process(out);

        for (int i = 0; i < 512; ++i)
        {
            const float v = sinceChange < 0 ? 0.0f : std::min(1.0f, float(sinceChange + i + 1) / 960.0f);
            for (int ch = 0; ch < 2; ++ch)
            {
                const float expected = dry.getSample(ch, i) * (1.0f - v) + wet.getSample(ch, i) * v;
                ASSERT_NEAR(out.getSample(ch, i), expected, 5.0e-5f)
                    << "block " << block << " sample " << i << " channel " << ch;
            }
        }
        if (sinceChange >= 0)
            sinceChange += 512;
    }
}

// The morph position published after a block is the one at which the filters ran in that block: a bank
// with the same history, run at the published position, gives the same samples.
TEST(Render, PublishedMorphPositionIsTheOneTheFiltersUsed)
{
    PreparedProcessor pp;
    setParam(pp.p, "morph", 1.0f); // the hand-set morph ramps from 0 to 1 over 20 ms

    long long pos = 0;
    for (int block = 0; block < 4; ++block, pos += 256)
    {
        juce::AudioBuffer<float> buffer(2, 256);
        fillSine(buffer, 900.0, sampleRate, 0.5f, pos);
        juce::AudioBuffer<float> expected(buffer);
        auto twin = pp.p.filterBank;

        juce::MidiBuffer midi;
        pp.p.processBlock(buffer, midi);
        const float morph = pp.p.currentMorphPosition.load();
        if (block < 3)
        {
            EXPECT_GT(morph, 0.0f);
            EXPECT_LT(morph, 1.0f);
        }

        twin.process(expected, *std::atomic_load(&pp.p.filterDefs), morph);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(buffer.getSample(ch, i), expected.getSample(ch, i))
                    << "block " << block << " sample " << i;
    }
}
