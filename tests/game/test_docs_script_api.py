"""docs/script-api.md against the real engine: every script function a game
can see (debug and packaged mode, after BASS_Init) is documented there, and
the document lists no function the engine does not register."""
import re
from pathlib import Path

from vxgame import run_debug, run_packaged, vxtool, write_game

DOC = Path(__file__).resolve().parents[2] / "docs" / "script-api.md"

# Lists every global with a __PROC_PTR_ twin that is a function.
GAME = """
BASS_Init()
local names = {}
for k, v in pairs(_G) do
  local name = type(k) == "string" and k:match("^__PROC_PTR_(.+)$")
  if name and type(_G[name]) == "function" then names[#names + 1] = name end
end
table.sort(names)
print("names:" .. table.concat(names, "\\n") .. "\\n:end")
"""
NO_SOUND = {"SDL_AUDIODRIVER": "dummy"}


def names_in(text):
    return set(text.split("names:", 1)[1].split(":end", 1)[0].split())


def documented():
    return {m.group(1) for m in re.finditer(r"^\| `([^`]+)` \|", DOC.read_text(encoding="utf-8"), re.M)}


def test_every_registered_function_is_documented_and_no_other(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": GAME})
    debug = run_debug(game, env=NO_SOUND)
    assert debug.returncode == 0, debug.stderr
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    packaged = run_packaged(exe, env=NO_SOUND)
    assert packaged.returncode == 0, packaged.stderr

    debug_names, packaged_names = names_in(debug.editor), names_in(packaged.stdout)
    assert {"print", "调试输出", "Libdofile"} <= debug_names and "requireL" not in debug_names
    assert {"requireL", "Libdofile"} <= packaged_names and "print" not in packaged_names
    registered = debug_names | packaged_names
    doc = documented()
    assert registered - doc == set(), "registered but not in docs/script-api.md"
    assert doc - registered == set(), "in docs/script-api.md but not registered"
    assert len(doc) == 143
