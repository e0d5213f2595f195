/*
 * Paints rotary knobs with vector drawing: a groove with a green arc lit up to the value, the
 * cap's shadow, a knurled skirt whose ridges turn with the value, a spun face whose sheen stays
 * put, and a pointer. polar places every point on a ring at a sweep angle. The morph and rate
 * geometries are taken from the layout's dimming covers, and drawRotaryScale puts ticks around a
 * centre over the same sweep.
 */
#include "ArtCanvas.h"
#include "ArtElements.h"

#include <cmath>

namespace tindra::art
{
namespace
{
// Angle 0 points straight up and pi/2 points right.
juce::Point<float> polar(juce::Point<float> centre, float radius, float angle)
{
    // Angles run clockwise from twelve o'clock, as juce::Path arcs do.
    return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

juce::Path arc(juce::Point<float> c, float radius, float from, float to)
{
    juce::Path p;
    p.addCentredArc(c.x, c.y, radius, radius, 0.0f, from, to, true);
    return p;
}

void drawValueRing(juce::Graphics& g, juce::Point<float> c, float radius, float angle)
{
    const float width = radius * 0.085f;

    // The groove the light runs in.
    const auto groove = arc(c, radius, rotaryStart, rotaryEnd);
    // The groove is two strokes: a dark one 2 units wider than the ring, then a lighter one 1 unit
    // narrower inside it.
    g.setColour(juce::Colour(0xff050607));
    g.strokePath(groove, juce::PathStrokeType(width + 2.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));
    g.setColour(juce::Colour(0xff13161a));
    g.strokePath(groove, juce::PathStrokeType(width - 1.0f, juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded));

    // The arc and its bright head dot appear only once the angle is more than 0.01 rad past the
    // start, so a knob at zero shows an empty groove.
    if (angle > rotaryStart + 0.01f)
    {
        glowStroke(g, arc(c, radius, rotaryStart, angle), width * 0.55f, palette::green, radius * 0.06f,
                   0.7f);
        const auto head = polar(c, radius, angle);
        g.setColour(juce::Colour(0xffd8f5dc));
        g.fillEllipse(Rect(width * 0.5f, width * 0.5f).withCentre(head));
    }
}

void drawKnurledSkirt(juce::Graphics& g, juce::Point<float> c, float radius, float angle)
{
    juce::Path skirt;
    skirt.addEllipse(Rect(radius * 2.0f, radius * 2.0f).withCentre(c));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3c4149), c.x - radius, c.y - radius,
                                           juce::Colour(0xff0e1013), c.x + radius * 0.7f, c.y + radius,
                                           false));
    g.fillPath(skirt);

    // Ridges turn with the knob; the light on each depends on which way it faces.
    const int ridges = 56;
    for (int i = 0; i < ridges; ++i)
    {
        const float a = angle + juce::MathConstants<float>::twoPi * (float)i / (float)ridges;
        // facing peaks for a ridge pointing at -pi/4, up and to the left. Ridges there get a
        // highlight alpha up to 0.14, while ridges facing away keep the 0.05 floor.
        const float facing = std::cos(a - (-juce::MathConstants<float>::pi * 0.25f));
        const auto inner = polar(c, radius * 0.87f, a);
        const auto outer = polar(c, radius * 0.985f, a);
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.drawLine({inner, outer}, 1.1f);
        g.setColour(juce::Colours::white.withAlpha(0.05f + 0.09f * juce::jmax(0.0f, facing)));
        // The highlight is the ridge moved one unit along its clockwise tangent, so it lies beside
        // the dark line.
        const auto shift = polar({}, 1.0f, a + juce::MathConstants<float>::halfPi);
        g.drawLine({inner + shift, outer + shift}, 0.8f);
    }

    juce::ColourGradient rim(juce::Colours::white.withAlpha(0.22f), c.x - radius, c.y - radius,
                             juce::Colours::black.withAlpha(0.6f), c.x + radius, c.y + radius, false);
    g.setGradientFill(rim);
    g.strokePath(skirt, juce::PathStrokeType(1.2f));
}

