// kernel32: files and directories by GBK name (through the engine's path
// function: "\" separators, case-insensitive match), directory searches and
// the INI profile functions.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"

using namespace vx::compat::win32;
namespace fs = std::filesystem;

namespace {

// INVALID_FILE_ATTRIBUTES: attributes_of gives it for a path that is absent or cannot be looked
// at, and GetFileAttributesA returns it on every failure.
constexpr DWORD kInvalidAttributes = 0xFFFFFFFF;
constexpr DWORD kAttributeReadOnly = 0x01;
constexpr DWORD kAttributeDirectory = 0x10;
constexpr DWORD kAttributeArchive = 0x20;
// The only bit of the access mask the code looks at: without it an existing file opens with "rb"
// unless the disposition truncates.
constexpr DWORD kGenericWrite = 0x40000000;
// Disposition values run 1 to 5 in this order; CreateFileA refuses anything outside that range
// with ERROR_INVALID_PARAMETER before touching the file system.
constexpr DWORD kCreateNew = 1, kCreateAlways = 2, kOpenExisting = 3, kOpenAlways = 4, kTruncateExisting = 5;
// SetFilePointer's failure value; GetFileSize returns the same value on a bad handle.
constexpr DWORD kInvalidSetFilePointer = 0xFFFFFFFF;
// INVALID_HANDLE_VALUE, all bits set. It can never name a table entry, since table handles are
// multiples of four counted up from 0x10000.
HANDLE const kInvalidHandleValue = reinterpret_cast<HANDLE>(~uintptr_t{0});
constexpr size_t kMaxPath = 260;
// 1 MiB: ReadFile and WriteFile move at most this much per step through a staging buffer, so a
// large count never needs a buffer of its full size.
constexpr size_t kIoChunk = size_t{1} << 20;

// Owns its stdio stream. CloseHandle erases the table entry, which destroys this object and so
// closes the stream.
struct OpenFile : KernelObject {
  std::FILE* file = nullptr;
  ~OpenFile() override {
    if (file) std::fclose(file);
  }
};

// Laid out as WIN32_FIND_DATAA. The three times stay zero because describe never fills them.
struct FindFileData {
  DWORD attributes;
  DWORD creation_time[2];
  DWORD access_time[2];
  DWORD write_time[2];
  DWORD size_high;
  DWORD size_low;
  DWORD reserved0;
  DWORD reserved1;
  char file_name[kMaxPath];
  char alternate_name[14];
};
// 4 + 3 × 8 + 4 × 4 + 260 + 14 = 318 bytes, padded to 320 by the DWORD alignment; scripts read
// this layout directly.
static_assert(sizeof(FindFileData) == 320);

// `found` is every match, taken once when FindFirstFileA runs. `next` indexes the entry
// FindNextFileA gives next; it starts at 1 because FindFirstFileA already handed out entry 0.
struct DirectorySearch : KernelObject {
  std::vector<FindFileData> found;
  size_t next = 0;
};

// A GBK path argument made native, or the Windows error that refuses it:
// NULL, unreadable or empty, or a name part longer than Windows allows.
struct PathArgument {
  // Empty whenever `error` is set.
  std::string native;
  DWORD error = error::kSuccess;
};

// Every name part between "\" or "/" separators is measured, the last one included. A trailing
// separator gives an empty last part, which passes.
PathArgument native_argument(const char* gbk_path) {
  constexpr size_t kMaxNamePart = 255;
  std::optional<std::string> text = read_text(gbk_path);
  if (!text || text->empty()) return {{}, error::kPathNotFound};
  // A trace with "save\x" (6 bytes): part 0..4 has length 4, start moves to 5; no separator is
  // found, so end is 6 and the length is 1; start becomes 7, which is past 6, and the loop ends.
  for (size_t start = 0; start <= text->size();) {
    size_t end = text->find_first_of("\\/", start);
    if (end == std::string::npos) end = text->size();
    if (end - start > kMaxNamePart) return {{}, error::kFilenameExcedRange};
    start = end + 1;
  }
  // `error` keeps its default ERROR_SUCCESS here.
  return {windows_host()->native_path(*text)};
}

// POSIX errno to Windows error code. Anything not listed, such as EACCES or EROFS, becomes
// ERROR_ACCESS_DENIED.
DWORD error_of_errno(int code) {
  switch (code) {
    case ENOENT: return error::kFileNotFound;
    case ENOTDIR: return error::kPathNotFound;
    case EEXIST: return error::kAlreadyExists;
    case ENOTEMPTY: return error::kDirNotEmpty;
    case ELOOP: return error::kCantResolveFilename;
    case ENAMETOOLONG: return error::kFilenameExcedRange;
    case ENOSPC: case EDQUOT: return error::kDiskFull;
    default: return error::kAccessDenied;
  }
}

// Only generic or system category values are errno numbers that error_of_errno can map; any other
// category reads as access denied.
DWORD error_of(const std::error_code& ec) {
  return ec.category() == std::generic_category() || ec.category() == std::system_category() ? error_of_errno(ec.value())
                                                                                              : error::kAccessDenied;
}

// What a native path names, looked at without throwing: `error` is set
// when the path cannot be looked at (not for a path that is simply absent).
// `link_itself` looks at a symbolic link instead of what it points to.
struct PathState {
  // False both for a missing path and for one whose look failed; `error` tells the two apart.
  bool exists = false;
  bool directory = false;
  bool regular = false;
  DWORD error = error::kSuccess;
};

// ENOENT leaves `error` at success. ENOTDIR maps to ERROR_PATH_NOT_FOUND, which several callers
// accept as a plain absence and leave to the following system call to report.
PathState look_at(const std::string& native, bool link_itself = false) {
  struct stat st;
  PathState state;
  if ((link_itself ? lstat(native.c_str(), &st) : stat(native.c_str(), &st)) != 0) {
    if (errno != ENOENT) state.error = error_of_errno(errno);
    return state;
  }
  state.exists = true;
  state.directory = S_ISDIR(st.st_mode);
  state.regular = S_ISREG(st.st_mode);
  return state;
}

// fs::status follows links. A name is a directory or else an archive; read-only is added when the
// owner may not write. For example, a 0444 file gives 0x20 | 0x01 = 0x21.
DWORD attributes_of(const fs::path& path) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return kInvalidAttributes;
  DWORD attributes = fs::is_directory(status) ? kAttributeDirectory : kAttributeArchive;
  if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) attributes |= kAttributeReadOnly;
  return attributes;
}

