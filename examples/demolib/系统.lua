-- 系统 (system): what the game asks of Windows, through the Win32 API as a
-- Windows-made library calls it: the tick count of kernel32, a confirmation
-- in a user32 message box, one-shot sounds through winmm's PlaySoundA.
local ffi = require("ffi")
ffi.cdef [[
typedef unsigned long DWORD;
typedef long LONG;
typedef int BOOL;
typedef unsigned int UINT;
typedef void* HWND;
typedef void* HMODULE;
typedef const char* LPCSTR;

DWORD __stdcall GetTickCount(void);
int __stdcall MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL __stdcall PlaySoundA(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
]]
local kernel32 = ffi.load("kernel32.dll")
local user32 = ffi.load("user32.dll")
local winmm = ffi.load("winmm.dll")

local MB_YESNO, MB_ICONQUESTION, IDYES = 0x4, 0x20, 6
local SND_ASYNC, SND_NODEFAULT, SND_FILENAME = 0x1, 0x2, 0x20000

系统 = {}

-- Milliseconds since the machine started (wraps after 49 days, as on Windows).
function 系统.毫秒()
  return tonumber(kernel32.GetTickCount())
end

-- Asks a yes/no question over the game window; true for yes.
function 系统.确认(问题, 标题)
  local 窗口 = ffi.cast("HWND", C_取窗口句柄())
  return user32.MessageBoxA(窗口, 问题, 标题 or "确认", MB_YESNO + MB_ICONQUESTION) == IDYES
end

-- Plays a sound file once, without waiting; the next one replaces it.
function 系统.音效(文件)
  return winmm.PlaySoundA(文件, nil, SND_FILENAME + SND_ASYNC + SND_NODEFAULT) ~= 0
end
