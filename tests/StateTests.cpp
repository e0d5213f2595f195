/*
 * Checks how HFTindraAudioProcessor writes and applies state blocks and presets. It covers the
 * exact text a fresh processor saves and byte-exact round trips of an edited one. It covers which
 * parts (parameters, MIDI_MAPPINGS, PATHS) a block applies, and how a preset load keeps mappings
 * while setStateInformation replaces them. It also covers that bad blocks are refused without
 * partial change, that unreadable values fall back, and that saves and restores on another thread
 * stay consistent with edits on the message thread. Small helpers turn parameter values, the
 * filter snapshot and the mappings into comparable values so the tests can compare whole
 * processors directly.
 */
#include "engine/StateBlock.h"
#include "tests/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tindra;
using namespace tindra::test;

namespace
{
std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Written with no trailing space; every expected text adds the " " that comes before the root.
const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
// A spare slot, switched off, whose q is 0.707 held as a float and written as a double, which
// gives the long digit string.
const std::string spareFilter =
    R"(<FILTER on="0" analog="1" type="0"><POINT freq="1000.0" gain="0.0" q="0.7070000171661377"/></FILTER>)";

// The default paths as the saved text must hold them: the morphing bell, the two shelves, 17 spares.
const std::string defaultPaths = "<PATHS>"
                                 R"(<FILTER on="1" analog="1" type="0">)"
                                 R"(<POINT freq="250.0" gain="3.0" q="1.0"/>)"
                                 R"(<POINT freq="2500.0" gain="-4.0" q="2.0"/></FILTER>)"
                                 R"(<FILTER on="1" analog="1" type="1">)"
                                 R"(<POINT freq="80.0" gain="0.0" q="0.699999988079071"/></FILTER>)"
                                 R"(<FILTER on="1" analog="1" type="2">)"
                                 R"(<POINT freq="8000.0" gain="0.0" q="0.699999988079071"/></FILTER>)" +
                                 repeat(spareFilter, 17) + "</PATHS>";

// The default entries. The free rate's holds the parameter state's value for it, which JUCE deliberately
// leaves unsnapped: 1 Hz taken to the normalised 0.5 and back through the skew, a float within 1e-6 of 1,
// written as JUCE writes a double.
std::string defaultParams(HFTindraAudioProcessor& p)
{
    // Reads the live value instead of writing a literal, because it is only within 1e-6 of 1. The
    // expected text must carry JUCE's exact double digits for it.
    const float rate = paramValue(p, "morph_rate_hz");
    EXPECT_NEAR(rate, 1.0f, 1.0e-6f);
    // The entries are in alphabetical order of id, which is the order the saved text must hold
    // them in.
    return R"(<PARAM id="bypass" value="0.0"/>)"
           R"(<PARAM id="in_gain" value="0.0"/>)"
           R"(<PARAM id="mix" value="100.0"/>)"
           R"(<PARAM id="morph" value="0.0"/>)"
           R"(<PARAM id="morph_direction" value="0.0"/>)"
           R"(<PARAM id="morph_easing" value="0.0"/>)"
           R"(<PARAM id="morph_rate_hz" value=")" +
           juce::var(double(rate)).toString().toStdString() +
           R"("/>)"
           R"(<PARAM id="morph_rate_sync" value="5.0"/>)"
           R"(<PARAM id="morph_source" value="1.0"/>)"
           R"(<PARAM id="out_gain" value="0.0"/>)";
}

// A processor with everything a user can change changed, and two MIDI mappings.
void editEverything(HFTindraAudioProcessor& p)
{
    shapeEverything(p);
    // Channels 1 and 16 sit at the two ends of the channel range. mappingsOf then reads "7/1/mix
    // 120/16/morph ".
    learnMapping(p, 1, 7, "mix");
    learnMapping(p, 16, 120, "morph");
}

