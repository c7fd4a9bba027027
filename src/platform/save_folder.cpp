#include "platform/save_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace vx::platform {
namespace {

// The trailing slash makes the prefix test in save_folder_twin match whole folder names only:
// /g/foo/ is no prefix of /g/foobar/x.
std::string g_game_folder;  // with a trailing "/"
std::string g_save_folder;

std::filesystem::path data_home() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && *data == '/') return data;
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".local" / "share";
  return {};
}

}  // namespace

bool use_save_folder_if_read_only(const std::string& native_folder, const std::string& name) {
  // Cleared first, so a call that returns false leaves no folder in use.
  g_game_folder.clear();
  g_save_folder.clear();
  if (native_folder.empty() || name.empty() || access(native_folder.c_str(), W_OK) == 0) return false;
  const std::filesystem::path base = data_home();
  if (base.empty()) return false;
  std::error_code ec;
  g_game_folder = std::filesystem::weakly_canonical(native_folder, ec).string();
  if (ec || g_game_folder.empty()) return false;
  if (g_game_folder.back() != '/') g_game_folder += '/';
  g_save_folder = (base / name).string();
  return true;
}

const std::string& save_folder() { return g_save_folder; }

std::string save_folder_twin(const std::string& native_path) {
  if (g_save_folder.empty() || native_path.empty()) return "";
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(native_path, ec).lexically_normal();
  if (ec) return "";
  const std::string full = absolute.string();
  // The folder itself, e.g. /g/foo/, has no twin.
  if (full.compare(0, g_game_folder.size(), g_game_folder) != 0 || full.size() == g_game_folder.size()) return "";
  return g_save_folder + "/" + full.substr(g_game_folder.size());
}

}  // namespace vx::platform
