/*
 * Paints a half-transparent black shape over the component's whole bounds, taking its clicks.
 */
#include "editor/Cover.h"

namespace tindra
{
Cover::Cover()
{
    // Children get no clicks.
    setInterceptsMouseClicks(true, false);
}

Cover::~Cover() = default;

void Cover::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    const auto bounds = getLocalBounds().toFloat();
    if (ellipse)
        g.fillEllipse(bounds);
    else
        g.fillRoundedRectangle(bounds, 4.0f);
}
} // namespace tindra
