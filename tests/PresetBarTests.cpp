#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "StateTestHelpers.h"
#include "editor/PresetBar.h"
#include "resources/presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

using namespace tindra::test;

namespace
{
const juce::Identifier presetName{"presetName"};

// The user preset folder of a bar is the one in the application-data folder, which lies in this test
// program's own temporary home (TestMain); each test starts and ends with it empty.
juce::File userFolder()
{
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
        .getChildFile("Hollowfen/Tindra/Presets");
}

void emptyUserFolder()
{
    for (const auto& file : userFolder().findChildFiles(juce::File::findFiles, false, "*"))
        file.deleteFile();
}

// A preset file told apart by its input gain.
juce::File writePreset(const juce::File& file, float inputGainDb)
{
    HFTindraAudioProcessor author;
    setParam(author, "in_gain", inputGainDb);
    const auto bytes = savedPreset(author);
    EXPECT_TRUE(file.getParentDirectory().createDirectory());
    EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
    return file;
}

float firstFilterFreq(HFTindraAudioProcessor& p)
{
    return std::atomic_load(&p.filterDefs)->front().points.front().freq;
}

class PresetBarTest : public ::testing::Test
{
protected:
    PresetBarTest() { emptyUserFolder(); }
    ~PresetBarTest() override
    {
        bar.reset();
        emptyUserFolder();
    }

    PresetBar& makeBar()
    {
        bar = std::make_unique<PresetBar>(processor, processor.apvts);
        return *bar;
    }

    // What the combo box shows: the selected item's id (0 for none) and its text.
    juce::String shown() const
    {
        return juce::String(bar->presetCombo.getSelectedId()) + " " + bar->presetCombo.getText();
    }

    // The user picks an item of the drop-down list.
    void choose(int itemId) { bar->presetCombo.setSelectedId(itemId, juce::sendNotificationSync); }

