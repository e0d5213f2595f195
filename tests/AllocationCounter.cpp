/*
 * Counts heap calls per thread. It replaces the program's global operator new and delete, or under
 * ThreadSanitizer installs the allocator hooks instead, and on glibc without a sanitizer it also
 * wraps malloc, calloc, realloc and free. Every entry point asks counts() whether to count. A
 * ScopedAllocationCount resets the thread-local counters and switches counting on for its own
 * thread, and switches it off when destroyed. Where malloc is wrapped, each operator new here
 * reaches the wrapped malloc too, so it counts in both totals.
 */
#include "tests/AllocationCounter.h"

#include <algorithm>
#include <cstdlib>
#include <execinfo.h>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// Clang reports sanitizers through __has_feature and GCC through the __SANITIZE_ macros below;
// either one sets the same flag.
#define TINDRA_SANITIZED 1
#endif
#if __has_feature(thread_sanitizer)
#define TINDRA_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TINDRA_SANITIZED 1
#endif
#if defined(__SANITIZE_THREAD__)
#define TINDRA_THREAD_SANITIZER 1
#endif
#if !defined(TINDRA_SANITIZED) && defined(__GLIBC__)
// Wrapping malloc needs glibc's __libc_ entry points and no sanitizer, because a sanitizer runtime
// supplies malloc itself.
#define TINDRA_COUNTS_MALLOC 1
#endif

