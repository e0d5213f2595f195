#include "tests/ConcurrentSession.h"
#include "tests/StateTestHelpers.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>

using namespace tindra;
using namespace tindra::test;

namespace
{
// Every filter of a tagged state has the tag as the frequency of all its points, so a snapshot or a saved
// state that holds two different tags mixes two publications: it was torn. Edits during the run change
// gain, Q, mode, type and the on switch, never a frequency.
constexpr std::array<float, 6> tags{110.0f, 220.0f, 330.0f, 440.0f, 550.0f, 660.0f};

int tagIndex(float freq)
{
    for (size_t i = 0; i < tags.size(); ++i)
        if (tags[i] == freq)
            return int(i);
    return -1;
}

juce::MemoryBlock taggedState(float tag)
{
    HFTindraAudioProcessor source;
    loadHeavyFilterSet(source);
    for (int i = 0; i < 20; ++i)
        source.setFilterPoints(i, {{tag, 6.0f - float(i % 5), 0.7f}, {tag, -4.0f, 3.0f}, {tag, 9.0f, 1.2f}});
    juce::MemoryBlock block;
    source.getStateInformation(block);
    return block;
}

// The tag that all filters of a snapshot share, or -1 when they do not share one.
int snapshotTag(const std::vector<FilterDef>& defs)
{
    if (defs.size() != 20 || defs[0].points.empty())
        return -1;
    const float tag = defs[0].points[0].freq;
    for (const auto& def : defs)
    {
        if (def.points.empty())
            return -1;
        for (const auto& point : def.points)
            if (point.freq != tag)
                return -1;
    }
    return tagIndex(tag);
}

// A saved state is a valid block: JUCE's binary XML with the whole state, its parameters with their
// mapping list, and "PATHS" of 20 filters all carrying one tag.
bool isWholeTaggedState(const juce::MemoryBlock& block)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary(block.getData(), int(block.getSize()));
    if (xml == nullptr || !xml->hasTagName("TINDRA_STATE"))
        return false;
    const auto* parameters = xml->getChildByName("PARAMETERS");
    const auto* paths = xml->getChildByName("PATHS");
    if (parameters == nullptr || paths == nullptr || parameters->getChildByName("MIDI_MAPPINGS") == nullptr)
        return false;
    if (parameters->getNumChildElements() != 11 || paths->getNumChildElements() != 20)
        return false;
    return snapshotTag(parseFilterDefs(juce::ValueTree::fromXml(*paths))) >= 0;
}

struct NoProbe
{
    void begin() {}
    void end(AudioRun&) {}
};
} // namespace

// The audio thread renders while the message thread runs MIDI learns, applies the queued control changes,
// changes parameters and computes analyser frames, an editing thread publishes filter edits, and a host
// thread saves the state and restores whole states. Under ThreadSanitizer any data race fails the run; in
// every build each snapshot the audio thread takes is whole (all filters from one publication), every saved
// state is a valid block of one publication, and the last publication is the one in force at the end.
TEST(ConcurrencyStress, RenderingAlongsideEditsLearnsAndStateThreads)
{
    std::vector<juce::MemoryBlock> tagged;
    for (const float tag : tags)
        tagged.push_back(taggedState(tag));

    ConcurrentSession session(ConcurrentSession::Edits::keepFrequencies);
    auto& p = session.p;
    p.setStateInformation(tagged[0].getData(), int(tagged[0].getSize()));

    std::atomic<int> tornSnapshots{0}, invalidSaves{0}, restores{0};
    std::array<std::atomic<int>, tags.size()> blocksPerTag{};
    session.afterBlock = [&]
    {
        // On the audio thread, as the block road takes it.
        const auto* defs = p.snapshotHandOff.acquire();
        const int tag = defs != nullptr ? snapshotTag(*defs) : -1;
        p.snapshotHandOff.release();
        if (tag < 0)
            ++tornSnapshots;
        else
            ++blocksPerTag[size_t(tag)];
    };
    session.stateWork = [&, round = 0, saved = juce::MemoryBlock()]() mutable
    {
        p.getStateInformation(saved);
        if (!isWholeTaggedState(saved))
            ++invalidSaves;
        const auto& next = round % 4 == 3 ? saved : tagged[size_t(round) % tagged.size()];
        p.setStateInformation(next.getData(), int(next.getSize()));
        ++restores;
        ++round;
    };

    NoProbe probe;
    const auto run = session.run(3000, probe);

    EXPECT_EQ(run.blocks, 3000);
    EXPECT_TRUE(run.finite);
    EXPECT_EQ(tornSnapshots.load(), 0);
    EXPECT_EQ(invalidSaves.load(), 0);

    int tagsHeard = 0;
    for (const auto& count : blocksPerTag)
        tagsHeard += count.load() > 0;
    EXPECT_GE(tagsHeard, 2) << "restores reached the audio thread during the run";
    EXPECT_GT(restores.load(), 5);
    EXPECT_GT(session.publishes.load(), 20);
    EXPECT_GT(session.learns.load(), 2);
    EXPECT_GT(session.frames.load(), 2);

    // Nothing lost: what the block road takes now is the last snapshot published, parsed from "PATHS" as
    // it stands.
    const auto published = std::atomic_load(&p.filterDefs);
    const auto* taken = p.snapshotHandOff.acquire();
    EXPECT_EQ(taken, published.get());
    ASSERT_NE(taken, nullptr);
    EXPECT_TRUE(sameFilters(*taken, parseFilterDefs(p.paths)));
    p.snapshotHandOff.release();
}
