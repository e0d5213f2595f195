/*
 * Exercises the preset manager against real files in a temporary folder. It covers how the list is
 * built from the factory table and then the user files, loading by position, by file and by
 * stepping, saving under the preset extension, and refusing broken files without changing
 * anything. Each test writes its user presets with a distinct input gain, mostly before making the
 * manager, because the manager reads the folder when it is made or rescanned, and a save adds its
 * file to the list. Checks read two things side by side: the sound state string, for what a load
 * changed, and the stored name property, for what a host save would carry. The last test runs a
 * host-save thread against rapid loads to confirm that the name and the parameters always arrive
 * together.
 */
#include "editor/PresetManager.h"
#include "tests/EditorTestHelpers.h"
#include "resources/presets/FactoryPresetTable.h"
#include "tests/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using namespace tindra::test;

namespace
{
// Key of the state property where the manager records the current preset name; storedName reads it
// back.
const juce::Identifier presetName{"presetName"};

// A preset file written by another instance of the plug-in, told apart by its input gain.
juce::MemoryBlock userPresetBytes(float inputGainDb)
{
    // A separate processor builds the preset bytes, so writing a file never disturbs the fixture's
    // processor; the gain and the notch type make a load of these bytes visible in soundState.
    HFTindraAudioProcessor author;
    setParam(author, "in_gain", inputGainDb);
    author.setFilterType(0, int(tindra::FilterType::notch));
    return savedPreset(author);
}

juce::String storedName(HFTindraAudioProcessor& p)
{
    // The "(none)" fallback tells a property never written apart from one written as "Default".
    return p.apvts.state.getProperty(presetName, "(none)").toString();
}

// Returns the final count names of the list in order; callers pass a count no larger than the
// list.
std::vector<juce::String> lastNames(const PresetManager& m, int count)
{
    const auto names = m.getPresetNames();
    std::vector<juce::String> tail;
    for (int i = names.size() - count; i < names.size(); ++i)
        tail.push_back(names[i]);
    return tail;
}

// Every test runs on real files in a folder of its own below the temporary folder.
class PresetManagerTest : public ::testing::Test
{
protected:
    // ASSERT here aborts the test when the per-test preset folder cannot be made, since every
    // later step reads or writes in it.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }

