/*
 * Maps MIDI control changes to parameters and runs the learn sequence across the audio and message
 * threads. On the audio thread, processMidi either records the first control change while learning
 * or looks up the channel and controller in the published table and pushes a normalised value into
 * a lock-free FIFO. A 16 ms timer on the message thread drains that FIFO into the parameters and
 * turns a captured control change into a pending one. Mapping edits run under mappingLock, rebuild
 * the unpublished one of two lookup tables and swap the table pointer. The expected order of calls
 * is startLearn, a control change arriving, the timer's hand-over, then assignPendingTo.
 */
#include "engine/MidiLearnManager.h"

#include <algorithm>
#include <thread>

MidiLearnManager::MidiLearnManager(juce::AudioProcessorValueTreeState& parameterState) : apvts(parameterState)
{
    startTimer(16);
}

MidiLearnManager::~MidiLearnManager()
{
    stopTimer();
}

void MidiLearnManager::processMidi(const juce::MidiBuffer& midi)
{
    // Entering and leaving a pass are what a table rebuild waits for (see the header).
    midiPasses.fetch_add(1);
    // The state and the table are loaded once, so a whole buffer is handled with one table even if
    // a rebuild publishes a new one midway.
    const State state = audioState.load();
    const CcTable& table = *ccTable.load();

    for (const auto event : midi)
    {
        // Only complete three-byte control change messages, with status high nibble 0xb, are
        // handled.
        if (event.numBytes < 3 || (event.data[0] & 0xf0) != 0xb0)
            continue;

        const int controller = event.data[1];
        const int channel = (event.data[0] & 0x0f) + 1;
        const int rawValue = event.data[2];

        if (state == State::waitingForMidi)
        {
            // Only the first control change after the flag was cleared is recorded; while learning no
            // control change moves a parameter.
            if (!ccCaptured.load(std::memory_order_acquire))
            {
                capturedCc.store(controller, std::memory_order_relaxed);
                capturedChannel.store(channel, std::memory_order_relaxed);
                ccCaptured.store(true, std::memory_order_release);
            }
            continue;
        }

        if (channel < 1 || channel > numChannels || controller > numControllers - 1)
            continue;

        // The value is normalised so that 127 gives 1.0 and 64 gives about 0.504.
        if (auto* parameter = table[size_t(channel - 1)][size_t(controller)])
            pushEvent(parameter, float(rawValue) / 127.0f);
    }

    midiPasses.fetch_add(1);
}

bool MidiLearnManager::pushEvent(juce::RangedAudioParameter* parameter, float value)
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite(1, start1, size1, start2, size2);
    // When the FIFO is full the event is dropped.
    if (size1 + size2 < 1)
        return false;

    // Only one slot is requested, so it lies in the first block if that block has room and
    // otherwise in the second.
    fifoEntries[size_t(size1 > 0 ? start1 : start2)] = {parameter, value};
    fifo.finishedWrite(1);
    return true;
}

void MidiLearnManager::timerCallback()
{
    drainFifo();

    if (messageState == State::waitingForMidi && ccCaptured.load(std::memory_order_acquire))
    {
        // These relaxed loads see the audio thread's values because the acquire load of ccCaptured
        // pairs with its release store.
        pendingCc = capturedCc.load(std::memory_order_relaxed);
        pendingChannel = capturedChannel.load(std::memory_order_relaxed);
        ccCaptured.store(false, std::memory_order_release);
        setState(State::waitingForControl);
    }
}

void MidiLearnManager::drainFifo()
{
    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    // Only the events ready at this moment are taken; events that arrive while draining wait for
    // the next tick.
    fifo.prepareToRead(fifo.getNumReady(), start1, size1, start2, size2);

    auto apply = [this](int start, int size)
    {
        for (int i = start; i < start + size; ++i)
            if (auto* parameter = fifoEntries[size_t(i)].parameter)
                parameter->setValueNotifyingHost(fifoEntries[size_t(i)].value);
    };
    apply(start1, size1);
    apply(start2, size2);

    fifo.finishedRead(size1 + size2);
}

