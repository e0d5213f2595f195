#include "TestHost.h"

#include <gtest/gtest.h>

using namespace tindra::host;

namespace juce
{
// JUCE's own step of its message loop; this build allows no modal loops, so the test runs it directly.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// Runs the message loop for about this long, so that X events, posted messages and timers arrive.
void pumpMessages(int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + juce::uint32(milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            juce::Thread::sleep(1);
}

bool haveDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

// The plug-in's window as a host shows it: the host's frame for the VST3 view, on the desktop.
class ShownEditor
{
public:
    explicit ShownEditor(juce::AudioPluginInstance& instance) : editor(instance.createEditorIfNeeded())
    {
        if (editor != nullptr)
        {
            editor->addToDesktop(0);
            editor->setVisible(true);
            pumpMessages(200);
        }
    }

    // As a host closes it: the view is removed from its frame before the frame's window goes.
    ~ShownEditor()
    {
        editor.reset();
        pumpMessages(50);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST(HostedEditor, BundleCarriesAResourcesFolderBesideTheModule)
{
    const juce::File bundle(modulePath());
    EXPECT_TRUE(bundle.getChildFile("Contents").getChildFile("Resources").isDirectory()) << modulePath();
}

TEST(HostedEditor, OpensAtItsOpeningSizeAndClosesAgainRepeatedly)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no X display (tools/run-tests.sh runs the tests under xvfb-run)";

    auto instance = loadInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->hasEditor());
    instance->prepareToPlay(48000.0, 512);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ShownEditor shown(*instance);
        ASSERT_NE(shown.editor, nullptr);
        EXPECT_TRUE(shown.editor->isOnDesktop());
        EXPECT_EQ(shown.editor->getWidth(), 990);
        EXPECT_EQ(shown.editor->getHeight(), 660);
        EXPECT_EQ(instance->getActiveEditor(), shown.editor.get());
    }
    EXPECT_EQ(instance->getActiveEditor(), nullptr);

    // Audio still runs after the windows are gone.
    EXPECT_NEAR(measureGainDb(*instance, 1000.0), 0.0, 0.1);
    instance->releaseResources();
}

TEST(HostedEditor, HostResizingKeepsTheLimitsAndAspectRatio)
{
    if (!haveDisplay())
        GTEST_SKIP() << "no X display (tools/run-tests.sh runs the tests under xvfb-run)";

    auto instance = loadInstance();
    ASSERT_NE(instance, nullptr);
    ShownEditor shown(*instance);
    ASSERT_NE(shown.editor, nullptr);

    struct Case
    {
        int askedWidth, askedHeight, width, height;
    };
    const Case cases[] = {
        {1800, 1200, 1800, 1200}, {1200, 800, 1200, 800}, {3000, 2000, 1800, 1200}, {400, 300, 720, 480}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.askedWidth) + " x " + juce::String(c.askedHeight));
        shown.editor->setSize(c.askedWidth, c.askedHeight);
        pumpMessages(50);
        EXPECT_EQ(shown.editor->getWidth(), c.width);
        EXPECT_EQ(shown.editor->getHeight(), c.height);
    }
}
