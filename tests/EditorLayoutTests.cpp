/*
 * Checks where the editor places its children at several window sizes, how design rectangles are
 * scaled and rounded, the limits the resize constrainer keeps, and the order of the children. Each
 * Placement pairs a name with a Part, a function that picks one child out of an editor, so the
 * same list can be checked against whatever size the editor has. expectPlacements compares each
 * child's bounds with its expected rectangle and reports the name and window size on a mismatch.
 * EditorWindow opens one editor over its own processor per test; tests resize it with setSize and
 * then read bounds.
 */
#include "EditorTestHelpers.h"
#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tindra::test;
using Editor = HFTindraAudioProcessorEditor;
using Rect = juce::Rectangle<int>;

namespace
{
using Part = std::function<juce::Component&(Editor&)>;

struct Placement
{
    const char* name;
    Part part;
    Rect expected;
};

// EXPECT rather than ASSERT, so every misplaced child in the list is reported, not only the first.
void expectPlacements(Editor& editor, std::initializer_list<Placement> placements)
{
    for (const auto& p : placements)
        EXPECT_EQ(p.part(editor).getBounds(), p.expected)
            << p.name << " at " << editor.getWidth() << " x " << editor.getHeight();
}

// The index is captured by value, so the returned function stays valid after this call returns.
Part knob(Editor::KnobIndex i)
{
    return [i](Editor& e) -> juce::Component& { return e.knobs[i]; };
}
Part selector(Editor::SelectorIndex i)
{
    return [i](Editor& e) -> juce::Component& { return e.selectors[i]; };
}
Part slot(size_t i)
{
    return [i](Editor& e) -> juce::Component& { return e.slotButtons[i]; };
}
Part field(Editor::FieldIndex i)
{
    return [i](Editor& e) -> juce::Component& { return e.fields[i]; };
}
Part cover(Editor::CoverIndex i)
{
    return [i](Editor& e) -> juce::Component& { return e.covers[i]; };
}
const Part curve = [](Editor& e) -> juce::Component& { return e.curveDisplay; };
const Part combo = [](Editor& e) -> juce::Component& { return e.presetBar.presetCombo; };

// processor is declared first because editor is built from it; members are destroyed in reverse
// order, so the editor goes before its processor.
class EditorWindow : public ::testing::Test
{
protected:
    HFTindraAudioProcessor processor;
    OpenEditor editor{processor};
};
} // namespace

// 990 is 0.55 of the 1800-wide design. Example: the curve display's design width 810 gives 445.5,
// which rounds up to 446.
TEST_F(EditorWindow, OpensAtItsOpeningSizeWithTheLayoutScaledByPointFiftyFive)
{
    ASSERT_NE(editor.get(), nullptr);
    EXPECT_EQ(editor->getWidth(), 990);
    EXPECT_EQ(editor->getHeight(), 660);
    expectPlacements(*editor, {{"curve display", curve, {273, 141, 446, 288}},
                               {"morph knob", knob(Editor::morphKnob), {106, 296, 104, 95}},
                               {"slot 1", slot(0), {242, 480, 22, 23}},
                               {"preset combo", combo, {362, 82, 263, 23}}});
}

