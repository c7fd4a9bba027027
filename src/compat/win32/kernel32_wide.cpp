// kernel32's W forms: the A functions with UTF-16 names and texts.
#include "compat/win32/wide_forms.h"

using namespace vx::compat::win32;

extern "C" {
// The A forms these W forms forward to, declared with C linkage so each call reaches the plain
// exported name.
void OutputDebugStringA(const char* text);
DWORD GetModuleFileNameA(void* module, char* buffer, DWORD size);
void* GetModuleHandleA(const char* name);
void* LoadLibraryA(const char* name);
HANDLE CreateFileA(const char* path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                   HANDLE template_file);
DWORD GetFileAttributesA(const char* path);
BOOL CreateDirectoryA(const char* path, void* security);
BOOL RemoveDirectoryA(const char* path);
BOOL DeleteFileA(const char* path);
BOOL CopyFileA(const char* from, const char* to, BOOL fail_if_exists);
BOOL MoveFileA(const char* from, const char* to);
BOOL SetCurrentDirectoryA(const char* path);
}

namespace {

// CreateFileW's failure value: the all-ones pointer Windows names INVALID_HANDLE_VALUE, not NULL.
HANDLE const kInvalidHandleValue = reinterpret_cast<HANDLE>(intptr_t{-1});

// Runs `call` with the GBK form of a name; `failed` for NULL or unreadable
// memory, with ERROR_INVALID_PARAMETER as the A form gives.
template <class T, class Call>
T with_name(const WCHAR* name, T failed, Call call) {
  std::optional<std::string> gbk = wide_to_gbk(name);
  if (!gbk) return fail(error::kInvalidParameter, failed);
  // The GBK string lives only until `call` returns, so the pointer handed to the A form is valid
  // just for that call.
  return call(gbk->c_str());
}

}  // namespace

VXWIN_API void OutputDebugStringW(const WCHAR* text) {
  // A text that cannot be read is dropped without a word: nothing is output and the last error is
  // left as it was.
  if (std::optional<std::string> t = wide_to_gbk(text)) OutputDebugStringA(t->c_str());
}

// The path in UTF-16 units, cut to fit as Windows cuts it: the size is
// returned with ERROR_INSUFFICIENT_BUFFER when the path did not fit.
VXWIN_API DWORD GetModuleFileNameW(void* module, WCHAR* buffer, DWORD size) {
  // The A form writes GBK bytes here; a length of 0, or one that fills all 4096 bytes, returns 0
  // with whatever last error the A form left.
  char path[4096];
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  if (length == 0 || length >= sizeof path) return 0;
  // A zero size or a NULL buffer fails before any conversion, as nothing can be written.
  if (size == 0 || !buffer) return fail(error::kInsufficientBuffer, DWORD{0});
  // The UTF-16 length, not the GBK byte count, decides what fits: 10 GBK bytes holding four
  // Chinese characters and two ASCII ones become 6 units.
  std::u16string wide = gbk_to_wide(std::string_view(path, length));
  size_t copied = 0;
  if (!write_wide_cut(buffer, size, wide, copied)) return fail(error::kNoAccess, DWORD{0});
  if (copied < wide.size()) return fail(error::kInsufficientBuffer, size);
  // Cleared on success, so a caller checking the last error after a full fit sees no error left
  // over from the A call.
  set_last_error(error::kSuccess);
  return static_cast<DWORD>(copied);
}

VXWIN_API void* GetModuleHandleW(const WCHAR* name) {
  // NULL goes straight to the A form, since with_name would refuse it as an invalid parameter.
  if (!name) return GetModuleHandleA(nullptr);
  return with_name<void*>(name, nullptr, [](const char* n) { return GetModuleHandleA(n); });
}

VXWIN_API void* LoadLibraryW(const WCHAR* name) {
  return with_name<void*>(name, nullptr, [](const char* n) { return LoadLibraryA(n); });
}

VXWIN_API HANDLE CreateFileW(const WCHAR* path, DWORD access, DWORD share, void* security, DWORD disposition,
                             DWORD flags, HANDLE template_file) {
  // Captured by reference, the other arguments reach CreateFileA unchanged.
  return with_name<HANDLE>(path, kInvalidHandleValue, [&](const char* p) {
    return CreateFileA(p, access, share, security, disposition, flags, template_file);
  });
}

VXWIN_API DWORD GetFileAttributesW(const WCHAR* path) {
  // 0xFFFFFFFF is the A form's own failure value, INVALID_FILE_ATTRIBUTES.
  return with_name<DWORD>(path, 0xFFFFFFFF, [](const char* p) { return GetFileAttributesA(p); });
}

VXWIN_API BOOL CreateDirectoryW(const WCHAR* path, void* security) {
  return with_name<BOOL>(path, kFalse, [&](const char* p) { return CreateDirectoryA(p, security); });
}

VXWIN_API BOOL RemoveDirectoryW(const WCHAR* path) {
  return with_name<BOOL>(path, kFalse, [](const char* p) { return RemoveDirectoryA(p); });
}

VXWIN_API BOOL DeleteFileW(const WCHAR* path) {
  return with_name<BOOL>(path, kFalse, [](const char* p) { return DeleteFileA(p); });
}

VXWIN_API BOOL SetCurrentDirectoryW(const WCHAR* path) {
  return with_name<BOOL>(path, kFalse, [](const char* p) { return SetCurrentDirectoryA(p); });
}

VXWIN_API BOOL CopyFileW(const WCHAR* from, const WCHAR* to, BOOL fail_if_exists) {
  // The destination is converted first; if it cannot be read, the source is never touched and the
  // call gives FALSE with ERROR_INVALID_PARAMETER.
  std::optional<std::string> target = wide_to_gbk(to);
  if (!target) return fail(error::kInvalidParameter, kFalse);
  return with_name<BOOL>(from, kFalse, [&](const char* f) { return CopyFileA(f, target->c_str(), fail_if_exists); });
}

VXWIN_API BOOL MoveFileW(const WCHAR* from, const WCHAR* to) {
  // As in CopyFileW, a bad destination fails before the source is read.
  std::optional<std::string> target = wide_to_gbk(to);
  if (!target) return fail(error::kInvalidParameter, kFalse);
  return with_name<BOOL>(from, kFalse, [&](const char* f) { return MoveFileA(f, target->c_str()); });
}
