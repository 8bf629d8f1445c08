/*
 * Supplies local calendar time, from the replacement clock if one is set.
 */
#include "engine/core/Time.h"

#include <ctime>

namespace engine {

LocalDateTime Time::Now() const {
  if (clock_) return clock_();
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace engine
