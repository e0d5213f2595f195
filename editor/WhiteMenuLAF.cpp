#include "editor/WhiteMenuLAF.h"
#include "editor/MenuDrawing.h"

namespace tindra
{
void WhiteMenuLAF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    drawWhiteMenuBackground(g, width, height);
}

// Disabled items, sub-menu arrows, shortcuts, icons and item colours are not shown: the selectors' menus
// have none of them.
void WhiteMenuLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool, bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                     const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        drawMenuSeparator(g, area);
        return;
    }
    if (isHighlighted)
        drawMenuHighlight(g, area);

    const int rowHeight = area.getHeight();
    auto r = area.reduced(8, 0);
    const auto tickArea = r.removeFromLeft(juce::jmin(r.getWidth(), r.getHeight()));

    g.setColour(juce::Colours::black);
    if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        const auto box = tickArea.toFloat().reduced(0.28f * float(rowHeight));
        g.fillPath(tick, tick.getTransformToScaleToFit(box, true, juce::Justification::centred));
    }

    g.setFont(juce::Font(juce::jlimit(12.0f, 18.0f, 0.6f * float(rowHeight))));
    g.drawText(text, r.toFloat(), juce::Justification::centredLeft, true);
}
} // namespace tindra
