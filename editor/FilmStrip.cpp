/*
 * Loads film-strip pictures through the image cache and draws one frame, scaled into a given area.
 * A strip is either one wide picture split into equal columns or four quarter pictures of
 * framesPerQuarter columns each. The take helpers set images, multiImage, frameCount and the frame
 * size together, and drawFrame reads these to map a frame number to a picture and column.
 */
#include "editor/FilmStrip.h"
#include "editor/ResourcesFolder.h"

namespace tindra
{
juce::Image FilmStrip::loadImage(const juce::String& fileName)
{
    return loadImage(findResourcesFolder(), fileName);
}

juce::Image FilmStrip::loadImage(const juce::File& folder, const juce::String& fileName)
{
    // The cache keeps only valid images, so a picture that is missing now is looked for again next time.
    return juce::ImageCache::getFromFile(folder.getChildFile(fileName));
}

void FilmStrip::load(const juce::String& fileName, int frames)
{
    takeSingleImage(loadImage(fileName), frames);
}

void FilmStrip::load(const juce::File& folder, const juce::String& fileName, int frames)
{
    takeSingleImage(loadImage(folder, fileName), frames);
}

void FilmStrip::loadQuarters(const juce::String& baseName)
{
    takeQuarters(baseName, [](const juce::String& name) { return loadImage(name); });
}

void FilmStrip::loadQuarters(const juce::File& folder, const juce::String& baseName)
{
    takeQuarters(baseName, [&folder](const juce::String& name) { return loadImage(folder, name); });
}

void FilmStrip::takeSingleImage(juce::Image picture, int frames)
{
    images[0] = std::move(picture);
    multiImage = false;
    frameCount = frames;
    // jmax keeps a zero frame count from dividing by zero; an invalid picture gives width 0, which
    // drawFrame treats as nothing to draw.
    frameWidth = images[0].isValid() ? images[0].getWidth() / juce::jmax(frames, 1) : 0;
    frameHeight = images[0].isValid() ? images[0].getHeight() : 0;
}

template<typename Loader> void FilmStrip::takeQuarters(const juce::String& baseName, Loader&& loadPicture)
{
    multiImage = true;
    frameCount = quarterFrameCount;
    for (int q = 1; q <= 4; ++q)
        images[size_t(q - 1)] = loadPicture(baseName + "_q" + juce::String(q) + ".png");

    // All four quarters are taken to share the first one's frame size.
    frameWidth = images[0].isValid() ? images[0].getWidth() / framesPerQuarter : 0;
    frameHeight = images[0].isValid() ? images[0].getHeight() : 0;
}

void FilmStrip::drawFrame(juce::Graphics& g, int frame, juce::Rectangle<float> area) const
{
    if (images[0].isNull() || frameWidth <= 0)
        return;

    int column = 0;
    size_t picture = 0;
    if (multiImage)
    {
        // Quarter frames are numbered from 1 and clamped to 1..frameCount: frame 1 is column 0 of
        // the first picture, and frame framesPerQuarter + 1 is column 0 of the second.
        const int k = (frame < 1 ? 1 : juce::jmin(frame, frameCount)) - 1;
        picture = size_t(juce::jlimit(0, 3, k / framesPerQuarter));
        column = k % framesPerQuarter;
    }
    else
    {
        // Single-picture frames are numbered from 0 and clamped to the last column.
        column = frame < 0 ? 0 : (frame >= frameCount ? frameCount - 1 : frame);
    }

    // A sub-image shares the picture's pixels; it is null when the rectangle misses the picture.
    const auto pixels = images[picture].getClippedImage({column * frameWidth, 0, frameWidth, frameHeight});
    if (pixels.isNull() || g.isClipEmpty())
        return;

    // Stretches the frame's pixel size to the area's size, then moves its origin to the area's
    // corner.
    const auto transform = juce::AffineTransform::scale(area.getWidth() / float(frameWidth),
                                                        area.getHeight() / float(frameHeight))
                               .translated(area.getX(), area.getY());
    g.drawImageTransformed(pixels, transform, false);
}
} // namespace tindra
