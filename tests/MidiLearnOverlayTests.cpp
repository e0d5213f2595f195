#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "StateTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <tuple>
#include <type_traits>

using namespace tindra::test;
using State = MidiLearnManager::State;
using Editor = HFTindraAudioProcessorEditor;

namespace
{
constexpr const char* waitingForMidiText = "Touch a MIDI control to begin";
constexpr const char* waitingForControlText = "Now touch a control in the plugin";

// One audio block carrying one control change, through the processor as a host delivers it.
void sendControlChange(HFTindraAudioProcessor& processor, int channel, int controller, int value)
{
    juce::AudioBuffer<float> buffer(2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(channel, controller, value), 0);
    processor.processBlock(buffer, midi);
}

// The panel's text as the overlay draws it; empty when it draws none.
std::vector<RecordingRenderer::Glyph> panelGlyphs(MidiLearnOverlay& overlay)
{
    return glyphsDrawnBy(overlay.getWidth(), overlay.getHeight(),
                         [&](juce::Graphics& g) { overlay.paint(g); });
}

using OverlayButton = juce::TextButton MidiLearnOverlay::*;

// Whether there is an overlay and it shows this text and, of its two buttons, exactly this one.
bool overlayShows(MidiLearnOverlay* overlay, const juce::String& text, OverlayButton button)
{
    return overlay != nullptr && spell(panelGlyphs(*overlay), text) &&
           overlay->okButton.isVisible() == (button == &MidiLearnOverlay::okButton) &&
           overlay->cancelButton.isVisible() == (button == &MidiLearnOverlay::cancelButton);
}

std::map<juce::String, float> parameterValues(HFTindraAudioProcessor& processor)
{
    std::map<juce::String, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
            values[ranged->getParameterID()] = ranged->getValue();
    return values;
}

juce::String savedMappings(HFTindraAudioProcessor& processor)
{
    const auto text = juce::String(blockText(savedState(processor)));
    return text.fromFirstOccurrenceOf("<MIDI_MAPPINGS", true, false)
        .upToFirstOccurrenceOf("</PARAMETERS>", false, false);
}

// An editor open over a prepared processor, shown as a window and driven by a mouse; MIDI arrives in
// audio blocks and the manager's 16 ms timer runs in the message loop that the tests pump.
class MidiLearnInWindow : public InWindowTest
{
protected:
    MidiLearnInWindow() { processor.prepareToPlay(48000.0, 512); }

    MidiLearnOverlay* overlay() const { return editor->midiLearnOverlay.get(); }

    // "MIDI Learn..." from the preset bar's menu, then a controller moved: the overlay asks for a control.
    void learnUpToControl(int channel, int controller)
    {
        editor->presetBar.onMidiLearn();
        ASSERT_TRUE(overlayShows(overlay(), waitingForMidiText, &MidiLearnOverlay::cancelButton));
        sendControlChange(processor, channel, controller, 90);
        ASSERT_TRUE(pumpUntil(
            [this]
            { return overlayShows(overlay(), waitingForControlText, &MidiLearnOverlay::cancelButton); }));
        ASSERT_EQ(manager.messageState, State::waitingForControl);
    }

    // Presses OK or Cancel and waits for the overlay to go.
    void press(juce::Button& button)
    {
        ASSERT_TRUE(button.isShowing());
        mouse.click(mouse.centreOf(button));
        ASSERT_TRUE(pumpUntil([this] { return overlay() == nullptr; }));
    }

    HFTindraAudioProcessor processor;
    MidiLearnManager& manager = processor.midiLearn;
    OpenEditor editor{processor};
    ShownOnDesktop shown{*editor};
    SimulatedMouse mouse{*editor};
};
} // namespace

