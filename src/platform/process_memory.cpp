#include "platform/process_memory.h"

#include <sys/uio.h>
#include <unistd.h>

namespace vx::platform {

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

bool write_process_memory(uint64_t address, std::string_view bytes) {
  if (bytes.empty()) return true;
  if (static_cast<int64_t>(bytes.size()) > kMaxMemoryRead) return false;
  // The kernel honours page protection: read-only or unmapped pages give
  // EFAULT. Probing every page first keeps a failed write from being partial.
  const uintptr_t start = static_cast<uintptr_t>(address);
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  for (uintptr_t at = start; at < start + bytes.size(); at = (at / page + 1) * page) {
    std::optional<std::string> one = read_process_memory(at, 1);
    if (!one) return false;
    iovec local{one->data(), 1};
    iovec remote{reinterpret_cast<void*>(at), 1};
    if (process_vm_writev(getpid(), &local, 1, &remote, 1, 0) != 1) return false;
  }
  iovec local{const_cast<char*>(bytes.data()), bytes.size()};
  iovec remote{reinterpret_cast<void*>(start), bytes.size()};
  return process_vm_writev(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(bytes.size());
}

}  // namespace vx::platform
