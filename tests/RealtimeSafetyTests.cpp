#include "tests/AllocationCounter.h"
#include "tests/FilterTestHelpers.h"
#include "tests/SyscallWatch.h"

#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

using namespace tindra;
using namespace tindra::test;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

// What the audio thread saw over its run.
struct AudioRun
{
    int blocks = 0;
    long allocations = 0, releases = 0, cAllocations = 0, cReleases = 0;
    bool finite = true;
};

// Everything a session does around the audio thread, each on its own thread, until the audio thread has
// rendered its blocks:
// - the message thread (this one): MIDI learns from start to mapping, the MIDI-learn timer's work,
//   parameter changes and analyser frames;
// - an editing thread: filter edits of every kind, each publishing a new snapshot (optional);
// - a state thread: state saves and restores and preset saves and loads, as a host's own thread makes them.
// The audio thread renders blocks of noise with control changes for mapped and unmapped controllers while
// a free-running morph moves every filter, inside the counting scope the test gives it.
class Session
{
public:
    explicit Session(bool withEdits) : edits(withEdits)
    {
        loadHeavyFilterSet(p);
        p.midiLearn.mappings = {{7, 1, "mix"}, {1, 2, "morph_rate_hz"}};
        p.midiLearn.rebuildLookupTable();
        p.prepareToPlay(sampleRate, blockSize);

        for (int variant = 0; variant < 4; ++variant)
        {
            juce::MidiBuffer midi;
            for (int i = 0; i < 6; ++i)
            {
                midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 40 + 10 * variant + i), i * 40);
                midi.addEvent(juce::MidiMessage::controllerEvent(2, 1, 20 * variant + i), i * 40 + 1);
                midi.addEvent(juce::MidiMessage::controllerEvent(3 + variant, 20 + i, 64), i * 40 + 2);
                midi.addEvent(juce::MidiMessage::noteOn(1, 60 + i, 0.5f), i * 40 + 3);
            }
            midiBlocks.push_back(midi);
        }
    }

    // Runs the session. The probe's begin and end run on the audio thread right before its first block
    // and right after its last.
    template<typename Probe> AudioRun run(int numBlocks, Probe& probe)
    {
        AudioRun result;
        std::thread audio(
            [&]
            {
                juce::AudioBuffer<float> buffer(2, blockSize);
                juce::Random random(1);
                probe.begin();
                for (int block = 0; block < numBlocks; ++block)
                {
                    fillNoise(buffer, random, 0.5f);
                    p.processBlock(buffer, midiBlocks[size_t(block) % midiBlocks.size()]);
                    result.finite = result.finite && allFinite(buffer);
                    ++result.blocks;
                }
                probe.end(result);
                audioDone.store(true);
            });

        std::thread editing(
            [&]
            {
                for (int i = 0; edits && !audioDone.load(); ++i)
                {
                    const int filter = i % 20;
                    switch (i % 8)
                    {
                    case 0:
                        p.setFilterGain(filter, float(i % 49) - 24.0f);
                        break;
                    case 1:
                        p.setFilterQ(filter, 0.1f + float(i % 18));
                        break;
                    case 2:
                        p.moveFilterPoint(filter, 1, {float(50 + i % 15000), 3.0f, 2.0f});
                        break;
                    case 3:
                        p.setFilterAnalog(filter, i % 3 != 0);
                        break;
                    case 4:
                        p.setFilterType(filter, i % 7);
                        break;
                    case 5:
                        p.setFilterEnabled(filter, true);
                        break;
                    case 6:
                        p.setFilterPoints(filter, {{200.0f, 5.0f, 1.0f}, {4000.0f, -5.0f, 3.0f}});
                        break;
                    default:
                        p.addFilterWithPoint({700.0f, 2.0f, 1.0f});
                        break;
                    }
                    ++publishes;
                }
            });

        std::thread state(
            [&]
            {
                juce::MemoryBlock saved, preset;
                while (!audioDone.load())
                {
                    p.getStateInformation(saved);
                    ++saves;
                    if (edits)
                    {
                        p.setStateInformation(saved.getData(), int(saved.getSize()));
                        p.savePresetData(preset);
                        p.loadPresetData(preset.getData(), int(preset.getSize()));
                        ++restores;
                    }
                }
            });

        // The message thread: learns, the timer's work, parameter changes, analyser frames.
        std::vector<float> frame;
        const char* learnable[] = {"in_gain", "out_gain", "mix", "morph_rate_hz"};
        for (int i = 0; !audioDone.load(); ++i)
        {
            p.midiLearn.startLearn();
            for (int wait = 0; wait < 200 && !p.midiLearn.ccCaptured.load() && !audioDone.load(); ++wait)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            p.midiLearn.timerCallback();
            if (p.midiLearn.messageState == MidiLearnManager::State::waitingForControl)
            {
                p.midiLearn.assignPendingTo(learnable[i % 4]);
                ++learns;
            }
            p.midiLearn.cancelLearn();
            p.midiLearn.timerCallback();

            setParam(p, "in_gain", float(i % 13) - 6.0f);
            setParam(p, "out_gain", float(i % 7) - 3.0f);
            p.analyser.computeFrame(frame);
        }

        audio.join();
        editing.join();
        state.join();
        return result;
    }

    HFTindraAudioProcessor p;
    const bool edits;
    std::vector<juce::MidiBuffer> midiBlocks;
    std::atomic<bool> audioDone{false};
    std::atomic<int> publishes{0}, saves{0}, restores{0}, learns{0};
};
} // namespace

