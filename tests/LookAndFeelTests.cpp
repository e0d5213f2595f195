/*
 * Pins down how the editor's popup menus, preset drop-down and preset buttons paint, by drawing
 * into transparent images and checking both the pixels and the glyphs that a RecordingRenderer
 * records. For menu rows, drawRow paints one item with the given flags and returns the image with
 * its glyph list. isBlank, hasDarkPixel, nearlyEqual and sameImages then read those pixels. The
 * MenuLooks fixture runs the shared menu checks over the three menu look-and-feels, and
 * SCOPED_TRACE names each one so a failure shows which. Combo box and button tests paint real
 * components, and the button test also clicks them in a window shown on the desktop.
 */
#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "editor/EditorColours.h"
#include "editor/PresetLookAndFeels.h"
#include "editor/WhiteMenuLAF.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tindra::test;

namespace
{
// Fields follow drawPopupMenuItem's argument order: separator, active, highlighted, ticked.
// Brace-initialising with fewer values keeps the defaults here, so {true} is an active,
// unhighlighted, unticked separator and {} is a plain enabled item.
struct ItemFlags
{
    bool separator = false;
    bool active = true;
    bool highlighted = false;
    bool ticked = false;
};

// Draws one menu row into a transparent image, noting the glyphs.
struct DrawnRow
{
    juce::Image image;
    // The tests read front() as the text's first character: its font gives the text size and its
    // position.x gives where the text starts.
    std::vector<RecordingRenderer::Glyph> glyphs;
};

// Always paints into a 240 x 60 image, whatever the area, so anything drawn past that size is
// lost. The background is filled first so highlight colours can be checked as blended over white.
// Every row gets the same shortcut text and no icons. The Graphics lives in its own scope, so
// drawing has finished before the glyphs are copied out.
DrawnRow drawRow(juce::LookAndFeel& look, juce::Rectangle<int> area, ItemFlags flags,
                 const juce::String& text, juce::Colour background = juce::Colours::transparentBlack)
{
    // The true argument starts the image transparent; the clear below then fills it with
    // background, which by default is transparent as well.
    DrawnRow row{juce::Image(juce::Image::ARGB, 240, 60, true), {}};
    row.image.clear(row.image.getBounds(), background);
    RecordingRenderer renderer(row.image);
    {
        juce::Graphics g(renderer);
        look.drawPopupMenuItem(g, area, flags.separator, flags.active, flags.highlighted, flags.ticked, false,
                               text, "Ctrl+X", nullptr, nullptr);
    }
    row.glyphs = renderer.glyphs;
    return row;
}

// True when every pixel in the area has alpha 0. An empty area counts as blank.
bool isBlank(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

// A pixel counts as dark when it is more than half opaque and below 0.3 brightness. Black text,
// ticks and arrows register; the light-blue highlight over white does not.
bool hasDarkPixel(const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto p = image.getPixelAt(x, y); p.getAlpha() > 128 && p.getBrightness() < 0.3f)
                return true;
    return false;
}

// Allows a difference of one 8-bit step per channel, so a colour blended by the renderer can be
// compared with one computed by overlaidWith whatever rounding each used.
bool nearlyEqual(juce::Colour a, juce::Colour b)
{
    return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1 &&
           std::abs(a.getBlue() - b.getBlue()) <= 1 && std::abs(a.getAlpha() - b.getAlpha()) <= 1;
}

// Compares over a's size only; the callers pass two drawRow images, which share the 240 x 60 size.
bool sameImages(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

struct MenuLook
{
    const char* name;
    juce::LookAndFeel* look;
};

// Each test gets fresh look-and-feel objects. looks pairs each one with the name that SCOPED_TRACE
// prints.
class MenuLooks : public ::testing::Test
{
protected:
    tindra::WhiteMenuLAF white;
    PresetDropdownLookAndFeel dropdown;
    BurgerMenuButtonLookAndFeel burger;
    const MenuLook looks[3] = {
        {"selector menu", &white}, {"preset drop-down", &dropdown}, {"preset menu", &burger}};
};
} // namespace

// (1, 1) is white while the middle of every edge is black, so the frame is exactly one pixel wide
// on all four sides.
TEST_F(MenuLooks, BackgroundIsWhiteWithABlackFrame)
{
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.name);
        juce::Image image(juce::Image::ARGB, 100, 80, true);
        {
            juce::Graphics g(image);
            look.look->drawPopupMenuBackground(g, 100, 80);
        }
        EXPECT_EQ(image.getPixelAt(50, 40), juce::Colours::white);
        EXPECT_EQ(image.getPixelAt(1, 1), juce::Colours::white);
        for (const auto& edge : {juce::Point<int>(0, 40), juce::Point<int>(99, 40), juce::Point<int>(50, 0),
                                 juce::Point<int>(50, 79)})
            EXPECT_EQ(image.getPixelAt(edge.x, edge.y), juce::Colours::black) << edge.toString();
    }
}