// Windows wildcard match: "*" any run, "?" one byte; Latin letters without
// regard to case; "*.*" matches every name.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  // Windows lets "*.*" match names without a dot too, so no dot is required here.
  if (pattern == "*.*") return true;
  // lower_ascii folds only Latin letters; the bytes of GBK characters compare as they are.
  std::string p = lower_ascii(pattern), n = lower_ascii(name);
  // `star` is the pattern position of the last "*" seen; `mark` is the name position up to which
  // that star has been matched.
  size_t pi = 0, ni = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++pi, ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      // A star first tries to match nothing; `mark` remembers where to resume if that fails.
      star = pi++, mark = ni;
    } else if (star != std::string::npos) {
      // Backtrack: the last star takes one more byte. A trace with "a*c" against "abc": "a"
      // matches, the star gives star 1 and mark 1, "c" against "b" fails, so pi becomes 2 and ni
      // becomes 2, and "c" matches "c".
      pi = star + 1, ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // The unnumbered loop above skipped trailing stars, so a pattern that is used up means a match;
  // "a*" matches "a".
  return pi == p.size();
}

// Sizes are given only for non-directories, and a size that cannot be read counts as 0. A 5 GiB
// file, 0x140000000 bytes, splits into high 1 and low 0x40000000. The name is cut to 259 bytes,
// and the zeroed struct supplies its NUL.
FindFileData describe(const fs::directory_entry& entry, std::string_view gbk_name) {
  FindFileData data{};
  data.attributes = attributes_of(entry.path());
  std::error_code ec;
  if (!(data.attributes & kAttributeDirectory)) {
    uint64_t size = entry.file_size(ec);
    if (ec) size = 0;
    data.size_high = static_cast<DWORD>(size >> 32);
    data.size_low = static_cast<DWORD>(size);
  }
  std::memcpy(data.file_name, gbk_name.data(), std::min(gbk_name.size(), kMaxPath - 1));
  return data;
}

