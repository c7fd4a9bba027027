"""Sound through the real engine: games play generated files, and SDL's disk
audio driver captures the mixed output, which the tests measure (level,
frequency, silence, timing)."""
import signal
from pathlib import Path

from soundcheck import Capture, disk_audio, tone, write_sound
from vxgame import run_debug, start_debug, write_game

END = "被调试VX程序运行完毕"

# Waits without a window or frame loop: sound plays on the output's thread. `wait_until_ended` waits
# (up to 10 s) until a channel has stopped by itself, however far a busy machine lets the output lag.
WAIT = """local function wait(s) os.execute('sleep ' .. s) end
local function wait_until_ended(h)
  for _ = 1, 200 do
    if not BASS_ChannelIsActive(h) then return end
    wait(0.05)
  end
end
"""


def play(folder: Path, main: str, exits=False):
    """Runs main.lua (which ends normally, or with os.exit when `exits`) and
    returns its printed lines and the captured sound."""
    write_game(folder, {"main.lua": WAIT + main})
    out = folder / "out.raw"
    run = run_debug(folder, env=disk_audio(out))
    assert run.returncode == 0, run.stderr
    editor = run.editor
    if not exits:
        assert editor.endswith(END), editor
        editor = editor[:-len(END)]
    # print() puts "* " before a line and blanks around values; keep the values.
    printed = [" ".join(line[2:].split()) for line in editor.split("\r\n") if line]
    return printed, Capture(out)


def test_sine_plays_at_its_level_and_frequency_pause_and_volumes(tmp_path):
    write_sound(tmp_path / "sine.wav", tone(440, 0.5), 5)
    printed, capture = play(tmp_path, """
BASS_Init()
local h = BASS_StreamCreateFile("sine.wav")
print(h ~= 0, BASS_ChannelGetLength(h), BASS_ChannelGetPosition(h))
BASS_ChannelPlay(h, false)
wait(0.6)
BASS_ChannelPause(h)
print(BASS_ChannelIsActive(h), BASS_ChannelGetPosition(h))
wait(0.4)
BASS_ChannelSetAttribute(h, 0.5)
BASS_ChannelPlay(h, false)
print(BASS_ChannelIsActive(h))
wait(0.6)
BASS_SetVolume(0.5)
print(BASS_GetVolume())
wait(0.6)
BASS_ChannelStop(h)
print(BASS_ChannelIsActive(h))
wait(0.3)
""")
    assert printed[0] == "true 441000 0"  # 5 s of mono 16-bit PCM
    paused, paused_at = printed[1].split()
    assert paused == "false" and printed[2] == "true" and printed[3] == "0.5" and printed[4] == "false"

    segments = capture.segments()
    assert len(segments) == 2, segments
    first, second = segments
    # Played about 0.6 s at full level, 440 Hz.
    assert abs(first.peak - 0.5) < 0.01
    assert abs(capture.frequency(first.start + 0.1, first.end - 0.1) - 440) < 3
    assert 0.5 < first.length < 0.9
    # The position at the pause counts what played (16-bit mono bytes), give or take the device buffer.
    assert abs(int(paused_at) / 88200 - first.length) < 0.08
    # Paused: silence until play resumes, at channel volume 0.5, then output volume 0.5 as well.
    assert second.start - first.end > 0.25
    assert abs(capture.peak(second.start + 0.05, second.start + 0.45) - 0.25) < 0.01
    assert abs(capture.peak(second.end - 0.45, second.end - 0.05) - 0.125) < 0.01
    assert capture.peak(second.end + 0.02, capture.seconds()) == 0.0


