// user32: message boxes, keyboard and mouse state, the game window, system
// metrics, messages and the clipboard. The only window is the game window;
// its HWND is the handle the script function for the window handle gives.
#include <algorithm>
#include <cstdarg>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"
#include "compat/win32/imm32.h"
#include "compat/win32/wsprintf_format.h"

using namespace vx::compat::win32;

namespace {

struct Point {
  LONG x, y;
};
struct Rect {
  LONG left, top, right, bottom;
};

constexpr UINT kClipboardText = 1;  // CF_TEXT

bool read_window_rect(HWND hwnd, bool client, HostRect& rect) {
  if (!hwnd) {  // the desktop
    int32_t w = 0, h = 0;
    windows_host()->screen_size(w, h);
    rect = {0, 0, w, h};
    return true;
  }
  if (!is_game_window(hwnd)) return false;
  return client ? windows_host()->client_rect(rect) : windows_host()->window_rect(rect);
}

// A MessageBox type's buttons (MB_OK .. MB_RETRYCANCEL; other values give
// OK) and icon (MB_ICONHAND .. MB_ICONASTERISK; other values give none).
HostButtons buttons_of(UINT type) {
  const UINT buttons = type & mb::kButtonsMask;
  return buttons <= mb::kRetryCancel ? static_cast<HostButtons>(buttons) : HostButtons::ok;
}

HostIcon icon_of(UINT type) {
  switch (type & mb::kIconMask) {
    case mb::kIconHand: return HostIcon::error;
    case mb::kIconQuestion: return HostIcon::question;
    case mb::kIconExclamation: return HostIcon::warning;
    case mb::kIconAsterisk: return HostIcon::information;
    default: return HostIcon::none;
  }
}

// The answer as IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7.
int32_t message_box(std::string_view text, std::string_view caption, UINT type) {
  return windows_host()->message_box(text, caption, buttons_of(type), icon_of(type));
}

int g_cursor_count = 0;  // ShowCursor's display counter
void* g_cursor = reinterpret_cast<void*>(uintptr_t{32512});  // SetCursor's, IDC_ARROW at first
// ClipCursor's rectangle in screen coordinates, when the pointer is confined.
std::optional<Rect> g_clip;
bool g_clipboard_open = false;
HWND g_clipboard_owner = nullptr;
// The block the clipboard owns: what SetClipboardData accepted or
// GetClipboardData handed out. The caller must not free it; the clipboard
// frees it when its content changes, and only while the block at that
// address is still its own.
HANDLE g_clipboard_data = nullptr;

void release_clipboard_block() {
  GlobalBlock* block = find_global_block(g_clipboard_data);
  if (block && block->clipboard_owned) free_global_block(g_clipboard_data);
  g_clipboard_data = nullptr;
}

// A block's text: its bytes up to the first NUL.
std::string_view block_text(const GlobalBlock& block) {
  std::string_view bytes(block.bytes.get(), block.size);
  return bytes.substr(0, bytes.find('\0'));
}

void own_clipboard_block(HANDLE handle) {
  if (handle == g_clipboard_data) return;
  release_clipboard_block();
  if (GlobalBlock* block = find_global_block(handle)) block->clipboard_owned = true;
  g_clipboard_data = handle;
}

}  // namespace

VXWIN_API int32_t MessageBoxA(HWND hwnd, const char* text, const char* caption, UINT type) {
  return message_box(read_text(text).value_or(""), read_text(caption).value_or("Error"), type);
}

VXWIN_API int32_t MessageBoxW(HWND hwnd, const WCHAR* text, const WCHAR* caption, UINT type) {
  auto gbk = [](const WCHAR* p, const char* fallback) {
    std::optional<std::u16string> t = read_wide_text(p, -1);
    return t ? windows_host()->utf8_to_gbk(utf16_to_utf8(*t)) : std::string(fallback);
  };
  return message_box(gbk(text, ""), gbk(caption, "Error"), type);
}

// Keyboard state: the engine's live key state by virtual-key code.
VXWIN_API int16_t GetAsyncKeyState(int32_t vk) {
  if (vk < 1 || vk > 255) return 0;
  return windows_host()->key_held(vk) ? static_cast<int16_t>(0x8000) : 0;
}

