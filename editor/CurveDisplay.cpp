#include "editor/CurveDisplay.h"
#include "editor/CurveDisplayCache.h"
#include "engine/HFTindraAudioProcessor.h"
#include "engine/Parameters.h"
#include "engine/PointLimits.h"

#include <algorithm>
#include <cmath>

namespace tindra
{
namespace
{
constexpr float pathPointSpacing = 7.0f; // a free-hand drag adds a point once it is this far from the last
constexpr float pathTolerance = 3.0f;    // the simplified path stays this close to the stroke
constexpr float newPointQ = 0.707f;
// The plot shows the whole gain range a point may be given: its top edge is the highest gain, its bottom
// edge the lowest.
constexpr float gainSpanDb = PointLimits::maxGainDb - PointLimits::minGainDb;
} // namespace

CurveDisplay::CurveDisplay(HFTindraAudioProcessor& processorToShow)
    : processor(processorToShow), cache(std::make_unique<PaintCache>())
{
    startTimer(33);
}

CurveDisplay::~CurveDisplay()
{
    stopTimer();
}

float CurveDisplay::frequencyAtX(float x) const
{
    return 20.0f * std::pow(1000.0f, (x - plotArea.getX()) / plotArea.getWidth());
}

float CurveDisplay::xAtFrequency(float frequency) const
{
    return std::log(frequency / 20.0f) / std::log(1000.0f) * plotArea.getWidth() + plotArea.getX();
}

float CurveDisplay::gainAtY(float y) const
{
    return (1.0f - (y - plotArea.getY()) / plotArea.getHeight()) * gainSpanDb + PointLimits::minGainDb;
}

float CurveDisplay::yAtGain(float gainDb) const
{
    return (1.0f - (gainDb - PointLimits::minGainDb) / gainSpanDb) * plotArea.getHeight() + plotArea.getY();
}

// The mappings divide by the plot's size, which the first paint sets: until then, and on a display too
// small to have a plot, no gesture maps a position.
bool CurveDisplay::plotIsUsable() const
{
    return plotArea.getWidth() > 0.0f && plotArea.getHeight() > 0.0f;
}

// The point a position stands for. False, and nothing to send, when the plot cannot map it or the result
// is not finite (a plot left over from a much smaller size could overflow the exponential).
bool CurveDisplay::pointAt(juce::Point<float> position, bool withGain, float storedGain, float q,
                           FilterPoint& result) const
{
    if (!plotIsUsable())
        return false;
    result = {frequencyAtX(position.x), withGain ? gainAtY(position.y) : storedGain, q};
    // A gain carried over from the stored point is sent back as it was.
    return std::isfinite(result.freq) && (!withGain || std::isfinite(result.gain));
}

// The nearest handle strictly within the ring; of two at the same distance the one recorded first.
int CurveDisplay::findHandleAt(juce::Point<float> position) const
{
    int best = -1;
    float bestDistance = ringRadius;
    for (size_t i = 0; i < handles.size(); ++i)
    {
        const float d = position.getDistanceFrom({handles[i].x, handles[i].y});
        if (d < bestDistance)
        {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

FilterPoint CurveDisplay::getPointDef(int filter, int point) const
{
    const auto defs = std::atomic_load(&processor.filterDefs);
    if (defs == nullptr || filter < 0 || filter >= static_cast<int>(defs->size()))
        return {};
    const auto& points = (*defs)[static_cast<size_t>(filter)].points;
    if (point < 0 || point >= static_cast<int>(points.size()))
        return {};
    return points[static_cast<size_t>(point)];
}

void CurveDisplay::selectFilter(int filter)
{
    selectedFilter = filter;
    if (onFilterSelected)
        onFilterSelected(filter);
}

void CurveDisplay::mouseMove(const juce::MouseEvent& e)
{
    const int h = findHandleAt(e.position);
    if (h < 0)
        setMouseCursor(juce::MouseCursor::NormalCursor);
    else if (e.position.getDistanceFrom({handles[size_t(h)].x, handles[size_t(h)].y}) <= handleRadius)
        setMouseCursor(juce::MouseCursor::PointingHandCursor);
    else
        setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

void CurveDisplay::mouseDown(const juce::MouseEvent& e)
{
    const int h = findHandleAt(e.position);
    if (h < 0)
    {
        dragMode = 0;
        return;
    }

    const Handle handle = handles[size_t(h)];
    selectFilter(handle.filter);

    if (e.mods.isRightButtonDown())
    {
        showPointMenu(handle.filter, handle.point);
        return;
    }

    dragFilter = handle.filter;
    dragPoint = handle.point;
    dragGainEditable = handle.gainEditable;

    const juce::Point<float> centre{handle.x, handle.y};
    dragMode = centre.getDistanceFrom(e.position) <= handleRadius ? 1 : 2;
    lastDragPosition = e.position;

    if (dragMode == 2)
    {
        // The path starts at the handle, so the first point of the new morph path is where the old one
        // started.
        freehandPath.clear();
        freehandPath.push_back(centre);
        freehandQ = getPointDef(handle.filter, 0).q;
    }
}

void CurveDisplay::mouseDrag(const juce::MouseEvent& e)
{
    const auto p = plotArea.getConstrainedPoint(e.position);

    if (dragMode == 1)
    {
        const auto stored = getPointDef(dragFilter, dragPoint);
        FilterPoint moved;
        if (pointAt(p, dragGainEditable, stored.gain, stored.q, moved))
            processor.moveFilterPoint(dragFilter, dragPoint, moved);
    }
    else if (dragMode == 2)
    {
        if (freehandPath.empty() || freehandPath.back().getDistanceFrom(p) >= pathPointSpacing)
            freehandPath.push_back(p);
        lastDragPosition = p;
        repaint();
    }
}

void CurveDisplay::mouseUp(const juce::MouseEvent&)
{
    if (dragMode == 2 && dragFilter >= 0 && freehandPath.size() >= 2)
    {
        auto reduced = simplifyPath(freehandPath, pathTolerance);

        const auto n = static_cast<int>(reduced.size());
        if (n > maxPathPoints)
        {
            const float step = static_cast<float>(n - 1) / static_cast<float>(maxPathPoints - 1);
            std::vector<juce::Point<float>> resampled;
            resampled.reserve(size_t(maxPathPoints));
            for (int i = 0; i < maxPathPoints; ++i)
            {
                const auto k = static_cast<int>(std::lround(static_cast<float>(i) * step));
                resampled.push_back(reduced[size_t(std::min(k, n - 1))]);
            }
            reduced = std::move(resampled);
        }

        std::vector<FilterPoint> points;
        points.reserve(reduced.size());
        bool allFinite = true;
        for (const auto& pixel : reduced)
        {
            FilterPoint point;
            allFinite = allFinite && pointAt(pixel, dragGainEditable, 0.0f, freehandQ, point);
            points.push_back(point);
        }

        // The drawing order becomes the morph order: morph 0 at the handle, morph 1 where the stroke ended.
        if (allFinite)
            processor.setFilterPoints(dragFilter, points);
    }

    dragMode = 0;
    dragFilter = -1;
    dragPoint = -1;
    freehandPath.clear();
}

void CurveDisplay::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (findHandleAt(e.position) >= 0)
        return;

    FilterPoint point;
    if (!pointAt(e.position, true, 0.0f, newPointQ, point))
        return;

    const int added = processor.addFilterWithPoint(point);
    if (added < 0)
        return;
    selectFilter(added);
}

// Never handed on: a wheel turn over the display must not scroll what lies behind it.
void CurveDisplay::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    const int h = findHandleAt(e.position);
    if (h < 0)
        return;

    const int filter = handles[size_t(h)].filter;
    const auto defs = std::atomic_load(&processor.filterDefs);
    if (defs == nullptr || filter >= static_cast<int>(defs->size()))
        return;

    auto points = (*defs)[size_t(filter)].points;
    const float factor = 1.0f + 0.5f * wheel.deltaY;
    for (auto& point : points)
        point.q = juce::jlimit(PointLimits::minQ, PointLimits::maxQ, factor * point.q);
    processor.setFilterPoints(filter, points);
}

// Ramer-Douglas-Peucker in pixel space: keeps the first and last point and every point that lies farther
// than the tolerance from the chord of its segment.
std::vector<juce::Point<float>> CurveDisplay::simplifyPath(const std::vector<juce::Point<float>>& path,
                                                           float tolerance)
{
    if (path.size() < 3)
        return path;

    const int last = static_cast<int>(path.size()) - 1;
    std::vector<int> kept{0};
    simplifySegment(path, 0, last, tolerance, kept);
    kept.push_back(last);
    std::sort(kept.begin(), kept.end());

    std::vector<juce::Point<float>> result;
    result.reserve(kept.size());
    for (const int i : kept)
        result.push_back(path[size_t(i)]);
    return result;
}

// Recurses on the part before the farthest point and loops on the part after it, so a long stroke does
// not recurse once per point.
void CurveDisplay::simplifySegment(const std::vector<juce::Point<float>>& path, int first, int last,
                                   float tolerance, std::vector<int>& kept)
{
    for (;;)
    {
        const auto a = path[size_t(first)];
        const float dx = path[size_t(last)].x - a.x, dy = path[size_t(last)].y - a.y;
        const float len2 = dx * dx + dy * dy;

        float maxDistance = 0.0f;
        int best = -1;
        for (int i = first + 1; i < last; ++i)
        {
            const auto p = path[size_t(i)];
            float distance;
            if (len2 < 1e-6f)
                distance = a.getDistanceFrom(p);
            else
            {
                // The distance to the infinite line through the end points.
                const float t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
                distance = p.getDistanceFrom({a.x + t * dx, a.y + t * dy});
            }
            if (distance > maxDistance)
            {
                maxDistance = distance;
                best = i;
            }
        }

        if (!(maxDistance > tolerance && best >= 1))
            return;

        simplifySegment(path, first, best, tolerance, kept);
        kept.push_back(best);
        first = best;
    }
}

void CurveDisplay::showPointMenu(int filter, int point)
{
    int currentType = 0;
    bool currentOn = true;
    if (const auto defs = std::atomic_load(&processor.filterDefs);
        defs != nullptr && filter >= 0 && filter < static_cast<int>(defs->size()))
    {
        currentType = (*defs)[size_t(filter)].type;
        currentOn = (*defs)[size_t(filter)].on;
    }

    const auto typeNames = makeFilterTypeNames();
    juce::PopupMenu typeMenu;
    for (int type = 0; type < typeNames.size(); ++type)
        typeMenu.addItem(300 + type, typeNames[type], true, type == currentType);

    juce::PopupMenu menu;
    menu.addSectionHeader("Filter " + juce::String(filter + 1));
    menu.addSubMenu("Type", typeMenu);
    menu.addItem(200, "Enabled", true, currentOn);
    menu.addSeparator();
    menu.addItem(201, "Delete Point");
    menu.addItem(202, "Disable Filter");
    // The menu wears the display's look-and-feel, so the editor can give it the window's menu style.
    menu.setLookAndFeel(&getLookAndFeel());

    // The menu may outlive the display: its completion then finds the safe pointer empty.
    const PointMenuState state{filter, point, currentOn};
    juce::Component::SafePointer<CurveDisplay> display(this);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(),
                       [display, state](int result)
                       {
                           if (display != nullptr)
                               display->onPointMenuResult(state, result);
                       });
}

void CurveDisplay::onPointMenuResult(const PointMenuState& state, int result)
{
    if (result >= 300)
        processor.setFilterType(state.filter, result - 300);
    else if (result == 200)
        // The opposite of what the menu showed, even if the filter changed while it was open.
        processor.setFilterEnabled(state.filter, !state.wasOn);
    else if (result == 201)
        processor.removeFilterPoint(state.filter, state.point);
    else if (result == 202)
        processor.setFilterEnabled(state.filter, false);
}
} // namespace tindra