// At 1800 x 1200 the scale is 1, so each expected rectangle is the design rectangle itself.
TEST_F(EditorWindow, AtFullSizeEveryControlLiesOnItsDesignRectangle)
{
    editor->setSize(1800, 1200);
    // The preset bar is taken once by reference; the lambdas below that capture it ignore their
    // editor argument.
    auto& bar = editor->presetBar;
    expectPlacements(
        *editor,
        {{"curve display", curve, {496, 257, 810, 523}},
         {"morph knob", knob(Editor::morphKnob), {192, 538, 190, 172}},
         {"free rate knob", knob(Editor::freeRateKnob), {1445, 373, 135, 121}},
         {"input knob", knob(Editor::inputGainKnob), {319, 1034, 242, 74}},
         {"mix knob", knob(Editor::mixKnob), {753, 1034, 240, 74}},
         {"output knob", knob(Editor::outputGainKnob), {1186, 1034, 240, 74}},
         {"source", selector(Editor::morphSourceSelector), {187, 306, 200, 32}},
         {"direction", selector(Editor::directionSelector), {187, 382, 200, 32}},
         {"easing", selector(Editor::easingSelector), {187, 458, 200, 31}},
         {"filter type", selector(Editor::filterTypeSelector), {764, 929, 272, 41}},
         {"synced rate", selector(Editor::syncedRateSelector), {1413, 306, 200, 32}},
         {"bypass", [](Editor& e) -> juce::Component& { return e.bypassButton; }, {1445, 770, 41, 27}},
         {"position meter",
          [](Editor& e) -> juce::Component& { return e.positionMeter; },
          {1504, 623, 17, 110}},
         {"analog toggle", [](Editor& e) -> juce::Component& { return e.analogToggle; }, {450, 929, 158, 41}},
         {"Q field", field(Editor::qField), {1088, 929, 130, 41}},
         {"gain field", field(Editor::gainField), {1224, 929, 130, 41}},
         {"input field", field(Editor::inputGainField), {580, 1045, 79, 35}},
         {"mix field", field(Editor::mixField), {1014, 1045, 79, 35}},
         {"output field", field(Editor::outputGainField), {1448, 1045, 79, 35}},
         {"morph field", field(Editor::morphField), {226, 737, 120, 33}},
         {"free rate field", field(Editor::freeRateField), {1452, 520, 117, 33}},
         {"synced rate cover", cover(Editor::syncedRateCover), {1405, 276, 216, 66}},
         {"free rate knob cover", cover(Editor::freeRateKnobCover), {1448, 372, 130, 130}},
         {"free rate field cover", cover(Editor::freeRateFieldCover), {1446, 515, 128, 68}},
         {"morph knob cover", cover(Editor::morphKnobCover), {196, 549, 176, 176}},
         {"previous", [&bar](Editor&) -> juce::Component& { return bar.previousButton; }, {603, 149, 56, 43}},
         {"preset combo", combo, {659, 149, 479, 41}},
         {"next", [&bar](Editor&) -> juce::Component& { return bar.nextButton; }, {1138, 149, 56, 43}},
         {"menu", [&bar](Editor&) -> juce::Component& { return bar.menuButton; }, {1470, 112, 80, 56}}});

    // The slots share y 872 and height 41, but x steps by 46 or 47 and widths vary between 40 and
    // 41, so each slot is listed rather than computed.
    const int slotX[20] = {440, 486, 532, 579,  625,  671,  718,  764,  810,  857,
                           903, 949, 995, 1042, 1088, 1134, 1181, 1227, 1273, 1320};
    const int slotW[20] = {40, 41, 41, 40, 41, 41, 40, 41, 41, 40, 40, 41, 41, 40, 41, 41, 40, 41, 41, 40};
    for (size_t i = 0; i < 20; ++i)
        EXPECT_EQ(editor->slotButtons[i].getBounds(), Rect(slotX[i], 872, slotW[i], 41)) << "slot " << i + 1;
}

TEST_F(EditorWindow, AtSmallestSizeTheFractionsRoundEdgeByEdge)
{
    // 720 is 0.4 of the design width. Example: the curve display's design y 257 gives 102.8, which
    // rounds to 103.
    editor->setSize(720, 480);
    expectPlacements(
        *editor, {{"curve display", curve, {198, 103, 324, 209}}, {"slot 20", slot(19), {528, 349, 16, 16}}});
}

TEST_F(EditorWindow, ScaleFromDesignRoundsEachValueOnItsOwn)
{
    struct Case
    {
        int width, height;
        juce::Rectangle<float> design;
        Rect expected;
    };
    const Case cases[] = {
        {990, 660, {659, 149, 479, 41}, {362, 82, 263, 23}},
        {1800, 1200, {496, 257.05f, 810, 522.9f}, {496, 257, 810, 523}},
        {720, 480, {1320, 872, 40, 41}, {528, 349, 16, 16}},
        // The previous button and the combo box touch in the design (603 + 56 = 659); rounded at 990 the
        // button ends at 363 and the box starts at 362.
        {990, 660, {603, 149, 56, 43}, {332, 82, 31, 24}},
        {720, 480, {1088, 929, 130, 41}, {435, 372, 52, 16}},
    };
    for (const auto& c : cases)
    {
        // scaleFromDesign reads the editor's current size, so the size must be set before each
        // case.
        editor->setSize(c.width, c.height);
        // The width is printed because several cases share a design rectangle shape but differ in
        // window size.
        EXPECT_EQ(editor->scaleFromDesign(c.design), c.expected) << c.width;
    }
}

