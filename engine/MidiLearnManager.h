#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

// Binds MIDI control changes to parameters.
//
// Threads: the audio thread calls processMidi only; it reads the learn state, the lookup table and the
// queue's read index, and writes queue slots and the captured control change. Everything else runs on the
// message thread, except saveToState and loadFromState, which a host may also call from its state thread.
// The mapping list, the lookup-table rebuild and the "MIDI_MAPPINGS" child of the parameter state are
// guarded by mappingLock, which the audio thread never takes; a caller that also holds the processor's
// stateLock takes that one first.
class MidiLearnManager : public juce::Timer
{
public:
    enum class State : std::int32_t
    {
        idle = 0,
        waitingForMidi = 1,
        waitingForControl = 2,
        mapped = 3
    };

    struct Mapping
    {
        int cc = -1;
        int channel = -1;
        juce::String paramId;
    };

    struct FifoEntry
    {
        juce::RangedAudioParameter* parameter = nullptr;
        float value = 0.0f;
    };

    static constexpr int numChannels = 16;
    static constexpr int numControllers = 128;
    static constexpr int fifoSize = 512;

    using CcTable = std::array<std::array<juce::RangedAudioParameter*, numControllers>, numChannels>;

    explicit MidiLearnManager(juce::AudioProcessorValueTreeState& parameterState);
    ~MidiLearnManager() override;

    void processMidi(const juce::MidiBuffer& midi);

    void timerCallback() override;
    void drainFifo();
    bool pushEvent(juce::RangedAudioParameter* parameter, float value);
    void rebuildLookupTable();
    void setState(State newState);

    void startLearn();
    void cancelLearn();
    void assignPendingTo(const juce::String& paramId);
    void clearAllMappings();

    void saveToState();
    void loadFromState();

    std::function<void()> onStateChange;
    juce::AudioProcessorValueTreeState& apvts;
    std::vector<Mapping> mappings;

    // The lookup table reaches the audio thread by pointer: a rebuild fills the spare of two tables and
    // then publishes it with one atomic store, so processMidi, which loads the pointer once per call, sees
    // either the whole old table or the whole new one. The table it replaced becomes the next spare, and
    // is refilled only once the audio thread can no longer be reading it: midiPasses is odd while
    // processMidi runs, and a rebuild that finds the pass that was running at the last publication still
    // running waits (on the message thread, for at most that one short pass) until it ends.
    std::array<CcTable, 2> ccTables{};
    std::atomic<const CcTable*> ccTable{&ccTables[0]};
    std::atomic<std::uint64_t> midiPasses{0};
    std::uint64_t passAtLastPublish = 0;

    juce::AbstractFifo fifo{fifoSize};
    std::array<FifoEntry, fifoSize> fifoEntries{};

    // Written by the audio thread while waiting for MIDI; the flag is published last and read first.
    std::atomic<bool> ccCaptured{false};
    std::atomic<int> capturedCc{-1};
    std::atomic<int> capturedChannel{-1};

    std::atomic<State> audioState{State::idle};
    State messageState = State::idle;

    juce::String lastMappedParamId;
    int pendingCc = -1;
    int pendingChannel = -1;

    // Recursive: saveToState and loadFromState run both on their own and inside the learn operations and
    // the processor's state operations.
    juce::CriticalSection mappingLock;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearnManager)
};
