#include "editor/WhiteMenuLAF.h"
#include "editor/MenuDrawing.h"

namespace tindra
{
WhiteMenuLAF::WhiteMenuLAF()
{
    // JUCE draws section headers itself, in V4's light header colour, which the white would swallow.
    setColour(juce::PopupMenu::headerTextColourId, juce::Colours::black);
}

void WhiteMenuLAF::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    drawWhiteMenuBackground(g, width, height);
}

// Disabled items, shortcuts, icons and item colours are not shown: these menus have none of them.
void WhiteMenuLAF::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                     bool, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                     const juce::String& text, const juce::String&, const juce::Drawable*,
                                     const juce::Colour*)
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

    if (hasSubMenu)
    {
        // A chevron a third of the row high, at the row's right end, clear of the text.
        const float size = 0.3f * float(rowHeight);
        const auto arrowArea = r.removeFromRight(juce::roundToInt(2.0f * size)).toFloat();
        const float x = arrowArea.getCentreX() - 0.25f * size, y = arrowArea.getCentreY();
        juce::Path arrow;
        arrow.startNewSubPath(x, y - 0.5f * size);
        arrow.lineTo(x + 0.5f * size, y);
        arrow.lineTo(x, y + 0.5f * size);
        g.strokePath(arrow, juce::PathStrokeType(1.5f));
    }

    g.setFont(juce::Font(juce::jlimit(12.0f, 18.0f, 0.6f * float(rowHeight))));
    g.drawText(text, r.toFloat(), juce::Justification::centredLeft, true);
}
} // namespace tindra
