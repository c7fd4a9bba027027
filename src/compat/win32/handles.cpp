#include "compat/win32/handles.h"

#include <map>
#include <new>

namespace vx::compat::win32 {
namespace {

std::map<HANDLE, std::unique_ptr<KernelObject>>& table() {
  static std::map<HANDLE, std::unique_ptr<KernelObject>> objects;
  return objects;
}

}  // namespace

HANDLE add_handle(std::unique_ptr<KernelObject> object) {
  HANDLE handle = object.get();
  if (auto* block = dynamic_cast<GlobalBlock*>(object.get())) handle = block->bytes.get();
  table()[handle] = std::move(object);
  return handle;
}

KernelObject* find_any_handle(HANDLE handle) {
  auto it = table().find(handle);
  return it == table().end() ? nullptr : it->second.get();
}

bool close_handle(HANDLE handle) { return table().erase(handle) == 1; }

GlobalBlock* find_global_block(HANDLE handle) { return find_handle<GlobalBlock>(handle); }

HANDLE new_global_block(size_t size, bool zero) {
  auto block = std::make_unique<GlobalBlock>();
  // Windows gives a valid block for size 0 too; keep one byte behind it.
  block->bytes.reset(zero ? new (std::nothrow) char[size + 1]() : new (std::nothrow) char[size + 1]);
  if (!block->bytes) return nullptr;
  block->size = size;
  return add_handle(std::move(block));
}

HANDLE new_global_text(std::string_view text) {
  HANDLE handle = new_global_block(text.size() + 1, true);
  if (handle) std::memcpy(handle, text.data(), text.size());
  return handle;
}

}  // namespace vx::compat::win32
