"""Real input for game tests: xdotool on the test's Xvfb display.

Windows are addressed by the id the game reports with C_取窗口句柄 (the X11
window). Key names are X keysym names ("a", "Return", "alt+x", "F10")."""
import subprocess


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, timeout=15)


def key_tap(*keys):
    """Presses and releases each key (or combination) in turn."""
    xdotool("key", "--delay", 1, *keys)


def key_down(key):
    xdotool("keydown", key)


def key_up(key):
    xdotool("keyup", key)


def move_mouse(window, x, y):
    """Moves the pointer to client pixel (x, y) of the window."""
    xdotool("mousemove", "--window", window, x, y)


def click(button, repeat=1):
    """Clicks a button: 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down."""
    xdotool("click", "--repeat", repeat, "--delay", 1, button)


def mouse_down(button):
    xdotool("mousedown", button)


def mouse_up(button):
    xdotool("mouseup", button)


def resize(window, width, height):
    xdotool("windowsize", window, width, height)


def focus(window):
    xdotool("windowfocus", window)


def focus_root():
    """Takes the keyboard focus away from every game window."""
    root = subprocess.run(["xwininfo", "-root"], check=True, capture_output=True, text=True).stdout
    root_id = next(line.split()[3] for line in root.splitlines() if "Window id:" in line)
    xdotool("windowfocus", root_id)


def press_close_button(window):
    """Asks the window to close as a window manager does when its close
    button is clicked: a WM_DELETE_WINDOW client message. (The test display
    has no window manager and xdotool has no command that sends it.)"""
    import ctypes
    import os

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 19)]

    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    assert display, "cannot open the display"
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event = ClientMessage(type=33, send_event=1, display=display, window=int(window), message_type=protocols,
                          format=32)  # 33: ClientMessage
    event.data[0], event.data[1] = delete, 0  # CurrentTime
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class MappedKey:
    """A key of the keyboard that types `character`, which the keyboard map
    lacks: a free keycode is mapped to it for as long as the object lives
    (a with block), so a busy game reads the key with its mapping still in
    place (xdotool's own type maps such a key only for a moment)."""

    def __init__(self, character):
        import ctypes
        import os
        self.x11 = x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
        x11.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int)]
        x11.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                               ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XCloseDisplay.argtypes = x11.XFree.argtypes = x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
        assert self.display, "cannot open the display"
        low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x11.XDisplayKeycodes(self.display, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        table = x11.XGetKeyboardMapping(self.display, low.value, count, ctypes.byref(per))
        free = [low.value + i for i in range(count)
                if all(table[i * per.value + j] == 0 for j in range(per.value))]
        x11.XFree(table)
        assert free, "no free keycode"
        self.keycode = free[-1]
        self._map(0x01000000 + ord(character))

    def _map(self, keysym):
        import ctypes
        symbols = (ctypes.c_ulong * 1)(keysym)
        self.x11.XChangeKeyboardMapping(self.display, self.keycode, 1, symbols, 1)
        self.x11.XSync(self.display, 0)

    def tap(self):
        self.xtst.XTestFakeKeyEvent(self.display, self.keycode, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, self.keycode, 0, 0)
        self.x11.XSync(self.display, 0)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._map(0)
        self.x11.XCloseDisplay(self.display)
