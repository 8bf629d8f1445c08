#pragma once

#include <cstddef>

namespace engine {

// glibc raises its mmap threshold to the size of each large block freed
// (up to 32 MB): after a picture's texture is dropped, blocks of that size
// come from the heap, where one block still in use near its top keeps all
// the freed space below it resident. Held fixed, every block from the
// threshold up gets a mapping of its own, handed back whole when freed.
// Drawing through OpenGL on the CPU, textures are the driver's heap blocks:
// held where glibc starts (128 KB). SDL's software renderer also makes and
// drops a scratch surface for many draws, which would then map fresh pages
// each time: held higher for it, where the smaller of those stay below.
inline constexpr size_t kHeapMapFromBytes = 128u << 10;
inline constexpr size_t kSoftwareHeapMapFromBytes = 512u << 10;

// Which of the heap's settings the game applies: those the environment
// does not set itself (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_ or
// GLIBC_TUNABLES; any may be null).
struct HeapTuning {
  bool mapThreshold = false, trimThreshold = false;
};
HeapTuning HeapTuningFor(const char* mmapEnv, const char* trimEnv, const char* tunablesEnv);

// Applies them with the threshold given (glibc only; nothing elsewhere).
void TuneHeap(size_t mapFromBytes);

}  // namespace engine