// Collects normalised values in getParameters order, so two processors compare as equal only if
// every parameter matches.
std::vector<float> parameterValues(HFTindraAudioProcessor& p)
{
    std::vector<float> values;
    for (auto* param : p.getParameters())
        values.push_back(param->getValue());
    return values;
}

std::vector<FilterDef> snapshot(HFTindraAudioProcessor& p)
{
    // Loads the shared pointer atomically and copies the vector it points to, so the copy cannot
    // change while another thread swaps the snapshot.
    return *std::atomic_load(&p.filterDefs);
}

std::string mappingsOf(HFTindraAudioProcessor& p)
{
    std::string out;
    // Each mapping is written as cc/channel/paramId followed by a space, for example "7/1/mix ".
    for (const auto& m : p.midiLearn.mappings)
        out += std::to_string(m.cc) + "/" + std::to_string(m.channel) + "/" + m.paramId.toStdString() + " ";
    return out;
}
} // namespace

TEST(State, FreshProcessorSavesTheDocumentedBlock)
{
    HFTindraAudioProcessor p;
    const auto block = savedState(p);

    // A block has at least 9 bytes: 4 of magic, 4 of length and the closing zero.
    ASSERT_GT(block.getSize(), 9u);
    EXPECT_EQ(std::string(static_cast<const char*>(block.getData()), 4), "VC2!");
    // The length field counts only the text, so it is the size minus those 9 bytes, read as
    // little-endian on any platform.
    EXPECT_EQ(juce::ByteOrder::littleEndianInt(static_cast<const char*>(block.getData()) + 4),
              juce::uint32(block.getSize() - 9));
    EXPECT_EQ(static_cast<const char*>(block.getData())[block.getSize() - 1], 0);

    EXPECT_EQ(blockText(block), declaration + " <TINDRA_STATE><PARAMETERS>" + defaultParams(p) +
                                    "<MIDI_MAPPINGS/></PARAMETERS>" + defaultPaths + "</TINDRA_STATE>");
}

TEST(State, PresetIsTheBlockWithoutMappingsAndLeavesTheLiveStateAlone)
{
    HFTindraAudioProcessor p;
    learnMapping(p, 1, 7, "mix");
    const auto preset = savedPreset(p);

    // A preset is the same text with the MIDI_MAPPINGS child left out.
    EXPECT_EQ(blockText(preset), declaration + " <TINDRA_STATE><PARAMETERS>" + defaultParams(p) +
                                     "</PARAMETERS>" + defaultPaths + "</TINDRA_STATE>");
    // Writing the preset must not strip the list from the live tree or drop the learned mapping.
    EXPECT_TRUE(p.apvts.state.getChildWithName("MIDI_MAPPINGS").isValid());
    EXPECT_EQ(p.midiLearn.mappings.size(), 1u);
}

TEST(State, FullStateRoundTripsExactly)
{
    HFTindraAudioProcessor original;
    editEverything(original);
    const auto first = savedState(original);

    HFTindraAudioProcessor restored;
    restore(restored, first);
    const auto second = savedState(restored);

    EXPECT_EQ(blockText(second), blockText(first));
    // Comparing whole blocks also covers the header and the zero, not just the text.
    EXPECT_TRUE(second == first);
    EXPECT_EQ(parameterValues(restored), parameterValues(original));
    EXPECT_TRUE(sameFilters(snapshot(restored), snapshot(original)));
    EXPECT_EQ(mappingsOf(restored), "7/1/mix 120/16/morph ");
    EXPECT_EQ(restored.apvts.state.getProperty("presetName").toString(), "Wide \"Air\" & <Glue>");

    // The restored mappings drive their parameters.
    juce::MidiBuffer midi;
    // Controller value 0 on the restored mapping must move mix to 0. The test calls processMidi
    // and then timerCallback, the same order learnMapping uses.
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 0), 0);
    restored.midiLearn.processMidi(midi);
    restored.midiLearn.timerCallback();
    EXPECT_EQ(paramValue(restored, "mix"), 0.0f);

    // And a preset of it round-trips too.
    const auto preset = savedPreset(original);
    HFTindraAudioProcessor fromPreset;
    EXPECT_TRUE(loadPreset(fromPreset, preset));
    EXPECT_TRUE(savedPreset(fromPreset) == preset);
}

