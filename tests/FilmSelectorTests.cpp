/*
 * Checks the film selector, a face that shows the current item and opens a popup menu of its
 * items. The fixture puts one selector in a window with the white menu look-and-feel. It reads the
 * current index from a member and records every index passed to the setter. Each menu test sets
 * current, opens the menu with a simulated click, and checks the ticks and the recorded choices.
 * The face tests paint a selector directly and inspect the drawn glyphs: which item, what font
 * height and where.
 */
#include "ControlTestHelpers.h"
#include "SimulatedMouse.h"
#include "editor/EditorColours.h"
#include "editor/FilmSelector.h"
#include "editor/WhiteMenuLAF.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace tindra::test;

namespace
{
// A selector in a window of its own, with callbacks that note what they are asked.
class SelectorInWindow : public InWindowTest
{
protected:
    // Members are built before this body runs, so ShownOnDesktop already holds the window when it
    // is sized and the selector is added.
    SelectorInWindow()
    {
        window.setSize(300, 200);
        selector = std::make_unique<tindra::FilmSelector>();
        selector->setBounds(20, 20, 200, 32);
        selector->setLookAndFeel(&menuLook);
        selector->items = {"Alpha", "Beta", "Gamma"};
        // Returning current lets each test choose which row should be ticked.
        selector->getIndex = [this] { return current; };
        // Every call is appended, so a repeated or unexpected call shows up in chosen.
        selector->setIndex = [this](int index) { chosen.push_back(index); };
        window.addAndMakeVisible(*selector);
    }

    ~SelectorInWindow() override
    {
        // A test may already have reset the selector. Otherwise the selector is detached from the
        // look-and-feel before the members are torn down.
        if (selector != nullptr)
            selector->setLookAndFeel(nullptr);
    }

    // Opens the menu as a click does: the release opens it.
    juce::Component* clickToOpen(juce::ModifierKeys::Flags button = juce::ModifierKeys::leftButtonModifier)
    {
        SimulatedMouse mouse(window);
        mouse.click(mouse.centreOf(*selector), button);
        // Returns the open menu component, or nullptr when the click opened none.
        return openMenu();
    }

    tindra::WhiteMenuLAF menuLook;
    juce::Component window;
    std::unique_ptr<tindra::FilmSelector> selector;
    // Built in place with the window reference as soon as the members are constructed.
    std::optional<ShownOnDesktop> shown{std::in_place, window};
    int current = 0;
    std::vector<int> chosen;
};
} // namespace

TEST_F(SelectorInWindow, ChoosingTheSecondItemCallsTheSetterWithOne)
{
    // With current = 2, only the third row is ticked.
    current = 2;
    auto* menu = clickToOpen();
    ASSERT_NE(menu, nullptr);
    const auto rows = menuRows(*menu);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "Alpha");
    EXPECT_EQ(rows[1].text, "Beta");
    EXPECT_EQ(rows[2].text, "Gamma");
    EXPECT_FALSE(rows[0].ticked);
    EXPECT_FALSE(rows[1].ticked);
    EXPECT_TRUE(rows[2].ticked);
    // The menu is drawn by the selector's look-and-feel.
    EXPECT_EQ(&menu->getLookAndFeel(), &menuLook);

    // The first down key highlights Alpha and the second highlights Beta, so return picks index 1.
    pressKey(*menu, juce::KeyPress::downKey);
    pressKey(*menu, juce::KeyPress::downKey);
    pressKey(*menu, juce::KeyPress::returnKey);
    EXPECT_TRUE(chosen.empty()) << "the result arrives later, on the message thread";
    EXPECT_TRUE(waitForMenuToClose(*menu));

    EXPECT_EQ(chosen, std::vector<int>{1});
    // Once the result is delivered, no menu remains open.
    EXPECT_EQ(openMenu(), nullptr);
}

TEST_F(SelectorInWindow, ChoosingTheCurrentItemCallsTheSetterAgain)
{
    // The setter is called even when the chosen index equals the current one, so unchanged choices
    // are not filtered out.
    current = 0;
    auto* menu = clickToOpen();
    ASSERT_NE(menu, nullptr);
    chooseMenuItem(*menu, 0);
    EXPECT_EQ(chosen, std::vector<int>{0});
}

TEST_F(SelectorInWindow, DismissingTheMenuCallsNothing)
{
    auto* menu = clickToOpen();
    ASSERT_NE(menu, nullptr);
    // Highlighting a row before dismissing shows that a highlight alone is not a choice.
    pressKey(*menu, juce::KeyPress::downKey);
    dismissMenu(*menu);
    EXPECT_EQ(openMenu(), nullptr);

    menu = clickToOpen();
    ASSERT_NE(menu, nullptr);
    // The second way out closes every active menu at once, and it must report nothing either.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(waitForMenuToClose(*menu));

    EXPECT_TRUE(chosen.empty());
}

TEST_F(SelectorInWindow, RightButtonReleaseOpensTheMenuToo)
{
    // The right button opens the same menu, and the choice goes through the same setter.
    auto* menu = clickToOpen(juce::ModifierKeys::rightButtonModifier);
    ASSERT_NE(menu, nullptr);
    chooseMenuItem(*menu, 0);
    EXPECT_EQ(chosen, std::vector<int>{0});
}