// For the area {10, 5, 200, 30}, the line lies at y 20 and runs from x 12 up to, but not
// including, 208 (the right edge 210 minus 2). Every other row of the image stays empty, so the
// line is one pixel thick, and the separator's text draws no glyphs.
TEST_F(MenuLooks, SeparatorIsOneGreyLineTwoPixelsShortOfEachSide)
{
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.name);
        // Highlighted or not, a separator shows only its line.
        for (const bool highlighted : {false, true})
        {
            const auto row =
                drawRow(*look.look, {10, 5, 200, 30}, {true, true, highlighted, false}, "ignored");
            EXPECT_TRUE(row.glyphs.empty());
            // y = 5 + 30 / 2 = 20, from x 12 to 208.
            EXPECT_EQ(row.image.getPixelAt(12, 20), juce::Colours::grey);
            // x 207 is the last grey pixel, just before 210 - 2.
            EXPECT_EQ(row.image.getPixelAt(207, 20), juce::Colours::grey);
            EXPECT_EQ(row.image.getPixelAt(11, 20).getAlpha(), 0);
            EXPECT_EQ(row.image.getPixelAt(208, 20).getAlpha(), 0);
            EXPECT_TRUE(isBlank(row.image, {0, 0, 240, 20}));
            EXPECT_TRUE(isBlank(row.image, {0, 21, 240, 39}));
        }
        // Too narrow for a line: nothing at all.
        EXPECT_TRUE(isBlank(drawRow(*look.look, {10, 5, 4, 30}, {true}, {}).image, {0, 0, 240, 60}));
    }
}

// Alpha 0.3 is stored as 76 of 255; the ASSERT fixes that value, so washedWhite is the exact blend
// the tests expect. The highlight must cover the row from corner to corner, draw black text on
// top, stop at the row's edge, and leave an unhighlighted row plain white.
TEST_F(MenuLooks, HighlightIsLightBlueUnderBlackText)
{
    const auto wash = juce::Colours::lightblue.withAlpha(0.3f);
    ASSERT_EQ(wash.getAlpha(), 76);
    const auto washedWhite = juce::Colours::white.overlaidWith(wash);
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.name);
        // Over the menu's white, as in a menu.
        const auto row =
            drawRow(*look.look, {0, 0, 200, 30}, {false, true, true, false}, "Ramp", juce::Colours::white);
        EXPECT_TRUE(nearlyEqual(row.image.getPixelAt(1, 1), washedWhite));
        EXPECT_TRUE(nearlyEqual(row.image.getPixelAt(198, 28), washedWhite));
        // x 200 is the first column outside the 200-pixel row, so the wash must not spill past it.
        EXPECT_EQ(row.image.getPixelAt(200, 15), juce::Colours::white);
        EXPECT_TRUE(spell(row.glyphs, "Ramp"));
        EXPECT_TRUE(hasDarkPixel(row.image, {0, 0, 200, 30}));

        const auto plain = drawRow(*look.look, {0, 0, 200, 30}, {}, "Ramp", juce::Colours::white);
        EXPECT_EQ(plain.image.getPixelAt(1, 1), juce::Colours::white);
    }
}

