#pragma once

#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra::test
{
// Base of the tests that put windows on the display: without one (outside xvfb-run) they fail. A menu a
// test left open is closed, and its closing handled, before the test's windows go.
class InWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isEmpty())
            FAIL() << "these tests need an X display: tools/run-tests.sh runs them under xvfb-run";
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages(20);
    }
};

// Puts a component on the (virtual) desktop as a window of its own for as long as it lives, so that
// mouse events can reach it through a window peer and its children can take the keyboard focus. The
// window is brought to the front with the focus, as the window a user works in is: JUCE dismisses popup
// menus of a process that it does not see in the foreground.
class ShownOnDesktop
{
public:
    explicit ShownOnDesktop(juce::Component& c) : component(c)
    {
        component.setVisible(true);
        component.addToDesktop(0);
        component.toFront(true);
        settleFocus();
    }

    ~ShownOnDesktop()
    {
        if (component.isOnDesktop())
            component.removeFromDesktop();
    }

private:
    // X maps the window and hands it the keyboard focus asynchronously. A focus event arriving in the
    // middle of a test would end a text edit or dismiss a menu, so the window holds the focus, and the
    // events of getting it have been handled, before the test begins.
    void settleFocus()
    {
        auto* peer = component.getPeer();
        for (int attempt = 0; peer != nullptr && !peer->isFocused() && attempt < 100; ++attempt)
        {
            peer->grabFocus();
            pumpMessages(10);
        }
        pumpMessages(20);
    }

    juce::Component& component;
};

// A mouse driven through a window's peer: the road the operating system's events take, with JUCE's hit
// testing, its drag and double-click detection and the desktop's global mouse listeners. Positions are
// in the window's own coordinates.
class SimulatedMouse
{
public:
    explicit SimulatedMouse(juce::Component& shownWindow) : window(shownWindow)
    {
        // A gap since the last event of any earlier mouse, so that no click here joins one of its clicks.
        clock() += 2000;
    }

    ~SimulatedMouse()
    {
        if (buttons.isAnyMouseButtonDown())
            release();
    }

    juce::Point<float> centreOf(const juce::Component& c) const
    {
        return window.getLocalPoint(&c, c.getLocalBounds().getCentre()).toFloat();
    }

    juce::Point<float> pointIn(const juce::Component& c, juce::Point<int> local) const
    {
        return window.getLocalPoint(&c, local).toFloat();
    }

    void moveTo(juce::Point<float> p) { send(p); }

    void press(juce::Point<float> p,
               juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier)
    {
        send(p);
        buttons = juce::ModifierKeys(button);
        send(p);
    }

    void dragTo(juce::Point<float> p) { send(p); }

    void release()
    {
        buttons = {};
        send(position);
    }

    void click(juce::Point<float> p,
               juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier)
    {
        press(p, button);
        release();
    }

    void doubleClick(juce::Point<float> p)
    {
        click(p);
        click(p);
    }

    void wheel(juce::Point<float> p, float deltaY)
    {
        send(p);
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        window.getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, p, tick(),
                                           details);
    }

private:
    static juce::int64& clock()
    {
        static juce::int64 now = juce::Time::currentTimeMillis();
        return now;
    }

    static juce::int64 tick() { return clock() += 20; }

    void send(juce::Point<float> p)
    {
        position = p;
        juce::ModifierKeys::currentModifiers =
            juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags(buttons.getRawFlags());
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, p, buttons,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, tick());
    }

    juce::Component& window;
    juce::ModifierKeys buttons;
    juce::Point<float> position;
};
} // namespace tindra::test