TEST_F(MidiLearnInWindow, LearnsTheMixKnobFromAControlChangeAndAClick)
{
    ParameterRecorder mixHeard(*processor.apvts.getParameter("mix"));

    editor->presetBar.onMidiLearn();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getBounds(), editor->getLocalBounds());
    EXPECT_TRUE(overlay()->isShowing());
    EXPECT_TRUE(overlayShows(overlay(), waitingForMidiText, &MidiLearnOverlay::cancelButton));
    EXPECT_EQ(manager.audioState.load(), State::waitingForMidi);

    sendControlChange(processor, 1, 7, 0);
    ASSERT_TRUE(pumpUntil(
        [this] { return overlayShows(overlay(), waitingForControlText, &MidiLearnOverlay::cancelButton); }));
    EXPECT_EQ(manager.pendingCc, 7);
    EXPECT_EQ(manager.pendingChannel, 1);
    // The change that was learned moved nothing.
    EXPECT_FLOAT_EQ(paramValue(processor, "mix"), 100.0f);

    mouse.click(mouse.centreOf(editor->knobs[Editor::mixKnob]));
    ASSERT_EQ(manager.mappings.size(), 1u);
    EXPECT_EQ(manager.mappings[0].cc, 7);
    EXPECT_EQ(manager.mappings[0].channel, 1);
    EXPECT_EQ(manager.mappings[0].paramId, "mix");
    EXPECT_EQ(savedMappings(processor),
              "<MIDI_MAPPINGS><MAP cc=\"7\" ch=\"1\" param=\"mix\"/></MIDI_MAPPINGS>");

    ASSERT_TRUE(pumpUntil(
        [this] {
            return overlayShows(overlay(), "Mix is now mapped to CC 7  (Ch 1)", &MidiLearnOverlay::okButton);
        }));
    // The click picked the knob without turning it.
    EXPECT_TRUE(mixHeard.events.empty());

    press(overlay()->okButton);
    EXPECT_EQ(manager.messageState, State::idle);
    EXPECT_EQ(manager.audioState.load(), State::idle);

    sendControlChange(processor, 1, 7, 0);
    EXPECT_TRUE(pumpUntil([this] { return paramValue(processor, "mix") == 0.0f; }));
    sendControlChange(processor, 1, 7, 127);
    EXPECT_TRUE(pumpUntil([this] { return paramValue(processor, "mix") == 100.0f; }));
    // The same controller on another channel is another controller.
    sendControlChange(processor, 2, 7, 0);
    pumpMessages(60);
    EXPECT_FLOAT_EQ(paramValue(processor, "mix"), 100.0f);
}

// Every learnable control maps by a click on it, also while a cover dims it and the control itself takes
// no clicks (the morph knob and the free-rate knob under "Auto (Sync)").
TEST_F(MidiLearnInWindow, EveryLearnableControlMapsItsParameter)
{
    setParam(processor, "morph_source", 1.0f);
    editor->timerCallback();
    ASSERT_TRUE(editor->covers[Editor::morphKnobCover].isVisible());
    bool knobTakesClicks = true, childrenTakeClicks = true;
    editor->knobs[Editor::morphKnob].getInterceptsMouseClicks(knobTakesClicks, childrenTakeClicks);
    ASSERT_FALSE(knobTakesClicks);

    struct Learnable
    {
        juce::Component* control;
        const char* id;
        const char* name;
    };
    const Learnable learnables[] = {
        {&editor->knobs[Editor::morphKnob], "morph", "Morph"},
        {&editor->knobs[Editor::freeRateKnob], "morph_rate_hz", "Morph Rate (Free)"},
        {&editor->knobs[Editor::inputGainKnob], "in_gain", "Input Gain"},
        {&editor->knobs[Editor::mixKnob], "mix", "Mix"},
        {&editor->knobs[Editor::outputGainKnob], "out_gain", "Output Gain"},
        {&editor->selectors[Editor::morphSourceSelector], "morph_source", "Morph Source"},
        {&editor->selectors[Editor::directionSelector], "morph_direction", "Morph Direction"},
        {&editor->selectors[Editor::easingSelector], "morph_easing", "Morph Easing"},
        {&editor->selectors[Editor::syncedRateSelector], "morph_rate_sync", "Morph Rate (Sync)"},
        {&editor->bypassButton, "bypass", "Bypass"},
    };

    const auto before = parameterValues(processor);
    int controller = 100;
    for (const auto& learnable : learnables)
    {
        SCOPED_TRACE(learnable.id);
        ++controller;
        learnUpToControl(16, controller);
        mouse.click(mouse.centreOf(*learnable.control));
        ASSERT_FALSE(manager.mappings.empty());
        EXPECT_EQ(manager.mappings.back().cc, controller);
        EXPECT_EQ(manager.mappings.back().channel, 16);
        EXPECT_EQ(manager.mappings.back().paramId, learnable.id);
        const auto text =
            juce::String(learnable.name) + " is now mapped to CC " + juce::String(controller) + "  (Ch 16)";
        EXPECT_TRUE(pumpUntil([&] { return overlayShows(overlay(), text, &MidiLearnOverlay::okButton); }));
        press(overlay()->okButton);
    }
    EXPECT_EQ(manager.mappings.size(), std::size(learnables));
    // Picking a control never operated it: no menu opened, no knob turned, bypass not flipped.
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(parameterValues(processor), before);
}