// The rows are ticked, so the tick is part of the comparison. Clearing the active flag must change
// no pixel, highlighted or not.
TEST_F(MenuLooks, DisabledItemLooksLikeAnEnabledOne)
{
    for (const auto& look : looks)
    {
        SCOPED_TRACE(look.name);
        for (const bool highlighted : {false, true})
        {
            const auto enabled =
                drawRow(*look.look, {0, 0, 200, 30}, {false, true, highlighted, true}, "Ramp");
            const auto disabled =
                drawRow(*look.look, {0, 0, 200, 30}, {false, false, highlighted, true}, "Ramp");
            EXPECT_TRUE(sameImages(enabled.image, disabled.image));
        }
    }
}

// Font height is 0.6 x row height, clamped to 12..18. A 30-pixel row gives 18; 15 gives 9, raised
// to 12; 25 gives 15; 50 gives 30, cut to 18. The text starts at 8 + rowHeight, for example 38 for
// a 30-pixel row, whether ticked or not.
TEST(WhiteMenu, TextStartsAfterTheTickSquareAndFollowsTheRowHeight)
{
    tindra::WhiteMenuLAF look;
    struct Case
    {
        int rowHeight;
        float fontHeight;
    };
    // 0.6 x the row height, between 12 and 18.
    const Case cases[] = {{30, 18.0f}, {15, 12.0f}, {25, 15.0f}, {50, 18.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rowHeight);
        for (const bool ticked : {false, true})
        {
            const auto row =
                drawRow(look, {0, 0, 220, c.rowHeight}, {false, true, false, ticked}, "Auto (Free)");
            ASSERT_TRUE(spell(row.glyphs, "Auto (Free)"));
            EXPECT_FLOAT_EQ(row.glyphs.front().font.getHeight(), c.fontHeight);
            EXPECT_FALSE(row.glyphs.front().font.isBold());
            // The same x whether ticked or not: 8 pixels in, then a square as high as the row.
            EXPECT_NEAR(row.glyphs.front().position.x, 8.0f + float(c.rowHeight), 0.01f);
        }
    }
}

// With h 30, the blank checks leave only columns 16-30 and rows 8-22 where ink may fall. That is
// the inset tick box, inside the square that starts 8 pixels in.
TEST(WhiteMenu, TickIsBlackInsideItsInsetSquare)
{
    tindra::WhiteMenuLAF look;
    const int h = 30;
    // The square is (8, 0, 30, 30); the tick fits (16.4, 8.4, 13.2, 13.2).
    const auto ticked = drawRow(look, {0, 0, 220, h}, {false, true, false, true}, {});
    EXPECT_TRUE(hasDarkPixel(ticked.image, {16, 8, 14, 14}));
    EXPECT_TRUE(isBlank(ticked.image, {0, 0, 16, h}));
    EXPECT_TRUE(isBlank(ticked.image, {31, 0, 189, h}));
    EXPECT_TRUE(isBlank(ticked.image, {8, 0, 30, 8}));
    EXPECT_TRUE(isBlank(ticked.image, {8, 23, 30, 7}));

    const auto unticked = drawRow(look, {0, 0, 220, h}, {false, true, false, false}, {});
    // With the tick off and empty text, the whole image stays empty.
    EXPECT_TRUE(isBlank(unticked.image, {0, 0, 240, 60}));
}

