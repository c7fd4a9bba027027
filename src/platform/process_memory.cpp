#include "platform/process_memory.h"

#include <sys/uio.h>
#include <unistd.h>

namespace vx {

std::optional<std::string> read_process_memory(uint64_t address, int64_t length) {
  if (length < 0 || length > kMaxMemoryRead) return std::nullopt;
  std::string bytes(static_cast<size_t>(length), '\0');
  if (length == 0) return bytes;
  // The kernel copies for us and reports unmapped pages as EFAULT.
  iovec local{bytes.data(), bytes.size()};
  iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(address)), bytes.size()};
  const ssize_t read = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (read != static_cast<ssize_t>(bytes.size())) return std::nullopt;
  return bytes;
}

}  // namespace vx
