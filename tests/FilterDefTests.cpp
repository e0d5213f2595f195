/*
 * Tests how filter records are read from a tree of filter and point nodes, and how the processor
 * keeps and publishes them. Trees are built with the helpers makeFilterTree and makePointTree,
 * then passed to parseFilterDefs directly or stored in the processor's paths, which normalisePaths
 * pads or trims and publishFilterDefs turns into the snapshot read with std::atomic_load. Other
 * tests cover the point that getPointAt gives at a morph position, the default set published on
 * construction, and what resetToDefaults restores and leaves alone.
 */
#include "tests/TestHelpers.h"

#include <gtest/gtest.h>

using namespace tindra;
using namespace tindra::test;

namespace
{
// Filter i cycles through the types by i % numFilterTypes and has one point at 100 * (i + 1) Hz,
// gain 0 and Q 1. With 20 filters the last one sits at 2000 Hz, which the normalisation test
// checks.
juce::ValueTree pathsWith(int filters)
{
    juce::ValueTree paths(PathIds::paths);
    for (int i = 0; i < filters; ++i)
        paths.appendChild(makeFilterTree(i % numFilterTypes, {100.0f * float(i + 1), 0.0f, 1.0f}), nullptr);
    return paths;
}

// A filter as parsing makes it from missing properties, or as normalisation appends it (then off).
void expectDefaultFilter(const FilterDef& def, bool on)
{
    EXPECT_EQ(def.on, on);
    EXPECT_TRUE(def.analog);
    EXPECT_EQ(def.type, int(FilterType::bell));
    ASSERT_EQ(def.points.size(), 1u);
    EXPECT_EQ(def.points[0].freq, 1000.0f);
    EXPECT_EQ(def.points[0].gain, 0.0f);
    EXPECT_EQ(def.points[0].q, 0.707f);
}

// Frequency and Q are compared with a tolerance relative to the expected value, and gain with an
// absolute one. An expected Q of 0 therefore leaves a tolerance of 0 and requires an exact match.
void expectPoint(const FilterPoint& p, float freq, float gain, float q, float tolerance = 1.0e-4f)
{
    EXPECT_NEAR(p.freq, freq, std::abs(freq) * tolerance);
    EXPECT_NEAR(p.gain, gain, 1.0e-4f);
    EXPECT_NEAR(p.q, q, std::abs(q) * tolerance);
}
} // namespace

// One filter node has no properties and no children; the other has an empty point plus a foreign
// child. Both parse to a single default point, so the foreign child adds no point. An invalid tree
// parses to no filters.
TEST(FilterModel, MissingPropertiesAndPointsTakeTheDefaults)
{
    juce::ValueTree paths(PathIds::paths);
    paths.appendChild(juce::ValueTree(PathIds::filter), nullptr);
    juce::ValueTree withEmptyPoint(PathIds::filter);
    withEmptyPoint.appendChild(juce::ValueTree(PathIds::point), nullptr);
    withEmptyPoint.appendChild(juce::ValueTree("SOMETHING_ELSE"), nullptr);
    paths.appendChild(withEmptyPoint, nullptr);

    const auto defs = parseFilterDefs(paths);
    ASSERT_EQ(defs.size(), 2u);
    for (const auto& def : defs)
        expectDefaultFilter(def, true);
    EXPECT_TRUE(parseFilterDefs(juce::ValueTree()).empty());
}

// A tree restored from XML holds strings; it reads as the tree built in memory.
TEST(FilterModel, TreeFromXmlTextParsesAsTheTreeInMemory)
{
    auto paths = pathsWith(2);
    paths.getChild(1).setProperty(PathIds::on, false, nullptr);
    paths.getChild(1).setProperty(PathIds::analog, false, nullptr);
    // Filter 1 gets a second point whose values must survive the text round trip exactly.
    paths.getChild(1).appendChild(makePointTree({12345.5f, -7.25f, 0.33f}), nullptr);

    const auto restored = juce::ValueTree::fromXml(paths.toXmlString());
    ASSERT_TRUE(restored.getChild(1).getProperty(PathIds::on).isString());

    const auto a = parseFilterDefs(paths), b = parseFilterDefs(restored);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        EXPECT_EQ(a[i].on, b[i].on);
        EXPECT_EQ(a[i].analog, b[i].analog);
        EXPECT_EQ(a[i].type, b[i].type);
        ASSERT_EQ(a[i].points.size(), b[i].points.size());
        for (size_t k = 0; k < a[i].points.size(); ++k)
        {
            EXPECT_EQ(a[i].points[k].freq, b[i].points[k].freq);
            EXPECT_EQ(a[i].points[k].gain, b[i].points[k].gain);
            EXPECT_EQ(a[i].points[k].q, b[i].points[k].q);
        }
    }
    EXPECT_FALSE(b[1].on);
    EXPECT_FALSE(b[1].analog);
}

