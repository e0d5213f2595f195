/*
 * Drives MidiLearnManager by hand through its learn states, its table from channel and controller
 * to parameter, its queue of parameter changes and its saved mapping list. The timer is stopped,
 * so each timerCallback is an explicit step. processMidi is the audio-side entry: it reads control
 * changes, records a captured controller while waiting for MIDI, and pushes mapped values into a
 * fixed fifo. timerCallback and drainFifo move the state on and apply queued values to parameters.
 * LearnFixture owns a processor and counts onStateChange calls, and ValueRecorder sees parameter
 * changes as a host would. Later tests cover the list saved in the processor state, allocation
 * counts and table rebuilds racing an audio thread.
 */
#include "tests/AllocationCounter.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace tindra::test;
using State = MidiLearnManager::State;

namespace
{
// Each triple is channel (1-16), controller, value. Events go at sample positions 0, 1, 2 and so
// on, so the buffer keeps the list's order.
juce::MidiBuffer controlChanges(std::initializer_list<std::array<int, 3>> changes)
{
    juce::MidiBuffer midi;
    int position = 0;
    for (const auto& c : changes)
        midi.addEvent(juce::MidiMessage::controllerEvent(c[0], c[1], c[2]), position++);
    return midi;
}

// Records every value a parameter is given, in order, as the host would see them.
struct ValueRecorder : juce::AudioProcessorParameter::Listener
{
    // Registers in the constructor and unregisters in the destructor. It is declared inside test
    // bodies, so it is destroyed before the fixture's processor and its parameters.
    explicit ValueRecorder(juce::AudioProcessorParameter& p) : parameter(p) { parameter.addListener(this); }
    ~ValueRecorder() override { parameter.removeListener(this); }

    // Receives normalised 0..1 values. gestures counts both gesture starts and gesture ends.
    void parameterValueChanged(int, float newValue) override { values.push_back(newValue); }
    void parameterGestureChanged(int, bool) override { ++gestures; }

    juce::AudioProcessorParameter& parameter;
    std::vector<float> values;
    int gestures = 0;
};

struct LearnFixture : ::testing::Test
{
    LearnFixture()
    {
        learn.stopTimer(); // the tests tick the timer by hand
        // Tests compare this count with exact totals, so any extra or missing announcement fails
        // them.
        learn.onStateChange = [this] { ++stateChanges; };
    }

    // Mapping's field order is cc, channel, id, unlike this helper's arguments. The table is
    // rebuilt at once so that processMidi sees the new mapping.
    void map(int channel, int cc, const char* id)
    {
        learn.mappings.push_back({cc, channel, id});
        learn.rebuildLookupTable();
    }

    // Normalised 0..1 value; paramValue, used elsewhere, gives the value in the parameter's own
    // range.
    float normalised(const char* id) { return p.apvts.getParameter(id)->getValue(); }

