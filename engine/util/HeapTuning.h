#pragma once

#include <cstddef>

namespace engine {

// glibc raises its mmap threshold to the size of each large block freed
// (up to 32 MB): after a picture's texture is dropped, blocks of that size
// come from the heap, where one block still in use near its top keeps all
// the freed space below it resident. Held fixed, every block from the
// threshold up gets a mapping of its own, handed back whole when freed.
// Drawing through OpenGL on the CPU, textures are the driver's heap blocks:
// held where glibc starts (128 KB), and the heap's free top handed back from
// as much. (llvmpipe bins each frame's draws into blocks of 64 KB that it
// makes and drops every frame: as mappings, some 14 a frame on a busy
// stage, they cost more system time than the frame's drawing.) SDL's
// software renderer also makes and drops scratch surfaces for
// many draws: held higher for it, where most of those stay below, and its
// free top kept up to 2 MB, or every frame would fault fresh pages in again.
struct HeapLimits {
  size_t mapFrom, trimFrom;
};
inline constexpr HeapLimits kGlHeap{128u << 10, 128u << 10};
inline constexpr HeapLimits kSoftwareHeap{512u << 10, 2u << 20};

// Which of the heap's settings the game applies: those the environment
// does not set itself (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_ or
// GLIBC_TUNABLES; any may be null).
struct HeapTuning {
  bool mapThreshold = false, trimThreshold = false;
};
HeapTuning HeapTuningFor(const char* mmapEnv, const char* trimEnv, const char* tunablesEnv);

// Applies them (glibc only; nothing elsewhere).
void TuneHeap(HeapLimits limits);

// Hands the heap's free pages back to the system, those between blocks
// still in use too, which glibc keeps resident otherwise: freed pictures,
// and the driver's per-frame blocks of a busier frame, below blocks that
// live on (glibc only; some 0.1-2 ms).
void ReturnFreeHeapPages();

}  // namespace engine
