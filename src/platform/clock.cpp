/*
 * Reads CLOCK_MONOTONIC as whole or fractional milliseconds, and sleeps with nanosleep, resuming
 * after interruptions.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace vx::platform {

uint32_t tick_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The sum is formed in 64 bits and then truncated, so the count wraps every 2^32 ms, about 49.7
  // days.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
}

double precise_ms() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

void sleep_precise_ms(double ms) {
  if (!(ms > 0)) return;
  const auto ns = static_cast<int64_t>(ms * 1e6);
  timespec ts{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  // nanosleep writes the time still remaining back into ts, so a retry after EINTR sleeps only
  // what is left; any other error stops.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

void sleep_ms(int ms) {
  if (ms <= 0) return;
  timespec ts{ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // namespace vx::platform
