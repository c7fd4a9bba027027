#include "platform/process_memory.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vx::platform {
namespace {

// Copies above this size first check, against the process's mapped ranges,
// that the whole range can be valid, so a huge count costs no allocation.
constexpr size_t kLargeCopy = size_t{1} << 20;
constexpr uintptr_t kPage = 4096;

#if defined(__SANITIZE_ADDRESS__)
#define VX_KERNEL_COPIES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_KERNEL_COPIES 1
#endif
#endif

#ifdef VX_KERNEL_COPIES
// Under AddressSanitizer every read of memory next to a block is reported,
// even when it is mapped: the kernel copies, out of the sanitizer's sight.
bool copy_guarded(void* to, const void* from, size_t length) {
  iovec local{to, length};
  iovec remote{const_cast<void*>(from), length};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length);
}

bool touch_for_writing(uintptr_t page) {
  char byte;
  iovec one{&byte, 1};
  iovec there{reinterpret_cast<void*>(page), 1};
  return process_vm_readv(getpid(), &one, 1, &there, 1, 0) == 1 && process_vm_writev(getpid(), &one, 1, &there, 1, 0) == 1;
}

bool store_guarded(void* to, const void* from, size_t length) {
  iovec local{const_cast<void*>(from), length};
  iovec remote{to, length};
  return process_vm_writev(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length);
}

// Page by page through a kernel copy, so that a text ending just before an
// unreadable page is still found.
bool length_guarded(const char* from, size_t limit, size_t& length) {
  char page[kPage];
  for (length = 0; length < limit;) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(from) + length;
    const size_t chunk = std::min<size_t>(limit - length, kPage - at % kPage);
    if (!copy_guarded(page, reinterpret_cast<const void*>(at), chunk)) return false;
    if (const void* nul = std::memchr(page, 0, chunk)) {
      length += static_cast<size_t>(static_cast<const char*>(nul) - page);
      return true;
    }
    length += chunk;
  }
  return true;
}
#else
// A copy that a fault ends: the handler jumps back to the copy's start,
// which then reports failure. Faults anywhere else go on to whoever
// handled them before (or end the process as they would have).
// Volatile: the stores around a copy must happen although the copy itself
// never reads the guard.
thread_local sigjmp_buf* volatile t_copy_guard = nullptr;
struct sigaction g_previous_segv, g_previous_bus;

void on_fault(int signal_number, siginfo_t* info, void* context) {
  if (sigjmp_buf* guard = t_copy_guard) siglongjmp(*guard, 1);
  const struct sigaction& previous = signal_number == SIGBUS ? g_previous_bus : g_previous_segv;
  if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction) {
    previous.sa_sigaction(signal_number, info, context);
  } else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(signal_number);
  } else {
    signal(signal_number, SIG_DFL);  // the faulting instruction runs again and ends the process
  }
}

void install_fault_handler() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    // Not blocked while it runs, so jumping out of it leaves the signal mask
    // as it was without saving it in every copy.
    action.sa_flags = SA_SIGINFO | SA_NODEFER | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previous_segv);
    sigaction(SIGBUS, &action, &g_previous_bus);
    return true;
  }();
  (void)installed;
}

template <class Copy>
bool guarded(Copy&& copy) {
  install_fault_handler();
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) {
    t_copy_guard = nullptr;
    return false;
  }
  t_copy_guard = &guard;
  copy();
  t_copy_guard = nullptr;
  return true;
}

// A plain copy: a fault inside it, in the library's copy too, ends it
// through the guard.
bool copy_guarded(void* to, const void* from, size_t length) {
  return guarded([&] { std::memcpy(to, from, length); });
}

bool touch_for_writing(uintptr_t page) {
  return guarded([page] {
    volatile char* p = reinterpret_cast<volatile char*>(page);
    *p = *p;  // faults on read-only and unmapped pages alike
  });
}

bool store_guarded(void* to, const void* from, size_t length) { return copy_guarded(to, from, length); }

// The library's strnlen reads in aligned blocks that never reach a page past
// the one holding the NUL, so scanning in place faults only where a byte of
// the text itself cannot be read.
bool length_guarded(const char* from, size_t limit, size_t& length) {
  return guarded([&] { length = strnlen(from, limit); });
}
#endif

// Whether [address, address + length) lies in mapped ranges (writable ones
// when asked), by the process's map.
bool range_mapped(uintptr_t address, size_t length, bool writable) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return true;  // cannot tell: the copy itself decides
  uintptr_t at = address;
  const uintptr_t end = address + length;
  char line[512];
  while (at < end && std::fgets(line, sizeof line, maps)) {
    unsigned long start = 0, stop = 0;
    char perms[5] = "";
    if (std::sscanf(line, "%lx-%lx %4s", &start, &stop, perms) != 3) continue;
    if (stop <= at || start > at) continue;
    if (perms[0] != 'r' || (writable && perms[1] != 'w')) break;
    at = stop;
  }
  std::fclose(maps);
  return at >= end;
}

bool overflows(uint64_t address, size_t length) { return address + length < address; }

}  // namespace

std::optional<std::string> read_process_memory(uint64_t address, int64_t length) {
  if (length < 0 || length > kMaxMemoryRead) return std::nullopt;
  const size_t size = static_cast<size_t>(length);
  if (size == 0) return std::string();
  if (address == 0 || overflows(address, size)) return std::nullopt;
  if (size > kLargeCopy && !range_mapped(static_cast<uintptr_t>(address), size, false)) return std::nullopt;
  std::string bytes(size, '\0');
  if (!copy_guarded(bytes.data(), reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), size)) return std::nullopt;
  return bytes;
}

std::optional<size_t> process_text_length(uint64_t address, size_t limit) {
  if (address == 0) return std::nullopt;
  if (overflows(address, limit)) limit = static_cast<size_t>(~uint64_t{0} - address);
  size_t length = 0;
  if (!length_guarded(reinterpret_cast<const char*>(static_cast<uintptr_t>(address)), limit, length)) return std::nullopt;
  if (length >= limit) return std::nullopt;
  return length;
}

bool write_process_memory(uint64_t address, std::string_view bytes) {
  if (bytes.empty()) return true;
  if (static_cast<int64_t>(bytes.size()) > kMaxMemoryRead) return false;
  if (address == 0 || overflows(address, bytes.size())) return false;
  const uintptr_t start = static_cast<uintptr_t>(address);
  if (bytes.size() > kLargeCopy && !range_mapped(start, bytes.size(), true)) return false;
  // Every page is tried first, so a write that cannot be made whole writes
  // nothing.
  for (uintptr_t at = start; at < start + bytes.size(); at = (at / kPage + 1) * kPage) {
    if (!touch_for_writing(at)) return false;
  }
  return store_guarded(reinterpret_cast<void*>(start), bytes.data(), bytes.size());
}

}  // namespace vx::platform