    HFTindraAudioProcessor processor;
    std::unique_ptr<PresetBar> bar;
    TemporaryFolder elsewhere;
};

TEST_F(PresetBarTest, ListsDefaultThenEveryPresetWithItsItemId)
{
    writePreset(userFolder().getChildFile("Mine.tndr"), 2.0f);
    auto& b = makeBar();
    const auto& table = tindra::presets::factoryPresets();

    ASSERT_EQ(b.presetCombo.getNumItems(), 252);
    EXPECT_EQ(b.presetCombo.getItemText(0), "Default");
    EXPECT_EQ(b.presetCombo.getItemId(0), 1);
    for (int i = 0; i < 250; ++i)
    {
        EXPECT_EQ(b.presetCombo.getItemText(i + 1), table[size_t(i)].name);
        EXPECT_EQ(b.presetCombo.getItemId(i + 1), i + 2);
    }
    EXPECT_EQ(b.presetCombo.getItemText(251), "Mine");
    EXPECT_EQ(shown(), "1 Default");

    // Invisible buttons, pointing-hand cursors, the bar's own look-and-feels.
    for (auto* button : {&b.menuButton, &b.previousButton, &b.nextButton})
        EXPECT_TRUE(button->getButtonText().isEmpty());
    for (auto* c : std::initializer_list<juce::Component*>{&b.menuButton, &b.presetCombo, &b.previousButton,
                                                           &b.nextButton})
        EXPECT_EQ(c->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ(&b.menuButton.getLookAndFeel(), &b.burgerLookAndFeel);
    EXPECT_EQ(&b.presetCombo.getLookAndFeel(), &b.dropdownLookAndFeel);
    EXPECT_EQ(&b.previousButton.getLookAndFeel(), &b.navButtonLookAndFeel);
    EXPECT_EQ(&b.nextButton.getLookAndFeel(), &b.navButtonLookAndFeel);
    EXPECT_EQ(b.presetManager->userPresetFolder, userFolder());
}

// A new bar shows the preset whose name the state holds, as an editor opened again does.
TEST_F(PresetBarTest, ShowsThePresetNamedInTheState)
{
    writePreset(userFolder().getChildFile("Mine.tndr"), 2.0f);
    struct Case
    {
        juce::var stored;
        const char* shows;
        int index;
    };
    const Case cases[] = {
        {juce::var(), "1 Default", -1},         // never stored
        {"", "1 Default", -1},                  // empty
        {"Default", "1 Default", -1},           // after a reset
        {"005 Vox Warm", "6 005 Vox Warm", 4},  // a factory preset
        {"Mine", "252 Mine", 250},              // a user preset
        {"Outside", "0 Outside", -1},           // a file from elsewhere: its name alone
        {"005 vox warm", "0 005 vox warm", -1}, // names are told apart by case
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.toString());
        if (c.stored.isVoid())
            processor.apvts.state.removeProperty(presetName, nullptr);
        else
            processor.apvts.state.setProperty(presetName, c.stored, nullptr);
        auto& b = makeBar();
        EXPECT_EQ(shown(), c.shows);
        EXPECT_EQ(b.presetManager->currentPresetIndex, c.index);
        bar.reset();
    }
}

TEST_F(PresetBarTest, ChoosingFromTheListLoadsThePreset)
{
    auto& b = makeBar();
    choose(2);
    EXPECT_EQ(b.presetManager->currentPresetName, "001 Vox Presence Lift");
    EXPECT_EQ(firstFilterFreq(processor), 3500.0f);
    EXPECT_EQ(processor.apvts.state.getProperty(presetName).toString(), "001 Vox Presence Lift");
    EXPECT_EQ(shown(), "2 001 Vox Presence Lift");

    // The item that is already selected loads nothing again.
    setParam(processor, "in_gain", 6.0f);
    choose(2);
    EXPECT_EQ(paramValue(processor, "in_gain"), 6.0f);

    choose(1);
    EXPECT_EQ(b.presetManager->currentPresetName, "Default");
    EXPECT_EQ(paramValue(processor, "in_gain"), 0.0f);
    EXPECT_EQ(firstFilterFreq(processor), 250.0f);
}

// A listed file that no longer holds a preset is not shown as loaded: the list goes back to the preset
// that is still current.
TEST_F(PresetBarTest, ChoosingAPresetThatDoesNotLoadShowsTheCurrentOneAgain)
{
    writePreset(userFolder().getChildFile("Broken.tndr"), 2.0f);
    auto& b = makeBar();
    choose(8);
    ASSERT_EQ(shown(), "8 007 Vox De-Ess Prep");
    userFolder().getChildFile("Broken.tndr").replaceWithText("no longer a preset");

    choose(252);
    EXPECT_EQ(shown(), "8 007 Vox De-Ess Prep");
    EXPECT_EQ(b.presetManager->currentPresetName, "007 Vox De-Ess Prep");
    EXPECT_EQ(paramValue(processor, "in_gain"), 0.0f);
}

TEST_F(PresetBarTest, PreviousAndNextStepAndWrap)
{
    auto& b = makeBar();
    const auto click = [](juce::Button& button)
    {
        bool clicked = false;
        auto previous = button.onClick;
        button.onClick = [&]
        {
            previous();
            clicked = true;
        };
        button.triggerClick();
        EXPECT_TRUE(pumpUntil([&] { return clicked; }));
        button.onClick = previous;
    };

    click(b.nextButton);
    EXPECT_EQ(shown(), "2 001 Vox Presence Lift");
    click(b.previousButton);
    EXPECT_EQ(shown(), "251 250 Abst Draw Chaos");
    click(b.nextButton);
    EXPECT_EQ(shown(), "2 001 Vox Presence Lift");
    click(b.nextButton);
    EXPECT_EQ(shown(), "3 002 Vox Air Sheen");
    EXPECT_EQ(processor.apvts.state.getProperty(presetName).toString(), "002 Vox Air Sheen");

    // A file from elsewhere named like a listed preset selects that item, yet no entry is current: next
    // starts again from the first.
    b.loadChosenFile(writePreset(elsewhere.get().getChildFile("100 Mstr Bass Tighten.tndr"), 1.0f));
    EXPECT_EQ(shown(), "101 100 Mstr Bass Tighten");
    EXPECT_EQ(b.presetManager->currentPresetIndex, -1);
    click(b.nextButton);
    EXPECT_EQ(shown(), "2 001 Vox Presence Lift");
}

TEST_F(PresetBarTest, MenuCommandsResetAndReachTheMidiLearnCallbacks)
{
    auto& b = makeBar();
    int learns = 0, clears = 0;

    // Before the editor sets them, the two MIDI-learn entries do nothing.
    b.onMenuResult(PresetBar::midiLearnItem);
    b.onMenuResult(PresetBar::clearMidiMappingsItem);

    b.onMidiLearn = [&] { ++learns; };
    b.onClearMidiMappings = [&] { ++clears; };
    b.onMenuResult(PresetBar::midiLearnItem);
    EXPECT_EQ(learns, 1);
    b.onMenuResult(PresetBar::clearMidiMappingsItem);
    EXPECT_EQ(clears, 1);

    choose(30);
    b.onMenuResult(0); // dismissed
    b.onMenuResult(6);
    EXPECT_EQ(shown(), "30 029 Drum Hat Bright");
    b.onMenuResult(PresetBar::resetToDefaultItem);
    EXPECT_EQ(shown(), "1 Default");
    EXPECT_EQ(b.presetManager->currentPresetName, "Default");
    EXPECT_EQ(processor.apvts.state.getProperty(presetName).toString(), "Default");
    EXPECT_EQ(learns, 1);
    EXPECT_EQ(clears, 1);
}

TEST_F(PresetBarTest, WhatTheDialogsReturnIsLoadedOrSaved)
{
    auto& b = makeBar();
    choose(12);

    // Cancelled dialogs, a path that is no file, a file of another kind: nothing changes.
    b.loadChosenFile(juce::File());
    b.loadChosenFile(elsewhere.get());
    b.loadChosenFile(elsewhere.get().getChildFile("Missing.tndr"));
    b.saveChosenFile(juce::File());
    EXPECT_EQ(shown(), "12 011 Vox Soul RnB");

    // A file from elsewhere: loaded, shown by name with no item selected.
    b.loadChosenFile(writePreset(elsewhere.get().getChildFile("Outside.tndr"), 5.0f));
    EXPECT_EQ(shown(), "0 Outside");
    EXPECT_EQ(paramValue(processor, "in_gain"), 5.0f);

    // Saved into the user folder: listed and selected.
    b.saveChosenFile(userFolder().getChildFile("Typed"));
    EXPECT_TRUE(userFolder().getChildFile("Typed.tndr").existsAsFile());
    EXPECT_EQ(shown(), "252 Typed");

    // Saved under a factory preset's name: the factory entry of that name is selected.
    b.saveChosenFile(userFolder().getChildFile("003 Vox De-Mud.tndr"));
    EXPECT_EQ(shown(), "4 003 Vox De-Mud");

    // A save that fails changes nothing shown.
    b.saveChosenFile(elsewhere.get().getChildFile("missing/Lost.tndr"));
    EXPECT_EQ(shown(), "4 003 Vox De-Mud");
}

// The bar of an editor opened again shows what was current when the last one closed.
TEST_F(PresetBarTest, AReopenedBarShowsWhatWasCurrent)
{
    const std::vector<std::pair<const char*, std::function<void(PresetBar&)>>> actions = {
        {"1 Default", [](PresetBar& b) { b.onMenuResult(PresetBar::resetToDefaultItem); }},
        {"175 174 Rhy Quarter Wobble", [](PresetBar& b) { b.presetManager->loadPresetAt(173); }},
        {"0 Far Away", [this](PresetBar& b)
         { b.loadChosenFile(writePreset(elsewhere.get().getChildFile("Far Away.tndr"), 1.0f)); }},
    };
    for (const auto& [shows, action] : actions)
    {
        SCOPED_TRACE(shows);
        action(makeBar());
        makeBar();
        EXPECT_EQ(shown(), shows);
    }
}

// In a window: the menu and the drop-down list open on the desktop, and the dialogs run.
class PresetBarInWindow : public InWindowTest
{
protected:
    void SetUp() override
    {
        InWindowTest::SetUp();
        if (IsSkipped())
            return;
        emptyUserFolder();
        editor = std::make_unique<OpenEditor>(processor);
        (*editor)->setSize(990, 660);
        shown.emplace(**editor);
        pumpMessages(20);
    }

