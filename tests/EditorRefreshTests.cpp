/*
 * Tests that the editor's timer-driven refresh keeps the covers, the morph knob's mouse handling,
 * the slot buttons and the analog toggle in step with the processor's parameters and filter
 * snapshot. It also checks that the knobs and the bypass button are bound to their parameters, and
 * that the background paints as expected. Each test gets a fresh processor and an editor opened
 * over it through OpenEditor. Tests either pump messages so the editor's own timer fires, or call
 * timerCallback directly for one synchronous refresh. Paint checks call paint on an offscreen
 * image, so child components stay out of the picture.
 */
#include "EditorTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

using namespace tindra::test;
using Editor = HFTindraAudioProcessorEditor;

namespace
{
// The processor is declared before the editor, so it is built first and destroyed last. The
// OpenEditor member therefore closes its editor while the processor it refers to is still alive.
class EditorRefresh : public ::testing::Test
{
protected:
    HFTindraAudioProcessor processor;
    OpenEditor editor{processor};
};

// The editor's own painting alone, without its children.
juce::Image paintedBackground(HFTindraAudioProcessorEditor& editor)
{
    // The canvas starts cleared to transparent, so any pixel that paint leaves alone stays
    // transparent rather than taking some colour.
    juce::Image canvas(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(canvas);
    editor.paint(g);
    return canvas;
}
} // namespace

// No refresh has run yet, so every cover is still showing. Only the two knob covers draw an
// ellipse; the other two covers are plain rectangles.
TEST_F(EditorRefresh, BeforeTheFirstRefreshAllCoversShowAndTheMorphKnobTakesTheMouse)
{
    for (auto& cover : editor->covers)
        EXPECT_TRUE(cover.isVisible());
    EXPECT_TRUE(editor->covers[Editor::freeRateKnobCover].ellipse);
    EXPECT_TRUE(editor->covers[Editor::morphKnobCover].ellipse);
    EXPECT_FALSE(editor->covers[Editor::syncedRateCover].ellipse);
    EXPECT_FALSE(editor->covers[Editor::freeRateFieldCover].ellipse);

    bool takesClicks = false, childrenTakeClicks = false;
    editor->knobs[Editor::morphKnob].getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
    EXPECT_TRUE(takesClicks);
    // The timer runs at 33 ms, which is about thirty refreshes a second.
    EXPECT_TRUE(editor->isTimerRunning());
    EXPECT_EQ(editor->getTimerInterval(), 33);
}

TEST_F(EditorRefresh, CoversAndTheMorphKnobFollowTheMorphSource)
{
    struct Case
    {
        const char* source;
        float index;
        bool syncedRateCovered, freeRateCovered, morphKnobCovered;
    };
    // The morph_source indices are 0 Manual, 1 Auto (Sync) and 2 Auto (Free). Each source leaves
    // exactly one of the three cover groups visible or hidden as listed. The last row returns to
    // Manual to show that covers come back, not only go away.
    const Case cases[] = {{"Manual", 0.0f, true, true, false},
                          {"Auto (Sync)", 1.0f, false, true, true},
                          {"Auto (Free)", 2.0f, true, false, true},
                          {"Manual again", 0.0f, true, true, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        setParam(processor, "morph_source", c.index);
        // The window's own 33 ms refresh picks the change up, as it does for automation or MIDI.
        pumpMessages(150);

        EXPECT_EQ(editor->covers[Editor::syncedRateCover].isVisible(), c.syncedRateCovered);
        EXPECT_EQ(editor->covers[Editor::freeRateKnobCover].isVisible(), c.freeRateCovered);
        EXPECT_EQ(editor->covers[Editor::freeRateFieldCover].isVisible(), c.freeRateCovered);
        EXPECT_EQ(editor->covers[Editor::morphKnobCover].isVisible(), c.morphKnobCovered);

        bool takesClicks = false, childrenTakeClicks = false;
        editor->knobs[Editor::morphKnob].getInterceptsMouseClicks(takesClicks, childrenTakeClicks);
        // A covered morph knob intercepts no clicks for itself or its children; an uncovered one
        // takes both.
        EXPECT_EQ(takesClicks, !c.morphKnobCovered);
        EXPECT_EQ(childrenTakeClicks, !c.morphKnobCovered);
    }
}

TEST_F(EditorRefresh, VisibleCoverCatchesTheClickMeantForTheControlBeneath)
{
    // getComponentAt finds nothing on an invisible component, so the editor must be shown before
    // hit-testing.
    editor->setVisible(true);
    setParam(processor, "morph_source", 1.0f); // the free-rate knob is covered
    // A direct call applies the new source at once, without waiting for the timer.
    editor->timerCallback();
    const auto knobCentre = editor->knobs[Editor::freeRateKnob].getBounds().getCentre();
    EXPECT_EQ(editor->getComponentAt(knobCentre), &editor->covers[Editor::freeRateKnobCover]);
    // The whole rectangle catches clicks, also the corner outside the drawn ellipse.
    const auto corner =
        editor->covers[Editor::freeRateKnobCover].getBounds().getTopLeft() + juce::Point<int>(1, 1);
    EXPECT_EQ(editor->getComponentAt(corner), &editor->covers[Editor::freeRateKnobCover]);

    setParam(processor, "morph_source", 2.0f);
    editor->timerCallback();
    // Under Auto (Free) the cover hides, and the same point now hits the knob itself.
    EXPECT_EQ(editor->getComponentAt(knobCentre), &editor->knobs[Editor::freeRateKnob]);
}

TEST_F(EditorRefresh, ExactlyTheSelectedSlotIsLit)
{
    // A fresh editor selects slot 0, and exactly one of the 20 slot buttons is lit.
    EXPECT_EQ(editor->selectedFilter, 0);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(editor->slotButtons[i].getToggleState(), i == 0) << i;

    editor->selectedFilter = 7;
    // Button 3 is lit by hand, out of step with the selection. The refresh must clear it as well
    // as light button 7, which shows that every button is set from selectedFilter.
    editor->slotButtons[3].setToggleState(true, juce::dontSendNotification);
    editor->timerCallback();
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(editor->slotButtons[i].getToggleState(), i == 7) << i;

    // A slot button does not light itself when clicked; only the editor's selection does.
    EXPECT_FALSE(editor->slotButtons[2].getClickingTogglesState());
    EXPECT_TRUE(editor->bypassButton.getClickingTogglesState());
}

TEST_F(EditorRefresh, AnalogToggleFollowsTheSnapshotWithoutFiringItsClick)
{
    // The click counter must stay at 0, which shows the refresh changes the toggle without sending
    // a notification.
    int clicks = 0;
    editor->analogToggle.onClick = [&clicks] { ++clicks; };
    editor->selectedFilter = 2;

    for (const bool analog : {false, true, false})
    {
        processor.setFilterAnalog(2, analog);
        // Slot 3 is given the opposite value, so a refresh that read the wrong slot would show the
        // wrong state.
        processor.setFilterAnalog(3, !analog);
        editor->timerCallback();
        EXPECT_EQ(editor->analogToggle.getToggleState(), analog);
    }

    // Without a snapshot, or with the selection beyond it, the toggle keeps what it shows.
    editor->analogToggle.setToggleState(true, juce::dontSendNotification);
    // A null snapshot: with no filter definitions to read, the refresh must leave the toggle as it
    // is.
    std::atomic_store(&processor.filterDefs, std::shared_ptr<const std::vector<tindra::FilterDef>>());
    editor->timerCallback();
    EXPECT_TRUE(editor->analogToggle.getToggleState());

    tindra::FilterDef digital;
    digital.analog = false;
    // This snapshot holds only two digital filters. Selection 2 lies beyond it, so the toggle
    // keeps showing true; selection 1 is in range and reads false.
    std::atomic_store(&processor.filterDefs,
                      std::make_shared<const std::vector<tindra::FilterDef>>(2, digital));
    editor->timerCallback();
    EXPECT_TRUE(editor->analogToggle.getToggleState());
    editor->selectedFilter = 1;
    editor->timerCallback();
    EXPECT_FALSE(editor->analogToggle.getToggleState());

    EXPECT_EQ(clicks, 0);
}

TEST_F(EditorRefresh, ReopenedWindowStartsAtFilterOne)
{
    editor->selectedFilter = 12;
    editor->timerCallback();
    editor.close();

    // The new editor starts at slot 0 whatever the closed editor had selected.
    OpenEditor reopened(processor);
    EXPECT_EQ(reopened->selectedFilter, 0);
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(reopened->slotButtons[i].getToggleState(), i == 0) << i;
}

TEST_F(EditorRefresh, KnobsAndBypassAreBoundToTheirParameters)
{
    const std::pair<Editor::KnobIndex, const char*> bindings[] = {{Editor::morphKnob, "morph"},
                                                                  {Editor::freeRateKnob, "morph_rate_hz"},
                                                                  {Editor::inputGainKnob, "in_gain"},
                                                                  {Editor::mixKnob, "mix"},
                                                                  {Editor::outputGainKnob, "out_gain"}};
    // The array must name every knob; adding a knob without a binding stops the build.
    static_assert(std::size(bindings) == Editor::knobCount);
    for (const auto& [knob, id] : bindings)
    {
        SCOPED_TRACE(id);
        // ASSERT ends the whole test at the first knob without an attachment.
        ASSERT_NE(editor->knobAttachments[knob], nullptr);
        const auto range = processor.apvts.getParameterRange(id);
        EXPECT_FLOAT_EQ(float(editor->knobs[knob].getMinimum()), range.start);
        EXPECT_FLOAT_EQ(float(editor->knobs[knob].getMaximum()), range.end);
    }

    // The parameter moves the control...
    setParam(processor, "mix", 50.0f);
    setParam(processor, "in_gain", -6.0f);
    setParam(processor, "bypass", 1.0f);
    // These values are read right after setParam, without pumping messages.
    EXPECT_NEAR(editor->knobs[Editor::mixKnob].getValue(), 50.0, 1e-3);
    EXPECT_NEAR(editor->knobs[Editor::inputGainKnob].getValue(), -6.0, 1e-3);
    EXPECT_TRUE(editor->bypassButton.getToggleState());

    // ...the control moves the parameter, and the free rate keeps its skew: 1 Hz is mid travel.
    editor->knobs[Editor::outputGainKnob].setValue(12.0, juce::sendNotificationSync);
    EXPECT_NEAR(paramValue(processor, "out_gain"), 12.0f, 1e-3f);
    editor->bypassButton.setToggleState(false, juce::sendNotificationSync);
    EXPECT_EQ(paramValue(processor, "bypass"), 0.0f);
    // Proportion 0.5 at 1 Hz shows that the knob took over the parameter's skewed range, not a
    // linear one.
    EXPECT_NEAR(editor->knobs[Editor::freeRateKnob].valueToProportionOfLength(1.0), 0.5, 1e-3);
}

TEST_F(EditorRefresh, PaintsBlackThenThePresetPanelInsetByTwoPixels)
{
    // No pictures lie beside the test program, so the background is the black fill and the panel.
    const auto canvas = paintedBackground(*editor);
    const juce::Colour black(0xff000000u), panel(0xff101012u);
    EXPECT_EQ(canvas.getPixelAt(5, 5), black);
    // This is the bottom-right pixel of the default 990 x 660 editor.
    EXPECT_EQ(canvas.getPixelAt(989, 659), black);

    // At 990 x 660 the combo box lies at (362, 82, 263, 23); its panel fills (364, 84, 259, 19).
    EXPECT_EQ(canvas.getPixelAt(364, 93), panel);
    EXPECT_EQ(canvas.getPixelAt(622, 93), panel);
    EXPECT_EQ(canvas.getPixelAt(494, 84), panel);
    EXPECT_EQ(canvas.getPixelAt(494, 102), panel);
    EXPECT_EQ(canvas.getPixelAt(363, 93), black);
    EXPECT_EQ(canvas.getPixelAt(623, 93), black);
    EXPECT_EQ(canvas.getPixelAt(494, 83), black);
    EXPECT_EQ(canvas.getPixelAt(494, 103), black);
    // Rounded corners of 0.22 x 23 pixels leave the corner pixel partly uncovered.
    EXPECT_NE(canvas.getPixelAt(364, 84), panel);
}

TEST_F(EditorRefresh, PaintsTheBackgroundScaledThenTheLitLedRowThenTheShadow)
{
    // The folder and the PNG written into it are removed when the test ends.
    TemporaryFolder folder;
    // A two-frame LED strip: frame 0 red, frame 1 green.
    juce::Image leds = solidImage(20, 4, juce::Colours::red);
    leds.clear({10, 0, 10, 4}, juce::Colours::lime);
    writePng(leds, folder.get().getChildFile("LED_filmstrip.png"));
    // The strip is loaded as two frames; the checks below expect the lime frame 1, the lit one.
    editor->ledStrip.load(folder.get(), "LED_filmstrip.png", 2);

    // A full-size background, blue on its left half and white on its right half, and a shadow that
    // darkens only the bottom row of design units.
    editor->baseImage = solidImage(1800, 1200, juce::Colours::blue);
    editor->baseImage.clear({900, 0, 900, 1200}, juce::Colours::white);
    editor->shadowImage = juce::Image(juce::Image::ARGB, 1800, 1200, true);
    editor->shadowImage.clear({0, 1190, 1800, 10}, juce::Colours::black);

    // 720 x 480 is 0.4 of the 1800 x 1200 design size. The blue/white split at 900 lands at x 360,
    // and the shadow rows 1190 to 1199 land at y 476 to 479, so pixel (620, 479) is black.
    editor->setSize(720, 480);
    const auto canvas = paintedBackground(*editor);
    EXPECT_EQ(canvas.getPixelAt(100, 100), juce::Colours::blue);
    EXPECT_EQ(canvas.getPixelAt(620, 100), juce::Colours::white);
    EXPECT_EQ(canvas.getPixelAt(715, 300), juce::Colours::white);
    EXPECT_EQ(canvas.getPixelAt(620, 479), juce::Colours::black);

    // The LED row's design rectangle (263, 874, 1274, 28) is (105, 350, 510, 11) at 720 x 480.
    EXPECT_EQ(canvas.getPixelAt(300, 355), juce::Colours::lime);
    EXPECT_EQ(canvas.getPixelAt(107, 352), juce::Colours::lime);
    EXPECT_EQ(canvas.getPixelAt(612, 359), juce::Colours::lime);
    // Row 348 lies just above the LED row, so it shows the blue background.
    EXPECT_EQ(canvas.getPixelAt(300, 348), juce::Colours::blue);
}