    juce::File writeUserPreset(const juce::String& fileName, float inputGainDb)
    {
        const auto file = folder.getChildFile(fileName);
        const auto bytes = userPresetBytes(inputGainDb);
        // EXPECT rather than ASSERT because the helper returns a value; a failed write is reported
        // and the test carries on.
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    PresetManager& makeManager()
    {
        // Replaces any earlier manager; the folder is scanned here, so only files written before
        // this call are listed.
        manager = std::make_unique<PresetManager>(processor, folder);
        return *manager;
    }

    // What identifies the state a load left: the input gain, and the first filter's type and frequency.
    juce::String soundState()
    {
        // Reads filterDefs through an atomic load, the way a concurrent reader would. The result
        // joins gain, type and frequency with "|", so the default state reads "0|0|250".
        const auto defs = std::atomic_load(&processor.filterDefs);
        return juce::String(paramValue(processor, "in_gain")) + "|" + juce::String(defs->front().type) + "|" +
               juce::String(defs->front().points.front().freq);
    }

    // Declaration order matters: root and folder are initialised from temporary, and manager,
    // which holds the processor, is declared last so it is destroyed first.
    TemporaryFolder temporary;
    const juce::File root = temporary.get();
    const juce::File folder = root.getChildFile("Presets");
    HFTindraAudioProcessor processor;
    std::unique_ptr<PresetManager> manager;
};

TEST_F(PresetManagerTest, ListsTheFactoryPresetsInNumberOrderThenTheUserFilesByPath)
{
    writeUserPreset("9 Low.tndr", 1.0f);
    writeUserPreset("10 High.tndr", 2.0f);
    writeUserPreset("b.TNDR", 3.0f);
    writeUserPreset(".hidden.tndr", 4.0f);
    writeUserPreset("notes.txt", 5.0f);
    ASSERT_TRUE(folder.getChildFile("sub").createDirectory());
    ASSERT_TRUE(folder.getChildFile("sub/x.tndr").replaceWithText("x"));

    auto& m = makeManager();
    const auto names = m.getPresetNames();
    const auto& table = tindra::presets::factoryPresets();
    // Four user entries: "9 Low", "10 High", "b.TNDR" (the extension matches in any case) and
    // ".hidden". The .txt file and the file in the subfolder are not listed.
    ASSERT_EQ(names.size(), int(table.size()) + 4);
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(names[int(i)], table[i].name);
    EXPECT_EQ(names[0], "001 Vox Presence Lift");
    EXPECT_EQ(names[249], "250 Abst Draw Chaos");

    // By path in upper case, character by character: "10" before "9", not natural order.
    EXPECT_EQ(lastNames(m, 4), (std::vector<juce::String>{".hidden", "10 High", "9 Low", "b"}));
    // The 250 factory entries carry their data in memory and no file; user entries carry a file
    // and no data.
    for (size_t i = 0; i < 250; ++i)
    {
        EXPECT_NE(m.presets[i].data, nullptr);
        EXPECT_EQ(m.presets[i].file, juce::File());
    }
    // Index 251 is "10 High" because ".hidden" sorts first at 250.
    EXPECT_EQ(m.presets[251].file, folder.getChildFile("10 High.tndr"));
    EXPECT_EQ(m.presets[251].data, nullptr);

    // A new manager writes no name and has none current.
    EXPECT_EQ(m.currentPresetName, "Default");
    // -1 means no list entry is current.
    EXPECT_EQ(m.currentPresetIndex, -1);
    EXPECT_EQ(storedName(processor), "(none)");
}

TEST_F(PresetManagerTest, MakesItsFolderAndByDefaultUsesTheApplicationDataFolder)
{
    const auto nested = root.getChildFile("a/b/Presets");
    // The constructor creates every missing folder on the path, not just the last one.
    PresetManager m(processor, nested);
    EXPECT_TRUE(nested.isDirectory());

    // The tests' application-data folder lies below the temporary folder (TestMain moves the home folder
    // there), so this never touches the real one.
    const auto appData = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory);
    ASSERT_TRUE(appData.isAChildOf(juce::File::getSpecialLocation(juce::File::tempDirectory)));
    // With no folder given, the manager uses a fixed path below the application-data folder and
    // creates it.
    PresetManager inAppData(processor);
    EXPECT_EQ(inAppData.userPresetFolder,
              appData.getChildFile("Hollowfen").getChildFile("Tindra").getChildFile("Presets"));
    EXPECT_TRUE(inAppData.userPresetFolder.isDirectory());
}

TEST_F(PresetManagerTest, LoadsByPositionAndStoresTheName)
{
    writeUserPreset("Mine.tndr", 7.5f);
    auto& m = makeManager();

    m.loadPresetAt(0);
    EXPECT_EQ(m.currentPresetName, "001 Vox Presence Lift");
    EXPECT_EQ(m.currentPresetIndex, 0);
    EXPECT_EQ(storedName(processor), "001 Vox Presence Lift");
    // Factory entry 0 leaves gain 0, filter type 0 and a first point at 3500.
    EXPECT_EQ(soundState(), "0|0|3500");

    // Position 250 is the first entry after the factory table, here the only user file.
    m.loadPresetAt(250);
    EXPECT_EQ(m.currentPresetName, "Mine");
    EXPECT_EQ(m.currentPresetIndex, 250);
    EXPECT_EQ(storedName(processor), "Mine");
    EXPECT_EQ(soundState(), "7.5|6|250");

    // The name goes into the state the host saves.
    const auto xml = juce::AudioProcessor::getXmlFromBinary(savedState(processor).getData(),
                                                            int(savedState(processor).getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getChildByName("PARAMETERS")->getStringAttribute("presetName"), "Mine");

    // Positions outside 0..250 are ignored: name, position and sound all stay at "Mine".
    for (int outside : {-1, 251, 1000})
    {
        m.loadPresetAt(outside);
        EXPECT_EQ(m.currentPresetName, "Mine");
        EXPECT_EQ(m.currentPresetIndex, 250);
        EXPECT_EQ(soundState(), "7.5|6|250");
    }

    // Unlike a fresh manager, loadDefault writes "Default" into the state and resets the sound to
    // defaults.
    m.loadDefault();
    EXPECT_EQ(m.currentPresetName, "Default");
    EXPECT_EQ(m.currentPresetIndex, -1);
    EXPECT_EQ(storedName(processor), "Default");
    EXPECT_EQ(soundState(), "0|0|250");
}

TEST_F(PresetManagerTest, StepsThroughTheListWrappingAround)
{
    writeUserPreset("Mine.tndr", 7.5f);
    const auto outside = root.getChildFile("Elsewhere.tndr");
    const auto bytes = userPresetBytes(2.0f);
    ASSERT_TRUE(outside.replaceWithData(bytes.getData(), bytes.getSize()));
    auto& m = makeManager();
    // One user file, so the list holds 251 entries and last is 250.
    const int last = int(m.presets.size()) - 1;

    struct Case
    {
        const char* what;
        std::function<void()> from;
        bool next;
        int expected;
    };
    // From the default or from a file outside the list, no position is current: next goes to 0,
    // and previous wraps to the last entry.
    const std::vector<Case> cases = {
        {"next from the default", [&] { m.loadDefault(); }, true, 0},
        {"previous from the default", [&] { m.loadDefault(); }, false, last},
        {"next from the last", [&] { m.loadPresetAt(last); }, true, 0},
        {"previous from the first", [&] { m.loadPresetAt(0); }, false, last},
        {"next from the middle", [&] { m.loadPresetAt(100); }, true, 101},
        {"previous from the middle", [&] { m.loadPresetAt(100); }, false, 99},
        {"next from a file elsewhere", [&] { m.loadPresetFromFile(outside); }, true, 0},
        {"previous from a file elsewhere", [&] { m.loadPresetFromFile(outside); }, false, last},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.from();
        if (c.next)
            m.loadNext();
        else
            m.loadPrevious();
        EXPECT_EQ(m.currentPresetIndex, c.expected);
        // After a step, both the manager and the state carry the name of the entry stepped to.
        EXPECT_EQ(m.currentPresetName, m.presets[size_t(c.expected)].name);
        EXPECT_EQ(storedName(processor), m.presets[size_t(c.expected)].name);
    }
}

// The load dialog may hand back a path in other letters than the file has (Windows takes either). Here a
// link in a folder named in capitals leads to the listed file, as such a path would.
TEST_F(PresetManagerTest, FindsTheListEntryOfAFileReachedInAnotherLetterCase)
{
    const auto file = writeUserPreset("Bright.tndr", 3.0f);
    auto& m = makeManager();
    // Bright is the only user file, so its entry is the last position.
    const int entry = int(m.presets.size()) - 1;

    const auto other = root.getChildFile("PRESETS").getChildFile("BRIGHT.TNDR");
    ASSERT_TRUE(other.getParentDirectory().createDirectory());
    // A symbolic link inside a capitals-named folder gives a second path that differs from the
    // listed one only in letter case.
    ASSERT_TRUE(file.createSymbolicLink(other, true));
    ASSERT_TRUE(other.existsAsFile());
    ASSERT_TRUE(other.getFullPathName().equalsIgnoreCase(file.getFullPathName()));

    // The position is matched case-insensitively, while the displayed and stored name comes from
    // the path handed in, "BRIGHT".
    m.loadPresetFromFile(other);
    EXPECT_EQ(m.currentPresetIndex, entry);
    EXPECT_EQ(m.currentPresetName, "BRIGHT");
    EXPECT_EQ(storedName(processor), "BRIGHT");
    EXPECT_EQ(paramValue(processor, "in_gain"), 3.0f);

    // A file outside the list loads with no entry current; a file without the extension is not touched.
    const auto outside = root.getChildFile("Outside.tndr");
    const auto bytes = userPresetBytes(-6.0f);
    ASSERT_TRUE(outside.replaceWithData(bytes.getData(), bytes.getSize()));
    m.loadPresetFromFile(outside);
    EXPECT_EQ(m.currentPresetIndex, -1);
    EXPECT_EQ(m.currentPresetName, "Outside");
    EXPECT_EQ(paramValue(processor, "in_gain"), -6.0f);

    const auto wrongExtension = root.getChildFile("Outside.wav");
    ASSERT_TRUE(outside.copyFileTo(wrongExtension));
    // Loading factory entry 0 first makes any load of the wrong-extension file visible as a change
    // of name or gain.
    m.loadPresetAt(0);
    m.loadPresetFromFile(wrongExtension);
    EXPECT_EQ(m.currentPresetName, "001 Vox Presence Lift");
    EXPECT_EQ(paramValue(processor, "in_gain"), 0.0f);
}

TEST_F(PresetManagerTest, SavesUnderThePresetExtension)
{
    struct Case
    {
        const char* chosen;
        const char* written;
    };
    // A foreign extension is replaced, a missing one added, an upper-case preset extension kept,
    // and any dot counts as the start of an extension, so "My.Take" becomes "My.tndr".
    const Case cases[] = {{"Punchy.wav", "Punchy.tndr"},
                          {"Plain", "Plain.tndr"},
                          {"Loud.TNDR", "Loud.TNDR"},
                          {"My.Take", "My.tndr"}};

    auto& m = makeManager();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        // Reloading entry 4 each round makes the name current before the save "005 Vox Warm".
        m.loadPresetAt(4);
        setParam(processor, "out_gain", -3.5f);
        // The expected bytes are taken before the save, so a match shows the file holds the state
        // as it was, old name included.
        const auto expected = savedPreset(processor);

        m.savePresetToFile(folder.getChildFile(c.chosen));
        const auto written = folder.getChildFile(c.written);
        ASSERT_TRUE(written.existsAsFile());
        // When the extension was changed, nothing is written under the name that was chosen.
        if (juce::String(c.chosen) != c.written)
        {
            EXPECT_FALSE(folder.getChildFile(c.chosen).exists());
        }

        juce::MemoryBlock bytes;
        ASSERT_TRUE(written.loadFileAsData(bytes));
        EXPECT_EQ(bytes, expected);
        // The file holds the name that was current before the save.
        const auto xml = juce::AudioProcessor::getXmlFromBinary(bytes.getData(), int(bytes.getSize()));
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getChildByName("PARAMETERS")->getStringAttribute("presetName"), "005 Vox Warm");

        const auto name = written.getFileNameWithoutExtension();
        EXPECT_EQ(m.currentPresetName, name);
        EXPECT_EQ(storedName(processor), name);
        // The saved file becomes a user entry, and that entry is current.
        ASSERT_GE(m.currentPresetIndex, 250);
        EXPECT_EQ(m.presets[size_t(m.currentPresetIndex)].file, written);
    }
    // 250 factory entries plus four newly saved files.
    EXPECT_EQ(m.presets.size(), 254u);
}

