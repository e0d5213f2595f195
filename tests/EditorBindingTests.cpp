/*
 * Tests that open the plugin editor in a real desktop window and work its controls through a
 * simulated mouse, then read back the processor's parameters and filter snapshot. The
 * EditorInWindow fixture builds a processor, an editor over it, the window and the mouse, and adds
 * helpers that pick menu items, type into fields, drag upwards and check painted text. Each
 * ParameterRecorder attached to a parameter counts begin, value and end events, which shows
 * whether a control wraps its changes in a host gesture. Calls to editor->timerCallback() stand in
 * for the window's periodic refresh, which updates which controls are covered by the morph source.
 * Format functions and MIDI learn are tested without a window.
 */
#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tindra::test;
using Kind = ParameterRecorder::Kind;
using Editor = HFTindraAudioProcessorEditor;

namespace
{
// An editor open over a processor, shown as a window and driven by a mouse.
class EditorInWindow : public InWindowTest
{
protected:
    // The id must name a parameter in the processor's state; the reference lets a
    // ParameterRecorder listen to it.
    juce::RangedAudioParameter& parameter(const char* id) { return *processor.apvts.getParameter(id); }

    // Returns a copy taken from the atomically loaded snapshot, so a value read before an edit can
    // be compared with one read after it.
    tindra::FilterDef filter(int index) const
    {
        return (*std::atomic_load(&processor.filterDefs))[size_t(index)];
    }

    // Opens a selector's menu with a click and picks the item at this index.
    void choose(tindra::FilmSelector& selector, int item)
    {
        mouse.click(mouse.centreOf(selector));
        auto* menu = openMenu();
        // A fatal assertion here ends only this helper, as gtest does, so the calling test goes on
        // and reports its own failures.
        ASSERT_NE(menu, nullptr);
        chooseMenuItem(*menu, item);
    }

    // Types into a field's inline editor, opened with a double-click, and presses Return.
    void type(tindra::GreenField& field, const juce::String& text)
    {
        mouse.doubleClick(mouse.centreOf(field));
        // A double-click is what opens the inline editor; without it retype would have nothing to
        // write into.
        ASSERT_TRUE(field.isEditing());
        retype(*field.inlineEditor, text);
        field.inlineEditor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        // Return commits the text; waiting until editing ends makes the next check see the
        // committed value and a closed editor.
        ASSERT_TRUE(pumpUntil([&field] { return !field.isEditing(); }));
    }

    // The text a field shows now.
    static bool shows(tindra::GreenField& field, const juce::String& text)
    {
        // Paints the field and compares the recorded glyphs with the text, so the check is on what
        // actually reaches the screen.
        return spell(
            glyphsDrawnBy(field.getWidth(), field.getHeight(), [&](juce::Graphics& g) { field.paint(g); }),
            text);
    }

    static bool shows(tindra::FilmSelector& selector, const juce::String& text)
    {
        return spell(glyphsDrawnBy(selector.getWidth(), selector.getHeight(),
                                   [&](juce::Graphics& g) { selector.paint(g); }),
                     text);
    }

    void drag(juce::Component& c, float upwards)
    {
        // Five moves of a fifth each: with upwards = 50 the mouse ends 10, 20, 30, 40 and 50 px
        // above the centre, giving a control more than one move to report.
        const auto start = mouse.centreOf(c);
        mouse.press(start);
        for (int i = 1; i <= 5; ++i)
            mouse.dragTo(start - juce::Point<float>(0.0f, upwards * float(i) / 5.0f));
        mouse.release();
    }

    // Members are built in this order and destroyed in reverse: the processor outlives the editor
    // that refers to it, and the mouse and window go before the editor.
    HFTindraAudioProcessor processor;
    OpenEditor editor{processor};
    ShownOnDesktop shown{*editor};
    SimulatedMouse mouse{*editor};
};
} // namespace

TEST_F(EditorInWindow, KnobDragSetsItsParameterInsideOneGesture)
{
    ParameterRecorder heard(parameter("in_gain"));
    drag(editor->knobs[Editor::inputGainKnob], 50.0f);

    // At least begin, one value and end; the drag may send more values.
    ASSERT_GE(heard.events.size(), 3u);
    EXPECT_EQ(heard.events.front().kind, Kind::begin);
    EXPECT_EQ(heard.events.back().kind, Kind::end);
    EXPECT_EQ(heard.count(Kind::begin), 1);
    EXPECT_EQ(heard.count(Kind::end), 1);
    EXPECT_GE(heard.count(Kind::value), 1);
    // Upwards turns the knob up.
    EXPECT_GT(paramValue(processor, "in_gain"), 1.0f);
    // The knob's own value must follow the parameter it set, within 1e-3.
    EXPECT_NEAR(editor->knobs[Editor::inputGainKnob].getValue(), paramValue(processor, "in_gain"), 1e-3);
}

