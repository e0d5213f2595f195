/*
 * Tests of the curve display's painting and of CurveAreaLayer. Most tests set filters through the
 * fixture, paint the display into an image and probe single pixels. The probes are compared with
 * plotBackground or sorted by isTinted, isWhite and greenestRow, and nearGainLine skips the grid
 * rows so that only the drawing under test is judged. The spectrum tests first fill the
 * processor's analyser ring and call timerCallback by hand, so each tick happens exactly when the
 * test asks for it.
 */
#include "CurveDisplayTestHelpers.h"
#include "TestHelpers.h"
#include "editor/CurveAreaLayer.h"
#include "tests/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace tindra::test;
using tindra::FilterPoint;
using tindra::FilterType;

namespace
{
const juce::Colour plotBackground{0xff090b0eu};

// Fills the analyser ring with a sine that sits exactly on bin 64 (1500 Hz at 48 kHz).
void writeBin64Sine(SpectrumAnalyser& analyser, float amplitude)
{
    // The ring holds exactly 64 whole cycles, so its end joins its start without a jump. With 1024
    // levels coming from the ring, 1500 Hz at 48 kHz is bin 64.
    for (int k = 0; k < SpectrumAnalyser::size; ++k)
        analyser.ring[size_t(k)].store(
            amplitude * float(std::sin(twoPi * 64.0 * double(k) / double(SpectrumAnalyser::size))));
    // Because the cycles are whole, putting the write position at 0 still leaves a continuous
    // sine, wherever the read starts.
    analyser.writeIndex.store(0);
}

// The row of a column where the drawing is greenest: the total response line, which is the only opaque
// green there.
int greenestRow(const juce::Image& image, int x)
{
    // Starts at -1 so the first row scanned always wins. The strict > below keeps the topmost row
    // when two rows are equally green.
    int best = 0, bestGreen = -1;
    for (int y = 1; y < image.getHeight() - 1; ++y)
        if (const int green = image.getPixelAt(x, y).getGreen(); green > bestGreen)
        {
            bestGreen = green;
            best = y;
        }
    return best;
}

bool isTinted(juce::Colour c)
{
    // Counts as tinted only if green is more than 12 above the background's green and more than 12
    // above the pixel's own red. A grey or red pixel fails either way.
    return c.getGreen() > plotBackground.getGreen() + 12 && c.getGreen() > c.getRed() + 12;
}

bool isWhite(juce::Colour c)
{
    return c.getRed() > 235 && c.getGreen() > 235 && c.getBlue() > 235;
}

// The rows on which the gain grid lies (every 6 dB) and their neighbours, which the grid may touch.
bool nearGainLine(int y)
{
    // A grid row lies at 241 - 10 * gain, so 10 px per dB. For example, +24 dB is row 1, 0 dB is
    // row 241 and -24 dB is row 481.
    for (int gain = -24; gain <= 24; gain += 6)
        if (std::abs(y - int(241.0f - 10.0f * float(gain))) <= 1)
            return true;
    return false;
}
} // namespace

TEST_F(CurveDisplayTest, SpectrumFallsByAThirdOfTheGapPerTickAndRisesAtOnce)
{
    EXPECT_TRUE(display->getSpectrumLevels().empty()) << "nothing before the first tick";

    // Amplitude 1 reads 0 dB, and 1e-5 reads 20 * log10(1e-5) = -100 dB.
    writeBin64Sine(processor.analyser, 1.0f); // reads 0 dB
    display->timerCallback();
    ASSERT_EQ(display->getSpectrumLevels().size(), 1024u);
    EXPECT_NEAR(display->getSpectrumLevels()[64], 0.0f, 0.05f);

    writeBin64Sine(processor.analyser, 1.0e-5f); // reads -100 dB
    display->timerCallback();
    // A falling level moves 35% of the remaining gap per tick. From 0 toward -100 the first step
    // is 0 - 0.35 * 100 = -35.
    EXPECT_NEAR(display->getSpectrumLevels()[64], -35.0f, 0.05f);
    display->timerCallback();
    // The next step is -35 - 0.35 * 65 = -57.75.
    EXPECT_NEAR(display->getSpectrumLevels()[64], -57.75f, 0.05f);

    writeBin64Sine(processor.analyser, 0.5f); // reads -6.02 dB
    display->timerCallback();
    // A rising level is taken at once, jumping from -57.75 straight to -6.02 with no smoothing.
    EXPECT_NEAR(display->getSpectrumLevels()[64], -6.02f, 0.05f);
}