TEST(State, ReadsBackTheTextItWasGiven)
{
    // Values restored from text are held as that text and written back unchanged.
    HFTindraAudioProcessor p;
    // Non-canonical numbers ("440.00", "+1", "7e-1") show whether the original text is kept or the
    // value is rewritten.
    const auto text =
        declaration + " <TINDRA_STATE><PARAMETERS>" + defaultParams(p) + "</PARAMETERS><PATHS>" +
        R"(<FILTER on="1" analog="0" type="3"><POINT freq="440.00" gain="+1" q="7e-1"/></FILTER>)" +
        "</PATHS></TINDRA_STATE>";
    restore(p, stateBlock(text));
    const auto saved = blockText(savedState(p));
    // The saved text keeps the strings it was given, while the snapshot holds the parsed numbers,
    // for example 7e-1 becomes 0.7.
    EXPECT_NE(saved.find(R"(<FILTER on="1" analog="0" type="3"><POINT freq="440.00" gain="+1" q="7e-1"/>)"),
              std::string::npos)
        << saved;
    const auto filter = snapshot(p)[0];
    EXPECT_FLOAT_EQ(filter.points[0].freq, 440.0f);
    EXPECT_FLOAT_EQ(filter.points[0].q, 0.7f);
}

TEST(State, SetStateReplacesMappingsAndPresetLoadKeepsThem)
{
    HFTindraAudioProcessor source;
    setParam(source, "mix", 20.0f);
    learnMapping(source, 3, 33, "in_gain");
    // The preset carries mix at 20 but none of the source's mappings.
    const auto preset = savedPreset(source);

    HFTindraAudioProcessor p;
    learnMapping(p, 1, 7, "mix");

    EXPECT_TRUE(loadPreset(p, preset));
    // A preset load keeps the target's own mapping even though it applies the preset's parameters.
    EXPECT_EQ(mappingsOf(p), "7/1/mix ");
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 20.0f);
    EXPECT_TRUE(p.apvts.state.getChildWithName("MIDI_MAPPINGS").isValid());

    restore(p, preset);
    EXPECT_EQ(mappingsOf(p), "") << "a block without mappings leaves none";
    // Channel 1 is index 0 of the table. Controller 7 must no longer point at a parameter once the
    // mappings are cleared.
    EXPECT_EQ(p.midiLearn.ccTable.load()->at(0)[7], nullptr);

    // A full state with mappings replaces them.
    restore(p, savedState(source));
    EXPECT_EQ(mappingsOf(p), "33/3/in_gain ");
}

TEST(State, PresetBringsItsMappingsOnlyWhenTheStateHasNoList)
{
    HFTindraAudioProcessor source;
    learnMapping(source, 2, 20, "morph");
    // A full state block used as a preset, so it carries the source's mapping list.
    auto withList = blockText(savedState(source)); // a state block used as a preset: it carries a list

    HFTindraAudioProcessor fresh; // no "MIDI_MAPPINGS" child yet
    ASSERT_FALSE(fresh.apvts.state.getChildWithName("MIDI_MAPPINGS").isValid());
    // With no list in the live tree, the preset's list is taken.
    EXPECT_TRUE(loadPreset(fresh, stateBlock(withList)));
    EXPECT_EQ(mappingsOf(fresh), "20/2/morph ");

    HFTindraAudioProcessor saved;
    // After this save the live tree holds an empty list, so the preset below finds a list and
    // keeps it empty.
    savedState(saved); // saving writes an empty list into the parameter state
    EXPECT_TRUE(loadPreset(saved, stateBlock(withList)));
    EXPECT_EQ(mappingsOf(saved), "");
}

