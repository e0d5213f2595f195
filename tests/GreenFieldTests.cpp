/*
 * Tests GreenField's drag, wheel and inline-editor behaviour, then the painting of GreenField and
 * GreenToggle and the font sizing of greenTextFont and greenTypingFont. The FieldInWindow fixture
 * shows a field beside a button in a desktop window and binds a getter and setter that record
 * every value set, so tests check both the final value and how often the setter ran. A
 * SimulatedMouse sends the events. The editor reports commit and cancel through posted messages,
 * so tests pump the message loop before checking.
 */
#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "editor/EditorColours.h"
#include "editor/GreenField.h"
#include "editor/GreenText.h"
#include "editor/GreenToggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

using namespace tindra::test;

namespace
{
// A field in a window of its own beside another control, with a value that its setter stores as given.
class FieldInWindow : public InWindowTest
{
protected:
    // The field is 130 x 41 at (20, 20), which gives it a 38 px inner height for the font checks
    // and leaves the button and the window's lower right corner free for clicks outside it.
    FieldInWindow()
    {
        window.setSize(300, 120);
        field.setBounds(20, 20, 130, 41);
        other.setBounds(200, 20, 60, 40);
        window.addAndMakeVisible(field);
        window.addAndMakeVisible(other);
        bind(field);
    }

    // Pumps the messages the test posted, such as an editor's closing, while the window, field and
    // recorded values still exist.
    ~FieldInWindow() override { pumpMessages(10); }

    // The bounds 0.1 and 18 give the 17.9 span that the drag numbers use. The setter stores the
    // value unchanged and logs it, so clamping and snapping can only come from the field.
    void bind(tindra::GreenField& f)
    {
        f.minValue = 0.1f;
        f.maxValue = 18.0f;
        f.getValue = [this] { return value; };
        f.setValue = [this](float v)
        {
            value = v;
            received.push_back(v);
        };
    }

    // ASSERT_NE here only leaves this helper, so the calling test goes on and fails at its next
    // check.
    void typeText(const juce::String& text)
    {
        ASSERT_NE(field.inlineEditor, nullptr);
        retype(*field.inlineEditor, text);
    }

    // The key goes straight to the editor, and the helper then waits until the editor's message
    // has ended editing.
    void pressOnEditor(int keyCode)
    {
        ASSERT_NE(field.inlineEditor, nullptr);
        field.inlineEditor->keyPressed(juce::KeyPress(keyCode));
        // The text editor reports Return, Escape and focus loss in a message of its own.
        EXPECT_TRUE(pumpUntil([this] { return !field.isEditing(); }));
    }

    void openEditor() { mouse.doubleClick(mouse.centreOf(field)); }

    juce::Component window;
    tindra::GreenField field;
    juce::TextButton other;
    ShownOnDesktop shown{window};
    SimulatedMouse mouse{window};
    float value = 1.0f;
    std::vector<float> received;
};
} // namespace

// Each pass starts from 1.0 and divides the same 100 px into 1, 7 or 100 events, so the result
// must not depend on how the drag is split.
TEST_F(FieldInWindow, DragUpAHundredPixelsAddsHalfTheRange)
{
    // 1.0 + 100 x 17.9 x 0.005 = 9.95, however the drag is cut into events.
    for (const int steps : {1, 7, 100})
    {
        SCOPED_TRACE(steps);
        value = 1.0f;
        const auto start = mouse.centreOf(field);
        mouse.press(start);
        for (int i = 1; i <= steps; ++i)
            mouse.dragTo(start - juce::Point<float>(0.0f, 100.0f * float(i) / float(steps)));
        EXPECT_NEAR(value, 9.95f, 1e-3f);

        // Back to the press point: the start value again, since no bound was met.
        mouse.dragTo(start);
        mouse.release();
        EXPECT_NEAR(value, 1.0f, 1e-3f);
    }
}

