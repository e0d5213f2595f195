#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tindra::test;

// The audio thread feeds the ring through the block road while the message thread computes frames, with
// no lock between them. Under ThreadSanitizer this reports any data race on the ring or its index; in every
// build each frame stays well formed.
TEST(AnalyserConcurrency, FramesComputeWhileTheAudioThreadFeedsTheRing)
{
    HFTindraAudioProcessor p;
    setParam(p, "morph_source", 2.0f);
    p.prepareToPlay(48000.0, 256);

    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            long long pos = 0;
            for (int block = 0; block < 4000; ++block)
            {
                fillSine(buffer, 1500.0, 48000.0, 0.5f, pos);
                pos += 256;
                p.processBlock(buffer, midi);
            }
            done = true;
        });

    std::vector<float> frame;
    int frames = 0;
    while (!done || frames == 0)
    {
        p.analyser.computeFrame(frame);
        ++frames;
        ASSERT_EQ(frame.size(), 1024u);
        for (float level : frame)
            ASSERT_TRUE(level >= -120.0f && level < 20.0f) << level;
    }
    audio.join();

    // Once the feed has stopped, the frame shows the test tone near its bin.
    p.analyser.computeFrame(frame);
    EXPECT_GT(frame[64], -20.0f);
}
