#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
// A translucent dark shape laid over a control that the current morph source does not use: the control
// looks dimmed, and the cover takes the clicks that land anywhere on its rectangle.
class Cover : public juce::Component
{
public:
    Cover();
    ~Cover() override;

    void paint(juce::Graphics& g) override;

    // Drawn as the inscribed ellipse (over a knob) rather than a rounded rectangle.
    bool ellipse = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Cover)
};
} // namespace tindra
