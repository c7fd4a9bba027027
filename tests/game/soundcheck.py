"""Sound for the game tests: files written through libsndfile (ctypes), and
the analysis of what SDL's disk audio driver captured from the engine
(32-bit float stereo frames at 44100 Hz, from the moment BASS_Init opened
the output)."""
import array
import ctypes
import math
from dataclasses import dataclass
from pathlib import Path

RATE = 44100

_sndfile = ctypes.CDLL("libsndfile.so.1")
_sndfile.sf_open.restype = ctypes.c_void_p
_sndfile.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.c_void_p]
_sndfile.sf_writef_float.restype = ctypes.c_int64
_sndfile.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
_sndfile.sf_close.argtypes = [ctypes.c_void_p]


class _SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


# libsndfile's major format | subtype for each file extension.
_FORMATS = {".wav": 0x010002, ".flac": 0x170002, ".ogg": 0x200060, ".mp3": 0x230082}
_SFM_WRITE = 0x20


def tone(hz, amplitude):
    return lambda t: amplitude * math.sin(2 * math.pi * hz * t)


def write_sound(path: Path, signal, seconds, rate=RATE, channels=1):
    """Writes signal(t) (the same on every channel) as the file's format."""
    info = _SfInfo(samplerate=rate, channels=channels, format=_FORMATS[path.suffix])
    handle = _sndfile.sf_open(str(path).encode(), _SFM_WRITE, ctypes.byref(info))
    assert handle, f"libsndfile cannot write {path}"
    frames = int(seconds * rate)
    samples = array.array("f", (signal(i / rate) for i in range(frames) for _ in range(channels)))
    _sndfile.sf_writef_float(handle, samples.buffer_info()[0], frames)
    _sndfile.sf_close(handle)
    return frames


def disk_audio(path: Path):
    """Environment that makes SDL write the engine's sound output to `path`."""
    return {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(path)}


@dataclass
class Segment:
    start: float  # seconds from the output's opening
    end: float
    peak: float

    @property
    def length(self):
        return self.end - self.start


class Capture:
    """The left channel of a disk-driver capture."""

    WINDOW = RATE // 100  # 10 ms

    def __init__(self, path: Path):
        samples = array.array("f")
        samples.frombytes(path.read_bytes())
        self.left = samples[0::2]
        self.right = samples[1::2]

    def seconds(self):
        return len(self.left) / RATE

    def peak(self, start, end):
        part = self.left[int(start * RATE):int(end * RATE)]
        return max((abs(v) for v in part), default=0.0)

    def frequency(self, start, end):
        """Upward zero crossings per second between two times."""
        part = self.left[int(start * RATE):int(end * RATE)]
        crossings = sum(1 for a, b in zip(part, part[1:]) if a < 0 <= b)
        return crossings * RATE / max(len(part), 1)

    def goertzel(self, start, end, hz):
        """Amplitude of one frequency between two times."""
        part = self.left[int(start * RATE):int(end * RATE)]
        coeff = 2 * math.cos(2 * math.pi * hz / RATE)
        s1 = s2 = 0.0
        for v in part:
            s1, s2 = v + coeff * s1 - s2, s1
        power = s1 * s1 + s2 * s2 - coeff * s1 * s2
        return 2 * math.sqrt(max(power, 0.0)) / max(len(part), 1)

    def segments(self, threshold=0.01):
        """Runs of 10 ms windows whose peak is above the threshold, with the
        peak of their inner part (the edges may hold a partial window)."""
        found = []
        start = None
        count = len(self.left) // self.WINDOW
        for w in range(count + 1):
            loud = w < count and max(abs(v) for v in self.left[w * self.WINDOW:(w + 1) * self.WINDOW]) > threshold
            if loud and start is None:
                start = w
            elif not loud and start is not None:
                s, e = start / 100, w / 100
                found.append(Segment(s, e, self.peak(s + 0.02, max(e - 0.02, s + 0.03))))
                start = None
        return found
