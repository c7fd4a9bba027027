/*
 * Asks the system for more open descriptors and, now and then, for the heap's free pages back.
 */
#include "platform/process_resources.h"

#include <malloc.h>
#include <sys/resource.h>

namespace vx::platform {

void raise_descriptor_limit() {
  struct rlimit limit {};
  // Equal soft and hard limits leave nothing to raise.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

void return_freed_memory() {
  static unsigned calls = 0;
  if (++calls % 64 == 0) malloc_trim(0);
}

}  // namespace vx::platform