// A damaged or hand-edited block may carry two mapping lists. Whatever it carries, a preset keeps the
// mappings in force (into a state without a list it brings the block's first one, the list a restore
// reads), the live state then holds exactly one list, and a save and restore brings the same mappings back.
TEST(State, BlockWithTwoMappingListsLeavesOneListThatRoundTrips)
{
    // Both lists sit under PARAMETERS. The first maps controller 20 and the second maps controller
    // 33.
    const auto twoLists =
        stateBlock(declaration + " <TINDRA_STATE><PARAMETERS>" + R"(<PARAM id="mix" value="40.0"/>)" +
                   R"(<MIDI_MAPPINGS><MAP cc="20" ch="2" param="morph"/></MIDI_MAPPINGS>)" +
                   R"(<MIDI_MAPPINGS><MAP cc="33" ch="3" param="in_gain"/></MIDI_MAPPINGS>)" +
                   "</PARAMETERS></TINDRA_STATE>");
    const auto listsIn = [](const juce::ValueTree& parameters)
    {
        int lists = 0;
        for (const auto& child : parameters)
            lists += child.hasType("MIDI_MAPPINGS") ? 1 : 0;
        return lists;
    };

    struct Case
    {
        const char* name;
        bool userMapping, asPreset;
        std::string expected;
    };
    // A preset over a user mapping keeps that mapping, and a preset into a tree with no list
    // brings the first list. A restore always reads the first list.
    const Case cases[] = {
        {"preset over the user's mapping", true, true, "7/1/mix "},
        {"preset into a state without a list", false, true, "20/2/morph "},
        {"restored state", true, false, "20/2/morph "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HFTindraAudioProcessor p;
        if (c.userMapping)
            learnMapping(p, 1, 7, "mix");
        if (c.asPreset)
            EXPECT_TRUE(loadPreset(p, twoLists));
        else
            restore(p, twoLists);
        EXPECT_FLOAT_EQ(paramValue(p, "mix"), 40.0f);
        EXPECT_EQ(mappingsOf(p), c.expected);
        // Applying the block must leave exactly one list in the live tree, not both.
        EXPECT_EQ(listsIn(p.apvts.state), 1);

        const auto saved = savedState(p);
        const auto xml = juce::parseXML(juce::String(blockText(saved)));
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(listsIn(juce::ValueTree::fromXml(*xml).getChildWithName("PARAMETERS")), 1);

        // The saved block must give the same mappings to a fresh processor and to the one that
        // saved it.
        HFTindraAudioProcessor other;
        restore(other, saved);
        EXPECT_EQ(mappingsOf(other), c.expected);
        restore(p, saved);
        EXPECT_EQ(mappingsOf(p), c.expected);
        EXPECT_EQ(listsIn(p.apvts.state), 1);
    }
}

TEST(State, BlocksApplyOnlyThePartsTheyCarry)
{
    HFTindraAudioProcessor p;
    learnMapping(p, 1, 7, "mix");
    p.setFilterType(0, int(FilterType::bandPass));
    setParam(p, "morph", 0.25f);
    // Taken before the preset, so the test can show that a block without PATHS leaves the filters
    // as they were.
    const auto filtersBefore = snapshot(p);

    // Another root name, only some parameters, no "PATHS".
    const auto someParams = declaration + R"( <OTHER><PARAMETERS><PARAM id="mix" value="12.0"/>)" +
                            R"(<PARAM id="nonsense" value="3"/><EXTRA keep="yes"/></PARAMETERS></OTHER>)";
    // The root's name is not checked, and the unknown id "nonsense" is ignored.
    EXPECT_TRUE(loadPreset(p, stateBlock(someParams)));
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 12.0f);
    EXPECT_FLOAT_EQ(paramValue(p, "morph"), 0.25f) << "a parameter without an entry keeps its value";
    EXPECT_TRUE(sameFilters(snapshot(p), filtersBefore));
    EXPECT_EQ(mappingsOf(p), "7/1/mix ");
    const auto saved = blockText(savedState(p));
    // Unknown children of PARAMETERS are carried through to the next save.
    EXPECT_NE(saved.find(R"(<EXTRA keep="yes"/>)"), std::string::npos) << "unknown children stay";
    EXPECT_NE(saved.find(R"(<PARAM id="morph" value="0.25)"), std::string::npos) << "and get an entry";

    // Only "PATHS", with 5 filters: parameters and mappings stay; 15 spares follow.
    const auto fivePaths =
        declaration + " <X><PATHS>" +
        repeat(R"(<FILTER on="1" analog="0" type="6"><POINT freq="5000.0"/></FILTER>)", 5) + "</PATHS></X>";
    // A restore of a block that carries only PATHS leaves the parameters and the mappings as they
    // were.
    restore(p, stateBlock(fivePaths));
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 12.0f);
    EXPECT_EQ(mappingsOf(p), "7/1/mix ");
    const auto filters = snapshot(p);
    ASSERT_EQ(filters.size(), 20u);
    // Index 4 is the fifth loaded filter and index 5 is the first spare, which is switched off.
    EXPECT_EQ(filters[4].type, 6);
    EXPECT_FALSE(filters[5].on);
    EXPECT_EQ(p.paths.getNumChildren(), 20);

    // 25 filters are cut to 20.
    restore(p, stateBlock(declaration + " <X><PATHS>" + repeat("<FILTER/>", 25) + "</PATHS></X>"));
    // The extra five filters are dropped, so the tree keeps its 20 slots.
    EXPECT_EQ(p.paths.getNumChildren(), 20);

    // A readable block with neither part applies nothing and says so.
    const auto before = savedState(p);
    // A preset load returns false when the block has neither PARAMETERS nor PATHS, and the saved
    // state stays byte for byte the same.
    EXPECT_FALSE(loadPreset(p, stateBlock(declaration + " <X><OTHER/></X>")));
    EXPECT_TRUE(savedState(p) == before);
}

