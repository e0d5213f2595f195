#pragma once

namespace tindra::test
{
// Counts the heap allocations and releases that the calling thread makes through operator new and delete
// while an instance is alive on it, and the allocations it makes through malloc, calloc and realloc
// (JUCE's heap blocks use them) where no sanitizer owns those. Other threads are not counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long allocations() const;
    long releases() const;

    // True when the C allocator's allocations are counted too.
    static bool countsMalloc();

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
};
} // namespace tindra::test
