#include "editor/CurveDisplayCache.h"
#include "editor/EditorColours.h"
#include "engine/Biquad.h"
#include "engine/PointLimits.h"

#include <cmath>

namespace tindra
{
namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr int spectrumBins = 1024;
} // namespace

CurveDisplay::PaintCache::PaintCache()
    : areaGradient(accentGreen, 0.0f, 0.0f, accentGreen.withAlpha(0.0f), 0.0f, 1.0f, false),
      glowGradient(juce::Colours::white, 0.0f, 0.0f, juce::Colours::white.withAlpha(0.0f), 14.0f, 0.0f, true),
      labelFont(10.0f), numberFont(9.0f, juce::Font::bold), morphFont(11.0f, juce::Font::bold)
{
    glowGradient.addColour(0.32, juce::Colours::white);
    glowGradient.addColour(0.55, juce::Colours::white.withAlpha(0.4f));
}

// One column per pixel, both plot edges included. The trigonometry of every column depends only on its
// frequency and the sample rate, so it is computed here once and shared by every filter of every paint.
void CurveDisplay::PaintCache::prepare(const juce::Rectangle<float>& area, double rate)
{
    if (area.getX() == plotX && area.getWidth() == plotWidth && rate == sampleRate)
        return;
    plotX = area.getX();
    plotWidth = area.getWidth();
    sampleRate = rate;

    const size_t count = plotWidth > 0.0f ? static_cast<size_t>(plotWidth) + 1 : 0;
    for (auto* v : {&columnX, &columnFrequency, &filterLevel, &columnY})
        v->resize(count);
    for (auto* v : {&cos1, &sin1, &cos2, &sin2, &totalDb})
        v->resize(count);
    firstBin.resize(count);
    lastBin.resize(count);
    binFraction.resize(count);

    const double binWidth = rate / (2.0 * spectrumBins);
    for (size_t i = 0; i < count; ++i)
    {
        const float x = plotX + static_cast<float>(i);
        const float f = 20.0f * std::pow(1000.0f, (x - plotX) / plotWidth);
        columnX[i] = x;
        columnFrequency[i] = f;

        const double w = twoPi * static_cast<double>(f) / rate;
        cos1[i] = std::cos(w);
        sin1[i] = std::sin(w);
        cos2[i] = std::cos(2.0 * w);
        sin2[i] = std::sin(2.0 * w);

        // The bins whose centres fall within the column (from half a column left to half a column right,
        // on the logarithmic axis): several at the top of the range, where the column shows their peak;
        // none at the bottom, where the column reads between the two bins around its frequency.
        const double halfColumn = std::pow(1000.0, 0.5 / static_cast<double>(plotWidth));
        const double position = static_cast<double>(f) / binWidth;
        const auto first = static_cast<int>(std::ceil(position / halfColumn));
        const auto last = static_cast<int>(std::floor(position * halfColumn));
        if (last > first)
        {
            firstBin[i] = juce::jlimit(0, spectrumBins - 1, first);
            lastBin[i] = juce::jlimit(0, spectrumBins - 1, last);
            binFraction[i] = 0.0f;
        }
        else
        {
            const auto below = static_cast<int>(std::floor(position));
            firstBin[i] = juce::jlimit(0, spectrumBins - 1, below);
            lastBin[i] = firstBin[i];
            binFraction[i] = below >= 0 && below < spectrumBins - 1
                                 ? static_cast<float>(position - static_cast<double>(below))
                                 : 0.0f;
        }
    }

    const auto pathCoords = static_cast<int>(count) * 3 + 16;
    fill.preallocateSpace(pathCoords);
    line.preallocateSpace(pathCoords);
}

float CurveDisplay::PaintCache::spectrumLevelAt(size_t column, const std::vector<float>& levels) const
{
    const auto available = static_cast<int>(levels.size());
    const int first = juce::jmin(firstBin[column], available - 1);
    const int last = juce::jmin(lastBin[column], available - 1);
    if (last > first)
    {
        float peak = levels[size_t(first)];
        for (int bin = first + 1; bin <= last; ++bin)
            peak = juce::jmax(peak, levels[size_t(bin)]);
        return peak;
    }
    const float below = levels[size_t(first)];
    const float above = levels[size_t(juce::jmin(first + 1, available - 1))];
    return below + (above - below) * binFraction[column];
}

// |H(e^jw)| of the filter's biquad at its point for this morph position, once per column: coefficients
// are computed once per filter per paint. A denominator of modulus 1e-9 or less counts as 0 dB.
float CurveDisplay::PaintCache::addFilterResponse(const FilterDef& def, float morph)
{
    const auto p = def.getPointAt(morph);
    Biquad biquad;
    biquad.setCoefficients(def.type, static_cast<double>(p.freq), static_cast<double>(p.q),
                           static_cast<double>(p.gain), sampleRate);
    const double b0 = biquad.b0, b1 = biquad.b1, b2 = biquad.b2, a1 = biquad.a1, a2 = biquad.a2;

    float peak = 0.0f;
    const size_t count = columnX.size();
    for (size_t i = 0; i < count; ++i)
    {
        const double nr = b0 + b1 * cos1[i] + b2 * cos2[i];
        const double ni = b1 * sin1[i] + b2 * sin2[i];
        const double dr = 1.0 + a1 * cos1[i] + a2 * cos2[i];
        const double di = a1 * sin1[i] + a2 * sin2[i];
        const double den2 = dr * dr + di * di;

        double db = 0.0;
        if (den2 > 1e-18)
            db = 10.0 * std::log10((nr * nr + ni * ni) / den2);
        totalDb[i] += db;

        const float level = juce::jlimit(PointLimits::minGainDb, PointLimits::maxGainDb,
                                         db > -100.0 ? static_cast<float>(db) : -100.0f);
        if (std::abs(level) > std::abs(peak))
            peak = level;
        filterLevel[i] = level;
    }
    return peak;
}

} // namespace tindra
