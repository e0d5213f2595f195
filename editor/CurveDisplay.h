#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/FilterDef.h"

#include <functional>
#include <memory>
#include <vector>

class HFTindraAudioProcessor;

namespace tindra
{
// The large panel on which the user sees and shapes the equaliser: the live spectrum, the frequency/gain
// grid, every enabled filter's response area, the total response, each filter's morph path and one
// numbered handle per enabled filter. A double-click adds a filter, a press near a handle drags its first
// point, a press in the ring around it draws a new morph path, a right press opens the point menu and the
// wheel scales Q.
//
// Message thread only. It keeps no copy of the filter definitions: it reads the processor's snapshot with
// an atomic load at each use and changes filters only through the processor's edit operations, which
// take the processor's state lock themselves. The spectrum comes from the analyser ring, copied without
// a lock by SpectrumAnalyser::computeFrame on the 33 ms timer.
class CurveDisplay : public juce::Component, public juce::Timer
{
public:
    // One per enabled filter, recorded by every paint; the only thing the gestures hit-test. It stands
    // for the filter's first point.
    struct Handle
    {
        int filter = 0;
        int point = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool gainEditable = true;
    };

    explicit CurveDisplay(HFTindraAudioProcessor& processorToShow);
    ~CurveDisplay() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint(juce::Graphics& g) override;

    // Pulls a new analyser frame, smooths it (rises at once, falls by 35 % of the gap per tick) and
    // repaints.
    void timerCallback() override;

    // The mappings between the plot and frequency (20 Hz to 20 kHz, logarithmic) and gain (the whole range
    // of a point's gain, PointLimits: the highest at the top, the lowest at the bottom), over the plot of
    // the last paint.
    float frequencyAtX(float x) const;
    float xAtFrequency(float frequency) const;
    float gainAtY(float y) const;
    float yAtGain(float gainDb) const;

    const juce::Rectangle<float>& getPlotArea() const { return plotArea; }
    const std::vector<Handle>& getHandles() const { return handles; }
    const std::vector<float>& getSpectrumLevels() const { return spectrumLevels; }
    int getDragMode() const { return dragMode; }

    static constexpr float handleRadius = 9.0f; // a press this close drags the point
    static constexpr float ringRadius = 22.0f;  // a press closer than this, farther than 9 px, draws a path
    static constexpr int maxPathPoints = 96;

    // Called with a filter index (0 to 19) when a gesture on the display selects a filter.
    std::function<void(int)> onFilterSelected;

    HFTindraAudioProcessor& processor;

private:
    // What the point menu shows when it opens, handed to its completion.
    struct PointMenuState
    {
        int filter = 0;
        int point = 0;
        bool wasOn = true;
    };

    // The tables, paths and buffers that paints reuse (CurveDisplayCache.h).
    struct PaintCache;

    int findHandleAt(juce::Point<float> position) const;
    FilterPoint getPointDef(int filter, int point) const;
    bool plotIsUsable() const;
    bool pointAt(juce::Point<float> position, bool withGain, float storedGain, float q,
                 FilterPoint& result) const;
    static std::vector<juce::Point<float>> simplifyPath(const std::vector<juce::Point<float>>& path,
                                                        float tolerance);
    static void simplifySegment(const std::vector<juce::Point<float>>& path, int first, int last,
                                float tolerance, std::vector<int>& kept);
    void showPointMenu(int filter, int point);
    void onPointMenuResult(const PointMenuState& state, int result);
    void selectFilter(int filter);

    void drawSpectrum(juce::Graphics& g, juce::Rectangle<float> area);
    void drawGrid(juce::Graphics& g, juce::Rectangle<float> area);
    void drawFilterCurves(juce::Graphics& g, juce::Rectangle<float> area, const std::vector<FilterDef>& defs,
                          float morph);
    void drawTotalResponse(juce::Graphics& g);
    void drawHandles(juce::Graphics& g, const std::vector<FilterDef>& defs, float morph);
    void drawFreehandPath(juce::Graphics& g);
    void drawMorphLabel(juce::Graphics& g, float morph);
    juce::Point<float> pixelOf(const FilterDef& def, const FilterPoint& point) const;

    juce::Rectangle<float> plotArea;
    std::vector<Handle> handles;

public:
    // The filter drawn highlighted; the editor writes it when a filter-slot button is clicked.
    int selectedFilter = 0;

private:
    std::vector<float> spectrumFrame;
    std::vector<float> spectrumLevels;
    int dragMode = 0; // 0 none, 1 point drag, 2 free-hand path
    int dragFilter = -1;
    int dragPoint = -1;
    bool dragGainEditable = true;
    juce::Point<float> lastDragPosition;
    std::vector<juce::Point<float>> freehandPath;
    float freehandQ = 0.707f;

    std::unique_ptr<PaintCache> cache;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CurveDisplay)
};
} // namespace tindra
