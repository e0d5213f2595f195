/*
 * Paints the background picture at the design size: the grained face, the two cheeks, the sunken
 * section plates, the bezel around the curve display, the preset bar, a seat under every control
 * and the labels. Each step paints over the ones before, so the call order in drawBasePanel is the
 * stacking order. Seats are placed from the same layout rectangles and knob geometries the
 * controls use, so the wells line up under the artwork drawn on top.
 */
#include "ArtCanvas.h"
#include "ArtElements.h"

#include <cmath>

// The background: one anodised front panel between two side cheeks, with recessed
// sections for the morph controls, the rate controls, the filter slots and the gain stage,
// a bezel around the curve display, and a well or seat under every control.
namespace tindra::art
{
namespace
{
// The face spans the design width minus one cheek on each side.
constexpr float cheekWidth = 96.0f;

// The left and right plates are the same size. The filter and gain plates run from the left
// plate's left edge at x 166 to the right plate's right edge at 1392 + 242 = 1634.
const Rect leftPlate{166.0f, 238.0f, 242.0f, 580.0f};
const Rect rightPlate{1392.0f, 238.0f, 242.0f, 580.0f};
const Rect filterPlate{166.0f, 830.0f, 1468.0f, 172.0f};
const Rect gainPlate{166.0f, 1014.0f, 1468.0f, 126.0f};

void drawScrew(juce::Graphics& g, juce::Point<float> c, float radius, float slotAngle)
{
    juce::Path head;
    head.addEllipse(Rect(radius * 2.0f, radius * 2.0f).withCentre(c));
    dropShadow(g, head, 1.5f, {0.8f, 1.5f}, juce::Colours::black.withAlpha(0.8f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5a616a), c.x - radius, c.y - radius,
                                           juce::Colour(0xff1c1f23), c.x + radius, c.y + radius, false));
    g.fillPath(head);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.strokePath(head, juce::PathStrokeType(0.8f));

    // Hex socket.
    juce::Path socket;
    // The hexagon's six corners sit at 0.45 of the radius, 60 degrees apart, and slotAngle turns
    // the socket so neighbouring screws differ.
    for (int i = 0; i < 6; ++i)
    {
        const float a = slotAngle + juce::MathConstants<float>::pi / 3.0f * (float)i;
        const juce::Point<float> p(c.x + radius * 0.45f * std::cos(a), c.y + radius * 0.45f * std::sin(a));
        if (i == 0)
            socket.startNewSubPath(p);
        else
            socket.lineTo(p);
    }
    socket.closeSubPath();
    g.setColour(juce::Colour(0xff0b0c0e));
    g.fillPath(socket);
}

void drawCheek(juce::Graphics& g, juce::Image& image, Rect r, bool left, juce::uint32 seed)
{
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2a2d32), r.getX(), 0.0f, juce::Colour(0xff111214),
                                           r.getRight(), 0.0f, false));
    g.fillRect(r);
    // Each cheek is given its own grain seed by the caller.
    addGrain(image, r.toNearestInt(), 7.0f, 0.0f, seed);

    // The edge facing the panel: a chamfer, lit on the left cheek's side, shaded on the right.
    const float edgeX = left ? r.getRight() - 6.0f : r.getX();
    g.setGradientFill(juce::ColourGradient(juce::Colour(left ? 0xff3d4248 : 0xff0a0b0c), edgeX, 0.0f,
                                           juce::Colour(left ? 0xff14161a : 0xff24272b), edgeX + 6.0f, 0.0f,
                                           false));
    g.fillRect(Rect(edgeX, r.getY(), 6.0f, r.getHeight()));

    for (float y : {70.0f, 1130.0f})
        drawScrew(g, {r.getCentreX(), y}, 9.0f, left ? 0.3f : 0.9f);

    // Vents.
    for (int i = 0; i < 9; ++i)
    {
        // Nine vents, each 36 by 6 on an 18-unit pitch, cover y 520 to 670 at the cheek's centre.
        const Rect vent(r.getCentreX() - 18.0f, 520.0f + (float)i * 18.0f, 36.0f, 6.0f);
        drawRecessedWell(g, vent, 3.0f, juce::Colour(0xff060708), 0.6f);
    }
}

