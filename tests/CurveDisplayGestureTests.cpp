#include "CurveDisplayTestHelpers.h"
#include "EditorTestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra::test;
using tindra::FilterPoint;
using tindra::FilterType;

namespace
{
bool allFinite(const tindra::FilterDef& def)
{
    for (const auto& p : def.points)
        if (!std::isfinite(p.freq) || !std::isfinite(p.gain) || !std::isfinite(p.q))
            return false;
    return true;
}

// The types whose points the display places and drags by their gain; the others stay on the 0 dB line.
bool followsGain(FilterType type)
{
    return type == FilterType::bell || type == FilterType::lowShelf || type == FilterType::highShelf;
}
} // namespace

TEST_F(CurveDisplayTest, MappingsFollowTheLogarithmicFrequencyAndLinearGainAxes)
{
    paint();
    ASSERT_EQ(display->getPlotArea(), juce::Rectangle<float>(1.0f, 1.0f, 600.0f, 480.0f));

    struct Row
    {
        float x, frequency;
    };
    // The plot's edges, one decade in, its middle, and the 1 px frame just outside it.
    for (const auto& row :
         {Row{1.0f, 20.0f}, Row{201.0f, 200.0f}, Row{301.0f, middleFrequency}, Row{601.0f, 20000.0f},
          Row{0.0f, expectedFrequency(0.0f)}, Row{602.0f, expectedFrequency(602.0f)}})
    {
        EXPECT_NEAR(display->frequencyAtX(row.x), row.frequency, row.frequency * 1.0e-5f) << row.x;
        EXPECT_NEAR(display->xAtFrequency(row.frequency), row.x, 1.0e-3f) << row.frequency;
    }

    struct GainRow
    {
        float y, gain;
    };
    for (const auto& row : {GainRow{1.0f, 24.0f}, GainRow{241.0f, 0.0f}, GainRow{481.0f, -24.0f},
                            GainRow{61.0f, 18.0f}, GainRow{0.0f, 24.1f}, GainRow{482.0f, -24.1f}})
    {
        EXPECT_NEAR(display->gainAtY(row.y), row.gain, 1.0e-4f) << row.y;
        EXPECT_NEAR(display->yAtGain(row.gain), row.y, 1.0e-3f) << row.gain;
    }
}

TEST_F(CurveDisplayTest, HandleHitRadiiDecideCursorAndGesture)
{
    switchAllOff();
    setFilter(5, FilterType::bell, {{middleFrequency, 0.0f, 1.0f}});
    paint();
    ASSERT_EQ(display->getHandles().size(), 1u);
    const auto& handle = display->getHandles().front();
    EXPECT_EQ(handle.filter, 5);
    EXPECT_NEAR(handle.x, middleX, 1.0e-3f);
    EXPECT_EQ(handle.y, zeroDbY);

    struct Row
    {
        float distance;
        juce::MouseCursor::StandardCursorType cursor;
        int dragMode;
    };
    // At most 9 px drags the point, up to (not including) 22 px draws a path, from 22 px nothing is hit.
    for (const auto& row :
         {Row{0.0f, juce::MouseCursor::PointingHandCursor, 1},
          Row{9.0f, juce::MouseCursor::PointingHandCursor, 1},
          Row{9.1f, juce::MouseCursor::CrosshairCursor, 2}, Row{21.9f, juce::MouseCursor::CrosshairCursor, 2},
          Row{22.0f, juce::MouseCursor::NormalCursor, 0}})
    {
        const juce::Point<float> at{handle.x, handle.y + row.distance};
        display->mouseMove(mouseAt(*display, at, {}));
        EXPECT_TRUE(display->getMouseCursor() == row.cursor) << row.distance;

        display->selectedFilter = 0;
        display->mouseDown(mouseAt(*display, at));
        EXPECT_EQ(display->getDragMode(), row.dragMode) << row.distance;
        EXPECT_EQ(display->selectedFilter, row.dragMode == 0 ? 0 : 5) << row.distance;
        display->mouseUp(mouseAt(*display, at));
        EXPECT_EQ(display->getDragMode(), 0);
    }
}

