/*
 * Draws the preset bar's controls. Menu rows go to a shared drawing routine along with the
 * look-and-feel's scale. The combo box paints nothing of its own and only places and styles its
 * label. Both kinds of button paint nothing, so the buttons stay invisible hit areas over the
 * editor's background.
 */
#include "editor/PresetLookAndFeels.h"
#include "editor/EditorColours.h"
#include "editor/MenuDrawing.h"

// Disabled items, ticks, sub-menu arrows, shortcuts, icons and item colours are not shown.
void PresetMenuLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool, bool isHighlighted, bool, bool,
                                              const juce::String& text, const juce::String&,
                                              const juce::Drawable*, const juce::Colour*)
{
    // Only the separator flag, the highlight and the text reach the shared routine; the scale is
    // the editor's width / 1800, which the bar sets on all three look-and-feels.
    tindra::drawPresetMenuItem(g, area, isSeparator, isHighlighted, text, scale);
}

// Left empty: no box, outline or arrow is drawn, so only the label's text shows over the panel.
void PresetDropdownLookAndFeel::drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int,
                                             juce::ComboBox&)
{
}

void PresetDropdownLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // For example, a box 30 pixels high gets a 15-point font; one 16 high would get 8, raised to
    // the 11 floor.
    const int width = box.getWidth(), height = box.getHeight();
    // Insets the label 6 pixels on each side; jmax keeps the width at zero, not negative, for a
    // box narrower than 12 pixels.
    label.setBounds(6, 0, juce::jmax(0, width - 12), height);
    // The text follows the box's own height, not the window's scale.
    label.setFont(juce::Font(juce::jlimit(11.0f, 22.0f, 0.5f * float(height))));
    label.setColour(juce::Label::textColourId, tindra::accentGreen);
    label.setJustificationType(juce::Justification::centred);
    // This matches the pointing hand the bar sets on the box, so the cursor stays the same over
    // the text.
    label.setMouseCursor(juce::MouseCursor::PointingHandCursor);
}

void PresetNavButtonLookAndFeel::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&,
                                                      bool, bool)
{
}

void PresetNavButtonLookAndFeel::drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) {}

void BurgerMenuButtonLookAndFeel::drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour&,
                                                       bool, bool)
{
}

void BurgerMenuButtonLookAndFeel::drawButtonText(juce::Graphics&, juce::TextButton&, bool, bool) {}
