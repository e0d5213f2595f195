/*
 * Paints the parts of the white popup menus. drawPresetMenuItem builds each row from the separator
 * and highlight helpers: a separator row gets only its line, and a highlighted row gets the wash
 * before its text.
 */
#include "editor/MenuDrawing.h"

namespace tindra
{
void drawWhiteMenuBackground(juce::Graphics& g, int width, int height)
{
    g.fillAll(juce::Colours::white);
    g.setColour(juce::Colours::black);
    g.drawRect(0, 0, width, height, 1);
}

void drawMenuSeparator(juce::Graphics& g, juce::Rectangle<int> area)
{
    const float left = float(area.getX() + 2);
    const float right = float(area.getRight() - 2);
    // A row 4 pixels wide or narrower leaves no room between the insets, so it gets no line.
    if (left < right)
    {
        g.setColour(juce::Colours::grey);
        // Integer halving: a 7-pixel row at y = 10 gets its line at y = 13.
        g.drawHorizontalLine(area.getY() + area.getHeight() / 2, left, right);
    }
}

void drawMenuHighlight(juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour(juce::Colours::lightblue.withAlpha(0.3f));
    g.fillRect(area);
}

void drawPresetMenuItem(juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator, bool isHighlighted,
                        const juce::String& text, float scale)
{
    if (isSeparator)
    {
        drawMenuSeparator(g, area);
        return;
    }
    if (isHighlighted)
        drawMenuHighlight(g, area);

    g.setColour(juce::Colours::black);
    // The preset texts follow the window's size, not the row's.
    g.setFont(presetMenuTextHeight(scale));
    g.drawText(text, area.reduced(8, 0).toFloat(), juce::Justification::centredLeft, true);
}
} // namespace tindra