    HFTindraAudioProcessor p;
    // p is declared before learn, so this reference binds to a processor that has already been
    // constructed.
    MidiLearnManager& learn = p.midiLearn;
    int stateChanges = 0;
};

// Returns the MIDI_MAPPINGS child as single-line XML with no header, or "(none)" when there is
// none, so tests can compare the saved list as text.
juce::String mappingsXml(HFTindraAudioProcessor& p)
{
    const auto child = p.apvts.state.getChildWithName("MIDI_MAPPINGS");
    if (!child.isValid())
        return "(none)";
    return child.createXml()->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace

// ccTable holds one row per channel and one entry per controller; a fresh manager has every entry
// null.
TEST_F(LearnFixture, StartsIdleWithEmptyTableAndNoMappings)
{
    EXPECT_EQ(learn.messageState, State::idle);
    EXPECT_EQ(learn.audioState.load(), State::idle);
    EXPECT_EQ(learn.pendingCc, -1);
    EXPECT_EQ(learn.pendingChannel, -1);
    EXPECT_TRUE(learn.mappings.empty());
    EXPECT_TRUE(learn.lastMappedParamId.isEmpty());
    for (const auto& row : *learn.ccTable.load())
        for (auto* entry : row)
            ASSERT_EQ(entry, nullptr);
}

// startLearn goes to waitingForMidi. processMidi only sets ccCaptured, and the next timerCallback
// copies the capture into pendingCc and pendingChannel and moves to waitingForControl.
// assignPendingTo goes to mapped and writes both the table and the saved list. cancelLearn returns
// to idle. Each step is announced once.
TEST_F(LearnFixture, WalksTheLearnStatesAndAnnouncesEveryTransition)
{
    learn.startLearn();
    EXPECT_EQ(learn.messageState, State::waitingForMidi);
    EXPECT_EQ(learn.audioState.load(), State::waitingForMidi);
    EXPECT_EQ(stateChanges, 1);

    learn.timerCallback(); // nothing captured yet: stays
    EXPECT_EQ(learn.messageState, State::waitingForMidi);
    EXPECT_EQ(stateChanges, 1);

    learn.processMidi(controlChanges({{3, 21, 90}}));
    EXPECT_TRUE(learn.ccCaptured.load());
    EXPECT_EQ(learn.messageState, State::waitingForMidi) << "only the timer moves the state on";

    learn.timerCallback();
    EXPECT_EQ(learn.messageState, State::waitingForControl);
    EXPECT_EQ(learn.audioState.load(), State::waitingForControl);
    EXPECT_EQ(learn.pendingCc, 21);
    EXPECT_EQ(learn.pendingChannel, 3);
    EXPECT_FALSE(learn.ccCaptured.load());
    EXPECT_EQ(stateChanges, 2);

    learn.assignPendingTo("morph");
    EXPECT_EQ(learn.messageState, State::mapped);
    EXPECT_EQ(learn.lastMappedParamId, "morph");
    EXPECT_EQ(learn.pendingCc, 21) << "the overlay still shows the pending controller";
    EXPECT_EQ(learn.pendingChannel, 3);
    EXPECT_EQ(stateChanges, 3);
    // Rows are zero-based, so channel 3 is row 2.
    EXPECT_EQ(learn.ccTable.load()->at(2)[21], p.apvts.getParameter("morph"));
    EXPECT_EQ(mappingsXml(p), R"(<MIDI_MAPPINGS><MAP cc="21" ch="3" param="morph"/></MIDI_MAPPINGS>)");

    learn.cancelLearn();
    EXPECT_EQ(learn.messageState, State::idle);
    EXPECT_EQ(learn.audioState.load(), State::idle);
    EXPECT_EQ(stateChanges, 4);
    EXPECT_EQ(learn.mappings.size(), 1u) << "the new mapping stays";

    // Cancelling while waiting for MIDI or for a control returns to idle as well.
    learn.startLearn();
    EXPECT_EQ(learn.pendingCc, -1);
    learn.cancelLearn();
    EXPECT_EQ(learn.messageState, State::idle);
    learn.startLearn();
    learn.processMidi(controlChanges({{1, 5, 1}}));
    learn.timerCallback();
    learn.cancelLearn();
    EXPECT_EQ(learn.messageState, State::idle);
    EXPECT_EQ(learn.pendingCc, 5) << "cancel keeps the pending controller";
    // Four transitions above, then startLearn, cancelLearn, startLearn, the timer step to
    // waitingForControl and cancelLearn: nine in all.
    EXPECT_EQ(stateChanges, 9);
}

// With no pending controller, assignPendingTo changes and announces nothing. With one pending, an
// empty id is refused too and the state stays waitingForControl.
TEST_F(LearnFixture, AssignWithoutPendingControllerOrIdDoesNothing)
{
    learn.assignPendingTo("mix");
    EXPECT_TRUE(learn.mappings.empty());
    EXPECT_EQ(stateChanges, 0);

    learn.startLearn();
    learn.processMidi(controlChanges({{1, 7, 0}}));
    learn.timerCallback();
    learn.assignPendingTo("");
    EXPECT_TRUE(learn.mappings.empty());
    EXPECT_EQ(learn.messageState, State::waitingForControl);
}

// While waiting for MIDI, only the first change (channel 2, cc 10) is kept. Later ones, in the
// same block or a later one, are neither captured nor queued, so the mapped mix stays at its
// starting value of 1.
TEST_F(LearnFixture, WhileWaitingForMidiOnlyTheFirstChangeIsRecordedAndNothingMoves)
{
    map(1, 7, "mix");
    learn.startLearn();

    learn.processMidi(controlChanges({{2, 10, 5}, {1, 7, 0}}));
    learn.processMidi(controlChanges({{4, 99, 1}}));
    learn.drainFifo();

    // The capture is read straight from the atomics, before the timer has copied it into
    // pendingCc.
    EXPECT_EQ(learn.capturedCc.load(), 10);
    EXPECT_EQ(learn.capturedChannel.load(), 2);
    EXPECT_FLOAT_EQ(normalised("mix"), 1.0f)
        << "a mapped controller does not move its parameter while learning";
    EXPECT_EQ(learn.fifo.getNumReady(), 0);

    learn.timerCallback();
    EXPECT_EQ(learn.pendingCc, 10);
    EXPECT_EQ(learn.pendingChannel, 2);

    // In waitingForControl mapped controllers work again.
    learn.processMidi(controlChanges({{1, 7, 0}}));
    learn.timerCallback();
    EXPECT_FLOAT_EQ(normalised("mix"), 0.0f);
}

// A value becomes value / 127, so 64 gives about 0.504. Channel 2 has no mapping, so the last case
// leaves mix where the case before put it.
TEST_F(LearnFixture, MappedControllerDrivesItsParameterOnItsChannelOnly)
{
    map(1, 7, "mix");
    ValueRecorder recorder(*p.apvts.getParameter("mix"));

    struct Case
    {
        int channel, value;
        float expected;
    };
    const Case cases[] = {{1, 0, 0.0f}, {1, 127, 1.0f}, {1, 64, 64.0f / 127.0f}, {2, 0, 64.0f / 127.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " value " << c.value);
        learn.processMidi(controlChanges({{c.channel, 7, c.value}}));
        learn.timerCallback();
        EXPECT_NEAR(normalised("mix"), c.expected, 1.0e-3f);
    }
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 50.4f) << "64 / 127 of the range, on the parameter's 0.1 % steps";
    // Three values reached the listener, one per change on channel 1.
    EXPECT_EQ(recorder.values, (std::vector<float>{0.0f, 1.0f, 64.0f / 127.0f}))
        << "the change on channel 2 reached nobody";
    EXPECT_EQ(recorder.gestures, 0) << "MIDI moves parameters without change gestures";
}

// Note-on, pitch wheel, program change, aftertouch and a two-byte control change on the mapped
// channel 1, controller 7 with no value byte must queue nothing, and must capture nothing during a
// learn. The raw bytes are compared to show that processMidi leaves the buffer untouched.
TEST_F(LearnFixture, IgnoresEverythingButControlChanges)
{
    map(1, 7, "mix");
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::noteOn(1, 7, (juce::uint8)0), 0);
    midi.addEvent(juce::MidiMessage::pitchWheel(1, 0), 1);
    midi.addEvent(juce::MidiMessage::programChange(1, 7), 2);
    midi.addEvent(juce::MidiMessage::aftertouchChange(1, 7, 0), 3);
    // Status byte for a control change on channel 1 and controller 7, with the value byte left
    // off.
    const juce::uint8 truncated[] = {0xb0, 7};
    midi.addEvent(truncated, 2, 4);
    const auto before = midi.data;

