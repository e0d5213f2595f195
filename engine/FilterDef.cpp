/*
 * Converts the "PATHS" tree into filter definitions and back, and evaluates a definition's morph
 * path at a position. parseFilterDefs reads each "FILTER" child and its "POINT" children, filling
 * any missing property with the default point's value. getPointAt picks the two neighbouring
 * points around the morph position and interpolates between them. makeFilterTree and makePointTree
 * write nodes with the same property names that parseFilterDefs reads.
 */
#include "engine/FilterDef.h"

#include <cmath>

namespace tindra
{
namespace
{
constexpr int maxFilters = 20;

// The floor applies to the two end values of a segment, never to the result. Written as a comparison so
// that a stored NaN, which passes std::max unchanged, counts as the floor too.
float floorAtThousandth(float value)
{
    return value > 0.001f ? value : 0.001f;
}

// The property is read as a double and then narrowed, so a missing property yields the given
// default.
float readFloat(const juce::ValueTree& node, const juce::Identifier& name, double missing)
{
    return static_cast<float>(static_cast<double>(node.getProperty(name, missing)));
}
} // namespace

FilterPoint FilterDef::getPointAt(float morph) const
{
    const auto n = static_cast<int>(points.size());
    if (n == 0)
        return {};
    if (n == 1)
        return points.front();

    // NaN lands on the first point; comparisons keep it out of the segment arithmetic.
    const float m = morph > 0.0f ? (morph < 1.0f ? morph : 1.0f) : 0.0f;
    // With three points and morph 0.75, x = 1.5, s = 1 and t = 0.5, halfway between points 1 and
    // 2; at morph 1, x = 2 is clamped to s = 1 with t = 1, which lands exactly on the last point.
    const float x = static_cast<float>(n - 1) * m;
    const int s = juce::jlimit(0, n - 2, static_cast<int>(std::floor(x)));
    const float t = x - static_cast<float>(s);

    const auto& a = points[static_cast<size_t>(s)];
    const auto& b = points[static_cast<size_t>(s + 1)];

    const float fa = floorAtThousandth(a.freq), fb = floorAtThousandth(b.freq);
    const float qa = floorAtThousandth(a.q), qb = floorAtThousandth(b.q);

    FilterPoint result;
    // From 100 Hz to 10000 Hz at t = 0.5 this gives 100 * 100^0.5 = 1000 Hz; the floors keep fa
    // above zero, so the ratio never divides by zero.
    result.freq = fa * std::pow(fb / fa, t);
    result.gain = a.gain + (b.gain - a.gain) * t;
    result.q = qa * std::pow(qb / qa, t);
    return result;
}

std::vector<FilterDef> parseFilterDefs(const juce::ValueTree& paths)
{
    std::vector<FilterDef> defs;
    if (!paths.isValid())
        return defs;

    for (const auto& filterNode : paths)
    {
        if (!filterNode.hasType(PathIds::filter))
            continue;

        FilterDef def;
        def.on = filterNode.getProperty(PathIds::on, true);
        def.analog = filterNode.getProperty(PathIds::analog, true);
        def.type = filterNode.getProperty(PathIds::type, 0);
        // A new definition already holds one default point, so it is cleared to keep only the
        // stored points.
        def.points.clear();

        for (const auto& pointNode : filterNode)
        {
            if (!pointNode.hasType(PathIds::point))
                continue;
            def.points.push_back({readFloat(pointNode, PathIds::freq, 1000.0),
                                  readFloat(pointNode, PathIds::gain, 0.0),
                                  readFloat(pointNode, PathIds::q, 0.707)});
        }

        // Every parsed definition ends up with at least one point.
        if (def.points.empty())
            def.points.emplace_back();

        defs.push_back(std::move(def));
        // Parsing stops after 20 definitions, and any later "FILTER" children are ignored.
        if (static_cast<int>(defs.size()) == maxFilters)
            break;
    }
    return defs;
}

juce::ValueTree makePointTree(const FilterPoint& point)
{
    juce::ValueTree node(PathIds::point);
    node.setProperty(PathIds::freq, static_cast<double>(point.freq), nullptr);
    node.setProperty(PathIds::gain, static_cast<double>(point.gain), nullptr);
    node.setProperty(PathIds::q, static_cast<double>(point.q), nullptr);
    return node;
}

juce::ValueTree makeFilterTree(int type, const FilterPoint& point)
{
    juce::ValueTree node(PathIds::filter);
    node.setProperty(PathIds::on, true, nullptr);
    node.setProperty(PathIds::analog, true, nullptr);
    node.setProperty(PathIds::type, type, nullptr);
    node.appendChild(makePointTree(point), nullptr);
    return node;
}
} // namespace tindra
