#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
// Look-and-feel of the film-strip selectors and their popup menus. For now it is JUCE's own V4 look;
// the white menu drawing comes with the selectors' menus.
class WhiteMenuLAF : public juce::LookAndFeel_V4
{
};
} // namespace tindra
