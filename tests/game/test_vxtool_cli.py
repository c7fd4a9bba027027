"""vxtool's command line as every command shares it: --help, options with and
without values, missing arguments, and play's own command line after FILE."""
import pytest

from vxgame import vxtool

COMMANDS = ["run", "play", "bundle", "convert", "libfile", "vxpak", "pack", "map", "list", "extract", "particle"]


@pytest.mark.parametrize("command", COMMANDS)
def test_every_command_explains_itself(command):
    for asked in (["--help"], ["-h"]):
        run = vxtool(command, *asked)
        assert run.returncode == 0 and run.stdout.decode().startswith(f"usage: vxtool {command} ")
    listed = vxtool("--help").stdout.decode()
    assert f"\n  {command} " in listed


def test_bundle_refuses_an_engine_that_is_not_a_program(tmp_path):
    (tmp_path / "game").mkdir()
    (tmp_path / "game" / "main.lua").write_text("print(1)")
    tiny = tmp_path / "tiny"
    tiny.write_bytes(b"\x7fELF\x02\x01\x01" + b"\0" * 9 + b"\x02\0" + b"\0" * 14 + b"\x01" + b"\0" * 31)
    for engine in (tiny, tmp_path / "game" / "main.lua"):
        run = vxtool("bundle", tmp_path / "game", "-o", tmp_path / "out", "--engine", engine, check=False)
        assert run.returncode == 1
        assert run.stderr.decode() == f"vxtool bundle: {engine} is not an engine: not a 64-bit ELF program; give vxengine with --engine\n"
        assert not (tmp_path / "out").exists()


@pytest.mark.parametrize("arguments, status, message", [
    # Missing arguments and option values.
    (["list"], 1, "vxtool list: missing FILE (see --help)\n"),
    (["map", "dir"], 1, "vxtool map: missing LAYERS (see --help)\n"),
    (["pack", "list.txt", "-o"], 1, "vxtool pack: option -o needs a value\n"),
    (["extract", "x.pak"], 1, "vxtool extract: missing -o DIR\n"),
    (["particle", "encrypt"], 1, "vxtool particle: missing input file (see --help)\n"),
    (["libfile", "-o", "out.lib"], 1, "vxtool libfile: no library given (--lib DIR or --libs DIR)\n"),
    # A flag takes no value: the argument after it stays positional.
    (["bundle", "--no-assets", "nodir", "-o", "out"], 1, "vxtool bundle: not a folder: nodir\n"),
    (["bundle", "g", "-o", "out", "--single-file", "--no-assets"], 1,
     "vxtool bundle: --single-file and --no-assets exclude each other\n"),
    # --help anywhere among the arguments is the command's help.
    (["pack", "list.txt", "-o", "x", "--help"], 0, ""),
    # play: only --engine before FILE; FILE and the rest are the game's.
    (["play"], 1, "vxtool play: missing FILE (see --help)\n"),
    (["play", "--engine"], 1, "vxtool play: option --engine needs a value\n"),
    (["play", "--full", "game.exe"], 1, "vxtool play: unknown option --full (see --help)\n"),
    (["play", "--", "-x"], 1, "vxtool play: cannot read {tmp}/-x\n"),
    (["play", "missing.exe", "--help"], 1, "vxtool play: cannot read {tmp}/missing.exe\n"),
    (["unknown"], 2, "vxtool: unknown command 'unknown'\n"),
])
def test_arguments_are_read_alike_by_every_command(tmp_path, arguments, status, message):
    run = vxtool(*arguments, check=False, cwd=tmp_path)
    assert run.returncode == status
    assert run.stderr.decode().startswith(message.format(tmp=tmp_path))
