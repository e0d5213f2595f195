#pragma once

namespace tindra::test
{
// Counts the heap allocations that the calling thread makes while the counter lives: operator new in
// every build, and the malloc family too where no sanitizer owns it. The audio thread's code is run
// inside one to show that it allocates nothing.
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    ScopedAllocationCounter(const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator=(const ScopedAllocationCounter&) = delete;

    int count() const;

    // True when malloc, calloc and realloc are counted as well as operator new.
    static bool countsMalloc();
};
} // namespace tindra::test