    void TearDown() override
    {
        InWindowTest::TearDown();
        shown.reset();
        editor.reset();
        emptyUserFolder();
    }

    PresetBar& bar() { return (*editor)->presetBar; }

    juce::Component* click(juce::Component& c)
    {
        SimulatedMouse mouse(**editor);
        mouse.click(mouse.centreOf(c));
        pumpUntil([] { return openMenu() != nullptr; }, 2000);
        return openMenu();
    }

    void closeEditor()
    {
        shown.reset();
        editor.reset();
    }

    HFTindraAudioProcessor processor;
    std::unique_ptr<OpenEditor> editor;
    std::optional<ShownOnDesktop> shown;
    TemporaryFolder elsewhere;
};

std::vector<juce::String> rowTexts(juce::Component& menu)
{
    std::vector<juce::String> texts;
    for (const auto& row : menuRows(menu))
        texts.push_back(row.text);
    return texts;
}

TEST_F(PresetBarInWindow, TheMenuButtonOpensThePresetMenu)
{
    learnMapping(processor, 1, 7, "mix");
    auto* menu = click(bar().menuButton);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->getLookAndFeel(), &bar().burgerLookAndFeel);
    const auto rows = rowTexts(*menu);
    // The separator is a row without text.
    const std::vector<juce::String> expected = {"Save Preset...",   "Load Preset...",
                                                "Reset to Default", "",
                                                "MIDI Learn...",    "Clear All MIDI Mappings"};
    EXPECT_EQ(rows, expected);
    for (const auto& row : menuRows(*menu))
        EXPECT_FALSE(row.ticked);