// Dragging 100 px down would reach 1.0 - 8.95, below the 0.1 bound, so the value stops at 0.1 and
// no value below it is ever set.
TEST_F(FieldInWindow, DragStopsAtTheBoundsAndStartsAgainFromTheCurrentValue)
{
    const auto start = mouse.centreOf(field);
    mouse.press(start);
    mouse.dragTo(start + juce::Point<float>(0.0f, 100.0f));
    EXPECT_FLOAT_EQ(value, 0.1f);
    for (float v : received)
        EXPECT_GE(v, 0.1f);

    // The way back starts from the bound, not from where an unclamped drag would be.
    mouse.dragTo(start);
    // 0.1 + 8.95 = 9.05, not the 1.0 the press point held.
    EXPECT_NEAR(value, 0.1f + 100.0f * 17.9f * 0.005f, 1e-3f);
    mouse.release();

    // A setter that snaps: each event applies only the distance not yet applied, from the snapped value.
    field.setValue = [this](float v)
    {
        value = std::round(v);
        received.push_back(value);
    };
    // At 0.005 of the 17.9 span per pixel, each 10 px step adds 0.895.
    value = 5.0f;
    mouse.press(start);
    mouse.dragTo(start - juce::Point<float>(0.0f, 10.0f)); // + 0.895, snapped to 6
    mouse.dragTo(start - juce::Point<float>(0.0f, 20.0f)); // 6 + 0.895, snapped to 7
    mouse.release();
    EXPECT_FLOAT_EQ(value, 7.0f);
}

// Over a span of 48, a wheel delta of 1 moves 2.4. A delta of 100 would move 240 and is clamped to
// the bound.
TEST_F(FieldInWindow, WheelMovesFivePercentOfTheRangePerUnit)
{
    field.minValue = -24.0f;
    field.maxValue = 24.0f;
    value = 0.0f;
    // 48 x 0.5 x 0.05 = 1.2; wheel up increases.
    mouse.wheel(mouse.centreOf(field), 0.5f);
    EXPECT_NEAR(value, 1.2f, 1e-4f);
    mouse.wheel(mouse.centreOf(field), -1.0f);
    EXPECT_NEAR(value, -1.2f, 1e-4f);
    mouse.wheel(mouse.centreOf(field), 100.0f);
    EXPECT_FLOAT_EQ(value, 24.0f);
    mouse.wheel(mouse.centreOf(field), -100.0f);
    EXPECT_FLOAT_EQ(value, -24.0f);
}

// With a getter but no setter, drag, wheel and double-click neither change the value nor open an
// editor.
TEST_F(FieldInWindow, WithoutBothCallbacksTheMouseDoesNothing)
{
    field.setValue = nullptr;
    const auto start = mouse.centreOf(field);
    mouse.press(start);
    mouse.dragTo(start - juce::Point<float>(0.0f, 50.0f));
    mouse.release();
    mouse.wheel(start, 1.0f);
    mouse.doubleClick(start);
    EXPECT_FALSE(field.isEditing());
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// The formatter would show "12%", but the editor holds the raw value with two decimals and the
// caret after its fifth character. Its bounds are the 130 x 41 field inset by 4 px on each side
// and 3 px top and bottom. Opening the editor sets nothing.
TEST_F(FieldInWindow, DoubleClickOpensAnEditorWithTheRawValue)
{
    value = 12.0f;
    field.formatValue = [](float v) { return juce::String(juce::roundToInt(v)) + "%"; };
    openEditor();
    ASSERT_TRUE(field.isEditing());
    auto& editor = *field.inlineEditor;
    EXPECT_EQ(editor.getParentComponent(), &field);
    EXPECT_EQ(editor.getBounds(), juce::Rectangle<int>(4, 3, 122, 35));
    EXPECT_EQ(editor.getText(), "12.00");
    EXPECT_EQ(editor.getCaretPosition(), 5);
    EXPECT_TRUE(editor.getHighlightedRegion().isEmpty());
    EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), tindra::accentGreen);
    EXPECT_EQ(editor.findColour(juce::TextEditor::backgroundColourId), tindra::fieldBoxColour);
    EXPECT_EQ(editor.getJustificationType(), juce::Justification(juce::Justification::centred));
    EXPECT_TRUE(received.empty());
}