TEST_F(EditorInWindow, BypassClickIsOneCompleteGesture)
{
    ParameterRecorder heard(parameter("bypass"));
    mouse.click(mouse.centreOf(editor->bypassButton));

    // One click turns bypass from 0 to 1 and sends exactly begin, value, end.
    EXPECT_EQ(paramValue(processor, "bypass"), 1.0f);
    ASSERT_EQ(heard.events.size(), 3u);
    EXPECT_EQ(heard.events[0].kind, Kind::begin);
    EXPECT_EQ(heard.events[1].kind, Kind::value);
    EXPECT_EQ(heard.events[2].kind, Kind::end);
}

TEST_F(EditorInWindow, CoveredControlsIgnoreTheMouse)
{
    struct Case
    {
        const char* source;
        float index;
        Editor::KnobIndex knob;
        const char* id;
        bool moves;
    };
    // The source index follows the labels: 0 Manual, 1 Auto (Sync), 2 Auto (Free); the morph knob
    // works only under Manual and the free-rate knob only under Auto (Free).
    const Case cases[] = {
        {"Auto (Sync): morph knob covered", 1.0f, Editor::morphKnob, "morph", false},
        {"Auto (Free): morph knob covered", 2.0f, Editor::morphKnob, "morph", false},
        {"Manual: morph knob free", 0.0f, Editor::morphKnob, "morph", true},
        {"Manual: free-rate knob covered", 0.0f, Editor::freeRateKnob, "morph_rate_hz", false},
        {"Auto (Sync): free-rate knob covered", 1.0f, Editor::freeRateKnob, "morph_rate_hz", false},
        {"Auto (Free): free-rate knob free", 2.0f, Editor::freeRateKnob, "morph_rate_hz", true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        setParam(processor, "morph_source", c.index);
        // One refresh of the window.
        editor->timerCallback();

        // Starting at a quarter of the range leaves room above, so an upward drag that works
        // always raises the value.
        setParam(processor, c.id, processor.apvts.getParameterRange(c.id).convertFrom0to1(0.25f));
        const float before = paramValue(processor, c.id);
        ParameterRecorder heard(parameter(c.id));
        drag(editor->knobs[c.knob], 60.0f);

        // A covered knob neither moves nor opens a gesture; an uncovered one does both.
        EXPECT_EQ(paramValue(processor, c.id) > before, c.moves);
        EXPECT_EQ(heard.count(Kind::begin), c.moves ? 1 : 0);
    }
}

TEST_F(EditorInWindow, CoveredFreeRateFieldAndSyncedRateSelectorIgnoreTheMouse)
{
    // Under Manual both the free-rate field and the synced-rate selector are covered.
    setParam(processor, "morph_source", 0.0f);
    editor->timerCallback();

    const float rate = paramValue(processor, "morph_rate_hz");
    drag(editor->fields[Editor::freeRateField], 40.0f);
    EXPECT_EQ(paramValue(processor, "morph_rate_hz"), rate);

    mouse.click(mouse.centreOf(editor->selectors[Editor::syncedRateSelector]));
    // A covered selector opens no menu on a click.
    EXPECT_EQ(openMenu(), nullptr);

    // Uncovered, the same gestures work.
    setParam(processor, "morph_source", 2.0f);
    editor->timerCallback();
    drag(editor->fields[Editor::freeRateField], 40.0f);
    EXPECT_GT(paramValue(processor, "morph_rate_hz"), rate);
}

TEST_F(EditorInWindow, ChoiceSelectorsSetTheirParametersWithoutAGesture)
{
    struct Case
    {
        Editor::SelectorIndex selector;
        const char* id;
        int item;
        juce::String shown;
    };
    // The order matters: the fourth case chooses Auto (Sync), and the refresh at the start of the
    // fifth applies it, so the synced-rate selector is uncovered when it is clicked.
    const Case cases[] = {{Editor::morphSourceSelector, "morph_source", 2, "Auto (Free)"},
                          {Editor::directionSelector, "morph_direction", 1, "Ping-Pong"},
                          {Editor::easingSelector, "morph_easing", 2, "Decelerate"},
                          {Editor::morphSourceSelector, "morph_source", 1, "Auto (Sync)"},
                          {Editor::syncedRateSelector, "morph_rate_sync", 19, "1/32T"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The covers follow the source chosen before, as they do after the window's next refresh.
        editor->timerCallback();
        ParameterRecorder heard(parameter(c.id));
        choose(editor->selectors[c.selector], c.item);

        // The item's index is the choice parameter's value, e.g. item 2 sets morph_source to 2.
        EXPECT_EQ(juce::roundToInt(paramValue(processor, c.id)), c.item);
        // One value and no begin or end: a choice is a single change, not a gesture.
        EXPECT_EQ(heard.count(Kind::value), 1);
        EXPECT_EQ(heard.count(Kind::begin), 0);
        EXPECT_EQ(heard.count(Kind::end), 0);
        EXPECT_TRUE(shows(editor->selectors[c.selector], c.shown));
    }
}

TEST_F(EditorInWindow, ChoiceSetterClampsAndSelectorFollowsTheParameter)
{
    auto& rate = editor->selectors[Editor::syncedRateSelector];
    // 25 is past the last of 20 items and clamps to index 19, "1/32T"; -1 clamps to index 0, "32
    // Bars".
    rate.setIndex(25);
    EXPECT_EQ(juce::roundToInt(paramValue(processor, "morph_rate_sync")), 19);
    EXPECT_TRUE(shows(rate, "1/32T"));
    rate.setIndex(-1);
    EXPECT_EQ(juce::roundToInt(paramValue(processor, "morph_rate_sync")), 0);
    EXPECT_TRUE(shows(rate, "32 Bars"));

    // A change from the host shows at once when the selector paints.
    setParam(processor, "morph_direction", 2.0f);
    // The selector reads the parameter directly, so no refresh is needed between the host change
    // and the read.
    EXPECT_EQ(editor->selectors[Editor::directionSelector].getIndex(), 2);
    EXPECT_TRUE(shows(editor->selectors[Editor::directionSelector], "Backward"));

    // All selectors share the editor's one look-and-feel object.
    for (auto& selector : editor->selectors)
        EXPECT_EQ(&selector.getLookAndFeel(), &editor->selectorLookAndFeel);
}

TEST_F(EditorInWindow, FilterTypeSelectorSwitchesTheSelectedFilterOffOrSetsItsType)
{
    // Item 0 is "None", which switches the filter off; every other item is a filter type.
    EXPECT_EQ(editor->selectors[Editor::filterTypeSelector].items,
              juce::StringArray({"None", "Bell", "Low Shelf", "High Shelf", "Low Pass", "High Pass",
                                 "Band Pass", "Notch"}));
    mouse.click(mouse.centreOf(editor->slotButtons[2]));
    ASSERT_EQ(editor->selectedFilter, 2);
    // Switched off, the selector must show "None" whatever the stored type.
    processor.setFilterEnabled(2, false);
    EXPECT_TRUE(shows(editor->selectors[Editor::filterTypeSelector], "None"));

    // A copy of filter 3, to show that edits reach only the selected filter.
    const auto untouched = filter(3);
    // Item 7 sets the type to notch and switches the filter on.
    choose(editor->selectors[Editor::filterTypeSelector], 7);
    EXPECT_EQ(filter(2).type, int(tindra::FilterType::notch));
    EXPECT_TRUE(filter(2).on);
    EXPECT_TRUE(shows(editor->selectors[Editor::filterTypeSelector], "Notch"));

    // "None" switches the filter off but keeps its type.
    choose(editor->selectors[Editor::filterTypeSelector], 0);
    EXPECT_FALSE(filter(2).on);
    EXPECT_EQ(filter(2).type, int(tindra::FilterType::notch))
        << "the type stays for when the filter comes back";
    EXPECT_TRUE(shows(editor->selectors[Editor::filterTypeSelector], "None"));

    choose(editor->selectors[Editor::filterTypeSelector], 2);
    EXPECT_EQ(filter(2).type, int(tindra::FilterType::lowShelf));
    EXPECT_TRUE(filter(2).on);
    EXPECT_TRUE(shows(editor->selectors[Editor::filterTypeSelector], "Low Shelf"));

    // Only the selected filter changed; no parameter was touched.
    EXPECT_EQ(filter(3).type, untouched.type);
    EXPECT_EQ(filter(3).on, untouched.on);
}

TEST_F(EditorInWindow, SlotButtonsAreARadioGroupThatSelectsTheFilter)
{
    // Slot 4 is clicked twice: a second click on the lit button keeps it selected rather than
    // toggling it off.
    for (const size_t slot : {4u, 4u, 19u, 0u})
    {
        SCOPED_TRACE(slot);
        mouse.click(mouse.centreOf(editor->slotButtons[slot]));
        EXPECT_EQ(editor->selectedFilter, int(slot));
        EXPECT_EQ(editor->curveDisplay.selectedFilter, int(slot));
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(editor->slotButtons[i].getToggleState(), i == slot) << i;
    }

    // A selection made on the curve display lights its button and leaves the display's own choice alone.
    mouse.click(mouse.centreOf(editor->slotButtons[4]));
    // Calls the display's callback directly, as a click on the curve would; the editor and buttons
    // follow but the display's own selectedFilter stays 4.
    editor->curveDisplay.onFilterSelected(7);
    EXPECT_EQ(editor->selectedFilter, 7);
    EXPECT_EQ(editor->curveDisplay.selectedFilter, 4);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(editor->slotButtons[i].getToggleState(), i == 7) << i;
}

TEST_F(EditorInWindow, AnalogToggleSetsTheSelectedFiltersMode)
{
    mouse.click(mouse.centreOf(editor->slotButtons[5]));
    // The refresh brings the toggle into line with filter 5's stored analog flag before it is
    // checked.
    editor->timerCallback();
    const bool wasAnalog = filter(5).analog;
    ASSERT_EQ(editor->analogToggle.getToggleState(), wasAnalog);
    const bool neighbour = filter(6).analog;

    mouse.click(mouse.centreOf(editor->analogToggle));
    EXPECT_EQ(filter(5).analog, !wasAnalog);
    mouse.click(mouse.centreOf(editor->analogToggle));
    EXPECT_EQ(filter(5).analog, wasAnalog);
    // The neighbour's mode stays as it was through both clicks.
    EXPECT_EQ(filter(6).analog, neighbour);
}

TEST_F(EditorInWindow, QAndGainFieldsEditTheSelectedFilterThroughTheEditOperations)
{
    mouse.click(mouse.centreOf(editor->slotButtons[1]));
    // Points are written as frequency, gain and Q; with the morph position at 0 the fields show
    // the first point: 1.00 Q and 3.0 dB.
    processor.setFilterPoints(1, {{200.0f, 3.0f, 1.0f}, {2000.0f, -3.0f, 4.0f}});
    processor.currentMorphPosition.store(0.0f);
    const auto otherBefore = filter(0).points.front();
    auto& qField = editor->fields[Editor::qField];
    auto& gainField = editor->fields[Editor::gainField];
    EXPECT_TRUE(shows(qField, "1.00 Q"));
    EXPECT_TRUE(shows(gainField, "3.0 dB"));

    // The gain moves the whole path by one amount, the Q scales it by one ratio.
    type(gainField, "-3.5");
    EXPECT_FLOAT_EQ(filter(1).points[0].gain, -3.5f);
    EXPECT_FLOAT_EQ(filter(1).points[1].gain, -9.5f);
    EXPECT_TRUE(shows(gainField, "-3.5 dB"));

    // Typing 2 scales every Q by 2: 1 becomes 2 and 4 becomes 8.
    type(qField, "2");
    EXPECT_FLOAT_EQ(filter(1).points[0].q, 2.0f);
    EXPECT_FLOAT_EQ(filter(1).points[1].q, 8.0f);

    // Typed beyond the field's range: clamped to 18 before the processor hears of it.
    type(qField, "30");
    EXPECT_FLOAT_EQ(filter(1).points[0].q, 18.0f);
    EXPECT_TRUE(shows(qField, "18.00 Q"));

    // Wheel and drag go the same way.
    const float gain = filter(1).points[0].gain;
    // One wheel step adds 2.4 dB; the 10 px drag that follows adds another 2.4, which works out to
    // 0.24 dB per pixel.
    mouse.wheel(mouse.centreOf(gainField), 1.0f);
    EXPECT_NEAR(filter(1).points[0].gain, gain + 2.4f, 1e-4f);
    drag(gainField, 10.0f);
    EXPECT_NEAR(filter(1).points[0].gain, gain + 2.4f + 2.4f, 1e-3f);

    // Not-a-number reaches nothing; a text without a number reads as 0, clamped into the field's bounds.
    const auto before = filter(1).points;
    // "nan" leaves the gain untouched; "loud" reads as 0 and clamps up to the Q field's lower
    // bound of 0.1.
    type(gainField, "nan");
    EXPECT_FLOAT_EQ(filter(1).points[0].gain, before[0].gain);
    type(qField, "loud");
    EXPECT_FLOAT_EQ(filter(1).points[0].q, 0.1f);

    // Filter 0 was never selected, so its first point keeps its gain and Q.
    EXPECT_FLOAT_EQ(filter(0).points.front().gain, otherBefore.gain);
    EXPECT_FLOAT_EQ(filter(0).points.front().q, otherBefore.q);
}

TEST_F(EditorInWindow, WithoutASnapshotTheFilterControlsShowTheDefaultPoint)
{
    // An empty snapshot pointer: the controls fall back to a default point of 0.71 Q, 0.0 dB and
    // "None".
    std::atomic_store(&processor.filterDefs, std::shared_ptr<const std::vector<tindra::FilterDef>>());
    EXPECT_TRUE(shows(editor->fields[Editor::qField], "0.71 Q"));
    EXPECT_TRUE(shows(editor->fields[Editor::gainField], "0.0 dB"));
    EXPECT_TRUE(shows(editor->selectors[Editor::filterTypeSelector], "None"));
    // Publishes a snapshot again so later paints and the teardown find filter definitions.
    processor.publishFilterDefs();
}

TEST_F(EditorInWindow, ParameterFieldsSetTheirParametersWithoutAGesture)
{
    struct Case
    {
        Editor::FieldIndex field;
        const char* id;
        juce::String typed;
        float value;
        juce::String shown;
    };
    // Typed 33.33 is held as 33.3 within 1e-3, so mix is stepped to tenths while its field shows a
    // whole number; 250 clamps to 100, -30 to -24 and 0 Hz to the 0.01 Hz minimum.
    const Case cases[] = {
        {Editor::mixField, "mix", "33.33", 33.3f, "33"},
        {Editor::mixField, "mix", "250", 100.0f, "100"},
        {Editor::inputGainField, "in_gain", "-6.26", -6.26f, "-6.3"},
        {Editor::outputGainField, "out_gain", "-30", -24.0f, "-24.0"},
        {Editor::freeRateField, "morph_rate_hz", "1", 1.0f, "1.00"},
        {Editor::freeRateField, "morph_rate_hz", "0", 0.01f, "0.01"},
    };

    // Auto (Free) uncovers the free-rate field, which the last two cases type into.
    setParam(processor, "morph_source", 2.0f);
    editor->timerCallback();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id + juce::String(" ") + c.typed);
        ParameterRecorder heard(parameter(c.id));
        type(editor->fields[c.field], c.typed);
        EXPECT_NEAR(paramValue(processor, c.id), c.value, 1e-3f);
        EXPECT_TRUE(shows(editor->fields[c.field], c.shown));
        EXPECT_EQ(heard.count(Kind::value), 1);
        EXPECT_EQ(heard.count(Kind::begin), 0);
    }

    // A drag sends one value per mouse move, none inside a gesture; the free rate moves linearly.
    setParam(processor, "morph_rate_hz", 1.0f);
    ParameterRecorder heard(parameter("morph_rate_hz"));
    drag(editor->fields[Editor::freeRateField], 10.0f);
    EXPECT_EQ(heard.count(Kind::begin), 0);
    EXPECT_EQ(heard.count(Kind::end), 0);
    EXPECT_GE(heard.count(Kind::value), 2);
    // Worked number: the range is 0.01 to 40 Hz, a span of 39.99; 10 px at half a percent of the
    // span per pixel adds about 2.0, so 1 Hz ends near 3.0.
    EXPECT_NEAR(paramValue(processor, "morph_rate_hz"), 1.0f + 10.0f * 39.99f * 0.005f, 0.02f);
}