void drawPanelFace(juce::Graphics& g, juce::Image& image)
{
    const Rect face(cheekWidth, 0.0f, (float)designWidth - 2.0f * cheekWidth, (float)designHeight);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff262a2f), 0.0f, 0.0f, juce::Colour(0xff181a1e),
                                           0.0f, (float)designHeight, false));
    g.fillRect(face);
    addGrain(image, face.toNearestInt(), 5.0f, 6.0f, 0x5eed);

    // Broad light falling from the top left.
    juce::ColourGradient sheen(juce::Colours::white.withAlpha(0.05f), face.getX(), 0.0f,
                               juce::Colours::white.withAlpha(0.0f), face.getX() + 900.0f, 700.0f, true);
    // The sheen is a radial gradient centred on the face's top-left corner and clear about 900
    // units out.
    g.setGradientFill(sheen);
    g.fillRect(face);

    // Lit top lip of the panel.
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.10f), 0.0f, 0.0f,
                                           juce::Colours::white.withAlpha(0.0f), 0.0f, 5.0f, false));
    g.fillRect(Rect(face.getX(), 0.0f, face.getWidth(), 5.0f));

    // The header strip sits a shade darker, closed by a seam.
    g.setColour(juce::Colours::black.withAlpha(0.14f));
    // The header strip is 214 units tall. The seam below it is a 2-unit dark line and then a
    // 1-unit light line at 216, so it reads as a groove.
    g.fillRect(Rect(face.getX(), 0.0f, face.getWidth(), 214.0f));

    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRect(Rect(face.getX(), 214.0f, face.getWidth(), 2.0f));
    g.setColour(juce::Colours::white.withAlpha(0.05f));
    g.fillRect(Rect(face.getX(), 216.0f, face.getWidth(), 1.0f));
}

void drawSectionPlate(juce::Graphics& g, Rect r)
{
    const auto shape = roundedRect(r, 12.0f);
    g.setColour(juce::Colours::black.withAlpha(0.22f));
    g.fillPath(shape);
    // A darkened fill, an inner shadow and a lip that is dark at the top-left and light at the
    // bottom-right make the plate look sunk below the face. The lip is stroked 0.75 outside with
    // radius 12.75 so it stays concentric with the 12-unit corners.
    innerShadow(g, shape, 5.0f, {2.0f, 3.0f}, juce::Colours::black.withAlpha(0.6f));
    juce::ColourGradient lip(juce::Colours::black.withAlpha(0.35f), r.getX(), r.getY(),
                             juce::Colours::white.withAlpha(0.09f), r.getRight(), r.getBottom(), false);
    g.setGradientFill(lip);
    g.strokePath(roundedRect(r.expanded(0.75f), 12.75f), juce::PathStrokeType(1.5f));
}

void drawDisplayBezel(juce::Graphics& g)
{
    const auto frame = layout::curveFrame;
    const auto bezel = roundedRect(frame, 16.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff34383e), frame.getX(), frame.getY(),
                                           juce::Colour(0xff1a1c20), frame.getX(), frame.getBottom(), false));
    g.fillPath(bezel);
    juce::ColourGradient rim(juce::Colours::white.withAlpha(0.2f), frame.getX(), frame.getY(),
                             juce::Colours::black.withAlpha(0.6f), frame.getRight(), frame.getBottom(),
                             false);
    rim.addColour(0.5, juce::Colours::white.withAlpha(0.03f));
    g.setGradientFill(rim);
    g.strokePath(roundedRect(frame.reduced(1.0f), 15.0f), juce::PathStrokeType(2.0f));

    // A second step down towards the glass.
    const auto step = layout::curveArea.expanded(14.0f, 10.0f);
    drawRecessedWell(g, step, 9.0f, juce::Colour(0xff15171a), 1.2f);
    drawRecessedWell(g, layout::curveArea.expanded(1.0f), 4.0f, palette::plot, 1.0f);

    const float sx[] = {frame.getX() + 22.0f, frame.getRight() - 22.0f};
    const float sy[] = {frame.getY() + 10.0f, frame.getBottom() - 10.0f};
    // i counts 0 to 3 over the corners, left-top, left-bottom, right-top and right-bottom, which
    // gives slot angles 0.4, 1.1, 1.8 and 2.5.
    int i = 0;
    for (float x : sx)
        for (float y : sy)
            drawScrew(g, {x, y}, 6.5f, 0.4f + 0.7f * (float)i++);
}

