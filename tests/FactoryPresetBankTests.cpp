/*
 * Checks the compiled factory preset bank: resource names and their lookup hash, the block layout,
 * the text format, the rules all presets share, and agreement with the preset table. Local helpers
 * rebuild an identifier and its hash from a file name, map a preset number to its category range,
 * and assemble preset text from parameter and filter rows for byte comparison. Resources come from
 * bankResources, are parsed through bankXml and are read with paramText and paramIndex. The last
 * test loads each block into a processor and saves it again, expecting identical bytes.
 */
#include "tests/FactoryPresetTestHelpers.h"
#include "tests/StateTestHelpers.h"
#include "engine/StateBlock.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace tindra::test;
using tindra::presets::factoryPresets;

namespace
{
// The lookup's hash: 31 h + b over the identifier's bytes, each taken as a signed char, wrapping.
juce::uint32 identifierHash(const char* identifier)
{
    // The hash is built as 31 h + byte. For example, "ab" gives 31 x 97 + 98 = 3105. Bytes above
    // 127 count as negative through signed char, and the sum wraps modulo 2^32.
    juce::uint32 h = 0;
    for (const char* p = identifier; *p != 0; ++p)
        h = 31u * h + juce::uint32(static_cast<signed char>(*p));
    return h;
}

// The identifier rule: spaces and dots become underscores, everything else that is no ASCII letter, digit
// or underscore goes, and a name that starts with a digit gets an underscore in front.
std::string identifierFor(const std::string& fileName)
{
    // For example, "001 Vox Presence Lift.tndr" becomes "001_Vox_Presence_Lift_tndr" and then gets
    // a leading underscore, which matches the first bank identifier.
    std::string id;
    for (char c : fileName)
    {
        if (c == ' ' || c == '.')
            id += '_';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            id += c;
    }
    // A name that loses every character stays empty and gets no underscore.
    if (!id.empty() && id[0] >= '0' && id[0] <= '9')
        id = "_" + id;
    return id;
}

// Preset numbers from first to last, both ends included.
struct Category
{
    const char* word;
    int first;
    int last;
};

// The twelve ranges run back to back from 1 to 250, with no gap and no overlap.
const Category categories[] = {{"Vox", 1, 21},      {"Drum", 22, 45},   {"Bass", 46, 61},
                               {"Inst", 62, 83},    {"Mstr", 84, 101},  {"Tone", 102, 127},
                               {"Filt", 128, 149},  {"Draw", 150, 173}, {"Rhy", 174, 202},
                               {"Vowel", 203, 218}, {"Rise", 219, 234}, {"Abst", 235, 250}};

const Category& categoryOf(int number)
{
    for (const auto& c : categories)
        if (number >= c.first && number <= c.last)
            return c;
    // A number outside every range falls back to the first category.
    return categories[0];
}

// The preset text of a row of the described bank, built from its parameter texts and filter rows: the
// declaration, one space, then every element in order on one line.
struct FilterRow
{
    // Each field is attribute text written verbatim, so a value's exact spelling, such as
    // "0.699999988079071", decides the bytes.
    const char* on;
    const char* analog;
    const char* type;
    std::vector<std::array<const char*, 3>> points;
};

std::string presetText(const std::vector<std::pair<const char*, const char*>>& params,
                       const std::vector<FilterRow>& filters)
{
    // One space, and no line break, separates the declaration from the root element.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TINDRA_STATE><PARAMETERS>";
    for (const auto& [id, value] : params)
        text += std::string("<PARAM id=\"") + id + "\" value=\"" + value + "\"/>";
    text += "</PARAMETERS><PATHS>";
    for (const auto& f : filters)
    {
        text +=
            std::string("<FILTER on=\"") + f.on + "\" analog=\"" + f.analog + "\" type=\"" + f.type + "\">";
        for (const auto& p : f.points)
            text += std::string("<POINT freq=\"") + p[0] + "\" gain=\"" + p[1] + "\" q=\"" + p[2] + "\"/>";
        text += "</FILTER>";
    }
    return text + "</PATHS></TINDRA_STATE>";
}

// Pads the list to 20 slots with an off filter at 1000 Hz, 0 dB, type 0, analog on.
std::vector<FilterRow> withSpareSlots(std::vector<FilterRow> rows)
{
    while (rows.size() < 20)
        rows.push_back({"0", "1", "0", {{"1000.0", "0.0", "0.7070000171661377"}}});
    return rows;
}

// A linear search by file name; it returns nullptr when no resource has that name. The pointer is
// valid only while bank lives.
const BankResource* findResource(const std::vector<BankResource>& bank, const char* fileName)
{
    for (const auto& r : bank)
        if (r.fileName == fileName)
            return &r;
    return nullptr;
}
} // namespace

