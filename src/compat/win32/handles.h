// Kernel objects the library hands out (open files, directory searches,
// mutexes, moveable global memory blocks). Every handle is a number this
// process has never handed out before, so a handle that was closed stays
// unknown even when a new object takes its memory; every call looks the
// handle up here first, and a stale or made-up handle fails with
// ERROR_INVALID_HANDLE instead of being followed. Fixed memory (GlobalAlloc
// without GMEM_MOVEABLE, LocalAlloc) is the exception Windows documents: its
// handle is the address of its bytes, which scripts use as a pointer.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "compat/win32/common.h"

namespace vx::compat::win32 {

struct KernelObject {
  virtual ~KernelObject() = default;
};

// Global and local memory: the block's bytes live in the object. Moveable
// blocks are known by their handle (GlobalLock gives the bytes); fixed
// blocks by the address of their bytes.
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

// The live block a moveable handle or a fixed block's address names.
GlobalBlock* find_global_block(HANDLE handle);
// A new moveable block's handle; null when there is no memory for it.
HANDLE new_global_block(size_t size, bool zero);
// A moveable block holding `text` and a NUL.
HANDLE new_global_text(std::string_view text);
// A new fixed block: the address of its bytes is what the caller holds and
// frees (GlobalFree or LocalFree, which Windows lets mix for fixed memory).
void* new_fixed_block(size_t size, bool zero);
// Frees a moveable or fixed block; false when `handle` names none.
bool free_global_block(HANDLE handle);

}  // namespace vx::compat::win32
