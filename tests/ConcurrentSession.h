#pragma once

#include "tests/FilterTestHelpers.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace tindra::test
{
// What the audio thread saw over its run.
struct AudioRun
{
    int blocks = 0;
    long allocations = 0, releases = 0, cAllocations = 0, cReleases = 0;
    bool finite = true;
};

// A processor in use, every thread doing its part at once until the audio thread has rendered its blocks:
// - the audio thread renders blocks of noise with control changes for mapped and unmapped controllers,
//   while a free-running morph moves every filter;
// - the message thread (the caller's): MIDI learns from start to mapping, the MIDI-learn timer's work
//   (which applies the queued control changes), parameter changes and analyser frames;
// - an editing thread: filter edits, each publishing a new snapshot;
// - a state thread: whatever stateWork does, as a host's own thread (saves, restores, presets).
class ConcurrentSession
{
public:
    enum class Edits
    {
        none,
        all,            // every kind of edit
        keepFrequencies // gain, Q, mode, on and type: no point's frequency changes
    };

    explicit ConcurrentSession(Edits editKind) : edits(editKind)
    {
        loadHeavyFilterSet(p);
        p.midiLearn.mappings = {{7, 1, "mix"}, {1, 2, "morph_rate_hz"}};
        p.midiLearn.rebuildLookupTable();
        p.prepareToPlay(48000.0, blockSize);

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

    // Runs the session. The probe's begin and end run on the audio thread right before its first block and
    // right after its last, afterBlock after every block.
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
                    if (afterBlock)
                        afterBlock();
                }
                probe.end(result);
                audioDone.store(true);
            });

        std::thread editing(
            [&]
            {
                for (int i = 0; edits != Edits::none && !audioDone.load(); ++i)
                {
                    edit(i);
                    ++publishes;
                }
            });

        std::thread state(
            [&]
            {
                while (!audioDone.load())
                {
                    if (stateWork)
                        stateWork();
                    ++stateRounds;
                }
            });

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
            if (i % 16 == 15)
                p.midiLearn.clearAllMappings();

            setParam(p, "in_gain", float(i % 13) - 6.0f);
            setParam(p, "out_gain", float(i % 7) - 3.0f);
            p.analyser.computeFrame(frame);
            ++frames;
        }

        audio.join();
        editing.join();
        state.join();
        return result;
    }

    static constexpr int blockSize = 256;

    HFTindraAudioProcessor p;
    const Edits edits;
    std::function<void()> stateWork;
    std::function<void()> afterBlock;
    std::vector<juce::MidiBuffer> midiBlocks;
    std::atomic<bool> audioDone{false};
    std::atomic<int> publishes{0}, stateRounds{0}, learns{0}, frames{0};

private:
    void edit(int i)
    {
        const int filter = i % 20;
        const int kinds = edits == Edits::all ? 8 : 5;
        switch (i % kinds)
        {
        case 0:
            p.setFilterGain(filter, float(i % 49) - 24.0f);
            break;
        case 1:
            p.setFilterQ(filter, 0.1f + float(i % 18));
            break;
        case 2:
            p.setFilterAnalog(filter, i % 3 != 0);
            break;
        case 3:
            p.setFilterType(filter, i % numFilterTypes);
            break;
        case 4:
            p.setFilterEnabled(filter, i % 5 != 0);
            break;
        case 5:
            p.moveFilterPoint(filter, 1, {float(50 + i % 15000), 3.0f, 2.0f});
            break;
        case 6:
            p.setFilterPoints(filter, {{200.0f, 5.0f, 1.0f}, {4000.0f, -5.0f, 3.0f}});
            break;
        default:
            p.addFilterWithPoint({700.0f, 2.0f, 1.0f});
            break;
        }
    }
};
} // namespace tindra::test