// Where Windows keeps profile files named without a folder: its own folder.
std::string profile_path(const char* file) {
  // A NULL or unreadable name means "win.ini". A name without a separator goes in the per-user
  // "windows" folder, turned back into GBK because the INI functions take GBK names.
  std::string name = read_text(file).value_or("win.ini");
  if (name.find_first_of("\\/") == std::string::npos) {
    return windows_host()->utf8_to_gbk(windows_host()->user_folder("windows")) + "/" + name;
  }
  return name;
}

}  // namespace

// NULL or empty paths report ERROR_INVALID_PARAMETER here rather than the path-not-found that
// native_argument gives; any other failure to look reads as file not found.
VXWIN_API DWORD GetFileAttributesA(const char* path) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error == error::kPathNotFound ? error::kInvalidParameter : native.error, kInvalidAttributes);
  DWORD attributes = attributes_of(native.native);
  return attributes == kInvalidAttributes ? fail(error::kFileNotFound, attributes) : attributes;
}

// lstat counts a dangling link as existing, so the call answers ERROR_ALREADY_EXISTS for it.
// mkdir's ENOENT, a missing parent, becomes path not found; the 0777 mode is reduced by the
// process umask.
VXWIN_API BOOL CreateDirectoryA(const char* path, void* security) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error, kFalse);
  PathState state = look_at(native.native, true);
  if (state.error && state.error != error::kPathNotFound) return fail(state.error, kFalse);
  if (state.exists) return fail(error::kAlreadyExists, kFalse);
  if (mkdir(native.native.c_str(), 0777) != 0) return fail(errno == ENOENT ? error::kPathNotFound : error_of_errno(errno), kFalse);
  return kTrue;
}

// With lstat a link to a directory is not a directory, so it is refused as path not found, and
// rmdir never acts through a link.
VXWIN_API BOOL RemoveDirectoryA(const char* path) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error, kFalse);
  PathState state = look_at(native.native, true);
  if (state.error) return fail(state.error, kFalse);
  if (!state.directory) return fail(error::kPathNotFound, kFalse);
  return rmdir(native.native.c_str()) == 0 ? kTrue : fail(error_of_errno(errno), kFalse);
}

VXWIN_API BOOL DeleteFileA(const char* path) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error, kFalse);
  PathState state = look_at(native.native, true);  // a link goes, not what it names
  if (state.error) return fail(state.error, kFalse);
  if (!state.exists) return fail(error::kFileNotFound, kFalse);
  // Directories are refused before unlink is tried, with the code Windows gives for them.
  if (state.directory) return fail(error::kAccessDenied, kFalse);
  return unlink(native.native.c_str()) == 0 ? kTrue : fail(error_of_errno(errno), kFalse);
}

// stat follows links, so a linked source copies its target's bytes, and the source must be a
// regular file. The equivalence check makes copying a file onto itself, or onto a link to it, fail
// before copy_file runs.
VXWIN_API BOOL CopyFileA(const char* from, const char* to, BOOL fail_if_exists) {
  PathArgument source = native_argument(from), target = native_argument(to);
  if (source.error || target.error) return fail(source.error ? source.error : target.error, kFalse);
  PathState in = look_at(source.native), out = look_at(target.native);
  if (in.error || (out.error && out.error != error::kPathNotFound)) return fail(in.error ? in.error : out.error, kFalse);
  if (!in.regular) return fail(error::kFileNotFound, kFalse);
  if (fail_if_exists && out.exists) return fail(error::kFileExists, kFalse);
  std::error_code ec;
  if (out.exists && fs::equivalent(source.native, target.native, ec)) return fail(error::kAccessDenied, kFalse);
  fs::copy_file(source.native, target.native, fs::copy_options::overwrite_existing, ec);
  return ec ? fail(error_of(ec), kFalse) : kTrue;
}