TEST_F(EditorInWindow, MorphFieldShowsTheLivePositionAndSetsTheMorphParameter)
{
    auto& morph = editor->fields[Editor::morphField];
    // The morph field is drawn without a box.
    EXPECT_FALSE(morph.drawBox);
    processor.currentMorphPosition.store(0.5f);
    EXPECT_TRUE(shows(morph, "50%"));
    // The field shows the audio's morph position times 100, rounded: 0.333 reads as 33%.
    processor.currentMorphPosition.store(0.333f);
    EXPECT_TRUE(shows(morph, "33%"));

    ParameterRecorder heard(parameter("morph"));
    type(morph, "25");
    // Typed 25 percent sets the morph parameter to 0.25.
    EXPECT_NEAR(paramValue(processor, "morph"), 0.25f, 1e-6f);
    EXPECT_EQ(heard.count(Kind::begin), 0);
    // The field shows the position the audio used, not the parameter.
    EXPECT_TRUE(shows(morph, "33%"));
}

TEST(EditorFormats, TextsOfTheFields)
{
    struct Case
    {
        std::function<juce::String(float)> format;
        float value;
        const char* text;
    };
    // Rounding cases: 12.345 dB shows one decimal, 33.3 shows as 33, and 99.6 percent rounds up to
    // 100%.
    const Case cases[] = {
        {Editor::formatQ, 0.707f, "0.71 Q"},         {Editor::formatQ, 18.0f, "18.00 Q"},
        {Editor::formatGainDb, -3.5f, "-3.5 dB"},    {Editor::formatGainDb, 0.0f, "0.0 dB"},
        {Editor::formatGainDb, 12.345f, "12.3 dB"},  {Editor::formatOneDecimal, 0.0f, "0.0"},
        {Editor::formatOneDecimal, -24.0f, "-24.0"}, {Editor::formatInteger, 100.0f, "100"},
        {Editor::formatInteger, 33.3f, "33"},        {Editor::formatTwoDecimals, 1.0f, "1.00"},
        {Editor::formatTwoDecimals, 0.01f, "0.01"},  {Editor::formatMorphPercent, 50.0f, "50%"},
        {Editor::formatMorphPercent, 99.6f, "100%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.format(c.value), c.text) << c.value;
}

TEST_F(EditorInWindow, FieldAndToggleTextsFitTheirBoxesAtEverySize)
{
    // The widest texts each field shows in use.
    processor.setFilterPoints(0, {{1000.0f, -24.0f, 18.0f}, {1000.0f, -1.4f, 10.0f}});
    setParam(processor, "in_gain", -24.0f);
    setParam(processor, "out_gain", -24.0f);
    setParam(processor, "mix", 100.0f);
    setParam(processor, "morph_rate_hz", 40.0f);

    struct Case
    {
        Editor::FieldIndex field;
        float morph;
        juce::String text;
    };
    const Case cases[] = {{Editor::qField, 0.0f, "18.00 Q"},        {Editor::gainField, 0.0f, "-24.0 dB"},
                          {Editor::gainField, 1.0f, "-1.4 dB"},     {Editor::qField, 1.0f, "10.00 Q"},
                          {Editor::inputGainField, 0.0f, "-24.0"},  {Editor::mixField, 0.0f, "100"},
                          {Editor::outputGainField, 0.0f, "-24.0"}, {Editor::morphField, 1.0f, "100%"},
                          {Editor::freeRateField, 0.0f, "40.00"}};

    // Three window sizes, all 3:2, from smallest to largest.
    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        editor->setSize(size.x, size.y);
        for (const auto& c : cases)
        {
            SCOPED_TRACE(size.toString() + " " + c.text);
            processor.currentMorphPosition.store(c.morph);
            auto& field = editor->fields[c.field];
            const auto glyphs = glyphsDrawnBy(field.getWidth(), field.getHeight(),
                                              [&](juce::Graphics& g) { field.paint(g); });
            // An assertion, so the first text cut short ends the test before its font is read.
            ASSERT_TRUE(spell(glyphs, c.text)) << "cut short at " << field.getWidth() << " pixels";
            const auto& font = glyphs.front().font;
            const float left = glyphs.front().position.x;
            // Inside the box, clear of its outline.
            EXPECT_GE(left, 3.0f);
            // Both edges keep 3 px from the box edge, where its outline is drawn.
            EXPECT_LE(left + font.getStringWidthFloat(c.text), float(field.getWidth()) - 3.0f);
            // Readable: never below 7 pixels.
            EXPECT_GE(font.getHeight(), 7.0f);
        }

        for (const bool analog : {true, false})
        {
            SCOPED_TRACE(size.toString() + (analog ? " ANALOG" : " DIGITAL"));
            // Set without notification, so only the painted label changes and no filter is edited.
            editor->analogToggle.setToggleState(analog, juce::dontSendNotification);
            const auto& toggle = editor->analogToggle;
            const auto glyphs =
                glyphsDrawnBy(toggle.getWidth(), toggle.getHeight(),
                              [&](juce::Graphics& g) { editor->analogToggle.paintButton(g, false, false); });
            EXPECT_TRUE(spell(glyphs, analog ? "ANALOG" : "DIGITAL")) << toggle.getWidth();
        }
    }
}

// While a value is typed, the inline editor shows it in the field's own bold font, made smaller only where
// its box is lower or narrower than the text; the text lies wholly within the box at every size.
TEST_F(EditorInWindow, TypedTextFitsTheInlineEditorAtEverySize)
{
    // The same widest values as the test before, so the typed text is as long as it gets.
    processor.setFilterPoints(0, {{1000.0f, -24.0f, 18.0f}});
    setParam(processor, "in_gain", -24.0f);
    setParam(processor, "out_gain", -24.0f);
    setParam(processor, "morph_rate_hz", 40.0f);
    setParam(processor, "morph_source", 2.0f); // the free-rate field uncovered

    for (const auto size :
         {juce::Point<int>(720, 480), juce::Point<int>(990, 660), juce::Point<int>(1800, 1200)})
    {
        editor->setSize(size.x, size.y);
        // Applies the new layout and the uncovered free-rate field before any field is
        // double-clicked.
        editor->timerCallback();
        for (size_t i = 0; i < editor->fields.size(); ++i)
        {
            SCOPED_TRACE(size.toString() + " field " + juce::String(int(i)));
            auto& field = editor->fields[i];
            const auto painted = glyphsDrawnBy(field.getWidth(), field.getHeight(),
                                               [&](juce::Graphics& g) { field.paint(g); });
            ASSERT_FALSE(painted.empty());
            // The font the field paints with is the reference for the inline editor's font.
            const auto fieldFont = painted.front().font;

            mouse.doubleClick(mouse.centreOf(field));
            ASSERT_TRUE(field.isEditing());
            auto& typing = *field.inlineEditor;
            const auto font = typing.getFont();
            const auto box = typing.getLocalBounds();

            EXPECT_TRUE(font.isBold());
            EXPECT_EQ(font.getTypefaceName(), fieldFont.getTypefaceName());
            // The inline font may shrink to fit its box but never grows past the field's own font;
            // 0.01 absorbs rounding.
            EXPECT_LE(font.getHeight(), fieldFont.getHeight() + 0.01f);
            EXPECT_LE(font.getHeight(), float(box.getHeight()));
            if (size.x == 1800)
            {
                // Room enough: exactly the field's own size.
                EXPECT_FLOAT_EQ(font.getHeight(), fieldFont.getHeight());
            }
            // The bounds of all typed characters must be non-empty and lie wholly inside the
            // editor's box.
            const auto text = typing.getTextBounds({0, typing.getTotalNumChars()}).getBounds();
            EXPECT_FALSE(text.isEmpty());
            EXPECT_TRUE(box.contains(text)) << "text " << text.toString() << " in " << box.toString();

            // The gain and the input gain being typed, to be looked at:
            // build/tests/snapshots/editor-typing-{gain,input}-<size>.png.
            if (i == Editor::gainField || i == Editor::inputGainField)
                writePng(editor->createComponentSnapshot(editor->getLocalBounds()),
                         juce::File(TINDRA_SNAPSHOT_DIR)
                             .getChildFile(juce::String("editor-typing-") +
                                           (i == Editor::gainField ? "gain-" : "input-") +
                                           juce::String(size.x) + "x" + juce::String(size.y) + ".png"));

            // Escape cancels the edit, so no value changes; waiting until editing ends keeps the
            // next field's double-click from meeting an open editor.
            typing.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
            ASSERT_TRUE(pumpUntil([&field] { return !field.isEditing(); }));
        }
    }
}

namespace
{
// A menu as the screen shows it: white (under a highlight, nearly), with every row's text drawn dark.
void expectWhiteMenu(juce::Component& menu)
{
    // One snapshot of the whole menu, read pixel by pixel below.
    const auto picture = menu.createComponentSnapshot(menu.getLocalBounds());
    ASSERT_FALSE(menu.getChildren().isEmpty());
    for (auto* row : menu.getChildren())
    {
        // Separators are thin rows with no text.
        if (row->getHeight() <= 12)
            continue;
        SCOPED_TRACE(row->getBounds().toString());
        // The pixel 3 px into the row at its middle height must be near white, brightness above
        // 0.9.
        EXPECT_GT(picture.getPixelAt(row->getX() + 3, row->getBounds().getCentreY()).getBrightness(), 0.9f);
        bool dark = false;
        // Scans every pixel of the row; one with brightness below 0.3 counts as drawn text.
        for (int y = row->getY(); y < row->getBottom(); ++y)
            for (int x = row->getX(); x < row->getRight(); ++x)
                dark = dark || picture.getPixelAt(x, y).getBrightness() < 0.3f;
        EXPECT_TRUE(dark) << "no text shows";
    }
}

// The menu window that is not this one: a sub-menu, which JUCE puts on the desktop but not in the modal
// stack.
juce::Component* otherMenuWindow(const juce::Component* menu)
{
    // Walks the desktop's top-level components for a visible one named "menu" other than the given
    // window.
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != menu && c->getName() == "menu" && c->isVisible())
            return c;
    return nullptr;
}
} // namespace

