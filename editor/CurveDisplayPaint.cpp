#include "editor/CurveDisplay.h"
#include "editor/CurveDisplayCache.h"
#include "editor/EditorColours.h"
#include "engine/HFTindraAudioProcessor.h"
#include "engine/PointLimits.h"

#include <cmath>
#include <limits>

namespace tindra
{
namespace
{
const juce::Colour plotBackground{0xff090b0eu};
const juce::Colour gridColour{0xff2b323du};
const juce::Colour labelGrey{0xff8a93a0u};
const juce::Colour handleDark{0xff14171cu};
const juce::Colour morphLabelColour{0xffe6eaf0u};

constexpr float spectrumFloorDb = -120.0f;
constexpr float spectrumFallRatio = 0.35f;

constexpr float gridFrequencies[] = {30.0f,   50.0f,   70.0f,   100.0f,  200.0f,  300.0f,   500.0f,  700.0f,
                                     1000.0f, 2000.0f, 3000.0f, 5000.0f, 7000.0f, 10000.0f, 20000.0f};

float displayGain(const FilterDef& def, float gain)
{
    if (isGainlessType(def.type))
        return 0.0f;
    return gain == gain ? juce::jlimit(PointLimits::minGainDb, PointLimits::maxGainDb, gain) : 0.0f;
}

// A polyline through the columns' points, one column per pixel, keeping only the vertices it needs to
// stay within the tolerance of every point: each run is extended while some chord from its first vertex
// still passes that close to every point of the run (the window of allowed slopes is not empty). A flat or
// gently curving response then costs the renderer a few vertices instead of one per column, with no
// visible difference at 1/32 px.
void addColumns(juce::Path& path, const std::vector<float>& columnX, const std::vector<float>& columnY,
                bool startNew, float tolerance = 1.0f / 32.0f)
{
    const size_t count = juce::jmin(columnX.size(), columnY.size());
    if (count == 0)
        return;

    if (startNew)
        path.startNewSubPath(columnX[0], columnY[0]);
    else
        path.lineTo(columnX[0], columnY[0]);

    size_t anchor = 0;
    float lowest = -std::numeric_limits<float>::max(), highest = std::numeric_limits<float>::max();
    for (size_t i = 1; i < count; ++i)
    {
        float dx = columnX[i] - columnX[anchor];
        const float slope = (columnY[i] - columnY[anchor]) / dx;
        if (slope < lowest || slope > highest)
        {
            anchor = i - 1;
            path.lineTo(columnX[anchor], columnY[anchor]);
            dx = columnX[i] - columnX[anchor];
            lowest = -std::numeric_limits<float>::max();
            highest = std::numeric_limits<float>::max();
        }
        lowest = juce::jmax(lowest, (columnY[i] - tolerance - columnY[anchor]) / dx);
        highest = juce::jmin(highest, (columnY[i] + tolerance - columnY[anchor]) / dx);
    }
    path.lineTo(columnX[count - 1], columnY[count - 1]);
}

// A stroke drawn at the device's resolution, into a path kept for the next one.
void strokeInto(juce::Graphics& g, juce::Path& stroke, const juce::Path& line,
                const juce::PathStrokeType& type)
{
    type.createStrokedPath(stroke, line, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    g.fillPath(stroke);
}
} // namespace

juce::Point<float> CurveDisplay::pixelOf(const FilterDef& def, const FilterPoint& point) const
{
    // A stored frequency of 0, below 0 or not a number still gets a place, just off the plot.
    const float w = plotArea.getWidth();
    const float x = xAtFrequency(point.freq);
    return {x == x ? juce::jlimit(plotArea.getX() - w, plotArea.getRight() + w, x) : plotArea.getX(),
            yAtGain(displayGain(def, point.gain))};
}

void CurveDisplay::paint(juce::Graphics& g)
{
    plotArea = getLocalBounds().toFloat().reduced(1.0f);

    const double reportedRate = processor.getSampleRate();
    const double sampleRate = reportedRate > 0.0 ? reportedRate : 48000.0;
    cache->prepare(plotArea, sampleRate);

    // One snapshot and one morph position for the whole picture.
    const auto defs = std::atomic_load(&processor.filterDefs);
    const float morph = processor.currentMorphPosition.load();

    g.setColour(plotBackground);
    g.fillRect(plotArea);
    drawSpectrum(g, plotArea);
    drawGrid(g, plotArea);

    handles.clear();
    if (defs != nullptr)
    {
        drawFilterCurves(g, plotArea, *defs, morph);
        drawTotalResponse(g);
        drawHandles(g, *defs, morph);
    }

    drawFreehandPath(g);
    drawMorphLabel(g, morph);
}

void CurveDisplay::drawSpectrum(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (spectrumLevels.empty() || cache->columnX.empty())
        return;

    auto& path = cache->fill;
    path.clear();
    const float bottom = area.getBottom();
    path.startNewSubPath(area.getX(), bottom);
    auto& ys = cache->columnY;
    for (size_t i = 0; i < ys.size(); ++i)
    {
        const float level = (cache->spectrumLevelAt(i, spectrumLevels) + 100.0f) / 100.0f;
        ys[i] = bottom - area.getHeight() * juce::jlimit(0.0f, 1.0f, level);
    }
    // The spectrum is jagged; its vertices are all kept (only exact runs go) so that JUCE sizes its edge
    // table for the many crossings of each row at once.
    addColumns(path, cache->columnX, ys, false, 0.0f);
    path.lineTo(area.getRight(), bottom);
    path.closeSubPath();

    g.setColour(accentGreen.withAlpha(0.08f));
    g.fillPath(path);
}

void CurveDisplay::drawGrid(juce::Graphics& g, juce::Rectangle<float> area)
{
    if (area.getHeight() > 0.0f)
    {
        g.setColour(gridColour.withAlpha(0.55f));
        for (const float f : gridFrequencies)
            g.drawVerticalLine(static_cast<int>(xAtFrequency(f)), area.getY(), area.getBottom());
    }

    g.setFont(cache->labelFont);
    // A line every 6 dB from the lowest gain to the highest.
    for (int gain = static_cast<int>(PointLimits::minGainDb);
         gain <= static_cast<int>(PointLimits::maxGainDb); gain += 6)
    {
        const float y = yAtGain(static_cast<float>(gain));
        if (area.getWidth() > 0.0f)
        {
            g.setColour(gain == 0 ? gridColour.brighter(0.3f) : gridColour.withAlpha(0.45f));
            g.drawHorizontalLine(static_cast<int>(y), area.getX(), area.getRight());
        }
        // Centred on its line, but kept inside the plot, so the top and bottom labels are not cut in half.
        const int labelY = juce::jlimit(static_cast<int>(area.getY()),
                                        static_cast<int>(area.getBottom()) - 12, static_cast<int>(y) - 6);
        g.setColour(labelGrey);
        g.drawText(juce::String(gain), static_cast<int>(area.getX()) + 3, labelY, 26, 12,
                   juce::Justification::left);
    }

    g.setColour(labelGrey);
    const int bottomLabelY = static_cast<int>(area.getBottom()) - 14;
    const std::pair<float, const char*> frequencyLabels[] = {
        {100.0f, "100"}, {1000.0f, "1k"}, {10000.0f, "10k"}};
    for (const auto& [frequency, text] : frequencyLabels)
        g.drawText(text, static_cast<int>(xAtFrequency(frequency)) - 14, bottomLabelY, 28, 12,
                   juce::Justification::centred);
}

// One shaded area per enabled filter; also sums every enabled filter's response for the total. At the
// device's own resolution the areas are composed in the area layer and drawn in one go; on a scaled
// context (a high-density screen) each is filled with JUCE's gradient, which keeps it sharp there.
void CurveDisplay::drawFilterCurves(juce::Graphics& g, juce::Rectangle<float> area,
                                    const std::vector<FilterDef>& defs, float morph)
{
    std::fill(cache->totalDb.begin(), cache->totalDb.end(), 0.0);
    const bool visible = area.getHeight() > 0.0f && area.getWidth() > 0.0f;
    const float y0 = area.getHeight() * 0.5f + area.getY();
    const auto toLayer = juce::AffineTransform::translation(-area.getX(), -area.getY());
    const bool composed = visible && g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f;
    if (composed)
        cache->areas.begin(static_cast<int>(area.getWidth()), static_cast<int>(area.getHeight()));

    for (size_t i = 0; i < defs.size(); ++i)
    {
        const auto& def = defs[i];
        if (!def.on)
            continue;

        const float peak = cache->addFilterResponse(def, morph);
        if (!visible)
            continue;

        // The area between the response and the 0 dB line.
        auto& path = cache->fill;
        path.clear();
        path.startNewSubPath(area.getX(), y0);
        auto& ys = cache->columnY;
        for (size_t c = 0; c < ys.size(); ++c)
            ys[c] = yAtGain(cache->filterLevel[c]);
        addColumns(path, cache->columnX, ys, false);
        path.lineTo(area.getRight(), y0);
        path.closeSubPath();

        // A boost fades from its peak down toward 0 dB, a cut from its dip up toward it, over 32 % of the
        // plot's height; beyond that the gradient is fully transparent.
        const bool selected = static_cast<int>(i) == selectedFilter;
        const auto colour = selected ? accentGreen.brighter(0.35f) : accentGreen;
        const float alpha = selected ? 0.55f : 0.3f;
        const float peakY = yAtGain(peak);
        const float fadeEndY = peakY + 0.32f * area.getHeight() * (peak >= 0.0f ? 1.0f : -1.0f);

        if (composed)
        {
            cache->areas.addArea(path, toLayer, colour, alpha, peakY - area.getY(), fadeEndY - area.getY());
            continue;
        }

        const float cx = area.getX() + area.getWidth() * 0.5f;
        auto& gradient = cache->areaGradient;
        gradient.point1 = {cx, peakY};
        gradient.point2 = {cx, fadeEndY};
        gradient.setColour(0, colour.withAlpha(alpha));
        gradient.setColour(1, colour.withAlpha(0.0f));
        const juce::Graphics::ScopedSaveState clipped(g);
        g.reduceClipRegion(
            juce::Rectangle<float>::leftTopRightBottom(area.getX(), juce::jmin(peakY, fadeEndY),
                                                       area.getRight(), juce::jmax(peakY, fadeEndY))
                .getSmallestIntegerContainer());
        g.setGradientFill(gradient);
        g.fillPath(path);
    }

    if (composed)
        cache->areas.drawTo(g, area.getPosition().toInt());
}

// The product of every enabled filter's magnitude, summed in dB while the areas were computed.
void CurveDisplay::drawTotalResponse(juce::Graphics& g)
{
    const size_t count = cache->columnX.size();
    if (count == 0)
        return;

    auto& ys = cache->columnY;
    constexpr double lowest = PointLimits::minGainDb, highest = PointLimits::maxGainDb;
    for (size_t c = 0; c < count; ++c)
    {
        // A total of no magnitude at all (or not a number) shows at the bottom.
        const double total = cache->totalDb[c];
        ys[c] = yAtGain(total >= lowest ? static_cast<float>(juce::jmin(total, highest))
                                        : PointLimits::minGainDb);
    }
    auto& path = cache->line;
    path.clear();
    addColumns(path, cache->columnX, ys, true);

    g.setColour(accentGreen);
    strokeInto(g, cache->stroke, path, {2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::butt});
}

void CurveDisplay::drawHandles(juce::Graphics& g, const std::vector<FilterDef>& defs, float morph)
{
    const juce::PathStrokeType morphStroke(1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (size_t i = 0; i < defs.size(); ++i)
    {
        const auto& def = defs[i];
        if (!def.on)
            continue;

        if (def.points.size() > 1)
        {
            auto& path = cache->line;
            path.clear();
            path.startNewSubPath(pixelOf(def, def.points.front()));
            for (size_t k = 1; k < def.points.size(); ++k)
                path.lineTo(pixelOf(def, def.points[k]));
            g.setColour(accentGreen.withAlpha(0.7f));
            strokeInto(g, cache->stroke, path, morphStroke);
        }

        const auto centre = pixelOf(def, def.points.front());
        handles.push_back({static_cast<int>(i), 0, centre.x, centre.y, !isGainlessType(def.type)});

        // The glow follows the morph position along the path; the handle stays on the first point and is
        // drawn over the glow, so its number stays readable when the two meet.
        const auto glow = pixelOf(def, def.getPointAt(morph));
        auto& gradient = cache->glowGradient;
        gradient.point1 = glow;
        gradient.point2 = {glow.x + 14.0f, glow.y};
        g.setGradientFill(gradient);
        g.fillEllipse(juce::Rectangle<float>(28.0f, 28.0f).withCentre(glow));

        g.setColour(handleDark);
        g.fillEllipse(juce::Rectangle<float>(14.0f, 14.0f).withCentre(centre));
        g.setColour(accentGreen);
        g.fillEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(centre));
        g.setColour(handleDark);
        g.setFont(cache->numberFont);
        g.drawText(juce::String(static_cast<int>(i) + 1),
                   juce::Rectangle<float>(14.0f, 14.0f).withCentre(centre), juce::Justification::centred,
                   false);
    }
}

void CurveDisplay::drawFreehandPath(juce::Graphics& g)
{
    if (dragMode != 2 || freehandPath.empty())
        return;

    auto& path = cache->line;
    path.clear();
    path.startNewSubPath(freehandPath.front());
    for (size_t i = 1; i < freehandPath.size(); ++i)
        path.lineTo(freehandPath[i]);
    path.lineTo(lastDragPosition);

    g.setColour(accentGreen);
    strokeInto(g, cache->stroke, path, {2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded});
    g.fillEllipse(juce::Rectangle<float>(7.0f, 7.0f).withCentre(lastDragPosition));
}

void CurveDisplay::drawMorphLabel(juce::Graphics& g, float morph)
{
    g.setColour(morphLabelColour);
    g.setFont(cache->morphFont);
    g.drawText("MORPH " + juce::String(juce::roundToInt(morph * 100.0f)) + "%",
               plotArea.reduced(10.0f, 8.0f).removeFromTop(14.0f), juce::Justification::topRight, true);
}

void CurveDisplay::timerCallback()
{
    processor.analyser.computeFrame(spectrumFrame);
    if (spectrumLevels.size() != spectrumFrame.size())
        spectrumLevels.resize(spectrumFrame.size(), spectrumFloorDb);

    // Rises show at once; falls close 35 % of the remaining gap per tick.
    for (size_t i = 0; i < spectrumFrame.size(); ++i)
    {
        const float level = spectrumLevels[i], frame = spectrumFrame[i];
        spectrumLevels[i] = frame > level ? frame : level + (frame - level) * spectrumFallRatio;
    }
    repaint();
}
} // namespace tindra
