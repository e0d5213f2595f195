#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The layer that covers the editor while MIDI learn runs. The editor owns at most one; its panel and
// buttons come with MIDI learn's user side.
class MidiLearnOverlay : public juce::Component
{
public:
    MidiLearnOverlay() = default;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MidiLearnOverlay)
};
