"""What a player does and sees on an X server, from outside the program: the
pointer moved and clicked through the X server's test extension, as a mouse
clicks, and rows of the screen read back, to time when a picture changes.
Only the C libraries of X are used (libX11, libXtst), through ctypes."""

import ctypes
import ctypes.util
import os
import subprocess
import time

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
_xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")

_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.c_void_p
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                           ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
_xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

_X_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "Support", "x-server.sh")

_ALL_PLANES = 0xFFFFFFFF
_Z_PIXMAP = 2


class _Image(ctypes.Structure):
    # The head of Xlib's XImage, up to the functions that free it.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


def now_ms():
    return time.monotonic_ns() / 1e6


class Screen:
    """An X server of its own (Xvfb) and the player's hand and eye on it."""

    def __init__(self, width, height):
        # Started as every script of the project starts one, on a display
        # number no other session holds.
        self._server = subprocess.Popen([_X_SERVER, f"{width}x{height}"], stdout=subprocess.PIPE, text=True)
        self.display = (self._server.stdout.readline().split() or [""])[0]
        self._display = _x11.XOpenDisplay(self.display.encode()) if self.display else None
        if not self._display:
            self._stop_server()
            raise RuntimeError("no X server could be started")
        self._root = _x11.XDefaultRootWindow(self._display)

    def _stop_server(self):
        self._server.terminate()
        self._server.wait()

    def close(self):
        _x11.XCloseDisplay(self._display)
        self._stop_server()

    def move(self, x, y):
        _xtst.XTestFakeMotionEvent(self._display, -1, x, y, 0)
        _x11.XSync(self._display, 0)

    # The moment the X server has taken the button's events: the click's
    # time, as the player's mouse would give it.
    def click(self, x, y, button=1):
        self.move(x, y)
        _xtst.XTestFakeButtonEvent(self._display, button, 1, 0)
        _xtst.XTestFakeButtonEvent(self._display, button, 0, 0)
        _x11.XSync(self._display, 0)
        return now_ms()

    # The pixels of a rectangle of the screen, as bytes.
    def pixels(self, x, y, width, height):
        pointer = _x11.XGetImage(self._display, self._root, x, y, width, height, _ALL_PLANES, _Z_PIXMAP)
        if not pointer:
            return b""
        image = _Image.from_address(pointer)
        data = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        image.destroy_image(pointer)
        return data

    # Each change of the rectangle after the moment given, as (milliseconds
    # after it, pixels, what `beside` said then), until `changes` were seen or
    # `seconds` passed; the first entry is the picture at the start.
    def watch(self, since, rectangle, changes, seconds, beside=lambda: None, every_ms=0.5):
        seen = [(now_ms() - since, self.pixels(*rectangle), beside())]
        end = now_ms() + seconds * 1000
        while len(seen) <= changes and now_ms() < end:
            time.sleep(every_ms / 1000)
            picture = self.pixels(*rectangle)
            if picture != seen[-1][1]:
                seen.append((now_ms() - since, picture, beside()))
        return seen
