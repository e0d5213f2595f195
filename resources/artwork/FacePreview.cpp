#include "FacePreview.h"

#include "ArtLayout.h"
#include "ArtworkWriter.h"

#include <cmath>
#include <map>

namespace tindra::art
{
namespace
{
struct Strip
{
    std::array<juce::Image, 4> images;
    bool quarters = false;
    int frames = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    // Same frame choice and stretching as the editor's film strips.
    void draw(juce::Graphics& g, int frame, Rect area) const
    {
        if (!images[0].isValid() || frameWidth <= 0)
            return;
        // Quarter strips count frames from 1: the frame is clamped to 1..frames, and n - 1 picks
        // the picture and column, so frame 45 reads the second quarter, column 12. Single pictures
        // count from 0 and clamp to 0..frames-1.
        const juce::Image* picture = &images[0];
        int column = 0;
        if (quarters)
        {
            const int n = frame < 1 ? 1 : juce::jmin(frame, frames);
            picture = &images[(size_t)((n - 1) / framesPerQuarter)];
            column = (n - 1) % framesPerQuarter;
        }
        else
        {
            column = frame < 0 ? 0 : juce::jmin(frame, frames - 1);
        }
        const auto sub = picture->getClippedImage({column * frameWidth, 0, frameWidth, frameHeight});
        if (!sub.isValid())
            return;
        // The frame is scaled to the area's size and then moved to its corner, so a frame of any
        // pixel size fills the rectangle exactly.
        g.drawImageTransformed(sub, juce::AffineTransform::scale(area.getWidth() / (float)frameWidth,
                                                                 area.getHeight() / (float)frameHeight)
                                        .translated(area.getX(), area.getY()));
    }
};

Strip loadStrip(const juce::File& folder, const StripArt& art)
{
    Strip strip;
    strip.quarters = art.quarters;
    strip.frames = art.frames;
    if (art.quarters)
        for (int q = 0; q < 4; ++q)
            strip.images[(size_t)q] = juce::ImageFileFormat::loadFrom(
                folder.getChildFile(art.name + "_q" + juce::String(q + 1) + ".png"));
    else
        strip.images[0] = juce::ImageFileFormat::loadFrom(folder.getChildFile(art.name));
    if (strip.images[0].isValid())
    {
        // Sizes come from the first picture only: its width divided by 32 for quarters, or by the
        // frame count with a minimum of 1, and its full height. If that picture failed to load,
        // the sizes stay 0 and draw does nothing.
        strip.frameWidth =
            strip.images[0].getWidth() / (art.quarters ? framesPerQuarter : juce::jmax(1, art.frames));
        strip.frameHeight = strip.images[0].getHeight();
    }
    return strip;
}

class Window
{
public:
    Window(int w, int h) : sx((float)w / (float)designWidth), sy((float)h / (float)designHeight) {}

    Rect scaled(Rect design) const
    {
        // Each edge is rounded to whole pixels separately.
        return juce::Rectangle<int>(
                   juce::roundToInt(design.getX() * sx), juce::roundToInt(design.getY() * sy),
                   juce::roundToInt(design.getWidth() * sx), juce::roundToInt(design.getHeight() * sy))
            .toFloat();
    }

