/*
 * Table-driven tests for the processor's filter edits. Each EditCase runs on a fresh processor:
 * setUp, then the edit. The test compares the snapshot pointer before and after to tell whether
 * the edit published, and requires an unchanged tree when it did not. check then inspects the tree
 * and the new snapshot. A last test covers getFilterPointAtMorph, which reads the published
 * snapshot.
 */
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tindra;
using namespace tindra::test;

namespace
{
using Snapshot = std::shared_ptr<const std::vector<FilterDef>>;

// The stored points of one filter, read back from "PATHS".
std::vector<FilterPoint> storedPoints(HFTindraAudioProcessor& p, int filter)
{
    // Values are read as double and narrowed to float, so stored floats compare exactly. Children
    // that are not points are skipped.
    std::vector<FilterPoint> points;
    for (const auto& node : p.paths.getChild(filter))
        if (node.hasType(PathIds::point))
            points.push_back({float(double(node.getProperty(PathIds::freq))),
                              float(double(node.getProperty(PathIds::gain))),
                              float(double(node.getProperty(PathIds::q)))});
    return points;
}

std::vector<float> gains(const std::vector<FilterPoint>& points)
{
    std::vector<float> result;
    for (const auto& point : points)
        result.push_back(point.gain);
    return result;
}

std::vector<float> qs(const std::vector<FilterPoint>& points)
{
    std::vector<float> result;
    for (const auto& point : points)
        result.push_back(point.q);
    return result;
}

// Point k has frequency 20 + k, so index 2 is 22 Hz and index 95 is 115 Hz.
std::vector<FilterPoint> manyPoints(int count)
{
    std::vector<FilterPoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({20.0f + float(i), 0.0f, 1.0f});
    return points;
}

struct EditCase
{
    // setUp runs before the snapshot and tree are captured, so its own publications do not count
    // toward publishes.
    const char* name;
    std::function<void(HFTindraAudioProcessor&)> setUp;
    std::function<void(HFTindraAudioProcessor&)> edit;
    bool publishes;
    std::function<void(HFTindraAudioProcessor&)> check;
};

// Lets googletest print a case by its name.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

// Builds a setUp step that only sets the morph position.
const auto atMorph = [](float morph) { return [morph](auto& p) { p.currentMorphPosition.store(morph); }; };
const auto none = [](auto&) {};

// Every case starts from the default filter set with the morph position at 0. "publishes" says whether
// the edit swapped in a new snapshot; "check" looks at the tree and the new snapshot.
const EditCase editCases[] = {
    {"enable index 20 does nothing", none, [](auto& p) { p.setFilterEnabled(20, true); }, false, none},
    {"enable index -1 does nothing", none, [](auto& p) { p.setFilterEnabled(-1, true); }, false, none},
    {"enable index 19 switches filter 20", none, [](auto& p) { p.setFilterEnabled(19, true); }, true,
     [](auto& p) { EXPECT_TRUE((*std::atomic_load(&p.filterDefs))[19].on); }},
    {"analog off", none, [](auto& p) { p.setFilterAnalog(0, false); }, true,
     [](auto& p) { EXPECT_FALSE(bool(p.paths.getChild(0).getProperty(PathIds::analog))); }},
    {"type 9 is stored as given", none, [](auto& p) { p.setFilterType(2, 9); }, true,
     [](auto& p) { EXPECT_EQ((*std::atomic_load(&p.filterDefs))[2].type, 9); }},
    {"gain +30 clamps the target and every point",
     [](auto& p) {
         // At morph 0 the reference gain is 3 dB and the target of 30 clamps to 24, an offset of
         // 21. That gives 3 + 21 = 24 and 20 + 21 = 41, which clamps to 24.
         p.setFilterPoints(4, {{100.0f, 3.0f, 1.0f}, {200.0f, 20.0f, 1.0f}});
     },
     [](auto& p) { p.setFilterGain(4, 30.0f); }, true,
     [](auto& p) {
         EXPECT_EQ(gains(storedPoints(p, 4)), std::vector<float>({24.0f, 24.0f}));
     }},
    {"gain moves the whole path by one amount", atMorph(0.5f), [](auto& p) { p.setFilterGain(0, 2.5f); },
     true,
     [](auto& p)
     {
         // Filter 0's default gains are 3 and -4, so at morph 0.5 the gain is -0.5. A target of
         // 2.5 adds 3 to both points: 6 and -1.
         EXPECT_EQ(gains(storedPoints(p, 0)), std::vector<float>({6.0f, -1.0f}));
         EXPECT_FLOAT_EQ(p.getFilterPointAtMorph(0).gain, 2.5f);
     }},
    {"gain NaN is ignored", none, [](auto& p) { p.setFilterGain(0, notANumber); }, false, none},
    {"gain on a point stored as NaN takes the target",
     [](auto& p) {
         // The NaN gain is written with moveFilterPoint, which stores points unclamped.
         p.moveFilterPoint(1, 0, {80.0f, notANumber, 0.7f});
     },
     [](auto& p) { p.setFilterGain(1, -5.0f); }, true,
     [](auto& p) { EXPECT_EQ(gains(storedPoints(p, 1)), std::vector<float>({-5.0f})); }},
    {"gain on a filter without points still publishes",
     [](auto& p) { p.paths.getChild(5).removeAllChildren(nullptr); },
     [](auto& p) { p.setFilterGain(5, 3.0f); }, true,
     [](auto& p) { EXPECT_EQ(p.paths.getChild(5).getNumChildren(), 0); }},
    {"gain skips children that are not points",
     [](auto& p) { p.paths.getChild(1).appendChild(juce::ValueTree("NOTE"), nullptr); },
     [](auto& p) { p.setFilterGain(1, 6.0f); }, true,
     [](auto& p)
     {
         // The NOTE node is child 1 and receives no gain property.
         EXPECT_FALSE(p.paths.getChild(1).getChild(1).hasProperty(PathIds::gain));
         EXPECT_EQ(gains(storedPoints(p, 1)), std::vector<float>({6.0f}));
     }},
    {"Q with reference 0 uses ratio 1 and clamps",
     [](auto& p) {
         // The reference Q of 0 gives no usable ratio, so the stored Q stays 0 and is then raised
         // to the 0.1 floor.
         p.setFilterPoints(6, {{500.0f, 0.0f, 0.0f}});
     },
     [](auto& p) { p.setFilterQ(6, 5.0f); }, true,
     [](auto& p) { EXPECT_EQ(qs(storedPoints(p, 6)), std::vector<float>({0.1f})); }},
    {"Q scales the whole path by one ratio",
     [](auto& p)
     {
         // At morph 0.5 the reference Q is sqrt(1 * 4) = 2, so a target of 4 doubles both points
         // to 2 and 8.
         p.setFilterPoints(0, {{100.0f, 0.0f, 1.0f}, {200.0f, 0.0f, 4.0f}});
         p.currentMorphPosition.store(0.5f);
     },
     [](auto& p) { p.setFilterQ(0, 4.0f); }, true,
     [](auto& p) {
         EXPECT_EQ(qs(storedPoints(p, 0)), std::vector<float>({2.0f, 8.0f}));
     }},
    {"Q request 100 clamps to 18", none, [](auto& p) { p.setFilterQ(1, 100.0f); }, true,
     [](auto& p) { EXPECT_FLOAT_EQ(qs(storedPoints(p, 1))[0], 18.0f); }},
    {"Q NaN is ignored", none, [](auto& p) { p.setFilterQ(0, notANumber); }, false, none},
    {"points: 150 keep the first 96", none, [](auto& p) { p.setFilterPoints(3, manyPoints(150)); }, true,
     [](auto& p)
     {
         // Only the first 96 points are stored, and the last one is manyPoints index 95, at 115
         // Hz.
         const auto stored = storedPoints(p, 3);
         ASSERT_EQ(stored.size(), 96u);
         EXPECT_EQ(stored.back().freq, 115.0f);
         // Filter 3 is a spare that is off by default.
         EXPECT_FALSE(bool(p.paths.getChild(3).getProperty(PathIds::on))); // switches untouched
     }},
    {"points: an empty list does nothing", none, [](auto& p) { p.setFilterPoints(0, {}); }, false, none},
    {"points are stored unclamped", none,
     [](auto& p) {
         // Gain 40 and Q 30 lie beyond the 24 dB and 18 limits that setFilterGain and setFilterQ
         // apply.
         p.setFilterPoints(0, {{5.0f, 40.0f, 30.0f}});
     },
     true,
     [](auto& p)
     {
         const auto stored = storedPoints(p, 0);
         EXPECT_EQ(stored[0].freq, 5.0f);
         EXPECT_EQ(stored[0].gain, 40.0f);
         EXPECT_EQ(stored[0].q, 30.0f);
     }},
    {"remove from a one-point filter does nothing", none, [](auto& p) { p.removeFilterPoint(1, 0); }, false,
     none},
    {"remove index 5 of three removes nothing but publishes",
     [](auto& p) { p.setFilterPoints(0, manyPoints(3)); }, [](auto& p) { p.removeFilterPoint(0, 5); }, true,
     [](auto& p) { EXPECT_EQ(storedPoints(p, 0).size(), 3u); }},
    {"remove the middle of three", [](auto& p) { p.setFilterPoints(0, manyPoints(3)); },
     [](auto& p) { p.removeFilterPoint(0, 1); }, true,
     [](auto& p)
     {
         // Removing index 1 of 20, 21 and 22 Hz leaves 20 and 22.
         const auto stored = storedPoints(p, 0);
         ASSERT_EQ(stored.size(), 2u);
         EXPECT_EQ(stored[1].freq, 22.0f);
     }},
    {"remove on a missing filter does nothing", none, [](auto& p) { p.removeFilterPoint(-2, 0); }, false,
     none},
    {"move writes the full point", none,
     [](auto& p) {
         p.moveFilterPoint(0, 1, {3000.0f, -9.0f, 0.3f});
     },
     true,
     [](auto& p)
     {
         const auto stored = storedPoints(p, 0);
         EXPECT_EQ(stored[1].freq, 3000.0f);
         EXPECT_EQ(stored[1].gain, -9.0f);
         EXPECT_EQ(stored[1].q, 0.3f);
     }},
    {"move to a missing point does nothing", none, [](auto& p) { p.moveFilterPoint(0, 2, {}); }, false, none},
    {"add after the default set takes filter 4", none,
     [](auto& p) {
         // The default set occupies filters 0 to 2, so the first filter that is off is index 3. It
         // is switched on as an analog bell.
         EXPECT_EQ(p.addFilterWithPoint({640.0f, 5.0f, 0.707f}), 3);
     },
     true,
     [](auto& p)
     {
         const auto& def = (*std::atomic_load(&p.filterDefs))[3];
         EXPECT_TRUE(def.on);
         EXPECT_TRUE(def.analog);
         EXPECT_EQ(def.type, int(FilterType::bell));
         ASSERT_EQ(def.points.size(), 1u);
         EXPECT_EQ(def.points[0].freq, 640.0f);
     }},
    {"add reuses a digital high shelf that was switched off",
     [](auto& p)
     {
         // Filter 1 becomes the first filter that is off, and addFilterWithPoint reuses it while
         // keeping its digital high-shelf settings.
         p.setFilterType(1, int(FilterType::highShelf));
         p.setFilterAnalog(1, false);
         p.setFilterEnabled(1, false);
     },
     [](auto& p) {
         EXPECT_EQ(p.addFilterWithPoint({5000.0f, -3.0f, 1.0f}), 1);
     },
     true,
     [](auto& p)
     {
         const auto& def = (*std::atomic_load(&p.filterDefs))[1];
         EXPECT_TRUE(def.on);
         EXPECT_FALSE(def.analog);
         EXPECT_EQ(def.type, int(FilterType::highShelf));
         EXPECT_EQ(def.points[0].freq, 5000.0f);
     }},
    {"add with every filter on returns -1",
     [](auto& p)
     {
         // With all 20 filters on there is no free slot, so nothing is written or published.
         for (int i = 0; i < 20; ++i)
             p.setFilterEnabled(i, true);
     },
     [](auto& p) { EXPECT_EQ(p.addFilterWithPoint({}), -1); }, false, none},
};

class FilterEdit : public testing::TestWithParam<EditCase>
{
};
} // namespace

