#include "HostDisplay.h"
#include "HostedInstanceTest.h"
#include "tests/MessagePump.h"

#include <gtest/gtest.h>

using namespace tindra::host;

namespace
{
using tindra::test::pumpMessages;

// The share of pixels that are not black.
double litFraction(const juce::Image& image)
{
    int lit = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.02f)
                ++lit;
    return double(lit) / double(juce::jmax(1, image.getWidth() * image.getHeight()));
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

    // As a host closes it: the view is removed from its frame before the frame's window goes. JUCE's X11
    // embedding posts calls to itself that hold a raw pointer to the frame (on every resize of the view), so
    // every pending message is handled while the frame still exists.
    ~ShownEditor()
    {
        pumpMessages(100);
        while (juce::dispatchNextMessageOnSystemQueue(true))
        {
        }
        editor.reset();
        pumpMessages(50);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

using HostedEditor = HostedInstanceTest;
} // namespace

TEST_F(HostedEditor, BundleCarriesEveryPictureTheWindowLoads)
{
    const auto resources = juce::File(modulePath()).getChildFile("Contents").getChildFile("Resources");
    ASSERT_TRUE(resources.isDirectory()) << modulePath();

    juce::StringArray names{"base_model.png",           "shadow.png",
                            "Btn_Source_filmstrip.png", "Btn_Direction_filmstrip.png",
                            "Btn_Easing_filmstrip.png", "Btn_Filter_filmstrip.png",
                            "Btn_Rate_filmstrip.png",   "Btn_Bypass_filmstrip.png",
                            "LED_filmstrip.png"};
    for (int slot = 1; slot <= 20; ++slot)
        names.add("Btn_" + juce::String(slot) + "_filmstrip.png");
    for (const auto* strip : {"Knob_Left", "Knob_Right", "Knob_IN", "Knob_MIX", "Knob_OUT", "LED_Position"})
        for (int quarter = 1; quarter <= 4; ++quarter)
            names.add(juce::String(strip) + "_filmstrip_q" + juce::String(quarter) + ".png");

    for (const auto& name : names)
        EXPECT_TRUE(resources.getChildFile(name).existsAsFile()) << name;
}

TEST_F(HostedEditor, OpensAtItsOpeningSizeAndClosesAgainRepeatedly)
{
    ASSERT_TRUE(haveDisplay()) << "this test needs an X display: tools/run-tests.sh runs it under xvfb-run";

    ASSERT_NO_FATAL_FAILURE(loadPrepared());
    ASSERT_TRUE(instance->hasEditor());
    // A hand-set morph position keeps the sound still, so that it can be compared.
    ASSERT_TRUE(setParameter(*instance, "Morph Source", 0.0f));
    const auto gainBefore = measureGainDb(*instance, 1000.0);

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        ShownEditor shown(*instance);
        ASSERT_NE(shown.editor, nullptr);
        EXPECT_TRUE(shown.editor->isOnDesktop());
        EXPECT_EQ(shown.editor->getWidth(), 990);
        EXPECT_EQ(shown.editor->getHeight(), 660);
        EXPECT_EQ(instance->getActiveEditor(), shown.editor.get());

        // The plug-in paints its pictures into the host's frame: a panel, not a black window with a few
        // controls drawn in code. The first window decodes the pictures, which a busy machine may take a
        // while to do.
        double lit = 0.0;
        for (int attempt = 0; attempt < 100 && lit <= 0.9; ++attempt)
        {
            pumpMessages(50);
            lit = litFraction(grabWindow(shown.editor->getWindowHandle()));
        }
        EXPECT_GT(lit, 0.9);
    }
    EXPECT_EQ(instance->getActiveEditor(), nullptr);

    // The sound is as it was before the windows came and went.
    EXPECT_NEAR(measureGainDb(*instance, 1000.0), gainBefore, 0.01);
}

TEST_F(HostedEditor, HostResizingKeepsTheLimitsAndAspectRatio)
{
    ASSERT_TRUE(haveDisplay()) << "this test needs an X display: tools/run-tests.sh runs it under xvfb-run";

    ASSERT_NO_FATAL_FAILURE(load());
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