TEST_F(MidiLearnInWindow, PlacesWithoutALearnableControlLeaveTheOverlayWaiting)
{
    manager.mappings = {{1, 1, "in_gain"}};
    manager.rebuildLookupTable();
    manager.saveToState();
    learnUpToControl(1, 9);

    const auto panel = overlay()->getPanelBounds();
    const std::pair<const char*, juce::Point<float>> places[] = {
        {"filter-type selector", mouse.centreOf(editor->selectors[Editor::filterTypeSelector])},
        {"filter slot 5", mouse.centreOf(editor->slotButtons[4])},
        {"Q field", mouse.centreOf(editor->fields[Editor::qField])},
        {"mix field", mouse.centreOf(editor->fields[Editor::mixField])},
        {"analog toggle", mouse.centreOf(editor->analogToggle)},
        {"curve display", mouse.centreOf(editor->curveDisplay)},
        {"position meter", mouse.centreOf(editor->positionMeter)},
        {"preset menu button", mouse.centreOf(editor->presetBar.menuButton)},
        {"the panel's text", panel.getCentre().toFloat().translated(0.0f, -30.0f)},
        {"the preset list, under the panel", mouse.centreOf(editor->presetBar.presetCombo)},
        {"beside every control", {12.0f, 300.0f}},
        {"just right of the mix knob", editor->knobs[Editor::mixKnob].getBounds().getTopRight().toFloat()},
    };

    const auto parametersBefore = parameterValues(processor);
    const auto snapshotBefore = std::atomic_load(&processor.filterDefs);
    const auto savedBefore = savedMappings(processor);
    for (const auto& [what, where] : places)
    {
        SCOPED_TRACE(what);
        mouse.click(where);
        pumpMessages(40);
        EXPECT_EQ(manager.messageState, State::waitingForControl);
        EXPECT_TRUE(overlayShows(overlay(), waitingForControlText, &MidiLearnOverlay::cancelButton));
        ASSERT_EQ(manager.mappings.size(), 1u);
        EXPECT_EQ(manager.mappings[0].paramId, "in_gain");
        EXPECT_EQ(openMenu(), nullptr);
    }
    // Nothing underneath heard a click: no setting, filter or selection changed.
    EXPECT_EQ(parameterValues(processor), parametersBefore);
    EXPECT_EQ(std::atomic_load(&processor.filterDefs), snapshotBefore);
    EXPECT_EQ(savedMappings(processor), savedBefore);
    EXPECT_EQ(editor->selectedFilter, 0);
    EXPECT_FALSE(editor->fields[Editor::qField].isEditing());

    // The learn still works after all that.
    mouse.click(mouse.centreOf(editor->knobs[Editor::inputGainKnob]));
    ASSERT_EQ(manager.mappings.size(), 1u);
    EXPECT_EQ(manager.mappings[0].cc, 9);
    EXPECT_EQ(manager.mappings[0].paramId, "in_gain");
}

// While waiting for MIDI only Cancel answers: clicks on controls, keys and the wheel do nothing.
TEST_F(MidiLearnInWindow, WhileWaitingForMidiOnlyCancelAnswers)
{
    editor->presetBar.onMidiLearn();
    ParameterRecorder mixHeard(*processor.apvts.getParameter("mix"));

    for (auto* control : std::initializer_list<juce::Component*>{
             &editor->knobs[Editor::mixKnob], &editor->bypassButton,
             &editor->selectors[Editor::morphSourceSelector], &editor->slotButtons[2]})
        mouse.click(mouse.centreOf(*control));
    mouse.wheel(mouse.centreOf(editor->knobs[Editor::mixKnob]), 0.5f);
    editor->getPeer()->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
    pumpMessages(60);

    EXPECT_EQ(manager.messageState, State::waitingForMidi);
    EXPECT_TRUE(overlayShows(overlay(), waitingForMidiText, &MidiLearnOverlay::cancelButton));
    EXPECT_TRUE(manager.mappings.empty());
    EXPECT_TRUE(mixHeard.events.empty());
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(editor->selectedFilter, 0);
}