TEST_F(CurveDisplayTest, SpectrumFillsUpToItsLevelAndSilenceLeavesThePlotDark)
{
    switchAllOff();
    const int column = juce::roundToInt(expectedX(1500.0f));
    const auto bottomRowsTinted = [&](const juce::Image& image)
    {
        int tinted = 0;
        // Looks down the 1500 Hz column over rows 400 to 469, which is about -16 to -23 dB. A
        // level of 0 dB there should tint more than 50 of these rows.
        for (int y = 400; y < 470; ++y)
            if (!nearGainLine(y))
                tinted += image.getPixelAt(column, y).getGreen() > plotBackground.getGreen() ? 1 : 0;
        return tinted;
    };

    EXPECT_EQ(bottomRowsTinted(paint()), 0) << "before the first tick";

    display->timerCallback(); // a silent ring: -120 dB lies on the bottom edge
    EXPECT_EQ(bottomRowsTinted(paint()), 0);

    writeBin64Sine(processor.analyser, 1.0f);
    display->timerCallback();
    EXPECT_GT(bottomRowsTinted(paint()), 50);
}

TEST_F(CurveDisplayTest, TotalResponseFollowsAShelfAndIsFlattenedAtThePlotEdges)
{
    // A high shelf at 100 Hz reaches its gain well before 5 kHz; beyond +-24 dB the line is pinned.
    for (const float gain : {0.0f, 12.0f, -12.0f, 30.0f, -30.0f})
    {
        switchAllOff();
        setFilter(0, FilterType::highShelf, {{100.0f, gain, 0.707f}});
        const auto image = paint();
        const float expected = expectedY(juce::jlimit(-24.0f, 24.0f, gain));
        // These columns lie on the log axis at 200 px per decade, at about 4 to 8 kHz, where the
        // shelf has reached its full gain. The 0.5 moves the row index to the pixel's centre.
        // Gains of 30 and -30 dB are expected at the +24 and -24 dB edges.
        for (const int x : {461, 481, 501, 521})
            EXPECT_NEAR(float(greenestRow(image, x)) + 0.5f, expected, 1.5f) << gain << " at " << x;
    }
}

TEST_F(CurveDisplayTest, BellAtZeroDbLeavesTheTotalFlatAndShadesNothing)
{
    switchAllOff();
    setFilter(0, FilterType::bell, {{middleFrequency, 0.0f, 1.0f}});
    auto image = paint();
    for (const int x : {40, 150, 270, 330, 450, 590})
    {
        EXPECT_NEAR(float(greenestRow(image, x)) + 0.5f, zeroDbY, 1.5f) << x;
        // No analyser tick has run, so no spectrum is drawn. Away from the 0 dB line and the grid,
        // every pixel must stay exactly the background.
        for (int y = 30; y < 460; ++y)
        {
            if (std::abs(y - int(zeroDbY)) > 3 && !nearGainLine(y))
            {
                ASSERT_EQ(image.getPixelAt(x, y), plotBackground) << x << ", " << y;
            }
        }
    }

    // The same bell at +12 dB does shade the rows between its curve and the 0 dB line.
    setFilter(0, FilterType::bell, {{middleFrequency, 12.0f, 1.0f}});
    image = paint();
    // Row 200 is about +4 dB, just right of the middle frequency. It lies between the +12 dB bell
    // and the 0 dB line.
    EXPECT_TRUE(isTinted(image.getPixelAt(321, 200)));
}

