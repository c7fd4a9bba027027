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