// Counts the audio thread's allocations and releases from its first block to its last.
struct AllocationProbe
{
    std::optional<ScopedAllocationCount> count;

    void begin() { count.emplace(); }
    void end(AudioRun& run)
    {
        run.allocations = count->allocations();
        run.releases = count->releases();
        run.cAllocations = count->cAllocations();
        run.cReleases = count->cReleases();
        count.reset();
    }
};

// The audio thread allocates and frees nothing, not even a replaced snapshot, while edits publish new
// snapshots all along, learns rebuild the controller table and the state is saved and restored on another
// thread.
TEST(RealtimeSafety, AudioThreadAllocatesAndFreesNothingWhileEverythingElseRuns)
{
    Session session(true);
    AllocationProbe probe;
    const auto run = session.run(4000, probe);

    EXPECT_EQ(run.blocks, 4000);
    EXPECT_TRUE(run.finite);
    EXPECT_EQ(run.allocations, 0);
    EXPECT_EQ(run.releases, 0) << "the audio thread freed memory, a replaced snapshot perhaps";
    if (ScopedAllocationCount::countsMalloc())
    {
        EXPECT_EQ(run.cAllocations, 0);
        EXPECT_EQ(run.cReleases, 0);
    }
    EXPECT_GT(session.publishes.load(), 100);
    EXPECT_GT(session.saves.load(), 10);
    EXPECT_GT(session.restores.load(), 1);
    EXPECT_GT(session.learns.load(), 10);
}

// Notes the audio thread's system calls from its first block to its last.
struct SyscallProbe
{
    SyscallWatch watch;
    bool watching = false;
    void begin()
    {
        watching = watch.watchThisThread();
        watch.arm();
    }
    void end(AudioRun&) { watch.disarm(); }
};

// The audio thread makes no system call at all, while MIDI, a moving morph, edits publishing snapshots,
// learns, parameter changes and state saves and restores go on around it: it never sleeps, waits on a lock
// or asks the kernel for memory.
TEST(RealtimeSafety, AudioThreadMakesNoSystemCallWhileEverythingElseRuns)
{
    Session session(true);
    SyscallProbe probe;
    const auto run = session.run(4000, probe);
    if (!probe.watching)
        GTEST_SKIP() << "the kernel offers no seccomp user notification here";

    EXPECT_EQ(run.blocks, 4000);
    EXPECT_EQ(probe.watch.calls(), std::vector<long>{});
    EXPECT_GT(session.publishes.load(), 100);
    EXPECT_GT(session.saves.load(), 10);
    EXPECT_GT(session.learns.load(), 10);
}
