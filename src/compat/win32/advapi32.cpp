// advapi32: the registry functions games keep settings with (REG_SZ and
// REG_DWORD values, any key path under the predefined roots), backed by a
// per-user store of ours shared by every engine (see registry_store.h):
// a change is appended to it under a lock, and every call sees what other
// engines wrote.
#include <algorithm>
#include <vector>

#include "compat/win32/common.h"
#include "compat/win32/registry_store.h"

using namespace vx::compat::win32;
using vx::compat::win32::registry::Key;
using vx::compat::win32::registry::Value;

namespace {

constexpr DWORD kCreatedNewKey = 1, kOpenedExistingKey = 2;
// Windows' limits: a key name part of 255 characters, 512 levels of keys,
// value names of 16,383 characters.
constexpr size_t kMaxKeyName = 255;
constexpr LONG kBadPathname = 161;  // ERROR_BAD_PATHNAME
constexpr size_t kMaxDepth = 512;
constexpr size_t kMaxValueName = 16383;

registry::Store& store() {
  static registry::Store* shared = new registry::Store(
      windows_host()->user_folder("registry") + "/registry.txt", windows_host()->replace_file,
      [](std::string_view message) { windows_host()->debug_output(windows_host()->utf8_to_gbk(message)); });
  shared->refresh();
  return *shared;
}

const Key* find_key(const std::string& path) {
  auto it = store().keys().find(path);
  return it == store().keys().end() ? nullptr : &it->second;
}

// Open keys: the handle is an entry of this table.
std::map<uintptr_t, std::string>& open_keys() {
  static std::map<uintptr_t, std::string> keys;
  return keys;
}
uintptr_t g_next_key = 0x1000;

// The predefined roots, as 32-bit scripts write them (0x80000000 ...), also
// sign-extended to 64 bits.
std::optional<std::string> key_path(void* hkey) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(hkey);
  static const char* const kRoots[] = {"hkey_classes_root", "hkey_current_user", "hkey_local_machine",
                                       "hkey_users", "hkey_performance_data", "hkey_current_config"};
  const uint32_t low = static_cast<uint32_t>(value);
  if ((value >> 32 == 0 || value >> 32 == 0xFFFFFFFF) && low >= 0x80000000 && low <= 0x80000005)
    return std::string(kRoots[low - 0x80000000]);
  auto it = open_keys().find(value);
  if (it == open_keys().end()) return std::nullopt;
  return it->second;
}

size_t depth_of(std::string_view path) { return static_cast<size_t>(std::count(path.begin(), path.end(), '\\')); }

// The full path of `subkey` under `hkey`; the error is ERROR_INVALID_HANDLE
// for an unknown key and ERROR_INVALID_PARAMETER for a name beyond
// Windows' limits.
std::optional<std::string> sub_path(void* hkey, const char* subkey, LONG& why) {
  std::optional<std::string> base = key_path(hkey);
  if (!base) return why = error::kInvalidHandle, std::nullopt;
  std::optional<std::string> text = subkey ? read_text(subkey) : std::string();
  if (!text) return why = error::kInvalidParameter, std::nullopt;
  if (!text->empty() && text->front() == '\\') return why = kBadPathname, std::nullopt;
  std::string path = *base;
  for (size_t at = 0; at < text->size();) {
    size_t cut = std::min(text->find('\\', at), text->size());
    if (cut - at > kMaxKeyName) return why = error::kInvalidParameter, std::nullopt;
    if (cut > at) path += "\\" + lower_ascii(std::string_view(*text).substr(at, cut - at));
    if (depth_of(path) > kMaxDepth) return why = error::kInvalidParameter, std::nullopt;
    at = cut + 1;
  }
  return path;
}

std::optional<std::string> value_name_of(const char* name) {
  std::optional<std::string> text = name ? read_text(name, kMaxValueName + 1) : std::string();
  if (text && text->size() > kMaxValueName) return std::nullopt;
  return text;
}

LONG hand_out(const std::string& path, void** result) {
  uintptr_t handle = g_next_key++;
  if (!write_value(result, reinterpret_cast<void*>(handle))) return error::kInvalidParameter;
  open_keys()[handle] = path;
  return error::kSuccess;
}

bool is_root(const std::string& path) { return path.find('\\') == std::string::npos; }

// REG_SZ, REG_EXPAND_SZ and REG_MULTI_SZ.
bool is_string_type(DWORD type) { return type == 1 || type == 2 || type == 7; }

}  // namespace

// A key that cannot be opened leaves NULL where the handle goes.
VXWIN_API LONG RegOpenKeyExA(void* hkey, const char* subkey, DWORD options, DWORD access, void** result) {
  LONG why = error::kSuccess;
  std::optional<std::string> path = sub_path(hkey, subkey, why);
  if (path && !is_root(*path) && !find_key(*path)) why = error::kFileNotFound;
  if (why != error::kSuccess) {
    write_value(result, static_cast<void*>(nullptr));
    return why;
  }
  return hand_out(*path, result);
}