    learn.processMidi(midi);
    EXPECT_EQ(learn.fifo.getNumReady(), 0);
    EXPECT_EQ(midi.data, before) << "the buffer is left as it was";

    learn.startLearn();
    learn.processMidi(midi);
    EXPECT_FALSE(learn.ccCaptured.load());
}

TEST_F(LearnFixture, ChannelModeControllersAreLearnableLikeAnyOther)
{
    for (int cc : {120, 123, 127})
    {
        SCOPED_TRACE(cc);
        learn.startLearn();
        learn.processMidi(controlChanges({{16, cc, 127}}));
        learn.timerCallback();
        learn.assignPendingTo("bypass");
        learn.cancelLearn();
        // Channel 16 is row 15. Each new learn of bypass replaces the previous controller, as the
        // count below confirms.
        EXPECT_EQ(learn.ccTable.load()->at(15)[size_t(cc)], p.apvts.getParameter("bypass"));

        learn.processMidi(controlChanges({{16, cc, 127}}));
        learn.timerCallback();
        EXPECT_EQ(paramValue(p, "bypass"), 1.0f);
        setParam(p, "bypass", 0.0f);
    }
    // bypass is reset before the next round, so each round's value of 1 comes from the new
    // controller alone.
    EXPECT_EQ(learn.mappings.size(), 1u) << "one parameter follows at most one controller";
}

