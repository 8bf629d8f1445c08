/*
 * Checks that HeapTuningFor turns off its own threshold wherever the settings passed to it already
 * name one.
 */
#include <gtest/gtest.h>

#include "engine/util/HeapTuning.h"

namespace engine {
namespace {

TEST(HeapTuning, TheEnvironmentsOwnSettingsWin) {
  struct Case {
    const char* what;
    // Null means unset, while "0" counts as set. Tunables are matched by name, so arena_max leaves
    // both flags true.
    const char *mmap, *trim, *tunables;
    bool map, trimmed;
  } cases[] = {
      {"nothing set", nullptr, nullptr, nullptr, true, true},
      {"mmap threshold set", "1048576", nullptr, nullptr, false, true},
      {"trim threshold set", nullptr, "0", nullptr, true, false},
      {"tunables for both", nullptr, nullptr,
       "glibc.malloc.mmap_threshold=4096:glibc.malloc.trim_threshold=1", false, false},
      {"other tunables", nullptr, nullptr, "glibc.malloc.arena_max=1", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeapTuning t = HeapTuningFor(c.mmap, c.trim, c.tunables);
    EXPECT_EQ(t.mapThreshold, c.map);
    EXPECT_EQ(t.trimThreshold, c.trimmed);
  }
}

}  // namespace
}  // namespace engine