void drawKnobSeat(juce::Graphics& g, const Rect& knob, const RotaryGeometry& geometry, float wellGap,
                  int ticks)
{
    // The centre is worked out the same way as in drawRotaryKnob, so the well surrounds the knob.
    // For the morph knob the well radius is 76 + 7 = 83, and the ticks start at 87.
    const auto c = knob.getPosition() + geometry.centre;
    const float wellRadius = geometry.radius + wellGap;
    juce::Path well;
    well.addEllipse(Rect(wellRadius * 2.0f, wellRadius * 2.0f).withCentre(c));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff0a0b0d), c.x, c.y - wellRadius,
                                           juce::Colour(0xff17191c), c.x, c.y + wellRadius, false));
    g.fillPath(well);
    innerShadow(g, well, 4.0f, {1.5f, 2.5f}, juce::Colours::black.withAlpha(0.9f));
    juce::ColourGradient lip(juce::Colours::black.withAlpha(0.5f), c.x - wellRadius, c.y - wellRadius,
                             juce::Colours::white.withAlpha(0.14f), c.x + wellRadius, c.y + wellRadius,
                             false);
    g.setGradientFill(lip);
    g.strokePath(well, juce::PathStrokeType(1.5f));
    drawRotaryScale(g, c, wellRadius + 4.0f, ticks);
}

void drawFieldSeat(juce::Graphics& g, Rect field, bool withBox)
{
    // The well reaches 3 units beyond the field on every side.
    drawRecessedWell(g, field.expanded(3.0f), 6.0f, juce::Colour(0xff08090b), 0.8f);
    if (withBox)
    {
        // Same box the value fields paint for themselves, for the field that has none.
        const auto r = field.reduced(1.5f);
        // The box is inset 1.5 with corner 4 and a 1.2 outline at 0.6 alpha, the same values
        // drawField uses in the preview.
        g.setColour(palette::fieldBox);
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(palette::green.withAlpha(0.6f));
        g.drawRoundedRectangle(r, 4.0f, 1.2f);
    }
}