TEST_F(CurveDisplayTest, BoostsShadeBelowTheirCurveAndCutsAboveFadingTowardZeroDb)
{
    struct Case
    {
        float gain;
        int nearCurve, nearZero; // rows inside the area, by the curve and by the 0 dB line
        int outsideFrom, outsideTo;
    };
    const int x = 521; // about 8.5 kHz, on the shelf's plateau
    // The +12 dB shelf's plateau sits on row 121. Row 126 is just inside the shade, row 232 is
    // near 0 dB, and rows 70 to 112 lie above the curve and must stay clear. The cut case mirrors
    // this below row 241.
    for (const auto& c : {Case{12.0f, 126, 232, 70, 112}, Case{-12.0f, 356, 250, 370, 412}})
    {
        switchAllOff();
        setFilter(0, FilterType::highShelf, {{100.0f, c.gain, 0.707f}});
        // Filter 5 is off, so filter 0 is shaded at its plain, unselected brightness.
        display->selectedFilter = 5;
        const auto image = paint();

        const auto byCurve = image.getPixelAt(x, c.nearCurve), byZero = image.getPixelAt(x, c.nearZero);
        EXPECT_TRUE(isTinted(byCurve)) << c.gain;
        EXPECT_GT(byCurve.getGreen(), byZero.getGreen() + 10) << "the shade fades toward 0 dB";
        for (int y = c.outsideFrom; y <= c.outsideTo; ++y)
        {
            if (!nearGainLine(y))
            {
                EXPECT_EQ(image.getPixelAt(x, y), plotBackground) << c.gain << " row " << y;
            }
        }
    }
}

TEST_F(CurveDisplayTest, SelectedFilterIsShadedBrighter)
{
    switchAllOff();
    setFilter(0, FilterType::highShelf, {{100.0f, 12.0f, 0.707f}});

    display->selectedFilter = 0;
    // Row 140 is about +10 dB, inside the +12 dB shelf's shaded area.
    const auto selected = paint().getPixelAt(521, 140);
    display->selectedFilter = 1;
    const auto other = paint().getPixelAt(521, 140);
    display->selectedFilter = 7; // switched off: nothing is drawn brighter
    const auto offSelected = paint().getPixelAt(521, 140);

    EXPECT_GT(selected.getGreen(), other.getGreen() + 15);
    EXPECT_GT(selected.getRed(), other.getRed() + 15);
    EXPECT_EQ(offSelected, other);
}

TEST_F(CurveDisplayTest, HandlesMarkTheFirstPointWithGainShownOnlyForBellAndShelves)
{
    switchAllOff();
    setFilter(0, FilterType::lowPass,
              {{200.0f, 12.0f, 1.0f}, {2000.0f, -12.0f, 1.0f}}); // low pass: gain has no meaning
    setFilter(1, FilterType::bell, {{2000.0f, 30.0f, 1.0f}});    // bell beyond the plot
    setFilter(2, FilterType::lowShelf, {{60.0f, -9.0f, 1.0f}});  // low shelf
    paint();

    const auto& handles = display->getHandles();
    ASSERT_EQ(handles.size(), 3u);
    // A low pass handle stays on the 0 dB row whatever gain is stored. The +30 dB bell's handle is
    // pinned to the +24 dB row.
    EXPECT_EQ(handles[0].y, zeroDbY);
    EXPECT_FALSE(handles[0].gainEditable);
    EXPECT_EQ(handles[1].y, expectedY(24.0f));
    EXPECT_TRUE(handles[1].gainEditable);
    EXPECT_NEAR(handles[2].y, expectedY(-9.0f), 1.0e-3f);
    EXPECT_NEAR(handles[2].x, expectedX(60.0f), 1.0e-3f);
}

TEST_F(CurveDisplayTest, GlowFollowsTheMorphPositionWhileTheHandleStaysOnTheFirstPoint)
{
    switchAllOff();
    setFilter(0, FilterType::bell, {{200.0f, 12.0f, 1.0f}, {2000.0f, -12.0f, 1.0f}});
    // Morph 0.5 between 200 Hz at +12 dB (x 201) and 2000 Hz at -12 dB (x 401) lands halfway along
    // the log axis at x 301 and 0 dB, row 241. The last point itself is at row 241 + 120 = 361.
    const juce::Point<int> middle{301, 241}, last{401, 361};

    processor.currentMorphPosition.store(0.5f);
    auto image = paint();
    EXPECT_TRUE(isWhite(image.getPixelAt(middle.x, middle.y)));
    EXPECT_FALSE(isWhite(image.getPixelAt(last.x, last.y)));
    EXPECT_NEAR(display->getHandles()[0].x, 201.0f, 1.0e-3f);

    processor.currentMorphPosition.store(1.0f);
    image = paint();
    EXPECT_TRUE(isWhite(image.getPixelAt(last.x, last.y)));
    EXPECT_FALSE(isWhite(image.getPixelAt(middle.x, middle.y)));
    EXPECT_NEAR(display->getHandles()[0].x, 201.0f, 1.0e-3f);

    // A single point: the glow rings the handle, whose number stays on top and readable.
    setFilter(0, FilterType::bell, {{middleFrequency, 0.0f, 1.0f}});
    image = paint();
    EXPECT_FALSE(isWhite(image.getPixelAt(middle.x, middle.y)));
    // The handle's centre shows its number, not glow white.
    EXPECT_GT(image.getPixelAt(middle.x + 8, middle.y - 3).getBlue(), 60);
}

