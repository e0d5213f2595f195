#pragma once

#include "editor/CurveAreaLayer.h"
#include "editor/CurveDisplay.h"

#include <vector>

namespace tindra
{
// What the curve display keeps from one paint to the next so that a paint allocates nothing per column:
// the tables of its pixel columns (rebuilt only when the plot's columns or the sample rate change), one
// filter's response and the running total, the paths, gradients and fonts, and the layer of filter areas.
struct CurveDisplay::PaintCache
{
    PaintCache();

    // Brings the column tables to the plot and sample rate of this paint.
    void prepare(const juce::Rectangle<float>& area, double rate);

    // One filter's response in dB at every column, clamped to a point's gain range into filterLevel and
    // added, unclamped, to totalDb. Coefficients are computed once per call. Returns the column level of
    // largest magnitude, the first of equals.
    float addFilterResponse(const FilterDef& def, float morph);

    // The spectrum level a column shows: the peak of the bins within it, or where it has none, the level
    // between the two bins around its frequency. levels must not be empty.
    float spectrumLevelAt(size_t column, const std::vector<float>& levels) const;

    float plotX = 0.0f, plotWidth = -1.0f;
    double sampleRate = 0.0;
    std::vector<float> columnX, columnFrequency;
    std::vector<int> firstBin, lastBin; // the spectrum bins each column shows
    std::vector<float> binFraction;     // where a column lies between its bin and the next
    std::vector<double> cos1, sin1, cos2, sin2;
    std::vector<float> filterLevel;
    std::vector<float> columnY; // the pixel rows of the polyline being built
    std::vector<double> totalDb;

    juce::Path fill, line, stroke;
    juce::ColourGradient areaGradient, glowGradient;
    juce::Font labelFont, numberFont, morphFont;
    CurveAreaLayer areas;
};
} // namespace tindra
