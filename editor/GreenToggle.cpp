#include "editor/GreenToggle.h"
#include "editor/EditorColours.h"

namespace tindra
{
GreenToggle::GreenToggle() : juce::Button({})
{
    setClickingTogglesState(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void GreenToggle::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const juce::Rectangle<float> r(1.5f, 1.5f, juce::jmax(0.0f, float(getWidth()) - 3.0f),
                                   juce::jmax(0.0f, float(getHeight()) - 3.0f));

    g.setColour(fieldBoxColour);
    g.fillRoundedRectangle(r, 4.0f);

    g.setColour(accentGreen.withAlpha(on ? 1.0f : (highlighted ? 0.7f : 0.45f)));
    g.drawRoundedRectangle(r, 4.0f, on ? 1.8f : 1.2f);

    g.setColour(on ? accentGreen : accentGreen.withAlpha(0.6f));
    g.setFont(juce::Font(juce::jlimit(12.0f, 22.0f, 0.5f * r.getHeight()), juce::Font::bold));
    g.drawText(on ? "ANALOG" : "DIGITAL", r, juce::Justification::centred, true);
}
} // namespace tindra