TEST_F(EditorWindow, ConstrainerKeepsTheSizeLimitsAndAspectRatio)
{
    EXPECT_EQ(editor->getConstrainer(), &editor->constrainer);
    EXPECT_TRUE(editor->isResizable());
    // 1.5 is both 720 / 480 and 1800 / 1200, the smallest and largest sizes the cases below end
    // at.
    EXPECT_DOUBLE_EQ(editor->constrainer.getFixedAspectRatio(), 1.5);

    struct Case
    {
        Rect asked, expected;
    };
    // Requests below the minimum end at 720 x 480, requests above the maximum end at 1800 x 1200,
    // including 2400 x 1200, which is wider than the ratio; sizes already in range are kept.
    const Case cases[] = {
        {{0, 0, 500, 300}, {0, 0, 720, 480}},     {{0, 0, 100, 100}, {0, 0, 720, 480}},
        {{0, 0, 3000, 2000}, {0, 0, 1800, 1200}}, {{0, 0, 2400, 1200}, {0, 0, 1800, 1200}},
        {{0, 0, 1200, 800}, {0, 0, 1200, 800}},   {{0, 0, 720, 480}, {0, 0, 720, 480}},
        {{0, 0, 1800, 1200}, {0, 0, 1800, 1200}},
    };
    for (const auto& c : cases)
    {
        // Each case starts from the opening size, so its result does not depend on the case before
        // it.
        editor->setSize(990, 660);
        editor->setBoundsConstrained(c.asked);
        EXPECT_EQ(editor->getBounds(), c.expected) << c.asked.toString();
    }

    // Any other request still ends within the limits at the aspect ratio of 1.5.
    for (const auto& asked : {Rect(0, 0, 1000, 900), Rect(0, 0, 1700, 600), Rect(0, 0, 719, 1300)})
    {
        editor->setSize(990, 660);
        editor->setBoundsConstrained(asked);
        const auto b = editor->getBounds();
        EXPECT_GE(b.getWidth(), 720) << asked.toString();
        EXPECT_LE(b.getWidth(), 1800) << asked.toString();
        EXPECT_GE(b.getHeight(), 480) << asked.toString();
        EXPECT_LE(b.getHeight(), 1200) << asked.toString();
        // A tolerance of one pixel allows for the width or height being rounded after the ratio is
        // applied.
        EXPECT_NEAR(b.getWidth(), 1.5 * b.getHeight(), 1.0) << asked.toString();
    }
}

TEST_F(EditorWindow, ChildrenLieBackToFrontAsBuilt)
{
    auto& e = *editor;
    // The child at index 0 is drawn furthest back, so the curve display lies behind every other
    // control.
    std::vector<juce::Component*> expected{&e.curveDisplay};
    for (auto& k : e.knobs)
        expected.push_back(&k);
    // The filter-type selector comes last: it is wired after the four morph selectors.
    for (const auto i : {Editor::morphSourceSelector, Editor::directionSelector, Editor::easingSelector,
                         Editor::syncedRateSelector, Editor::filterTypeSelector})
        expected.push_back(&e.selectors[i]);
    for (auto& b : e.slotButtons)
        expected.push_back(&b);
    expected.push_back(&e.analogToggle);
    for (const auto i : {Editor::qField, Editor::gainField, Editor::inputGainField, Editor::outputGainField,
                         Editor::mixField, Editor::freeRateField, Editor::morphField})
        expected.push_back(&e.fields[i]);
    // The casts give the initializer list a single element type, since these members are of
    // different classes.
    for (juce::Component* c :
         {static_cast<juce::Component*>(&e.bypassButton), static_cast<juce::Component*>(&e.positionMeter),
          static_cast<juce::Component*>(&e.presetBar.previousButton),
          static_cast<juce::Component*>(&e.presetBar.presetCombo),
          static_cast<juce::Component*>(&e.presetBar.nextButton),
          static_cast<juce::Component*>(&e.presetBar.menuButton)})
        expected.push_back(c);
    // The covers come last, so they are drawn over the controls they overlap, such as the free
    // rate knob.
    for (auto& c : e.covers)
        expected.push_back(&c);

    // JUCE's resizing corner sits on top of everything the editor adds.
    ASSERT_EQ(e.getNumChildComponents(), int(expected.size()) + 1);
    // Each child is compared by index, so a swapped pair fails at the exact place where the order
    // differs.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(e.getChildComponent(int(i)), expected[i]) << "child " << i;
    for (auto* child : expected)
        EXPECT_TRUE(child->isVisible());
}
