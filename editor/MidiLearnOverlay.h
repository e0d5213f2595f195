#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/MidiLearnManager.h"

#include <functional>

// The layer that covers the whole editor while a MIDI learn is open: a dimmed window with a panel near
// the top that asks for a MIDI controller, then for a control of the window, and then shows the mapping
// made. While it is shown every mouse event over the window goes to it or to its buttons, so a click
// picks a control without operating it.
//
// Message thread only. It reads the manager's learn state, pending controller and last mapped id, and
// drives the manager with assignPendingTo (a click on a learnable control) and cancelLearn (OK and
// Cancel); the editor follows the state changes and destroys the overlay when the learn is over.
class MidiLearnOverlay : public juce::Component
{
public:
    MidiLearnOverlay(MidiLearnManager& learnManager,
                     std::function<juce::String(juce::Point<int>)> parameterIdAt,
                     std::function<juce::String(const juce::String&)> parameterName);
    ~MidiLearnOverlay() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // Shows OK once a mapping is made and Cancel while one is awaited, places both, repaints.
    void updateButtons();
    juce::Rectangle<int> getPanelBounds() const;
    juce::String getStatusText() const;
    void styleButton(juce::TextButton& button);
    void onButtonClicked();

    MidiLearnManager& manager;
    // The parameter id of the learnable control under a point of the overlay (the editor's coordinates),
    // empty where there is none.
    std::function<juce::String(juce::Point<int>)> getParameterIdAt;
    // A parameter's display name from its id.
    std::function<juce::String(const juce::String&)> getParameterName;
    juce::TextButton okButton{"OK"};
    juce::TextButton cancelButton{"Cancel"};
    // The editor sets its height for the window's size; paint takes only its typeface and style.
    juce::Font font{18.0f};

private:
    // Where OK and Cancel stand: centred across the panel, in its bottom strip.
    juce::Rectangle<int> getButtonBounds() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearnOverlay)
};
