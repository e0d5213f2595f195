/*
 * Renders the full-panel pictures and every control strip to PNG files in a folder. stripCatalogue
 * lists each strip as a name, frame count, design rectangle and drawer; renderFrames lays a run of
 * frames side by side in one image, each clipped to its own cell and scaled from design units to
 * pixels. writeAllArtwork splits quarter strips into four files of framesPerQuarter frames and
 * writes the others whole. A failed write does not stop the run: every file is attempted, and the
 * result is false if any one failed.
 */
#include "ArtworkWriter.h"

#include "ArtCanvas.h"
#include "ArtElements.h"

namespace tindra::art
{
namespace
{
float proportionOfFrame(int frame, int frames)
{
    // Maps frames 0..frames-1 onto 0..1, so the first and last frames show the ends of the range;
    // with 5 frames, frame 2 gives 0.5, and a single frame gives 0.
    return frames > 1 ? (float)frame / (float)(frames - 1) : 0.0f;
}

StripArt quarterStrip(const juce::String& baseName, Rect designRect,
                      std::function<void(juce::Graphics&, Rect, float)> draw)
{
    // The drawer gets the frame's index within the whole strip, so proportion spans all
    // quarterFrames frames even when only one quarter is rendered.
    return {baseName, true, quarterFrames, designRect, [draw](juce::Graphics& g, int frame, Rect area) {
                draw(g, area, proportionOfFrame(frame, quarterFrames));
            }};
}

StripArt singleStrip(const juce::String& fileName, int frames, Rect designRect, FrameDrawer draw)
{
    return {fileName, false, frames, designRect, std::move(draw)};
}

bool writePng(const juce::Image& image, const juce::File& file)
{
    // Removes any old file first, because FileOutputStream appends to an existing file.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (!stream.openedOk())
        return false;
    juce::PNGImageFormat png;
    // Success needs both the encoder and the stream status to report no error.
    return png.writeImageToStream(image, stream) && stream.getStatus().wasOk();
}
} // namespace

int StripArt::frameWidth() const
{
    // Every frame of a strip shares this size, the design size times stripScale, rounded.
    return juce::roundToInt(designRect.getWidth() * stripScale);
}

int StripArt::frameHeight() const
{
    return juce::roundToInt(designRect.getHeight() * stripScale);
}

std::vector<StripArt> stripCatalogue()
{
    using namespace layout;
    std::vector<StripArt> strips;

    const auto morph = morphKnobGeometry();
    const auto rate = rateKnobGeometry();
    strips.push_back(quarterStrip("Knob_Left_filmstrip", knobMorph,
                                  [morph](juce::Graphics& g, Rect a, float p)
                                  { drawRotaryKnob(g, a, morph, p); }));
    strips.push_back(quarterStrip("Knob_Right_filmstrip", knobRate,
                                  [rate](juce::Graphics& g, Rect a, float p)
                                  { drawRotaryKnob(g, a, rate, p); }));
    strips.push_back(quarterStrip("Knob_IN_filmstrip", knobIn,
                                  [](juce::Graphics& g, Rect a, float p) { drawRoller(g, a, p, true); }));
    strips.push_back(quarterStrip("Knob_MIX_filmstrip", knobMix,
                                  [](juce::Graphics& g, Rect a, float p) { drawRoller(g, a, p, false); }));
    strips.push_back(quarterStrip("Knob_OUT_filmstrip", knobOut,
                                  [](juce::Graphics& g, Rect a, float p) { drawRoller(g, a, p, true); }));
    strips.push_back(quarterStrip("LED_Position_filmstrip", meter,
                                  [](juce::Graphics& g, Rect a, float p) { drawPositionMeter(g, a, p); }));

    // A selector always shows its frame 0; the other frames only set the frame width,
    // so every frame carries the same face.
    auto face = [](juce::Graphics& g, int, Rect a) { drawSelectorFace(g, a); };
    strips.push_back(singleStrip("Btn_Source_filmstrip.png", 3, selSource, face));
    strips.push_back(singleStrip("Btn_Direction_filmstrip.png", 3, selDirection, face));
    strips.push_back(singleStrip("Btn_Easing_filmstrip.png", 3, selEasing, face));
    strips.push_back(singleStrip("Btn_Filter_filmstrip.png", 7, selFilter, face));
    strips.push_back(singleStrip("Btn_Rate_filmstrip.png", 20, selRate, face));

    // One two-frame strip per slot button, frame 1 lit; number runs 1..20 for both the label and
    // the file name.
    for (int i = 0; i < 20; ++i)
    {
        const int number = i + 1;
        strips.push_back(singleStrip("Btn_" + juce::String(number) + "_filmstrip.png", 2, slot(i),
                                     [number](juce::Graphics& g, int frame, Rect a)
                                     { drawSlotButton(g, a, number, frame == 1); }));
    }
    strips.push_back(singleStrip("Btn_Bypass_filmstrip.png", 2, bypass,
                                 [](juce::Graphics& g, int frame, Rect a)
                                 { drawBypassButton(g, a, frame == 1); }));
    strips.push_back(singleStrip("LED_filmstrip.png", 2, ledRow,
                                 [](juce::Graphics& g, int frame, Rect a) { drawLedRow(g, a, frame == 1); }));
    return strips;
}

juce::Image renderFrames(const StripArt& strip, int firstFrame, int count)
{
    const int fw = strip.frameWidth();
    const int fh = strip.frameHeight();
    // count frames side by side, each fw by fh pixels.
    auto image = makeImage(fw * count, fh);
    juce::Graphics g(image);
    const Rect area(0.0f, 0.0f, strip.designRect.getWidth(), strip.designRect.getHeight());
    for (int i = 0; i < count; ++i)
    {
        // Restores clip and transform after each frame, so the next frame starts from the plain
        // context.
        juce::Graphics::ScopedSaveState state(g);
        // Clips to this frame's cell so drawing that spills past the design rectangle cannot reach
        // a neighbouring frame.
        g.reduceClipRegion(i * fw, 0, fw, fh);
        // Scales design units to pixels, then moves right by i cells; a 190-unit knob drawn at a
        // scale of 2 has fw 380, so frame 3 starts at x 1140.
        g.addTransform(juce::AffineTransform::scale((float)fw / area.getWidth(), (float)fh / area.getHeight())
                           .translated((float)(i * fw), 0.0f));
        strip.draw(g, firstFrame + i, area);
    }
    return image;
}

bool writeAllArtwork(const juce::File& folder)
{
    // createDirectory also succeeds when the folder already exists.
    if (!folder.createDirectory())
        return false;

    bool ok = writePng(drawBasePanel(), folder.getChildFile("base_model.png"));
    // writePng comes before && ok, so an earlier failure does not skip this write.
    ok = writePng(drawShadowOverlay(), folder.getChildFile("shadow.png")) && ok;

    for (const auto& strip : stripCatalogue())
    {
        if (strip.quarters)
        {
            // Quarter q holds the frames from q * framesPerQuarter on and is written as name_q1 to
            // name_q4 with .png added here, while single strips carry the extension in their name.
            for (int q = 0; q < 4; ++q)
                ok = writePng(renderFrames(strip, q * framesPerQuarter, framesPerQuarter),
                              folder.getChildFile(strip.name + "_q" + juce::String(q + 1) + ".png")) &&
                     ok;
        }
        else
        {
            ok = writePng(renderFrames(strip, 0, strip.frames), folder.getChildFile(strip.name)) && ok;
        }
    }
    return ok;
}
} // namespace tindra::art
