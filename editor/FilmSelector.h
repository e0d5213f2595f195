#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tindra
{
class FilmStrip;

// A choice control: the current item's text over a fixed face (frame 0 of its strip), and a popup menu of
// its items on every mouse release. What it shows and sets comes through its two callbacks; the editor
// repaints it on its refresh, so it needs no listener.
//
// The menu completes asynchronously and does not keep the selector alive: a result that arrives after the
// selector has gone (the window closed with the menu open) is dropped.
class FilmSelector : public juce::Component
{
public:
    FilmSelector();
    ~FilmSelector() override;

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    // The menu's result: the chosen item id (item index + 1), or 0 when the menu was dismissed.
    static void onMenuResult(juce::Component::SafePointer<FilmSelector> selector, int result);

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