TEST_F(CurveDisplayTest, OfTwoHandlesAtTheSameDistanceTheLowerFilterIsHit)
{
    // Filter 2 sits below the pointer and filter 7 above it, then the other way round.
    for (const float lowerGain : {-1.5f, 1.5f})
    {
        switchAllOff();
        setFilter(2, FilterType::bell, {{middleFrequency, lowerGain, 1.0f}});
        setFilter(7, FilterType::bell, {{middleFrequency, -lowerGain, 1.0f}});
        paint();

        int selected = -1;
        display->onFilterSelected = [&selected](int f) { selected = f; };
        display->mouseDown(mouseAt(*display, {display->getHandles()[0].x, zeroDbY}));
        display->mouseUp(mouseAt(*display, {display->getHandles()[0].x, zeroDbY}));
        EXPECT_EQ(display->selectedFilter, 2);
        EXPECT_EQ(selected, 2);
    }
}

TEST_F(CurveDisplayTest, DoubleClickActivatesTheFirstFreeFilterAtTheClickedPointAndSelectsIt)
{
    // Inside the plot, and on the 1 px frame, where the point lies just beyond 20 Hz..20 kHz and +-24 dB.
    for (const auto at : {juce::Point<float>(401.0f, 141.0f), juce::Point<float>(0.0f, 0.0f),
                          juce::Point<float>(602.0f, 482.0f)})
    {
        processor.resetPathsToDefault();
        paint();
        int selected = -1;
        display->onFilterSelected = [&selected](int f) { selected = f; };

        display->mouseDoubleClick(mouseAt(*display, at, juce::ModifierKeys::leftButtonModifier, 2));

        // The default set uses filters 1 to 3, so filter 4 (index 3) is the first that is off.
        const auto& added = filter(3);
        EXPECT_TRUE(added.on);
        ASSERT_EQ(added.points.size(), 1u);
        EXPECT_NEAR(added.points[0].freq, expectedFrequency(at.x), expectedFrequency(at.x) * 1.0e-5f);
        EXPECT_NEAR(added.points[0].gain, expectedGain(at.y), 1.0e-4f);
        EXPECT_EQ(added.points[0].q, 0.707f);
        EXPECT_EQ(display->selectedFilter, 3);
        EXPECT_EQ(selected, 3);
    }
}

