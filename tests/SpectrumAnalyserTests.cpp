#include "engine/SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Feeds samples the way the block road does: per sample into the ring, the index stored at the end.
template<typename Fn> void feed(SpectrumAnalyser& analyser, int numSamples, Fn sampleAt)
{
    int w = analyser.writeIndex.load();
    for (int i = 0; i < numSamples; ++i)
    {
        analyser.ring[size_t(w)].store(sampleAt(i));
        w = (w + 1) % SpectrumAnalyser::size;
    }
    analyser.writeIndex.store(w);
}

float sineAt(int i, double freq, float amplitude)
{
    return amplitude * static_cast<float>(std::sin(6.283185307179586 * freq * i / 48000.0));
}
} // namespace

TEST(SpectrumAnalyser, SilenceReadsTheFloorEverywhere)
{
    SpectrumAnalyser analyser;
    std::vector<float> frame(7, 3.0f);
    analyser.computeFrame(frame);
    ASSERT_EQ(frame.size(), 1024u);
    for (float level : frame)
        EXPECT_EQ(level, -120.0f);
}

TEST(SpectrumAnalyser, SineOnABinReadsItsAmplitude)
{
    struct Case
    {
        float amplitude;
        float expectedDb;
    };
    for (const auto c : {Case{1.0f, 0.0f}, Case{0.5f, -6.02f}})
    {
        SpectrumAnalyser analyser;
        feed(analyser, 3000, [&](int i) { return sineAt(i, 1500.0, c.amplitude); });
        std::vector<float> frame;
        analyser.computeFrame(frame);
        EXPECT_NEAR(frame[64], c.expectedDb, 0.05f);
        EXPECT_LT(frame[80], c.expectedDb - 40.0f); // energy stays near its bin
    }
}

TEST(SpectrumAnalyser, ConstantOneReadsSixDecibelsInBinZero)
{
    SpectrumAnalyser analyser;
    feed(analyser, 2048, [](int) { return 1.0f; });
    std::vector<float> frame;
    analyser.computeFrame(frame);
    EXPECT_NEAR(frame[0], 6.02f, 0.01f);
    EXPECT_EQ(analyser.writeIndex.load(), 0);
}

TEST(SpectrumAnalyser, FrameIsInTimeOrderFromTheWriteIndex)
{
    // A burst in the newest samples and one in the oldest give the same spectrum: the frame is unrolled
    // from the write index, so where the ring wraps plays no part.
    SpectrumAnalyser a, b;
    feed(a, 1000, [](int) { return 0.0f; });
    feed(a, 2048, [](int i) { return sineAt(i, 3000.0, 0.8f); });
    feed(b, 2048, [](int i) { return sineAt(i, 3000.0, 0.8f); });
    std::vector<float> fa, fb;
    a.computeFrame(fa);
    b.computeFrame(fb);
    for (size_t k = 0; k < 1024; ++k)
        ASSERT_NEAR(fa[k], fb[k], 1.0e-3f) << k;
}
