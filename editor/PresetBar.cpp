#include "editor/PresetBar.h"

PresetBar::PresetBar(HFTindraAudioProcessor&, juce::AudioProcessorValueTreeState& state) : apvts(state)
{
    for (juce::Component* control :
         {static_cast<juce::Component*>(&menuButton), static_cast<juce::Component*>(&presetCombo),
          static_cast<juce::Component*>(&previousButton), static_cast<juce::Component*>(&nextButton)})
        control->setMouseCursor(juce::MouseCursor::PointingHandCursor);

    presetCombo.addItem("Default", 1);
    presetCombo.setSelectedId(1, juce::dontSendNotification);
}

PresetBar::~PresetBar() = default;

void PresetBar::setLookAndFeelScale(float) {}
