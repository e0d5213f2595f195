#include "engine/HFTindraAudioProcessor.h"
#include "engine/PointLimits.h"

#include <cmath>

using namespace tindra;

namespace
{
constexpr size_t maxPathPoints = 96;

// Rewrites one value of every "POINT" of a filter: change(stored value) clamped to [low, high]. A result
// that is not a number (a stored NaN, or a NaN reference at the morph position) becomes the target, so an
// edit never spreads NaN along a path.
template<typename Change>
void rewritePoints(juce::ValueTree& filter, const juce::Identifier& name, float target, float low, float high,
                   Change change)
{
    for (auto point : filter)
    {
        if (!point.hasType(PathIds::point))
            continue;
        const float changed = change(static_cast<float>(static_cast<double>(point.getProperty(name, 0.0))));
        const float value = std::isnan(changed) ? target : juce::jlimit(low, high, changed);
        point.setProperty(name, static_cast<double>(value), nullptr);
    }
}
} // namespace

juce::ValueTree HFTindraAudioProcessor::findFilter(int filterIndex) const
{
    if (filterIndex < 0 || filterIndex >= paths.getNumChildren())
        return {};
    return paths.getChild(filterIndex);
}

FilterPoint HFTindraAudioProcessor::getFilterPointAtMorph(int filterIndex) const
{
    const auto defs = std::atomic_load(&filterDefs);
    if (defs != nullptr && filterIndex >= 0 && filterIndex < static_cast<int>(defs->size()))
    {
        const auto& def = (*defs)[static_cast<size_t>(filterIndex)];
        if (!def.points.empty())
            return def.getPointAt(currentMorphPosition.load());
    }
    return {};
}

// The whole path moves by one amount, so that the gain at the current morph position becomes the request.
void HFTindraAudioProcessor::setFilterGain(int filterIndex, float gainDb)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    // A request that is not a number has no meaning; it would otherwise spread NaN to every point.
    if (!filter.isValid() || std::isnan(gainDb))
        return;

    const float target = juce::jlimit(PointLimits::minGainDb, PointLimits::maxGainDb, gainDb);
    const float delta = target - getFilterPointAtMorph(filterIndex).gain;

    rewritePoints(filter, PathIds::gain, target, PointLimits::minGainDb, PointLimits::maxGainDb,
                  [delta](float storedGain) { return storedGain + delta; });
    publishFilterDefs();
}

// The whole path is scaled by one ratio, so that the Q at the current morph position becomes the request.
void HFTindraAudioProcessor::setFilterQ(int filterIndex, float q)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    if (!filter.isValid() || std::isnan(q))
        return;

    const float target = juce::jlimit(PointLimits::minQ, PointLimits::maxQ, q);
    const float reference = getFilterPointAtMorph(filterIndex).q;
    const float ratio = reference > 0.0001f ? target / reference : 1.0f;

    rewritePoints(filter, PathIds::q, target, PointLimits::minQ, PointLimits::maxQ,
                  [ratio](float storedQ) { return storedQ * ratio; });
    publishFilterDefs();
}

void HFTindraAudioProcessor::setFilterProperty(int filterIndex, const juce::Identifier& name,
                                               const juce::var& value)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    if (!filter.isValid())
        return;
    filter.setProperty(name, value, nullptr);
    publishFilterDefs();
}

void HFTindraAudioProcessor::setFilterAnalog(int filterIndex, bool analog)
{
    setFilterProperty(filterIndex, PathIds::analog, analog);
}

void HFTindraAudioProcessor::setFilterEnabled(int filterIndex, bool on)
{
    setFilterProperty(filterIndex, PathIds::on, on);
}

// Stored as given, without a range test: the filter bank sounds every unknown type as a bell.
void HFTindraAudioProcessor::setFilterType(int filterIndex, int type)
{
    setFilterProperty(filterIndex, PathIds::type, type);
}

// The last point of a path is never removed. An existing filter with more than one point publishes even
// when the point index names nothing.
void HFTindraAudioProcessor::removeFilterPoint(int filterIndex, int pointIndex)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    if (!filter.isValid() || filter.getNumChildren() <= 1)
        return;
    if (pointIndex >= 0 && pointIndex < filter.getNumChildren())
        filter.removeChild(pointIndex, nullptr);
    publishFilterDefs();
}

void HFTindraAudioProcessor::setFilterPoints(int filterIndex, const std::vector<FilterPoint>& points)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    if (!filter.isValid() || points.empty())
        return;

    filter.removeAllChildren(nullptr);
    const size_t count = std::min(points.size(), maxPathPoints);
    for (size_t i = 0; i < count; ++i)
        filter.appendChild(makePointTree(points[i]), nullptr);
    publishFilterDefs();
}

void HFTindraAudioProcessor::moveFilterPoint(int filterIndex, int pointIndex, const FilterPoint& point)
{
    const juce::ScopedLock lock(stateLock);
    auto filter = findFilter(filterIndex);
    if (!filter.isValid() || pointIndex < 0 || pointIndex >= filter.getNumChildren())
        return;

    auto node = filter.getChild(pointIndex);
    node.setProperty(PathIds::freq, static_cast<double>(point.freq), nullptr);
    node.setProperty(PathIds::gain, static_cast<double>(point.gain), nullptr);
    node.setProperty(PathIds::q, static_cast<double>(point.q), nullptr);
    publishFilterDefs();
}

// Reuses the first filter that is off, keeping its type and mode.
int HFTindraAudioProcessor::addFilterWithPoint(const FilterPoint& point)
{
    const juce::ScopedLock lock(stateLock);
    for (int i = 0; i < paths.getNumChildren(); ++i)
    {
        auto filter = paths.getChild(i);
        if (static_cast<bool>(filter.getProperty(PathIds::on, true)))
            continue;

        filter.setProperty(PathIds::on, true, nullptr);
        filter.removeAllChildren(nullptr);
        filter.appendChild(makePointTree(point), nullptr);
        publishFilterDefs();
        return i;
    }
    return -1;
}