TEST_F(CurveDisplayTest, MorphLabelRoundsHalvesToTheEvenPercent)
{
    switchAllOff();
    // Every filter is off, so the morph label is the only thing that changes with the morph
    // position, and the whole image can be compared.
    const auto at = [this](float morph)
    {
        processor.currentMorphPosition.store(morph);
        return paint();
    };
    const auto same = [](const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return false;
        return true;
    };

    // 0.125 becomes 12.5%, which rounds to the even 12. 0.996 rounds up to 100, while 0.994 gives
    // 99 and must differ.
    EXPECT_TRUE(same(at(0.125f), at(0.12f))) << "12.5 % is labelled 12 %";
    EXPECT_FALSE(same(at(0.125f), at(0.13f)));
    EXPECT_TRUE(same(at(1.0f), at(0.996f)));
    EXPECT_FALSE(same(at(1.0f), at(0.994f)));
}

TEST_F(CurveDisplayTest, FreehandPathIsDrawnWhileTheStrokeIsUnderWay)
{
    switchAllOff();
    setFilter(0, FilterType::bell, {{middleFrequency, 0.0f, 1.0f}});
    EXPECT_EQ(paint().getPixelAt(450, 100), plotBackground);

    // Pressing 15 px below the handle falls within the drawing band rather than the point-drag
    // band.
    display->mouseDown(mouseAt(*display, {middleX, zeroDbY + 15.0f}));
    display->mouseDrag(mouseAt(*display, {380.0f, 170.0f}));
    display->mouseDrag(mouseAt(*display, {450.0f, 100.0f}));
    const auto drawing = paint();
    EXPECT_TRUE(isTinted(drawing.getPixelAt(450, 100))) << "the pen";
    // Row 135 at x 415 is the midpoint of the segment from (380, 170) to (450, 100).
    EXPECT_TRUE(isTinted(drawing.getPixelAt(415, 135))) << "the stroke";
    display->mouseUp(mouseAt(*display, {450.0f, 100.0f}));
}

TEST_F(CurveDisplayTest, StoredPointsOutsideEveryRangeStillDrawWithFiniteHandles)
{
    switchAllOff();
    // Covers a NaN gain, zero and negative frequencies, a huge gain and zero or NaN Q. Each must
    // still give a finite handle.
    setFilter(0, FilterType::bell, {{0.0f, std::nanf(""), 1.0f}, {-5.0f, 1.0e30f, 0.0f}});
    setFilter(1, FilterType::bell, {{std::nanf(""), 3.0f, std::nanf("")}});
    paint();
    ASSERT_EQ(display->getHandles().size(), 2u);
    for (const auto& h : display->getHandles())
    {
        EXPECT_TRUE(std::isfinite(h.x));
        EXPECT_TRUE(std::isfinite(h.y));
    }
}

TEST_F(CurveDisplayTest, ScaledContextDrawsTheSameAreasStraightIntoTheContext)
{
    switchAllOff();
    setFilter(0, FilterType::highShelf, {{100.0f, 12.0f, 0.707f}});
    const auto single = paint(1.0f).getPixelAt(521, 160);
    // At scale 2 the same plot pixel lies at doubled coordinates. The shade should match within 6
    // levels of green.
    const auto doubled = paint(2.0f).getPixelAt(2 * 521, 2 * 160);
    EXPECT_TRUE(isTinted(doubled));
    EXPECT_NEAR(doubled.getGreen(), single.getGreen(), 6);
}