// Learning channel 1, controller 7 for mix removes the old mix mapping and the in_gain mapping on
// that same controller. The other mappings keep their order and the new one is appended at the
// end.
TEST_F(LearnFixture, LearningReplacesClashingMappingsAndKeepsTheRestInOrder)
{
    learn.mappings = {
        {1, 1, "mix"}, {3, 2, "morph"}, {7, 1, "in_gain"}, {7, 2, "out_gain"}, {9, 1, "bypass"}};
    learn.rebuildLookupTable();

    learn.startLearn();
    learn.processMidi(controlChanges({{1, 7, 0}}));
    learn.timerCallback();
    learn.assignPendingTo("mix");

    EXPECT_EQ(mappingsXml(p), "<MIDI_MAPPINGS>"
                              R"(<MAP cc="3" ch="2" param="morph"/>)"
                              R"(<MAP cc="7" ch="2" param="out_gain"/>)"
                              R"(<MAP cc="9" ch="1" param="bypass"/>)"
                              R"(<MAP cc="7" ch="1" param="mix"/>)"
                              "</MIDI_MAPPINGS>");
    const auto& table = *learn.ccTable.load();
    EXPECT_EQ(table[0][7], p.apvts.getParameter("mix"));
    EXPECT_EQ(table[0][1], nullptr);
    EXPECT_EQ(table[1][7], p.apvts.getParameter("out_gain"));
}

// Values follow (i * 37) % 128, so consecutive entries differ and their order can be checked. The
// fifo takes 511 of the 600 changes, and pushEvent returns false once it is full. One
// timerCallback applies all 511 in send order; the remaining 89 are never queued, so a second call
// finds nothing.
TEST_F(LearnFixture, QueueHoldsAtMost511AndAppliesThemInOrder)
{
    map(1, 7, "mix");
    ValueRecorder recorder(*p.apvts.getParameter("mix"));

    juce::MidiBuffer midi;
    std::vector<float> sent;
    for (int i = 0; i < 600; ++i)
    {
        const int value = (i * 37) % 128;
        midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, value), i);
        sent.push_back(float(value) / 127.0f);
    }
    learn.processMidi(midi);
    EXPECT_EQ(learn.fifo.getNumReady(), 511);
    EXPECT_FALSE(learn.pushEvent(p.apvts.getParameter("mix"), 0.5f)) << "a full queue refuses";

    learn.timerCallback();
    ASSERT_EQ(recorder.values.size(), 511u);
    for (size_t i = 0; i < 511; ++i)
        ASSERT_FLOAT_EQ(recorder.values[i], sent[i]) << "entry " << i;

    learn.timerCallback();
    EXPECT_EQ(recorder.values.size(), 511u) << "the rest were dropped";

    // The ring wraps: a second burst lands past the end of the slot array and comes out in order.
    recorder.values.clear();
    learn.processMidi(controlChanges({{1, 7, 1}, {1, 7, 2}, {1, 7, 3}}));
    learn.drainFifo();
    EXPECT_EQ(recorder.values, (std::vector<float>{1.0f / 127.0f, 2.0f / 127.0f, 3.0f / 127.0f}));
}

TEST_F(LearnFixture, ClearingMappingsDuringALearnKeepsTheLearnAndWritesAnEmptyList)
{
    map(1, 7, "mix");
    learn.startLearn();
    const int changesBefore = stateChanges;
    learn.clearAllMappings();

    EXPECT_EQ(learn.messageState, State::waitingForMidi);
    EXPECT_EQ(stateChanges, changesBefore);
    EXPECT_TRUE(learn.mappings.empty());
    EXPECT_EQ(learn.ccTable.load()->at(0)[7], nullptr);
    // The cleared list is still written, as an empty element, and remains the state's last child.
    EXPECT_EQ(mappingsXml(p), "<MIDI_MAPPINGS/>");
    EXPECT_EQ(p.apvts.state.getChild(p.apvts.state.getNumChildren() - 1).getType().toString(),
              "MIDI_MAPPINGS");
}