VXWIN_API int16_t GetKeyState(int32_t vk) { return GetAsyncKeyState(vk); }

VXWIN_API BOOL GetKeyboardState(uint8_t* keys) {
  uint8_t state[256] = {};
  for (int vk = 1; vk < 256; ++vk) state[vk] = windows_host()->key_held(vk) ? 0x80 : 0;
  return write_bytes(keys, state, sizeof state) ? kTrue : fail(error::kNoAccess, kFalse);
}

// Mouse.
VXWIN_API BOOL GetCursorPos(Point* point) {
  int32_t x = 0, y = 0;
  windows_host()->cursor_position(x, y);
  return write_value(point, Point{x, y}) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL SetCursorPos(int32_t x, int32_t y) {
  windows_host()->set_cursor_position(x, y);
  return kTrue;
}

VXWIN_API BOOL ScreenToClient(HWND hwnd, Point* point) {
  HostRect client;
  if (!read_window_rect(hwnd, true, client)) return fail(error::kInvalidWindowHandle, kFalse);
  std::optional<Point> p = read_value(point);
  if (!p) return fail(error::kNoAccess, kFalse);
  return write_value(point, Point{p->x - client.left, p->y - client.top}) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL ClientToScreen(HWND hwnd, Point* point) {
  HostRect client;
  if (!read_window_rect(hwnd, true, client)) return fail(error::kInvalidWindowHandle, kFalse);
  std::optional<Point> p = read_value(point);
  if (!p) return fail(error::kNoAccess, kFalse);
  return write_value(point, Point{p->x + client.left, p->y + client.top}) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API int32_t ShowCursor(BOOL show) {
  g_cursor_count += show ? 1 : -1;
  windows_host()->set_cursor_visible(g_cursor_count >= 0);
  return g_cursor_count;
}

// Cursors: the system cursors by their IDC_ number; any of them shows the
// pointer, NULL hides it.
VXWIN_API void* LoadCursorA(void* instance, const char* name) {
  uintptr_t id = reinterpret_cast<uintptr_t>(name);
  if (instance || id < 32512 || id > 32651) return fail(error::kNotSupported, nullptr);
  return reinterpret_cast<void*>(id);
}

VXWIN_API void* SetCursor(void* cursor) {
  void* previous = g_cursor;
  g_cursor = cursor;
  windows_host()->set_cursor_visible(cursor != nullptr && g_cursor_count >= 0);
  return previous;
}

struct CursorInfo {
  DWORD size, flags;
  void* cursor;
  Point position;
};

// Whether the pointer shows (CURSOR_SHOWING), which cursor and where.
VXWIN_API BOOL GetCursorInfo(CursorInfo* info) {
  int32_t x = 0, y = 0;
  windows_host()->cursor_position(x, y);
  const bool showing = g_cursor_count >= 0 && g_cursor;
  std::optional<DWORD> size = read_value(&info->size);
  if (!size) return fail(error::kNoAccess, kFalse);
  const CursorInfo out{*size, showing ? 1u : 0u, g_cursor, {x, y}};
  return write_value(info, out) ? kTrue : fail(error::kNoAccess, kFalse);
}

// Confines the pointer to a screen rectangle (cut to the game window, the
// only place the engine can hold it); NULL lets it go.
VXWIN_API BOOL ClipCursor(const Rect* rect) {
  if (!rect) {
    g_clip.reset();
    windows_host()->confine_cursor(nullptr);
    return kTrue;
  }
  std::optional<Rect> r = read_value(rect);
  if (!r) return fail(error::kNoAccess, kFalse);
  const HostRect screen{r->left, r->top, std::max(r->left, r->right), std::max(r->top, r->bottom)};
  g_clip = Rect{screen.left, screen.top, screen.right, screen.bottom};
  windows_host()->confine_cursor(&screen);
  return kTrue;
}

// The confining rectangle, or the whole screen while there is none.
VXWIN_API BOOL GetClipCursor(Rect* rect) {
  int32_t w = 0, h = 0;
  windows_host()->screen_size(w, h);
  const Rect r = g_clip.value_or(Rect{0, 0, w, h});
  return write_value(rect, r) ? kTrue : fail(error::kNoAccess, kFalse);
}

// Window geometry.
VXWIN_API BOOL GetClientRect(HWND hwnd, Rect* rect) {
  HostRect r;
  if (!hwnd || !read_window_rect(hwnd, true, r)) return fail(error::kInvalidWindowHandle, kFalse);
  return write_value(rect, Rect{0, 0, r.right - r.left, r.bottom - r.top}) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL GetWindowRect(HWND hwnd, Rect* rect) {
  HostRect r;
  if (!hwnd || !read_window_rect(hwnd, false, r)) return fail(error::kInvalidWindowHandle, kFalse);
  return write_value(rect, Rect{r.left, r.top, r.right, r.bottom}) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  windows_host()->move_window(x, y, width, height);
  return kTrue;
}

VXWIN_API BOOL SetWindowPos(HWND hwnd, HWND after, int32_t x, int32_t y, int32_t cx, int32_t cy, UINT flags) {
  constexpr UINT kNoSize = 0x1, kNoMove = 0x2, kNoZOrder = 0x4;
  constexpr intptr_t kTopmost = -1, kNotTopmost = -2;  // HWND_TOPMOST, HWND_NOTOPMOST
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  const intptr_t order = reinterpret_cast<intptr_t>(after);
  if (!(flags & kNoZOrder) && (order == kTopmost || order == kNotTopmost)) windows_host()->set_window_topmost(order == kTopmost);
  HostRect r;
  windows_host()->window_rect(r);
  if (flags & kNoMove) x = r.left, y = r.top;
  if (flags & kNoSize) cx = r.right - r.left, cy = r.bottom - r.top;
  if ((flags & (kNoMove | kNoSize)) != (kNoMove | kNoSize)) windows_host()->move_window(x, y, cx, cy);
  return kTrue;
}

VXWIN_API BOOL UpdateWindow(HWND hwnd) { return is_game_window(hwnd) ? kTrue : kFalse; }

VXWIN_API BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  // NULL empties the title; memory that cannot be read changes nothing.
  std::optional<std::string> t = text ? read_text(text) : std::string();
  if (!t) return fail(error::kNoAccess, kFalse);
  windows_host()->set_window_title(*t);
  return kTrue;
}

VXWIN_API int32_t GetWindowTextA(HWND hwnd, char* buffer, int32_t size) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, 0);
  if (size <= 0) return 0;
  std::string title = windows_host()->window_title();
  std::string cut = title.substr(0, static_cast<size_t>(size - 1));
  return write_text(buffer, cut, static_cast<size_t>(size)) ? static_cast<int32_t>(cut.size()) : fail(error::kNoAccess, 0);
}

VXWIN_API int32_t GetWindowTextLengthA(HWND hwnd) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, 0);
  return static_cast<int32_t>(windows_host()->window_title().size());
}

