-- A support library written the way a Windows maker writes one: Win32
-- declarations with the Windows types and __stdcall, the system libraries by
-- their Windows names.
local ffi = require("ffi")

ffi.cdef[[
typedef unsigned long DWORD;
typedef long LONG;
typedef int BOOL;
typedef unsigned int UINT;
typedef unsigned short WORD;
typedef unsigned char BYTE;
typedef wchar_t WCHAR;
typedef void* HANDLE;
typedef void* HWND;
typedef void* HDC;
typedef void* HKEY;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef unsigned int WPARAM;
typedef long LPARAM;

typedef struct tagPOINT { LONG x; LONG y; } POINT;
typedef struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; } RECT;
typedef struct _SYSTEMTIME {
  WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
} SYSTEMTIME;
typedef union _LARGE_INTEGER { struct { DWORD LowPart; LONG HighPart; }; long long QuadPart; } LARGE_INTEGER;
typedef struct _FILETIME { DWORD dwLowDateTime; DWORD dwHighDateTime; } FILETIME;
typedef struct _WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime, ftLastAccessTime, ftLastWriteTime;
  DWORD nFileSizeHigh, nFileSizeLow, dwReserved0, dwReserved1;
  char cFileName[260];
  char cAlternateFileName[14];
} WIN32_FIND_DATAA;

DWORD __stdcall GetTickCount(void);
void __stdcall Sleep(DWORD dwMilliseconds);
BOOL __stdcall QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL __stdcall QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);
void __stdcall GetLocalTime(SYSTEMTIME* lpSystemTime);
DWORD __stdcall GetLastError(void);
void __stdcall SetLastError(DWORD dwErrCode);
int __stdcall MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                                  WCHAR* lpWideCharStr, int cchWideChar);
int __stdcall WideCharToMultiByte(UINT CodePage, DWORD dwFlags, const WCHAR* lpWideCharStr, int cchWideChar,
                                  LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar, BOOL* lpUsedDefaultChar);
int __stdcall lstrlenA(LPCSTR lpString);
LPSTR __stdcall lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
BOOL __stdcall WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);
DWORD __stdcall GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                                         DWORD nSize, LPCSTR lpFileName);
UINT __stdcall GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault, LPCSTR lpFileName);
HANDLE __stdcall CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode, void* lpSecurityAttributes,
                             DWORD dwCreationDisposition, DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
BOOL __stdcall WriteFile(HANDLE hFile, const void* lpBuffer, DWORD nNumberOfBytesToWrite, DWORD* lpNumberOfBytesWritten,
                         void* lpOverlapped);
BOOL __stdcall ReadFile(HANDLE hFile, void* lpBuffer, DWORD nNumberOfBytesToRead, DWORD* lpNumberOfBytesRead,
                        void* lpOverlapped);
DWORD __stdcall GetFileSize(HANDLE hFile, DWORD* lpFileSizeHigh);
BOOL __stdcall CloseHandle(HANDLE hObject);
HANDLE __stdcall FindFirstFileA(LPCSTR lpFileName, WIN32_FIND_DATAA* lpFindFileData);
BOOL __stdcall FindNextFileA(HANDLE hFindFile, WIN32_FIND_DATAA* lpFindFileData);
BOOL __stdcall FindClose(HANDLE hFindFile);
DWORD __stdcall GetFileAttributesA(LPCSTR lpFileName);
HANDLE __stdcall GlobalAlloc(UINT uFlags, DWORD dwBytes);
void* __stdcall GlobalLock(HANDLE hMem);
HANDLE __stdcall GlobalFree(HANDLE hMem);

DWORD __stdcall GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
void __stdcall OutputDebugStringA(LPCSTR lpOutputString);
int __cdecl wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...);
int __stdcall SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
HANDLE __stdcall ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, int nShowCmd);
int __stdcall MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
BOOL __stdcall SetWindowTextA(HWND hWnd, LPCSTR lpString);
int __stdcall GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
short __stdcall GetAsyncKeyState(int vKey);
BOOL __stdcall GetCursorPos(POINT* lpPoint);
BOOL __stdcall ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL __stdcall GetClientRect(HWND hWnd, RECT* lpRect);
int __stdcall GetSystemMetrics(int nIndex);
BOOL __stdcall PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL __stdcall OpenClipboard(HWND hWndNewOwner);
BOOL __stdcall CloseClipboard(void);
BOOL __stdcall EmptyClipboard(void);
HANDLE __stdcall GetClipboardData(UINT uFormat);
HANDLE __stdcall SetClipboardData(UINT uFormat, HANDLE hMem);

BOOL __stdcall SwapBuffers(HDC hdc);
int __stdcall GetDeviceCaps(HDC hdc, int index);
void* __stdcall wglGetCurrentContext(void);
void* __stdcall wglGetProcAddress(LPCSTR name);

DWORD __stdcall timeGetTime(void);
DWORD __stdcall mciSendStringA(LPCSTR lpstrCommand, LPSTR lpstrReturnString, UINT uReturnLength, HWND hwndCallback);
BOOL __stdcall PlaySoundA(LPCSTR pszSound, HANDLE hmod, DWORD fdwSound);

LONG __stdcall RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                               DWORD samDesired, void* lpSecurityAttributes, HKEY* phkResult, DWORD* lpdwDisposition);
LONG __stdcall RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult);
LONG __stdcall RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG __stdcall RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
LONG __stdcall RegCloseKey(HKEY hKey);

void __stdcall glClearColor(float red, float green, float blue, float alpha);
void __stdcall glClear(UINT mask);
void __stdcall glColor3ub(BYTE red, BYTE green, BYTE blue);
void __stdcall glRectf(float x1, float y1, float x2, float y2);
void __stdcall glReadPixels(int x, int y, int width, int height, UINT format, UINT type, void* pixels);
]]

local win = {
  kernel32 = ffi.load("kernel32.dll"),
  user32 = ffi.load("USER32"),
  gdi32 = ffi.load("gdi32"),
  opengl32 = ffi.load("opengl32"),
  winmm = ffi.load("winmm.dll"),
  advapi32 = ffi.load("Advapi32"),
  shell32 = ffi.load("shell32.DLL"),
}

function win.hwnd() return ffi.cast("HWND", C_取窗口句柄()) end

-- A command string to the MCI; its error number and answer.
function win.mci(command)
  local answer = ffi.new("char[128]")
  local r = win.winmm.mciSendStringA(command, answer, 128, nil)
  return r, ffi.string(answer)
end

-- One pixel of the back buffer in top-left coordinates, as "r,g,b".
function win.pixel(x, y)
  local _, h = C_取用户区宽高()
  local p = ffi.new("BYTE[4]")
  win.opengl32.glReadPixels(x, h - 1 - y, 1, 1, 0x1908, 0x1401, p)
  return string.format("%d,%d,%d", p[0], p[1], p[2])
end

return win
