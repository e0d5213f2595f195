#include "editor/GreenField.h"
#include "editor/EditorColours.h"

namespace tindra
{
GreenField::GreenField()
{
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

GreenField::~GreenField() = default;

void GreenField::paint(juce::Graphics& g)
{
    const juce::Rectangle<float> r(1.5f, 1.5f, juce::jmax(0.0f, float(getWidth()) - 3.0f),
                                   juce::jmax(0.0f, float(getHeight()) - 3.0f));
    if (drawBox)
    {
        g.setColour(fieldBoxColour);
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(accentGreen.withAlpha(0.6f));
        g.drawRoundedRectangle(r, 4.0f, 1.2f);
    }

    const float value = getValue ? getValue() : 0.0f;
    g.setColour(accentGreen);
    g.setFont(juce::Font(juce::jlimit(12.0f, 22.0f, 0.5f * r.getHeight()), juce::Font::bold));
    g.drawText(formatValue ? formatValue(value) : juce::String(value, 2), r, juce::Justification::centred,
               true);
}
} // namespace tindra
