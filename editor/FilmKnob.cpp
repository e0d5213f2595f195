/*
 * Draws a rotary slider as one frame of its film strip, picked from the value's proportion of the
 * range: frame = round((frameCount − 1) × proportion) + 1, so the bottom of the range shows frame
 * 1 and the top shows frame frameCount.
 */
#include "editor/FilmKnob.h"
#include "editor/FilmStrip.h"

namespace tindra
{
FilmKnob::FilmKnob()
{
    setSliderStyle(juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    setVelocityBasedMode(false);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

FilmKnob::~FilmKnob() = default;

void FilmKnob::paint(juce::Graphics& g)
{
    if (strip == nullptr)
        return;

    const auto proportion = float(valueToProportionOfLength(getValue()));
    const int frame = juce::roundToInt(float(strip->frameCount - 1) * proportion) + 1;
    strip->drawFrame(g, frame, getLocalBounds().toFloat());
}
} // namespace tindra
