// Millisecond tick count and sleep, as the frame loop paces with them.
#pragma once
#include <cstdint>

namespace vx {

// Milliseconds on a monotonic clock; wraps like a 32-bit tick count.
uint32_t tick_ms();
void sleep_ms(int ms);

}  // namespace vx