// Saving twice must replace the list rather than add a second one, and keep it as the last child.
TEST_F(LearnFixture, SaveWritesOneListAsTheLastChildAndLoadReadsItBack)
{
    learn.mappings = {{7, 1, "mix"}, {64, 16, "bypass"}};
    learn.saveToState();
    learn.saveToState();

    int lists = 0;
    for (const auto& child : p.apvts.state)
        lists += child.hasType("MIDI_MAPPINGS") ? 1 : 0;
    EXPECT_EQ(lists, 1);
    EXPECT_TRUE(p.apvts.state.getChild(p.apvts.state.getNumChildren() - 1).hasType("MIDI_MAPPINGS"));

    learn.mappings.clear();
    learn.loadFromState();
    ASSERT_EQ(learn.mappings.size(), 2u);
    EXPECT_EQ(learn.mappings[1].cc, 64);
    EXPECT_EQ(learn.mappings[1].channel, 16);
    EXPECT_EQ(learn.mappings[1].paramId, "bypass");
    EXPECT_EQ(learn.ccTable.load()->at(15)[64], p.apvts.getParameter("bypass"));
}

// Six entries are kept in mappings so that a save writes them back unchanged: one missing its
// channel, one with an out-of-range controller, one with an out-of-range channel, one naming an
// unknown parameter, an OTHER element, and an empty one. Only the OTHER entry, with channel " 2",
// controller "12abc" and param morph, resolves to a table entry. Missing fields read as -1 or an
// empty id.
TEST_F(LearnFixture, LoadKeepsOddEntriesThatDriveNothingAndWritesThemBack)
{
    juce::ValueTree list("MIDI_MAPPINGS");
    auto add = [&list](const char* type, std::initializer_list<std::pair<const char*, juce::var>> props)
    {
        juce::ValueTree map(type);
        for (const auto& [name, value] : props)
            map.setProperty(name, value, nullptr);
        list.appendChild(map, nullptr);
    };
    add("MAP", {{"cc", "7"}, {"param", "mix"}});                   // no channel
    add("MAP", {{"cc", "200"}, {"ch", "1"}, {"param", "mix"}});    // controller out of range
    add("MAP", {{"cc", "5"}, {"ch", "17"}, {"param", "mix"}});     // channel out of range
    add("MAP", {{"cc", "5"}, {"ch", "1"}, {"param", "nonsense"}}); // unknown parameter
    add("OTHER", {{"cc", "12abc"}, {"ch", " 2"}, {"param", "morph"}});
    add("MAP", {});
    p.apvts.state.appendChild(list, nullptr);
    learn.startLearn();

    learn.loadFromState();
    ASSERT_EQ(learn.mappings.size(), 6u);
    // A missing channel reads as -1 and is saved back as ch="-1".
    EXPECT_EQ(learn.mappings[0].channel, -1);
    EXPECT_EQ(learn.mappings[4].cc, 12) << "text converts by its leading digits, whatever the child's type";
    EXPECT_EQ(learn.mappings[4].channel, 2);
    EXPECT_EQ(learn.mappings[5].cc, -1);
    EXPECT_TRUE(learn.mappings[5].paramId.isEmpty());
    EXPECT_EQ(learn.messageState, State::waitingForMidi) << "loading does not end a learn";

    int mapped = 0;
    for (const auto& row : *learn.ccTable.load())
        for (auto* entry : row)
            mapped += entry != nullptr ? 1 : 0;
    // Only the OTHER entry resolves to a parameter; the other five drive nothing.
    EXPECT_EQ(mapped, 1) << "only the entry for morph on channel 2 works";
    EXPECT_EQ(learn.ccTable.load()->at(1)[12], p.apvts.getParameter("morph"));

    learn.saveToState();
    EXPECT_TRUE(mappingsXml(p).startsWith(R"(<MIDI_MAPPINGS><MAP cc="7" ch="-1" param="mix"/>)"))
        << mappingsXml(p);
}

// Both mappings land on the same slot, and the rebuild lets the later one in the list overwrite
// the earlier.
TEST_F(LearnFixture, LaterMappingForTheSameControllerWinsInTheTable)
{
    learn.mappings = {{7, 1, "mix"}, {7, 1, "morph"}};
    learn.rebuildLookupTable();
    EXPECT_EQ(learn.ccTable.load()->at(0)[7], p.apvts.getParameter("morph"));
}

