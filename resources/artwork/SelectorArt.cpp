/*
 * Paints the face of a drop-down selector: a recessed window, a faint glass sheen on its upper
 * half, a divider and a green chevron. drawSelectorFace only draws and keeps no state. The choice
 * text is left for the editor to print over it.
 */
#include "ArtCanvas.h"
#include "ArtElements.h"

// A selector is a dark display window: the editor prints the current choice in green over
// its left 87 %, and the right 13 % carries the drop-down mark.
namespace tindra::art
{
void drawSelectorFace(juce::Graphics& g, Rect area)
{
    const auto window = area.reduced(1.5f, 1.5f);
    // The corner is 22 % of the height, capped at 6.
    const float corner = juce::jmin(6.0f, window.getHeight() * 0.22f);
    drawRecessedWell(g, window, corner, palette::fieldBox, 0.9f);

    // Glass: a faint reflection across the upper half.
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(roundedRect(window, corner));
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.045f), 0.0f, window.getY(),
                                               juce::Colours::white.withAlpha(0.0f), 0.0f,
                                               window.getCentreY(), false));
        g.fillRect(window.withHeight(window.getHeight() * 0.5f));
    }

    // The 13 % is cut to whole pixels before being subtracted; for a width of 200 it is 26, so the
    // divider falls at x + 174.
    const float textWidth = area.getWidth() - (float)(int)(area.getWidth() * 0.13f);
    const float divider = area.getX() + textWidth;
    const float inset = window.getHeight() * 0.22f;
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    // A dark line with a faint light one beside it reads as a groove cut into the glass.
    g.fillRect(Rect(divider, window.getY() + inset, 1.0f, window.getHeight() - 2.0f * inset));
    g.setColour(juce::Colours::white.withAlpha(0.07f));
    g.fillRect(Rect(divider + 1.0f, window.getY() + inset, 1.0f, window.getHeight() - 2.0f * inset));

    const juce::Point<float> centre((divider + window.getRight()) * 0.5f + 0.5f, window.getCentreY() + 0.5f);
    // Capped at 5; for a window 20 high the size is 3.2.
    const float size = juce::jmin(window.getHeight() * 0.16f, 5.0f);
    juce::Path chevron;
    chevron.startNewSubPath(centre.x - size * 1.25f, centre.y - size * 0.55f);
    chevron.lineTo(centre.x, centre.y + size * 0.7f);
    chevron.lineTo(centre.x + size * 1.25f, centre.y - size * 0.55f);
    g.setColour(palette::green.withAlpha(0.75f));
    g.strokePath(chevron,
                 juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace tindra::art