TEST_F(FieldInWindow, TypedTextIsCommittedByReturnClampedOrDroppedWhenNotANumber)
{
    struct Case
    {
        const char* typed;
        std::optional<float> set; // none: the setter is not called
    };
    const Case cases[] = {
        {"12.345", 12.345f},
        {"100", 18.0f},
        {"7 dB", 7.0f},
        {"  -3.5", 0.1f},
        {".5", 0.5f},
        {"+2e1", 18.0f},
        {"1e300", 18.0f},
        {"-1e300", 0.1f},
        {"garbage", 0.1f}, // no number reads as 0, clamped into the bounds
        {"", 0.1f},
        {"-", 0.1f},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"-nan", std::nullopt},
        {"inf", 18.0f}, // an infinite number sets the bound on its side
        {"-inf", 0.1f},
        {"Infinity", 18.0f},
        {"1e999", 18.0f},
        {"-1e999", 0.1f},
    };

    // Each case reopens the editor from 3.0. A number is clamped into 0.1..18 and set once, and a
    // NaN sets nothing.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        value = 3.0f;
        received.clear();
        openEditor();
        ASSERT_TRUE(field.isEditing());
        typeText(c.typed);
        // The editor shows the typed text unchanged; it is read and clamped only when committed.
        EXPECT_EQ(field.inlineEditor->getText(), juce::String(c.typed));
        pressOnEditor(juce::KeyPress::returnKey);

        EXPECT_FALSE(field.isEditing());
        if (c.set)
        {
            ASSERT_EQ(received.size(), 1u);
            EXPECT_NEAR(received[0], *c.set, 1e-5f);
        }
        else
        {
            EXPECT_TRUE(received.empty());
        }
        for (float v : received)
            EXPECT_TRUE(std::isfinite(v));
    }
}

// Escape closes the editor and leaves the bound value at its start of 1.0.
TEST_F(FieldInWindow, EscapeDropsTheTypedText)
{
    openEditor();
    typeText("12");
    pressOnEditor(juce::KeyPress::escapeKey);
    EXPECT_FALSE(field.isEditing());
    EXPECT_TRUE(received.empty());
    EXPECT_FLOAT_EQ(value, 1.0f);
}

// A click inside the editor keeps it open. A click in any of the three other places commits
// exactly once.
TEST_F(FieldInWindow, PressInsideTheEditorKeepsEditingAndPressElsewhereCommits)
{
    openEditor();
    typeText("4");
    mouse.click(mouse.centreOf(*field.inlineEditor));
    EXPECT_TRUE(field.isEditing());
    EXPECT_TRUE(received.empty());

    struct Place
    {
        const char* what;
        juce::Point<float> where;
    };
    const Place places[] = {
        {"the field's margin", mouse.pointIn(field, {2, 20})},
        {"another control", mouse.centreOf(other)},
        {"the window's background", {280.0f, 110.0f}},
    };
    float typed = 4.0f;
    for (const auto& place : places)
    {
        SCOPED_TRACE(place.what);
        received.clear();
        // The first place commits the "4" typed above, which closes the editor. Each later place
        // reopens it and types 5, then 6, so every commit can be told apart.
        if (!field.isEditing())
        {
            openEditor();
            typed += 1.0f;
            typeText(juce::String(typed));
        }
        mouse.click(place.where);
        // The commit comes from a posted message, so it is checked only after pumping.
        pumpMessages(20);
        EXPECT_FALSE(field.isEditing());
        ASSERT_EQ(received.size(), 1u) << "committed once";
        EXPECT_FLOAT_EQ(received[0], typed);
    }
}

// focusLost is called directly, since a click outside the plug-in's windows cannot be simulated
// here.
TEST_F(FieldInWindow, LosingTheKeyboardFocusCommits)
{
    openEditor();
    ASSERT_TRUE(field.isEditing());
    typeText("6.5");
    // Focus moves away, as it does when the user clicks outside the plug-in's windows.
    field.inlineEditor->focusLost(juce::Component::focusChangedByMouseClick);
    EXPECT_TRUE(pumpUntil([this] { return !field.isEditing(); }));
    EXPECT_FALSE(field.isEditing());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FLOAT_EQ(received[0], 6.5f);

    // Nothing later commits it again.
    mouse.click(mouse.centreOf(other));
    pumpMessages(20);
    EXPECT_EQ(received.size(), 1u);
}

// The double-click lands on the field's margin, outside the editor. It commits "9", then opens a
// new editor that shows the just-set value with two decimals. Escape closes it so the fixture ends
// idle.
TEST_F(FieldInWindow, DoubleClickWhileEditingCommitsThenOpensAFreshEditor)
{
    openEditor();
    typeText("9");
    mouse.doubleClick(mouse.pointIn(field, {2, 20}));
    pumpMessages(20);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FLOAT_EQ(received[0], 9.0f);
    ASSERT_TRUE(field.isEditing());
    EXPECT_EQ(field.inlineEditor->getText(), "9.00");
    pressOnEditor(juce::KeyPress::escapeKey);
}

