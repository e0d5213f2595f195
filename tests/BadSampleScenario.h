#pragma once

#include "tests/AudioProcessorTestHelpers.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

// Bad samples and overflowing filters, run the same way through the engine itself (unit tests) and through
// the built module in the VST3 test host: only how an instance is made and how a state reaches it differ.
namespace tindra::test::badsamples
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;

// A state block that carries only "PATHS": the parameters and the MIDI mappings stay as they are.
inline juce::MemoryBlock pathsState(const juce::String& filters)
{
    juce::XmlElement root("TINDRA_STATE");
    if (auto paths = juce::parseXML("<PATHS>" + filters + "</PATHS>"))
        root.addChildElement(paths.release());
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(root, block);
    return block;
}

inline juce::String filterXml(bool analog, int type, std::initializer_list<juce::String> points)
{
    juce::String xml;
    xml << "<FILTER on=\"1\" analog=\"" << (analog ? "1" : "0") << "\" type=\"" << type << "\">";
    for (const auto& point : points)
        xml << "<POINT " << point << "/>";
    return xml + "</FILTER>";
}

// The default filter set (a bell morphing from 250 Hz to 2500 Hz, two flat shelves), in one mode.
inline juce::String defaultFilters(bool analog)
{
    return filterXml(analog, 0, {R"(freq="250" gain="3" q="1")", R"(freq="2500" gain="-4" q="2")"}) +
           filterXml(analog, 1, {R"(freq="80" gain="0" q="0.7")"}) +
           filterXml(analog, 2, {R"(freq="8000" gain="0" q="0.7")"});
}

// 20 bells on 1 kHz, all at one gain. At +60 dB that is 1200 dB in series, far past what a float sample
// can hold; at 0 dB every slot is on and the sound passes unchanged.
inline juce::String twentyBells(bool analog, int gainDb)
{
    juce::String xml;
    for (int i = 0; i < 20; ++i)
        xml << filterXml(analog, 0, {R"(freq="1000" q="1" gain=")" + juce::String(gainDb) + "\""});
    return xml;
}

// A 1 kHz sine at 0.25, the same on both channels, block after block. A glitch block carries one NaN on
// channel 0 and one +inf on channel 1, as a misbehaving plug-in or a bad automation value upstream would.
struct SineRun
{
    explicit SineRun(juce::AudioProcessor& p) : processor(p) {}

    // Processes the next block and returns its output RMS over both channels; non-finite output samples
    // are counted and left out of the RMS.
    double next(bool glitch = false)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto v =
                0.25f *
                static_cast<float>(std::sin(6.283185307179586 * 1000.0 * double(position + i) / sampleRate));
            buffer.setSample(0, i, v);
            buffer.setSample(1, i, v);
        }
        if (glitch)
        {
            buffer.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample(1, 300, std::numeric_limits<float>::infinity());
        }
        position += blockSize;

        midi.clear();
        processor.processBlock(buffer, midi);

        double sum = 0.0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                if (const float v = buffer.getSample(ch, i); std::isfinite(v))
                    sum += double(v) * v;
                else
                    ++nonFinite;
        return std::sqrt(sum / (2.0 * blockSize));
    }

    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> buffer{2, blockSize};
    juce::MidiBuffer midi;
    long long position = 0;
    long long nonFinite = 0;
};

// How a test reaches an instance: a new prepared one, and a state handed to it as its host would.
struct Access
{
    std::function<std::unique_ptr<juce::AudioProcessor>()> makePrepared;
    std::function<void(juce::AudioProcessor&, const juce::MemoryBlock&)> restore;
};

struct Case
{
    const char* name;
    bool analog;
    bool freeRunningMorph; // else the morph is held by hand at 0
};

inline const Case cases[] = {
    {"analog, hand-set morph", true, false},
    {"digital, hand-set morph", false, false},
    {"analog, free-running morph", true, true},
    {"digital, free-running morph", false, true},
};

// Two identical instances, one of which meets the bad samples; the block RMS of each, and the glitched one's
// count of non-finite output samples.
struct Outcome
{
    std::vector<double> glitched, clean;
    long long nonFinite = -1;
};