TEST(FactoryPresetBank, HoldsTheTableInNumberOrderUnderItsIdentifiers)
{
    const auto& table = factoryPresets();
    ASSERT_EQ(factoryPresetBankSize, 250);
    ASSERT_EQ(table.size(), 250u);

    std::set<juce::uint32> hashes;
    for (int i = 0; i < 250; ++i)
    {
        // Resource order matches table order, and each file name starts with its 1-based number, i
        // + 1.
        const std::string fileName = BinaryData::originalFilenames[i];
        EXPECT_EQ(fileName, std::string(table[size_t(i)].name) + ".tndr");
        EXPECT_EQ(juce::String(fileName).substring(0, 3).getIntValue(), i + 1) << fileName;
        EXPECT_EQ(BinaryData::namedResourceList[i], identifierFor(fileName));
        hashes.insert(identifierHash(BinaryData::namedResourceList[i]));
    }
    // 250 distinct hashes means no two identifiers collide.
    EXPECT_EQ(hashes.size(), 250u);

    EXPECT_STREQ(BinaryData::namedResourceList[0], "_001_Vox_Presence_Lift_tndr");
    EXPECT_STREQ(BinaryData::namedResourceList[2], "_003_Vox_DeMud_tndr");
}

TEST(FactoryPresetBank, EveryIdentifierResolvesAndNothingElseDoes)
{
    for (const auto& r : bankResources())
    {
        EXPECT_NE(r.data, nullptr) << r.identifier;
        EXPECT_GT(r.size, 0) << r.identifier;
    }

    // A name the bank does not have, the empty name, a file name in place of the identifier, a null.
    for (const char* unknown : {"_001_Vox_Presence_Lift", "", "001 Vox Presence Lift.tndr", "_251_Abst_tndr"})
    {
        int size = 1234;
        EXPECT_EQ(BinaryData::getNamedResource(unknown, size), nullptr) << unknown;
        EXPECT_EQ(size, 0) << unknown;
    }
    int size = 1234;
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
}

TEST(FactoryPresetBank, EveryResourceIsAPresetBlock)
{
    for (const auto& r : bankResources())
    {
        SCOPED_TRACE(r.fileName);
        // A block is the 4-byte tag, a 4-byte little-endian text length, the text, then one zero
        // byte: 9 bytes around the text. A 2483-byte block therefore holds 2474 bytes of text.
        ASSERT_GT(r.size, 9);
        EXPECT_EQ(std::string(r.data, 4), "VC2!");
        EXPECT_EQ(int(juce::ByteOrder::littleEndianInt(r.data + 4)) + 9, r.size);
        EXPECT_EQ(r.data[r.size - 1], 0);
        EXPECT_TRUE(tindra::isPlainXml(r.data + 8, size_t(r.size - 9)));
        // The bank's presets are small: all of them between these sizes.
        EXPECT_GE(r.size, 2416);
        EXPECT_LE(r.size, 2939);

        const auto text = bankText(r);
        EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <TINDRA_STATE>"));
        EXPECT_FALSE(text.containsAnyOf("\r\n\t"));

        const auto xml = bankXml(r);
        ASSERT_NE(xml, nullptr);
        EXPECT_TRUE(xml->hasTagName("TINDRA_STATE"));
        EXPECT_EQ(xml->getNumChildElements(), 2);
        const auto* parameters = xml->getChildElement(0);
        const auto* paths = xml->getChildElement(1);
        ASSERT_TRUE(parameters != nullptr && paths != nullptr);
        EXPECT_TRUE(parameters->hasTagName("PARAMETERS"));
        EXPECT_TRUE(paths->hasTagName("PATHS"));
        // PARAMETERS carries no attributes, so a bank preset carries no preset name.
        EXPECT_EQ(parameters->getNumAttributes(), 0);

        // The ten ids appear in alphabetical order, which is the order every block must keep.
        const char* ids[] = {"bypass",          "in_gain",      "mix",           "morph",
                             "morph_direction", "morph_easing", "morph_rate_hz", "morph_rate_sync",
                             "morph_source",    "out_gain"};
        ASSERT_EQ(parameters->getNumChildElements(), 10);
        for (int i = 0; i < 10; ++i)
        {
            const auto* entry = parameters->getChildElement(i);
            EXPECT_TRUE(entry->hasTagName("PARAM"));
            EXPECT_EQ(entry->getAttributeName(0), "id");
            EXPECT_EQ(entry->getAttributeName(1), "value");
            EXPECT_EQ(entry->getStringAttribute("id"), ids[i]);
        }

        ASSERT_EQ(paths->getNumChildElements(), 20);
        for (const auto* filter : filterElements(*xml))
        {
            EXPECT_EQ(filter->getAttributeName(0), "on");
            EXPECT_EQ(filter->getAttributeName(1), "analog");
            EXPECT_EQ(filter->getAttributeName(2), "type");
            for (const auto* point : filter->getChildIterator())
            {
                EXPECT_TRUE(point->hasTagName("POINT"));
                EXPECT_EQ(point->getAttributeName(0), "freq");
                EXPECT_EQ(point->getAttributeName(1), "gain");
                EXPECT_EQ(point->getAttributeName(2), "q");
            }
        }
    }
}

