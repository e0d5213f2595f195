#include "ArtCanvas.h"
#include "ArtElements.h"

#include <cmath>

// The wide controls (input, mix, output) turn with vertical drags, so they are drawn as
// thumb-wheels lying on their side: dragging up rolls the wheel up. A lit bar above the
// wheel shows the value from left to right, from the centre for the two gains.
namespace tindra::art
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

void drawValueBar(juce::Graphics& g, Rect bar, float proportion, bool bipolar)
{
    drawRecessedWell(g, bar, bar.getHeight() * 0.5f, palette::well, 0.6f);

    const auto inner = bar.reduced(2.0f, 2.0f);
    const float origin = bipolar ? inner.getCentreX() : inner.getX();
    const float value = inner.getX() + inner.getWidth() * proportion;
    const float left = juce::jmin(origin, value);
    const float right = juce::jmax(origin, value);

    g.setColour(palette::greenUnlit);
    g.fillRoundedRectangle(inner, inner.getHeight() * 0.5f);

    if (right - left > 0.5f)
    {
        juce::Path fill;
        fill.addRoundedRectangle(Rect(left, inner.getY(), right - left, inner.getHeight()),
                                 inner.getHeight() * 0.5f);
        dropShadow(g, fill, 2.5f, {}, palette::green.withAlpha(0.6f));
        g.setGradientFill(juce::ColourGradient(palette::green.brighter(0.25f), 0.0f, inner.getY(),
                                               palette::green.darker(0.2f), 0.0f, inner.getBottom(), false));
        g.fillPath(fill);
    }

    // The value's head, and the zero mark of a gain.
    g.setColour(juce::Colour(0xffdff7e3));
    g.fillRoundedRectangle(Rect(2.0f, inner.getHeight() + 2.0f).withCentre({value, inner.getCentreY()}),
                           1.0f);
    if (bipolar)
    {
        g.setColour(palette::label.withAlpha(0.5f));
        g.fillRect(Rect(1.0f, bar.getHeight() + 4.0f).withCentre(bar.getCentre()));
    }
}

void drawWheel(juce::Graphics& g, Rect window, float proportion)
{
    drawRecessedWell(g, window, 6.0f, juce::Colour(0xff08090b), 1.0f);

    const auto wheel = window.reduced(5.0f, 3.5f);
    const float radius = wheel.getHeight() * 0.5f;
    const float centreY = wheel.getCentreY();

    // Cylinder lit from above: brightest a little above its middle.
    juce::ColourGradient body(juce::Colour(0xff0b0c0e), 0.0f, wheel.getY(), juce::Colour(0xff08090a), 0.0f,
                              wheel.getBottom(), false);
    body.addColour(0.16, juce::Colour(0xff24282d));
    body.addColour(0.36, juce::Colour(0xff3f444b));
    body.addColour(0.55, juce::Colour(0xff2c3035));
    body.addColour(0.82, juce::Colour(0xff15171a));
    g.setGradientFill(body);
    g.fillRoundedRectangle(wheel, 3.0f);

    juce::Graphics::ScopedSaveState state(g);
    g.reduceClipRegion(wheel.toNearestInt());

    // Ribs on the surface, seen from the front: spacing shrinks toward the top and bottom.
    const float rotation = proportion * pi;
    const float step = pi / 15.0f;
    for (int k = -20; k <= 20; ++k)
    {
        const float theta = rotation + (float)k * step -
                            std::floor((rotation + (float)k * step + pi) / (2.0f * pi)) * 2.0f * pi;
        if (std::abs(theta) >= pi * 0.5f)
            continue;
        const float y = centreY - radius * std::sin(theta);
        const float facing = std::cos(theta);
        g.setColour(juce::Colours::black.withAlpha(0.55f * facing));
        g.fillRect(Rect(wheel.getX() + 3.0f, y - 0.9f, wheel.getWidth() - 6.0f, 1.4f));
        g.setColour(juce::Colours::white.withAlpha(0.10f * facing * facing));
        g.fillRect(Rect(wheel.getX() + 3.0f, y + 0.6f, wheel.getWidth() - 6.0f, 1.0f));
    }

    // The lit index mark on the wheel rides from near the bottom (minimum) to near the
    // top (maximum), so it stays in view at both ends.
    const float markTheta = (proportion - 0.5f) * pi * 0.86f;
    {
        const float y = centreY - radius * std::sin(markTheta);
        const float facing = 0.4f + 0.6f * std::cos(markTheta);
        const float halfWidth = 20.0f;
        juce::Path mark;
        mark.startNewSubPath(wheel.getCentreX() - halfWidth, y);
        mark.lineTo(wheel.getCentreX() + halfWidth, y);
        glowStroke(g, mark, 1.0f + 2.2f * facing, palette::green.withMultipliedAlpha(0.35f + 0.65f * facing),
                   3.0f, 0.8f);
    }

    // Shade at both ends where the wheel meets its slot.
    for (bool leftEnd : {true, false})
    {
        const float x0 = leftEnd ? wheel.getX() : wheel.getRight();
        const float x1 = leftEnd ? wheel.getX() + 22.0f : wheel.getRight() - 22.0f;
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.7f), x0, 0.0f,
                                               juce::Colours::black.withAlpha(0.0f), x1, 0.0f, false));
        g.fillRect(Rect(juce::jmin(x0, x1), wheel.getY(), 22.0f, wheel.getHeight()));
    }
}
} // namespace

void drawRoller(juce::Graphics& g, Rect area, float proportion, bool bipolar)
{
    proportion = juce::jlimit(0.0f, 1.0f, proportion);
    const Rect bar(area.getX() + 8.0f, area.getY() + 4.0f, area.getWidth() - 16.0f, 9.0f);
    drawValueBar(g, bar, proportion, bipolar);
    drawWheel(g,
              Rect(area.getX() + 3.0f, area.getY() + 20.0f, area.getWidth() - 6.0f, area.getHeight() - 23.0f),
              proportion);
}
} // namespace tindra::art