// rename would replace an existing target, so the target is checked for absence first to keep
// Windows' refusal. lstat makes links move as links.
VXWIN_API BOOL MoveFileA(const char* from, const char* to) {
  PathArgument source = native_argument(from), target = native_argument(to);
  if (source.error || target.error) return fail(source.error ? source.error : target.error, kFalse);
  PathState in = look_at(source.native, true), out = look_at(target.native, true);
  if (in.error || (out.error && out.error != error::kPathNotFound)) return fail(in.error ? in.error : out.error, kFalse);
  if (!in.exists) return fail(error::kFileNotFound, kFalse);
  if (out.exists) return fail(error::kAlreadyExists, kFalse);
  return rename(source.native.c_str(), target.native.c_str()) == 0 ? kTrue : fail(error_of_errno(errno), kFalse);
}

// Any failure to read the working directory reports access denied.
VXWIN_API DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
  std::error_code ec;
  std::string current = fs::current_path(ec).string();
  if (ec) return fail(error::kAccessDenied, DWORD{0});
  return copy_out_text(buffer, size, windows_host()->utf8_to_gbk(current));
}

// Every failure, whatever its errno, reports ERROR_PATH_NOT_FOUND.
VXWIN_API BOOL SetCurrentDirectoryA(const char* path) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error, kFalse);
  std::error_code ec;
  fs::current_path(native.native, ec);
  return ec ? fail(error::kPathNotFound, kFalse) : kTrue;
}

// System folders: per-user folders of ours. The temporary folder ends in a
// separator, as Windows gives it.
VXWIN_API DWORD GetTempPathA(DWORD size, char* buffer) {
  return copy_out_text(buffer, size, windows_host()->utf8_to_gbk(windows_host()->user_folder("temp")) + "/");
}

VXWIN_API UINT GetWindowsDirectoryA(char* buffer, UINT size) {
  return copy_out_text(buffer, size, windows_host()->utf8_to_gbk(windows_host()->user_folder("windows")));
}

VXWIN_API UINT GetSystemDirectoryA(char* buffer, UINT size) {
  return copy_out_text(buffer, size, windows_host()->utf8_to_gbk(windows_host()->user_folder("system")));
}