TEST_F(CurveDisplayTest, DoubleClickOnAHandleOrWithAFullBankChangesNothing)
{
    paint();
    const auto onHandle = display->getHandles()[1];
    auto before = snapshot();
    display->mouseDoubleClick(
        mouseAt(*display, {onHandle.x + 5.0f, onHandle.y}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(snapshot(), before) << "nothing may be published";

    for (int i = 0; i < 20; ++i)
        processor.setFilterEnabled(i, true);
    paint();
    before = snapshot();
    display->selectedFilter = 1;
    bool called = false;
    display->onFilterSelected = [&called](int) { called = true; };
    display->mouseDoubleClick(mouseAt(*display, {5.0f, 470.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(display->selectedFilter, 1);
    EXPECT_FALSE(called);
}

TEST_F(CurveDisplayTest, PointDragMovesFrequencyAlwaysAndGainOnlyForBellAndShelves)
{
    struct Target
    {
        juce::Point<float> at;
        float frequency, gain;
    };
    // Inside the plot, then beyond its top-left and bottom-right corners, where the point is pinned.
    const Target targets[] = {{{401.0f, 141.0f}, 2000.0f, 10.0f},
                              {{-50.0f, -50.0f}, 20.0f, 24.0f},
                              {{700.0f, 600.0f}, 20000.0f, -24.0f}};

    for (const auto type : allFilterTypes)
    {
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        switchAllOff();
        setFilter(0, type, {{middleFrequency, 5.0f, 2.0f}});
        paint();
        const auto handle = display->getHandles()[0];
        EXPECT_EQ(handle.gainEditable, followsGain(type));

        display->mouseDown(mouseAt(*display, {handle.x, handle.y}));
        ASSERT_EQ(display->getDragMode(), 1);
        for (const auto& target : targets)
        {
            const auto before = snapshot();
            display->mouseDrag(mouseAt(*display, target.at));
            EXPECT_NE(snapshot(), before) << "every drag event publishes";

            const auto& p = filter(0).points[0];
            EXPECT_NEAR(p.freq, target.frequency, target.frequency * 1.0e-5f);
            if (followsGain(type))
                EXPECT_NEAR(p.gain, target.gain, 1.0e-4f);
            else
                EXPECT_EQ(p.gain, 5.0f);
            EXPECT_EQ(p.q, 2.0f);
        }
        display->mouseUp(mouseAt(*display, targets[2].at));
    }
    // The pins are exact, not merely close.
    EXPECT_EQ(filter(0).points[0].freq, 20000.0f);
}

TEST_F(CurveDisplayTest, FreehandStrokeBecomesTheMorphPathInDrawingOrder)
{
    struct Case
    {
        FilterType type;
        float direction; // +1 draws to the right, -1 to the left
    };
    for (const auto c :
         {Case{FilterType::bell, 1.0f}, Case{FilterType::bell, -1.0f}, Case{FilterType::lowPass, 1.0f}})
    {
        switchAllOff();
        setFilter(0, c.type, {{middleFrequency, 0.0f, 3.0f}, {5000.0f, 6.0f, 1.0f}});
        paint();
        const auto handle = display->getHandles()[0];

        // A press 15 px off the handle draws; the stroke runs 150 px out and 100 px down, then 150 px on
        // and back up to 50 px above the start: a V whose corners are the path.
        display->mouseDown(mouseAt(*display, {handle.x, handle.y + 15.0f}));
        ASSERT_EQ(display->getDragMode(), 2);
        const auto at = [&](float dx, float dy)
        { return juce::Point<float>(handle.x + c.direction * dx, handle.y + dy); };
        for (float s = 1.0f; s <= 30.0f; s += 1.0f)
            display->mouseDrag(mouseAt(*display, at(5.0f * s, 100.0f * s / 30.0f)));
        for (float s = 1.0f; s <= 30.0f; s += 1.0f)
            display->mouseDrag(mouseAt(*display, at(150.0f + 5.0f * s, 100.0f - 150.0f * s / 30.0f)));
        EXPECT_EQ(filter(0).points.size(), 2u) << "nothing is published while drawing";
        display->mouseUp(mouseAt(*display, at(300.0f, -50.0f)));

        const auto& points = filter(0).points;
        ASSERT_EQ(points.size(), 3u) << int(c.type);
        const juce::Point<float> corners[] = {{handle.x, handle.y}, at(150.0f, 100.0f), at(300.0f, -50.0f)};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(points[i].freq, expectedFrequency(corners[i].x),
                        expectedFrequency(corners[i].x) * 1.0e-4f);
            EXPECT_NEAR(points[i].gain, followsGain(c.type) ? expectedGain(corners[i].y) : 0.0f, 1.0e-3f);
            EXPECT_EQ(points[i].q, 3.0f) << "every point takes the first point's Q";
        }
        EXPECT_EQ(display->getDragMode(), 0);
    }
}

TEST_F(CurveDisplayTest, StrokesKeepTheirShapeWithinNinetySixPoints)
{
    switchAllOff();
    setFilter(0, FilterType::bell, {{60.0f, 0.0f, 1.0f}});
    paint();
    const auto handle = display->getHandles()[0];

    // A press released where it was: the path holds one point and the filter stays as it was.
    auto before = snapshot();
    display->mouseDown(mouseAt(*display, {handle.x + 12.0f, handle.y}));
    display->mouseUp(mouseAt(*display, {handle.x + 12.0f, handle.y}));
    EXPECT_EQ(snapshot(), before);

    // A straight stroke collapses to its two ends.
    display->mouseDown(mouseAt(*display, {handle.x + 12.0f, handle.y}));
    for (float x = 10.0f; x <= 300.0f; x += 10.0f)
        display->mouseDrag(mouseAt(*display, {handle.x + x, handle.y - x * 0.25f}));
    display->mouseUp(mouseAt(*display, {handle.x + 300.0f, handle.y - 75.0f}));
    EXPECT_EQ(filter(0).points.size(), 2u);

    // A zigzag of 249 corners, each 20 px off its neighbours' chord, is resampled to exactly 96 points
    // that keep its first and last.
    paint();
    const auto start = display->getHandles()[0];
    display->mouseDown(mouseAt(*display, {start.x + 12.0f, start.y}));
    juce::Point<float> last;
    for (int i = 1; i <= 250; ++i)
    {
        last = {start.x + 2.0f * float(i), start.y + ((i % 2) == 0 ? -20.0f : 20.0f)};
        display->mouseDrag(mouseAt(*display, last));
    }
    display->mouseUp(mouseAt(*display, last));
    const auto& points = filter(0).points;
    ASSERT_EQ(points.size(), 96u);
    EXPECT_NEAR(points.front().freq, expectedFrequency(start.x), 0.01f);
    EXPECT_NEAR(points.back().freq, expectedFrequency(last.x), expectedFrequency(last.x) * 1.0e-4f);
    EXPECT_NEAR(points.back().gain, expectedGain(last.y), 1.0e-3f);
}

TEST_F(CurveDisplayTest, WheelOnAHandleScalesEveryQAndIsClamped)
{
    for (const float deltaY : {0.5f, -0.5f, -2.0f, -5.0f, 100.0f})
    {
        switchAllOff();
        setFilter(4, FilterType::bell, {{middleFrequency, 0.0f, 1.0f}, {3000.0f, 0.0f, 4.0f}});
        paint();
        display->selectedFilter = 0;
        const auto handle = display->getHandles()[0];
        display->mouseWheelMove(mouseAt(*display, {handle.x + 20.0f, handle.y}, {}), wheelOf(deltaY));

        const float factor = 1.0f + 0.5f * deltaY;
        const auto& points = filter(4).points;
        EXPECT_NEAR(points[0].q, juce::jlimit(0.1f, 18.0f, factor * 1.0f), 1.0e-6f) << deltaY;
        EXPECT_NEAR(points[1].q, juce::jlimit(0.1f, 18.0f, factor * 4.0f), 1.0e-6f) << deltaY;
        EXPECT_EQ(display->selectedFilter, 0) << "the wheel does not select";
    }
}

TEST_F(CurveDisplayTest, WheelOffTheHandlesChangesNothingAndDoesNotReachTheParent)
{
    struct Parent : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    } parent;
    parent.addAndMakeVisible(*display);
    paint();

    const auto before = snapshot();
    display->mouseWheelMove(mouseAt(*display, {590.0f, 20.0f}, {}), wheelOf(1.0f));
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(parent.wheels, 0);
    parent.removeChildComponent(display.get());
}

TEST_F(CurveDisplayTest, GesturesNeverSendNonFiniteValuesFromAnUnusablePlot)
{
    const auto doubleClick = [this](float x, float y) {
        display->mouseDoubleClick(mouseAt(*display, {x, y}, juce::ModifierKeys::leftButtonModifier, 2));
    };

    // Before the first paint there is no plot: a double-click adds nothing.
    switchAllOff();
    auto before = snapshot();
    doubleClick(300.0f, 200.0f);
    EXPECT_EQ(snapshot(), before);

    // A display too small for a plot (2 x 2 leaves it 0 x 0): nothing is added...
    display->setSize(2, 2);
    paint();
    doubleClick(1.0f, 1.0f);
    EXPECT_EQ(snapshot(), before);

    // ...and neither a point drag nor a stroke on the handle it records sends anything.
    setFilter(0, FilterType::bell, {{1000.0f, 3.0f, 1.0f}});
    paint();
    ASSERT_EQ(display->getHandles().size(), 1u);
    const auto handle = display->getHandles()[0];
    before = snapshot();
    display->mouseDown(mouseAt(*display, {handle.x, handle.y}));
    display->mouseDrag(mouseAt(*display, {2.0f, 0.0f}));
    display->mouseUp(mouseAt(*display, {2.0f, 0.0f}));
    display->mouseDown(mouseAt(*display, {handle.x + 15.0f, handle.y}));
    display->mouseDrag(mouseAt(*display, {30.0f, 0.0f}));
    display->mouseUp(mouseAt(*display, {30.0f, 0.0f}));
    EXPECT_EQ(snapshot(), before);

    // The plot of a 3 x 3 display, left over while the display grows and before it is painted again: the
    // mapping would overflow to an infinite frequency, so the double-click is dropped.
    switchAllOff();
    display->setSize(3, 3);
    paint();
    display->setSize(600, 400);
    before = snapshot();
    doubleClick(500.0f, 300.0f);
    EXPECT_EQ(snapshot(), before);

    // On the 3 x 3 display itself the one-pixel plot maps, and finitely.
    display->setSize(3, 3);
    paint();
    doubleClick(2.0f, 2.0f);
    EXPECT_TRUE(filter(0).on);
    for (const auto& def : *snapshot())
        EXPECT_TRUE(allFinite(def));
}

// The point menu, driven through the real asynchronous popup with the keys a user would press. The
// menus open inside a host component rather than on the desktop, so they need no window manager.
class CurveDisplayMenuTest : public CurveDisplayTest
{
protected:
    struct MenuHostLookAndFeel : juce::LookAndFeel_V4
    {
        juce::Component* host = nullptr;
        juce::Component* getParentComponentForMenuOptions(const juce::PopupMenu::Options&) override
        {
            return host;
        }
    };

    juce::Component menuHost;
    MenuHostLookAndFeel menuLookAndFeel;

    void SetUp() override
    {
        CurveDisplayTest::SetUp();
        menuHost.setSize(1000, 800);
        menuLookAndFeel.host = &menuHost;
        juce::LookAndFeel::setDefaultLookAndFeel(&menuLookAndFeel);
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        pumpMessages(20);
        menuHost.removeAllChildren();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    void openMenuOn(int filterIndex)
    {
        paint();
        for (const auto& handle : display->getHandles())
            if (handle.filter == filterIndex)
                display->mouseDown(
                    mouseAt(*display, {handle.x, handle.y}, juce::ModifierKeys::rightButtonModifier));
        ASSERT_NE(topMenu(), nullptr) << "the point menu did not open";
    }

    static juce::Component* topMenu()
    {
        return juce::ModalComponentManager::getInstance()->getModalComponent(0);
    }

    static void press(int keyCode, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            if (auto* menu = topMenu())
                menu->keyPressed(juce::KeyPress(keyCode));
    }

    // Items in order: "Type" (with its sub-menu), "Enabled", "Delete Point", "Disable Filter"; the header
    // and the separator cannot be highlighted.
    static void choose(int itemIndex)
    {
        press(juce::KeyPress::downKey, itemIndex + 1);
        press(juce::KeyPress::returnKey);
        pumpMessages(30);
    }
};

TEST_F(CurveDisplayMenuTest, RightPressSelectsTheFilterAndTheTypeSubMenuRetypesIt)
{
    int selected = -1;
    display->onFilterSelected = [&selected](int f) { selected = f; };
    openMenuOn(1);
    EXPECT_EQ(display->selectedFilter, 1);
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(display->getDragMode(), 0);

    // Type > Notch: the sub-menu opens on "Bell", six steps down is "Notch".
    press(juce::KeyPress::downKey);
    press(juce::KeyPress::rightKey);
    press(juce::KeyPress::downKey, 6);
    press(juce::KeyPress::returnKey);
    pumpMessages(30);
    EXPECT_EQ(filter(1).type, int(FilterType::notch));
    EXPECT_TRUE(filter(1).on);
}

TEST_F(CurveDisplayMenuTest, EnabledSetsTheOppositeOfWhatTheMenuShowed)
{
    openMenuOn(2);
    choose(1);
    EXPECT_FALSE(filter(2).on);

    // Switched off by other means while the menu is open: the tick it showed still decides.
    openMenuOn(1);
    processor.setFilterEnabled(1, false);
    choose(1);
    EXPECT_FALSE(filter(1).on);
}

TEST_F(CurveDisplayMenuTest, DeletePointRemovesTheFirstPointButNeverTheLast)
{
    openMenuOn(0); // the default bell morphs from 250 Hz to 2500 Hz
    choose(2);
    ASSERT_EQ(filter(0).points.size(), 1u);
    EXPECT_EQ(filter(0).points[0].freq, 2500.0f);

    const auto before = snapshot();
    openMenuOn(0);
    choose(2);
    EXPECT_EQ(snapshot(), before) << "a single point stays, and nothing is published";
}

TEST_F(CurveDisplayMenuTest, DisableFilterSwitchesItOffAndDismissingChangesNothing)
{
    openMenuOn(2);
    choose(3);
    EXPECT_FALSE(filter(2).on);

    const auto before = snapshot();
    openMenuOn(1);
    press(juce::KeyPress::escapeKey);
    pumpMessages(30);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CurveDisplayMenuTest, AMenuThatOutlivesItsDisplayDoesNothing)
{
    openMenuOn(1);
    display.reset();
    const auto before = snapshot();
    choose(3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(filter(1).on);
}