TEST_F(PresetManagerTest, SavingOverAFileReplacesIt)
{
    const auto file = writeUserPreset("Over.tndr", 9.0f);
    auto& m = makeManager();
    setParam(processor, "in_gain", -9.0f);
    // Overwrites a listed file; the file reloads with the new gain and the list gains no
    // duplicate, staying at 251.
    m.savePresetToFile(file);

    m.loadDefault();
    m.loadPresetFromFile(file);
    EXPECT_EQ(paramValue(processor, "in_gain"), -9.0f);
    EXPECT_EQ(m.presets.size(), 251u);
}

TEST_F(PresetManagerTest, SavingIntoAMissingFolderChangesNothing)
{
    auto& m = makeManager();
    m.loadPresetAt(7);
    const auto missing = root.getChildFile("missing").getChildFile("Lost.tndr");

    // The save fails because the parent folder is missing; the manager does not create it, and
    // name, position and list stay unchanged.
    m.savePresetToFile(missing);
    EXPECT_FALSE(missing.getParentDirectory().exists());
    EXPECT_EQ(m.currentPresetName, "008 Vox Telephone");
    EXPECT_EQ(m.currentPresetIndex, 7);
    EXPECT_EQ(storedName(processor), "008 Vox Telephone");
    EXPECT_EQ(m.presets.size(), 250u);
}

