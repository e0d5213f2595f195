/*
 * Paints the filter-slot keys, the bypass key, the light pipe under the slot row and the position
 * meter with vector drawing, each in an unlit and a lit state. Both key painters share drawKey,
 * which draws the raised body and returns its dished top so the label and light bar can be placed
 * inside it. Glows and shadows are painted before the shape they surround so the shape covers
 * their inner part.
 */
#include "ArtCanvas.h"
#include "ArtElements.h"

#include <cmath>

namespace tindra::art
{
namespace
{
// A square key standing proud of the panel, with a small light set into it.
Rect drawKey(juce::Graphics& g, Rect area, bool lit)
{
    // The key sits 2.5 units inside the area, plus half a unit more at the bottom, leaving room
    // for the shadow offset downward.
    const auto key = area.reduced(2.5f, 2.5f).withTrimmedBottom(0.5f);
    const auto shape = roundedRect(key, 5.0f);
    dropShadow(g, shape, 1.6f, {0.8f, 1.6f}, juce::Colours::black.withAlpha(0.9f));

    g.setGradientFill(juce::ColourGradient(juce::Colour(lit ? 0xff343a38 : 0xff32373e), key.getX(),
                                           key.getY(), juce::Colour(lit ? 0xff1a1f1c : 0xff1a1d21),
                                           key.getX(), key.getBottom(), false));
    g.fillPath(shape);

    // Slightly dished top surface.
    const auto top = key.reduced(2.5f, 2.5f).withTrimmedBottom(1.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(lit ? 0xff262c29 : 0xff24282d), top.getX(),
                                           top.getY(), juce::Colour(lit ? 0xff2f3632 : 0xff2d3137),
                                           top.getX(), top.getBottom(), false));
    g.fillRoundedRectangle(top, 3.5f);

    if (lit)
    {
        g.setColour(palette::green.withAlpha(0.10f));
        g.fillRoundedRectangle(top, 3.5f);
        g.setColour(palette::green.withAlpha(0.55f));
        g.drawRoundedRectangle(top.reduced(0.5f), 3.0f, 1.0f);
    }

    // The rim runs from light at the top-left through a near-clear midpoint to dark at the
    // bottom-right; it is stroked 0.6 inside the key with a radius 0.6 smaller so it follows the
    // body's curve.
    juce::ColourGradient rim(juce::Colours::white.withAlpha(0.22f), key.getX(), key.getY(),
                             juce::Colours::black.withAlpha(0.5f), key.getRight(), key.getBottom(), false);
    rim.addColour(0.5, juce::Colours::white.withAlpha(0.03f));
    g.setGradientFill(rim);
    g.strokePath(roundedRect(key.reduced(0.6f), 4.4f), juce::PathStrokeType(1.2f));
    return top;
}

// The dark surround is one unit larger on every side, and a corner radius of half the height keeps
// both ends round.
void drawLightBar(juce::Graphics& g, Rect bar, bool lit)
{
    g.setColour(juce::Colour(0xff050607));
    g.fillRoundedRectangle(bar.expanded(1.0f), bar.getHeight() * 0.5f + 1.0f);
    if (lit)
    {
        dropShadow(g, roundedRect(bar, bar.getHeight() * 0.5f), 2.5f, {}, palette::green.withAlpha(0.9f));
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc9f2d0), bar.getX(), bar.getY(),
                                               palette::green, bar.getX(), bar.getBottom(), false));
    }
    else
    {
        g.setColour(palette::greenUnlit);
    }
    g.fillRoundedRectangle(bar, bar.getHeight() * 0.5f);
}
} // namespace

void drawSlotButton(juce::Graphics& g, Rect area, int number, bool lit)
{
    const auto top = drawKey(g, area, lit);
    // The label takes the top 68 percent of the key top, moved down one unit; the trimmed bottom
    // part holds the light bar, centred 6 units above the top's lower edge.
    const auto textArea = top.withTrimmedBottom(top.getHeight() * 0.32f).translated(0.0f, 1.0f);
    const juce::String text(number);
    if (lit)
    {
        // The lit label is also laid out as glyph outlines at size 19 in the same area, so its
        // green glow follows the letter shapes before the label is drawn over it.
        juce::Font font(19.0f, juce::Font::bold);
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(font, text, textArea.getX(), textArea.getY(), textArea.getWidth(),
                             textArea.getHeight(), juce::Justification::centred, 1);
        juce::Path outline;
        glyphs.createPath(outline);
        dropShadow(g, outline, 2.5f, {}, palette::green.withAlpha(0.8f));
        drawLabel(g, text, textArea, juce::Justification::centred, 19.0f, palette::green.brighter(0.3f),
                  0.0f);
    }
    else
    {
        drawPrintedLabel(g, text, textArea, juce::Justification::centred, 19.0f, juce::Colour(0xffa7b0ba),
                         0.0f);
    }
    drawLightBar(g, Rect(14.0f, 3.0f).withCentre({top.getCentreX(), top.getBottom() - 6.0f}), lit);
}

