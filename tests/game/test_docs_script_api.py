"""docs/script-api.md against the real engine: every script function a game
can see (debug and packaged mode, at start-up and after BASS_Init) is
documented there, the document lists no function the engine does not
register, and its summary's figures are what the engine registers."""
import re
from pathlib import Path

from vxgame import run_debug, run_packaged, vxtool, write_game

DOC = Path(__file__).resolve().parents[2] / "docs" / "script-api.md"

# Lists every global with a __PROC_PTR_ twin that is a function, once at
# start-up and once after BASS_Init.
GAME = """
local function registered()
  local names = {}
  for k in pairs(_G) do
    local name = type(k) == "string" and k:match("^__PROC_PTR_(.+)$")
    if name and type(_G[name]) == "function" then names[#names + 1] = name end
  end
  table.sort(names)
  return table.concat(names, "\\n")
end
print("start:" .. registered() .. "\\n:end")
BASS_Init()
print("sound:" .. registered() .. "\\n:end")
"""
NO_SOUND = {"SDL_AUDIODRIVER": "dummy"}
SUMMARY = re.compile(r"The engine's script library: (\d+) functions\. (\d+) are registered at start-up in \d+ "
                     r"families \(`BASS_Init` among them\), (\d+) more when a script calls `BASS_Init`, and (\d+) "
                     r"belong to the script host")


def names_in(text, label):
    return set(text.split(label + ":", 1)[1].split(":end", 1)[0].split())


def documented():
    """The documented names of each family, by the family's anchor."""
    families, family = {}, None
    for line in DOC.read_text(encoding="utf-8").splitlines():
        anchor = re.match(r'<a id="([^"]+)"></a>', line)
        row = re.match(r"\| `([^`]+)` \|", line)
        if anchor:
            family = families.setdefault(anchor.group(1), set())
        elif row:
            family.add(row.group(1))
    return families


def test_every_registered_function_is_documented_and_no_other(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": GAME})
    debug = run_debug(game, env=NO_SOUND)
    assert debug.returncode == 0, debug.stderr
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    packaged = run_packaged(exe, env=NO_SOUND)
    assert packaged.returncode == 0, packaged.stderr

    debug_start, debug_sound = names_in(debug.editor, "start"), names_in(debug.editor, "sound")
    packaged_start, packaged_sound = names_in(packaged.stdout, "start"), names_in(packaged.stdout, "sound")
    assert {"print", "调试输出", "Libdofile"} <= debug_start and "requireL" not in debug_start
    assert {"requireL", "Libdofile"} <= packaged_start and "print" not in packaged_start
    registered = debug_sound | packaged_sound
    families = documented()
    doc = set().union(*families.values())
    assert registered - doc == set(), "registered but not in docs/script-api.md"
    assert doc - registered == set(), "in docs/script-api.md but not registered"

    # The summary's figures, against what each stage really registered.
    total, at_startup, by_bass_init, host = map(int, SUMMARY.search(DOC.read_text(encoding="utf-8")).groups())
    host_names = families["host"]
    assert debug_start - host_names == packaged_start - host_names
    assert "BASS_Init" in debug_start
    assert len(debug_start - host_names) == at_startup
    assert debug_sound - debug_start == packaged_sound - packaged_start
    assert debug_sound - debug_start < families["sound"]
    assert len(debug_sound - debug_start) == by_bass_init
    assert (debug_start | packaged_start) & host_names == host_names and len(host_names) == host
    assert len(doc) == total