TEST_F(SelectorInWindow, ResultAfterTheSelectorIsGoneDoesNothing)
{
    auto* menu = clickToOpen();
    ASSERT_NE(menu, nullptr);
    pressKey(*menu, juce::KeyPress::downKey);
    pressKey(*menu, juce::KeyPress::downKey);
    pressKey(*menu, juce::KeyPress::returnKey);

    // The window closes before the chosen item's result is delivered.
    selector->setLookAndFeel(nullptr);
    // The choice is still pending when the selector is destroyed. When delivery comes, it must
    // find no selector and call no setter.
    selector.reset();
    EXPECT_TRUE(waitForMenuToClose(*menu));

    EXPECT_TRUE(chosen.empty());
}

TEST_F(SelectorInWindow, OutOfRangeCurrentIndexTicksNothing)
{
    // An index past the end and a negative one both leave every row unticked, though the menu
    // still opens.
    for (const int index : {5, -1})
    {
        SCOPED_TRACE(index);
        current = index;
        auto* menu = clickToOpen();
        ASSERT_NE(menu, nullptr);
        for (const auto& row : menuRows(*menu))
            EXPECT_FALSE(row.ticked) << row.text;
        // Each menu is closed before the next click, so openMenu finds the new one.
        dismissMenu(*menu);
    }
    EXPECT_TRUE(chosen.empty());
}

TEST_F(SelectorInWindow, WithoutBothCallbacksNoMenuOpens)
{
    // Removing either callback alone is enough to stop the menu from opening.
    selector->setIndex = nullptr;
    EXPECT_EQ(clickToOpen(), nullptr);
    selector->setIndex = [this](int index) { chosen.push_back(index); };
    selector->getIndex = nullptr;
    EXPECT_EQ(clickToOpen(), nullptr);
}

TEST_F(SelectorInWindow, SelectorWithoutItemsChoosesNothing)
{
    // JUCE shows no window for a menu without items, and reports no result.
    selector->items.clear();
    clickToOpen();
    // Lets pending messages run, so a late menu or result would appear before the checks.
    pumpMessages(30);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_TRUE(chosen.empty());
}

TEST(FilmSelectorFace, ShowsTheCurrentItemClampedIntoTheItems)
{
    struct Case
    {
        const char* what;
        juce::StringArray items;
        std::optional<int> index; // none: no getter
        juce::String shown;
    };
    // The face clamps the index into 0 .. items - 1: 5 becomes 2 and -1 becomes 0. With no getter,
    // the face shows the first item.
    const Case cases[] = {
        {"current item", {"Alpha", "Beta", "Gamma"}, 1, "Beta"},
        {"past the end: the last item", {"Alpha", "Beta", "Gamma"}, 5, "Gamma"},
        {"negative: the first item", {"Alpha", "Beta", "Gamma"}, -1, "Alpha"},
        {"no getter: the first item", {"Alpha", "Beta", "Gamma"}, std::nullopt, "Alpha"},
        {"no items: no text", {}, 0, ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        tindra::FilmSelector selector;
        selector.setSize(200, 32);
        selector.items = c.items;
        if (c.index)
            selector.getIndex = [i = *c.index] { return i; };

        const auto glyphs = glyphsDrawnBy(200, 32, [&](juce::Graphics& g) { selector.paint(g); });
        EXPECT_TRUE(spell(glyphs, c.shown));
        for (const auto& glyph : glyphs)
        {
            // 0.62 x 32 = 19.84, limited to 18; the text stays left of the face's right 13 %.
            EXPECT_FLOAT_EQ(glyph.font.getHeight(), 18.0f);
            EXPECT_LT(glyph.position.x, 200.0f - 26.0f);
        }
    }
}

TEST(FilmSelectorFace, TextIsGreenCentredLeftOfTheMarkAndSizedByHeight)
{
    tindra::FilmSelector selector;
    selector.items = {"Beta"};

    // The font height is 0.62 x height, kept between 10 and 18. A height of 32 gives 19.84,
    // limited to 18; 20 gives 12.4; 13 gives 8.06, raised to 10.
    const std::pair<int, float> heights[] = {{32, 18.0f}, {20, 12.4f}, {13, 10.0f}};
    for (const auto& [height, fontHeight] : heights)
    {
        selector.setSize(200, height);
        const auto glyphs = glyphsDrawnBy(200, height, [&](juce::Graphics& g) { selector.paint(g); });
        ASSERT_FALSE(glyphs.empty());
        EXPECT_NEAR(glyphs.front().font.getHeight(), fontHeight, 1e-4f) << height;

        // Centred in the left 174 pixels: as much room on the left of the text as on its right.
        const float width = glyphs.front().font.getStringWidthFloat("Beta");
        const float left = glyphs.front().position.x;
        // The left 174 pixels are the 200-pixel face minus its 26-pixel right part. A text
        // starting at (174 - width) / 2 therefore has equal room on each side, within one pixel.
        EXPECT_NEAR(left, (174.0f - width) * 0.5f, 1.0f) << height;
    }

    selector.setSize(200, 32);
    const auto image = paintedImage(selector);
    bool green = false;
    // The loops stop at the first pixel that exactly matches the accent green.
    for (int y = 0; y < 32 && !green; ++y)
        for (int x = 0; x < 200 && !green; ++x)
            green = image.getPixelAt(x, y) == tindra::accentGreen;
    EXPECT_TRUE(green);
}

TEST(FilmSelectorFace, DrawsFrameZeroOfItsStripAsTheFace)
{
    NumberedStrips strips;
    tindra::FilmSelector selector;
    selector.setSize(60, 30);
    // An empty item list still stores the strip pointer.
    selector.setItems(&strips.twoFrames, {});
    EXPECT_EQ(selector.strip, &strips.twoFrames);
    selector.getIndex = [] { return 1; };
    // The face shows frame zero of its strip even though getIndex returns 1.
    EXPECT_EQ(frameShown(selector), 200);
}
