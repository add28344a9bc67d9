#!/usr/bin/env python3
"""Clicks the left mouse button in the X display ($DISPLAY) through the XTest extension, so that a
windowed run under xvfb-run can be driven into a state before its --screenshot frame.

  window-click.py X,Y [sleep=SECONDS] [X,Y ...]

X, Y are root-window pixels from the top-left (the game's window sits at 0, 0 under Xvfb)."""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtest = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = x11.XOpenDisplay(None)
if not display:
    sys.exit("window-click: cannot open the display")
display = ctypes.c_void_p(display)
for arg in sys.argv[1:]:
    if arg.startswith("sleep="):
        time.sleep(float(arg[len("sleep="):]))
        continue
    x, y = (int(v) for v in arg.split(","))
    xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    time.sleep(0.15)
    for pressed in (1, 0):
        xtest.XTestFakeButtonEvent(display, 1, pressed, 0)
        x11.XFlush(display)
        time.sleep(0.15)
x11.XCloseDisplay(display)
