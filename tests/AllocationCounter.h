#pragma once

#include <vector>

namespace tindra::test
{
// Counts the heap allocations and releases that the calling thread makes through operator new and delete
// while an instance is alive on it, and separately its calls to malloc, calloc, realloc and free (JUCE's
// heap blocks use them; operator new does too) where no sanitizer owns those. Other threads are not
// counted. A program that links this file replaces the allocator for every module it loads, so a plug-in's
// calls are counted as well.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();

    // Counts only the calls made with code of [codeBegin, codeEnd) (a loaded module's code) on the calling
    // thread's stack, and keeps the call stack of the first one.
    ScopedAllocationCount(const void* codeBegin, const void* codeEnd);
    ~ScopedAllocationCount();

    long allocations() const;
    long releases() const;

    // Calls to the C allocator; always 0 where countsMalloc is false.
    long cAllocations() const;
    long cReleases() const;
    static bool countsMalloc();

    // The return addresses on the stack of the first counted call, innermost first (with a code range only).
    std::vector<void*> firstCallStack() const;

    ScopedAllocationCount(const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator=(const ScopedAllocationCount&) = delete;
};
} // namespace tindra::test
