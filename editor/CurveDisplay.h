#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class HFTindraAudioProcessor;

namespace tindra
{
// The large panel on which the equaliser's curves, the spectrum and the filter handles are shown and
// edited. For now it holds its place in the window, its filter selection and its 33 ms spectrum timer;
// drawing and editing come with the curve display's own work.
class CurveDisplay : public juce::Component, public juce::Timer
{
public:
    explicit CurveDisplay(HFTindraAudioProcessor& processorToShow);
    ~CurveDisplay() override;

    void timerCallback() override;

    // Called with a filter index when a gesture on the display selects a filter.
    std::function<void(int)> onFilterSelected;

    HFTindraAudioProcessor& processor;

    // The filter drawn highlighted; the editor's slot buttons write it.
    int selectedFilter = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveDisplay)
};
} // namespace tindra
