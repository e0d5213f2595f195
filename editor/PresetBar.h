#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

class HFTindraAudioProcessor;

// The preset strip of the editor: a drop-down list of presets, previous and next buttons and a menu
// button. It is no component: the editor adds the four controls to itself and lays them out.
//
// For now the list holds "Default" only and the controls act on nothing; preset loading, the menu and
// the look-and-feels that make the buttons invisible come with the preset work.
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

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
