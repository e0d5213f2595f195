#pragma once

#include "ArtLayout.h"

#include <functional>
#include <vector>

// The catalogue of pictures the editor loads, and the code that writes them. Frames lie
// side by side in one row; a 128-frame strip is split into four pictures of 32 frames
// named "<base>_q1.png" to "<base>_q4.png".
namespace tindra::art
{
// Draws frame `frame` (0-based over the whole strip) into `area`, given in design units.
using FrameDrawer = std::function<void(juce::Graphics&, int frame, Rect area)>;

struct StripArt
{
    juce::String name; // full file name, or the base name of a quarter strip
    bool quarters = false;
    int frames = 0;
    Rect designRect; // where the editor shows the strip, in the 1800 x 1200 design
    FrameDrawer draw;

    int frameWidth() const;
    int frameHeight() const;
};

constexpr int framesPerQuarter = 32;
constexpr int quarterFrames = 4 * framesPerQuarter;

// Frames are drawn at the design size: pixel for pixel at 1800 x 1200, and the editor's
// bilinear scaling stays clean when it shrinks them for smaller windows.
constexpr float stripScale = 1.0f;

std::vector<StripArt> stripCatalogue();

juce::Image renderFrames(const StripArt& strip, int firstFrame, int count);

// Writes base_model.png, shadow.png and every strip into folder; false if any file failed.
bool writeAllArtwork(const juce::File& folder);
} // namespace tindra::art
