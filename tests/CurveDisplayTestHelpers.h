#pragma once

#include "editor/CurveDisplay.h"
#include "engine/HFTindraAudioProcessor.h"
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tindra::test
{
// A mouse event on a component at a position, as JUCE would deliver it.
inline juce::MouseEvent mouseAt(juce::Component& component, juce::Point<float> position,
                                juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(
        juce::Desktop::getInstance().getMainMouseSource(), position, mods,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false);
}

inline juce::MouseWheelDetails wheelOf(float deltaY)
{
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = deltaY;
    return wheel;
}

// A curve display over a real processor, 602 x 482 so that its plot is (1, 1, 600, 480): 200 px per
// decade from 20 Hz at x = 1, 10 px per dB with 0 dB at y = 241.
class CurveDisplayTest : public ::testing::Test
{
protected:
    static constexpr float plotLeft = 1.0f, plotTop = 1.0f, plotWidth = 600.0f, plotHeight = 480.0f;

    HFTindraAudioProcessor processor;
    std::unique_ptr<tindra::CurveDisplay> display = std::make_unique<tindra::CurveDisplay>(processor);

    void SetUp() override
    {
        processor.prepareToPlay(48000.0, 512);
        display->stopTimer();
        display->setSize(602, 482);
    }

    // The picture of one paint; it also records the handles the gestures hit.
    juce::Image paint(float scale = 1.0f)
    {
        juce::Image image(juce::Image::ARGB, juce::roundToInt(float(display->getWidth()) * scale),
                          juce::roundToInt(float(display->getHeight()) * scale), true);
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(scale));
        display->paint(g);
        return image;
    }

    std::shared_ptr<const std::vector<tindra::FilterDef>> snapshot() const
    {
        return std::atomic_load(&processor.filterDefs);
    }

    const tindra::FilterDef& filter(int index) const { return (*snapshot())[size_t(index)]; }

    void switchAllOff()
    {
        for (int i = 0; i < 20; ++i)
            processor.setFilterEnabled(i, false);
    }

    void setFilter(int index, FilterType type, const std::vector<tindra::FilterPoint>& points)
    {
        processor.setFilterPoints(index, points);
        processor.setFilterType(index, static_cast<int>(type));
        processor.setFilterEnabled(index, true);
    }

    // Where the plot puts a frequency and a gain, written out from the axes rather than taken from the
    // display.
    static float expectedFrequency(float x)
    {
        return 20.0f * std::pow(10.0f, 3.0f * (x - plotLeft) / plotWidth);
    }
    static float expectedGain(float y) { return 24.0f - 48.0f * (y - plotTop) / plotHeight; }
    static float expectedX(float frequency)
    {
        return plotLeft + plotWidth * std::log10(frequency / 20.0f) / 3.0f;
    }
    static float expectedY(float gain) { return plotTop + plotHeight * (24.0f - gain) / 48.0f; }

    // The frequency at the middle of the plot, 632.46 Hz, and its column.
    static constexpr float middleFrequency = 632.455532f;
    static constexpr float middleX = 301.0f, zeroDbY = 241.0f;
};
} // namespace tindra::test
