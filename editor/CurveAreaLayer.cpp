#include "editor/CurveAreaLayer.h"

#include <cmath>
#include <cstring>

namespace tindra
{
namespace
{
// Premultiplied "over": every channel of the destination keeps (256 - source alpha) / 256 of itself and
// gains the source's. Both colours are packed as JUCE packs a PixelARGB, two channels per 32-bit lane
// (the even and the odd bytes), so one multiply scales two channels; no channel can overflow because a
// premultiplied channel never exceeds its alpha. Written as plain loops over 32-bit pixels, which the
// compiler turns into vector code.
inline juce::uint32 scaleChannels(juce::uint32 pixel, juce::uint32 amount)
{
    const juce::uint32 evenBytes = ((pixel & 0x00ff00ffu) * amount >> 8) & 0x00ff00ffu;
    const juce::uint32 oddBytes = ((pixel >> 8) & 0x00ff00ffu) * amount & 0xff00ff00u;
    return evenBytes | oddBytes;
}

void blendRun(juce::uint32* pixels, int count, juce::uint32 source)
{
    const juce::uint32 keep = 256u - (source >> 24);
    for (int i = 0; i < count; ++i)
        pixels[i] = scaleChannels(pixels[i], keep) + source;
}

// Called by juce::EdgeTable::iterate for every covered run of one area. Each row is one premultiplied
// colour, taken at the row's centre as JUCE's own gradient fill takes it; the coverage levels (0..255) are
// the edge table's antialiasing, applied as JUCE applies them.
struct RowFiller
{
    const juce::Image::BitmapData& pixels;
    juce::Colour colour;
    float alphaAtStart = 0.0f, startY = 0.0f, endY = 0.0f;
    int* usedFirst = nullptr;
    int* usedEnd = nullptr;
    juce::uint32* line = nullptr;
    juce::uint32 rowColour = 0;
    int row = 0;

    void setEdgeTableYPos(int y)
    {
        row = y;
        line = reinterpret_cast<juce::uint32*>(pixels.getLinePointer(y));
        const float along = (static_cast<float>(y) + 0.5f - startY) / (endY - startY);
        rowColour = colour.withAlpha(alphaAtStart * juce::jlimit(0.0f, 1.0f, 1.0f - along))
                        .getPixelARGB()
                        .getNativeARGB();
    }

    juce::uint32 covered(int level) const
    {
        return scaleChannels(rowColour, static_cast<juce::uint32>(level));
    }

    void blend(int x, int width, juce::uint32 source)
    {
        blendRun(line + x, width, source);
        usedFirst[row] = juce::jmin(usedFirst[row], x);
        usedEnd[row] = juce::jmax(usedEnd[row], x + width);
    }

    void handleEdgeTablePixel(int x, int level) { blend(x, 1, covered(level)); }
    void handleEdgeTablePixelFull(int x) { blend(x, 1, rowColour); }
    void handleEdgeTableLine(int x, int width, int level)
    {
        blend(x, width, level >= 0xff ? rowColour : covered(level));
    }
    void handleEdgeTableLineFull(int x, int width) { blend(x, width, rowColour); }
};
} // namespace

void CurveAreaLayer::begin(int width, int height)
{
    width = juce::jmax(0, width);
    height = juce::jmax(0, height);
    if (image.getWidth() != width || image.getHeight() != height)
    {
        image = width > 0 && height > 0
                    ? juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType())
                    : juce::Image();
        usedFirst.assign(size_t(height), width);
        usedEnd.assign(size_t(height), 0);
        return;
    }
    if (!image.isValid())
        return;

    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        if (usedFirst[size_t(y)] < usedEnd[size_t(y)])
            std::memset(pixels.getPixelPointer(usedFirst[size_t(y)], y), 0,
                        size_t(usedEnd[size_t(y)] - usedFirst[size_t(y)]) * size_t(pixels.pixelStride));
        usedFirst[size_t(y)] = width;
        usedEnd[size_t(y)] = 0;
    }
}

void CurveAreaLayer::addArea(const juce::Path& path, const juce::AffineTransform& toImage,
                             juce::Colour colour, float alphaAtStart, float startY, float endY)
{
    const float top = juce::jmin(startY, endY), bottom = juce::jmax(startY, endY);
    if (!image.isValid() || !(bottom - top > 1.0e-3f))
        return;

    const auto firstRow = static_cast<int>(std::floor(top));
    const auto rows =
        juce::Rectangle<int>(0, firstRow, image.getWidth(), static_cast<int>(std::ceil(bottom)) - firstRow)
            .getIntersection(image.getBounds())
            .getIntersection(path.getBoundsTransformed(toImage).getSmallestIntegerContainer());
    if (rows.isEmpty())
        return;

    const juce::EdgeTable edges(rows, path, toImage);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
    RowFiller filler{pixels,           colour,         alphaAtStart, startY, endY,
                     usedFirst.data(), usedEnd.data(), nullptr,      0,      0};
    edges.iterate(filler);
}

void CurveAreaLayer::drawTo(juce::Graphics& g, juce::Point<int> origin) const
{
    // In bands of rows, each band only as wide as what its rows cover: a narrow notch costs a narrow blit.
    constexpr int bandRows = 32;
    const int height = image.getHeight();
    g.setColour(juce::Colours::black); // the layer is drawn at full opacity
    for (int top = 0; top < height; top += bandRows)
    {
        int first = image.getWidth(), end = 0;
        for (int y = top; y < juce::jmin(height, top + bandRows); ++y)
        {
            first = juce::jmin(first, usedFirst[size_t(y)]);
            end = juce::jmax(end, usedEnd[size_t(y)]);
        }
        if (first >= end)
            continue;

        const juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(origin.x + first, origin.y + top, end - first, juce::jmin(bandRows, height - top));
        g.drawImageAt(image, origin.x, origin.y);
    }
}
} // namespace tindra