// A preset that cannot be read, or holds no preset block, must not be shown as loaded: the settings, the
// current name and position and the stored name all stay as they were.
TEST_F(PresetManagerTest, AFailedLoadLeavesTheCurrentPresetAsItWas)
{
    struct Case
    {
        const char* fileName;
        std::function<void(const juce::File&)> spoil;
    };
    const std::vector<Case> cases = {
        {"Garbage.tndr", [](const juce::File& f) { f.replaceWithText("not a preset at all"); }},
        {"Empty.tndr", [](const juce::File& f) { f.replaceWithData("", 0); }},
        {"Broken xml.tndr",
         [](const juce::File& f)
         {
             const auto block = stateBlock("<TINDRA_STATE><PARAMETERS>");
             f.replaceWithData(block.getData(), block.getSize());
         }},
        {"Vanished.tndr", [](const juce::File& f) { f.deleteFile(); }},
        {"Huge.tndr",
         [](const juce::File& f)
         {
             // Grows the file one byte past maxPresetFileSize, so the size limit refuses it even
             // though it began as a valid preset.
             std::filesystem::resize_file(f.getFullPathName().toStdString(),
                                          std::uintmax_t(PresetManager::maxPresetFileSize + 1));
         }},
    };
    for (const auto& c : cases)
        writeUserPreset(c.fileName, 12.0f);

    // The manager is made before the files are spoiled, so all five stay listed, even the deleted
    // one.
    auto& m = makeManager();
    for (const auto& c : cases)
        c.spoil(folder.getChildFile(c.fileName));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileName);
        m.loadPresetAt(9);
        const auto before = soundState();
        // The broken entry is found by its name without the extension.
        const auto broken =
            m.getPresetNames().indexOf(juce::String(c.fileName).upToLastOccurrenceOf(".", false, false));
        ASSERT_GE(broken, 250);

        // Both load paths, by position and by file, must refuse the file and keep entry 9 as it
        // was.
        m.loadPresetAt(broken);
        EXPECT_EQ(m.currentPresetName, "010 Vox Rap");
        EXPECT_EQ(m.currentPresetIndex, 9);
        EXPECT_EQ(storedName(processor), "010 Vox Rap");
        EXPECT_EQ(soundState(), before);

        m.loadPresetFromFile(folder.getChildFile(c.fileName));
        EXPECT_EQ(m.currentPresetName, "010 Vox Rap");
        EXPECT_EQ(m.currentPresetIndex, 9);
        EXPECT_EQ(storedName(processor), "010 Vox Rap");
        EXPECT_EQ(soundState(), before);
    }
}

