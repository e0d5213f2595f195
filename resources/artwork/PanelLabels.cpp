/*
 * Draws every fixed piece of text on the panel onto the given Graphics, with no state of its own.
 * drawPanelLabels is the single entry point: it draws the title block and the maker's badge, then
 * places each heading and control label. Most label boxes are built by moving a layout rectangle
 * from the layout namespace to a fixed y or to just below its control, so a label keeps that
 * control's horizontal span.
 */
#include "ArtCanvas.h"
#include "ArtElements.h"

// Every printed word of the panel. Control labels sit centred above the control in the
// side columns and under it in the filter and gain rows.
namespace tindra::art
{
namespace
{
constexpr float labelSize = 17.0f;
constexpr float headingSize = 15.5f;

// Fixes the size, the label colour and the 0.16 argument, so every control label matches and
// callers pass only the text and box.
void label(juce::Graphics& g, const juce::String& text, Rect area,
           juce::Justification justification = juce::Justification::centred)
{
    drawPrintedLabel(g, text, area, justification, labelSize, palette::label, 0.16f);
}

void drawTitle(juce::Graphics& g)
{
    const Rect titleArea(187.0f, 112.0f, 420.0f, 56.0f);
    juce::Font font(50.0f, juce::Font::plain);
    font.setExtraKerningFactor(0.02f);

    juce::GlyphArrangement glyphs;
    // The baseline sits 12 above the box's bottom, at y 168 - 12 = 156, leaving room under it for
    // descenders.
    glyphs.addLineOfText(font, "Tindrascope", titleArea.getX(), titleArea.getBottom() - 12.0f);
    juce::Path text;
    glyphs.createPath(text);
    // The shadow is drawn first so the gradient-filled letters are painted over it.
    dropShadow(g, text, 1.2f, {0.0f, 1.5f}, juce::Colours::black.withAlpha(0.8f));
    g.setGradientFill(juce::ColourGradient(palette::title, 0.0f, titleArea.getY() + 10.0f,
                                           palette::title.darker(0.35f), 0.0f, titleArea.getBottom(), false));
    g.fillPath(text);

    // Measures the set title, whitespace included, so the subtitle box below spans exactly the
    // title's width.
    const float width = glyphs.getBoundingBox(0, -1, true).getWidth();
    drawPrintedLabel(g, "MORPHING EQUALIZER", Rect(titleArea.getX() + 2.0f, 170.0f, width, 18.0f),
                     juce::Justification::centredLeft, 12.5f, palette::heading, 0.42f);
    drawPrintedLabel(g, "HOLLOWFEN", Rect(titleArea.getX() + 2.0f, 86.0f, 300.0f, 18.0f),
                     juce::Justification::centredLeft, 13.0f, palette::label.withAlpha(0.75f), 0.5f);
}

void drawMaker(juce::Graphics& g)
{
    // Maker's badge at the foot of the panel: a small ringed mark and the name.
    const juce::Point<float> mark(824.0f, 1168.0f);
    g.setColour(palette::heading);
    // Ring and dot share the centre (824, 1168); the name's box starts at x 840, just past the
    // ring's right edge at 832, and runs from y 1158 to 1178, centred on the mark.
    g.drawEllipse(Rect(16.0f, 16.0f).withCentre(mark), 2.0f);
    g.fillEllipse(Rect(6.0f, 6.0f).withCentre(mark));
    drawPrintedLabel(g, "HOLLOWFEN", Rect(840.0f, 1158.0f, 200.0f, 20.0f), juce::Justification::centredLeft,
                     15.0f, palette::heading, 0.45f);
}
} // namespace

void drawPanelLabels(juce::Graphics& g)
{
    using namespace layout;
    drawTitle(g);
    drawMaker(g);

    // Spans from the left of the previous button to the right of the next one, so the centred word
    // sits over both arrows and the menu between them.
    drawPrintedLabel(g, "PRESET",
                     Rect(presetPrev.getX(), 127.0f, presetNext.getRight() - presetPrev.getX(), 16.0f),
                     juce::Justification::centred, 12.0f, palette::heading, 0.4f);

    // Morph column.
    drawHeading(g, "MODULATION", Rect(176.0f, 246.0f, 222.0f, 20.0f), headingSize, palette::heading);
    label(g, "SOURCE", selSource.withY(284.0f).withHeight(18.0f));
    label(g, "DIRECTION", selDirection.withY(360.0f).withHeight(18.0f));
    label(g, "EASING", selEasing.withY(436.0f).withHeight(18.0f));
    // Uses the easing selector's horizontal span so this label lines up with the column above it.
    label(g, "MORPH", selEasing.withY(514.0f).withHeight(18.0f));

    // Rate column.
    drawHeading(g, "RATE", Rect(1402.0f, 246.0f, 222.0f, 20.0f), headingSize, palette::heading);
    label(g, "SYNC", selRate.withY(284.0f).withHeight(18.0f));
    label(g, "FREE", coverRateField.withY(559.0f).withHeight(18.0f));
    label(g, "POSITION", Rect(1402.0f, 596.0f, 222.0f, 18.0f));
    label(g, "BYPASS", Rect(bypass.getRight() + 12.0f, bypass.getY(), 110.0f, bypass.getHeight()),
          juce::Justification::centredLeft);

    // Filter slots and the selected filter's row.
    drawHeading(g, "FILTERS", Rect(186.0f, 839.0f, 1428.0f, 20.0f), headingSize, palette::heading);
    // Computed once from the mode control's bottom, so all four filter-row labels share one line.
    const float underRow = analog.getBottom() + 8.0f;
    label(g, "MODE", analog.withY(underRow).withHeight(18.0f));
    label(g, "TYPE", selFilter.withY(underRow).withHeight(18.0f));
    label(g, "Q", fieldQ.withY(underRow).withHeight(18.0f));
    label(g, "GAIN", fieldGain.withY(underRow).withHeight(18.0f));

    // Gain stage: the name under each wheel.
    const float underWheel = knobIn.getBottom() + 8.0f;
    label(g, "INPUT", knobIn.withY(underWheel).withHeight(18.0f));
    label(g, "MIX", knobMix.withY(underWheel).withHeight(18.0f));
    label(g, "OUTPUT", knobOut.withY(underWheel).withHeight(18.0f));
}
} // namespace tindra::art
