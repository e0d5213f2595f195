#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tindra
{
// A numeric value field drawn in code: its value, read through getValue and shown through formatValue,
// in the editor's green, in a dark box unless drawBox is off. What the value is comes from its owner.
class GreenField : public juce::Component
{
public:
    GreenField();
    ~GreenField() override;

    void paint(juce::Graphics& g) override;

    std::function<float()> getValue;
    std::function<void(float)> setValue;
    std::function<juce::String(float)> formatValue;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool drawBox = true;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GreenField)
};
} // namespace tindra