    // The editor wired the last entry to clear the mappings.
    chooseMenuItem(*menu, 4);
    EXPECT_TRUE(processor.midiLearn.mappings.empty());
}

TEST_F(PresetBarInWindow, AMenuResultAfterTheEditorClosedIsDropped)
{
    int learns = 0;
    bar().onMidiLearn = [&] { ++learns; };
    auto* menu = click(bar().menuButton);
    ASSERT_NE(menu, nullptr);
    for (int i = 0; i < 4; ++i)
        pressKey(*menu, juce::KeyPress::downKey);
    pressKey(*menu, juce::KeyPress::returnKey);
    closeEditor();
    EXPECT_TRUE(waitForMenuToClose(*menu));
    EXPECT_EQ(learns, 0);
    EXPECT_EQ(processor.midiLearn.messageState, MidiLearnManager::State::idle);
}

// JUCE's own dialog box, which runs where the platform has no file dialog of its own.
class FileDialog
{
public:
    static std::unique_ptr<FileDialog> findOpen()
    {
        juce::Component* found = nullptr;
        pumpUntil(
            [&]
            {
                auto& modal = *juce::ModalComponentManager::getInstance();
                for (int i = 0; i < modal.getNumModalComponents(); ++i)
                    if (auto* box = dynamic_cast<juce::FileChooserDialogBox*>(modal.getModalComponent(i)))
                        found = box;
                return found != nullptr;
            },
            3000);
        return found != nullptr ? std::make_unique<FileDialog>(*found) : nullptr;
    }

    explicit FileDialog(juce::Component& box) : dialog(&box) {}

    juce::String title() const { return dialog->getName(); }

    juce::FileBrowserComponent* browser() const { return findChild<juce::FileBrowserComponent>(*dialog); }

    // Types a file name and presses the dialog's button for it ("Open" or "Save"), or cancels.
    void answer(const juce::File& file)
    {
        browser()->setRoot(file.getParentDirectory());
        browser()->setFileName(file.getFileName());
        press(browser()->getActionVerb());
    }

    void cancel() { press("Cancel"); }

