#include "ArtCanvas.h"
#include "ArtElements.h"

// The light layer laid over the panel and the lit slot rail, under the controls: shadows
// that raised parts cast down and to the right, the spill of the green rail, glints on
// the bezel's lit edges and a soft fall-off toward the corners.
namespace tindra::art
{
namespace
{
void castShadows(juce::Graphics& g)
{
    using namespace layout;
    const auto shade = juce::Colours::black;

    dropShadow(g, roundedRect(curveFrame, 16.0f), 10.0f, {5.0f, 9.0f}, shade.withAlpha(0.55f));
    dropShadow(g, roundedRect(presetMenu.reduced(4.0f, 6.0f), 7.0f), 4.0f, {2.0f, 4.0f},
               shade.withAlpha(0.6f));

    // Keys throw a soft shadow beyond their own frames.
    for (int i = 0; i < 20; ++i)
        dropShadow(g, roundedRect(slot(i).reduced(2.5f), 5.0f), 3.5f, {2.0f, 3.5f}, shade.withAlpha(0.45f));
    dropShadow(g, roundedRect(bypass.reduced(2.5f), 5.0f), 3.5f, {2.0f, 3.5f}, shade.withAlpha(0.45f));

    // The left cheek stands proud of the panel and shades its left edge.
    g.setGradientFill(juce::ColourGradient(shade.withAlpha(0.55f), 96.0f, 0.0f, shade.withAlpha(0.0f), 122.0f,
                                           0.0f, false));
    g.fillRect(Rect(96.0f, 0.0f, 26.0f, (float)designHeight));
    g.setGradientFill(juce::ColourGradient(shade.withAlpha(0.3f), 1704.0f, 0.0f, shade.withAlpha(0.0f),
                                           1694.0f, 0.0f, false));
    g.fillRect(Rect(1690.0f, 0.0f, 14.0f, (float)designHeight));
}

void spillRailLight(juce::Graphics& g)
{
    using namespace layout;
    const float y = ledRow.getCentreY();
    juce::ColourGradient fade(palette::green.withAlpha(0.0f), ledRow.getX(), y,
                              palette::green.withAlpha(0.0f), ledRow.getRight(), y, false);
    fade.addColour(0.15, palette::green.withAlpha(0.35f));
    fade.addColour(0.85, palette::green.withAlpha(0.35f));

    juce::Path rail;
    rail.addRoundedRectangle(Rect(ledRow.getX() + 20.0f, y - 2.0f, ledRow.getWidth() - 40.0f, 4.0f), 2.0f);
    dropShadow(g, rail, 12.0f, {}, juce::FillType(fade));
}

void addGlints(juce::Graphics& g)
{
    using namespace layout;
    // Glints where the bezel's rounded top-left edge faces the light.
    const auto frame = curveFrame.reduced(1.5f);
    juce::Path topEdge;
    topEdge.startNewSubPath(frame.getX() + 16.0f, frame.getY());
    topEdge.lineTo(frame.getX() + 360.0f, frame.getY());
    juce::ColourGradient streak(juce::Colours::white.withAlpha(0.0f), frame.getX(), 0.0f,
                                juce::Colours::white.withAlpha(0.0f), frame.getX() + 380.0f, 0.0f, false);
    streak.addColour(0.25, juce::Colours::white.withAlpha(0.5f));
    dropShadow(g, topEdge, 1.2f, {}, juce::FillType(streak));

    juce::Path leftEdge;
    leftEdge.startNewSubPath(frame.getX(), frame.getY() + 16.0f);
    leftEdge.lineTo(frame.getX(), frame.getY() + 260.0f);
    juce::ColourGradient fall(juce::Colours::white.withAlpha(0.0f), 0.0f, frame.getY(),
                              juce::Colours::white.withAlpha(0.0f), 0.0f, frame.getY() + 280.0f, false);
    fall.addColour(0.2, juce::Colours::white.withAlpha(0.35f));
    juce::Path leftStroke;
    juce::PathStrokeType(1.5f).createStrokedPath(leftStroke, leftEdge);
    dropShadow(g, leftStroke, 1.0f, {}, juce::FillType(fall));

    juce::Path topStroke;
    juce::PathStrokeType(1.5f).createStrokedPath(topStroke, topEdge);
    dropShadow(g, topStroke, 1.0f, {}, juce::FillType(streak));
}

void vignette(juce::Graphics& g)
{
    const juce::Point<float> centre(designWidth * 0.5f, designHeight * 0.45f);
    juce::ColourGradient fall(juce::Colours::black.withAlpha(0.0f), centre.x, centre.y,
                              juce::Colours::black.withAlpha(0.45f), 0.0f, -60.0f, true);
    fall.addColour(0.6, juce::Colours::black.withAlpha(0.0f));
    g.setGradientFill(fall);
    g.fillAll();
}
} // namespace

juce::Image drawShadowOverlay()
{
    auto image = makeImage(designWidth, designHeight);
    juce::Graphics g(image);
    vignette(g);
    castShadows(g);
    spillRailLight(g);
    addGlints(g);
    return image;
}
} // namespace tindra::art