TEST_F(PresetManagerTest, SteppingGoesPastEntriesThatDoNotLoad)
{
    writeUserPreset("a.tndr", 1.0f);
    // b is listed at 251 between a at 250 and c at 252, but its contents no longer load.
    writeUserPreset("b.tndr", 2.0f).replaceWithText("broken");
    writeUserPreset("c.tndr", 3.0f);
    auto& m = makeManager();

    m.loadPresetAt(250);
    // From a, next skips b and lands on c; previous from c skips b and lands back on a.
    m.loadNext();
    EXPECT_EQ(m.currentPresetName, "c");
    EXPECT_EQ(paramValue(processor, "in_gain"), 3.0f);
    m.loadPrevious();
    EXPECT_EQ(m.currentPresetName, "a");
    EXPECT_EQ(paramValue(processor, "in_gain"), 1.0f);
}

TEST_F(PresetManagerTest, PresetsNeverChangeTheMidiMappings)
{
    const auto file = writeUserPreset("Mine.tndr", 4.0f);
    auto& m = makeManager();
    learnMapping(processor, 3, 21, "mix");
    learnMapping(processor, 10, 74, "morph");
    // Writes the two learned mappings into the state, so the saved-state check after each action
    // has something to compare.
    processor.midiLearn.saveToState();
    const auto mappingsText = [this]
    {
        juce::String text;
        for (const auto& mapping : processor.midiLearn.mappings)
            text << mapping.channel << "/" << mapping.cc << "/" << mapping.paramId << " ";
        return text;
    };
    const auto before = mappingsText();
    ASSERT_EQ(before, "3/21/mix 10/74/morph ");

    // Actions run in sequence, each starting from the state the previous one left.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"factory preset", [&] { m.loadPresetAt(174); }}, {"user preset", [&] { m.loadPresetAt(250); }},
        {"file", [&] { m.loadPresetFromFile(file); }},    {"next", [&] { m.loadNext(); }},
        {"previous", [&] { m.loadPrevious(); }},          {"default", [&] { m.loadDefault(); }},
    };
    for (const auto& [what, action] : actions)
    {
        SCOPED_TRACE(what);
        action();
        EXPECT_EQ(mappingsText(), before);
        const auto xml = juce::AudioProcessor::getXmlFromBinary(savedState(processor).getData(),
                                                                int(savedState(processor).getSize()));
        ASSERT_NE(xml, nullptr);
        EXPECT_EQ(xml->getChildByName("PARAMETERS")->getChildByName("MIDI_MAPPINGS")->getNumChildElements(),
                  2);
    }
}

