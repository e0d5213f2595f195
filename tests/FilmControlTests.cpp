/*
 * Checks the editor's film-strip controls: the knob, the toggle button, the morph-position meter
 * and the half-black cover. The knob, button and meter tests each confirm that nothing is drawn
 * while the strip pointer is null. They then point the control at one of the fixture's numbered
 * strips and read back which frame or colour was painted. Tests derived from InWindowTest put a
 * parent component on the desktop and drive it with simulated mouse clicks, so toggling and
 * hit-testing go through real mouse events.
 */
#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "editor/Cover.h"
#include "editor/EditorColours.h"
#include "editor/FilmButton.h"
#include "editor/FilmKnob.h"
#include "editor/FilmPositionMeter.h"
#include "editor/FilmSelector.h"

#include <gtest/gtest.h>

using namespace tindra::test;

namespace
{
// Holds one set of numbered strips for the whole test. The controls only store a pointer to a
// strip, so the strips must outlive them, which the fixture ensures.
class FilmControls : public ::testing::Test
{
protected:
    NumberedStrips strips;
};
} // namespace

TEST_F(FilmControls, KnobShowsTheFrameOfItsProportion)
{
    struct Case
    {
        const char* what;
        juce::NormalisableRange<double> range;
        double value;
        int frame;
    };
    juce::NormalisableRange<double> skewed(0.01, 40.0);
    skewed.setSkewForCentre(1.0);
    // A proportion p of the range shows frame round(127 x p) + 1, so frames run from 1 to 128.
    // With the skew centred on 1 Hz, the value 1.0 sits at p = 0.5 and shows frame 65. A linear
    // range would put it at (1 - 0.01) / 39.99 x 127 = 3.1, which is frame 4.
    const Case cases[] = {
        {"minimum", {0.0, 1.0}, 0.0, 1},
        {"half way: 127 x 0.5 = 63.5 rounds to 64", {0.0, 1.0}, 0.5, 65},
        {"maximum", {0.0, 1.0}, 1.0, 128},
        {"a quarter: 31.75 rounds to 32", {-24.0, 24.0}, -12.0, 33},
        {"skewed minimum", skewed, 0.01, 1},
        {"skewed centre, 1 Hz (linearly frame 4)", skewed, 1.0, 65},
        {"skewed maximum", skewed, 40.0, 128},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh knob, so no value or strip from an earlier case carries over.
        tindra::FilmKnob knob;
        knob.setSize(40, 40);
        knob.setNormalisableRange(c.range);
        knob.setValue(c.value, juce::dontSendNotification);
        EXPECT_EQ(frameShown(knob), -1) << "no strip, nothing drawn";
        knob.strip = &strips.quarters;
        EXPECT_EQ(frameShown(knob), c.frame);
    }
}

