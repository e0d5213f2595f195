#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tindra
{
class FilmStrip;

// A choice control: the current item's text over a fixed face (frame 0 of its strip). What it shows and
// sets comes through its two callbacks; the editor repaints it on its refresh, so it needs no listener.
class FilmSelector : public juce::Component
{
public:
    FilmSelector();
    ~FilmSelector() override;

    void paint(juce::Graphics& g) override;

    void setItems(FilmStrip* newStrip, juce::StringArray newItems);

    std::function<int()> getIndex;
    std::function<void(int)> setIndex;

    // Not owned: the editor's strip, which outlives the selector.
    FilmStrip* strip = nullptr;
    juce::StringArray items;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmSelector)
};
} // namespace tindra
