/*
 * Checks how a film strip loads its pictures and draws one frame, either from a single picture
 * split into equal columns or from four quarter pictures of 32 frames each. Each file-based test
 * writes PNGs into a temporary folder, loads a strip from them and paints one frame with
 * nearest-neighbour resampling. This keeps drawn pixels equal to the exact colours the pictures
 * were filled with. Because frameColour gives each quarter and column its own colour, a drawn
 * pixel shows which picture and column were used.
 */
#include "EditorTestHelpers.h"
#include "editor/FilmStrip.h"

#include <gtest/gtest.h>

using tindra::FilmStrip;
using namespace tindra::test;

namespace
{
// The colour of frame `column` in quarter `quarter` (0-based) of the test strips.
juce::Colour frameColour(int quarter, int column)
{
    // Red steps by 60 per quarter and green by 8 per column, with blue fixed at 200. For example,
    // quarter 1, column 31 is (80, 248, 200), and all 128 quarter-and-column pairs differ.
    return juce::Colour::fromRGB(juce::uint8(20 + 60 * quarter), juce::uint8(8 * column), 200);
}

// A picture of `frames` solid frames, each frameWidth x frameHeight, coloured by frameColour.
juce::Image stripPicture(int quarter, int frames, int frameWidth, int frameHeight)
{
    // The image starts transparent, and each column is then filled solid.
    juce::Image image(juce::Image::ARGB, frames * frameWidth, frameHeight, true);
    for (int column = 0; column < frames; ++column)
        image.clear({column * frameWidth, 0, frameWidth, frameHeight}, frameColour(quarter, column));
    return image;
}

// Draws one frame of the strip into a transparent canvas, nearest-neighbour, so that pixels keep their
// exact colours.
juce::Image drawn(const FilmStrip& strip, int frame, juce::Rectangle<float> area, int width, int height)
{
    juce::Image canvas(juce::Image::ARGB, width, height, true);
    juce::Graphics g(canvas);
    // Smoothing would blend neighbouring frames at the edges, and the exact-colour checks would
    // fail.
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    strip.drawFrame(g, frame, area);
    return canvas;
}

bool isBlank(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() != 0)
                return false;
    return true;
}

class FilmStripFiles : public ::testing::Test
{
protected:
    // Quarter q is written as baseName_q<q>.png with 32 frames of 2 x 2 pixels. Its colours use q
    // - 1, so file names count quarters from 1 while frameColour counts from 0.
    void writeQuarters(const juce::String& baseName, std::initializer_list<int> quarters)
    {
        for (int q : quarters)
            writePng(stripPicture(q - 1, 32, 2, 2),
                     folder.get().getChildFile(baseName + "_q" + juce::String(q) + ".png"));
    }

    TemporaryFolder folder;
};
} // namespace

TEST_F(FilmStripFiles, QuarterStripClampsTheFrameAndPicksQuarterAndColumn)
{
    writeQuarters("Knob_filmstrip", {1, 2, 3, 4});
    FilmStrip strip;
    strip.loadQuarters(folder.get(), "Knob_filmstrip");
    EXPECT_TRUE(strip.multiImage);
    EXPECT_EQ(strip.frameCount, 128);
    EXPECT_EQ(strip.frameWidth, 2);
    EXPECT_EQ(strip.frameHeight, 2);

    struct Case
    {
        int frame, quarter, column;
    };
    // Quarter frames count from 1 and are clamped to 1..128. Frame f shows quarter (f - 1) / 32
    // and column (f - 1) % 32: frame 33 gives quarter 1, column 0, while 0 and -5 clamp to frame 1
    // and 129 clamps to 128.
    const Case cases[] = {{0, 0, 0},    {-5, 0, 0},   {1, 0, 0},    {2, 0, 1},   {32, 0, 31},
                          {33, 1, 0},   {64, 1, 31},  {65, 2, 0},   {96, 2, 31}, {97, 3, 0},
                          {128, 3, 31}, {129, 3, 31}, {1000, 3, 31}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.frame);
        // The 2 x 2 frame is drawn at twice its size. (1, 1) comes from its top-left source pixel
        // and (2, 2) from its bottom-right one.
        const auto canvas = drawn(strip, c.frame, {0, 0, 4, 4}, 4, 4);
        EXPECT_EQ(canvas.getPixelAt(1, 1), frameColour(c.quarter, c.column));
        EXPECT_EQ(canvas.getPixelAt(2, 2), frameColour(c.quarter, c.column));
    }
}