TEST_F(FieldInWindow, DestroyedWhileEditingLeavesNoWatcherAndSetsNothing)
{
    // The field lives in storage that is wiped after it goes, so a watcher left registered with the
    // desktop would be called through a wiped object on the next press anywhere.
    alignas(tindra::GreenField) unsigned char storage[sizeof(tindra::GreenField)];
    // Placement new lets the test end the object's life and then overwrite its memory.
    auto* doomed = new (storage) tindra::GreenField();
    doomed->setBounds(20, 70, 100, 30);
    window.addAndMakeVisible(*doomed);
    bind(*doomed);

    mouse.doubleClick(mouse.centreOf(*doomed));
    ASSERT_TRUE(doomed->isEditing());
    doomed->inlineEditor->selectAll();
    doomed->inlineEditor->insertTextAtCaret("5");

    // The destructor is called by hand, as the storage is a local array; the editor with its
    // uncommitted "5" goes with it, so nothing may be set.
    doomed->~GreenField();
    std::memset(storage, 0, sizeof(storage));

    mouse.click(mouse.centreOf(other));
    pumpMessages(20);
    EXPECT_TRUE(received.empty());
}

// Without a formatter the value is shown with two decimals, and without a getter as 0.00. A
// formatter's text is shown as it returns it.
TEST(GreenFieldPaint, ShowsTwoDecimalsWithoutFormatterAndTheFormattedTextWithOne)
{
    tindra::GreenField field;
    field.setSize(130, 41);
    struct Case
    {
        std::function<float()> getter;
        std::function<juce::String(float)> formatter;
        juce::String shown;
    };
    const Case cases[] = {
        {[] { return 0.5f; }, nullptr, "0.50"},
        {[] { return 12.0f; }, nullptr, "12.00"},
        {[] { return -3.0f; }, nullptr, "-3.00"},
        {nullptr, nullptr, "0.00"},
        {[] { return 0.5f; }, [](float v) { return juce::String(v * 100.0f, 0) + " units"; }, "50 units"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.shown);
        field.getValue = c.getter;
        field.formatValue = c.formatter;
        // The painted glyphs are recorded, so the test checks the spelled text and its font.
        const auto glyphs = glyphsDrawnBy(130, 41, [&](juce::Graphics& g) { field.paint(g); });
        EXPECT_TRUE(spell(glyphs, c.shown));
        ASSERT_FALSE(glyphs.empty());
        // 0.5 x the inner height of 38 = 19, bold.
        EXPECT_FLOAT_EQ(glyphs.front().font.getHeight(), 19.0f);
        EXPECT_TRUE(glyphs.front().font.isBold());
    }
}

// Pixel (10, 20) lies inside the field, left of its text. It shows the box colour when drawBox is
// set and stays fully transparent otherwise.
TEST(GreenFieldPaint, BoxIsDrawnOnlyWhenAsked)
{
    tindra::GreenField field;
    field.setSize(130, 41);
    field.getValue = [] { return 1.0f; };
    EXPECT_EQ(paintedImage(field).getPixelAt(10, 20), tindra::fieldBoxColour);

    field.drawBox = false;
    EXPECT_EQ(paintedImage(field).getPixelAt(10, 20).getAlpha(), 0);
}

TEST(GreenToggle, ShowsAnalogOrDigitalWithItsOutline)
{
    tindra::GreenToggle toggle;
    toggle.setSize(158, 41);
    EXPECT_TRUE(toggle.getClickingTogglesState());

    struct Case
    {
        bool on, highlighted;
        juce::String text;
    };
    // Brightest outline first: on (full green, 1.8 px), off under the mouse (0.7), off (0.45, 1.2 px).
    const Case cases[] = {{true, false, "ANALOG"}, {false, true, "DIGITAL"}, {false, false, "DIGITAL"}};
    // 256 is above any 8-bit green, so the first case always passes the descending check.
    int previousGreen = 256;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text + (c.highlighted ? " highlighted" : ""));
        toggle.setToggleState(c.on, juce::dontSendNotification);
        juce::Image canvas(juce::Image::ARGB, 158, 41, true);
        RecordingRenderer renderer(canvas);
        {
            juce::Graphics g(renderer);
            toggle.paintButton(g, c.highlighted, false);
        }
        EXPECT_TRUE(spell(renderer.glyphs, c.text));
        ASSERT_FALSE(renderer.glyphs.empty());
        // 0.5 x the inner height of 38.
        EXPECT_FLOAT_EQ(renderer.glyphs.front().font.getHeight(), 19.0f);

        // (79, 1) is on the top edge of the outline at the middle of the 158 px width, where the
        // outline's green is read.
        const int green = canvas.getPixelAt(79, 1).getGreen();
        EXPECT_LT(green, previousGreen);
        previousGreen = green;
    }

    // Hovering changes nothing while on.
    toggle.setToggleState(true, juce::dontSendNotification);
    // Pixels of the top outline row are compared every third column, once painted plain and once
    // highlighted and down.
    juce::Image plain(juce::Image::ARGB, 158, 41, true), hovered(juce::Image::ARGB, 158, 41, true);
    {
        juce::Graphics g(plain);
        toggle.paintButton(g, false, false);
    }
    {
        juce::Graphics g(hovered);
        toggle.paintButton(g, true, true);
    }
    for (int x = 0; x < 158; x += 3)
        EXPECT_EQ(plain.getPixelAt(x, 1), hovered.getPixelAt(x, 1)) << x;
}

