#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
// The analog/digital switch of the selected filter, drawn in code: "ANALOG" lit in green when on,
// "DIGITAL" dimmed when off.
class GreenToggle : public juce::Button
{
public:
    GreenToggle();

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GreenToggle)
};
} // namespace tindra