TEST(FilterModel, NodesAreBuiltWithTheirPropertiesInOrderAndType)
{
    // The type property read back as 4 is the integer value of FilterType::highPass. The property
    // order is fixed as on, analog, type for a filter and freq, gain, q for a point.
    const auto filter = makeFilterTree(int(FilterType::highPass), {440.0f, -2.5f, 0.707f});
    EXPECT_TRUE(filter.hasType(PathIds::filter));
    ASSERT_EQ(filter.getNumProperties(), 3);
    EXPECT_EQ(filter.getPropertyName(0), PathIds::on);
    EXPECT_EQ(filter.getPropertyName(1), PathIds::analog);
    EXPECT_EQ(filter.getPropertyName(2), PathIds::type);
    EXPECT_TRUE(filter.getProperty(PathIds::on).isBool());
    EXPECT_TRUE(filter.getProperty(PathIds::type).isInt());
    EXPECT_EQ(int(filter.getProperty(PathIds::type)), 4);

    ASSERT_EQ(filter.getNumChildren(), 1);
    const auto point = filter.getChild(0);
    EXPECT_TRUE(point.hasType(PathIds::point));
    EXPECT_EQ(point.getPropertyName(0), PathIds::freq);
    EXPECT_EQ(point.getPropertyName(1), PathIds::gain);
    EXPECT_EQ(point.getPropertyName(2), PathIds::q);
    EXPECT_TRUE(point.getProperty(PathIds::q).isDouble());
    // The float widened, not the decimal: 0.707f is 0.7070000171661377.
    EXPECT_EQ(double(point.getProperty(PathIds::q)), double(0.707f));
}

// Parsing reads at most 20 filters and normalisation trims the tree to 20 children. The first 20
// are kept, so child 19 holds the point at 100 * 20 = 2000 Hz.
TEST(FilterModel, NormalisationAndParsingCountTwentyFilters)
{
    HFTindraAudioProcessor p;
    {
        // The tree is replaced under stateLock, the lock that guards the paths.
        const juce::ScopedLock lock(p.stateLock);
        p.paths = pathsWith(25);
    }
    EXPECT_EQ(parseFilterDefs(p.paths).size(), 20u);
    p.normalisePaths();
    ASSERT_EQ(p.paths.getNumChildren(), 20);
    EXPECT_EQ(double(p.paths.getChild(19).getChild(0).getProperty(PathIds::freq)), 2000.0);

    // Another node type is skipped by parsing but counted by normalisation.
    p.paths = pathsWith(3);
    p.paths.appendChild(juce::ValueTree("NOTE"), nullptr);
    EXPECT_EQ(parseFilterDefs(p.paths).size(), 3u);
    p.normalisePaths();
    EXPECT_EQ(p.paths.getNumChildren(), 20);
    EXPECT_EQ(parseFilterDefs(p.paths).size(), 19u);

    // A restored tree of 5 filters runs them as stored, then 15 spare filters that are off.
    p.paths = pathsWith(5);
    p.normalisePaths();
    p.publishFilterDefs();
    const auto defs = std::atomic_load(&p.filterDefs);
    ASSERT_EQ(defs->size(), 20u);
    for (size_t i = 0; i < 5; ++i)
    {
        EXPECT_TRUE((*defs)[i].on);
        EXPECT_EQ((*defs)[i].type, int(i) % numFilterTypes);
        EXPECT_EQ((*defs)[i].points[0].freq, 100.0f * float(i + 1));
    }
    for (size_t i = 5; i < 20; ++i)
        expectDefaultFilter((*defs)[i], false);
}