VXWIN_API HWND GetDesktopWindow() { return nullptr; }
VXWIN_API HWND GetForegroundWindow() { return windows_host()->has_focus() ? game_window() : nullptr; }
VXWIN_API HWND GetActiveWindow() { return GetForegroundWindow(); }
VXWIN_API HWND GetFocus() { return GetForegroundWindow(); }
VXWIN_API HWND SetFocus(HWND hwnd) { return GetForegroundWindow(); }
VXWIN_API BOOL SetForegroundWindow(HWND hwnd) { return is_game_window(hwnd) ? kTrue : kFalse; }
VXWIN_API BOOL IsWindow(HWND hwnd) { return is_game_window(hwnd) ? kTrue : kFalse; }

// Only the game window can be found: by its title, or with no title given.
VXWIN_API HWND FindWindowA(const char* class_name, const char* title) {
  HWND window = game_window();
  if (!window) return nullptr;
  if (!title) return window;
  std::optional<std::string> t = read_text(title);
  return t && *t == windows_host()->window_title() ? window : nullptr;
}

VXWIN_API void* GetDC(HWND hwnd) { return hwnd ? (is_game_window(hwnd) ? hwnd : nullptr) : game_window(); }
VXWIN_API int32_t ReleaseDC(HWND hwnd, void* dc) { return dc ? 1 : 0; }

// Messages go through the window-procedure chain of the game window, so a
// WM_CLOSE asks the game whether to close as the close button does.
VXWIN_API intptr_t SendMessageA(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, intptr_t{0});
  if (message == wm::kImeControl) return ime_control(wparam, lparam);
  return windows_host()->send_message(message, wparam, lparam);
}