// The height is half the box height, kept within 12..22 and reduced only when the text is wider
// than the box less 4 px. Shrinking never goes below 7. Example: a box 0.75 of the 12 px width
// plus 4 gives 12 x 0.75 = 9.
TEST(GreenText, HalfTheBoxHeightShrunkOnlyWhereTheTextWouldNotFit)
{
    struct Case
    {
        const char* what;
        juce::String text;
        juce::Rectangle<float> box;
        float height;
    };
    const juce::Font twelve(12.0f, juce::Font::bold);
    const float wide = twelve.getStringWidthFloat("-24.0 dB");
    const Case cases[] = {
        {"roomy box: 0.5 x 38", "0.71 Q", {1.5f, 1.5f, 127.0f, 38.0f}, 19.0f},
        {"tall box: at most 22", "0.71 Q", {1.5f, 1.5f, 200.0f, 60.0f}, 22.0f},
        {"low box: at least 12", "0.71 Q", {1.5f, 1.5f, 69.0f, 13.0f}, 12.0f},
        {"just fits at 12", "-24.0 dB", {0.0f, 0.0f, wide + 4.0f, 13.0f}, 12.0f},
        {"too narrow: scaled to fit", "-24.0 dB", {0.0f, 0.0f, 0.75f * wide + 4.0f, 13.0f}, 9.0f},
        {"far too narrow: 7 at least", "-24.0 dB", {0.0f, 0.0f, 10.0f, 13.0f}, 7.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto font = tindra::greenTextFont(c.text, c.box);
        EXPECT_TRUE(font.isBold());
        EXPECT_NEAR(font.getHeight(), c.height, 0.05f);
        // At the 7 px floor the text may still be too wide, so the width check is skipped there.
        if (font.getHeight() > 7.0f)
        {
            EXPECT_LE(font.getStringWidthFloat(c.text), c.box.getWidth() - 4.0f + 0.01f);
        }
    }
}

// The typing font starts from the field's own height, 0.5 x 38 = 19, or 12 when half the height is
// 10. It is lowered to the area's height and scaled to the area's width with no 7 px floor, so
// half the 12 px width gives 6.
TEST(GreenText, TypingFontIsTheFieldsOwnShrunkOnlyToItsArea)
{
    struct Case
    {
        const char* what;
        juce::Rectangle<float> field;
        juce::Rectangle<float> area;
        float height;
    };
    const juce::String text = "-24.00";
    const float wideAt12 = juce::Font(12.0f, juce::Font::bold).getStringWidthFloat(text);
    const Case cases[] = {
        {"full size: the field's 19", {1.5f, 1.5f, 127.0f, 38.0f}, {4.0f, 3.0f, 122.0f, 35.0f}, 19.0f},
        {"opening size: the field's 12", {1.5f, 1.5f, 69.0f, 20.0f}, {4.0f, 3.0f, 64.0f, 17.0f}, 12.0f},
        {"area lower than 12: its height", {1.5f, 1.5f, 69.0f, 13.0f}, {4.0f, 3.0f, 64.0f, 10.0f}, 10.0f},
        {"area too narrow: scaled to its width, below 7 too",
         {1.5f, 1.5f, 69.0f, 20.0f},
         {4.0f, 3.0f, 0.5f * wideAt12 + 4.0f, 17.0f},
         6.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto font = tindra::greenTypingFont(text, c.field, c.area);
        EXPECT_TRUE(font.isBold());
        EXPECT_NEAR(font.getHeight(), c.height, 0.05f);
        EXPECT_LE(font.getHeight(), c.area.getHeight());
        EXPECT_LE(font.getStringWidthFloat(text), c.area.getWidth() - 4.0f + 0.01f);
    }
}
