#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "editor/WhiteMenuLAF.h"

// The preset bar's three look-and-feels. Its buttons are invisible hit areas over the background picture,
// its combo box shows only its green text over the panel the editor paints, and its menus are white like
// the selectors'. Each carries the editor's width / 1800, by which the preset menus size their texts.

// The preset menus of the drop-down list and the menu button: white like the selectors' menus, with
// black text 16 pixels high at full window size, never below 12, and no tick (the combo box's own text
// already names the current preset). JUCE's rows hold that text at every window size: the list's are as
// high as the combo box (16 pixels at the smallest size), the menu's 22.
class PresetMenuLookAndFeel : public tindra::WhiteMenuLAF
{
public:
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                           const juce::String& text, const juce::String& shortcutKeyText,
                           const juce::Drawable* icon, const juce::Colour* textColour) override;

    float scale = 1.0f;
};

// The preset combo box and its drop-down list.
class PresetDropdownLookAndFeel : public PresetMenuLookAndFeel
{
public:
    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;
};

// The previous-preset and next-preset buttons: nothing drawn in any state.
class PresetNavButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;

    // Kept alongside the other two so that the bar sets all three alike; nothing here reads it.
    float scale = 1.0f;
};

// The preset menu button (nothing drawn in any state) and the menu it opens.
class BurgerMenuButtonLookAndFeel : public PresetMenuLookAndFeel
{
public:
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool highlighted, bool down) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool highlighted, bool down) override;
};
