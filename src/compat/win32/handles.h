// Kernel objects the library hands out (open files, directory searches,
// global memory blocks). Scripts get the object's address as the handle;
// every call looks it up here first, so a stale or made-up handle fails
// with ERROR_INVALID_HANDLE instead of being followed.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "compat/win32/common.h"

namespace vx::compat::win32 {

struct KernelObject {
  virtual ~KernelObject() = default;
};

// Global memory: the block's bytes live in the object; the handle and the
// locked pointer are both the address of the bytes.
struct GlobalBlock : KernelObject {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
  int locks = 0;
  bool clipboard_owned = false;  // the clipboard's block, not the script's
};

HANDLE add_handle(std::unique_ptr<KernelObject> object);
// The object behind a handle when it is of type T, else null.
template <class T>
T* find_handle(HANDLE handle);
KernelObject* find_any_handle(HANDLE handle);
bool close_handle(HANDLE handle);

template <class T>
T* find_handle(HANDLE handle) {
  return dynamic_cast<T*>(find_any_handle(handle));
}

// Global blocks are found by their byte address.
GlobalBlock* find_global_block(HANDLE handle);
HANDLE new_global_block(size_t size, bool zero);
// A block holding `text` and a NUL.
HANDLE new_global_text(std::string_view text);

}  // namespace vx::compat::win32
