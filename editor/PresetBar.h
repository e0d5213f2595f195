#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/PresetLookAndFeels.h"

#include <array>
#include <functional>

class HFTindraAudioProcessor;

// The preset strip of the editor: a drop-down list of presets, previous and next buttons and a menu
// button. It is no component: the editor adds the four controls to itself and lays them out.
//
// The buttons are invisible hit areas over the background picture and the combo box shows only its
// text; the bar's look-and-feels draw them so. For now the list holds "Default" only and the controls
// act on nothing; preset loading and the menu come with the preset work.
class PresetBar
{
public:
    PresetBar(HFTindraAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~PresetBar();

    // The editor's width / 1800, for the preset menus' text size.
    void setLookAndFeelScale(float newScale);

    std::function<void()> onMidiLearn;
    std::function<void()> onClearMidiMappings;

    juce::AudioProcessorValueTreeState& apvts;

    juce::TextButton menuButton;
    juce::ComboBox presetCombo;
    juce::TextButton previousButton;
    juce::TextButton nextButton;

    // Declared after the controls, so the destructor takes them off the controls first.
    BurgerMenuButtonLookAndFeel burgerLookAndFeel;
    PresetDropdownLookAndFeel dropdownLookAndFeel;
    PresetNavButtonLookAndFeel navButtonLookAndFeel;

private:
    std::array<juce::Component*, 4> controls()
    {
        return {&menuButton, &presetCombo, &previousButton, &nextButton};
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