// Directory searches: the whole listing is taken when the search starts.
VXWIN_API HANDLE FindFirstFileA(const char* pattern, FindFileData* data) {
  // An empty pattern is refused, and no search object is made.
  std::optional<std::string> text = read_text(pattern);
  if (!text || text->empty()) return fail(error::kPathNotFound, kInvalidHandleValue);
  size_t cut = text->find_last_of("\\/");
  // Split at the last separator: "save\*.rxdata" gives the folder "save" and the pattern
  // "*.rxdata"; "\*" gives the folder "\" (cut 0 keeps one byte); "*.txt" searches ".".
  std::string folder = cut == std::string::npos ? "." : text->substr(0, cut == 0 ? 1 : cut);
  std::string name_pattern = cut == std::string::npos ? *text : text->substr(cut + 1);
  std::string native_folder = windows_host()->native_path(folder);
  std::error_code ec;
  auto search = std::make_unique<DirectorySearch>();
  // Stepped with an error code: the range loop's step throws on errors.
  for (fs::directory_iterator it(native_folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Names are turned into GBK before matching, so pattern and name compare in the same encoding.
    std::string name = windows_host()->utf8_to_gbk(it->path().filename().string());
    if (wildcard_match(name_pattern, name)) search->found.push_back(describe(*it, name));
  }
  // A folder that cannot be opened or read reports path not found. No match reports file not
  // found, and no handle exists to close.
  if (ec) return fail(error::kPathNotFound, kInvalidHandleValue);
  if (search->found.empty()) return fail(error::kFileNotFound, kInvalidHandleValue);
  // The first entry is written before the handle is added, so a failed write leaves no handle
  // behind.
  if (!write_value(data, search->found[0])) return fail(error::kNoAccess, kInvalidHandleValue);
  search->next = 1;
  return add_handle(std::move(search));
}

VXWIN_API BOOL FindNextFileA(HANDLE handle, FindFileData* data) {
  DirectorySearch* search = find_handle<DirectorySearch>(handle);
  if (!search) return fail(error::kInvalidHandle, kFalse);
  // Past the last entry the handle stays open; FindClose is still needed.
  if (search->next >= search->found.size()) return fail(error::kNoMoreFiles, kFalse);
  if (!write_value(data, search->found[search->next])) return fail(error::kNoAccess, kFalse);
  ++search->next;
  return kTrue;
}

VXWIN_API BOOL FindClose(HANDLE handle) {
  // The type check refuses an open file or a memory block passed here, which then stays open.
  if (!find_handle<DirectorySearch>(handle)) return fail(error::kInvalidHandle, kFalse);
  close_handle(handle);
  return kTrue;
}

// Files.
VXWIN_API HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition,
                             DWORD flags, HANDLE template_file) {
  PathArgument native = native_argument(path);
  if (native.error) return fail(native.error, kInvalidHandleValue);
  if (disposition < kCreateNew || disposition > kTruncateExisting) return fail(error::kInvalidParameter, kInvalidHandleValue);
  PathState state = look_at(native.native);
  // A path through a non-directory counts as absent here; fopen below decides what becomes of it.
  if (state.error && state.error != error::kPathNotFound) return fail(state.error, kInvalidHandleValue);
  if (state.directory) return fail(error::kAccessDenied, kInvalidHandleValue);
  const bool exists = state.exists;
  if (disposition == kCreateNew && exists) return fail(error::kFileExists, kInvalidHandleValue);
  if ((disposition == kOpenExisting || disposition == kTruncateExisting) && !exists)
    return fail(error::kFileNotFound, kInvalidHandleValue);
  const bool writing = (access & kGenericWrite) != 0;
  const bool truncate = disposition == kCreateAlways || disposition == kTruncateExisting;
  // CREATE_ALWAYS or TRUNCATE_EXISTING gives "w+b", read-write even without write access.
  // OPEN_EXISTING with GENERIC_WRITE gives "r+b", and without it "rb".
  const char* mode = truncate ? "w+b" : writing ? "r+b" : "rb";
  // The "r" modes fail on a missing file, so OPEN_ALWAYS and CREATE_NEW create it empty first,
  // then reopen it in the chosen mode.
  if (!exists && !truncate) {
    std::FILE* created = std::fopen(native.native.c_str(), "wb");  // OPEN_ALWAYS / CREATE_NEW create it empty
    if (!created) return fail(error::kPathNotFound, kInvalidHandleValue);
    std::fclose(created);
  }
  auto file = std::make_unique<OpenFile>();
  file->file = std::fopen(native.native.c_str(), mode);
  // An existing file that will not open reports access denied; a new one reports path not found.
  if (!file->file) return fail(exists ? error::kAccessDenied : error::kPathNotFound, kInvalidHandleValue);
  // CREATE_ALWAYS and OPEN_ALWAYS report an existing file this way.
  set_last_error((exists && (disposition == kCreateAlways || disposition == kOpenAlways)) ? error::kAlreadyExists
                                                                                           : error::kSuccess);
  return add_handle(std::move(file));
}

VXWIN_API BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* done, void* overlapped) {
  OpenFile* file = find_handle<OpenFile>(handle);
  if (!file) return fail(error::kInvalidHandle, kFalse);
  // `done` is zeroed first, so it reads 0 after any later failure.
  if (done && !write_value(done, DWORD{0})) return fail(error::kNoAccess, kFalse);
  // At most one chunk; a count of 0 gives an empty vector and no read, so the call succeeds with 0
  // done.
  std::vector<char> chunk(std::min<size_t>(count, kIoChunk));
  DWORD total = 0;
  while (total < count) {
    // A short read means the end of the file or an error and stops the loop. Asking for 3 MiB from
    // a 1.5 MiB file reads 1 MiB, then 0.5 MiB, and stops with a total of 1.5 MiB.
    size_t want = std::min<size_t>(count - total, chunk.size());
    size_t got = std::fread(chunk.data(), 1, want, file->file);
    if (got > 0 && !write_bytes(static_cast<char*>(buffer) + total, chunk.data(), got))
      return fail(error::kNoAccess, kFalse);
    total += static_cast<DWORD>(got);
    if (got < want) break;
  }
  if (done) write_value(done, total);
  return kTrue;
}