TEST_F(FilmStripFiles, SingleImageStripClampsTheFrameIntoItsColumns)
{
    writePng(stripPicture(0, 3, 4, 3), folder.get().getChildFile("Btn_filmstrip.png"));
    FilmStrip strip;
    strip.load(folder.get(), "Btn_filmstrip.png", 3);
    EXPECT_FALSE(strip.multiImage);
    EXPECT_EQ(strip.frameCount, 3);
    EXPECT_EQ(strip.frameWidth, 4);
    EXPECT_EQ(strip.frameHeight, 3);

    // A single picture counts frames from 0, clamped to 0 .. frameCount - 1. So -1 shows column 0,
    // while 3 and 7 both show column 2.
    const std::pair<int, int> frameToColumn[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {7, 2}};
    for (const auto& [frame, column] : frameToColumn)
    {
        SCOPED_TRACE(frame);
        EXPECT_EQ(drawn(strip, frame, {0, 0, 4, 3}, 4, 3).getPixelAt(2, 1), frameColour(0, column));
    }
}

TEST_F(FilmStripFiles, FrameWidthDropsTheRemainderAndTheLastColumnIsNeverDrawn)
{
    // Every pixel column of a 400-pixel picture has its own colour.
    juce::Image picture(juce::Image::ARGB, 400, 1, true);
    // Red holds the low byte of x and green its high byte, so all 400 pixel columns differ.
    for (int x = 0; x < 400; ++x)
        picture.setPixelAt(x, 0, juce::Colour::fromRGB(juce::uint8(x & 0xff), juce::uint8(x >> 8), 77));
    writePng(picture, folder.get().getChildFile("Wide_filmstrip.png"));

    FilmStrip strip;
    strip.load(folder.get(), "Wide_filmstrip.png", 3);
    // 400 / 3 is 133 with 1 left over. Frame f covers x = 133f .. 133f + 132, so x = 399 belongs
    // to no frame.
    ASSERT_EQ(strip.frameWidth, 133);

    for (int frame = 0; frame < 3; ++frame)
    {
        const auto canvas = drawn(strip, frame, {0, 0, 133, 1}, 133, 1);
        for (int x = 0; x < 133; ++x)
            ASSERT_EQ(canvas.getPixelAt(x, 0), picture.getPixelAt(frame * 133 + x, 0)) << frame << " " << x;
    }
}

TEST_F(FilmStripFiles, FrameIsStretchedOverItsAreaWidthAndHeightIndependently)
{
    // One 10 x 10 frame: red on the left half, blue on the right half.
    juce::Image picture = solidImage(10, 10, juce::Colours::red);
    picture.clear({5, 0, 5, 10}, juce::Colours::blue);
    writePng(picture, folder.get().getChildFile("Half_filmstrip.png"));

    FilmStrip strip;
    strip.load(folder.get(), "Half_filmstrip.png", 1);
    // The 20 x 10 area starts at (2, 1). The 10 x 10 frame is doubled across but keeps its height,
    // so red fills x 2..11 and blue fills x 12..21.
    const auto canvas = drawn(strip, 0, {2, 1, 20, 10}, 24, 12);

    EXPECT_EQ(canvas.getPixelAt(2, 1), juce::Colours::red);
    EXPECT_EQ(canvas.getPixelAt(11, 10), juce::Colours::red);
    EXPECT_EQ(canvas.getPixelAt(12, 1), juce::Colours::blue);
    EXPECT_EQ(canvas.getPixelAt(21, 10), juce::Colours::blue);
    // Nothing outside the area.
    EXPECT_EQ(canvas.getPixelAt(1, 5).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(22, 5).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(10, 0).getAlpha(), 0);
    EXPECT_EQ(canvas.getPixelAt(10, 11).getAlpha(), 0);
}