TEST(State, StateLoadsDoNotEndALearn)
{
    HFTindraAudioProcessor p;
    const auto block = savedState(p);
    p.midiLearn.startLearn();
    restore(p, block);
    EXPECT_TRUE(loadPreset(p, block));
    // Learning is still waiting for a controller after both kinds of load.
    EXPECT_EQ(p.midiLearn.messageState, MidiLearnManager::State::waitingForMidi);
}

// Untrusted blocks: each is refused whole or applied whole, never crashes or hangs, and leaves a processor
// that saves a readable block and renders finite audio.
TEST(State, BadBlocksNeverLeaveTheProcessorHalfChanged)
{
    HFTindraAudioProcessor fresh;
    // A valid parameter section, so that each bad case below fails only on its own fault.
    const auto okParams = "<PARAMETERS>" + defaultParams(fresh) + "</PARAMETERS>";
    auto withLength = [](juce::MemoryBlock b, juce::uint32 length)
    {
        b.copyFrom(&length, 4, 4);
        return b;
    };
    std::string deep = "<X><PARAMETERS>";
    for (int i = 0; i < 50000; ++i)
        deep += "<D>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        bool applied;
    };
    // Cases with applied false must be refused whole. Those with true must change the state while
    // staying within its limits, for example 200000 filters are cut to 20.
    const Case cases[] = {
        {"too short", juce::MemoryBlock("VC2!\x01\0\0", 7), false},
        {"eight bytes", juce::MemoryBlock("VC2!\x01\0\0\0", 8), false},
        {"wrong magic", juce::MemoryBlock("VC3!\x04\0\0\0<X/>", 13), false},
        {"length 0", withLength(stateBlock("<X>" + okParams + "</X>"), 0), false},
        {"length past the data, text cut", withLength(stateBlock("<X>" + okParams), 1000000), false},
        {"text cut inside the paths", stateBlock("<X>" + okParams + "<PATHS><FILTER>"), false},
        {"invalid UTF-8", stateBlock("<X>" + okParams + "<PATHS><FILTER type=\"\xff\"/></PATHS></X>"), false},
        {"malformed XML", stateBlock("<X>" + okParams + "<PATHS><FILTER></PATHS></X"), false},
        {"deep nesting", stateBlock(deep), false},
        {"DTD", stateBlock("<!DOCTYPE X [<!ENTITY e \"1\">]><X>" + okParams + "</X>"), false},
        {"binary attribute", stateBlock("<X><PARAMETERS base64:v=\"-1.AAAA\"/></X>"), false},
        {"non-numeric attributes",
         stateBlock(
             R"(<X><PARAMETERS><PARAM id="mix" value="lots"/><PARAM id="morph" value=""/></PARAMETERS>)"
             R"(<PATHS><FILTER on="maybe" analog="x" type="bell"><POINT freq="high" gain="-" q="?"/>)"
             "</FILTER></PATHS></X>"),
         true},
        {"non-finite numbers",
         stateBlock(
             R"(<X><PARAMETERS><PARAM id="mix" value="nan"/><PARAM id="in_gain" value="-inf"/>)"
             R"(<PARAM id="morph" value="1e999"/></PARAMETERS><PATHS><FILTER><POINT freq="nan" gain="inf")"
             R"( q="-inf"/><POINT freq="1e300" gain="-1e300" q="0"/></FILTER></PATHS></X>)"),
         true},
        {"exponents JUCE's number reader overflows on",
         stateBlock(
             R"(<X><PARAMETERS><PARAM id="mix" value="0.7e7070000170"/><PARAM id="morph" value="1e-99999999999"/>)"
             R"(</PARAMETERS><PATHS><FILTER><POINT freq="2E+0000000000012345678901" gain="1e9999999999" q="0.5"/>)"
             "</FILTER></PATHS></X>"),
         true},
        {"integers JUCE cannot negate",
         stateBlock(
             R"(<X><PARAMETERS><MIDI_MAPPINGS><MAP cc="-2147483648" ch="-6442450944" param="mix"/>)"
             R"(</MIDI_MAPPINGS></PARAMETERS><PATHS><FILTER on="-2147483648" type="-2147483648"/></PATHS></X>)"),
         true},
        {"huge numbers of filters", stateBlock("<X><PATHS>" + repeat("<FILTER/>", 200000) + "</PATHS></X>"),
         true},
        {"huge numbers of points",
         stateBlock("<X><PATHS><FILTER>" + repeat(R"(<POINT freq="100" gain="1" q="1"/>)", 200000) +
                    "</FILTER></PATHS></X>"),
         true},
        {"huge numbers of parameters",
         stateBlock("<X><PARAMETERS>" + repeat(R"(<PARAM id="mix" value="50"/>)", 100000) +
                    "</PARAMETERS></X>"),
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool asPreset : {false, true})
        {
            HFTindraAudioProcessor p;
            // Prepared, so that processBlock below can render.
            p.prepareToPlay(48000.0, 256);
            editEverything(p);
            const auto before = savedState(p);
            const auto mappingsBefore = mappingsOf(p);

            // setStateInformation returns nothing, so only the preset path can report whether it
            // applied the block.
            bool applied = true;
            if (asPreset)
                applied = p.loadPresetData(c.block.getData(), int(c.block.getSize()));
            else
                p.setStateInformation(c.block.getData(), int(c.block.getSize()));

            if (!c.applied)
            {
                // A refused block must make loadPresetData return false.
                EXPECT_FALSE(applied && asPreset);
                // A refused block must leave the saved state identical byte for byte and the
                // mappings unchanged.
                EXPECT_TRUE(savedState(p) == before) << (asPreset ? "preset" : "state");
                EXPECT_EQ(mappingsOf(p), mappingsBefore);
            }
            else
            {
                EXPECT_TRUE(applied);
                // The processor was edited away from every value these blocks set, so an applied
                // block must change the save.
                EXPECT_FALSE(savedState(p) == before);
            }

            EXPECT_EQ(p.paths.getNumChildren(), 20);
            EXPECT_LE(snapshot(p).size(), 20u);
            const auto after = savedState(p);
            // Whatever was applied, the next save must still pass readStateBlock.
            EXPECT_NE(tindra::readStateBlock(after.getData(), int(after.getSize())), nullptr);

            for (auto* param : p.getParameters())
                EXPECT_TRUE(std::isfinite(param->getValue())) << param->getName(50);

            // A 997 Hz sine at half scale goes through the processor. Every output sample must be
            // finite, which catches NaN or infinite filter values.
            juce::AudioBuffer<float> buffer(2, 256);
            fillSine(buffer, 997.0, 48000.0, 0.5f);
            juce::MidiBuffer midi;
            p.processBlock(buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    ASSERT_TRUE(std::isfinite(buffer.getSample(ch, i)));
        }
    }
}