VXWIN_API BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* done, void* overlapped) {
  OpenFile* file = find_handle<OpenFile>(handle);
  if (!file) return fail(error::kInvalidHandle, kFalse);
  if (done && !write_value(done, DWORD{0})) return fail(error::kNoAccess, kFalse);
  // The whole buffer must be readable before a byte reaches the file, so a
  // count beyond it writes nothing and leaves the file pointer alone.
  if (!readable(buffer, count)) return fail(error::kNoAccess, kFalse);
  DWORD total = 0;
  while (total < count) {
    size_t want = std::min<size_t>(count - total, kIoChunk);
    std::optional<std::string> bytes = read_bytes(static_cast<const char*>(buffer) + total, want);
    if (!bytes) return fail(error::kNoAccess, kFalse);
    if (std::fwrite(bytes->data(), 1, bytes->size(), file->file) != bytes->size()) return fail(error::kAccessDenied, kFalse);
    total += static_cast<DWORD>(want);
  }
  // Flushed so that GetFileSize, other handles and other processes see the bytes once the call
  // returns.
  std::fflush(file->file);
  if (done) write_value(done, total);
  return kTrue;
}

VXWIN_API DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distance_high, DWORD method) {
  OpenFile* file = find_handle<OpenFile>(handle);
  if (!file) return fail(error::kInvalidHandle, kInvalidSetFilePointer);
  int64_t offset = distance;
  if (distance_high) {
    std::optional<LONG> high = read_value(distance_high);
    if (!high) return fail(error::kNoAccess, kInvalidSetFilePointer);
    // High and low halves form one 64-bit offset, the low half taken unsigned: high 1 with
    // distance 0 gives 0x100000000. Without `distance_high` the distance is a signed 32-bit value,
    // for example -10 from the end.
    offset = (static_cast<int64_t>(*high) << 32) | static_cast<uint32_t>(distance);
  }
  // 0 is FILE_BEGIN, 1 FILE_CURRENT, 2 FILE_END.
  if (method > 2) return fail(error::kInvalidParameter, kInvalidSetFilePointer);
  // Pending writes go to the file first, so ftell and the end position count them.
  std::fflush(file->file);
  int64_t base = 0;  // FILE_BEGIN
  if (method == 1) base = std::ftell(file->file);
  // If seeking to the end fails, the base stays 0.
  if (method == 2 && std::fseek(file->file, 0, SEEK_END) == 0) base = std::ftell(file->file);
  // A target before the start fails with ERROR_NEGATIVE_SEEK, and the position is left where it
  // was.
  if (base + offset < 0) return fail(error::kNegativeSeek, kInvalidSetFilePointer);
  if (std::fseek(file->file, static_cast<long>(base + offset), SEEK_SET) != 0)
    return fail(error::kInvalidParameter, kInvalidSetFilePointer);
  int64_t position = std::ftell(file->file);
  if (distance_high) write_value(distance_high, static_cast<LONG>(position >> 32));
  // Success is set so a caller can tell a real position whose low half is 0xFFFFFFFF from a
  // failure.
  set_last_error(error::kSuccess);
  return static_cast<DWORD>(position);
}

VXWIN_API DWORD GetFileSize(HANDLE handle, DWORD* size_high) {
  OpenFile* file = find_handle<OpenFile>(handle);
  // The failure value equals INVALID_FILE_SIZE.
  if (!file) return fail(error::kInvalidHandle, kInvalidSetFilePointer);
  std::fflush(file->file);
  // The size is measured by seeking to the end, and the saved position is then restored, so the
  // file pointer does not move.
  long at = std::ftell(file->file);
  std::fseek(file->file, 0, SEEK_END);
  int64_t size = std::ftell(file->file);
  std::fseek(file->file, at, SEEK_SET);
  if (size_high && !write_value(size_high, static_cast<DWORD>(size >> 32))) return fail(error::kNoAccess, kInvalidSetFilePointer);
  return static_cast<DWORD>(size);
}