VXWIN_API BOOL PostMessageA(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam) {
  if (message == wm::kQuit && !hwnd) {
    windows_host()->quit(static_cast<int32_t>(wparam));
    return kTrue;
  }
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  windows_host()->send_message(message, wparam, lparam);
  return kTrue;
}

VXWIN_API void PostQuitMessage(int32_t code) { windows_host()->quit(code); }

// System metrics.
VXWIN_API int32_t GetSystemMetrics(int32_t index) {
  int32_t w = 0, h = 0;
  windows_host()->screen_size(w, h);
  switch (index) {
    case 0: case 16: case 78: return w;       // SM_CXSCREEN, SM_CXFULLSCREEN, SM_CXVIRTUALSCREEN
    case 1: case 79: return h;                // SM_CYSCREEN, SM_CYVIRTUALSCREEN
    case 17: return h - windows_host()->caption_height();  // SM_CYFULLSCREEN
    case 4: return windows_host()->caption_height();  // SM_CYCAPTION
    case 5: case 6: return 1;                 // SM_CXBORDER, SM_CYBORDER
    case 7: case 8: case 32: case 33: return windows_host()->border_width();  // frame sizes
    case 2: case 3: case 20: case 21: return 17;  // scroll bar sizes
    case 11: case 12: return 32;              // SM_CXICON, SM_CYICON
    case 13: case 14: return 32;              // SM_CXCURSOR, SM_CYCURSOR
    case 19: return 1;                        // SM_MOUSEPRESENT
    case 36: case 37: return 4;               // SM_CXDOUBLECLK, SM_CYDOUBLECLK
    case 43: return 3;                        // SM_CMOUSEBUTTONS
    case 75: return 1;                        // SM_MOUSEWHEELPRESENT
    case 80: return 1;                        // SM_CMONITORS
    default: return 0;
  }
}

VXWIN_API UINT GetDoubleClickTime() { return 500; }

// MAPVK_VK_TO_VSC (0) and MAPVK_VK_TO_CHAR (2) for the keys of the main
// block; other keys and types give 0.
VXWIN_API UINT MapVirtualKeyA(UINT code, UINT type) {
  static const char kRow[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
  static const uint8_t kScan[] = {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                                  33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50};
  if (type == 2) {
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    if (code == 0x20 || code == 0x0D || code == 0x08 || code == 0x09 || code == 0x1B) return code;
    return 0;
  }
  if (type != 0) return 0;
  if (code >= 'A' && code <= 'Z') return kScan[std::string_view(kRow).find(static_cast<char>(code))];
  if (code >= '1' && code <= '9') return code - '1' + 2;
  switch (code) {
    case '0': return 11;
    case 0x1B: return 1;    // Escape
    case 0x08: return 14;   // Backspace
    case 0x09: return 15;   // Tab
    case 0x0D: return 28;   // Enter
    case 0x11: return 29;   // Control
    case 0x10: return 42;   // Shift
    case 0x12: return 56;   // Alt
    case 0x20: return 57;   // Space
    case 0x25: return 75;   // Left
    case 0x26: return 72;   // Up
    case 0x27: return 77;   // Right
    case 0x28: return 80;   // Down
    default: return (code >= 0x70 && code <= 0x79) ? code - 0x70 + 59 : 0;  // F1-F10
  }
}

// The clipboard, CF_TEXT in GBK.
// The clipboard opened again by the same owner stays open (TRUE); another
// owner is refused while it is open.
VXWIN_API BOOL OpenClipboard(HWND owner) {
  if (g_clipboard_open && owner != g_clipboard_owner) return fail(error::kAccessDenied, kFalse);
  g_clipboard_open = true;
  g_clipboard_owner = owner;
  return kTrue;
}

VXWIN_API BOOL CloseClipboard() {
  if (!g_clipboard_open) return fail(error::kClipboardNotOpen, kFalse);
  g_clipboard_open = false;
  return kTrue;
}

VXWIN_API BOOL EmptyClipboard() {
  if (!g_clipboard_open) return fail(error::kClipboardNotOpen, kFalse);
  windows_host()->set_clipboard_text("");
  release_clipboard_block();
  return kTrue;
}

VXWIN_API BOOL IsClipboardFormatAvailable(UINT format) {
  return format == kClipboardText && windows_host()->clipboard_text().has_value() ? kTrue : kFalse;
}

// The block belongs to the clipboard: it stays valid while the clipboard
// holds the same text.
VXWIN_API HANDLE GetClipboardData(UINT format) {
  if (!g_clipboard_open) return fail(error::kClipboardNotOpen, HANDLE{nullptr});
  if (format != kClipboardText) return fail(error::kNotSupported, HANDLE{nullptr});
  std::optional<std::string> text = windows_host()->clipboard_text();
  if (!text) return nullptr;
  GlobalBlock* held = find_global_block(g_clipboard_data);
  if (held && held->clipboard_owned && block_text(*held) == *text) return g_clipboard_data;
  HANDLE block = new_global_text(*text);
  if (!block) return fail(error::kNotEnoughMemory, HANDLE{nullptr});
  own_clipboard_block(block);
  return block;
}

// The clipboard takes the block: from here on it is the clipboard's. As on
// Windows, its last byte becomes a NUL, so a text given without its
// terminator loses its last character; the block keeps its size and
// whatever follows an earlier NUL, and reads back so in this process. The
// system clipboard gets the text up to the first NUL.
VXWIN_API HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!g_clipboard_open) return fail(error::kClipboardNotOpen, HANDLE{nullptr});
  if (format != kClipboardText) return fail(error::kNotSupported, HANDLE{nullptr});
  GlobalBlock* block = find_global_block(data);
  if (!block) return fail(error::kInvalidHandle, HANDLE{nullptr});
  if (block->size > 0) block->bytes[block->size - 1] = '\0';
  if (!windows_host()->set_clipboard_text(block_text(*block))) return fail(error::kAccessDenied, HANDLE{nullptr});
  own_clipboard_block(data);
  return data;
}

