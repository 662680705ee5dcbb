// How the SDL kit asks the C library and the kernel to lay out the heap for a quick start.
#pragma once

// Tunes the heap once per process for loading, which allocates and frees buffers of megabytes
// (the font file is read, copied and registered; pictures are decoded and converted): freed
// memory is kept for reuse, every thread allocates from the one heap, and the heap is grown once
// and marked for transparent huge pages, so a first touch maps 2 MiB at once instead of 4 KiB.
// Only with glibc on Linux; elsewhere, or where the kernel refuses huge pages, it changes
// nothing. Never fails.
void TuneHeapForLoading();
