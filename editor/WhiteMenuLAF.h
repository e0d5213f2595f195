#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
// Look-and-feel of the film-strip selectors and the curve display, for their popup menus: white menus with
// black text, a grey separator line and a light-blue highlight. Every item keeps a tick square, so all texts
// line up; an item with a sub-menu ends in a black arrow, and section headers are black too. Everything
// else is JUCE's V4 look.
class WhiteMenuLAF : public juce::LookAndFeel_V4
{
public:
    WhiteMenuLAF();

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                           const juce::String& text, const juce::String& shortcutKeyText,
                           const juce::Drawable* icon, const juce::Colour* textColour) override;
};
} // namespace tindra
