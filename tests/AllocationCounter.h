#pragma once

namespace tindra::test
{
// Counts the heap allocations and releases that the calling thread makes through operator new and delete
// while an instance is alive on it, and separately the calls it makes to malloc, calloc and realloc
// (JUCE's heap blocks use them; operator new does too) where no sanitizer owns those. Other threads are not
// counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long allocations() const;
    long releases() const;

    // Calls to the C allocator; always 0 where countsMalloc is false.
    long cAllocations() const;
    static bool countsMalloc();

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
};
} // namespace tindra::test