namespace
{
struct EndCase
{
    const char* name;
    State state;  // the state in which the button is pressed
    bool pressOk; // OK once mapped, else Cancel
    size_t mappingsAfter;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.name;
}

class MidiLearnEndInWindow : public MidiLearnInWindow, public ::testing::WithParamInterface<EndCase>
{
};
} // namespace

// Cancel before a mapping and OK after one both end the learn and take the overlay away; only a mapping
// already made stays.
TEST_P(MidiLearnEndInWindow, TheVisibleButtonEndsTheLearn)
{
    const auto& c = GetParam();
    manager.mappings = {{1, 1, "in_gain"}};
    manager.rebuildLookupTable();
    manager.saveToState();

    editor->presetBar.onMidiLearn();
    if (c.state != State::waitingForMidi)
    {
        sendControlChange(processor, 3, 21, 64);
        ASSERT_TRUE(pumpUntil(
            [this]
            { return overlayShows(overlay(), waitingForControlText, &MidiLearnOverlay::cancelButton); }));
    }
    if (c.state == State::mapped)
    {
        mouse.click(mouse.centreOf(editor->knobs[Editor::outputGainKnob]));
        ASSERT_TRUE(pumpUntil([this] { return overlay()->okButton.isVisible(); }));
    }
    ASSERT_EQ(manager.messageState, c.state);

    auto& visible = c.pressOk ? overlay()->okButton : overlay()->cancelButton;
    auto& hidden = c.pressOk ? overlay()->cancelButton : overlay()->okButton;
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_EQ(visible.getBounds(), hidden.getBounds());
    press(visible);

    EXPECT_EQ(manager.messageState, State::idle);
    EXPECT_EQ(manager.audioState.load(), State::idle);
    EXPECT_FALSE(manager.ccCaptured.load());
    EXPECT_EQ(manager.mappings.size(), c.mappingsAfter);
    EXPECT_EQ(manager.mappings.front().paramId, "in_gain");

    // Idle again: mapped controllers drive their parameters, the learned one only if it was mapped.
    sendControlChange(processor, 1, 1, 127);
    sendControlChange(processor, 3, 21, 0);
    EXPECT_TRUE(pumpUntil([this] { return paramValue(processor, "in_gain") == 24.0f; }));
    pumpMessages(40);
    EXPECT_FLOAT_EQ(paramValue(processor, "out_gain"), c.mappingsAfter == 2 ? -24.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EachState, MidiLearnEndInWindow,
    ::testing::Values(EndCase{"CancelWhileWaitingForMidi", State::waitingForMidi, false, 1},
                      EndCase{"CancelWhileWaitingForControl", State::waitingForControl, false, 1},
                      EndCase{"OkOnceMapped", State::mapped, true, 2}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(MidiLearnOverlay, ClosingTheWindowWhileWaitingForMidiLeavesTheLearnToTheManager)
{
    HFTindraAudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    auto& manager = processor.midiLearn;

    auto editor = std::make_unique<OpenEditor>(processor);
    (*editor)->startMidiLearn();
    const juce::Component::SafePointer<MidiLearnOverlay> overlay((*editor)->midiLearnOverlay.get());
    ASSERT_NE(overlay, nullptr);
    editor.reset();

    EXPECT_EQ(overlay, nullptr);
    EXPECT_FALSE(manager.onStateChange);
    EXPECT_EQ(manager.messageState, State::waitingForMidi);
    EXPECT_EQ(manager.audioState.load(), State::waitingForMidi);

    // The learn goes on without a window: the next controller is taken over by the timer.
    sendControlChange(processor, 5, 33, 10);
    ASSERT_TRUE(pumpUntil([&] { return manager.messageState == State::waitingForControl; }));
    EXPECT_EQ(manager.pendingCc, 33);
    EXPECT_EQ(manager.pendingChannel, 5);

    // A new window opens without an overlay, and its "MIDI Learn..." starts afresh.
    OpenEditor again(processor);
    EXPECT_EQ(again->midiLearnOverlay, nullptr);
    again->presetBar.onMidiLearn();
    EXPECT_EQ(manager.messageState, State::waitingForMidi);
    EXPECT_EQ(manager.pendingCc, -1);
    ASSERT_NE(again->midiLearnOverlay, nullptr);
}

// A window closed with learn steps still posted: when they arrive they must not reach into it. The window
// lives in storage of the test's own, whose bytes are overwritten once it is destroyed, so a step that
// followed a pointer into the dead window would find garbage there and crash.
TEST(MidiLearnOverlay, StepsPostedBeforeTheWindowClosedTouchNothingOfIt)
{
    HFTindraAudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    auto& manager = processor.midiLearn;
    manager.stopTimer(); // ticked by hand below, so that the steps are known to be in flight

    const auto storage = std::make_unique<std::aligned_storage_t<sizeof(Editor), alignof(Editor)>>();
    auto* editor = new (storage.get()) Editor(processor);
    editor->startMidiLearn();
    ASSERT_TRUE(manager.onStateChange);

    // Two steps posted and not yet run: the controller taken over, and Cancel pressed.
    sendControlChange(processor, 1, 7, 64);
    manager.timerCallback();
    ASSERT_EQ(manager.messageState, State::waitingForControl);
    editor->midiLearnOverlay->onButtonClicked();
    ASSERT_EQ(manager.messageState, State::idle);

    editor->~Editor();
    std::memset(static_cast<void*>(storage.get()), 0xa5, sizeof(Editor));

    // Messages run in the order posted, so once this one has run the steps have too.
    bool flushed = false;
    juce::MessageManager::callAsync([&flushed] { flushed = true; });
    ASSERT_TRUE(pumpUntil([&flushed] { return flushed; }));

    EXPECT_FALSE(manager.onStateChange);
    EXPECT_EQ(manager.messageState, State::idle);
    EXPECT_TRUE(manager.mappings.empty());
}

// Each posted step acts on the learn state as it is when it runs.
TEST(MidiLearnOverlay, QueuedStepsActOnTheStateWhenTheyRun)
{
    HFTindraAudioProcessor processor;
    auto& manager = processor.midiLearn;
    OpenEditor editor(processor);

    editor->startMidiLearn();
    manager.cancelLearn();
    manager.startLearn();
    pumpMessages(40);
    // Both steps found a learn waiting for MIDI: the overlay stays.
    ASSERT_NE(editor->midiLearnOverlay, nullptr);
    EXPECT_TRUE(editor->midiLearnOverlay->cancelButton.isVisible());

    manager.startLearn();
    manager.cancelLearn();
    EXPECT_NE(editor->midiLearnOverlay, nullptr) << "the window changed inside the listener call";
    EXPECT_TRUE(pumpUntil([&] { return editor->midiLearnOverlay == nullptr; }));
}

TEST(MidiLearnOverlay, StatusTextFollowsTheLearnState)
{
    HFTindraAudioProcessor processor;
    auto& manager = processor.midiLearn;
    OpenEditor editor(processor);
    editor->startMidiLearn();
    auto& overlay = *editor->midiLearnOverlay;

    EXPECT_EQ(overlay.getStatusText(), waitingForMidiText);
    manager.pendingCc = 120;
    manager.pendingChannel = 16;
    manager.setState(State::waitingForControl);
    EXPECT_EQ(overlay.getStatusText(), waitingForControlText);
    manager.assignPendingTo("morph_rate_hz");
    EXPECT_EQ(overlay.getStatusText(), "Morph Rate (Free) is now mapped to CC 120  (Ch 16)");

    // Without a name function the id stands for the name.
    overlay.getParameterName = nullptr;
    EXPECT_EQ(overlay.getStatusText(), "morph_rate_hz is now mapped to CC 120  (Ch 16)");

    manager.setState(State::idle);
    EXPECT_EQ(overlay.getStatusText(), "");
}

TEST(MidiLearnOverlay, NamesComeFromTheParameters)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    EXPECT_EQ(editor->parameterNameForId("mix"), "Mix");
    EXPECT_EQ(editor->parameterNameForId("morph_rate_sync"), "Morph Rate (Sync)");
    EXPECT_EQ(editor->parameterNameForId("no_such_parameter"), "");
    EXPECT_EQ(editor->parameterNameForId(""), "");
}

// The learnable places are the bounds of ten controls, left and top edges in, right and bottom out, at
// every window size; no other control is learnable.
TEST(MidiLearnOverlay, LearnablePlacesAreTheBoundsOfTheTenControls)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    const std::pair<const juce::Component*, const char*> learnable[] = {
        {&editor->knobs[Editor::morphKnob], "morph"},
        {&editor->knobs[Editor::freeRateKnob], "morph_rate_hz"},
        {&editor->knobs[Editor::inputGainKnob], "in_gain"},
        {&editor->knobs[Editor::mixKnob], "mix"},
        {&editor->knobs[Editor::outputGainKnob], "out_gain"},
        {&editor->selectors[Editor::morphSourceSelector], "morph_source"},
        {&editor->selectors[Editor::directionSelector], "morph_direction"},
        {&editor->selectors[Editor::easingSelector], "morph_easing"},
        {&editor->selectors[Editor::syncedRateSelector], "morph_rate_sync"},
        {&editor->bypassButton, "bypass"},
    };
    std::vector<const juce::Component*> others{&editor->selectors[Editor::filterTypeSelector],
                                               &editor->analogToggle,
                                               &editor->positionMeter,
                                               &editor->curveDisplay,
                                               &editor->presetBar.presetCombo,
                                               &editor->presetBar.menuButton,
                                               &editor->presetBar.previousButton,
                                               &editor->presetBar.nextButton};
    for (auto& slot : editor->slotButtons)
        others.push_back(&slot);
    for (auto& field : editor->fields)
        others.push_back(&field);

    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        editor->setSize(size.x, size.y);
        for (const auto& [control, id] : learnable)
        {
            SCOPED_TRACE(size.toString() + " " + id);
            const auto b = control->getBounds();
            ASSERT_FALSE(b.isEmpty());
            EXPECT_EQ(editor->getParameterIdAt(b.getCentre()), id);
            EXPECT_EQ(editor->getParameterIdAt(b.getTopLeft()), id);
            EXPECT_EQ(editor->getParameterIdAt(b.getBottomRight() - juce::Point<int>(1, 1)), id);
            EXPECT_NE(editor->getParameterIdAt({b.getRight(), b.getY()}), id);
            EXPECT_NE(editor->getParameterIdAt({b.getX(), b.getBottom()}), id);
            EXPECT_EQ(editor->parameterIdAtPoint(b.getCentre()), id);
        }
        for (const auto* control : others)
            EXPECT_EQ(editor->getParameterIdAt(control->getBounds().getCentre()), "")
                << size.toString() << " " << control->getBounds().toString();
        EXPECT_EQ(editor->getParameterIdAt({-1, -1}), "");
    }
}

