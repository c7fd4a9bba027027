"""The registry store shared by engines: two games writing under one key at
the same time lose nothing, a damaged store line costs only that line, and
key names beyond Windows' limits are refused before they reach the store."""
from test_windows_ffi import END, WINLIB, lines, user_data
from vxgame import run_debug, start_debug, write_game

WRITER = r'''
local win = require("winlib")
local ffi = require("ffi")
local a = win.advapi32
local key = ffi.new("HKEY[1]")
a.RegCreateKeyExA(ffi.cast("HKEY", 0x80000001), "Software\\共享", 0, nil, 0, 0xF003F, nil, key, nil)
local failed = 0
for i = 1, COUNT do
  local v = ffi.new("DWORD[1]", i)
  if a.RegSetValueExA(key[0], NAME .. i, 0, 4, ffi.cast("const BYTE*", v), 4) ~= 0 then failed = failed + 1 end
end
print("written " .. failed)
'''

READER = r'''
local win = require("winlib")
local ffi = require("ffi")
local a = win.advapi32
local key = ffi.new("HKEY[1]")
print("open " .. a.RegOpenKeyExA(ffi.cast("HKEY", 0x80000001), "Software\\共享", 0, 0x20019, key))
local found, wrong = 0, 0
for _, name in ipairs(NAMES) do
  for i = 1, COUNT do
    local v, size = ffi.new("DWORD[1]"), ffi.new("DWORD[1]", 4)
    if a.RegQueryValueExA(key[0], name .. i, nil, nil, ffi.cast("BYTE*", v), size) == 0 then
      found = found + 1
      if v[0] ~= i then wrong = wrong + 1 end
    end
  end
end
print("found " .. found .. " " .. wrong)
'''


def registry_file(tmp_path):
    return tmp_path / "user-data" / "vxengine" / "windows" / "registry" / "registry.txt"


def test_two_engines_writing_one_key_at_once_lose_nothing(tmp_path):
    env = user_data(tmp_path)
    games = []
    for name in ("甲", "乙"):
        games.append(write_game(tmp_path / name, {"winlib.lua": WINLIB,
                                                  "main.lua": f'NAME, COUNT = "{name}", 200\n' + WRITER}))
    running = [start_debug(game, env=env) for game in games]
    for game in running:
        with game:
            run = game.finish()
        assert run.returncode == 0 and run.editor.endswith(END), run.stderr
        assert lines(run.editor) == ["written 0"]
    reader = write_game(tmp_path / "读", {"winlib.lua": WINLIB,
                                          "main.lua": 'NAMES, COUNT = {"甲", "乙"}, 200\n' + READER})
    run = run_debug(reader, env=env)
    assert lines(run.editor) == ["open 0", "found 400 0"], run.stderr


def test_a_damaged_store_line_costs_only_that_line(tmp_path):
    env = user_data(tmp_path)
    writer = write_game(tmp_path / "写", {"winlib.lua": WINLIB, "main.lua": 'NAME, COUNT = "v", 100\n' + WRITER})
    assert lines(run_debug(writer, env=env).editor) == ["written 0"]
    store = registry_file(tmp_path)
    text = store.read_text()
    damaged = text.replace(" 4 ", " 4x ", 1)  # one changed type field
    store.write_text(damaged)
    # One more write, then every value but the damaged one is still there.
    write_game(writer, {"main.lua": 'NAME, COUNT = "w", 1\n' + WRITER})
    run = run_debug(writer, env=env)
    assert lines(run.editor) == ["written 0"]
    assert run.editor.count("damaged line") == 1, run.editor
    assert store.read_text().startswith(damaged)
    reader = write_game(tmp_path / "读", {"winlib.lua": WINLIB, "main.lua": 'NAMES, COUNT = {"v"}, 100\n' + READER})
    assert lines(run_debug(reader, env=env).editor)[-1] == "found 99 0"


LIMITS = r'''
local win = require("winlib")
local ffi = require("ffi")
local a = win.advapi32
local HKCU = ffi.cast("HKEY", 0x80000001)
local key = ffi.new("HKEY[1]")
local function levels(n) return ("k\\"):rep(n - 1) .. "k" end
print("name", a.RegCreateKeyExA(HKCU, ("n"):rep(255), 0, nil, 0, 0xF003F, nil, key, nil),
      a.RegCreateKeyExA(HKCU, ("n"):rep(256), 0, nil, 0, 0xF003F, nil, key, nil),
      a.RegOpenKeyExA(HKCU, ("n"):rep(256), 0, 0x20019, key))
print("depth", a.RegCreateKeyExA(HKCU, levels(512), 0, nil, 0, 0xF003F, nil, key, nil),
      a.RegCreateKeyExA(HKCU, levels(513), 0, nil, 0, 0xF003F, nil, key, nil),
      a.RegCreateKeyExA(HKCU, levels(10000), 0, nil, 0, 0xF003F, nil, key, nil))
'''


def test_key_names_and_depths_beyond_windows_limits_are_refused(tmp_path):
    env = user_data(tmp_path)
    game = write_game(tmp_path / "游戏", {"winlib.lua": WINLIB, "main.lua": LIMITS})
    run = run_debug(game, env=env)
    assert run.returncode == 0 and run.editor.endswith(END), run.stderr
    # ERROR_INVALID_PARAMETER; a name of 255 and 512 levels are fine
    assert lines(run.editor) == ["name 0 87 87", "depth 0 87 87"]
    # 512 levels of "k": the store holds each key path once, not the 10,000-level one
    assert registry_file(tmp_path).stat().st_size < 2 * 1024 * 1024