// Without a subkey the answer is the key given itself (a predefined root
// stays the root), not a new handle.
VXWIN_API LONG RegOpenKeyA(void* hkey, const char* subkey, void** result) {
  std::optional<std::string> name = subkey ? read_text(subkey) : std::string();
  if (name && name->empty() && key_path(hkey)) {
    return write_value(result, hkey) ? error::kSuccess : error::kInvalidParameter;
  }
  return RegOpenKeyExA(hkey, subkey, 0, 0, result);
}

VXWIN_API LONG RegCreateKeyExA(void* hkey, const char* subkey, DWORD reserved, char* class_name, DWORD options,
                               DWORD access, void* security, void** result, DWORD* disposition) {
  LONG why = error::kSuccess;
  std::optional<std::string> path = sub_path(hkey, subkey, why);
  if (!path) return why;
  if (!result) return error::kInvalidParameter;
  // Every key on the way exists afterwards, as on Windows.
  std::vector<std::string> created;
  for (size_t cut = path->find('\\'); cut != std::string::npos; cut = path->find('\\', cut + 1)) {
    std::string prefix = path->substr(0, cut);
    if (!is_root(prefix) && !find_key(prefix)) created.push_back(prefix);
  }
  if (!is_root(*path) && !find_key(*path)) created.push_back(*path);
  if (!store().create_keys(created)) return error::kAccessDenied;
  if (disposition && !write_value(disposition, created.empty() ? kOpenedExistingKey : kCreatedNewKey))
    return error::kInvalidParameter;
  return hand_out(*path, result);
}

VXWIN_API LONG RegCreateKeyA(void* hkey, const char* subkey, void** result) {
  return RegCreateKeyExA(hkey, subkey, 0, nullptr, 0, 0, nullptr, result, nullptr);
}

VXWIN_API LONG RegCloseKey(void* hkey) {
  return open_keys().erase(reinterpret_cast<uintptr_t>(hkey)) == 1 || key_path(hkey) ? error::kSuccess : error::kInvalidHandle;
}

VXWIN_API LONG RegQueryValueExA(void* hkey, const char* name, DWORD* reserved, DWORD* type, uint8_t* data,
                                DWORD* size) {
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  std::optional<std::string> value_name = value_name_of(name);
  if (!value_name) return error::kFileNotFound;
  const Key* key = find_key(*path);
  if (!key) return error::kFileNotFound;
  auto found = key->values.find(lower_ascii(*value_name));
  if (found == key->values.end()) {
    if (size) write_value(size, DWORD{0});  // Windows empties the size of a value it lacks
    return error::kFileNotFound;
  }
  const Value& value = found->second;
  if (type && !write_value(type, value.type)) return error::kInvalidParameter;
  if (!size) return data ? error::kInvalidParameter : error::kSuccess;
  std::optional<DWORD> capacity = read_value(size);
  if (!capacity) return error::kInvalidParameter;
  if (!write_value(size, static_cast<DWORD>(value.data.size()))) return error::kInvalidParameter;
  if (!data) return error::kSuccess;
  if (*capacity < value.data.size()) return error::kMoreData;
  // A string stored without its NUL gets one where the buffer has room;
  // the size stays that of the data.
  std::string out = value.data;
  if (is_string_type(value.type) && !out.empty() && out.back() != '\0' && *capacity > out.size()) out += '\0';
  return write_bytes(data, out.data(), out.size()) ? error::kSuccess : error::kInvalidParameter;
}

// REG_SZ (1), REG_EXPAND_SZ (2), REG_BINARY (3), REG_DWORD (4) and the other
// types are kept as the bytes given. A string whose size left out its NUL
// (the byte after the data is the NUL) gets it, as on Windows; a string cut
// short elsewhere is kept as cut, and one of no bytes at all stays empty.
// The predefined roots hold values too, as on Windows.
VXWIN_API LONG RegSetValueExA(void* hkey, const char* name, DWORD reserved, DWORD type, const uint8_t* data,
                              DWORD size) {
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  if (type == 4 && size != 4) return error::kInvalidParameter;
  std::optional<std::string> bytes = size ? read_bytes(data, size) : std::string();
  if (!bytes) return error::kNoAccess;
  if (is_string_type(type) && !bytes->empty() && bytes->back() != '\0' &&
      read_value(data + size).value_or(1) == '\0')
    *bytes += '\0';
  std::optional<std::string> value_name = value_name_of(name);
  if (!value_name) return error::kInvalidParameter;
  return store().set_value(*path, Value{*value_name, type, *bytes}) ? error::kSuccess : error::kAccessDenied;
}

VXWIN_API LONG RegDeleteValueA(void* hkey, const char* name) {
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  std::optional<std::string> value_name = value_name_of(name);
  const Key* key = find_key(*path);
  if (!value_name || !key || !key->values.count(lower_ascii(*value_name))) return error::kFileNotFound;
  return store().delete_value(*path, lower_ascii(*value_name)) ? error::kSuccess : error::kAccessDenied;
}