TEST(State, UnreadableValuesFallBackAsMissingOnes)
{
    HFTindraAudioProcessor p;
    setParam(p, "mix", 30.0f);
    setParam(p, "morph", 0.5f);
    restore(p, stateBlock(
                   R"(<X><PARAMETERS><PARAM id="mix" value="nan"/><OTHER id="morph" value="1e12345678901"/>)"
                   R"(<MIDI_MAPPINGS><MAP cc="7" ch="-2147483648" param="mix"/></MIDI_MAPPINGS></PARAMETERS>)"
                   R"(<PATHS><FILTER type="-2147483648" on="-2147483648"><POINT freq="3e0000000000000000002")"
                   R"( gain="5e12345678901" q="nan"/></FILTER></PATHS></X>)"));
    // The NaN entry falls back to mix's default of 100 instead of keeping the 30 set above.
    EXPECT_FLOAT_EQ(paramValue(p, "mix"), 100.0f) << "a value that is not a number gives the default";
    EXPECT_FLOAT_EQ(paramValue(p, "morph"), 0.0f)
        << "so does one that cannot be read, on any child naming it";
    // An out-of-range channel is read as -1, while the controller number and the parameter are
    // kept.
    EXPECT_EQ(mappingsOf(p), "7/-1/mix ");
    const auto filter = snapshot(p)[0];
    EXPECT_EQ(filter.type, int(FilterType::bell));
    EXPECT_TRUE(filter.on);
    // The exponent is 2 once its leading zeros are dropped, so the value is 3e2 = 300.
    EXPECT_FLOAT_EQ(filter.points[0].freq, 300.0f) << "leading zeros of an exponent are harmless";
    // A gain that cannot be read becomes 0.
    EXPECT_FLOAT_EQ(filter.points[0].gain, 0.0f);
    EXPECT_TRUE(std::isnan(filter.points[0].q)) << "a point's NaN is the filter bank's to handle";
}

