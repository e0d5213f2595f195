#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace tindra
{
// A row of equally sized frames in one picture, or in four pictures of 32 frames each (a 128-frame
// "quarter" strip), drawn one frame at a time stretched over a control's area. The pictures come from
// JUCE's process-wide image cache, so every strip and every open editor shares one decoded copy.
//
// Frames count from 0 in a single-image strip and from 1 in a quarter strip. Message thread only.
class FilmStrip
{
public:
    // The cached picture of that name in the resources folder; null when missing or undecodable.
    static juce::Image loadImage(const juce::String& fileName);
    static juce::Image loadImage(const juce::File& folder, const juce::String& fileName);

    // A single-image strip of `frames` frames from the picture of that full file name.
    void load(const juce::String& fileName, int frames);
    void load(const juce::File& folder, const juce::String& fileName, int frames);

    // A 128-frame strip from the pictures baseName + "_q1.png" ... baseName + "_q4.png".
    void loadQuarters(const juce::String& baseName);
    void loadQuarters(const juce::File& folder, const juce::String& baseName);

    // Draws one frame stretched over the area, width and height independently; the frame number is
    // clamped into the strip. Draws nothing while the first picture is missing.
    void drawFrame(juce::Graphics& g, int frame, juce::Rectangle<float> area) const;

    static constexpr int framesPerQuarter = 32;
    static constexpr int quarterFrameCount = 4 * framesPerQuarter;

    std::array<juce::Image, 4> images;
    bool multiImage = false;
    int frameCount = 0;
    int frameWidth = 0;
    int frameHeight = 0;

private:
    void takeSingleImage(juce::Image picture, int frames);
    template<typename Loader> void takeQuarters(const juce::String& baseName, Loader&& loadPicture);
};
} // namespace tindra