TEST_F(CurveDisplayTest, APaintAllocatesNothingPerColumn)
{
    for (int i = 0; i < 20; ++i)
        setFilter(i, allFilterTypes[i % numFilterTypes],
                  {{40.0f * float(i + 1), 6.0f, 1.0f}, {60.0f * float(i + 1), -6.0f, 2.0f}});
    writeBin64Sine(processor.analyser, 0.5f);
    display->timerCallback();

    const auto allocationsOfAPaintAt = [this](int width)
    {
        display->setSize(width, 482);
        juce::Image image(juce::Image::ARGB, width, 482, true);
        // Three warm-up paints let any reusable buffers grow to their full size, so only the
        // fourth paint is counted.
        for (int warmUp = 0; warmUp < 3; ++warmUp)
        {
            juce::Graphics g(image);
            display->paint(g);
        }
        juce::Graphics g(image);
        ScopedAllocationCount count;
        display->paint(g);
        return count.allocations();
    };

    // Both heights are 482, the 480 px plot plus its 1 px frame on each side. Only the width
    // changes.
    const long narrow = allocationsOfAPaintAt(602), wide = allocationsOfAPaintAt(1802);
    // Each of the 1801 columns of the wide display is one more vertex of every curve: an allocation per
    // column would add thousands.
    EXPECT_LE(wide, narrow + 10) << narrow << " allocations at 602 px, " << wide << " at 1802 px";
    EXPECT_LT(wide, 1800);
}

// The layer composes areas as JUCE's own gradient fill draws them, within rounding.
TEST(CurveAreaLayer, MatchesJuceGradientFills)
{
    struct Case
    {
        juce::Colour colour;
        float alpha, fadeFrom, fadeTo;
    };
    juce::Path boost, cut;
    boost.startNewSubPath(0.0f, 150.0f);
    cut.startNewSubPath(0.0f, 150.0f);
    for (int x = 0; x <= 300; ++x)
    {
        // A Gaussian bump 120 px high centred at x 150. The boost peaks at row 30, and the cut,
        // scaled by 0.8, reaches row 246.
        const float bump = 120.0f * std::exp(-float((x - 150) * (x - 150)) / 1500.0f);
        boost.lineTo(float(x), 150.0f - bump);
        cut.lineTo(float(x), 150.0f + 0.8f * bump);
    }
    for (auto* p : {&boost, &cut})
    {
        // Each path is closed back along the 150 baseline, so its area lies between the bump and
        // that line.
        p->lineTo(300.0f, 150.0f);
        p->closeSubPath();
    }

    const juce::Colour green{0xff5ec96eu};
    for (const auto& [path, c] :
         {std::pair<const juce::Path*, Case>{&boost, {green, 0.3f, 30.0f, 126.0f}},
          std::pair<const juce::Path*, Case>{&cut, {green.brighter(0.35f), 0.55f, 246.0f, 150.0f}}})
    {
        juce::Image expected(juce::Image::ARGB, 300, 300, true), actual(juce::Image::ARGB, 300, 300, true);
        {
            juce::Graphics g(expected);
            g.fillAll(plotBackground);
            g.setGradientFill(juce::ColourGradient(c.colour.withAlpha(c.alpha), 150.0f, c.fadeFrom,
                                                   c.colour.withAlpha(0.0f), 150.0f, c.fadeTo, false));
            g.fillPath(*path);
        }
        {
            juce::Graphics g(actual);
            g.fillAll(plotBackground);
            tindra::CurveAreaLayer layer;
            layer.begin(300, 300);
            layer.addArea(*path, {}, c.colour, c.alpha, c.fadeFrom, c.fadeTo);
            layer.drawTo(g, {0, 0});
        }

        int worst = 0, tintedPixels = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
            {
                const auto a = expected.getPixelAt(x, y), b = actual.getPixelAt(x, y);
                worst =
                    std::max({worst, std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                              std::abs(a.getBlue() - b.getBlue())});
                // Counting tinted pixels makes sure that enough area was actually drawn to be
                // compared.
                tintedPixels += a != plotBackground ? 1 : 0;
            }
        EXPECT_LE(worst, 3);
        EXPECT_GT(tintedPixels, 5000);
    }
}
