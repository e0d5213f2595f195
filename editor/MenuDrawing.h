#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
// The drawing shared by the editor's white popup menus: the selectors' menus and the preset menus.

// White, with a one-pixel black frame.
void drawWhiteMenuBackground(juce::Graphics& g, int width, int height);

// One grey line across the row's middle, two pixels short of each side.
void drawMenuSeparator(juce::Graphics& g, juce::Rectangle<int> area);

// A light-blue wash over the whole row, drawn under the text.
void drawMenuHighlight(juce::Graphics& g, juce::Rectangle<int> area);

// The text height of the preset menus' rows: 16 px at full window size, shrinking with the window but
// never below the 12 px of the value fields, so that the list reads at the smallest sizes too.
inline float presetMenuTextHeight(float scale)
{
    return juce::jmax(12.0f, 16.0f * scale);
}

// A preset menu row: black text of presetMenuTextHeight, 8 px in from each side; no tick.
void drawPresetMenuItem(juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator, bool isHighlighted,
                        const juce::String& text, float scale);
} // namespace tindra
