/*
 * Builds a Debian package for a converted game by staging a file tree in a temporary folder and
 * handing it to dpkg-deb. output_of runs ldd, dpkg and dpkg-deb through fork and a pipe and
 * returns their standard output. dependencies uses it to turn the program's linked libraries into
 * package names for Depends. package_name and installed_folder give the names and paths that the
 * caller's launcher text and the staged files must agree on. The stage is removed both when the
 * build succeeds and when it throws.
 */
#include "debian_package.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <set>

namespace vxtool {
namespace {

// Runs a program and returns its standard output; nothing when it cannot
// start or ends with a status above `worst_accepted`.
std::optional<std::string> output_of(std::vector<std::string> argv, int worst_accepted = 0) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  // Flushing every C stream before fork keeps buffered output from being written a second time by
  // the child.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return std::nullopt;
  if (pid == 0) {
    // The child's standard output goes into the pipe; both original descriptors are then closed in
    // the child.
    dup2(pipe_fds[1], STDOUT_FILENO);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // _exit leaves the child without flushing the parent's buffers; status 127 makes the parent
    // return nothing unless worst_accepted is at least 127.
    _exit(127);
  }
  // The parent must close its write end, or read would never see end of file and the loop would
  // block.
  close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program killed by a signal, or one exiting above worst_accepted, gives nothing even when it
  // wrote output.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > worst_accepted) return std::nullopt;
  return out;
}

}  // namespace

std::string package_name(const std::string& program) {
  std::string name;
  for (char c : program) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Each character is lower-cased and kept when it is an ASCII letter or digit; '-', '+' and '.'
    // are kept only after the first kept character. "My Game-2.exe" becomes "mygame-2.exe".
    if (std::isalnum(static_cast<unsigned char>(lower)) && static_cast<unsigned char>(lower) < 0x80) name += lower;
    else if ((c == '-' || c == '+' || c == '.') && !name.empty()) name += c;
  }
  // A name of fewer than two characters, such as one made only of non-ASCII characters, becomes
  // "vxgame-" plus the program name's hash modulo 100000.
  return name.size() >= 2 ? name : "vxgame-" + std::to_string(std::hash<std::string>{}(program) % 100000);
}

namespace {

// The packages that hold the libraries the program links, as dpkg knows
// them, and SDL2, which the engine loads when it starts.
std::string dependencies(const fs::path& program) {
  // The set keeps each package once and sorted, so Depends lists them in alphabetical order.
  std::set<std::string> packages{"libsdl2-2.0-0"};
  const std::string libraries = output_of({"ldd", program.string()}).value_or("");
  // One query for every library, by its path and its real path (dpkg knows
  // a file by the path its package installed); dpkg -S fails (status 1)
  // when one of them is unknown and still names the others' packages.
  std::vector<std::string> query{"dpkg", "-S"};
  // ldd lines for resolved libraries read "name => /path (address)"; the path starts three bytes
  // after "=>" and ends at the next space or newline. Libraries ldd cannot find never contain "=>
  // /" and are skipped.
  for (size_t at = libraries.find("=> /"); at != std::string::npos; at = libraries.find("=> /", at + 1)) {
    const size_t start = at + 3, end = libraries.find_first_of(" \n", start);
    const std::string path = libraries.substr(start, end - start);
    std::error_code ec;
    const std::string real = fs::canonical(path, ec).string();
    query.push_back(path);
    // The real path is added only when canonical succeeded and differs from the listed path.
    if (!ec && real != path) query.push_back(real);
  }
  if (query.size() > 2) {
    // Status 1 is accepted, so the owners of known files are still read when some file is unknown.
    const std::string owners = output_of(query, 1).value_or("");
    for (size_t line = 0; line < owners.size();) {
      size_t end = owners.find('\n', line);
      if (end == std::string::npos) end = owners.size();
      const std::string entry = owners.substr(line, end - line);
      const size_t colon = entry.find(": ");
      if (colon != std::string::npos) {
        // For "libc6:amd64, libfoo:amd64: /lib/x.so" this yields libc6 and libfoo: names are split
        // on ", " up to the colon, and the ":arch" suffix is dropped.
        for (size_t from = 0; from < colon;) {  // "pkg:arch, pkg2:arch: /path"
          size_t to = entry.find(", ", from);
          if (to == std::string::npos || to > colon) to = colon;
          std::string name = entry.substr(from, to - from);
          packages.insert(name.substr(0, name.find(':')));
          from = to + 2;
        }
      }
      line = end + 1;
    }
  }
  std::string list;
  for (const std::string& p : packages) list += (list.empty() ? "" : ", ") + p;
  return list;
}

void make_readable(const fs::path& path, bool executable) {
  chmod(path.c_str(), executable ? 0755 : 0644);
}

}  // namespace