// Frequency and Q interpolate geometrically, gain linearly; the 0.001 floor applies only to the end values
// of an interpolated segment.
TEST(FilterModel, PointAtMorphPosition)
{
    // Worked examples from the cases below. Quarter of two points: freq 100 * 100^0.25 = 316.23,
    // gain 12 * 0.25 = 3, Q 4^0.25 = 1.414. Three points at 0.25 is the middle of the first
    // segment: sqrt(100 * 1000) = 316.23 and gain (-6 + 6) / 2 = 0. Q 0 floored to 0.001 against Q
    // 4 gives sqrt(0.004) = 0.0632. A single point is returned as stored with no floor, and a NaN
    // morph gives the first point.
    struct Case
    {
        const char* name;
        std::vector<FilterPoint> points;
        float morph;
        FilterPoint expected;
    };
    const std::vector<FilterPoint> two{{100.0f, 0.0f, 1.0f}, {10000.0f, 12.0f, 4.0f}};
    const std::vector<FilterPoint> three{{100.0f, -6.0f, 1.0f}, {1000.0f, 6.0f, 2.0f}, {4000.0f, 0.0f, 8.0f}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"midpoint of two", two, 0.5f, {1000.0f, 6.0f, 2.0f}},
        {"quarter of two", two, 0.25f, {316.22777f, 3.0f, 1.4142135f}},
        {"beyond the end", two, 1.2f, two[1]},
        {"before the start", two, -1.0f, two[0]},
        {"exactly the end", two, 1.0f, two[1]},
        {"morph NaN takes the first point", two, nan, two[0]},
        {"middle of three", three, 0.5f, three[1]},
        {"quarter of three", three, 0.25f, {316.22777f, 0.0f, 1.4142135f}},
        {"three at 0.75", three, 0.75f, {2000.0f, 3.0f, 4.0f}},
        {"one point with Q 0 keeps it", {{50.0f, 3.0f, 0.0f}}, 0.7f, {50.0f, 3.0f, 0.0f}},
        {"one point below the floor keeps it", {{-5.0f, 1.0f, -2.0f}}, 0.2f, {-5.0f, 1.0f, -2.0f}},
        {"Q 0 and Q 4 floor the end value",
         {{1000.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 4.0f}},
         0.5f,
         {1000.0f, 0.0f, 0.063245553f}},
        {"negative frequency floors at 0.001",
         {{-5.0f, 0.0f, 1.0f}, {1000.0f, 0.0f, 1.0f}},
         0.5f,
         {1.0f, 0.0f, 1.0f}},
        {"NaN end value floors at 0.001",
         {{nan, 0.0f, nan}, {1000.0f, 0.0f, 1000.0f}},
         0.5f,
         {1.0f, 0.0f, 1.0f}},
        {"floor applies at t = 0 of a segment",
         {{0.0f, 0.0f, 0.0f}, {1000.0f, 0.0f, 4.0f}},
         0.0f,
         {0.001f, 0.0f, 0.001f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilterDef def;
        def.points = c.points;
        expectPoint(def.getPointAt(c.morph), c.expected.freq, c.expected.gain, c.expected.q);
    }

    // With no points, getPointAt returns the default point of 1000 Hz, 0 dB and Q 0.707.
    FilterDef empty;
    empty.points.clear();
    expectPoint(empty.getPointAt(0.5f), 1000.0f, 0.0f, 0.707f);
}

// Construction publishes 20 filters. Only the first three are on: a two-point morphing bell, a low
// shelf and a high shelf.
TEST(FilterModel, ConstructionPublishesTheDefaultSet)
{
    HFTindraAudioProcessor p;
    const auto defs = std::atomic_load(&p.filterDefs);
    ASSERT_NE(defs, nullptr);
    ASSERT_EQ(defs->size(), 20u);
    ASSERT_EQ(p.paths.getNumChildren(), 20);

    struct Expected
    {
        FilterType type;
        std::vector<FilterPoint> points;
    };
    const Expected expected[] = {{FilterType::bell, {{250.0f, 3.0f, 1.0f}, {2500.0f, -4.0f, 2.0f}}},
                                 {FilterType::lowShelf, {{80.0f, 0.0f, 0.7f}}},
                                 {FilterType::highShelf, {{8000.0f, 0.0f, 0.7f}}}};
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& def = (*defs)[i];
        EXPECT_TRUE(def.on);
        EXPECT_TRUE(def.analog);
        EXPECT_EQ(def.type, int(expected[i].type));
        ASSERT_EQ(def.points.size(), expected[i].points.size());
        for (size_t k = 0; k < def.points.size(); ++k)
        {
            EXPECT_EQ(def.points[k].freq, expected[i].points[k].freq);
            EXPECT_EQ(def.points[k].gain, expected[i].points[k].gain);
            EXPECT_EQ(def.points[k].q, expected[i].points[k].q);
        }
    }
    for (size_t i = 3; i < 20; ++i)
        EXPECT_FALSE((*defs)[i].on) << i;
    // The stored Q 0.7 is the float nearest 0.7, widened.
    EXPECT_EQ(double(p.paths.getChild(1).getChild(0).getProperty(PathIds::q)), double(0.7f));
}

// Parameters and filters return to their defaults, while the presetName property on the parameter
// state is kept. Filter 0's type goes back to bell, filter 1 gets its single 80 Hz point back, and
// filter 7 is off again.
TEST(FilterModel, ResetToDefaultsRestoresParametersAndFiltersButNotTheRest)
{
    HFTindraAudioProcessor p;
    setParam(p, "mix", 20.0f);
    setParam(p, "morph_source", 2.0f);
    setParam(p, "in_gain", -7.0f);
    p.apvts.state.setProperty("presetName", "Mine", nullptr);
    p.setFilterType(0, int(FilterType::notch));
    p.setFilterEnabled(7, true);
    p.setFilterPoints(1, {{30.0f, 1.0f, 2.0f}, {40.0f, 2.0f, 3.0f}});

    p.resetToDefaults();

    EXPECT_EQ(paramValue(p, "mix"), 100.0f);
    EXPECT_EQ(paramValue(p, "morph_source"), 1.0f);
    EXPECT_EQ(paramValue(p, "in_gain"), 0.0f);
    EXPECT_EQ(p.apvts.state.getProperty("presetName").toString(), "Mine");
    const auto defs = std::atomic_load(&p.filterDefs);
    EXPECT_EQ((*defs)[0].type, int(FilterType::bell));
    EXPECT_EQ((*defs)[0].points.size(), 2u);
    EXPECT_EQ((*defs)[1].points.size(), 1u);
    EXPECT_EQ((*defs)[1].points[0].freq, 80.0f);
    EXPECT_FALSE((*defs)[7].on);
}