// A save on another thread while the message thread edits: every saved block shows each edit either
// wholly or not at all.
TEST(State, SavesOnAnotherThreadNeverSeeHalfAnEdit)
{
    HFTindraAudioProcessor p;
    learnMapping(p, 1, 7, "mix");
    p.setFilterPoints(0, {FilterPoint{500.0f, 1.0f, 1.0f}});
    // stop ends the host loop, torn counts blocks that failed a check, and saves counts blocks
    // that were checked.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0}, saves{0};

    std::thread host(
        [&]
        {
            while (!stop.load())
            {
                const auto block = savedState(p);
                const auto xml = tindra::readStateBlock(block.getData(), int(block.getSize()));
                if (xml == nullptr)
                {
                    // A block that cannot be read counts as torn and is not counted as a save.
                    ++torn;
                    continue;
                }
                const auto root = juce::ValueTree::fromXml(*xml);
                // Filter 1's points all carry the same gain, and there are as many of them as that gain says.
                const auto filter = root.getChildWithName("PATHS").getChild(0);
                const double gain = filter.getChild(0).getProperty("gain");
                // Each edit writes n points with gain n, so a block is whole only if the point
                // count equals the gain. A mix of two edits would break either the count or the
                // gains.
                bool whole = filter.getNumChildren() == int(gain);
                for (const auto& point : filter)
                    whole = whole && double(point.getProperty("gain")) == gain;
                // The mapping list holds one mapping, always for controller 7.
                const auto list = root.getChildWithName("PARAMETERS").getChildWithName("MIDI_MAPPINGS");
                // Every learn in the loop maps controller 7 to mix, so a whole block holds exactly
                // one mapping, for controller 7.
                whole = whole && list.getNumChildren() == 1 && int(list.getChild(0).getProperty("cc")) == 7;
                if (!whole)
                    ++torn;
                ++saves;
            }
        });

    // The loop runs at least 3000 edits and carries on until the host has checked 200 saves, so
    // both threads truly overlap.
    for (int i = 0; i < 3000 || saves.load() < 200; ++i)
    {
        // n runs from 1 to 12.
        const int n = 1 + i % 12;
        p.setFilterPoints(0, std::vector<FilterPoint>(size_t(n), FilterPoint{500.0f, float(n), 1.0f}));
        // Channels cycle from 1 to 16. The check above expects each new learn to leave a single
        // mapping.
        learnMapping(p, 1 + i % 16, 7, "mix");
    }
    stop = true;
    host.join();

    EXPECT_GT(saves.load(), 0);
    EXPECT_EQ(torn.load(), 0) << "of " << saves.load();
}