inline void setUp(const Access& access, juce::AudioProcessor& p, const Case& c)
{
    setParameter(p, "Morph Source", c.freeRunningMorph ? 1.0f : 0.0f); // "Auto (Free)" or "Manual"
    setParameter(p, "Morph", 0.0f);
    setParameter(p, "Morph Rate (Free)", 0.6f); // about 2 Hz: the whole path in half a second
    access.restore(p, pathsState(defaultFilters(c.analog)));
}

constexpr int glitchBlock = 5, blocksAfterGlitch = 94;

// One bad sample on each channel in the middle of a long sine.
inline Outcome runOneBadInputSample(const Access& access, const Case& c)
{
    Outcome outcome;
    auto glitched = access.makePrepared(), clean = access.makePrepared();
    if (glitched == nullptr || clean == nullptr)
        return outcome;
    setUp(access, *glitched, c);
    setUp(access, *clean, c);

    SineRun glitchedRun(*glitched), cleanRun(*clean);
    for (int block = 0; block <= glitchBlock + blocksAfterGlitch; ++block)
    {
        outcome.glitched.push_back(glitchedRun.next(block == glitchBlock));
        outcome.clean.push_back(cleanRun.next());
    }
    outcome.nonFinite = glitchedRun.nonFinite;
    return outcome;
}

constexpr int stackedBlocks = 20, recoveryBlocks = 100;

// Sane filters that follow the stacked bells: the default set (the overflowed slots go off), or 20 flat
// bells (every overflowed slot runs again).
enum class Sane
{
    defaultSet,
    twentyFlatBells
};

inline juce::String saneFilters(Sane sane, bool analog)
{
    return sane == Sane::defaultSet ? defaultFilters(analog) : twentyBells(analog, 0);
}

// The stacked bells for a while (they overflow within the first blocks), then sane filters; the clean
// instance has the sane filters all along.
inline Outcome runStackedGainThenSane(const Access& access, bool analog, Sane sane)
{
    Outcome outcome;
    auto glitched = access.makePrepared(), clean = access.makePrepared();
    if (glitched == nullptr || clean == nullptr)
        return outcome;
    const Case c{"", analog, false};
    setUp(access, *glitched, c);
    setUp(access, *clean, c);
    access.restore(*glitched, pathsState(twentyBells(analog, 60)));
    access.restore(*clean, pathsState(saneFilters(sane, analog)));

    SineRun glitchedRun(*glitched), cleanRun(*clean);
    for (int block = 0; block < stackedBlocks + recoveryBlocks; ++block)
    {
        if (block == stackedBlocks)
            access.restore(*glitched, pathsState(saneFilters(sane, analog)));
        outcome.glitched.push_back(glitchedRun.next());
        outcome.clean.push_back(cleanRun.next());
    }
    outcome.nonFinite = glitchedRun.nonFinite;
    return outcome;
}

// No non-finite sample left the glitched instance, and from block `from` on it sounds as the clean one: each
// block's RMS within 0.1 % of the clean block's, which is clearly audible.
inline void expectSoundBackFrom(const Outcome& outcome, size_t from)
{
    ASSERT_FALSE(outcome.clean.empty()) << "the instances could not be made";
    ASSERT_EQ(outcome.glitched.size(), outcome.clean.size());
    EXPECT_EQ(outcome.nonFinite, 0) << "non-finite output samples";

    int mismatches = 0;
    size_t first = 0;
    for (size_t b = from; b < outcome.clean.size(); ++b)
        if (!(std::abs(outcome.glitched[b] - outcome.clean[b]) <= 1.0e-3 * outcome.clean[b]) ||
            !(outcome.clean[b] > 0.1))
            first = mismatches++ == 0 ? b : first;
    EXPECT_EQ(mismatches, 0) << "first at block " << first << ": RMS " << outcome.glitched[first]
                             << " where the clean instance gives " << outcome.clean[first];
}

// Every case of one bad input sample: up to the glitch the two instances play the same, and from the given
// block on the glitched one sounds as the clean one again.
inline void expectEveryBadInputSampleForgotten(const Access& access, size_t soundBackFrom)
{
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto outcome = runOneBadInputSample(access, c);
        expectSoundBackFrom(outcome, soundBackFrom);
        for (size_t b = 0; b < size_t(glitchBlock) && b < outcome.clean.size(); ++b)
            EXPECT_EQ(outcome.glitched[b], outcome.clean[b]) << "block " << b;
    }
}
} // namespace tindra::test::badsamples
