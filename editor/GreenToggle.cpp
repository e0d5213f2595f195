/*
 * Draws the analog toggle as a rounded box in the value fields' style. JUCE's Button flips the
 * toggle state on each click, and paint reads that state to choose the label, the outline's
 * strength and the text's brightness.
 */
#include "editor/GreenToggle.h"
#include "editor/EditorColours.h"
#include "editor/GreenText.h"

namespace tindra
{
GreenToggle::GreenToggle() : juce::Button({})
{
    setClickingTogglesState(true);
    setMouseCursor(juce::MouseCursor::PointingHandCursor);
    // Kept, the focus would let the next Return switch the mode back.
    setWantsKeyboardFocus(false);
}

void GreenToggle::paintButton(juce::Graphics& g, bool highlighted, bool)
{
    const bool on = getToggleState();
    const auto r = greenBoxArea(getWidth(), getHeight());

    g.setColour(fieldBoxColour);
    g.fillRoundedRectangle(r, 4.0f);

    // Off, the outline brightens from 0.45 to 0.7 alpha under the mouse; on, it is full and
    // thicker whatever the hover.
    g.setColour(accentGreen.withAlpha(on ? 1.0f : (highlighted ? 0.7f : 0.45f)));
    g.drawRoundedRectangle(r, 4.0f, on ? 1.8f : 1.2f);

    const juce::String label = on ? "ANALOG" : "DIGITAL";
    g.setColour(on ? accentGreen : accentGreen.withAlpha(0.6f));
    g.setFont(greenTextFont(label, r));
    g.drawText(label, r, juce::Justification::centred, true);
}
} // namespace tindra
