/*
 * Paints the artwork's shadows, glows, labels, plates and grain with JUCE graphics. dropShadow
 * does the main work: blurredCoverage fills the path into a single-channel mask the size of the
 * path bounds plus a margin and blurs it with three box passes, then dropShadow draws that mask
 * through the caller's fill at the mask's origin plus an offset. innerShadow and glowStroke build
 * other paths and pass them to dropShadow, and drawRecessedWell relies on innerShadow. addGrain
 * edits an image's pixels in place from a seeded juce::Random, so the same seed gives the same
 * grain.
 */
#include "ArtCanvas.h"

#include <cmath>
#include <vector>

namespace tindra::art
{
namespace
{
// One horizontal and one vertical running-sum pass of a box of half-width k.
void boxPass(std::vector<float>& data, std::vector<float>& scratch, int width, int height, int k)
{
    // Each output pixel is the mean of 2k + 1 samples; for k = 2 the norm is 1/5.
    const float norm = 1.0f / (float)(2 * k + 1);
    for (int y = 0; y < height; ++y)
    {
        const float* row = data.data() + (size_t)y * (size_t)width;
        float* out = scratch.data() + (size_t)y * (size_t)width;
        float sum = 0.0f;
        // Primes the sum with the window centred on x = 0; indices past the edge are clamped, so
        // with k = 2 row[0] is counted three times.
        for (int i = -k; i <= k; ++i)
            sum += row[juce::jlimit(0, width - 1, i)];
        for (int x = 0; x < width; ++x)
        {
            out[x] = sum * norm;
            // Slides the window one pixel right by adding the sample entering at x + k + 1 and
            // dropping the one leaving at x - k, both clamped like the priming loop, so the sum
            // stays a clamped-edge window sum without re-adding 2k + 1 samples.
            sum += row[juce::jmin(width - 1, x + k + 1)] - row[juce::jmax(0, x - k)];
        }
    }
    // The vertical pass reads the horizontal result from scratch and writes back into data, so
    // after the call data holds the blurred image.
    for (int x = 0; x < width; ++x)
    {
        float sum = 0.0f;
        for (int i = -k; i <= k; ++i)
            sum += scratch[(size_t)juce::jlimit(0, height - 1, i) * (size_t)width + (size_t)x];
        for (int y = 0; y < height; ++y)
        {
            data[(size_t)y * (size_t)width + (size_t)x] = sum * norm;
            sum += scratch[(size_t)juce::jmin(height - 1, y + k + 1) * (size_t)width + (size_t)x] -
                   scratch[(size_t)juce::jmax(0, y - k) * (size_t)width + (size_t)x];
        }
    }
}

// Renders the path's coverage into a single-channel image blurred by sigma; returns the
// image and where its top-left corner lies in user space.
juce::Image blurredCoverage(const juce::Path& shape, float sigma, juce::Point<int>& origin)
{
    // Three sigma of blur plus two pixels keeps the blurred fringe inside the mask; for sigma 4
    // the margin is 14 pixels.
    const int margin = (int)std::ceil(sigma * 3.0f) + 2;
    const auto bounds = shape.getBounds().getSmallestIntegerContainer().expanded(margin);
    // origin is written before the empty check so the out-parameter is set on every path; the
    // caller detects the empty case from the invalid image.
    origin = bounds.getPosition();
    if (bounds.isEmpty())
        return {};

    juce::Image mask(juce::Image::SingleChannel, bounds.getWidth(), bounds.getHeight(), true);
    {
        // The Graphics lives in its own block so that its drawing is finished before the pixels
        // are read back.
        juce::Graphics mg(mask);
        mg.setColour(juce::Colours::white);
        // Shifts the path by -origin so the bounds' top-left corner lands on mask pixel (0, 0).
        mg.fillPath(shape, juce::AffineTransform::translation((float)-origin.x, (float)-origin.y));
    }

    const int width = bounds.getWidth();
    const int height = bounds.getHeight();
    // A float copy of the coverage, so the three passes do not round to 8 bits in between; scratch
    // holds each pass's intermediate.
    std::vector<float> data((size_t)width * (size_t)height), scratch(data.size());
    {
        const juce::Image::BitmapData bits(mask, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                data[(size_t)y * (size_t)width + (size_t)x] = *bits.getPixelPointer(x, y);
    }

    // Three box passes approximate a gaussian: sigma^2 = (w^2 - 1) / 4 for box width w.
    if (sigma > 0.3f)
    {
        // Inverts sigma^2 = (w^2 - 1) / 4: for sigma 3, w = sqrt(37) ≈ 6.08 rounds to 6, and k = w
        // / 2 = 3 makes the box actually 7 wide, so an even w becomes the next odd width.
        const int boxWidth = juce::jmax(1, juce::roundToInt(std::sqrt(4.0f * sigma * sigma + 1.0f)));
        const int k = juce::jmax(1, boxWidth / 2);
        for (int pass = 0; pass < 3; ++pass)
            boxPass(data, scratch, width, height, k);
    }

    // Writes the blurred floats back into the same mask, rounded and clamped to 0..255.
    juce::Image::BitmapData bits(mask, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *bits.getPixelPointer(x, y) = (juce::uint8)juce::jlimit(
                0, 255, juce::roundToInt(data[(size_t)y * (size_t)width + (size_t)x]));
    return mask;
}
} // namespace

// The image starts cleared, so untouched pixels are fully transparent.
juce::Image makeImage(int width, int height)
{
    return juce::Image(juce::Image::ARGB, width, height, true);
}

void dropShadow(juce::Graphics& g, const juce::Path& shape, float sigma, juce::Point<float> offset,
                const juce::FillType& fill)
{
    juce::Point<int> origin;
    auto mask = blurredCoverage(shape, sigma, origin);
    if (!mask.isValid())
        return;
    g.setFillType(fill);
    // With the last argument true the single-channel mask acts as alpha for the fill set above, so
    // the shadow takes the fill's colour or gradient.
    g.drawImageTransformed(
        mask, juce::AffineTransform::translation((float)origin.x + offset.x, (float)origin.y + offset.y),
        true);
}

void innerShadow(juce::Graphics& g, const juce::Path& shape, float sigma, juce::Point<float> offset,
                 juce::Colour colour)
{
    const auto bounds = shape.getBounds();
    juce::Path rim;
    // A rectangle bigger than the shape by the blur reach, both offset components and 4 more, with
    // the shape added inside; even-odd winding turns the shape into a hole, so rim covers
    // everything around it.
    rim.addRectangle(bounds.expanded(sigma * 3.0f + std::abs(offset.x) + std::abs(offset.y) + 4.0f));
    rim.addPath(shape);
    rim.setUsingNonZeroWinding(false);

    juce::Graphics::ScopedSaveState state(g);
    // Clipping to the shape keeps only the part of the rim's shadow that spills into the hole,
    // which is the shadow cast inwards from the edges; the saved state removes the clip on return.
    g.reduceClipRegion(shape);
    dropShadow(g, rim, sigma, offset, colour);
}

void glowStroke(juce::Graphics& g, const juce::Path& path, float thickness, juce::Colour colour,
                float haloSigma, float haloAlpha)
{
    juce::Path stroked;
    // Turns the stroke into a filled outline, so the halo and the line come from one shape.
    juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(stroked, path);
    if (haloAlpha > 0.0f)
        dropShadow(g, stroked, haloSigma, {}, colour.withMultipliedAlpha(haloAlpha));
    g.setColour(colour);
    g.fillPath(stroked);
}

void drawLabel(juce::Graphics& g, const juce::String& text, Rect area, juce::Justification justification,
               float height, juce::Colour colour, float kerning, bool bold)
{
    juce::Font font(height, bold ? juce::Font::bold : juce::Font::plain);
    font.setExtraKerningFactor(kerning);
    g.setFont(font);
    g.setColour(colour);
    g.drawText(text, area, justification, false);
}

void drawPrintedLabel(juce::Graphics& g, const juce::String& text, Rect area,
                      juce::Justification justification, float height, juce::Colour colour, float kerning,
                      bool bold)
{
    // The dark copy goes 1.2 units lower and first, so the coloured text covers all but its lower
    // edge.
    drawLabel(g, text, area.translated(0.0f, 1.2f), justification, height, juce::Colour(0xa0000000), kerning,
              bold);
    drawLabel(g, text, area, justification, height, colour, kerning, bold);
}

void drawHeading(juce::Graphics& g, const juce::String& text, Rect area, float height, juce::Colour colour)
{
    juce::Font font(height, juce::Font::bold);
    font.setExtraKerningFactor(0.28f);
    // Measured with the same bold font and kerning that drawPrintedLabel uses (bold by default),
    // so the width matches the drawn text.
    const float textWidth = font.getStringWidthFloat(text);
    drawPrintedLabel(g, text, area, juce::Justification::centred, height, colour, 0.28f);

    const float gap = 12.0f;
    const float y = area.getCentreY() + 0.5f;
    // The rules stop gap units short of the centred text; with centre 900 and text width 200, the
    // left rule ends at 788 and the right one starts at 1012.
    const float leftEnd = area.getCentreX() - textWidth * 0.5f - gap;
    const float rightStart = area.getCentreX() + textWidth * 0.5f + gap;
    juce::ColourGradient leftFade(colour.withAlpha(0.0f), area.getX(), y, colour.withAlpha(0.55f), leftEnd, y,
                                  false);
    g.setGradientFill(leftFade);
    // A bar two units tall centred on y, fading from transparent at the area's edge to 0.55 alpha
    // next to the text.
    g.fillRect(Rect(area.getX(), y - 1.0f, leftEnd - area.getX(), 2.0f));
    juce::ColourGradient rightFade(colour.withAlpha(0.55f), rightStart, y, colour.withAlpha(0.0f),
                                   area.getRight(), y, false);
    g.setGradientFill(rightFade);
    g.fillRect(Rect(rightStart, y - 1.0f, area.getRight() - rightStart, 2.0f));
}

juce::Path roundedRect(Rect r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(r, corner);
    return p;
}

void drawRaisedPlate(juce::Graphics& g, Rect r, float corner, juce::Colour top, juce::Colour bottom)
{
    const auto shape = roundedRect(r, corner);
    g.setGradientFill(juce::ColourGradient(top, r.getX(), r.getY(), bottom, r.getX(), r.getBottom(), false));
    g.fillPath(shape);

    // Lit upper-left rim, shaded lower-right rim.
    juce::ColourGradient rim(juce::Colours::white.withAlpha(0.16f), r.getX(), r.getY(),
                             juce::Colours::black.withAlpha(0.45f), r.getRight(), r.getBottom(), false);
    rim.addColour(0.45, juce::Colours::white.withAlpha(0.03f));
    g.setGradientFill(rim);
    // The rim is inset by half its 1.5 stroke so it stays inside the plate, and the corner shrinks
    // by the same amount (not below zero) to stay concentric.
    g.strokePath(roundedRect(r.reduced(0.75f), juce::jmax(0.0f, corner - 0.75f)), juce::PathStrokeType(1.5f));
}

void drawRecessedWell(juce::Graphics& g, Rect r, float corner, juce::Colour fill, float depth)
{
    const auto shape = roundedRect(r, corner);
    g.setGradientFill(juce::ColourGradient(fill.darker(0.25f), r.getX(), r.getY(), fill.brighter(0.08f),
                                           r.getX(), r.getBottom(), false));
    g.fillPath(shape);
    // Blur and offset scale with depth; depth 1 gives sigma 3 and offset (1.2, 2).
    innerShadow(g, shape, 3.0f * depth, {1.2f * depth, 2.0f * depth}, juce::Colours::black.withAlpha(0.85f));

    // Catch light on the lower-right lip where the panel folds into the well.
    juce::ColourGradient lip(juce::Colours::black.withAlpha(0.5f), r.getX(), r.getY(),
                             juce::Colours::white.withAlpha(0.13f), r.getRight(), r.getBottom(), false);
    lip.addColour(0.55, juce::Colours::white.withAlpha(0.0f));
    g.setGradientFill(lip);
    // The lip is stroked 0.75 outside the well, so it lies on the surrounding panel.
    g.strokePath(roundedRect(r.expanded(0.75f), corner + 0.75f), juce::PathStrokeType(1.5f));
}

void addGrain(juce::Image& image, juce::Rectangle<int> area, float amount, float streak, juce::uint32 seed)
{
    // Clamps area to the image; if they do not overlap nothing changes.
    area = area.getIntersection(image.getBounds());
    if (area.isEmpty())
        return;

    juce::Random random((juce::int64)seed);
    juce::Image::BitmapData bits(image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                 juce::Image::BitmapData::readWrite);
    std::vector<float> rowNoise((size_t)area.getWidth());
    for (int y = 0; y < area.getHeight(); ++y)
    {
        // Brushing: each row carries a slowly varying tone, plus per-pixel grain.
        float drift = (random.nextFloat() - 0.5f) * streak;
        for (int x = 0; x < area.getWidth(); ++x)
        {
            // A leaky random walk: each pixel keeps 98.5 % of the drift and adds a small step, so
            // the tone changes slowly along the row.
            drift = drift * 0.985f + (random.nextFloat() - 0.5f) * streak * 0.06f;
            rowNoise[(size_t)x] = drift + (random.nextFloat() - 0.5f) * amount;
        }
        for (int x = 0; x < area.getWidth(); ++x)
        {
            auto* p = (juce::PixelARGB*)bits.getPixelPointer(x, y);
            const int a = p->getAlpha();
            if (a == 0)
                continue;
            // Noise scales with alpha and each channel is clamped to 0..a, because PixelARGB is
            // premultiplied and no colour channel may exceed alpha.
            const int delta = juce::roundToInt(rowNoise[(size_t)x] * (float)a / 255.0f);
            auto channel = [&](juce::uint8 c) { return (juce::uint8)juce::jlimit(0, a, (int)c + delta); };
            p->setARGB((juce::uint8)a, channel(p->getRed()), channel(p->getGreen()), channel(p->getBlue()));
        }
    }
}
} // namespace tindra::art
