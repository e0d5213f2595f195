#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class HFTindraAudioProcessor;

namespace tindra
{
class FilmStrip;

// A column of LEDs drawn from a 128-frame strip, lit up to the engine's current morph position. It
// repaints itself every 33 ms; the position is an atomic that the audio thread stores once per block.
class FilmPositionMeter : public juce::Component, public juce::Timer
{
public:
    explicit FilmPositionMeter(HFTindraAudioProcessor& processorToShow);
    ~FilmPositionMeter() override;

    void paint(juce::Graphics& g) override;
    void timerCallback() override;

    HFTindraAudioProcessor& processor;

    // Not owned: the editor's strip, which outlives the meter.
    FilmStrip* strip = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmPositionMeter)
};
} // namespace tindra
