#include "HostedInstanceTest.h"
#include "tests/AllocationCounter.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <link.h>

#include <atomic>
#include <thread>

using namespace tindra::host;
using tindra::test::ScopedAllocationCount;

namespace
{
// Where the loaded module's code lies: its executable segments.
struct CodeRange
{
    const char* begin = nullptr;
    const char* end = nullptr;
};

CodeRange moduleCode()
{
    CodeRange range;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data)
        {
            auto& found = *static_cast<CodeRange*>(data);
            if (info->dlpi_name == nullptr || !juce::String(info->dlpi_name).contains("Tindrascope.vst3"))
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i)
            {
                const auto& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
                    continue;
                const auto* begin = reinterpret_cast<const char*>(info->dlpi_addr + segment.p_vaddr);
                if (found.begin == nullptr || begin < found.begin)
                    found.begin = begin;
                if (begin + segment.p_memsz > found.end)
                    found.end = begin + segment.p_memsz;
            }
            return 1;
        },
        &range);
    return range;
}

juce::String describe(const std::vector<void*>& stack)
{
    juce::String text;
    if (char** names = backtrace_symbols(stack.data(), int(stack.size())))
    {
        for (size_t i = 0; i < stack.size(); ++i)
            text << "  " << names[i] << "\n";
        free(names);
    }
    return text;
}

// A host transport that runs: playing at 120 beats per minute, its position advancing with every block.
struct RunningPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(120.0);
        info.setPpqPosition(ppq.load());
        info.setTimeInSamples(samples.load());
        info.setIsPlaying(true);
        return info;
    }

    std::atomic<double> ppq{0.0};
    std::atomic<juce::int64> samples{0};
};

using HostedRealtime = PreparedInstanceTest;
} // namespace

// The host's audio thread counts every allocation and release made while the module's code is on its
// stack, that is inside the module's process call (JUCE's VST3 client and the plug-in behind it), over
// thousands of blocks with MIDI for a mapped controller, a running transport, a free-running morph and
// parameter changes from the host's message thread. Debian's JUCE 7.0.5 client built a juce::String on
// every block there; the patched client does not.
TEST_F(HostedRealtime, ProcessCallAllocatesNothing)
{
    juce::MemoryBlock mapped; // maps controller 7 on channel 1 to "mix"
    ASSERT_TRUE(
        juce::File(TINDRA_FUZZ_CORPUS_DIR).getChildFile("state-shaped-mapped").loadFileAsData(mapped));
    restoreComponentState(*instance, mapped);
    ASSERT_TRUE(setParameter(*instance, "Morph Source", 1.0f)); // "Auto (Free)"
    ASSERT_TRUE(setParameter(*instance, "Morph Rate (Free)", 1.0f));
    RunningPlayHead playHead;
    instance->setPlayHead(&playHead);

    const auto code = moduleCode();
    ASSERT_NE(code.begin, nullptr);
    auto* outputGain = findParameter(*instance, "Output Gain");
    ASSERT_NE(outputGain, nullptr);

    std::atomic<bool> done{false};
    long allocations = -1, releases = -1, cAllocations = -1, cReleases = -1;
    std::vector<void*> firstStack;
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 512);
            juce::MidiBuffer midi;
            juce::Random random(2);

            // The client keeps a thread_local flag for parameter changes; its first use on a new thread makes
            // the dynamic loader allocate the module's thread-local block, once per thread. That first
            // block, carrying a parameter change and a control change, is not counted.
            outputGain->setValueNotifyingHost(0.55f);
            midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, 0), 0);
            instance->processBlock(buffer, midi);
            {
                const ScopedAllocationCount count(code.begin, code.end);
                for (int block = 0; block < 3000; ++block)
                {
                    for (int i = 0; i < 512; ++i)
                        buffer.setSample(0, i, 0.3f * (2.0f * random.nextFloat() - 1.0f));
                    buffer.copyFrom(1, 0, buffer, 0, 0, 512);
                    midi.clear();
                    midi.addEvent(juce::MidiMessage::controllerEvent(1, 7, block % 128), block % 512);
                    midi.addEvent(juce::MidiMessage::controllerEvent(3, 20, 64), 7);
                    instance->processBlock(buffer, midi);
                    playHead.ppq.store(playHead.ppq.load() + 512.0 / 24000.0);
                    playHead.samples.store(playHead.samples.load() + 512);
                }
                allocations = count.allocations();
                releases = count.releases();
                cAllocations = count.cAllocations();
                cReleases = count.cReleases();
                firstStack = count.firstCallStack();
            }
            done.store(true);
        });

    // The host's message thread meanwhile: parameter changes and the plug-in's timers.
    for (int i = 0; !done.load(); ++i)
    {
        outputGain->setValueNotifyingHost(float(i % 10) / 10.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    audio.join();
    instance->setPlayHead(nullptr);

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(releases, 0);
    if (ScopedAllocationCount::countsMalloc())
    {
        EXPECT_EQ(cAllocations, 0);
        EXPECT_EQ(cReleases, 0);
    }
    EXPECT_TRUE(firstStack.empty()) << "first counted call:\n" << describe(firstStack);
}