    const float sx, sy;
};

int knobFrame(float proportion)
{
    // Maps a 0..1 proportion to a quarter-strip frame in 1..128: 0.35 gives round(127 × 0.35) =
    // 44, plus 1 = 45.
    return juce::roundToInt((float)(quarterFrames - 1) * proportion) + 1;
}

void drawSelectorText(juce::Graphics& g, Rect r, const juce::String& text)
{
    g.setColour(palette::green);
    g.setFont(juce::Font(juce::jlimit(10.0f, 18.0f, 0.62f * r.getHeight())));
    // The right 13 percent of the box, cut to whole units, is kept free of text: a 200-wide box
    // centres its text in the left 174.
    const float free = (float)(int)(0.13f * r.getWidth());
    g.drawText(text, r.withWidth(juce::jmax(0.0f, r.getWidth() - free)), juce::Justification::centred, false);
}

void drawField(juce::Graphics& g, Rect bounds, const juce::String& text, bool box, float textAlpha = 1.0f,
               float outlineAlpha = 0.6f, float outlineWidth = 1.2f)
{
    const Rect r(bounds.getX() + 1.5f, bounds.getY() + 1.5f, juce::jmax(0.0f, bounds.getWidth() - 3.0f),
                 juce::jmax(0.0f, bounds.getHeight() - 3.0f));
    if (box)
    {
        g.setColour(palette::fieldBox);
        g.fillRoundedRectangle(r, 4.0f);
        g.setColour(palette::green.withAlpha(outlineAlpha));
        g.drawRoundedRectangle(r, 4.0f, outlineWidth);
    }
    g.setColour(palette::green.withAlpha(textAlpha));
    g.setFont(juce::Font(juce::jlimit(12.0f, 22.0f, 0.5f * r.getHeight()), juce::Font::bold));
    g.drawText(text, r, juce::Justification::centred, true);
}

// A stand-in for the curve display: its plot, grid and one response, only to judge the
// frame around it.
void drawCurveStandIn(juce::Graphics& g, Rect bounds)
{
    const auto plot = bounds.reduced(1.0f);
    g.setColour(palette::plot);
    g.fillRect(plot);
    // xOf spreads 20 Hz to 20 kHz logarithmically, so 200 Hz lands a third of the way across. yOf
    // maps -24..+24 dB from bottom to top, with 0 dB in the middle.
    auto xOf = [&](float f)
    { return plot.getX() + std::log(f / 20.0f) / std::log(1000.0f) * plot.getWidth(); };
    auto yOf = [&](float gain) { return (1.0f - (gain + 24.0f) / 48.0f) * plot.getHeight() + plot.getY(); };
    g.setColour(juce::Colour(0x8c2b323d));
    for (float f : {30.f, 50.f, 70.f, 100.f, 200.f, 300.f, 500.f, 700.f, 1000.f, 2000.f, 3000.f, 5000.f,
                    7000.f, 10000.f, 20000.f})
        g.fillRect(Rect((float)(int)xOf(f), plot.getY(), 1.0f, plot.getHeight()));
    for (int gain = -24; gain <= 24; gain += 6)
    {
        g.setColour(gain == 0 ? juce::Colour(0xff5b6169) : juce::Colour(0x732b323d));
        g.fillRect(Rect(plot.getX(), (float)(int)yOf((float)gain), plot.getWidth(), 1.0f));
    }
    juce::Path curve;
    for (float x = plot.getX(); x <= plot.getRight(); x += 1.0f)
    {
        // One point per unit of width. octaves is the distance from 900 Hz, and the gain is a +7
        // dB bell there minus a 4 dB shelf that steps down about 3.5 octaves higher.
        const float octaves =
            std::log2(20.0f * std::pow(1000.0f, (x - plot.getX()) / plot.getWidth()) / 900.0f);
        const float gain =
            7.0f * std::exp(-octaves * octaves * 1.2f) - 4.0f / (1.0f + std::exp(-(octaves - 3.5f) * 3.0f));
        if (x == plot.getX())
            curve.startNewSubPath(x, yOf(gain));
        else
            curve.lineTo(x, yOf(gain));
    }
    g.setColour(palette::green);
    g.strokePath(curve, juce::PathStrokeType(2.2f));
    const juce::Point<float> handle(xOf(900.0f), yOf(7.0f));
    g.setColour(juce::Colour(0xff14171c));
    g.fillEllipse(Rect(14.0f, 14.0f).withCentre(handle));
    g.setColour(palette::green);
    g.fillEllipse(Rect(10.0f, 10.0f).withCentre(handle));
}
} // namespace

bool writeFacePreview(const juce::File& folder, const juce::File& out, int width, int source)
{
    using namespace layout;
    // The height keeps the 3:2 design shape: width 900 gives height 600.
    const int height = juce::roundToInt((float)width / 1.5f);
    const Window win(width, height);

    // Strips are keyed by name. Lookups below use operator[], so a name not in the catalogue
    // yields a default Strip whose draw returns at once.
    std::map<juce::String, Strip> strips;
    for (const auto& art : stripCatalogue())
        strips[art.name] = loadStrip(folder, art);

    const auto base = juce::ImageFileFormat::loadFrom(folder.getChildFile("base_model.png"));
    const auto shadow = juce::ImageFileFormat::loadFrom(folder.getChildFile("shadow.png"));
    // A missing background ends the preview, but a missing shadow picture is simply skipped.
    if (!base.isValid())
        return false;

    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    const auto fullScale = juce::AffineTransform::scale(win.sx, win.sy);

    g.fillAll(juce::Colours::black);
    g.drawImageTransformed(base, fullScale);
    // The light pipe goes down before the shadow picture, so the shadow falls over it.
    strips["LED_filmstrip.png"].draw(g, 1, win.scaled(ledRow));
    if (shadow.isValid())
        g.drawImageTransformed(shadow, fullScale);
    const auto comboBounds = win.scaled(presetCombo);
    g.setColour(juce::Colour(0xff101012));
    g.fillRoundedRectangle(comboBounds.reduced(2.0f), 0.22f * comboBounds.getHeight());

    drawCurveStandIn(g, win.scaled(curveArea));

    strips["Knob_Left_filmstrip"].draw(g, knobFrame(0.35f), win.scaled(knobMorph));
    strips["Knob_Right_filmstrip"].draw(g, knobFrame(0.5f), win.scaled(knobRate));
    strips["Knob_IN_filmstrip"].draw(g, knobFrame(0.5f), win.scaled(knobIn));
    strips["Knob_MIX_filmstrip"].draw(g, knobFrame(1.0f), win.scaled(knobMix));
    strips["Knob_OUT_filmstrip"].draw(g, knobFrame(0.44f), win.scaled(knobOut));

    const std::pair<const char*, std::pair<Rect, const char*>> selectors[] = {
        {"Btn_Source_filmstrip.png",
         {selSource, source == 0   ? "Manual"
                     : source == 1 ? "Auto (Sync)"
                                   : "Auto (Free)"}},
        {"Btn_Direction_filmstrip.png", {selDirection, "Ping-Pong"}},
        {"Btn_Easing_filmstrip.png", {selEasing, "Linear"}},
        {"Btn_Rate_filmstrip.png", {selRate, "1 Bar"}},
        {"Btn_Filter_filmstrip.png", {selFilter, "Bell"}}};
    for (const auto& [name, what] : selectors)
    {
        strips[name].draw(g, 0, win.scaled(what.first));
        drawSelectorText(g, win.scaled(what.first), what.second);
    }

    // The first slot key shows frame 1 and the other nineteen show frame 0.
    for (int i = 0; i < 20; ++i)
        strips["Btn_" + juce::String(i + 1) + "_filmstrip.png"].draw(g, i == 0 ? 1 : 0, win.scaled(slot(i)));

    drawField(g, win.scaled(analog), "DIGITAL", true, 0.6f, 0.45f, 1.2f);
    drawField(g, win.scaled(fieldQ), "0.71", true);
    drawField(g, win.scaled(fieldGain), "+6.0 dB", true);
    drawField(g, win.scaled(fieldIn), "0.0 dB", true);
    drawField(g, win.scaled(fieldOut), "-1.4 dB", true);
    drawField(g, win.scaled(fieldMix), "100%", true);
    drawField(g, win.scaled(fieldRate), "1.00 Hz", true);
    drawField(g, win.scaled(fieldMorph), "35%", false);

    strips["Btn_Bypass_filmstrip.png"].draw(g, 0, win.scaled(bypass));
    strips["LED_Position_filmstrip"].draw(g, knobFrame(0.6f), win.scaled(meter));

    // The preset list's text, then the covers over the controls the morph source leaves idle.
    g.setColour(palette::green);
    g.setFont(juce::Font(juce::jlimit(11.0f, 22.0f, 0.5f * comboBounds.getHeight())));
    g.drawText("Default", comboBounds.reduced(6.0f, 0.0f), juce::Justification::centred, true);

    // Each cover hides a control the chosen source leaves idle: the sync cover unless the source
    // is 1, the rate knob and field unless it is 2, and the morph knob unless it is 0.
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    if (source != 1)
        g.fillRoundedRectangle(win.scaled(coverSync), 4.0f);
    if (source != 2)
    {
        g.fillEllipse(win.scaled(coverRateKnob));
        g.fillRoundedRectangle(win.scaled(coverRateField), 4.0f);
    }
    if (source != 0)
        g.fillEllipse(win.scaled(coverMorphKnob));

    // The old file is removed first. The result is false if the stream cannot open or the PNG
    // write fails.
    out.deleteFile();
    juce::FileOutputStream stream(out);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream(image, stream);
}
} // namespace tindra::art