namespace
{
struct OverlayGeometry
{
    int width, height;
    juce::Rectangle<int> panel;
    juce::Point<int> buttons;
    float openingFontHeight; // max(14, 0.018 x width)
    float textHeight;
    juce::Rectangle<int> textArea;
};

void PrintTo(const OverlayGeometry& c, std::ostream* out)
{
    *out << c.width << " x " << c.height;
}

class MidiLearnOverlayGeometry : public ::testing::TestWithParam<OverlayGeometry>
{
};
} // namespace

TEST_P(MidiLearnOverlayGeometry, PanelButtonsAndTextFitTheWindow)
{
    const auto& c = GetParam();
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    editor->setSize(c.width, c.height);
    editor->startMidiLearn();
    auto& overlay = *editor->midiLearnOverlay;

    EXPECT_EQ(overlay.getBounds(), juce::Rectangle<int>(0, 0, c.width, c.height));
    EXPECT_EQ(overlay.getPanelBounds(), c.panel);
    const juce::Rectangle<int> buttonArea(c.buttons.x, c.buttons.y, 110, 30);
    EXPECT_EQ(overlay.cancelButton.getBounds(), buttonArea);
    EXPECT_EQ(overlay.okButton.getBounds(), buttonArea);
    EXPECT_NEAR(overlay.font.getHeight(), c.openingFontHeight, 1e-4f);

    // The longest text: the longest name and three-digit controller and two-digit channel numbers.
    processor.midiLearn.pendingCc = 127;
    processor.midiLearn.pendingChannel = 16;
    processor.midiLearn.setState(State::waitingForControl);
    processor.midiLearn.assignPendingTo("morph_rate_sync");
    for (const auto state : {State::waitingForMidi, State::waitingForControl, State::mapped})
    {
        processor.midiLearn.messageState = state;
        const auto text = overlay.getStatusText();
        SCOPED_TRACE(text);
        const auto glyphs = panelGlyphs(overlay);
        ASSERT_TRUE(spell(glyphs, text)) << "cut short";
        EXPECT_NEAR(glyphs.front().font.getHeight(), c.textHeight, 1e-4f);
        for (const auto& glyph : glyphs)
        {
            // Glyph origins lie on the baseline: inside the text area, clear of the buttons' strip.
            // (A text squeezed to the area's width starts on its edge, give or take rounding.)
            EXPECT_GE(glyph.position.x, float(c.textArea.getX()) - 0.01f);
            EXPECT_LE(glyph.position.x, float(c.textArea.getRight()));
            EXPECT_GT(glyph.position.y, float(c.textArea.getY()));
            EXPECT_LE(glyph.position.y, float(c.textArea.getBottom()));
        }
    }

    // Resizing keeps the overlay over the whole window and the buttons in the panel.
    editor->setSize(c.height == 480 ? 1800 : 720, c.height == 480 ? 1200 : 480);
    EXPECT_EQ(overlay.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE(overlay.getPanelBounds().contains(overlay.cancelButton.getBounds()));
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, MidiLearnOverlayGeometry,
    ::testing::Values(
        OverlayGeometry{1800, 1200, {580, 72, 640, 200}, {845, 228}, 32.4f, 22.0f, {604, 88, 592, 124}},
        OverlayGeometry{990, 660, {223, 39, 544, 120}, {440, 115}, 17.82f, 19.2f, {247, 55, 496, 44}},
        OverlayGeometry{720, 480, {162, 28, 396, 120}, {305, 104}, 14.0f, 19.2f, {186, 44, 348, 44}}));

TEST(MidiLearnOverlay, DimsTheWindowAndDrawsADarkOutlinedPanel)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    editor->startMidiLearn();
    auto& overlay = *editor->midiLearnOverlay;
    const auto panel = overlay.getPanelBounds();

    juce::Image canvas(juce::Image::ARGB, overlay.getWidth(), overlay.getHeight(), true);
    {
        juce::Graphics g(canvas);
        overlay.paint(g);
    }
    // Black at 72 % over the window outside the panel, the panel opaque dark grey.
    EXPECT_EQ(canvas.getPixelAt(5, 5).getARGB(), 0xb8000000u);
    EXPECT_EQ(canvas.getPixelAt(overlay.getWidth() - 5, overlay.getHeight() - 5).getARGB(), 0xb8000000u);
    EXPECT_EQ(canvas.getPixelAt(panel.getX() + 12, panel.getCentreY()).getARGB(), 0xff1c1c1cu);
    // A faint light outline on the panel's edge.
    const auto edge = canvas.getPixelAt(panel.getX(), panel.getCentreY());
    EXPECT_GT(edge.getBrightness(), juce::Colour(0xff1c1c1cu).getBrightness());
    EXPECT_LT(edge.getBrightness(), 0.6f);

    for (auto* button : {&overlay.okButton, &overlay.cancelButton})
    {
        EXPECT_EQ(button->getName(), button->getButtonText());
        EXPECT_EQ(button->findColour(juce::TextButton::buttonColourId), juce::Colours::white);
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOffId), juce::Colours::black);
        EXPECT_EQ(button->findColour(juce::TextButton::textColourOnId), juce::Colours::black);
        EXPECT_EQ(button->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
        EXPECT_EQ(button->getParentComponent(), &overlay);
    }
    EXPECT_EQ(overlay.okButton.getButtonText(), "OK");
    EXPECT_EQ(overlay.cancelButton.getButtonText(), "Cancel");
}