// The curve display's point menu is white like the selectors' menus, its "Type" sub-menu too.
TEST_F(EditorInWindow, PointMenuIsWhiteLikeEveryOtherMenu)
{
    auto& display = editor->curveDisplay;
    // Handles exist only after the display has painted, so this waits for them before aiming at
    // one.
    ASSERT_TRUE(pumpUntil([&display] { return !display.getHandles().empty(); }));
    const auto handle = display.getHandles().front();
    // A right-click on the first handle opens the point menu, whose first row names the filter.
    mouse.click(mouse.pointIn(display, {juce::roundToInt(handle.x), juce::roundToInt(handle.y)}),
                juce::ModifierKeys::rightButtonModifier);
    auto* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(&menu->getLookAndFeel(), &editor->selectorLookAndFeel);
    EXPECT_EQ(menuRows(*menu).front().text, "Filter 1");
    // Lets the menu finish painting before its pixels are read.
    pumpMessages(20);
    expectWhiteMenu(*menu);

    // "Type" opens its sub-menu in the same look.
    pressKey(*menu, juce::KeyPress::downKey);
    // The keys move the highlight onto the sub-menu row and open it; the sub-menu appears only
    // after messages run, hence the wait.
    pressKey(*menu, juce::KeyPress::rightKey);
    ASSERT_TRUE(pumpUntil([menu] { return otherMenuWindow(menu) != nullptr; }, 2000));
    auto* typeMenu = otherMenuWindow(menu);
    EXPECT_EQ(&typeMenu->getLookAndFeel(), &editor->selectorLookAndFeel);
    EXPECT_EQ(menuRows(*typeMenu).front().text, "Bell");
    pumpMessages(20);
    expectWhiteMenu(*typeMenu);

    // Both, to be looked at: build/tests/snapshots/point-menu.png.
    const auto menuArea = menu->getScreenBounds(), typeArea = typeMenu->getScreenBounds();
    // The rectangle covering both menus on screen; each snapshot is drawn at its offset inside it,
    // with dim grey filling the gaps.
    const auto both = menuArea.getUnion(typeArea);
    juce::Image picture(juce::Image::RGB, both.getWidth(), both.getHeight(), true);
    {
        juce::Graphics g(picture);
        g.fillAll(juce::Colours::dimgrey);
        g.drawImageAt(menu->createComponentSnapshot(menu->getLocalBounds()), menuArea.getX() - both.getX(),
                      menuArea.getY() - both.getY());
        g.drawImageAt(typeMenu->createComponentSnapshot(typeMenu->getLocalBounds()),
                      typeArea.getX() - both.getX(), typeArea.getY() - both.getY());
    }
    writePng(picture, juce::File(TINDRA_SNAPSHOT_DIR).getChildFile("point-menu.png"));
}