// wsprintfA and wvsprintfA: Windows' own small format language, at most
// 1,024 bytes with the NUL.
namespace {

std::optional<std::string> text_argument(uint64_t address, size_t limit) {
  const char* p = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
  if (std::optional<std::string> text = read_text(p, limit)) return text;
  std::optional<std::string> longer = read_bytes(p, limit);  // longer than the output can hold
  return longer ? std::optional<std::string>(longer->substr(0, longer->find('\0'))) : std::nullopt;
}

int32_t format_into(char* buffer, const char* format, const NextArgument& next) {
  std::optional<std::string> fmt = read_text(format);
  if (!fmt) return fail(error::kInvalidParameter, 0);
  std::optional<std::string> out = wsprintf_format(*fmt, next, text_argument);
  if (!out) return fail(error::kNoAccess, 0);
  return write_text(buffer, *out, out->size() + 1) ? static_cast<int32_t>(out->size()) : fail(error::kNoAccess, 0);
}

}  // namespace

// The argument list as Windows code builds it: a pointer to the arguments
// one after the other, a 32-bit value taking 4 bytes, an I64 value and a
// text's address 8. Every argument is read through the checked copies, so
// a format asking for more than the list holds fails instead of reading on.
VXWIN_API int32_t wvsprintfA(char* buffer, const char* format, const void* arguments) {
  uintptr_t at = reinterpret_cast<uintptr_t>(arguments);
  return format_into(buffer, format, [&at](ArgumentKind kind) -> std::optional<uint64_t> {
    const size_t size = kind == ArgumentKind::int32 ? 4 : 8;
    std::optional<std::string> bytes = read_bytes(reinterpret_cast<const void*>(at), size);
    if (!bytes) return std::nullopt;
    at += size;
    uint64_t value = 0;
    std::memcpy(&value, bytes->data(), size);
    return value;
  });
}

VXWIN_API int32_t wsprintfA(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int32_t n = format_into(buffer, format, [&args](ArgumentKind kind) -> std::optional<uint64_t> {
    switch (kind) {
      case ArgumentKind::int32: return static_cast<uint32_t>(va_arg(args, int));
      case ArgumentKind::int64: return static_cast<uint64_t>(va_arg(args, unsigned long long));
      case ArgumentKind::text: return reinterpret_cast<uintptr_t>(va_arg(args, const char*));
    }
    return std::nullopt;
  });
  va_end(args);
  return n;
}
