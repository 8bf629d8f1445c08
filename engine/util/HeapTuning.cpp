/*
 * Fixes glibc's malloc thresholds at the caller's limits, leaving alone those the environment
 * already sets. Which to set is decided from three strings alone, apart from the calls that change
 * the process's heap.
 */
#include "engine/util/HeapTuning.h"

#include <cstdlib>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

HeapTuning HeapTuningFor(const char* mmapEnv, const char* trimEnv, const char* tunablesEnv) {
  // A substring test: "glibc.malloc.trim_threshold=0" alone in the list blocks the trim setting
  // and leaves the mapping one.
  auto tuned = [tunablesEnv](const char* name) { return tunablesEnv && std::strstr(tunablesEnv, name); };
  HeapTuning t;
  t.mapThreshold = !mmapEnv && !tuned("glibc.malloc.mmap_threshold");
  t.trimThreshold = !trimEnv && !tuned("glibc.malloc.trim_threshold");
  return t;
}

void TuneHeap(HeapLimits limits) {
#if defined(__GLIBC__)
  HeapTuning t = HeapTuningFor(std::getenv("MALLOC_MMAP_THRESHOLD_"), std::getenv("MALLOC_TRIM_THRESHOLD_"),
                               std::getenv("GLIBC_TUNABLES"));
  // A fixed mmap threshold also stops glibc moving the trim threshold.
  if (t.mapThreshold) mallopt(M_MMAP_THRESHOLD, int(limits.mapFrom));
  if (t.trimThreshold) mallopt(M_TRIM_THRESHOLD, int(limits.trimFrom));
#else
  (void)limits;
#endif
}

void ReturnFreeHeapPages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace engine
