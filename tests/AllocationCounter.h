#pragma once

namespace tindra::test
{
// Counts the heap allocations and releases that the calling thread makes through operator new and delete
// while an instance is alive on it. Other threads are not counted.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    long allocations() const;
    long releases() const;

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
};
} // namespace tindra::test