// The two presets described in full, rebuilt from their description.
TEST(FactoryPresetBank, TheTwoDescribedPresetsMatchByteForByte)
{
    const auto bank = bankResources();
    std::vector<std::pair<const char*, const char*>> params = {{"bypass", "0.0"},
                                                               {"in_gain", "0.0"},
                                                               {"mix", "100.0"},
                                                               {"morph", "0.0"},
                                                               {"morph_direction", "0.0"},
                                                               {"morph_easing", "0.0"},
                                                               {"morph_rate_hz", "1.00000011920929"},
                                                               {"morph_rate_sync", "5.0"},
                                                               {"morph_source", "0.0"},
                                                               {"out_gain", "0.0"}};
    const auto presenceLift =
        presetText(params, withSpareSlots({{"1", "1", "0", {{"3500.0", "3.0", "1.200000047683716"}}},
                                           {"1", "1", "4", {{"90.0", "0.0", "0.699999988079071"}}},
                                           {"0", "1", "2", {{"8000.0", "0.0", "0.699999988079071"}}}}));

    // Indices 4, 7 and 8 of params are morph_direction, morph_rate_sync and morph_source.
    params[4].second = "1.0"; // Ping-Pong
    params[7].second = "9.0"; // 1/4
    params[8].second = "1.0"; // Auto (Sync)
    const auto quarterWobble = presetText(
        params, withSpareSlots({{"1", "1", "3", {{"400.0", "0.0", "2.0"}, {"4000.0", "0.0", "2.0"}}},
                                {"0", "1", "1", {{"80.0", "0.0", "0.699999988079071"}}},
                                {"0", "1", "2", {{"8000.0", "0.0", "0.699999988079071"}}}}));

    for (const auto& [fileName, text, size] :
         {std::tuple{"001 Vox Presence Lift.tndr", presenceLift, 2483},
          std::tuple{"174 Rhy Quarter Wobble.tndr", quarterWobble, 2509}})
    {
        SCOPED_TRACE(fileName);
        const auto* r = findResource(bank, fileName);
        ASSERT_NE(r, nullptr);
        // stateBlock wraps the text in the tag, length and terminator layout checked above.
        const auto expected = stateBlock(text);
        ASSERT_EQ(r->size, size);
        ASSERT_EQ(expected.getSize(), size_t(size));
        EXPECT_EQ(std::string(r->data, size_t(r->size)),
                  std::string(static_cast<const char*>(expected.getData()), expected.getSize()));
    }
}

