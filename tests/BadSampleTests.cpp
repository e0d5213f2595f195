#include "tests/BadSampleScenario.h"
#include "tests/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tindra;
using namespace tindra::test;
namespace bad = tindra::test::badsamples;

namespace
{
constexpr float inf = std::numeric_limits<float>::infinity();
const float notANumber = std::numeric_limits<float>::quiet_NaN();

// The engine itself, prepared as a host prepares it; states arrive as a host's restore or as a preset.
bad::Access engine(bool asPreset = false)
{
    return {[]() -> std::unique_ptr<juce::AudioProcessor>
            {
                auto p = std::make_unique<HFTindraAudioProcessor>();
                p->prepareToPlay(bad::sampleRate, bad::blockSize);
                return p;
            },
            [asPreset](juce::AudioProcessor& p, const juce::MemoryBlock& state)
            {
                if (asPreset)
                    static_cast<HFTindraAudioProcessor&>(p).loadPresetData(state.getData(),
                                                                           int(state.getSize()));
                else
                    p.setStateInformation(state.getData(), int(state.getSize()));
            }};
}

bool usableState(double state)
{
    return std::isfinite(state) && std::abs(state) <= double(std::numeric_limits<float>::max());
}
} // namespace

TEST(BadSamples, OneBadInputSampleNeverSilencesTheProcessor)
{
    bad::expectEveryBadInputSampleForgotten(engine(), bad::glitchBlock + 3);
}

TEST(BadSamples, OverflowingStateOrPresetThenSaneOneSoundsAgain)
{
    for (const bool asPreset : {false, true})
        for (const auto sane : {bad::Sane::defaultSet, bad::Sane::twentyFlatBells})
            for (const bool analog : {true, false})
            {
                SCOPED_TRACE(testing::Message()
                             << (asPreset ? "preset, " : "state, ")
                             << (sane == bad::Sane::defaultSet ? "default set, " : "flat bells, ")
                             << (analog ? "analog" : "digital"));
                const auto outcome = bad::runStackedGainThenSane(engine(asPreset), analog, sane);
                bad::expectSoundBackFrom(outcome, bad::stackedBlocks + 10);
            }
}

// While the stacked bells overflow block after block, every filter record of every slot, in both modes,
// holds a finite state within the float range between blocks: so a state or preset restored at any time
// finds none that is not.
TEST(BadSamples, NoUnusableFilterStateOutlivesABlock)
{
    for (const bool analog : {true, false})
    {
        SCOPED_TRACE(analog ? "analog" : "digital");
        HFTindraAudioProcessor p;
        p.prepareToPlay(bad::sampleRate, bad::blockSize);
        const auto stacked = bad::pathsState(bad::twentyBells(analog, 60));
        p.setStateInformation(stacked.getData(), int(stacked.getSize()));

        bad::SineRun run(p);
        for (int block = 0; block < 10; ++block)
        {
            run.next(block == 4);
            for (size_t slot = 0; slot < FilterBank::numSlots; ++slot)
                for (int ch = 0; ch < 2; ++ch)
                {
                    const auto& svf = p.filterBank.svf[slot];
                    const auto& biquad = p.filterBank.biquad[slot];
                    for (const double state : {svf.ic1eq[ch], svf.ic2eq[ch], biquad.z1[ch], biquad.z2[ch]})
                        ASSERT_TRUE(usableState(state))
                            << "block " << block << " slot " << slot << " channel " << ch << ": " << state;
                }
        }
        EXPECT_EQ(run.nonFinite, 0);
    }
}