// Runs processMidi once in each state over 64 control changes spread across channels 1-3, two of
// which hit mappings. ccCaptured is reset each time, so the waitingForMidi pass takes the capture
// path. All three counters must stay at zero.
TEST_F(LearnFixture, ProcessMidiAllocatesNothing)
{
    map(1, 7, "mix");
    map(2, 1, "morph");
    juce::MidiBuffer midi;
    for (int i = 0; i < 64; ++i)
        midi.addEvent(juce::MidiMessage::controllerEvent(1 + i % 3, i % 9, i), i);

    for (auto state : {State::idle, State::waitingForMidi, State::waitingForControl, State::mapped})
    {
        learn.setState(state);
        learn.ccCaptured.store(false);
        const ScopedAllocationCount count;
        learn.processMidi(midi);
        EXPECT_EQ(count.allocations(), 0) << "state " << int(state);
        EXPECT_EQ(count.cAllocations(), 0) << "state " << int(state);
        EXPECT_EQ(count.releases(), 0) << "state " << int(state);
    }
}

TEST_F(LearnFixture, AudioThreadNeverSeesAHalfBuiltTable)
{
    // Two mapping sets over the same 300 controllers, one driving "mix", the other "morph". While the
    // message thread alternates between them, every block the audio thread runs must find all 300
    // controllers mapped, and all to the same parameter.
    std::vector<MidiLearnManager::Mapping> toMix, toMorph;
    juce::MidiBuffer block;
    for (int i = 0; i < 300; ++i)
    {
        const int channel = 1 + i % 16, cc = (i * 7) % 128;
        toMix.push_back({cc, channel, "mix"});
        toMorph.push_back({cc, channel, "morph"});
        block.addEvent(juce::MidiMessage::controllerEvent(channel, cc, 1), i);
    }
    learn.mappings = toMix;
    learn.rebuildLookupTable();

    std::atomic<bool> stop{false};
    std::atomic<int> badBlocks{0}, blocks{0};
    // This thread reads the fifo directly with prepareToRead and finishedRead, over both ring
    // segments, and collects each entry's target. A block is bad if fewer than 300 entries arrive
    // or if they point at more than one parameter.
    std::thread audio(
        [&]
        {
            while (!stop.load())
            {
                learn.processMidi(block);
                int start1, size1, start2, size2;
                learn.fifo.prepareToRead(learn.fifo.getNumReady(), start1, size1, start2, size2);
                std::set<juce::RangedAudioParameter*> targets;
                for (int i = 0; i < size1; ++i)
                    targets.insert(learn.fifoEntries[size_t(start1 + i)].parameter);
                for (int i = 0; i < size2; ++i)
                    targets.insert(learn.fifoEntries[size_t(start2 + i)].parameter);
                learn.fifo.finishedRead(size1 + size2);
                if (size1 + size2 != 300 || targets.size() != 1)
                    ++badBlocks;
                ++blocks;
            }
        });

    // At least 4000 swaps, continuing until the audio thread has run 2000 blocks, so the two
    // threads overlap. Each swap rewrites mappings and rebuilds the table while holding
    // mappingLock.
    for (int i = 0; i < 4000 || blocks.load() < 2000; ++i)
    {
        const juce::ScopedLock lock(learn.mappingLock);
        learn.mappings = (i % 2 == 0) ? toMorph : toMix;
        learn.rebuildLookupTable();
    }
    stop = true;
    audio.join();

    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(badBlocks.load(), 0) << "of " << blocks.load() << " blocks";
}

// MIDI reaches the manager through processBlock both before and after prepareToPlay. Value 0
// drives mix to 0 and value 127 drives it to 100.
TEST_F(LearnFixture, ProcessBlockHandsTheBlocksMidiToTheManagerFirst)
{
    map(1, 7, "mix");
    juce::AudioBuffer<float> buffer(2, 256);
    buffer.clear();

    auto midi = controlChanges({{1, 7, 0}});
    p.processBlock(buffer, midi); // not yet prepared: the audio passes, the control change still counts
    learn.timerCallback();
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 0.0f);

    // Once prepared, the same path drives mix to the top of its range, 100.
    p.prepareToPlay(48000.0, 256);
    midi = controlChanges({{1, 7, 127}});
    p.processBlock(buffer, midi);
    learn.timerCallback();
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 100.0f);
}