// The point menu's "Type" shows that it opens a sub-menu; its header "Filter n" is drawn by JUCE in the
// header colour, which must show on white.
TEST(WhiteMenu, SubMenuItemEndsInABlackArrowAndHeadersAreBlack)
{
    // With h 30, 2 x 0.3 x h is 18, so the arrow lies in columns 194-211 and ends at 220 - 8. The
    // last 8 columns stay clear whether or not the item has a sub-menu.
    tindra::WhiteMenuLAF look;
    const int h = 30;
    for (const bool hasSubMenu : {false, true})
    {
        SCOPED_TRACE(hasSubMenu);
        juce::Image image(juce::Image::ARGB, 220, h, true);
        RecordingRenderer renderer(image);
        {
            juce::Graphics g(renderer);
            look.drawPopupMenuItem(g, {0, 0, 220, h}, false, true, false, false, hasSubMenu, "Type", {},
                                   nullptr, nullptr);
        }
        EXPECT_TRUE(spell(renderer.glyphs, "Type"));
        // The arrow stands in the last 2 x 0.3 x h pixels before the 8-pixel margin.
        EXPECT_EQ(hasDarkPixel(image, {194, 0, 18, h}), hasSubMenu);
        EXPECT_TRUE(isBlank(image, {212, 0, 8, h}));
    }
    // The header colour is checked on the look-and-feel itself, because JUCE draws the header and
    // this row code does not.
    EXPECT_EQ(look.findColour(juce::PopupMenu::headerTextColourId), juce::Colours::black);
}

// In a 120-pixel row, the glyphs no longer spell the whole text but some are still drawn. Nothing
// lands from x 112 on, the row width less its 8-pixel right margin.
TEST(WhiteMenu, LongTextEndsInAnEllipsis)
{
    tindra::WhiteMenuLAF look;
    const juce::String text = "A very long item text that cannot fit";
    const auto row = drawRow(look, {0, 0, 120, 30}, {}, text);
    EXPECT_FALSE(spell(row.glyphs, text));
    EXPECT_FALSE(row.glyphs.empty());
    EXPECT_TRUE(isBlank(row.image, {112, 0, 128, 60}));
}

// 16 pixels at full window size, following the window down to the value fields' 12-pixel floor.
TEST(PresetMenus, TextFollowsTheWindowScaleDownToAFloorWithoutATick)
{
    // Both objects start at scale 1. The expected height is 16 x scale with a floor of 12: 0.8
    // gives 12.8, 0.75 gives exactly 12, and 0.55 and 0.4 stay at 12. Each case sets the scale on
    // both objects, so whichever one is being drawn uses it.
    PresetDropdownLookAndFeel dropdown;
    BurgerMenuButtonLookAndFeel burger;
    EXPECT_FLOAT_EQ(dropdown.scale, 1.0f);
    EXPECT_FLOAT_EQ(burger.scale, 1.0f);

    struct Case
    {
        float scale;
        float textHeight;
    };
    const Case cases[] = {{1.0f, 16.0f}, {0.8f, 12.8f}, {0.75f, 12.0f}, {0.55f, 12.0f}, {0.4f, 12.0f}};
    for (auto* look : {static_cast<juce::LookAndFeel*>(&dropdown), static_cast<juce::LookAndFeel*>(&burger)})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.scale);
            dropdown.scale = burger.scale = c.scale;
            for (const bool ticked : {false, true})
            {
                const auto row = drawRow(*look, {0, 0, 220, 24}, {false, true, false, ticked}, "Deep Sweep");
                ASSERT_TRUE(spell(row.glyphs, "Deep Sweep"));
                EXPECT_NEAR(row.glyphs.front().font.getHeight(), c.textHeight, 1e-4f);
                // Text from 8 pixels in: no tick, and no room kept for one.
                EXPECT_NEAR(row.glyphs.front().position.x, 8.0f, 0.01f);
                EXPECT_TRUE(isBlank(row.image, {0, 0, 8, 24}));
            }
        }
}

