#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
class FilmStrip;

// A rotary knob drawn from a film strip: the frame follows the slider's proportion of its range (skew
// included). Dragging, the wheel and keys are juce::Slider's own.
class FilmKnob : public juce::Slider
{
public:
    FilmKnob();
    ~FilmKnob() override;

    void paint(juce::Graphics& g) override;

    // Not owned: the editor's strip, which outlives the knob.
    FilmStrip* strip = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmKnob)
};
} // namespace tindra
