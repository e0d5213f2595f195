#include "ControlTestHelpers.h"
#include "EditorTestHelpers.h"
#include "SimulatedMouse.h"
#include "TestHelpers.h"
#include "tests/AllocationCounter.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <optional>

using namespace tindra::test;

namespace
{
// Bytes the C heap holds in use. Under AddressSanitizer this reads 0; its leak checker covers the same
// ground when the program ends. ctest runs these tests with glibc's per-thread cache off, whose freed
// blocks would count as in use (tests/CMakeLists.txt).
long long heapInUse()
{
    return (long long)mallinfo2().uordblks;
}

void openAndClose(HFTindraAudioProcessor& processor)
{
    {
        OpenEditor editor(processor);
        ASSERT_NE(editor.get(), nullptr);
        editor->setSize(1800, 1200);
        editor->timerCallback();
        juce::Image canvas(juce::Image::ARGB, 200, 200, true);
        juce::Graphics g(canvas);
        editor->paintEntireComponent(g, false);
    }
    // Let the messages the window posted arrive, as a host's message loop would.
    pumpMessages(1);
}
} // namespace

TEST(EditorLifetime, OpeningAndClosingManyTimesLeavesNothingBehind)
{
    HFTindraAudioProcessor processor;
    processor.prepareToPlay(48000.0, 512);

    // The first windows warm up what lives on for the process: fonts, the desktop, the image cache, and
    // the capacity of JUCE's timer and message lists.
    for (int i = 0; i < 100; ++i)
        openAndClose(processor);

    const auto before = heapInUse();
    const int cycles = 300;
    long allocations = 0, releases = 0;
    {
        ScopedAllocationCount count;
        for (int i = 0; i < cycles; ++i)
            openAndClose(processor);
        allocations = count.allocations();
        releases = count.releases();
    }
    const auto grown = heapInUse() - before;

    // Every object the windows made with new on this thread was deleted again...
    EXPECT_GT(allocations, cycles);
    EXPECT_EQ(releases, allocations);

    // ...and the C heap, which also holds JUCE's arrays and pixel data, is where it was. JUCE's own lists
    // still creep by a few kilobytes; one leaked control per window (the smallest, a cover, is some 180
    // bytes) would add over 50 kilobytes.
    EXPECT_LT(grown, 16 * 1024) << "heap grew by " << grown << " bytes over " << cycles << " windows";
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
}

TEST(EditorLifetime, TimersRunWhileOpenAndNoneIsLeftAfterClosing)
{
    HFTindraAudioProcessor processor;
    {
        OpenEditor editor(processor);
        EXPECT_TRUE(editor->isTimerRunning());
        EXPECT_TRUE(editor->positionMeter.isTimerRunning());
        EXPECT_TRUE(editor->curveDisplay.isTimerRunning());
        EXPECT_EQ(editor->positionMeter.getTimerInterval(), 33);
        EXPECT_EQ(editor->curveDisplay.getTimerInterval(), 33);
    }

    // A timer still registered for a deleted window would be called here, into freed memory (which
    // AddressSanitizer reports); every due timer of the process is run once.
    juce::Thread::sleep(80);
    juce::Timer::callPendingTimersSynchronously();
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
}

TEST(EditorLifetime, OpenOverlayCoversTheWindowAndClosesWithIt)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    for (auto& selector : editor->selectors)
        EXPECT_EQ(&selector.getLookAndFeel(), &editor->selectorLookAndFeel);

    editor->startMidiLearn();
    ASSERT_NE(editor->midiLearnOverlay, nullptr);
    for (const auto size : {juce::Point<int>(1800, 1200), juce::Point<int>(720, 480)})
    {
        editor->setSize(size.x, size.y);
        EXPECT_EQ(editor->midiLearnOverlay->getBounds(), juce::Rectangle<int>(0, 0, size.x, size.y));
    }
    editor.close();
    EXPECT_EQ(processor.getActiveEditor(), nullptr);
}

using EditorLifetimeInWindow = InWindowTest;

// The point menu draws with the window's white look-and-feel; open when the window closes, it goes with
// the window, and a choice made in it in the meantime changes nothing.
TEST_F(EditorLifetimeInWindow, APointMenuOpenWhenTheWindowClosesGoesWithIt)
{
    HFTindraAudioProcessor processor;
    OpenEditor editor(processor);
    std::optional<ShownOnDesktop> shown(std::in_place, *editor);
    auto& display = editor->curveDisplay;
    ASSERT_TRUE(pumpUntil([&display] { return !display.getHandles().empty(); }));
    {
        SimulatedMouse mouse(*editor);
        const auto handle = display.getHandles().front();
        mouse.click(mouse.pointIn(display, {juce::roundToInt(handle.x), juce::roundToInt(handle.y)}),
                    juce::ModifierKeys::rightButtonModifier);
    }
    const juce::Component::SafePointer<juce::Component> menu(openMenu());
    ASSERT_NE(menu, nullptr);
    const auto before = std::atomic_load(&processor.filterDefs);

    shown.reset();
    editor.close();
    // "Disable Filter", if the menu is still there to take it.
    for (int i = 0; i < 4 && menu != nullptr; ++i)
        pressKey(*menu, juce::KeyPress::downKey);
    if (menu != nullptr)
        pressKey(*menu, juce::KeyPress::returnKey);
    EXPECT_TRUE(pumpUntil([&menu] { return menu == nullptr; }));
    pumpMessages(20);
    EXPECT_EQ(std::atomic_load(&processor.filterDefs), before);
}
