#pragma once

#include "engine/FilterType.h"

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace tindra
{
// The node types and property names of the "PATHS" tree.
namespace PathIds
{
inline const juce::Identifier paths{"PATHS"};
inline const juce::Identifier filter{"FILTER"};
inline const juce::Identifier point{"POINT"};
inline const juce::Identifier on{"on"};
inline const juce::Identifier analog{"analog"};
inline const juce::Identifier type{"type"};
inline const juce::Identifier freq{"freq"};
inline const juce::Identifier gain{"gain"};
inline const juce::Identifier q{"q"};
} // namespace PathIds

// One point of a morph path. A default-constructed point is the default point {1000 Hz, 0 dB, Q 0.707},
// which stands in wherever a point is missing.
struct FilterPoint
{
    float freq = 1000.0f;
    float gain = 0.0f;
    float q = 0.707f;
};

// One filter slot: its switches, its type and its morph path (first point at morph 0, last at morph 1).
struct FilterDef
{
    bool on = true;
    bool analog = true;
    int type = 0;
    std::vector<FilterPoint> points{FilterPoint{}};

    // The point at a morph position (clamped to 0..1): frequency and Q interpolate geometrically, gain
    // linearly. Allocates nothing, so the audio thread calls it once per enabled filter per block.
    FilterPoint getPointAt(float morph) const;
};

// Reads up to 20 definitions from a "PATHS" tree. Nothing is clamped: the filter bank makes every value
// safe when it computes coefficients.
std::vector<FilterDef> parseFilterDefs(const juce::ValueTree& paths);

// A "FILTER" node, on and analog, of the given type, holding one "POINT" made from the point.
juce::ValueTree makeFilterTree(int type, const FilterPoint& point);

juce::ValueTree makePointTree(const FilterPoint& point);
} // namespace tindra