namespace
{
// An overlay on its own, shown as a window, over a manager waiting for a control, with a control that
// answers "mix" at every place; so every place it refuses, it refuses for its own reasons.
class OverlayAloneInWindow : public InWindowTest
{
protected:
    OverlayAloneInWindow()
    {
        manager.stopTimer();
        manager.startLearn();
        manager.pendingCc = 7;
        manager.pendingChannel = 1;
        manager.setState(State::waitingForControl);
        overlay.setSize(990, 660);
    }

    void clickAt(juce::Point<int> p) { mouse.click(p.toFloat()); }

    HFTindraAudioProcessor processor;
    MidiLearnManager& manager = processor.midiLearn;
    MidiLearnOverlay overlay{manager, [](juce::Point<int>) { return juce::String("mix"); },
                             [](const juce::String&) { return juce::String("Mix"); }};
    ShownOnDesktop shown{overlay};
    SimulatedMouse mouse{overlay};
};
} // namespace

TEST_F(OverlayAloneInWindow, ClicksInThePanelPickNothing)
{
    const auto panel = overlay.getPanelBounds();
    ASSERT_EQ(panel, juce::Rectangle<int>(223, 39, 544, 120));
    for (const auto inside : {panel.getTopLeft(), panel.getBottomRight() - juce::Point<int>(1, 1),
                              panel.getCentre(), juce::Point<int>(panel.getRight() - 1, panel.getY())})
    {
        clickAt(inside);
        EXPECT_TRUE(manager.mappings.empty()) << inside.toString();
        EXPECT_EQ(manager.messageState, State::waitingForControl);
    }

    // One pixel outside the panel, at each of its four edges, a click picks the control there.
    for (const auto outside :
         {panel.getTopLeft() - juce::Point<int>(1, 0), panel.getTopLeft() - juce::Point<int>(0, 1),
          juce::Point<int>(panel.getRight(), panel.getY()),
          juce::Point<int>(panel.getX(), panel.getBottom())})
    {
        SCOPED_TRACE(outside.toString());
        manager.mappings.clear();
        manager.setState(State::waitingForControl);
        clickAt(outside);
        ASSERT_EQ(manager.mappings.size(), 1u);
        EXPECT_EQ(manager.mappings[0].paramId, "mix");
        EXPECT_EQ(manager.messageState, State::mapped);
    }
}