// A restore on another thread while the message thread edits ends with a tree and a snapshot that agree.
TEST(State, RestoresOnAnotherThreadInterleaveWithEditsOnlyWhole)
{
    HFTindraAudioProcessor source;
    editEverything(source);
    const auto block = savedState(source);

    HFTindraAudioProcessor p;
    std::atomic<bool> stop{false};
    std::thread host(
        [&]
        {
            while (!stop.load())
                restore(p, block);
        });
    for (int i = 0; i < 2000; ++i)
    {
        // Gains on all 20 slots and added filters compete with the restores for the same tree.
        p.setFilterGain(i % 20, float(i % 10));
        p.addFilterWithPoint({float(100 + i), 1.0f, 1.0f});
    }
    stop = true;
    host.join();

    // Held while reading the tree and the snapshot, so both are read under the processor's own
    // state lock.
    const juce::ScopedLock lock(p.stateLock);
    EXPECT_EQ(p.paths.getNumChildren(), 20);
    // The snapshot must match the filters parsed from the tree, so no restore or edit left the two
    // apart.
    EXPECT_TRUE(sameFilters(parseFilterDefs(p.paths), snapshot(p)));
}

// The fuzzer's committed seeds are real blocks of this engine: each restores and saves back byte for byte.
// When the format changes on purpose, tests/fuzz/MakeFuzzCorpus.cpp writes them again.
TEST(State, CommittedFuzzSeedsAreCurrentSavedBlocks)
{
    // TINDRA_FUZZ_CORPUS_DIR is defined at build time. At least 5 seed files must be present.
    const auto files = juce::File(TINDRA_FUZZ_CORPUS_DIR).findChildFiles(juce::File::findFiles, false);
    ASSERT_GE(files.size(), 5);
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.getFileName());
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        HFTindraAudioProcessor p;
        // Files whose names start with "preset" go through the preset path; all others are
        // restored as full states.
        if (file.getFileName().startsWith("preset"))
        {
            EXPECT_TRUE(loadPreset(p, bytes));
            EXPECT_TRUE(savedPreset(p) == bytes);
        }
        else
        {
            restore(p, bytes);
            EXPECT_TRUE(savedState(p) == bytes);
        }
    }
}