VXWIN_API BOOL CloseHandle(HANDLE handle) {
  // Memory blocks are refused: a moveable block's handle is found by find_global_block, a fixed
  // block's address is in no object table, and both are freed only through GlobalFree. Closing an
  // open file closes its stream; closing a search drops its listing.
  if (!find_any_handle(handle) || find_global_block(handle)) return fail(error::kInvalidHandle, kFalse);
  close_handle(handle);
  return kTrue;
}

// Profile (INI) files through the engine's INI module.
VXWIN_API DWORD GetPrivateProfileStringA(const char* section, const char* key, const char* fallback,
                                         char* buffer, DWORD size, const char* file) {
  // Nothing else is checked or read before this refusal.
  if (!buffer || size == 0) return fail(error::kInvalidParameter, DWORD{0});
  std::optional<std::string> s = read_text(section), k = read_text(key);
  std::string value;
  // A NULL section or key asks Windows for a list of names. Here that writes an empty text,
  // returns 0 and leaves ERROR_NOT_SUPPORTED.
  if (s && k) {
    value = windows_host()->ini_read(profile_path(file), *s, *k, read_text(fallback).value_or(""));
  } else {
    // Listing sections or keys is not offered: an empty list.
    set_last_error(error::kNotSupported);
  }
  // Too long: cut to size - 1 characters, as Windows does.
  std::string cut = value.substr(0, size - 1);
  // With size 4 and the value "hello", "hel" is written and 3 is returned with ERROR_MORE_DATA.
  if (!write_text(buffer, cut, size)) return fail(error::kNoAccess, DWORD{0});
  if (cut.size() < value.size()) set_last_error(error::kMoreData);
  return static_cast<DWORD>(cut.size());
}

VXWIN_API UINT GetPrivateProfileIntA(const char* section, const char* key, int32_t fallback, const char* file) {
  // Without a section or key Windows reads the list of names, which is no
  // number: 0.
  if (!section || !key) return 0;
  std::optional<std::string> s = read_text(section), k = read_text(key);
  // The fallback comes back cast, so -1 is returned as 0xFFFFFFFF.
  if (!s || !k) return static_cast<UINT>(fallback);
  std::optional<std::string> value = windows_host()->ini_find(profile_path(file), *s, *k);
  // The value goes to strtol, so "12abc" reads as 12, "abc" as 0, and "-5" as 0xFFFFFFFB.
  if (!value) return static_cast<UINT>(fallback);
  // Leading decimal digits (with a sign); anything else reads as 0.
  return static_cast<UINT>(std::strtol(value->c_str(), nullptr, 10));
}

VXWIN_API BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value, const char* file) {
  std::optional<std::string> s = read_text(section), k = read_text(key), v = read_text(value);
  // A NULL section gives ERROR_FILE_NOT_FOUND, as Windows answers, even though all three texts
  // were read above.
  if (!section) return fail(error::kFileNotFound, kFalse);  // as Windows answers
  if (!s) return fail(error::kInvalidParameter, kFalse);
  // Deleting a key (NULL value) or a section (NULL key) is not offered.
  if (!k || !v) return fail(error::kNotSupported, kFalse);
  // Any failure of the engine's INI write reports access denied.
  return windows_host()->ini_write(profile_path(file), *s, *k, *v) ? kTrue : fail(error::kAccessDenied, kFalse);
}

// A NULL file makes profile_path use win.ini in the per-user "windows" folder.
VXWIN_API BOOL WriteProfileStringA(const char* section, const char* key, const char* value) {
  return WritePrivateProfileStringA(section, key, value, nullptr);
}

// Reads win.ini in the per-user "windows" folder, by the same NULL file.
VXWIN_API DWORD GetProfileStringA(const char* section, const char* key, const char* fallback, char* buffer, DWORD size) {
  return GetPrivateProfileStringA(section, key, fallback, buffer, size, nullptr);
}