// A user file named like a factory preset: loaded through its own entry it is current at its own
// position; a rescan finds the factory entry of that name first.
TEST_F(PresetManagerTest, AUserFileNamedLikeAFactoryPresetGivesWayOnRescan)
{
    // A user file with the same name as factory entry 4.
    writeUserPreset("005 Vox Warm.tndr", 5.0f);
    auto& m = makeManager();
    m.loadPresetAt(250);
    EXPECT_EQ(m.currentPresetIndex, 250);
    EXPECT_EQ(paramValue(processor, "in_gain"), 5.0f);

    // The rescan keeps the current name but finds the factory entry of that name first, so the
    // position moves from 250 to 4.
    m.scanPresets();
    EXPECT_EQ(m.currentPresetName, "005 Vox Warm");
    EXPECT_EQ(m.currentPresetIndex, 4);
}

// A host saving on its own thread while presets load must always see a preset together with its own
// name, never the parameters of one and the name of another.
TEST_F(PresetManagerTest, AHostSaveSeesEveryPresetWithItsOwnName)
{
    writeUserPreset("Quiet.tndr", -12.0f);
    writeUserPreset("Loud.tndr", 12.0f);
    auto& m = makeManager();
    const int loud = m.getPresetNames().indexOf("Loud");
    const int quiet = m.getPresetNames().indexOf("Quiet");
    m.loadPresetAt(quiet);

    std::atomic<bool> done{false};
    std::atomic<int> saves{0}, mismatches{0};
    std::thread host(
        [&]
        {
            // Each round takes a host save and checks that the name is "Loud" exactly when the
            // gain is positive (Loud is +12 dB, Quiet −12 dB).
            while (!done.load())
            {
                juce::MemoryBlock block;
                processor.getStateInformation(block);
                const auto xml =
                    juce::AudioProcessor::getXmlFromBinary(block.getData(), int(block.getSize()));
                const auto* parameters = xml != nullptr ? xml->getChildByName("PARAMETERS") : nullptr;
                // A save without a PARAMETERS element also counts as a mismatch.
                if (parameters == nullptr)
                {
                    ++mismatches;
                    continue;
                }
                const auto gain =
                    parameters->getChildByAttribute("id", "in_gain")->getDoubleAttribute("value");
                const auto name = parameters->getStringAttribute("presetName");
                if ((name == "Loud") != (gain > 0.0))
                    ++mismatches;
                ++saves;
            }
        });

    // Keeps alternating loads for at least 400 rounds and until the host has made 50 saves, so the
    // check never passes on too few samples.
    for (int i = 0; i < 400 || saves.load() < 50; ++i)
        m.loadPresetAt(i % 2 == 0 ? loud : quiet);
    done = true;
    host.join();
    EXPECT_EQ(mismatches.load(), 0);
}
} // namespace
