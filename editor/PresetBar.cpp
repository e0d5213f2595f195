#include "editor/PresetBar.h"

#include "engine/HFTindraAudioProcessor.h"

PresetBar::PresetBar(HFTindraAudioProcessor& processor, juce::AudioProcessorValueTreeState& state)
    : apvts(state), presetManager(std::make_unique<PresetManager>(processor))
{
    menuButton.setLookAndFeel(&burgerLookAndFeel);
    presetCombo.setLookAndFeel(&dropdownLookAndFeel);
    previousButton.setLookAndFeel(&navButtonLookAndFeel);
    nextButton.setLookAndFeel(&navButtonLookAndFeel);

    // None of the four takes the keyboard focus, neither by a click nor when the window passes the focus on
    // (after a click on a control that takes none, or when the MIDI-learn overlay closes): with it, Return
    // would press a button again and the arrow keys would step through the list, loading presets on keys
    // meant for the host.
    for (auto* control : controls())
    {
        control->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        control->setWantsKeyboardFocus(false);
    }

    menuButton.onClick = [this] { onMenuButtonClicked(); };
    presetCombo.onChange = [this] { onPresetComboChanged(); };
    previousButton.onClick = [this] { onPreviousClicked(); };
    nextButton.onClick = [this] { onNextClicked(); };

    // The preset that was current when the last editor closed or the project was saved. Read under the
    // state lock, which a host's restore on another thread holds while it replaces the tree.
    juce::String storedName;
    {
        const juce::ScopedLock lock(processor.stateLock);
        storedName = apvts.state.getProperty("presetName", juce::String()).toString();
    }
    if (storedName.isNotEmpty())
    {
        presetManager->currentPresetName = storedName;
        presetManager->scanPresets();
    }

    refreshPresetList();
}

PresetBar::~PresetBar()
{
    for (auto* control : controls())
        control->setLookAndFeel(nullptr);
}

void PresetBar::refreshPresetList()
{
    presetCombo.clear(juce::dontSendNotification);
    presetCombo.addItem("Default", 1);

    const auto names = presetManager->getPresetNames();
    for (int i = 0; i < names.size(); ++i)
        presetCombo.addItem(names[i], i + 2);

    const int index = presetManager->currentPresetIndex;
    if (index >= 0 && index < names.size())
        presetCombo.setSelectedId(index + 2, juce::dontSendNotification);
    else if (presetManager->currentPresetName != "Default")
        // Selects a listed item of that text, or shows the name alone (a file from elsewhere).
        presetCombo.setText(presetManager->currentPresetName, juce::dontSendNotification);
    else
        presetCombo.setSelectedItemIndex(0, juce::dontSendNotification);
}

void PresetBar::showMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&burgerLookAndFeel);
    menu.addItem(savePresetItem, "Save Preset...");
    menu.addItem(loadPresetItem, "Load Preset...");
    menu.addItem(resetToDefaultItem, "Reset to Default");
    menu.addSeparator();
    menu.addItem(midiLearnItem, "MIDI Learn...");
    menu.addItem(clearMidiMappingsItem, "Clear All MIDI Mappings");

    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&menuButton),
                       [bar = juce::WeakReference<PresetBar>(this)](int itemId)
                       {
                           if (bar != nullptr)
                               bar->onMenuResult(itemId);
                       });
}

void PresetBar::chooseLoadFile()
{
    auto chooser = std::make_shared<juce::FileChooser>("Load Preset", presetManager->userPresetFolder,
                                                       "*" + presetManager->presetExtension, true);
    chooser->launchAsync(
        juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
        [bar = juce::WeakReference<PresetBar>(this), chooser](const juce::FileChooser& result)
        {
            if (bar != nullptr)
                bar->onLoadFileChosen(result);
        });
}

void PresetBar::chooseSaveFile()
{
    // No overwrite warning: saving over a preset replaces it without asking.
    auto chooser = std::make_shared<juce::FileChooser>("Save Preset", presetManager->userPresetFolder,
                                                       "*" + presetManager->presetExtension, true);
    chooser->launchAsync(
        juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
        [bar = juce::WeakReference<PresetBar>(this), chooser](const juce::FileChooser& result)
        {
            if (bar != nullptr)
                bar->onSaveFileChosen(result);
        });
}

void PresetBar::setLookAndFeelScale(float newScale)
{
    burgerLookAndFeel.scale = newScale;
    dropdownLookAndFeel.scale = newScale;
    navButtonLookAndFeel.scale = newScale;
}

void PresetBar::onMenuButtonClicked()
{
    showMenu();
}

void PresetBar::onPresetComboChanged()
{
    const int position = presetCombo.getSelectedItemIndex();
    if (position == 0)
    {
        presetManager->loadDefault();
    }
    else if (position > 0)
    {
        presetManager->loadPresetAt(position - 1);
        // The combo already shows the chosen item, unless that preset would not load: then it goes back
        // to the preset that is still current.
        if (presetManager->currentPresetIndex != position - 1)
            refreshPresetList();
    }
}

void PresetBar::onPreviousClicked()
{
    presetManager->loadPrevious();
    refreshPresetList();
}

void PresetBar::onNextClicked()
{
    presetManager->loadNext();
    refreshPresetList();
}

void PresetBar::onMenuResult(int itemId)
{
    switch (itemId)
    {
    case savePresetItem:
        chooseSaveFile();
        break;
    case loadPresetItem:
        chooseLoadFile();
        break;
    case resetToDefaultItem:
        presetManager->loadDefault();
        refreshPresetList();
        break;
    case midiLearnItem:
        if (onMidiLearn)
            onMidiLearn();
        break;
    case clearMidiMappingsItem:
        if (onClearMidiMappings)
            onClearMidiMappings();
        break;
    default: // dismissed
        break;
    }
}

void PresetBar::onLoadFileChosen(const juce::FileChooser& chooser)
{
    loadChosenFile(chooser.getResult());
}

void PresetBar::onSaveFileChosen(const juce::FileChooser& chooser)
{
    saveChosenFile(chooser.getResult());
}

void PresetBar::loadChosenFile(const juce::File& file)
{
    if (!file.existsAsFile())
        return;
    presetManager->loadPresetFromFile(file);
    refreshPresetList();
}

void PresetBar::saveChosenFile(const juce::File& file)
{
    if (file == juce::File())
        return;
    presetManager->savePresetToFile(file);
    refreshPresetList();
}