def test_looping_plays_past_the_end_until_the_flag_is_cleared(tmp_path):
    write_sound(tmp_path / "short.wav", tone(1000, 0.4), 0.2)
    printed, capture = play(tmp_path, """
BASS_Init()
local h = BASS_StreamCreateFile("short.wav")
BASS_ChannelFlags(h, 4)
BASS_ChannelPlay(h)
wait(1.2)
print(BASS_ChannelIsActive(h))
BASS_ChannelFlags(h, 0)
wait_until_ended(h)
wait(0.5)
print(BASS_ChannelIsActive(h), BASS_ChannelGetPosition(h), BASS_ChannelGetLength(h))
""")
    assert printed[0] == "true"
    assert printed[1] == "false 17640 17640"
    segments = capture.segments()
    assert len(segments) == 1, segments  # no gap where the sound starts over
    looped = segments[0]
    # The disk driver's output falls behind the wall clock on a busy machine, so the capture holds
    # less than the waits: the margins below leave room for that.
    assert looped.length > 0.8  # four times the sound's own length
    assert abs(looped.peak - 0.4) < 0.01
    assert capture.seconds() - looped.end > 0.2  # and then it ended


def test_seek_in_seconds_and_restart(tmp_path):
    # First second 440 Hz, second second 880 Hz.
    write_sound(tmp_path / "two.ogg", lambda t: tone(440 if t < 1 else 880, 0.5)(t), 2, channels=2)
    printed, capture = play(tmp_path, """
BASS_Init()
local h = BASS_StreamCreateFile("two.ogg")
BASS_ChannelSetPosition(h, 1.25)
print(BASS_ChannelGetPosition(h), BASS_ChannelBytes2Seconds(h))
BASS_ChannelPlay(h, false)
wait(0.5)
BASS_ChannelPause(h)
wait(0.3)
BASS_ChannelPlay(h, true)
wait(0.5)
BASS_ChannelStop(h)
BASS_ChannelSetPosition(h, -3)
BASS_ChannelSetPosition(h, 99)
print(BASS_ChannelGetPosition(h) < 88200 * 2, BASS_ChannelGetLength(h))
""")
    assert printed[0] == "220500 1.25"  # 1.25 s of 16-bit stereo at 44100 Hz
    assert printed[1] == "true 352800"  # the bad seeks changed nothing
    first, second = capture.segments()
    assert abs(capture.frequency(first.start + 0.05, first.end - 0.05) - 880) < 5
    assert abs(capture.frequency(second.start + 0.05, second.end - 0.05) - 440) < 5


def test_streams_of_four_formats_mix(tmp_path):
    files = {"a.wav": 300, "b.ogg": 700, "c.flac": 1100, "d.mp3": 1900}
    lengths = {name: write_sound(tmp_path / name, tone(hz, 0.2), 1.5) * 2 for name, hz in files.items()}
    printed, capture = play(tmp_path, """
BASS_Init()
local hs = {}
for _, name in ipairs({"a.wav", "b.ogg", "c.flac", "d.mp3"}) do
  local h = BASS_StreamCreateFile(name)
  print(name, BASS_ChannelGetLength(h))
  hs[#hs + 1] = h
end
for _, h in ipairs(hs) do BASS_ChannelPlay(h) end
wait(0.8)
""")
    assert printed == [f"{name} {length}" for name, length in lengths.items()]
    (mixed,) = capture.segments()
    for hz in files.values():
        assert abs(capture.goertzel(mixed.start + 0.1, mixed.start + 0.6, hz) - 0.2) < 0.03, hz
    assert capture.goertzel(mixed.start + 0.1, mixed.start + 0.6, 500) < 0.02


def test_echo_effect_repeats_the_sound_half_a_second_later(tmp_path):
    write_sound(tmp_path / "blip.wav", lambda t: tone(600, 0.8)(t) if t < 0.1 else 0.0, 1.5)
    printed, capture = play(tmp_path, """
BASS_Init()
local h = BASS_StreamCreateFile("blip.wav")
print(BASS_ChannelSetFX(h, 3) ~= 0, BASS_ChannelSetFX(h, 42))
BASS_ChannelPlay(h)
wait(1.3)
""")
    assert printed == ["true 0"]
    blip, echo, *_ = capture.segments(threshold=0.05)
    assert abs(blip.peak - 0.4) < 0.02  # half dry
    assert abs(echo.start - blip.start - 0.5) < 0.015
    assert abs(echo.peak - 0.4) < 0.02  # half wet


