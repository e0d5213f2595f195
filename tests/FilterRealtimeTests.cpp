#include "tests/AllocationCounter.h"
#include "tests/FilterTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace tindra;
using namespace tindra::test;

namespace
{
constexpr double sampleRate = 48000.0;
} // namespace

// The audio road allocates and frees nothing, also in the block right after a new snapshot was published.
TEST(FilterRealtime, RenderingAllocatesNothing)
{
    HFTindraAudioProcessor p;
    loadHeavyFilterSet(p);
    p.prepareToPlay(sampleRate, 512);

    std::vector<int> sink;
    {
        const ScopedAllocationCount count; // the counter sees this thread's allocations
        sink.resize(1000);
        ASSERT_GE(count.allocations(), 1);
    }

    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    juce::Random random(7);
    for (int round = 0; round < 20; ++round)
    {
        p.setFilterGain(round % 20, float(round % 12)); // publishes outside the counted region
        fillNoise(buffer, random, 0.5f);

        const ScopedAllocationCount count;
        for (int block = 0; block < 25; ++block)
            p.processBlock(buffer, midi);
        ASSERT_EQ(count.allocations(), 0) << "round " << round;
        ASSERT_EQ(count.cAllocations(), 0) << "round " << round;
        ASSERT_EQ(count.releases(), 0) << "round " << round;
    }
    EXPECT_TRUE(allFinite(buffer));
}

// The audio thread never takes the lock that guards "PATHS" nor the MIDI-learn manager's lock: it keeps
// rendering, with MIDI for a mapped controller, while another thread holds both (in their order).
TEST(FilterRealtime, RenderingNeverWaitsForTheStateOrMappingLock)
{
    HFTindraAudioProcessor p;
    loadHeavyFilterSet(p);
    p.midiLearn.mappings = {{7, 1, "mix"}};
    p.midiLearn.rebuildLookupTable();
    p.prepareToPlay(sampleRate, 512);

    std::promise<void> holding, finished;
    std::thread editor(
        [&]
        {
            const juce::ScopedLock lock(p.stateLock);
            const juce::ScopedLock mappings(p.midiLearn.mappingLock);
            holding.set_value();
            finished.get_future().wait_for(std::chrono::seconds(20));
        });
    holding.get_future().wait();

    auto audio = std::async(std::launch::async,
                            [&]
                            {
                                juce::AudioBuffer<float> buffer(2, 512);
                                juce::MidiBuffer midi;
                                midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 90), 0);
                                for (int block = 0; block < 200; ++block)
                                    p.processBlock(buffer, midi);
                            });
    const bool rendered = audio.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    finished.set_value();
    editor.join();
    audio.wait();
    EXPECT_TRUE(rendered);
    EXPECT_EQ(p.midiLearn.fifo.getNumReady(), 200) << "the mapped control changes were queued";
}

// Edits on one thread while another renders: every block sees one whole snapshot (a definition is never
// seen half-written), and the output stays finite.
TEST(FilterRealtime, EditsWhileRenderingKeepTheAudioWhole)
{
    HFTindraAudioProcessor p;
    loadHeavyFilterSet(p);
    p.prepareToPlay(sampleRate, 256);

    std::atomic<bool> stop{false};
    std::atomic<bool> allFiniteSoFar{true};
    std::atomic<int> blocks{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            juce::Random random(3);
            while (!stop.load())
            {
                fillNoise(buffer, random, 0.5f);
                p.processBlock(buffer, midi);
                if (!allFinite(buffer))
                    allFiniteSoFar.store(false);
                blocks.fetch_add(1);
            }
        });

    for (int i = 0; i < 2000; ++i)
    {
        const int filter = i % 20;
        p.setFilterGain(filter, float(i % 49) - 24.0f);
        p.setFilterQ(filter, 0.1f + float(i % 18));
        p.moveFilterPoint(filter, 1, {float(50 + i % 15000), 3.0f, 2.0f});
        if (i % 50 == 0)
            p.resetPathsToDefault();
        const auto defs = std::atomic_load(&p.filterDefs);
        ASSERT_EQ(defs->size(), 20u);
    }
    while (blocks.load() < 50)
        std::this_thread::yield();
    stop.store(true);
    audio.join();
    EXPECT_TRUE(allFiniteSoFar.load());
}
