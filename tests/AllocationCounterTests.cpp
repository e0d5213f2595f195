/*
 * Checks the counter that the no-allocation tests rely on. Operator new and delete on its own
 * thread are counted, a JUCE heap block shows only in the C counts, and another thread's hundred
 * allocations stay out.
 */
#include "tests/AllocationCounter.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using tindra::test::ScopedAllocationCount;

// The no-allocation tests are only as good as the counter: it must see what the audio thread could do.
TEST(AllocationCounter, SeesAllocationsOfItsOwnThreadOnly)
{
    {
        ScopedAllocationCount counter;
        auto owned = std::make_unique<int>(1);
        EXPECT_GE(counter.allocations(), 1);
        owned.reset();
        EXPECT_EQ(counter.releases(), 1);
    }
    if (ScopedAllocationCount::countsMalloc())
    {
        ScopedAllocationCount counter;
        // MemoryBlock takes its memory from the C allocator, so the operator new count stays at 0.
        juce::MemoryBlock block(64, true);
        EXPECT_EQ(counter.allocations(), 0);
        EXPECT_GE(counter.cAllocations(), 1);
        EXPECT_EQ(static_cast<const char*>(block.getData())[10], 0);
    }
    {
        ScopedAllocationCount counter;
        std::thread(
            []
            {
                std::vector<std::unique_ptr<int>> many;
                for (int i = 0; i < 100; ++i)
                    many.push_back(std::make_unique<int>(i));
            })
            .join();
        // The bound below 100 leaves room for what starting the thread allocates on this thread.
        EXPECT_LT(counter.allocations(), 100) << "another thread's allocations are not counted";
        EXPECT_LT(counter.cAllocations(), 100);
    }
}