def test_fft_and_samples_of_a_playing_sine(tmp_path):
    # 20 bins of a 512-point FFT at 44100 Hz.
    write_sound(tmp_path / "fft.flac", tone(20 * 44100 / 512, 0.6), 3)
    printed, _ = play(tmp_path, """
BASS_Init()
local h = BASS_StreamCreateFile("fft.flac")
BASS_ChannelPlay(h)
wait(0.3)
local t = BASS_ChannelGetData(h, 0x80000001)
local best = 1
for i = 2, #t do if t[i] > t[best] then best = i end end
print(#t, best - 1, string.format("%.2f", t[best]))
local s = BASS_ChannelGetData(h, 1024)
local lo, hi = 0, 0
for i = 1, #s do lo = math.min(lo, s[i]); hi = math.max(hi, s[i]) end
print(#s, lo > -0.61 and lo < -0.3, hi < 0.61 and hi > 0.3)
""")
    assert printed == ["512 20 0.60", "256 true true"]


def test_bad_files_and_calls_before_init(tmp_path):
    (tmp_path / "text.mp3").write_text("not a sound at all")
    write_sound(tmp_path / "whole.mp3", tone(440, 0.5), 1)
    (tmp_path / "cut.mp3").write_bytes((tmp_path / "whole.mp3").read_bytes()[:3000])
    printed, capture = play(tmp_path, """
print(pcall(BASS_StreamCreateFile, "x"))
BASS_Init()
print(BASS_StreamCreateFile("missing.wav"), BASS_StreamCreateFile("text.mp3"))
local h = BASS_StreamCreateFile("cut.mp3")
BASS_ChannelPlay(h)
wait_until_ended(h)
print(h ~= 0, BASS_ChannelIsActive(h), BASS_ChannelGetPosition(h) == BASS_ChannelGetLength(h))
""")
    assert printed[0].startswith("false ")  # a call of a nil global
    assert printed[1:] == ["0 0", "true false true"]


def test_sound_plays_beside_the_frame_loop(tmp_path, display):
    write_sound(tmp_path / "music.wav", tone(523, 0.3), 3, channels=2)
    printed, capture = play(tmp_path, """
C_引擎_创建("声音", 60, 160, 120, true, true, true, "", false)
BASS_Init()
local h = BASS_StreamCreateFile("music.wav")
BASS_ChannelPlay(h)
local start, frames = os.clock(), 0
function 屏幕逻辑()
  frames = frames + 1
  if frames == 30 then BASS_ChannelPause(h) end
  if frames == 60 then print(BASS_ChannelIsActive(h), frames) os.exit(0) end
end
function 屏幕渲染() end
""", exits=True)
    assert printed == ["false 60"]
    (music,) = capture.segments()
    assert abs(music.peak - 0.3) < 0.01
    assert abs(capture.frequency(music.start + 0.05, music.end - 0.05) - 523) < 4
    assert 0.3 < music.length < 0.8  # 30 frames at 60 per second, give or take the device buffer
    assert capture.seconds() - music.end > 0.2


def test_sigint_ends_a_windowless_game_that_plays_sound(tmp_path):
    # Opening the sound output must not take Ctrl+C away from a game
    # without a window: the signal still ends it.
    write_sound(tmp_path / "sine.wav", tone(440, 0.5), 5)
    write_game(tmp_path, {"main.lua": """
BASS_Init()
BASS_ChannelPlay(BASS_StreamCreateFile("sine.wav"), false)
print("playing")
while true do end
"""})
    with start_debug(tmp_path, env=disk_audio(tmp_path / "out.raw")) as game:
        game.wait_for("playing")
        game.signal(signal.SIGINT)
        run = game.finish(timeout=10)
    assert run.returncode == -signal.SIGINT