// A filter fed a NaN or an infinity directly (the processor's own input guard bypassed) ends the block with
// its state gone bad; it then starts the next block from rest, exactly as a filter that never ran.
TEST(BadSamples, FilterWhoseStateWentBadStartsTheNextBlockFromRest)
{
    for (const float badSample : {notANumber, inf, -inf})
        for (const auto type : allFilterTypes)
            for (const bool analog : {true, false})
            {
                SCOPED_TRACE(testing::Message()
                             << badSample << " type " << int(type) << (analog ? " analog" : " digital"));
                const auto defs = oneFilter(type, analog, {700.0f, 9.0f, 2.0f});
                FilterBank hit, fresh;
                hit.sampleRate = fresh.sampleRate = bad::sampleRate;

                juce::Random random(7);
                juce::AudioBuffer<float> block(2, 256);
                fillNoise(block, random, 0.5f);
                block.setSample(0, 100, badSample);
                hit.process(block, defs, 0.0f);

                fillNoise(block, random, 0.5f);
                juce::AudioBuffer<float> expected(block);
                hit.process(block, defs, 0.0f);
                fresh.process(expected, defs, 0.0f);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 256; ++i)
                        ASSERT_EQ(block.getSample(ch, i), expected.getSample(ch, i))
                            << "channel " << ch << " sample " << i;
            }
}

// The stacked bells overflow the wet signal, block after block; the dry share of the mix still sounds. At
// mix 0 the output is the input, unchanged; at mix 50 it is half the input wherever the wet signal (the same
// filters run on a copy of the bank) was not finite.
TEST(BadSamples, DryShareSoundsWhileTheFiltersOverflow)
{
    for (const float mix : {0.0f, 50.0f})
        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "mix " << mix << (analog ? " analog" : " digital"));
            HFTindraAudioProcessor p;
            setParam(p, "mix", mix);
            p.prepareToPlay(bad::sampleRate, bad::blockSize);
            const auto stacked = bad::pathsState(bad::twentyBells(analog, 60));
            p.setStateInformation(stacked.getData(), int(stacked.getSize()));
            const auto defs = std::atomic_load(&p.filterDefs);

            bad::SineRun run(p);
            long long overflowed = 0;
            for (int block = 0; block < 10; ++block)
            {
                juce::AudioBuffer<float> dry(2, bad::blockSize);
                fillSine(dry, 1000.0, bad::sampleRate, 0.25f, run.position);
                juce::AudioBuffer<float> wet(dry);
                auto bank = p.filterBank; // the bells have one point: the morph position plays no part
                bank.process(wet, *defs, 0.0f);

                run.next();
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < bad::blockSize; ++i)
                    {
                        const float out = run.buffer.getSample(ch, i), in = dry.getSample(ch, i);
                        ASSERT_TRUE(std::isfinite(out)) << "block " << block << " sample " << i;
                        if (mix == 0.0f)
                        {
                            ASSERT_EQ(out, in) << "block " << block << " channel " << ch << " sample " << i;
                        }
                        else if (!std::isfinite(wet.getSample(ch, i)))
                        {
                            ASSERT_EQ(out, 0.5f * in)
                                << "block " << block << " channel " << ch << " sample " << i;
                            ++overflowed;
                        }
                    }
            }
            if (mix > 0.0f)
            {
                EXPECT_GT(overflowed, 5000) << "the wet signal overflowed in most samples";
            }
        }
}

// Where the engine does not render (never prepared, or the host's own bypass), the block passes through
// unchanged but for its non-finite samples, which become silence.
TEST(BadSamples, PassedThroughBlocksCarryNoNonFiniteSample)
{
    struct Case
    {
        const char* name;
        bool prepared, hostBypass;
    };
    const Case cases[] = {{"never prepared", false, false},
                          {"never prepared, host bypass", false, true},
                          {"prepared, host bypass", true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HFTindraAudioProcessor p;
        if (c.prepared)
            p.prepareToPlay(bad::sampleRate, 256);
        juce::AudioBuffer<float> buffer(2, 256);
        fillSine(buffer, 440.0, bad::sampleRate, 0.5f);
        const juce::AudioBuffer<float> input(buffer);
        buffer.setSample(0, 10, notANumber);
        buffer.setSample(1, 20, inf);
        buffer.setSample(0, 30, -inf);

        juce::MidiBuffer midi;
        if (c.hostBypass)
            p.processBlockBypassed(buffer, midi);
        else
            p.processBlock(buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
            {
                const bool wasBad = (ch == 0 && (i == 10 || i == 30)) || (ch == 1 && i == 20);
                ASSERT_EQ(buffer.getSample(ch, i), wasBad ? 0.0f : input.getSample(ch, i))
                    << "channel " << ch << " sample " << i;
            }
    }
}