void drawPresetBar(juce::Graphics& g)
{
    using namespace layout;
    // The capsule is the union of the previous and next buttons, so it also covers whatever lies
    // between them.
    const auto capsule = presetPrev.getUnion(presetNext);
    drawRecessedWell(g, capsule, 10.0f, juce::Colour(0xff111316), 1.0f);

    // A divider stands at the combo's left edge and at the next button's left edge. Each is a dark
    // line just left of x and a light line at x, inset 8 units top and bottom.
    for (float x : {presetCombo.getX(), presetNext.getX()})
    {
        g.setColour(juce::Colours::black.withAlpha(0.8f));
        g.fillRect(Rect(x - 1.0f, capsule.getY() + 8.0f, 1.0f, capsule.getHeight() - 16.0f));
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.fillRect(Rect(x, capsule.getY() + 8.0f, 1.0f, capsule.getHeight() - 16.0f));
    }

    // direction 1 puts the tip on the left and -1 puts it on the right. A dark copy 1.2 units
    // lower is stroked first as a shadow.
    auto chevron = [&g](juce::Point<float> c, float direction)
    {
        juce::Path p;
        p.startNewSubPath(c.x + 4.0f * direction, c.y - 8.0f);
        p.lineTo(c.x - 4.0f * direction, c.y);
        p.lineTo(c.x + 4.0f * direction, c.y + 8.0f);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.strokePath(p,
                     juce::PathStrokeType(2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                     juce::AffineTransform::translation(0.0f, 1.2f));
        g.setColour(palette::label);
        g.strokePath(p,
                     juce::PathStrokeType(2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    chevron(presetPrev.getCentre(), 1.0f);
    chevron(presetNext.getCentre(), -1.0f);

    // Menu key with its three bars.
    const auto key = presetMenu.reduced(4.0f, 6.0f);
    drawRaisedPlate(g, key, 7.0f, juce::Colour(0xff353a41), juce::Colour(0xff1c1f23));
    for (int i = -1; i <= 1; ++i)
    {
        const Rect bar(key.getCentreX() - 13.0f, key.getCentreY() + (float)i * 8.0f - 1.25f, 26.0f, 2.5f);
        g.setColour(juce::Colours::black.withAlpha(0.6f));
        g.fillRoundedRectangle(bar.translated(0.0f, 1.0f), 1.25f);
        g.setColour(palette::label);
        g.fillRoundedRectangle(bar, 1.25f);
    }
}

void drawControlSeats(juce::Graphics& g)
{
    using namespace layout;
    drawKnobSeat(g, knobMorph, morphKnobGeometry(), 7.0f, 11);
    drawKnobSeat(g, knobRate, rateKnobGeometry(), 6.0f, 9);

    for (const auto& field : {fieldIn, fieldMix, fieldOut, fieldRate, analog})
        drawFieldSeat(g, field, false);
    // Q and gain stand side by side in one seat.
    drawFieldSeat(g, fieldQ.getUnion(fieldGain), false);
    // Only the morph field gets a painted box here; the preview draws its text without one.
    drawFieldSeat(g, fieldMorph, true);

    for (const auto& selector : {selSource, selDirection, selEasing, selFilter, selRate})
        drawRecessedWell(g, selector.expanded(2.0f), 7.0f, juce::Colour(0xff08090b), 0.5f);

    for (const auto& roller : {knobIn, knobMix, knobOut})
        drawRecessedWell(g, roller.expanded(4.0f, 3.0f), 8.0f, juce::Colour(0xff111316), 0.7f);

    // Meter slot with a scale beside it.
    drawRecessedWell(g, meter.expanded(3.0f), 4.0f, juce::Colour(0xff060708), 1.0f);
    // Five marks run from 4 units above the meter's bottom to 4 below its top. Even ones are 7
    // long and odd ones 4, repeated 7 units out on both sides.
    for (int i = 0; i <= 4; ++i)
    {
        const float y = meter.getBottom() - 4.0f - (meter.getHeight() - 8.0f) * (float)i / 4.0f;
        const float length = (i % 2 == 0) ? 7.0f : 4.0f;
        g.setColour(palette::heading);
        g.fillRect(Rect(meter.getX() - 7.0f - length, y - 0.75f, length, 1.5f));
        g.fillRect(Rect(meter.getRight() + 7.0f, y - 0.75f, length, 1.5f));
    }

    // Seat of the bypass key and the groove the filter-slot keys stand in.
    drawRecessedWell(g, bypass.expanded(2.0f), 6.0f, juce::Colour(0xff0a0b0d), 0.6f);
    // The groove spans from the first slot's left edge to the last slot's right edge, with 4 units
    // spare at each end and 3 above and below.
    const Rect slotRow(slotX.front() - 4.0f, slotY - 3.0f, slotX.back() + slotW.back() - slotX.front() + 8.0f,
                       slotH + 6.0f);
    drawRecessedWell(g, slotRow, 8.0f, juce::Colour(0xff0c0d10), 0.8f);
}
} // namespace

juce::Image drawBasePanel()
{
    auto image = makeImage(designWidth, designHeight);
    juce::Graphics g(image);
    g.fillAll(juce::Colour(0xff101114));

    drawPanelFace(g, image);
    drawCheek(g, image, Rect(0.0f, 0.0f, cheekWidth, (float)designHeight), true, 0xc4ee);
    drawCheek(g, image, Rect((float)designWidth - cheekWidth, 0.0f, cheekWidth, (float)designHeight), false,
              0xc4ef);

    for (const auto& plate : {leftPlate, rightPlate, filterPlate, gainPlate})
        drawSectionPlate(g, plate);

    drawDisplayBezel(g);
    drawPresetBar(g);
    drawControlSeats(g);
    drawPanelLabels(g);

    // Converting to RGB drops the alpha channel.
    return image.convertedToFormat(juce::Image::RGB);
}
} // namespace tindra::art
