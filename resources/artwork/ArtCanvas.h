#pragma once

#include "ArtLayout.h"

// Drawing helpers shared by every picture: soft shadows and glows made by blurring a
// shape's coverage, inner shadows for wells, printed labels and a fine grain for metal.
// The light comes from the top left everywhere, so shadows fall to the bottom right.
namespace tindra::art
{
juce::Image makeImage(int width, int height);

// Coverage of the shape, blurred with a gaussian of the given sigma (three box passes),
// drawn with the fill (a colour or a gradient) at an offset. Works in the context's user space.
void dropShadow(juce::Graphics& g, const juce::Path& shape, float sigma, juce::Point<float> offset,
                const juce::FillType& fill);

// Shadow cast inwards from the rim of a recessed shape: light from the top left leaves
// the top and left inner walls in shade.
void innerShadow(juce::Graphics& g, const juce::Path& shape, float sigma, juce::Point<float> offset,
                 juce::Colour colour);

// A glowing stroke: a blurred halo under a crisp line.
void glowStroke(juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour,
                float haloSigma, float haloAlpha);

void drawLabel(juce::Graphics& g, const juce::String& text, Rect area, juce::Justification justification,
               float height, juce::Colour colour, float kerning = 0.14f, bool bold = true);

// Printed text with a faint dark edge under it, as ink on an anodised plate.
void drawPrintedLabel(juce::Graphics& g, const juce::String& text, Rect area,
                      juce::Justification justification, float height, juce::Colour colour,
                      float kerning = 0.14f, bool bold = true);

// Heading with a hairline rule on either side, centred in area.
void drawHeading(juce::Graphics& g, const juce::String& text, Rect area, float height, juce::Colour colour);

// Bevelled rounded plate. raised: lit top-left edge and shaded bottom-right edge;
// recessed: the reverse with an inner shadow.
void drawRaisedPlate(juce::Graphics& g, Rect r, float corner, juce::Colour top, juce::Colour bottom);
void drawRecessedWell(juce::Graphics& g, Rect r, float corner, juce::Colour fill, float depth = 1.0f);

// Adds fine random grain (and horizontal brushing when streak > 0) to the pixels in area.
void addGrain(juce::Image& image, juce::Rectangle<int> area, float amount, float streak, juce::uint32 seed);

juce::Path roundedRect(Rect r, float corner);
} // namespace tindra::art