// The label fills the box less 6 pixels on each side: 263 - 12 = 251. Scale is set to 0.4 to show
// that it has no effect on the font.
TEST(PresetDropdown, ComboBoxShowsOnlyItsGreenCentredText)
{
    struct Case
    {
        int height;
        float fontHeight;
    };
    // 0.5 x the box's height, between 11 and 22; the window's scale plays no part.
    const Case cases[] = {{41, 20.5f}, {20, 11.0f}, {23, 11.5f}, {60, 22.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.height);
        PresetDropdownLookAndFeel look;
        look.scale = 0.4f;
        juce::ComboBox box;
        box.setLookAndFeel(&look);
        box.setBounds(0, 0, 263, c.height);
        box.addItem("Deep Sweep", 1);
        box.setSelectedId(1, juce::dontSendNotification);

        // The label is read as the combo box's first child; the ASSERT stops the test if that
        // child is not a Label.
        auto* label = dynamic_cast<juce::Label*>(box.getChildComponent(0));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(6, 0, 251, c.height));
        EXPECT_FLOAT_EQ(label->getFont().getHeight(), c.fontHeight);
        EXPECT_EQ(label->findColour(juce::Label::textColourId), tindra::accentGreen);
        EXPECT_EQ(label->getJustificationType(), juce::Justification(juce::Justification::centred));
        EXPECT_EQ(label->getMouseCursor(), juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

        // No box, outline or arrow: only the text's own pixels, all of them green.
        const auto image = paintedImage(box);
        // Columns 0-59 and 203-262 must be empty, which rules out any box, outline or arrow. In
        // between, every fully opaque pixel must be the accent green, and at least one must exist.
        EXPECT_TRUE(isBlank(image, {0, 0, 60, c.height}));
        EXPECT_TRUE(isBlank(image, {203, 0, 60, c.height}));
        int solid = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 60; x < 203; ++x)
                if (const auto p = image.getPixelAt(x, y); p.getAlpha() == 255)
                {
                    EXPECT_EQ(p, tindra::accentGreen);
                    ++solid;
                }
        EXPECT_GT(solid, 0);
        // Detached before the look-and-feel object is destroyed at the end of the loop body.
        box.setLookAndFeel(nullptr);
    }

    // A box too narrow for its insets gets an empty label rather than a negative one.
    PresetDropdownLookAndFeel look;
    juce::ComboBox narrow;
    narrow.setLookAndFeel(&look);
    // Eight pixels less 6 on each side would be -4; the label's width must come out as 0.
    narrow.setBounds(0, 0, 8, 20);
    EXPECT_EQ(narrow.getChildComponent(0)->getWidth(), 0);
    narrow.setLookAndFeel(nullptr);
}

using PresetButtonsInWindow = InWindowTest;

// Each look-and-feel must paint nothing for either toggle state and the normal, over and down
// states. The button must still take one click at its centre and one a pixel inside its corner,
// counted through onClick.
TEST_F(PresetButtonsInWindow, DrawNothingInAnyStateYetTakeClicks)
{
    PresetNavButtonLookAndFeel nav;
    BurgerMenuButtonLookAndFeel burger;
    for (auto* look : {static_cast<juce::LookAndFeel*>(&nav), static_cast<juce::LookAndFeel*>(&burger)})
    {
        juce::Component window;
        window.setSize(120, 80);
        juce::TextButton button("Next");
        button.setLookAndFeel(look);
        button.setBounds(10, 10, 56, 43);
        window.addAndMakeVisible(button);
        int clicks = 0;
        button.onClick = [&clicks] { ++clicks; };

        for (const bool toggled : {false, true})
            for (const auto state :
                 {juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown})
            {
                button.setToggleState(toggled, juce::dontSendNotification);
                button.setState(state);
                // The stream output names the toggle state and button state of a failing case.
                EXPECT_TRUE(isBlank(paintedImage(button), {0, 0, 56, 43})) << toggled << int(state);
            }
        button.setState(juce::Button::buttonNormal);

        {
            ShownOnDesktop shown(window);
            SimulatedMouse mouse(window);
            // SimulatedMouse works in window coordinates, so centreOf and pointIn turn positions
            // on the button into window positions before clicking.
            mouse.click(mouse.centreOf(button));
            mouse.click(mouse.pointIn(button, {1, 1}));
        }
        EXPECT_EQ(clicks, 2);
        // Detached before the look-and-feel object goes out of scope at the end of the loop body.
        button.setLookAndFeel(nullptr);
    }
}