TEST_P(FilterEdit, PublishesAndStoresAsDesigned)
{
    const auto& c = GetParam();
    HFTindraAudioProcessor p;
    c.setUp(p);
    const Snapshot before = std::atomic_load(&p.filterDefs);
    // A deep copy, so the edit cannot change the tree used for comparison.
    const auto treeBefore = p.paths.createCopy();

    c.edit(p);

    const Snapshot after = std::atomic_load(&p.filterDefs);
    // A new snapshot pointer is the sign of publication.
    EXPECT_EQ(after != before, c.publishes);
    if (!c.publishes)
    {
        EXPECT_TRUE(p.paths.isEquivalentTo(treeBefore));
    }
    c.check(p);
}

// Each instance is named from its case's name through testCaseName.
INSTANTIATE_TEST_SUITE_P(EdgeCases, FilterEdit, testing::ValuesIn(editCases),
                         [](const testing::TestParamInfo<EditCase>& caseInfo)
                         { return testCaseName(caseInfo.param.name); });

TEST(FilterEdits, PointAtMorphReadsTheSnapshot)
{
    HFTindraAudioProcessor p;
    // Out-of-range indices such as 25 and -1 give the default point.
    const auto fallback = p.getFilterPointAtMorph(25);
    EXPECT_EQ(fallback.freq, 1000.0f);
    EXPECT_EQ(fallback.gain, 0.0f);
    EXPECT_EQ(fallback.q, 0.707f);
    EXPECT_EQ(p.getFilterPointAtMorph(-1).freq, 1000.0f);

    // At morph 1 filter 0 gives its second default point, 2500 Hz at -4 dB.
    p.currentMorphPosition.store(1.0f);
    EXPECT_EQ(p.getFilterPointAtMorph(0).freq, 2500.0f);
    EXPECT_EQ(p.getFilterPointAtMorph(0).gain, -4.0f);
    // "on" is not consulted: filter 5 is a spare that is off.
    EXPECT_EQ(p.getFilterPointAtMorph(4).q, 0.707f);
}