    bool waitUntilClosed() const
    {
        return pumpUntil([this] { return dialog == nullptr; });
    }

private:
    template<typename T> static T* findChild(juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<T*>(child))
                return match;
            if (auto* deeper = findChild<T>(*child))
                return deeper;
        }
        return nullptr;
    }

    void press(const juce::String& buttonText)
    {
        std::function<juce::TextButton*(juce::Component&)> find =
            [&](juce::Component& parent) -> juce::TextButton*
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* button = dynamic_cast<juce::TextButton*>(child);
                    button != nullptr && button->getButtonText() == buttonText)
                    return button;
                if (auto* deeper = find(*child))
                    return deeper;
            }
            return nullptr;
        };
        auto* button = find(*dialog);
        ASSERT_NE(button, nullptr) << buttonText;
        // The dialog enables its button once it has heard of the typed name.
        ASSERT_TRUE(pumpUntil([button] { return button->isEnabled(); })) << buttonText;
        button->triggerClick();
    }

    juce::Component::SafePointer<juce::Component> dialog;
};

TEST_F(PresetBarInWindow, TheDialogsLoadAndSaveFiles)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the platform's own file dialog would open";

    const auto file = writePreset(elsewhere.get().getChildFile("Picked.tndr"), -4.0f);
    bar().onMenuResult(PresetBar::loadPresetItem);
    auto dialog = FileDialog::findOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Load Preset");
    EXPECT_EQ(dialog->browser()->getRoot(), userFolder());
    dialog->answer(file);
    ASSERT_TRUE(dialog->waitUntilClosed());
    EXPECT_TRUE(pumpUntil([this] { return bar().presetCombo.getText() == "Picked"; }));
    EXPECT_EQ(paramValue(processor, "in_gain"), -4.0f);

    bar().onMenuResult(PresetBar::savePresetItem);
    dialog = FileDialog::findOpen();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->title(), "Save Preset");
    dialog->answer(userFolder().getChildFile("Saved Here"));
    ASSERT_TRUE(dialog->waitUntilClosed());
    EXPECT_TRUE(pumpUntil([] { return userFolder().getChildFile("Saved Here.tndr").existsAsFile(); }));
    EXPECT_TRUE(pumpUntil([this] { return bar().presetCombo.getText() == "Saved Here"; }));
    EXPECT_EQ(bar().presetCombo.getSelectedId(), 252);

    // Cancelled: nothing.
    bar().onMenuResult(PresetBar::loadPresetItem);
    dialog = FileDialog::findOpen();
    ASSERT_NE(dialog, nullptr);
    dialog->cancel();
    ASSERT_TRUE(dialog->waitUntilClosed());
    pumpMessages(20);
    EXPECT_EQ(bar().presetCombo.getText(), "Saved Here");
}

TEST_F(PresetBarInWindow, ADialogAnsweredAfterTheEditorClosedDoesNothing)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the platform's own file dialog would open";

    bar().onMenuResult(PresetBar::savePresetItem);
    auto dialog = FileDialog::findOpen();
    ASSERT_NE(dialog, nullptr);
    closeEditor();

    const auto target = userFolder().getChildFile("Too Late.tndr");
    dialog->answer(target);
    ASSERT_TRUE(dialog->waitUntilClosed());
    pumpMessages(50);
    EXPECT_FALSE(target.exists());
    EXPECT_FALSE(processor.apvts.state.hasProperty(presetName));
}

// The first preset row of an open menu: its height and the height of the text it draws.
struct DrawnItem
{
    int rowHeight = 0;
    float textHeight = 0.0f;
};

DrawnItem firstItem(juce::Component& menu)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getTitle().isNotEmpty())
        {
            const auto glyphs =
                glyphsDrawnBy(child->getWidth(), child->getHeight(),
                              [child](juce::Graphics& g) { child->paintEntireComponent(g, false); });
            EXPECT_TRUE(spell(glyphs, handler->getTitle())) << handler->getTitle();
            return {child->getHeight(), glyphs.empty() ? 0.0f : glyphs.front().font.getHeight()};
        }
    ADD_FAILURE() << "the menu has no item";
    return {};
}