TEST_F(FilmControls, KnobIsARotaryVerticalDragWithoutTextBox)
{
    tindra::FilmKnob knob;
    EXPECT_EQ(knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ(knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_FALSE(knob.getVelocityBasedMode());
    EXPECT_EQ(knob.getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ(knob.strip, nullptr);
}

TEST_F(FilmControls, ButtonShowsFrameOneWhenOnWhateverTheMouseDoes)
{
    tindra::FilmButton button;
    button.setSize(30, 20);
    EXPECT_TRUE(button.getClickingTogglesState());
    EXPECT_EQ(frameShown(button), -1);
    button.strip = &strips.twoFrames;

    // All eight combinations of toggle state, hover and press are painted. Only the toggle state
    // may change the centre pixel, so hovering or pressing never changes the frame.
    for (const bool on : {false, true})
        for (const bool highlighted : {false, true})
            for (const bool down : {false, true})
            {
                button.setToggleState(on, juce::dontSendNotification);
                // Each combination gets a new transparent canvas, so a frame painted earlier
                // cannot satisfy the check.
                juce::Image canvas(juce::Image::ARGB, 30, 20, true);
                juce::Graphics g(canvas);
                button.paintButton(g, highlighted, down);
                EXPECT_EQ(canvas.getPixelAt(15, 10), NumberedStrips::frameColour(on ? 201 : 200))
                    << on << highlighted << down;
            }
}

using FilmButtonInWindow = InWindowTest;

TEST_F(FilmButtonInWindow, TogglesOnAClick)
{
    juce::Component window;
    window.setSize(100, 100);
    tindra::FilmButton button;
    button.setBounds(10, 10, 40, 30);
    window.addAndMakeVisible(button);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    ShownOnDesktop shown(window);
    SimulatedMouse mouse(window);
    // Each click toggles the state and fires onClick once. Two clicks therefore return the button
    // to off, with a count of 2.
    mouse.click(mouse.centreOf(button));
    EXPECT_TRUE(button.getToggleState());
    mouse.click(mouse.centreOf(button));
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(clicks, 2);
}

TEST_F(FilmControls, PositionMeterShowsTheMorphPositionAndRepaintsItself)
{
    HFTindraAudioProcessor processor;
    tindra::FilmPositionMeter meter(processor);
    meter.setSize(10, 60);
    // The meter's timer is already running straight after construction, and fires every 33 ms,
    // about 30 times a second.
    EXPECT_TRUE(meter.isTimerRunning());
    EXPECT_EQ(meter.getTimerInterval(), 33);
    EXPECT_EQ(frameShown(meter), -1);
    meter.strip = &strips.quarters;

    // These use the same mapping as the knob: 0.25 x 127 = 31.75 rounds to 32, which is frame 33.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {0.5f, 65}, {1.0f, 128}, {0.25f, 33}};
    for (const auto& [position, frame] : cases)
    {
        // The check follows the store with no timer tick in between, so the frame comes from the
        // position read at paint time.
        processor.currentMorphPosition.store(position);
        EXPECT_EQ(frameShown(meter), frame) << position;
    }
}

TEST_F(FilmControls, CoverIsHalfBlackEllipseOrRoundedRectangle)
{
    tindra::Cover cover;
    cover.setSize(40, 40);
    EXPECT_FALSE(cover.ellipse);
    // This is black at alpha 0x80.
    const juce::Colour halfBlack(0x80000000u);

    auto image = paintedImage(cover);
    EXPECT_EQ(image.getPixelAt(20, 20), halfBlack);
    EXPECT_EQ(image.getPixelAt(4, 1), halfBlack); // a rounded corner of 4 leaves this row's middle filled
    // The corner pixel itself falls outside the rounding and stays transparent.
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);

    cover.ellipse = true;
    image = paintedImage(cover);
    EXPECT_EQ(image.getPixelAt(20, 20), halfBlack);
    // (4, 4) lies about 22.6 pixels from the centre (20, 20), outside the radius of 20, so the
    // ellipse leaves it clear. (20, 1) lies just inside its top edge.
    EXPECT_EQ(image.getPixelAt(4, 4).getAlpha(), 0);
    EXPECT_EQ(image.getPixelAt(20, 1), halfBlack);
}

using CoverInWindow = InWindowTest;

TEST_F(CoverInWindow, VisibleCoverTakesEveryClickOnItsRectangleAndHiddenOneNone)
{
    juce::Component window;
    window.setSize(120, 120);
    tindra::FilmButton button;
    button.setBounds(10, 10, 100, 100);
    tindra::Cover cover;
    cover.ellipse = true;
    cover.setBounds(button.getBounds());
    window.addAndMakeVisible(button);
    window.addAndMakeVisible(cover);
    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    ShownOnDesktop shown(window);
    SimulatedMouse mouse(window);
    // The middle, and a corner outside the drawn ellipse.
    mouse.click(mouse.centreOf(button));
    // (12, 12) is inside the button but about 67.9 pixels from the cover's centre (60, 60),
    // outside its 50-pixel ellipse. The cover still takes this click, so it catches clicks on its
    // whole rectangle, not only where it draws.
    mouse.click({12.0f, 12.0f});
    EXPECT_EQ(clicks, 0);

    cover.setVisible(false);
    // Once hidden, the cover lets the same corner click through to the button.
    mouse.click({12.0f, 12.0f});
    EXPECT_EQ(clicks, 1);
}