void MidiLearnManager::rebuildLookupTable()
{
    const juce::ScopedLock lock(mappingLock);

    // The spare table is whichever of the two is not currently published.
    CcTable& spare = ccTable.load() == &ccTables[0] ? ccTables[1] : ccTables[0];

    // The spare was published until the last rebuild. If a processMidi pass was running then, it may still
    // be reading it; wait for that pass to end. Later passes load the current table.
    if ((passAtLastPublish & 1) != 0)
        while (midiPasses.load() == passAtLastPublish)
            std::this_thread::yield();

    // The table is cleared in full so that removed mappings disappear.
    for (auto& channelRow : spare)
        channelRow.fill(nullptr);

    for (const auto& mapping : mappings)
    {
        // Mappings that are out of range or name an unknown parameter stay in the list but get no
        // table entry.
        if (mapping.channel < 1 || mapping.channel > numChannels || mapping.cc < 0 ||
            mapping.cc > numControllers - 1)
            continue;

        if (auto* parameter = apvts.getParameter(mapping.paramId))
            spare[size_t(mapping.channel - 1)][size_t(mapping.cc)] = parameter;
    }

    ccTable.store(&spare);
    // If this count is odd, the next rebuild waits until it changes before overwriting this table;
    // any pass that starts after the store already reads the new table.
    passAtLastPublish = midiPasses.load();
}

void MidiLearnManager::setState(State newState)
{
    // messageState is the message thread's own copy of the state, and audioState is the copy that
    // processMidi reads.
    messageState = newState;
    audioState.store(newState);

    if (onStateChange)
        onStateChange();
}

void MidiLearnManager::startLearn()
{
    // The flag is cleared before the state changes, so a capture left over from earlier is not
    // taken.
    ccCaptured.store(false);
    pendingCc = -1;
    pendingChannel = -1;
    setState(State::waitingForMidi);
}

void MidiLearnManager::cancelLearn()
{
    ccCaptured.store(false);
    setState(State::idle);
}

void MidiLearnManager::assignPendingTo(const juce::String& paramId)
{
    // If nothing has been captured since startLearn, or the id is empty, the call does nothing and
    // the state stays as it was.
    if (pendingCc < 0 || paramId.isEmpty())
        return;

    {
        const juce::ScopedLock lock(mappingLock);

        // One controller on one channel drives at most one parameter, and one parameter follows at most
        // one controller.
        mappings.erase(std::remove_if(mappings.begin(), mappings.end(),
                                      [&](const Mapping& m) {
                                          return (m.cc == pendingCc && m.channel == pendingChannel) ||
                                                 m.paramId == paramId;
                                      }),
                       mappings.end());
        // If controller 7 on channel 1 was driving one parameter and is now assigned to another,
        // the old entry is removed first.
        mappings.push_back({pendingCc, pendingChannel, paramId});
        lastMappedParamId = paramId;

        rebuildLookupTable();
        saveToState();
    }

    setState(State::mapped);
}

void MidiLearnManager::clearAllMappings()
{
    const juce::ScopedLock lock(mappingLock);
    mappings.clear();
    rebuildLookupTable();
    saveToState();
}

void MidiLearnManager::saveToState()
{
    // Callers often hold mappingLock already; juce::CriticalSection is recursive, so taking it
    // again here is allowed.
    const juce::ScopedLock lock(mappingLock);

    // Every old list goes, so that the state holds exactly one.
    auto& state = apvts.state;
    for (auto old = state.getChildWithName("MIDI_MAPPINGS"); old.isValid();
         old = state.getChildWithName("MIDI_MAPPINGS"))
        state.removeChild(old, nullptr);

    juce::ValueTree list("MIDI_MAPPINGS");
    for (const auto& mapping : mappings)
    {
        juce::ValueTree map("MAP");
        map.setProperty("cc", mapping.cc, nullptr);
        map.setProperty("ch", mapping.channel, nullptr);
        map.setProperty("param", mapping.paramId, nullptr);
        list.appendChild(map, nullptr);
    }
    state.appendChild(list, nullptr);
}

void MidiLearnManager::loadFromState()
{
    const juce::ScopedLock lock(mappingLock);

    mappings.clear();
    const auto list = apvts.state.getChildWithName("MIDI_MAPPINGS");
    // A missing "cc" or "ch" property becomes -1, which rebuildLookupTable skips as out of range.
    for (const auto& map : list)
        mappings.push_back({static_cast<int>(map.getProperty("cc", -1)),
                            static_cast<int>(map.getProperty("ch", -1)),
                            map.getProperty("param").toString()});

    // Rebuilding publishes the table, so the loaded mappings take effect on the next MIDI pass.
    rebuildLookupTable();
}
