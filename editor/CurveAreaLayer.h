#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace tindra
{
// A transparent picture in which the curve display composes its filter areas, each a path filled with a
// vertical gradient that fades from a colour to nothing, one over the other in order, and which it then
// draws in one go. The picture is that of filling every path with JUCE's gradient fill, at a fraction of
// the cost: the coverage comes from JUCE's own edge table, but every row of an area is one colour, blended
// by a tight loop, so twenty large areas cost little more than one blit of the pixels they cover.
//
// Message thread; the curve display owns one and reuses its pixels from paint to paint.
class CurveAreaLayer
{
public:
    // Starts a new, empty picture of the given size in device pixels.
    void begin(int width, int height);

    // Composes one area over what the layer holds. The path is in the caller's coordinates, mapped to
    // layer pixels by toLayer; the gradient runs vertically, in layer pixels, from the colour at alpha
    // alphaAtStart on the row at startY to full transparency at endY, and nothing is drawn outside the rows
    // between them.
    void addArea(const juce::Path& path, const juce::AffineTransform& toLayer, juce::Colour colour,
                 float alphaAtStart, float startY, float endY);

    // Draws what the areas covered, with the layer's top-left pixel at origin.
    void drawTo(juce::Graphics& g, juce::Point<int> origin) const;

private:
    juce::Image image;
    // Per row, the columns [first, end) that hold anything (first >= end when none): only they are
    // cleared for the next picture and drawn.
    std::vector<int> usedFirst, usedEnd;
};
} // namespace tindra
