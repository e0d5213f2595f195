#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/PresetLookAndFeels.h"
#include "editor/PresetManager.h"

#include <array>
#include <functional>
#include <memory>

class HFTindraAudioProcessor;

// The preset strip of the editor: a drop-down list of presets, previous and next buttons and a menu
// button (save, load, reset, and the two MIDI-learn commands). It is no component: the editor adds the
// four controls to itself, lays them out and sets the MIDI-learn callbacks. The buttons are invisible hit
// areas over the background picture and the combo box shows only its text; the bar's look-and-feels draw
// them so.
//
// Message thread only. The menu and the two file dialogs answer later through callbacks that hold the bar
// by weak reference: a result that arrives after the editor has closed finds no bar and is dropped. Each
// dialog's chooser lives in its own completion callback and goes with it.
class PresetBar
{
public:
    PresetBar(HFTindraAudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~PresetBar();

    // Rebuilds the list from the manager and shows the current preset.
    void refreshPresetList();
    void showMenu();
    void chooseLoadFile();
    void chooseSaveFile();

    // The editor's width / 1800, for the preset menus' text size.
    void setLookAndFeelScale(float newScale);

    void onMenuButtonClicked();
    void onPresetComboChanged();
    void onPreviousClicked();
    void onNextClicked();
    void onMenuResult(int itemId);
    void onLoadFileChosen(const juce::FileChooser& chooser);
    void onSaveFileChosen(const juce::FileChooser& chooser);

    // What the two dialogs do with the file they return (an empty file when cancelled).
    void loadChosenFile(const juce::File& file);
    void saveChosenFile(const juce::File& file);

    // The preset menu's items.
    enum MenuItem
    {
        savePresetItem = 1,
        loadPresetItem = 2,
        resetToDefaultItem = 3,
        midiLearnItem = 4,
        clearMidiMappingsItem = 5
    };

    std::function<void()> onMidiLearn;
    std::function<void()> onClearMidiMappings;

    juce::AudioProcessorValueTreeState& apvts;
    std::unique_ptr<PresetManager> presetManager;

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

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetBar)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
