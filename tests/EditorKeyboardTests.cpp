#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <map>

using namespace tindra::test;
using Editor = HFTindraAudioProcessorEditor;

namespace
{
// Everything a stray key press could change: parameters, filters, the preset, the selected filter, the
// learn state, and whether a menu is open.
struct WindowState
{
    std::map<juce::String, float> parameters;
    std::shared_ptr<const std::vector<tindra::FilterDef>> filters;
    juce::String preset;
    int presetIndex;
    int comboId;
    int selectedFilter;
    MidiLearnManager::State learn;
    bool menuOpen;

    bool operator==(const WindowState& other) const
    {
        return parameters == other.parameters && filters == other.filters && preset == other.preset &&
               presetIndex == other.presetIndex && comboId == other.comboId &&
               selectedFilter == other.selectedFilter && learn == other.learn && menuOpen == other.menuOpen;
    }
};

std::ostream& operator<<(std::ostream& out, const WindowState& s)
{
    out << "preset \"" << s.preset << "\" (" << s.presetIndex << ", item " << s.comboId << "), filter "
        << s.selectedFilter << ", learn " << int(s.learn) << (s.menuOpen ? ", a menu open" : "")
        << ", filters " << s.filters.get();
    for (const auto& [id, value] : s.parameters)
        out << ", " << id << " " << value;
    return out;
}

class KeysInWindow : public InWindowTest
{
protected:
    KeysInWindow() { processor.prepareToPlay(48000.0, 512); }

    WindowState state()
    {
        WindowState s;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                s.parameters[ranged->getParameterID()] = ranged->getValue();
        s.filters = std::atomic_load(&processor.filterDefs);
        s.preset = editor->presetBar.presetManager->currentPresetName;
        s.presetIndex = editor->presetBar.presetManager->currentPresetIndex;
        s.comboId = editor->presetBar.presetCombo.getSelectedId();
        s.selectedFilter = editor->selectedFilter;
        s.learn = processor.midiLearn.messageState;
        s.menuOpen = openMenu() != nullptr;
        return s;
    }

    // A key as the host hands it to the plug-in's window: to whatever holds the keyboard focus there.
    void pressKeyOnWindow(int keyCode)
    {
        editor->getPeer()->handleKeyPress(juce::KeyPress(keyCode));
        // Buttons and the combo box act on a key in a message of their own.
        pumpMessages(60);
    }

    // The keys a control that kept the focus would act on: Return presses a button or opens the list, the
    // arrows step through the list. Returns how many menus they opened (each is closed again).
    int pressStrayKeys()
    {
        int menus = 0;
        for (const int key : {juce::KeyPress::returnKey, juce::KeyPress::upKey, juce::KeyPress::downKey,
                              juce::KeyPress::returnKey})
        {
            pressKeyOnWindow(key);
            if (auto* menu = openMenu())
            {
                ++menus;
                dismissMenu(*menu);
            }
        }
        return menus;
    }

    HFTindraAudioProcessor processor;
    OpenEditor editor{processor};
    ShownOnDesktop shown{*editor};
    SimulatedMouse mouse{*editor};
};

struct ClickCase
{
    const char* name;
    juce::Component& (*control)(HFTindraAudioProcessorEditor&);
};

void PrintTo(const ClickCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClickThenKeys : public KeysInWindow, public ::testing::WithParamInterface<ClickCase>
{
};
} // namespace

// A click operates a control once; the keys that follow, which the user aimed elsewhere, change nothing.
TEST_P(ClickThenKeys, ReturnAndArrowsChangeNothing)
{
    auto& control = GetParam().control(*editor);
    ASSERT_TRUE(control.isShowing());
    mouse.click(mouse.centreOf(control));
    pumpMessages(60);
    // The menu button, the list and the selectors open a menu; the user closes it again.
    if (auto* menu = openMenu())
        dismissMenu(*menu);

    EXPECT_FALSE(control.hasKeyboardFocus(true));
    const auto before = state();
    EXPECT_EQ(pressStrayKeys(), 0);
    EXPECT_EQ(state(), before);
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfControl, ClickThenKeys,
    ::testing::Values(
        ClickCase{"FilterSlot",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.slotButtons[3]; }},
        ClickCase{"Bypass",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.bypassButton; }},
        ClickCase{"AnalogToggle",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.analogToggle; }},
        ClickCase{"PreviousPreset",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component&
                  { return e.presetBar.previousButton; }},
        ClickCase{"NextPreset",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.presetBar.nextButton; }},
        ClickCase{"PresetMenu",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.presetBar.menuButton; }},
        ClickCase{"PresetList",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component&
                  { return e.presetBar.presetCombo; }},
        ClickCase{"Selector",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component&
                  { return e.selectors[Editor::directionSelector]; }},
        ClickCase{"Knob",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component&
                  { return e.knobs[Editor::mixKnob]; }},
        ClickCase{"Field",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component&
                  { return e.fields[Editor::inputGainField]; }},
        ClickCase{"CurveDisplay",
                  [](HFTindraAudioProcessorEditor& e) -> juce::Component& { return e.curveDisplay; }}),
    [](const ::testing::TestParamInfo<ClickCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Return on the overlay's visible button ends a learn, as it always did; the overlay leaves the focus to
// no control of the window, so a second Return opens no menu.
TEST_F(KeysInWindow, ReturnOnTheLearnOverlaysOkEndsTheLearnAndNothingMore)
{
    mouse.click(mouse.centreOf(editor->presetBar.menuButton));
    auto* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    chooseMenuItem(*menu, 3); // "MIDI Learn..."
    ASSERT_NE(editor->midiLearnOverlay, nullptr);

    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 90), 0);
    processor.processBlock(buffer, midi);
    ASSERT_TRUE(pumpUntil(
        [this] { return processor.midiLearn.messageState == MidiLearnManager::State::waitingForControl; }));
    mouse.click(mouse.centreOf(editor->knobs[Editor::mixKnob]));
    ASSERT_TRUE(pumpUntil([this] { return editor->midiLearnOverlay->okButton.isVisible(); }));

    ASSERT_TRUE(editor->midiLearnOverlay->okButton.hasKeyboardFocus(false));
    pressKeyOnWindow(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([this] { return editor->midiLearnOverlay == nullptr; }));
    EXPECT_EQ(processor.midiLearn.messageState, MidiLearnManager::State::idle);
    ASSERT_EQ(processor.midiLearn.mappings.size(), 1u);

    const auto before = state();
    EXPECT_EQ(pressStrayKeys(), 0);
    EXPECT_EQ(state(), before);
}

// The value fields keep their text entry: a double-click gives the inline editor the keys, and Return
// there sets the typed value.
TEST_F(KeysInWindow, TypedKeysStillReachAFieldsInlineEditor)
{
    auto& field = editor->fields[Editor::inputGainField];
    mouse.doubleClick(mouse.centreOf(field));
    ASSERT_TRUE(field.isEditing());
    EXPECT_TRUE(field.inlineEditor->hasKeyboardFocus(false));

    field.inlineEditor->selectAll();
    for (const auto character : juce::String("-6.5"))
        editor->getPeer()->handleKeyPress(juce::KeyPress(int(character), {}, character));
    pressKeyOnWindow(juce::KeyPress::returnKey);
    ASSERT_TRUE(pumpUntil([&field] { return !field.isEditing(); }));
    EXPECT_FLOAT_EQ(paramValue(processor, "in_gain"), -6.5f);
}