void drawBypassButton(juce::Graphics& g, Rect area, bool lit)
{
    const auto top = drawKey(g, area, lit);
    drawLightBar(g, Rect(top.getWidth() - 12.0f, 4.0f).withCentre(top.getCentre()), lit);
}

void drawLedRow(juce::Graphics& g, Rect area, bool lit)
{
    // A light pipe running under the filter-slot keys: it glows in the gaps between them
    // and fades out toward both ends of the row.
    const float y = area.getCentreY();
    const Rect pipe(area.getX() + 6.0f, y - 1.5f, area.getWidth() - 12.0f, 3.0f);

    juce::ColourGradient fade(palette::green.withAlpha(0.0f), pipe.getX(), y, palette::green.withAlpha(0.0f),
                              pipe.getRight(), y, false);
    // Each end fades in over this fraction of the pipe: for a 1200-unit pipe, edge = 0.125, so
    // full green runs from 12.5 to 87.5 percent.
    const double edge = 150.0 / pipe.getWidth();
    fade.addColour(edge, palette::green);
    fade.addColour(1.0 - edge, palette::green);

    g.setColour(juce::Colour(0xff050607));
    g.fillRoundedRectangle(pipe.expanded(1.5f, 1.5f), 3.0f);
    // Unlit, the pipe gets a flat dim fill and neither glow nor core.
    if (!lit)
    {
        g.setColour(palette::greenUnlit);
        g.fillRoundedRectangle(pipe, 1.5f);
        return;
    }

    juce::Path halo;
    halo.addRoundedRectangle(pipe, 1.5f);
    juce::FillType haloFill(fade);
    haloFill.setOpacity(0.8f);
    dropShadow(g, halo, 4.0f, {}, haloFill);
    g.setGradientFill(fade);
    g.fillPath(halo);

    // A white-hot core where the pipe is brightest.
    juce::ColourGradient core(juce::Colours::white.withAlpha(0.0f), pipe.getX(), y,
                              juce::Colours::white.withAlpha(0.0f), pipe.getRight(), y, false);
    // The core stops sit 1.6 times further in, 0.2 and 0.8 in the 1200-unit example, so the white
    // stays inside the fully green stretch.
    core.addColour(edge * 1.6, juce::Colour(0xccd9f6de));
    core.addColour(1.0 - edge * 1.6, juce::Colour(0xccd9f6de));
    g.setGradientFill(core);
    g.fillRect(pipe.reduced(0.0f, 0.9f));
}

void drawPositionMeter(juce::Graphics& g, Rect area, float position)
{
    const int segments = 14;
    const auto column = area.reduced(4.0f, 4.0f);
    const float pitch = column.getHeight() / (float)segments;
    const float level = juce::jlimit(0.0f, 1.0f, position) * (float)segments;

    for (int i = 0; i < segments; ++i)
    {
        const float bottom = column.getBottom() - pitch * (float)i;
        const Rect segment(column.getX(), bottom - pitch + 1.0f, column.getWidth(), pitch - 2.0f);
        // With position 0.6, level is 8.4: segments 0 to 7 get lit 1, segment 8 gets 0.4 and the
        // rest 0. head marks the topmost lit segment, where level - i lies in (0, 1]; that is
        // segment 8 here, or segment 7 at level exactly 8.
        const float lit = juce::jlimit(0.0f, 1.0f, level - (float)i);
        const bool head = lit > 0.0f && level - (float)i <= 1.0f;

        g.setColour(palette::greenUnlit);
        g.fillRoundedRectangle(segment, 1.2f);
        if (lit <= 0.0f)
            continue;

        auto colour = head ? juce::Colour(0xffbff0c8) : palette::green.withMultipliedBrightness(0.85f);
        dropShadow(g, roundedRect(segment, 1.2f), 2.0f, {}, palette::green.withAlpha(0.7f * lit));
        g.setColour(colour.withAlpha(lit));
        g.fillRoundedRectangle(segment, 1.2f);
    }
}
} // namespace tindra::art