TEST_F(OverlayAloneInWindow, ClicksPickOnlyWhileAControlIsAwaited)
{
    for (const auto state : {State::idle, State::waitingForMidi, State::mapped})
    {
        manager.setState(state);
        clickAt({20, 400});
        EXPECT_TRUE(manager.mappings.empty()) << int(state);
        EXPECT_EQ(manager.messageState, state);
    }

    // Without a way to find controls, or without a pending controller, nothing is picked either.
    manager.setState(State::waitingForControl);
    overlay.getParameterIdAt = nullptr;
    clickAt({20, 400});
    EXPECT_TRUE(manager.mappings.empty());
    overlay.getParameterIdAt = [](juce::Point<int>) { return juce::String("mix"); };
    manager.pendingCc = -1;
    clickAt({20, 400});
    EXPECT_TRUE(manager.mappings.empty());
    EXPECT_EQ(manager.messageState, State::waitingForControl);
}

// The buttons follow the state each time they are updated: Cancel while a mapping is awaited, OK once it
// is made, neither when idle.
TEST(MidiLearnOverlay, ButtonsFollowTheState)
{
    HFTindraAudioProcessor processor;
    auto& manager = processor.midiLearn;
    MidiLearnOverlay overlay(manager, {}, {});
    overlay.setSize(720, 480);
    const std::tuple<State, bool, bool> expected[] = {{State::idle, false, false},
                                                      {State::waitingForMidi, false, true},
                                                      {State::waitingForControl, false, true},
                                                      {State::mapped, true, false},
                                                      {State::idle, false, false}};
    for (const auto& [state, ok, cancel] : expected)
    {
        manager.setState(state);
        overlay.updateButtons();
        EXPECT_EQ(overlay.okButton.isVisible(), ok) << int(state);
        EXPECT_EQ(overlay.cancelButton.isVisible(), cancel) << int(state);
        EXPECT_EQ(overlay.okButton.getBounds(), juce::Rectangle<int>(305, 104, 110, 30));
    }
}