TEST_F(FilmStripFiles, MissingOrUnusablePicturesDrawNothing)
{
    writeQuarters("NoFirst_filmstrip", {2, 3, 4});
    writeQuarters("NoThird_filmstrip", {1, 2, 4});
    writePng(stripPicture(0, 1, 2, 2), folder.get().getChildFile("Narrow_filmstrip.png"));
    folder.get().getChildFile("Broken_filmstrip.png").replaceWithText("not a picture");

    FilmStrip missing, broken, narrow, noFirst, noThird;
    missing.load(folder.get(), "Missing_filmstrip.png", 3);
    broken.load(folder.get(), "Broken_filmstrip.png", 3);
    // 2 / 3 gives a frame width of 0, which draws like a missing picture.
    narrow.load(folder.get(), "Narrow_filmstrip.png", 3); // 2 pixels wide for 3 frames
    noFirst.loadQuarters(folder.get(), "NoFirst_filmstrip");
    noThird.loadQuarters(folder.get(), "NoThird_filmstrip");

    // noFirst is in this list but noThird is not: without the first quarter, the whole strip has
    // no frame width.
    for (const auto* strip : {&missing, &broken, &narrow, &noFirst})
    {
        EXPECT_EQ(strip->frameWidth, 0);
        for (int frame : {0, 1, 40, 128})
            EXPECT_TRUE(isBlank(drawn(*strip, frame, {0, 0, 4, 4}, 4, 4))) << frame;
    }
    EXPECT_EQ(missing.frameHeight, 0);
    // Even with no usable size, the quarter strip keeps its count of 128.
    EXPECT_EQ(noFirst.frameCount, 128);

    // Without its third picture a quarter strip still draws the frames of the other three.
    EXPECT_TRUE(isBlank(drawn(noThird, 65, {0, 0, 4, 4}, 4, 4)));
    EXPECT_TRUE(isBlank(drawn(noThird, 96, {0, 0, 4, 4}, 4, 4)));
    // Frames 64 and 97 sit on either side of the missing quarter and still draw.
    EXPECT_EQ(drawn(noThird, 64, {0, 0, 4, 4}, 4, 4).getPixelAt(1, 1), frameColour(1, 31));
    EXPECT_EQ(drawn(noThird, 97, {0, 0, 4, 4}, 4, 4).getPixelAt(1, 1), frameColour(3, 0));
}

TEST_F(FilmStripFiles, PicturesComeFromTheImageCache)
{
    writePng(stripPicture(0, 2, 3, 3), folder.get().getChildFile("Shared_filmstrip.png"));

    FilmStrip first, second;
    first.load(folder.get(), "Shared_filmstrip.png", 2);
    second.load(folder.get(), "Shared_filmstrip.png", 2);
    ASSERT_TRUE(first.images[0].isValid());
    // One decoded copy, shared by both strips.
    EXPECT_EQ(first.images[0].getPixelData(), second.images[0].getPixelData());

    // A picture that was missing is looked for again: a failed read is not cached.
    const auto late = folder.get().getChildFile("Late.png");
    // The lookup gives a null image before the file exists, and the same lookup must find the
    // picture once it is written.
    EXPECT_TRUE(FilmStrip::loadImage(folder.get(), "Late.png").isNull());
    writePng(solidImage(4, 4, juce::Colours::green), late);
    EXPECT_TRUE(FilmStrip::loadImage(folder.get(), "Late.png").isValid());
}

TEST(FilmStrip, NewStripIsEmptyAndDrawsNothing)
{
    FilmStrip strip;
    EXPECT_FALSE(strip.multiImage);
    EXPECT_EQ(strip.frameCount, 0);
    EXPECT_EQ(strip.frameWidth, 0);
    EXPECT_EQ(strip.frameHeight, 0);
    for (const auto& image : strip.images)
        EXPECT_TRUE(image.isNull());
    // With no pictures and all sizes zero, drawing leaves the canvas transparent.
    EXPECT_TRUE(isBlank(drawn(strip, 0, {0, 0, 4, 4}, 4, 4)));
}
