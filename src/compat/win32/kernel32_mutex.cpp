// kernel32: mutexes. A named mutex is shared by every engine of the user
// through a lock file in a per-user folder: each process that holds a
// handle keeps a shared lock on the file's first byte (so the creator can
// tell whether the name already exists), and the owner keeps an exclusive
// lock on the second. The system drops a process's locks when it ends, so
// a mutex whose owner was killed comes free; the owner mark in the file's
// third byte, still set, tells the next owner the mutex was abandoned. A
// mutex without a name belongs to this process alone.
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <memory>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kWaitObject0 = 0, kWaitAbandoned = 0x80, kWaitTimeout = 0x102, kWaitFailed = 0xFFFFFFFF;
constexpr DWORD kInfinite = 0xFFFFFFFF;
constexpr DWORD kNotOwner = 288;  // ERROR_NOT_OWNER
constexpr off_t kOpenByte = 0, kOwnerByte = 1, kMarkByte = 2;

// One per mutex in this process: the lock file (one descriptor, since the
// system drops a process's locks on a file when any descriptor of it
// closes), how many handles refer to it and how often this process took
// ownership without releasing it.
struct MutexState {
  int fd = -1;  // -1 for a mutex without a name
  int handles = 0;
  int owned = 0;
  std::string name;
  ~MutexState() {
    if (fd >= 0) close(fd);
  }
};

std::map<std::string, std::shared_ptr<MutexState>>& named_mutexes() {
  static std::map<std::string, std::shared_ptr<MutexState>> mutexes;
  return mutexes;
}

struct MutexHandle : KernelObject {
  std::shared_ptr<MutexState> state;
  ~MutexHandle() override {
    if (--state->handles == 0 && state->fd >= 0) named_mutexes().erase(state->name);
  }
};

bool lock_byte(int fd, off_t at, short type, bool wait) {
  struct flock lock{};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  return fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) == 0;
}

void write_mark(int fd, char mark) { (void)pwrite(fd, &mark, 1, kMarkByte); }

// The lock file's name: the mutex name's bytes in hexadecimal, so any name
// (with "\" or other characters a file name cannot hold) maps to one file.
std::string lock_file(std::string_view name) {
  static const char kDigits[] = "0123456789abcdef";
  std::string file = windows_host()->user_folder("mutexes") + "/";
  for (unsigned char c : name) file += {kDigits[c >> 4], kDigits[c & 15]};
  return file + ".lock";
}

// Takes ownership without waiting; false while another process owns it.
// Sets `abandoned` when the previous owner ended without releasing it.
bool try_own(MutexState& m, bool wait, bool& abandoned) {
  abandoned = false;
  if (m.fd >= 0 && m.owned == 0) {
    if (!lock_byte(m.fd, kOwnerByte, F_WRLCK, wait)) return false;
    char mark = 0;
    abandoned = pread(m.fd, &mark, 1, kMarkByte) == 1 && mark == 1;
    write_mark(m.fd, 1);
  }
  ++m.owned;
  return true;
}

// A process started by fork() inherits the handles but neither ownership
// nor the system's locks: it takes its own shared lock on each name.
void after_fork_in_child() {
  for (auto& [name, state] : named_mutexes()) {
    state->owned = 0;
    lock_byte(state->fd, kOpenByte, F_RDLCK, true);
  }
}

HANDLE create_mutex(BOOL initial_owner, std::optional<std::string> name) {
  static const bool fork_aware = pthread_atfork(nullptr, nullptr, after_fork_in_child) == 0;
  (void)fork_aware;
  auto handle = std::make_unique<MutexHandle>();
  bool existed = false;
  if (!name) {
    handle->state = std::make_shared<MutexState>();
  } else {
    // Windows' session prefixes name the same object here.
    for (std::string_view prefix : {"Global\\", "Local\\"})
      if (name->rfind(prefix, 0) == 0) name->erase(0, prefix.size());
    if (name->size() > 260) return fail(error::kFilenameExcedRange, HANDLE{nullptr});
    std::shared_ptr<MutexState>& state = named_mutexes()[*name];
    if (state) {
      existed = true;
    } else {
      const std::string file = lock_file(*name);
      int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0) {
        named_mutexes().erase(*name);
        return fail(error::kAccessDenied, HANDLE{nullptr});
      }
      // Nobody else holds a handle when the whole first byte can be locked.
      existed = !lock_byte(fd, kOpenByte, F_WRLCK, false);
      if (!existed) write_mark(fd, 0);
      lock_byte(fd, kOpenByte, F_RDLCK, true);
      state = std::make_shared<MutexState>();
      state->fd = fd;
      state->name = *name;
    }
    handle->state = state;
  }
  ++handle->state->handles;
  bool abandoned = false;
  if (initial_owner && !existed) try_own(*handle->state, false, abandoned);
  HANDLE h = add_handle(std::move(handle));
  set_last_error(existed ? error::kAlreadyExists : error::kSuccess);
  return h;
}

}  // namespace

VXWIN_API HANDLE CreateMutexA(void* security, BOOL initial_owner, const char* name) {
  std::optional<std::string> n;
  if (name && !(n = read_text(name, 4096))) return fail(error::kNoAccess, HANDLE{nullptr});
  return create_mutex(initial_owner, n);
}

VXWIN_API HANDLE CreateMutexW(void* security, BOOL initial_owner, const WCHAR* name) {
  std::optional<std::string> n;
  if (name) {
    std::optional<std::u16string> wide = read_wide_text(name, -1);
    if (!wide) return fail(error::kNoAccess, HANDLE{nullptr});
    n = windows_host()->utf8_to_gbk(utf16_to_utf8(*wide));
  }
  return create_mutex(initial_owner, n);
}

VXWIN_API BOOL ReleaseMutex(HANDLE handle) {
  MutexHandle* m = find_handle<MutexHandle>(handle);
  if (!m) return fail(error::kInvalidHandle, kFalse);
  MutexState& s = *m->state;
  if (s.owned == 0) return fail(kNotOwner, kFalse);
  if (--s.owned == 0 && s.fd >= 0) {
    write_mark(s.fd, 0);
    lock_byte(s.fd, kOwnerByte, F_UNLCK, false);
  }
  return kTrue;
}

// Waits for a mutex: WAIT_OBJECT_0 once owned, WAIT_ABANDONED when its
// owner ended without releasing it, WAIT_TIMEOUT after `ms`.
VXWIN_API DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
  MutexHandle* m = find_handle<MutexHandle>(handle);
  if (!m) return fail(error::kInvalidHandle, kWaitFailed);
  bool abandoned = false;
  if (ms == kInfinite) {
    while (!try_own(*m->state, true, abandoned)) {}  // a wait cut short by a signal goes on
  } else {
    const DWORD start = windows_host()->tick_ms();
    while (!try_own(*m->state, false, abandoned)) {
      if (windows_host()->tick_ms() - start >= ms) return kWaitTimeout;
      windows_host()->sleep_ms(1);
    }
  }
  return abandoned ? kWaitAbandoned : kWaitObject0;
}
