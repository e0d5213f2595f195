#include "editor/PresetBar.h"

PresetBar::PresetBar(HFTindraAudioProcessor&, juce::AudioProcessorValueTreeState& state) : apvts(state)
{
    menuButton.setLookAndFeel(&burgerLookAndFeel);
    presetCombo.setLookAndFeel(&dropdownLookAndFeel);
    previousButton.setLookAndFeel(&navButtonLookAndFeel);
    nextButton.setLookAndFeel(&navButtonLookAndFeel);

    for (auto* control : controls())
        control->setMouseCursor(juce::MouseCursor::PointingHandCursor);

    presetCombo.addItem("Default", 1);
    presetCombo.setSelectedId(1, juce::dontSendNotification);
}

PresetBar::~PresetBar()
{
    for (auto* control : controls())
        control->setLookAndFeel(nullptr);
}

void PresetBar::setLookAndFeelScale(float newScale)
{
    burgerLookAndFeel.scale = newScale;
    dropdownLookAndFeel.scale = newScale;
    navButtonLookAndFeel.scale = newScale;
}