TEST(FactoryPresetBank, EveryPresetKeepsTheRulesAllPresetsShare)
{
    std::map<int, int> sources;
    int filtSweeps = 0;
    // Slot shapes are written as freq|gain|q|type. Slot 0 never needs one: at least one filter is
    // on and none is on after an off one, so slot 0 is always on.
    const char* spareSlot[] = {nullptr, "80.0|0.0|0.699999988079071|1", "8000.0|0.0|0.699999988079071|2"};

    for (const auto& r : bankResources())
    {
        SCOPED_TRACE(r.fileName);
        const auto xml = bankXml(r);
        ASSERT_NE(xml, nullptr);
        // The preset number comes from the first three characters, such as "174" in "174 Rhy
        // Quarter Wobble.tndr".
        const int number = r.fileName.substring(0, 3).getIntValue();
        const auto& category = categoryOf(number);
        EXPECT_TRUE(
            r.fileName.startsWith(juce::String(r.fileName.substring(0, 3)) + " " + category.word + " "));
        EXPECT_TRUE(r.fileName.endsWith(".tndr"));

        for (const char* zero : {"bypass", "in_gain", "out_gain", "morph"})
            EXPECT_EQ(paramText(*xml, zero), "0.0") << zero;
        EXPECT_EQ(paramText(*xml, "mix"), "100.0");
        EXPECT_FALSE(xml->getChildByName("PARAMETERS")->hasAttribute("presetName"));
        EXPECT_EQ(xml->getChildByName("PARAMETERS")->getChildByName("MIDI_MAPPINGS"), nullptr);

        const int source = paramIndex(*xml, "morph_source");
        ++sources[source];
        // morph_rate_hz keeps its default unless the source is Auto (Free), index 2.
        // morph_rate_sync keeps "5.0" unless the source is Auto (Sync), index 1.
        if (source != 2)
        {
            EXPECT_EQ(paramText(*xml, "morph_rate_hz"), "1.00000011920929");
        }
        if (source != 1)
        {
            EXPECT_EQ(paramText(*xml, "morph_rate_sync"), "5.0");
        }

        const auto filters = filterElements(*xml);
        ASSERT_EQ(filters.size(), 20u);
        int enabled = 0;
        bool offSeen = false;
        int mostPoints = 0;
        for (size_t i = 0; i < filters.size(); ++i)
        {
            const auto& f = *filters[i];
            EXPECT_EQ(f.getStringAttribute("analog"), "1") << "filter " << i;
            const int points = f.getNumChildElements();
            EXPECT_GE(points, 1);
            EXPECT_LE(points, 9);
            // Enabled filters must form an unbroken run from slot 0; offSeen flags any on filter
            // that follows an off one.
            if (f.getStringAttribute("on") == "1")
            {
                EXPECT_FALSE(offSeen) << "filter " << i << " is on after a filter that is off";
                ++enabled;
                mostPoints = std::max(mostPoints, points);
            }
            else
            {
                offSeen = true;
                ASSERT_EQ(points, 1);
                const auto* p = f.getChildElement(0);
                const auto shape = p->getStringAttribute("freq") + "|" + p->getStringAttribute("gain") + "|" +
                                   p->getStringAttribute("q") + "|" + f.getStringAttribute("type");
                // Slots 1 and 2 carry their own spare shapes; from slot 3 on the spare matches the
                // one withSpareSlots adds.
                EXPECT_EQ(shape, i < 3 ? spareSlot[i] : "1000.0|0.0|0.7070000171661377|0") << "filter " << i;
            }
        }
        EXPECT_GE(enabled, 1);
        EXPECT_LE(enabled, 5);

        const juce::String word = category.word;
        // The six static categories use the manual source and single-point paths, so they do not
        // morph.
        if (word == "Vox" || word == "Drum" || word == "Bass" || word == "Inst" || word == "Mstr" ||
            word == "Tone")
        {
            EXPECT_EQ(source, 0);
            EXPECT_EQ(mostPoints, 1);
        }
        if (word == "Filt")
        {
            EXPECT_EQ(source, 0);
            EXPECT_LE(mostPoints, 2);
            filtSweeps += mostPoints == 2 ? 1 : 0;
        }
        if (word == "Draw")
        {
            EXPECT_NE(source, 0);
            EXPECT_GE(mostPoints, 4);
        }
        if (word == "Rhy")
        {
            EXPECT_EQ(source, 1);
        }
        if (word == "Rise")
        {
            EXPECT_EQ(mostPoints, 2);
            if (source == 1)
            {
                const int rate = paramIndex(*xml, "morph_rate_sync");
                // A synced Rise preset's rate index must lie between bars8 and half, both ends
                // included.
                EXPECT_GE(rate, int(tindra::SyncRate::bars8));
                EXPECT_LE(rate, int(tindra::SyncRate::half));
            }
        }
    }

    EXPECT_EQ(filtSweeps, 6);
    // The three counts add up to 250: 176 + 57 + 17.
    EXPECT_EQ(sources[0], 176);
    EXPECT_EQ(sources[1], 57);
    EXPECT_EQ(sources[2], 17);
}

