#include "compat/win32/handles.h"

#include <map>
#include <new>

namespace vx::compat::win32 {
namespace {

// Handles are multiples of four, as Windows' are, counted up from a value
// above the small numbers scripts make up and the standard-device handles.
constexpr uintptr_t kFirstHandle = 0x10000;
constexpr uintptr_t kHandleStep = 4;

struct HandleTable {
  std::map<HANDLE, std::unique_ptr<KernelObject>> objects;
  std::map<void*, std::unique_ptr<GlobalBlock>> fixed_blocks;  // by the address of their bytes
  uintptr_t next = kFirstHandle;
};

HandleTable& table() {
  static HandleTable handles;
  return handles;
}

std::unique_ptr<GlobalBlock> make_block(size_t size, bool zero) {
  auto block = std::make_unique<GlobalBlock>();
  // Windows gives a valid block for size 0 too; keep one byte behind it.
  block->bytes.reset(zero ? new (std::nothrow) char[size + 1]() : new (std::nothrow) char[size + 1]);
  if (!block->bytes) return nullptr;
  block->size = size;
  return block;
}

}  // namespace

HANDLE add_handle(std::unique_ptr<KernelObject> object) {
  HandleTable& t = table();
  HANDLE handle = reinterpret_cast<HANDLE>(t.next);
  t.next += kHandleStep;
  t.objects[handle] = std::move(object);
  return handle;
}

KernelObject* find_any_handle(HANDLE handle) {
  auto it = table().objects.find(handle);
  return it == table().objects.end() ? nullptr : it->second.get();
}

bool close_handle(HANDLE handle) { return table().objects.erase(handle) == 1; }

GlobalBlock* find_global_block(HANDLE handle) {
  if (GlobalBlock* moveable = find_handle<GlobalBlock>(handle)) return moveable;
  auto it = table().fixed_blocks.find(handle);
  return it == table().fixed_blocks.end() ? nullptr : it->second.get();
}

HANDLE new_global_block(size_t size, bool zero) {
  std::unique_ptr<GlobalBlock> block = make_block(size, zero);
  return block ? add_handle(std::move(block)) : nullptr;
}

HANDLE new_global_text(std::string_view text) {
  HANDLE handle = new_global_block(text.size() + 1, true);
  if (handle) std::memcpy(find_global_block(handle)->bytes.get(), text.data(), text.size());
  return handle;
}

void* new_fixed_block(size_t size, bool zero) {
  std::unique_ptr<GlobalBlock> block = make_block(size, zero);
  if (!block) return nullptr;
  void* address = block->bytes.get();
  table().fixed_blocks[address] = std::move(block);
  return address;
}

bool free_global_block(HANDLE handle) {
  if (find_handle<GlobalBlock>(handle)) return close_handle(handle);
  return table().fixed_blocks.erase(handle) == 1;
}

}  // namespace vx::compat::win32