void drawSpunFace(juce::Graphics& g, juce::Point<float> c, float radius)
{
    juce::Path face;
    face.addEllipse(Rect(radius * 2.0f, radius * 2.0f).withCentre(c));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff40454d), c.x - radius * 0.8f, c.y - radius * 0.8f,
                                           juce::Colour(0xff16191d), c.x + radius * 0.8f, c.y + radius * 0.9f,
                                           false));
    g.fillPath(face);

    // Spun-metal sheen: two soft wedges of light across the face, fixed to the room.
    {
        // The clip to the face is undone at the end of this block, so the rim stroke below is not
        // clipped.
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(face);
        // The wedge angles ignore the knob angle, so the sheen stays still as the knob turns. Six
        // stacked wedges, widening from 0.10 to 0.45 rad on each side, add up faint alpha so each
        // sheen is brightest along its centre line.
        for (float centreAngle : {-0.78f, 2.36f})
        {
            for (int layer = 0; layer < 6; ++layer)
            {
                const float spread = 0.10f + 0.07f * (float)layer;
                juce::Path wedge;
                wedge.addPieSegment(Rect(radius * 2.0f, radius * 2.0f).withCentre(c), centreAngle - spread,
                                    centreAngle + spread, 0.0f);
                g.setColour(juce::Colours::white.withAlpha(centreAngle < 0.0f ? 0.022f : 0.012f));
                g.fillPath(wedge);
            }
        }
        for (int ring = 1; ring < 6; ++ring)
        {
            const float r = radius * (float)ring / 6.0f;
            g.setColour((ring % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha(0.02f));
            g.drawEllipse(Rect(r * 2.0f, r * 2.0f).withCentre(c), 1.0f);
        }
    }

    juce::ColourGradient rim(juce::Colours::white.withAlpha(0.28f), c.x - radius, c.y - radius,
                             juce::Colours::black.withAlpha(0.55f), c.x + radius, c.y + radius, false);
    rim.addColour(0.5, juce::Colours::white.withAlpha(0.02f));
    g.setGradientFill(rim);
    g.strokePath(face, juce::PathStrokeType(1.3f));
}
} // namespace

RotaryGeometry morphKnobGeometry()
{
    // Centred where the editor's elliptical dimming cover falls over this knob.
    const auto cover = layout::coverMorphKnob.getCentre() - layout::knobMorph.getPosition();
    return {cover, 76.0f};
}

RotaryGeometry rateKnobGeometry()
{
    const auto cover = layout::coverRateKnob.getCentre() - layout::knobRate.getPosition();
    return {cover, 55.0f};
}

void drawRotaryKnob(juce::Graphics& g, Rect area, const RotaryGeometry& geometry, float proportion)
{
    const auto c = area.getPosition() + geometry.centre;
    const float radius = geometry.radius;
    // Proportion is clamped to 0..1 and mapped linearly, so 0.5 lands halfway between rotaryStart
    // and rotaryEnd.
    const float angle = rotaryStart + juce::jlimit(0.0f, 1.0f, proportion) * (rotaryEnd - rotaryStart);

    drawValueRing(g, c, radius, angle);

    // Sizes follow the ring radius: with radius 76, the cap is about 57.8 and the face about 47.4,
    // which leaves the groove visible outside the cap.
    const float capRadius = radius * 0.76f;
    juce::Path cap;
    cap.addEllipse(Rect(capRadius * 2.0f, capRadius * 2.0f).withCentre(c));
    dropShadow(g, cap, radius * 0.07f, {radius * 0.04f, radius * 0.09f},
               juce::Colours::black.withAlpha(0.85f));

    drawKnurledSkirt(g, c, capRadius, angle);
    const float faceRadius = capRadius * 0.82f;
    drawSpunFace(g, c, faceRadius);

    // Pointer: an inlaid white line, with a dark edge below it.
    const auto from = polar(c, faceRadius * 0.28f, angle);
    const auto to = polar(c, faceRadius * 0.9f, angle);
    const float width = radius * 0.055f;
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawLine({from.translated(0.4f, 1.0f), to.translated(0.4f, 1.0f)}, width + 1.0f);
    juce::Path pointer;
    pointer.startNewSubPath(from);
    pointer.lineTo(to);
    g.setColour(juce::Colour(0xffeef1f4));
    g.strokePath(pointer,
                 juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawRotaryScale(juce::Graphics& g, juce::Point<float> centre, float radius, int ticks)
{
    for (int i = 0; i < ticks; ++i)
    {
        // t divides by ticks - 1, so at least two ticks are needed.
        const float t = (float)i / (float)(ticks - 1);
        const float a = rotaryStart + t * (rotaryEnd - rotaryStart);
        // The majors are both ends and index ticks / 2: 0, 5 and 10 for 11 ticks, or 0, 4 and 8
        // for 9. They are longer (7 units against 4.5) and lighter.
        const bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        const auto inner = polar(centre, radius, a);
        const auto outer = polar(centre, radius + (major ? 7.0f : 4.5f), a);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.drawLine({inner.translated(0.0f, 1.0f), outer.translated(0.0f, 1.0f)}, 2.0f);
        g.setColour(major ? palette::label.withAlpha(0.8f) : palette::heading.withAlpha(0.8f));
        g.drawLine({inner, outer}, major ? 2.0f : 1.6f);
    }
}
} // namespace tindra::art
