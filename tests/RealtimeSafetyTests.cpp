#include "tests/AllocationCounter.h"
#include "tests/ConcurrentSession.h"
#include "tests/SyscallWatch.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tindra;
using namespace tindra::test;

namespace
{
// The state thread's work: the whole state saved and restored, then preset data.
std::function<void()> savesAndRestores(HFTindraAudioProcessor& p)
{
    return [&p, saved = juce::MemoryBlock(), preset = juce::MemoryBlock()]() mutable
    {
        p.getStateInformation(saved);
        p.setStateInformation(saved.getData(), int(saved.getSize()));
        p.savePresetData(preset);
        p.loadPresetData(preset.getData(), int(preset.getSize()));
    };
}

// Counts the audio thread's allocations and releases from its first block to its last.
struct AllocationProbe
{
    std::optional<ScopedAllocationCount> count;

    void begin() { count.emplace(); }
    void end(AudioRun& run)
    {
        run.allocations = count->allocations();
        run.releases = count->releases();
        run.cAllocations = count->cAllocations();
        run.cReleases = count->cReleases();
        count.reset();
    }
};

// Notes the audio thread's system calls from its first block to its last.
struct SyscallProbe
{
    SyscallWatch watch;
    bool watching = false;

    void begin()
    {
        watching = watch.watchThisThread();
        watch.arm();
    }
    void end(AudioRun&) { watch.disarm(); }
};
} // namespace

// The audio thread allocates and frees nothing, not even a replaced snapshot, while edits publish new
// snapshots all along, learns rebuild the controller table and the state is saved and restored on another
// thread.
TEST(RealtimeSafety, AudioThreadAllocatesAndFreesNothingWhileEverythingElseRuns)
{
    ConcurrentSession session(ConcurrentSession::Edits::all);
    session.stateWork = savesAndRestores(session.p);
    AllocationProbe probe;
    const auto run = session.run(4000, probe);

    EXPECT_EQ(run.blocks, 4000);
    EXPECT_TRUE(run.finite);
    EXPECT_EQ(run.allocations, 0);
    EXPECT_EQ(run.releases, 0) << "the audio thread freed memory, a replaced snapshot perhaps";
    if (ScopedAllocationCount::countsMalloc())
    {
        EXPECT_EQ(run.cAllocations, 0);
        EXPECT_EQ(run.cReleases, 0);
    }
    EXPECT_GT(session.publishes.load(), 100);
    EXPECT_GT(session.stateRounds.load(), 10);
    EXPECT_GT(session.learns.load(), 10);
}

// The audio thread makes no system call at all, while MIDI, a moving morph, edits publishing snapshots,
// learns, parameter changes and state saves and restores go on around it: it never sleeps, waits on a lock
// or asks the kernel for memory.
TEST(RealtimeSafety, AudioThreadMakesNoSystemCallWhileEverythingElseRuns)
{
    ConcurrentSession session(ConcurrentSession::Edits::all);
    session.stateWork = savesAndRestores(session.p);
    SyscallProbe probe;
    const auto run = session.run(4000, probe);
    if (!probe.watching)
        GTEST_SKIP() << "the kernel offers no seccomp user notification here";

    EXPECT_EQ(run.blocks, 4000);
    EXPECT_EQ(probe.watch.calls(), std::vector<long>{});
    EXPECT_GT(session.publishes.load(), 100);
    EXPECT_GT(session.stateRounds.load(), 10);
    EXPECT_GT(session.learns.load(), 10);
}