fs::path installed_folder(const std::string& program) { return fs::path("/usr/share/games") / program; }

void write_debian_package(const DebianPackage& package, const std::string& launcher) {
  // mkdtemp replaces the XXXXXX in place, so the array then holds the created folder's path.
  char temporary[] = "/tmp/vxtool-debXXXXXX";
  if (!mkdtemp(temporary)) throw ToolError("cannot create a temporary folder for the package");
  const fs::path stage = temporary;
  const std::string name = package_name(package.program);
  try {
    // installed_folder is absolute; relative_path drops its leading "/", so the stage mirrors
    // /usr/share/games/PROGRAM inside it.
    const fs::path games = stage / installed_folder(package.program).relative_path();
    fs::create_directories(games);
    for (const auto& entry : fs::recursive_directory_iterator(package.game_folder)) {
      const fs::path relative = fs::relative(entry.path(), package.game_folder);
      const std::string extension = relative.extension().string();
      // Earlier .deb files and the local launcher in the game folder are not packed.
      if (extension == ".deb" || extension == ".desktop") continue;
      if (entry.is_directory()) {
        fs::create_directories(games / relative);
        make_readable(games / relative, true);
      } else if (entry.is_regular_file()) {
        fs::copy_file(entry.path(), games / relative, fs::copy_options::overwrite_existing);
        // Only the program and .so files get mode 0755; every other file gets 0644.
        make_readable(games / relative, relative == package.program || extension == ".so");
      }
    }
    fs::create_directories(stage / "usr/share/applications");
    write_bytes(stage / "usr/share/applications" / (name + ".desktop"), launcher);
    if (package.icon) {
      fs::create_directories(stage / "usr/share/pixmaps");
      fs::copy_file(*package.icon, stage / "usr/share/pixmaps" / (name + ".png"));
    }
    // Falls back to amd64 when dpkg cannot run; only the first line of its output is used.
    const std::string architecture = output_of({"dpkg", "--print-architecture"}).value_or("amd64\n");
    fs::create_directories(stage / "DEBIAN");
    write_bytes(stage / "DEBIAN" / "control",
                "Package: " + name + "\nVersion: 1.0\nArchitecture: " + architecture.substr(0, architecture.find('\n')) +
                    "\nMaintainer: vxtool <vxtool@localhost>\nSection: games\nPriority: optional\nDepends: " +
                    dependencies(package.game_folder / package.program) + "\nDescription: " + package.title +
                    "\n A game converted for Linux by vxtool convert.\n");
    // Every staged folder that exists is set to 0755, including the mkdtemp root.
    for (const fs::path& folder : {stage, stage / "DEBIAN", stage / "usr", stage / "usr/share",
                                   stage / "usr/share/games", stage / "usr/share/applications",
                                   stage / "usr/share/pixmaps", games})
      if (fs::exists(folder)) make_readable(folder, true);
    // --root-owner-group records every file as owned by root, whoever builds the package.
    if (!output_of({"dpkg-deb", "--root-owner-group", "--build", stage.string(), package.output.string()}))
      throw ToolError("dpkg-deb could not build " + package.output.string() + " (is dpkg installed?)");
  } catch (...) {
    std::error_code ec;
    fs::remove_all(stage, ec);
    throw;
  }
  std::error_code ec;
  fs::remove_all(stage, ec);
}

}  // namespace vxtool
