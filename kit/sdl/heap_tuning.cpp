// Heap tuning for start-up: keep freed buffers, one heap for every thread, and back it with huge
// pages.
#include "kit/sdl/heap_tuning.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && defined(__linux__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {
#if defined(__GLIBC__) && defined(__linux__)
// Under glibc's mmap threshold, so the block comes from the heap (sbrk) and its pages stay there.
constexpr std::size_t kHeapReserve = std::size_t{48} << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

void Tune() {
    // glibc maps each buffer of megabytes fresh and hands it back on free, so every one costs a
    // page fault per 4 KiB; kept in the heap, later buffers reuse pages already mapped.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    // The prefetch thread allocates from the same heap, and so from the pages below; an arena
    // of its own would fault in fresh pages (measured: its loading took a third longer).
    mallopt(M_ARENA_MAX, 1);

    // Page faults are the larger part of loading (measured: about 3 ms a megabyte on a
    // virtual machine). Growing the heap now and marking it for huge pages turns the faults of
    // the next 48 MiB of allocations into a few dozen. Untouched pages cost no memory.
    void* block = std::malloc(kHeapReserve);
    if (!block) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(block) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(block) + kHeapReserve) & ~(kHugePage - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    std::free(block);  // stays in the heap: below the trim threshold
}
#endif
}  // namespace

void TuneHeapForLoading() {
#if defined(__GLIBC__) && defined(__linux__)
    static const bool tuned = [] {
        Tune();
        return true;
    }();
    (void)tuned;
#endif
}
