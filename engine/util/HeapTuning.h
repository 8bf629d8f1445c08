#pragma once

#include <cstddef>

namespace engine {

// glibc raises its mmap threshold to the size of each large block freed
// (up to 32 MB): after a picture's texture is dropped, blocks of that size
// come from the heap, where one block still in use near its top keeps all
// the freed space below it resident. Held at 512 KB, every block that
// large gets a mapping of its own, handed back whole when it is freed.
inline constexpr size_t kHeapMapFromBytes = 512u << 10;

// Which of the heap's settings the game applies: those the environment
// does not set itself (MALLOC_MMAP_THRESHOLD_, MALLOC_TRIM_THRESHOLD_ or
// GLIBC_TUNABLES; any may be null).
struct HeapTuning {
  bool mapThreshold = false, trimThreshold = false;
};
HeapTuning HeapTuningFor(const char* mmapEnv, const char* trimEnv, const char* tunablesEnv);

// Applies them, at the start of the program (glibc only; nothing elsewhere).
void TuneHeap();

}  // namespace engine