// Every block holds exactly its row of the table: the motion and the filters, the rest off.
TEST(FactoryPresetBank, EveryBlockHoldsItsRowOfTheTable)
{
    const auto bank = bankResources();
    const auto& table = factoryPresets();
    ASSERT_EQ(bank.size(), table.size());

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        const auto xml = bankXml(bank[i]);
        ASSERT_NE(xml, nullptr);

        EXPECT_EQ(paramIndex(*xml, "morph_source"), int(row.motion.source));
        EXPECT_EQ(paramIndex(*xml, "morph_direction"), int(row.motion.direction));
        EXPECT_EQ(paramIndex(*xml, "morph_easing"), int(row.motion.easing));
        // A rate is checked only for the source that uses it; the other rate holds its default,
        // checked in the previous test.
        if (row.motion.source == tindra::MorphSource::autoSync)
        {
            EXPECT_EQ(paramIndex(*xml, "morph_rate_sync"), int(row.motion.syncRate));
        }
        if (row.motion.source == tindra::MorphSource::autoFree)
        {
            // The rate is stored as text such as "1.00000011920929", so it is compared within
            // 0.001.
            EXPECT_NEAR(paramText(*xml, "morph_rate_hz").getDoubleValue(), row.motion.rateHz, 0.001);
        }

        const auto filters = filterElements(*xml);
        ASSERT_EQ(filters.size(), 20u);
        for (size_t f = 0; f < filters.size(); ++f)
        {
            const auto& element = *filters[f];
            // Slots past the row's filter count must be off; their contents are checked in the
            // previous test.
            if (f >= row.filters.size())
            {
                EXPECT_EQ(element.getStringAttribute("on"), "0") << "filter " << f;
                continue;
            }
            const auto& filter = row.filters[f];
            EXPECT_EQ(element.getStringAttribute("on"), "1") << "filter " << f;
            EXPECT_EQ(element.getIntAttribute("type"), int(filter.type)) << "filter " << f;
            ASSERT_EQ(size_t(element.getNumChildElements()), filter.points.size()) << "filter " << f;
            for (size_t p = 0; p < filter.points.size(); ++p)
            {
                const auto* point = element.getChildElement(int(p));
                // Values are narrowed to float before an exact comparison, so the stored text must
                // round to the table's float exactly.
                EXPECT_EQ(float(point->getDoubleAttribute("freq")), filter.points[p].freq);
                EXPECT_EQ(float(point->getDoubleAttribute("gain")), filter.points[p].gain);
                EXPECT_EQ(float(point->getDoubleAttribute("q")), filter.points[p].q);
            }
        }
    }
}

// A factory preset loaded and saved again comes back byte for byte: the bank holds what the plug-in
// itself writes, with nothing it would rewrite.
TEST(FactoryPresetBank, EveryPresetSavesBackAsItWasLoaded)
{
    for (const auto& r : bankResources())
    {
        SCOPED_TRACE(r.fileName);
        HFTindraAudioProcessor processor;
        // A fresh processor for each preset keeps earlier loads from leaking into the saved bytes.
        ASSERT_TRUE(processor.loadPresetData(r.data, r.size));
        const auto saved = savedPreset(processor);
        EXPECT_EQ(std::string(static_cast<const char*>(saved.getData()), saved.getSize()),
                  std::string(r.data, size_t(r.size)));
    }
}