namespace
{
// Maps a controller to a parameter the way a user does: learn, move the controller, touch the control.
void learnMapping(MidiLearnManager& manager, int channel, int controller, const juce::String& parameterId)
{
    // Learn runs in two halves: the audio side sees the controller in processMidi and the timer
    // passes it to the message side, which must then be waiting for a control.
    manager.startLearn();
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(channel, controller, 64), 0);
    manager.processMidi(midi);
    manager.timerCallback();
    ASSERT_EQ(manager.messageState, MidiLearnManager::State::waitingForControl);
    // Binds the pending controller to the parameter, as touching a control would.
    manager.assignPendingTo(parameterId);
}
} // namespace

TEST(EditorMidiLearn, PresetBarEntriesStartALearnAndClearTheMappings)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    auto& manager = processor.midiLearn;

    learnMapping(manager, 3, 20, "mix");
    learnMapping(manager, 1, 7, "out_gain");
    ASSERT_EQ(manager.mappings.size(), 2u);
    // Each mapping is also stored as a child of MIDI_MAPPINGS in the state tree, so clearing must
    // empty both.
    ASSERT_EQ(processor.apvts.state.getChildWithName("MIDI_MAPPINGS").getNumChildren(), 2);

    editor->presetBar.onClearMidiMappings();
    EXPECT_TRUE(manager.mappings.empty());
    EXPECT_EQ(processor.apvts.state.getChildWithName("MIDI_MAPPINGS").getNumChildren(), 0);
    // A cleared controller moves nothing any more.
    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(3, 20, 0), 0);
    manager.processMidi(midi);
    manager.timerCallback();
    // Had the mapping survived, controller value 0 would have moved mix away from 100.
    EXPECT_FLOAT_EQ(paramValue(processor, "mix"), 100.0f);

    // Back to idle first, so the learn entry is seen starting a fresh learn on both the message
    // and the audio side.
    manager.setState(MidiLearnManager::State::idle);
    editor->presetBar.onMidiLearn();
    EXPECT_EQ(manager.messageState, MidiLearnManager::State::waitingForMidi);
    EXPECT_EQ(manager.audioState.load(), MidiLearnManager::State::waitingForMidi);
}

TEST(EditorMidiLearn, ClosingTheWindowEmptiesTheLearnSlotAndLeavesTheLearnRunning)
{
    HFTindraAudioProcessor processor;
    int calls = 0;
    {
        OpenEditor editor(processor);
        // The callback is set after the editor opens, so the single call counted comes from the
        // learn entry.
        processor.midiLearn.onStateChange = [&calls] { ++calls; };
        editor->presetBar.onMidiLearn();
        EXPECT_EQ(calls, 1);
    }
    // Once the editor is gone its callback slot is empty, yet the learn it started still waits for
    // MIDI.
    EXPECT_FALSE(processor.midiLearn.onStateChange);
    EXPECT_EQ(processor.midiLearn.messageState, MidiLearnManager::State::waitingForMidi);

    processor.midiLearn.cancelLearn();
    // With the slot empty, cancelling calls nothing and the count stays at 1.
    EXPECT_EQ(calls, 1);
}
