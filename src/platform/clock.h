// Millisecond tick count and sleep, and the finer clock the frame loop paces
// with.
#pragma once
#include <cstdint>

namespace vx::platform {

// Milliseconds on a monotonic clock; wraps like a 32-bit tick count.
uint32_t tick_ms();
void sleep_ms(int ms);

// Milliseconds with a fraction, on the same monotonic clock; never wraps.
double precise_ms();
// Sleeps for a fractional number of milliseconds (nothing for 0 or less).
void sleep_precise_ms(double ms);

}  // namespace vx::platform