// The preset list and the preset menu read at every window size: their text never falls below the
// 12 pixels of the value fields, and grows with the window to 16 pixels at full size, in rows that hold it
// with JUCE's own room for a menu row (1.3 x the text). At full size the rows keep their heights: the
// list's, the combo box's own; the menu's, JUCE's standard row.
TEST_F(PresetBarInWindow, PresetItemsReadAtEveryWindowSize)
{
    struct Case
    {
        int width;
        float textHeight;
    };
    const Case cases[] = {{720, 12.0f}, {990, 12.0f}, {1260, 12.0f}, {1440, 12.8f}, {1800, 16.0f}};
    for (const auto& c : cases)
    {
        (*editor)->setSize(c.width, c.width * 2 / 3);
        pumpMessages(20);
        for (auto* control : std::initializer_list<juce::Component*>{&bar().presetCombo, &bar().menuButton})
        {
            SCOPED_TRACE(juce::String(c.width) + (control == &bar().menuButton ? " menu" : " list"));
            auto* menu = click(*control);
            ASSERT_NE(menu, nullptr);
            const auto item = firstItem(*menu);
            EXPECT_FLOAT_EQ(item.textHeight, c.textHeight);
            EXPECT_GE(float(item.rowHeight), 1.3f * c.textHeight);
            // JUCE's standard row is its 17-pixel menu font x 1.3.
            if (c.width == 1800)
            {
                EXPECT_EQ(item.rowHeight, control == &bar().presetCombo ? bar().presetCombo.getHeight() : 22);
            }
            dismissMenu(*menu);
        }
    }
}

// The editor with the open list laid over it where the screen shows it: the list is a window of its own.
juce::Image editorWithList(juce::Component& editor, juce::Component& list)
{
    const auto editorArea = editor.getScreenBounds();
    const auto listArea = list.getScreenBounds();
    const auto all = editorArea.getUnion(listArea);
    juce::Image image(juce::Image::RGB, all.getWidth(), all.getHeight(), true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::dimgrey);
    g.drawImageAt(editor.createComponentSnapshot(editor.getLocalBounds()), editorArea.getX() - all.getX(),
                  editorArea.getY() - all.getY());
    g.drawImageAt(list.createComponentSnapshot(list.getLocalBounds()), listArea.getX() - all.getX(),
                  listArea.getY() - all.getY());
    return image;
}

// A click on the list opens it at the current preset, with every preset in list order, drawn by the
// bar's drop-down look. The picture goes to build/tests/snapshots/editor-preset-list.png to be looked at.
TEST_F(PresetBarInWindow, TheListOpensWithEveryPresetAtTheCurrentOne)
{
    writePreset(userFolder().getChildFile("My Sound.tndr"), 1.0f);
    bar().presetManager->scanPresets();
    bar().presetManager->loadPresetAt(173);
    bar().refreshPresetList();
    pumpMessages(20);

    auto* list = click(bar().presetCombo);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(&list->getLookAndFeel(), &bar().dropdownLookAndFeel);

    std::vector<juce::String> expected{"Default"};
    for (const auto& preset : tindra::presets::factoryPresets())
        expected.push_back(preset.name);
    expected.push_back("My Sound");
    EXPECT_EQ(rowTexts(*list), expected);

    // The current preset is the one item marked, and it is in view.
    for (const auto& row : menuRows(*list))
        EXPECT_EQ(row.ticked, row.text == "174 Rhy Quarter Wobble") << row.text;
    const juce::Component* current = nullptr;
    for (auto* child : list->getChildren())
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getTitle() == "174 Rhy Quarter Wobble")
            current = child;
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(list->getLocalBounds().contains(current->getBounds())) << current->getBounds().toString();

    // White rows with black text over the window.
    pumpMessages(50);
    const auto picture = editorWithList(**editor, *list);
    writePng(picture, juce::File(TINDRA_SNAPSHOT_DIR).getChildFile("editor-preset-list.png"));
    const auto listOrigin =
        list->getScreenBounds().getPosition() - (*editor)->getScreenBounds().getPosition();
    const auto corner =
        (listOrigin - (*editor)->getScreenBounds().getUnion(list->getScreenBounds()).getPosition() +
         (*editor)->getScreenBounds().getPosition());
    EXPECT_EQ(picture.getPixelAt(corner.x + 3, corner.y + list->getHeight() / 2 - 1).getBrightness() > 0.9f ||
                  picture.getPixelAt(corner.x + 3, corner.y + list->getHeight() / 2 + 3).getBrightness() >
                      0.9f,
              true);

    dismissMenu(*list);
    EXPECT_EQ(bar().presetManager->currentPresetName, "174 Rhy Quarter Wobble");
}
} // namespace