// The test program's own global operator new and delete: they allocate with malloc as usual and count
// on the thread that asked for it.
namespace
{
// All counters are thread_local, so an instance only sees the thread that runs it, and other
// threads cannot disturb its totals.
thread_local bool counting = false;
thread_local long allocationCount = 0;
thread_local long cAllocationCount = 0;
thread_local long releaseCount = 0;
thread_local long cReleaseCount = 0;

// With a code range, a call counts only when that code is on the stack. The stack is walked with
// backtrace, which is warmed up before counting starts; the walk's own allocations are not counted.
constexpr int maxFrames = 64;
// Only the innermost maxFrames return addresses are searched; a frame of the range that lies
// deeper than 64 is not seen.
thread_local const char* rangeBegin = nullptr;
thread_local const char* rangeEnd = nullptr;
// Set while backtrace runs. Anything the walk allocates re-enters counts(), which then returns
// false, so the walk neither counts itself nor recurses.
thread_local bool walking = false;
thread_local void* firstFrames[maxFrames];
thread_local int firstFrameCount = 0;

bool counts()
{
    if (!counting || walking)
        return false;
    if (rangeBegin == nullptr)
        return true;

    walking = true;
    void* frames[maxFrames];
    const int n = backtrace(frames, maxFrames);
    walking = false;

    for (int i = 0; i < n; ++i)
    {
        const auto* address = static_cast<const char*>(frames[i]);
        if (address >= rangeBegin && address < rangeEnd)
        {
            // Only the first counted call's stack is kept; the range constructor clears
            // firstFrameCount to arm this again.
            if (firstFrameCount == 0)
            {
                std::copy(frames, frames + n, firstFrames);
                firstFrameCount = n;
            }
            return true;
        }
    }
    return false;
}

#if !TINDRA_THREAD_SANITIZER
void* allocate(std::size_t size)
{
    if (counts())
        ++allocationCount;
    // A zero-byte request still takes one byte, so each new returns a distinct non-null pointer. A
    // failure throws, as operator new must.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (counts())
        ++allocationCount;
    void* p = nullptr;
    // posix_memalign needs a multiple of sizeof(void*), so a smaller alignment is raised: 4
    // becomes 8 on a 64-bit system.
    const auto align = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    if (posix_memalign(&p, align, size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}

void release(void* p) noexcept
{
    // Deleting null is not a release and is not counted, the same as in the free wrapper below.
    if (p == nullptr)
        return;
    if (counts())
        ++releaseCount;
    std::free(p);
}
#endif
} // namespace

namespace tindra::test
{
ScopedAllocationCount::ScopedAllocationCount()
{
    allocationCount = 0;
    cAllocationCount = 0;
    releaseCount = 0;
    cReleaseCount = 0;
    counting = true;
}

ScopedAllocationCount::ScopedAllocationCount(const void* codeBegin, const void* codeEnd)
{
    // The first walk loads the unwinder, which allocates.
    void* frames[maxFrames];
    // This runs while counting is still off and no range is set, so those one-time allocations
    // fall outside the count.
    backtrace(frames, maxFrames);

    rangeBegin = static_cast<const char*>(codeBegin);
    rangeEnd = static_cast<const char*>(codeEnd);
    firstFrameCount = 0;
    allocationCount = 0;
    cAllocationCount = 0;
    releaseCount = 0;
    cReleaseCount = 0;
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    counting = false;
    rangeBegin = rangeEnd = nullptr;
}

long ScopedAllocationCount::allocations() const
{
    return allocationCount;
}

long ScopedAllocationCount::releases() const
{
    return releaseCount;
}

long ScopedAllocationCount::cAllocations() const
{
    return cAllocationCount;
}

long ScopedAllocationCount::cReleases() const
{
    return cReleaseCount;
}

std::vector<void*> ScopedAllocationCount::firstCallStack() const
{
    const bool wasCounting = counting;
    // Building the vector allocates, so counting is paused while the result is read, then
    // restored.
    counting = false;
    std::vector<void*> stack(firstFrames, firstFrames + firstFrameCount);
    counting = wasCounting;
    return stack;
}

bool ScopedAllocationCount::countsMalloc()
{
#if TINDRA_COUNTS_MALLOC
    // True only where the malloc wrappers below exist; elsewhere the C counts stay 0.
    return true;
#else
    return false;
#endif
}
} // namespace tindra::test

#if TINDRA_THREAD_SANITIZER
// ThreadSanitizer's runtime owns operator new and delete; its allocator calls these hooks for every
// allocation and release instead.
#include <sanitizer/allocator_interface.h>

namespace
{
// The hooks see everything the sanitizer's allocator hands out, so here allocations() and
// releases() include C allocator calls as well.
void countAllocation(const volatile void*, std::size_t)
{
    if (counts())
        ++allocationCount;
}

void countRelease(const volatile void*)
{
    if (counts())
        ++releaseCount;
}

// Installed during static initialisation, before any counter can be constructed.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(countAllocation, countRelease);
} // namespace
#else
void* operator new(std::size_t size)
{
    return allocate(size);
}

void* operator new[](std::size_t size)
{
    return allocate(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}

void operator delete(void* p) noexcept
{
    release(p);
}

void operator delete[](void* p) noexcept
{
    release(p);
}

// Clang declares the sized forms only with -fsized-deallocation; the program replaces them all the same.
#if !defined(__cpp_sized_deallocation)
void operator delete(void* p, std::size_t) noexcept;
void operator delete[](void* p, std::size_t) noexcept;
void operator delete(void* p, std::size_t, std::align_val_t) noexcept;
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept;
#endif

// Size and alignment are ignored on release, because free returns both malloc and posix_memalign
// blocks.
void operator delete(void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    release(p);
}

void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    release(p);
}

#endif

#if TINDRA_COUNTS_MALLOC
// glibc lets a program wrap its C allocator through the allocator's internal names.
extern "C"
{
    void* __libc_malloc(std::size_t);
    void* __libc_calloc(std::size_t, std::size_t);
    void* __libc_realloc(void*, std::size_t);
    void __libc_free(void*);

    void* malloc(std::size_t size)
    {
        if (counts())
            ++cAllocationCount;
        // The __libc_ names reach glibc's allocator directly, so the wrapper does not call itself.
        return __libc_malloc(size);
    }

    void* calloc(std::size_t count, std::size_t size)
    {
        if (counts())
            ++cAllocationCount;
        return __libc_calloc(count, size);
    }

    // A realloc counts as one allocation whatever it does to the block, including growing from
    // null.
    void* realloc(void* p, std::size_t size)
    {
        if (counts())
            ++cAllocationCount;
        return __libc_realloc(p, size);
    }

    void free(void* p)
    {
        if (p != nullptr && counts())
            ++cReleaseCount;
        __libc_free(p);
    }
}
#endif
