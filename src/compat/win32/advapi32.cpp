// advapi32: the registry functions games keep settings with (REG_SZ and
// REG_DWORD values, any key path under the predefined roots), backed by a
// per-user store of ours. Every change rewrites the store file atomically,
// so it survives restarts and a crash never leaves half of it.
#include <cstdio>
#include <map>
#include <sstream>

#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kCreatedNewKey = 1, kOpenedExistingKey = 2;

struct Value {
  std::string name;  // as first written
  DWORD type = 0;
  std::string data;
};
struct Key {
  std::map<std::string, Value> values;  // by lower-case name
};

// Keys by their full path in lower case ("hkey_current_user\software\x").
std::map<std::string, Key>& store() {
  static std::map<std::string, Key> keys;
  return keys;
}
bool g_loaded = false;

std::string store_file() { return host()->user_folder("registry") + "/registry.txt"; }

std::string hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += kDigits[c >> 4], out += kDigits[c & 15];
  return out.empty() ? "-" : out;
}

std::string unhex(const std::string& text) {
  std::string out;
  if (text == "-") return out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
  return out;
}

// One line per key ("K path") and per value ("V name type data"), every
// text in hexadecimal.
void load_store() {
  if (g_loaded) return;
  g_loaded = true;
  std::FILE* file = std::fopen(store_file().c_str(), "rb");
  if (!file) return;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  std::istringstream lines(text);
  std::string line;
  Key* key = nullptr;
  try {
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string kind, a, type, data;
      words >> kind >> a;
      if (kind == "K") {
        key = &store()[unhex(a)];
      } else if (kind == "V" && key && (words >> type >> data)) {
        std::string name = unhex(a);
        key->values[lower_ascii(name)] = Value{name, static_cast<DWORD>(std::stoul(type)), unhex(data)};
      }
    }
  } catch (const std::exception&) {
    // A damaged line ends the reading; what was read before it stays.
  }
}

bool save_store() {
  std::string text;
  for (const auto& [path, key] : store()) {
    text += "K " + hex(path) + "\n";
    for (const auto& [lower, value] : key.values)
      text += "V " + hex(value.name) + " " + std::to_string(value.type) + " " + hex(value.data) + "\n";
  }
  return host()->replace_file(store_file(), text);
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

std::optional<std::string> sub_path(void* hkey, const char* subkey) {
  std::optional<std::string> base = key_path(hkey);
  if (!base) return std::nullopt;
  std::string sub = subkey ? read_text(subkey).value_or("") : "";
  std::string path = *base;
  for (std::string part; !sub.empty();) {
    size_t cut = sub.find('\\');
    part = sub.substr(0, cut);
    sub = cut == std::string::npos ? "" : sub.substr(cut + 1);
    if (!part.empty()) path += "\\" + lower_ascii(part);
  }
  return path;
}

LONG hand_out(const std::string& path, void** result) {
  uintptr_t handle = g_next_key++;
  if (!write_value(result, reinterpret_cast<void*>(handle))) return error::kInvalidParameter;
  open_keys()[handle] = path;
  return error::kSuccess;
}

bool is_root(const std::string& path) { return path.find('\\') == std::string::npos; }

}  // namespace

VXWIN_API LONG RegOpenKeyExA(void* hkey, const char* subkey, DWORD options, DWORD access, void** result) {
  load_store();
  std::optional<std::string> path = sub_path(hkey, subkey);
  if (!path) return error::kInvalidHandle;
  if (!is_root(*path) && !store().count(*path)) return error::kFileNotFound;
  return hand_out(*path, result);
}

VXWIN_API LONG RegOpenKeyA(void* hkey, const char* subkey, void** result) {
  return RegOpenKeyExA(hkey, subkey, 0, 0, result);
}

VXWIN_API LONG RegCreateKeyExA(void* hkey, const char* subkey, DWORD reserved, char* class_name, DWORD options,
                               DWORD access, void* security, void** result, DWORD* disposition) {
  load_store();
  std::optional<std::string> path = sub_path(hkey, subkey);
  if (!path) return error::kInvalidHandle;
  if (!result) return error::kInvalidParameter;
  bool created = false;
  // Every key on the way exists afterwards, as on Windows.
  for (size_t cut = path->find('\\'); cut != std::string::npos; cut = path->find('\\', cut + 1)) {
    std::string prefix = path->substr(0, cut);
    if (!is_root(prefix) && !store().count(prefix)) store()[prefix], created = true;
  }
  if (!is_root(*path) && !store().count(*path)) store()[*path], created = true;
  if (created && !save_store()) return error::kAccessDenied;
  if (disposition && !write_value(disposition, created ? kCreatedNewKey : kOpenedExistingKey)) return error::kInvalidParameter;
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
  load_store();
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  auto key = store().find(*path);
  std::string value_name = lower_ascii(name ? read_text(name).value_or("") : "");
  if (key == store().end() || !key->second.values.count(value_name)) return error::kFileNotFound;
  const Value& value = key->second.values.at(value_name);
  if (type && !write_value(type, value.type)) return error::kInvalidParameter;
  if (!size) return data ? error::kInvalidParameter : error::kSuccess;
  std::optional<DWORD> capacity = read_value(size);
  if (!capacity) return error::kInvalidParameter;
  if (!write_value(size, static_cast<DWORD>(value.data.size()))) return error::kInvalidParameter;
  if (!data) return error::kSuccess;
  if (*capacity < value.data.size()) return error::kMoreData;
  return write_bytes(data, value.data.data(), value.data.size()) ? error::kSuccess : error::kInvalidParameter;
}

// REG_SZ (1), REG_EXPAND_SZ (2), REG_BINARY (3), REG_DWORD (4) and the other
// types are kept as the bytes given; a REG_SZ gets its NUL if it had none.
VXWIN_API LONG RegSetValueExA(void* hkey, const char* name, DWORD reserved, DWORD type, const uint8_t* data,
                              DWORD size) {
  load_store();
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  if (is_root(*path)) return error::kAccessDenied;
  if (type == 4 && size != 4) return error::kInvalidParameter;
  std::optional<std::string> bytes = size ? read_bytes(data, size) : std::string();
  if (!bytes) return error::kInvalidParameter;
  if ((type == 1 || type == 2) && (bytes->empty() || bytes->back() != '\0')) *bytes += '\0';
  std::string value_name = name ? read_text(name).value_or("") : "";
  store()[*path].values[lower_ascii(value_name)] = Value{value_name, type, *bytes};
  return save_store() ? error::kSuccess : error::kAccessDenied;
}

VXWIN_API LONG RegDeleteValueA(void* hkey, const char* name) {
  load_store();
  std::optional<std::string> path = key_path(hkey);
  if (!path) return error::kInvalidHandle;
  auto key = store().find(*path);
  std::string value_name = lower_ascii(name ? read_text(name).value_or("") : "");
  if (key == store().end() || key->second.values.erase(value_name) == 0) return error::kFileNotFound;
  return save_store() ? error::kSuccess : error::kAccessDenied;
}
