#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tindra
{
class FilmStrip;

// A two-state button drawn from a two-frame strip: frame 0 off, frame 1 on. Clicking toggles it unless
// its owner turns that off.
class FilmButton : public juce::Button
{
public:
    FilmButton();
    ~FilmButton() override;

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

    // Not owned: the editor's strip, which outlives the button.
    FilmStrip* strip = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmButton)
};
} // namespace tindra
