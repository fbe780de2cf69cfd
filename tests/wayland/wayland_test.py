#!/usr/bin/python3
"""The knob on a Wayland compositor with real input: a virtual pointer and a
virtual keyboard of the seat (wl_input), windows placed through swaymsg,
values read from the programs (the knob test program's over AT-SPI, the
test program's from its output) and pixels from the screen (grim).

Usage: wayland_test.py BUILD SHOTS; the compositor runs already, named by
WAYLAND_DISPLAY, SWAYSOCK and XDG_RUNTIME_DIR. Screenshots go to SHOTS.
Exits non-zero on any failure.
"""
import json
import math
import os
import select
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402

BUILD, SHOTS = sys.argv[1], sys.argv[2]
# Waits end early when what they wait for comes; on a busy machine a
# program may stall for many seconds.
TIMEOUT = 60.0
failures = []
children = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def poll(find, timeout=TIMEOUT, every=0.05):
    """Calls find() until it returns something true, or gives up (None)."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = find()
        except Exception:  # the tree or the program changes while we look
            found = None
        if found or time.monotonic() > end:
            return found
        time.sleep(every)


def settled(read, quiet=0.3, timeout=TIMEOUT):
    """What read() gives once it has not changed for `quiet` seconds."""
    end = time.monotonic() + timeout
    last, since = read(), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.05)
        now = read()
        if now != last:
            last, since = now, time.monotonic()
        elif time.monotonic() - since >= quiet:
            break
    return last


class Lines:
    """A child process spoken to one line at a time."""

    def __init__(self, argv, **kw):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True,
                                     bufsize=1, **kw)
        children.append(self.proc)
        self.seen = []
        self.asked = "its start"

    def send(self, line):
        self.asked = repr(line)
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read(self, timeout=TIMEOUT):
        ready, _, _ = select.select([self.proc.stdout], [], [], timeout)
        if not ready:
            raise RuntimeError("no answer from %s to %s in %gs (%s)" % (
                self.proc.args[0], self.asked, timeout,
                "still running" if self.proc.poll() is None else "ended"))
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError("%s ended" % self.proc.args[0])
        self.seen.append(line.rstrip("\n"))
        return self.seen[-1]

    def expect(self, start, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while True:
            line = self.read(max(0.0, end - time.monotonic()))
            if line.startswith(start):
                return line

    def stop(self):
        if self.proc.poll() is None:
            try:
                self.send("quit")
                self.proc.wait(5)
            except Exception:
                self.proc.kill()
                self.proc.wait()


class Input(Lines):
    """The seat's virtual pointer and keyboard."""

    def __init__(self):
        super().__init__([os.path.join(BUILD, "tests", "wl_input")])
        self.expect("ready")

    def do(self, line):
        self.send(line)
        answer = self.read()
        if answer != "ok":
            raise RuntimeError("wl_input: " + answer)

    def move(self, x, y):
        self.do("move %.2f %.2f" % (x, y))
        time.sleep(0.01)

    def drag(self, points):
        for x, y in points:
            self.move(x, y)


def sway(*args):
    return subprocess.run(["swaymsg"] + list(args), check=True,
                          capture_output=True, text=True).stdout


def output():
    """The output's logical rectangle and scale."""
    o = json.loads(sway("-t", "get_outputs"))[0]
    return o["rect"], o["scale"], o["name"]


def window(app_id, focused=False):
    """The rectangle of the window of `app_id`, once it is mapped (and has
    the focus, when asked)."""
    def walk(node):
        if (node.get("app_id") == app_id and node.get("visible") and
                (node.get("focused") or not focused)):
            return node["rect"]
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child)
            if found:
                return found
        return None
    return walk(json.loads(sway("-t", "get_tree")))


def place(app_id, x, y):
    sway("[app_id=%s] move position %d %d" % (app_id, x, y))
    return poll(lambda: (lambda r: r if r and (r["x"], r["y"]) == (x, y)
                         else None)(window(app_id)))


def screenshot(name=None):
    """The output's pixels, from the compositor: (width, height, rgb)."""
    data = subprocess.run(["grim", "-t", "ppm", "-"], check=True,
                          capture_output=True).stdout
    # P6, width, height, maxval, each followed by one white space.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    width, height = int(fields[1]), int(fields[2])
    if name:
        subprocess.run(["grim", os.path.join(SHOTS, name)], check=True)
    return width, height, data[at + 1:]


def steady(name=None):
    """A screenshot once the picture has stopped changing for a while."""
    last, same = screenshot(), 0
    for _ in range(100):
        time.sleep(0.1)
        shot = screenshot()
        same = same + 1 if shot[2] == last[2] else 0
        last = shot
        if same == 3:
            break
    if name:
        subprocess.run(["grim", os.path.join(SHOTS, name)], check=True)
    return last


def changed(shot, timeout=10):
    """Waits, a while at most, for the screen to differ from `shot`."""
    poll(lambda: screenshot()[2] != shot[2] or None, timeout, every=0.1)


def difference(a, b):
    """The box (x0, y0, x1, y1) of the pixels that differ, or None."""
    width, height, pa = a
    pb = b[2]
    rows = [y for y in range(height)
            if pa[3 * width * y:3 * width * (y + 1)] !=
            pb[3 * width * y:3 * width * (y + 1)]]
    if not rows:
        return None
    xs = [x for x in range(width)
          if any(pa[3 * (width * y + x):3 * (width * y + x) + 3] !=
                 pb[3 * (width * y + x):3 * (width * y + x) + 3]
                 for y in range(rows[0], rows[-1] + 1))]
    return xs[0], rows[0], xs[-1], rows[-1]


def pixel(shot, x, y):
    width, _, data = shot
    i = 3 * (width * y + x)
    return tuple(data[i:i + 3])


class App(Lines):
    """The test program in a window of its own."""

    APP_ID = "knob_wayland_app"

    def __init__(self, *args):
        super().__init__([os.path.join(BUILD, "tests", "knob_wayland_app")]
                         + list(args))
        self.expect("ready")
        # Shown and focused: the focused knob draws its focus ring.
        self.rect = poll(lambda: window(self.APP_ID, focused=True))
        if not self.rect:
            raise RuntimeError("the test program's window did not show")

    def state(self):
        self.send("state")
        line = self.expect("state ")
        fields = dict(f.split("=", 1) for f in line.split()[1:])
        return fields

    def value(self):
        return float(self.state()["value"])

    def centre(self):
        """The knob's centre on the output, in logical pixels."""
        x, y = map(int, self.state()["centre"].split(","))
        return self.rect["x"] + x, self.rect["y"] + y

    def place(self, x, y):
        self.rect = place(self.APP_ID, x, y)
        if not self.rect:
            raise RuntimeError("the window did not move")

    def wait_value(self, value, timeout=TIMEOUT):
        return poll(lambda: self.value() == value or None, timeout) is not None


def on_circle(cx, cy, r, degrees):
    """The point at `degrees` around the knob from its bottom, clockwise on
    the screen (the knob's own angles: 30 is the start, 330 the end)."""
    a = math.radians(degrees)
    return cx - r * math.sin(a), cy + r * math.cos(a)


# --- the knob test program, values over AT-SPI --------------------------

def knob_test(pointer):
    proc = subprocess.Popen([os.path.join(BUILD, "knob-test")])
    children.append(proc)
    rect = poll(lambda: window("knob-test"))
    if not check(rect is not None, "the knob test program shows its window"):
        return
    desktop = pyatspi.Registry.getDesktop(0)

    def find(role):
        for app in desktop:
            if app is None or app.name != "knob-test":
                continue
            stack = [app]
            while stack:
                node = stack.pop()
                if node.getRole() == role:
                    return node
                stack.extend(node.getChildAtIndex(i)
                             for i in range(node.childCount))
        return None
    slider = poll(lambda: find(pyatspi.ROLE_SLIDER))
    text = poll(lambda: find(pyatspi.ROLE_TEXT))
    if not check(slider is not None and text is not None,
                 "the knob test program's knob and text box over AT-SPI"):
        return

    def shown():
        t = text.queryText()
        return t.getText(0, t.characterCount).strip()

    def value():
        return slider.queryValue().currentValue

    # The frame fits the text box and the knob (167 x 167, 5 pixels of
    # border): the knob's centre is the middle of its lower part.
    cx = rect["x"] + rect["width"] / 2
    cy = rect["y"] + rect["height"] - 5 - 167 / 2
    r = 40
    pointer.move(*on_circle(cx, cy, r, 31))
    pointer.do("down")
    for a in range(32, 181, 4):
        pointer.move(*on_circle(cx, cy, r, a))
    at_top = poll(lambda: (lambda v: v if 45 <= v <= 55 else None)(value()))
    check(at_top is not None,
          "drag from 0 to the top: %s (about 50), the text box says %s"
          % (value(), shown()))
    for a in range(184, 361, 4):
        pointer.move(*on_circle(cx, cy, r, a))
    check(poll(lambda: value() == 100) is not None and
          poll(lambda: shown() == "100.000000") is not None,
          "on past the end: %s, the text box says %s" % (value(), shown()))
    pointer.do("up")

    # A drag that leaves the window and ends outside it: the motion outside
    # still turns the knob, and the release there ends the drag.
    # On the circle to its left side, out of the window to the left, and
    # round below it, all outside: a turn from 90 to 30 degrees.
    pointer.move(*on_circle(cx, cy, r, 180))
    pointer.do("down")
    pointer.drag([on_circle(cx, cy, r, a) for a in range(180, 89, -6)])
    end_x = rect["x"] - 40
    pointer.drag([(x, cy) for x in range(int(cx - r) - 5, end_x, -10)])
    # 90 degrees of the 300 of the range back from 100, then 60 more.
    left = settled(value)
    far = cx - end_x
    pointer.drag([on_circle(cx, cy, far, a) for a in range(90, 29, -6)])
    outside = settled(value)
    check(abs(left - 70) < 3 and abs(outside - 50) < 3,
          "a drag out of the window turns on outside it: %s at the window's "
          "edge (70 wanted), %s below it outside (50 wanted)"
          % (left, outside))
    # The release comes after every motion has reached the program.
    settled(value)
    pointer.do("up")
    released = settled(value)
    # Back over the knob with no button held: nothing turns any more.
    pointer.drag([on_circle(cx, cy, r, a) for a in range(30, 181, 10)])
    check(settled(value) == released,
          "released outside, the drag ended there: %s stays %s"
          % (released, value()))
    proc.terminate()
    proc.wait(10)


# --- the test program ---------------------------------------------------

def keys_and_tab(pointer, keyboard_app):
    app = keyboard_app
    # A click in the text box gives it the focus; Tab moves it to the knob.
    x, y = app.rect["x"] + 60, app.rect["y"] + 20
    pointer.move(x, y)
    pointer.do("down")
    pointer.do("up")
    check(poll(lambda: app.state()["focus"] == "entry" or None),
          "a click gives the text box the focus")
    pointer.do("key Tab")
    check(poll(lambda: app.state()["focus"] == "knob" or None),
          "Tab from the text box gives the knob the focus")
    for key, want in (("Up", 51), ("Up", 52), ("Page_Up", 62), ("Down", 61),
                      ("Page_Down", 51), ("End", 100), ("Home", 0)):
        pointer.do("key " + key)
        check(app.wait_value(want), "%s: %g (%s wanted)"
              % (key, app.value(), want))
    pointer.do("key Tab")
    check(poll(lambda: app.state()["focus"] != "knob" or None),
          "Tab moves the focus on from the knob: %s" % app.state()["focus"])


def editor(pointer, app):
    cx, cy = app.centre()
    pointer.move(cx, cy)
    pointer.do("down")
    pointer.do("up")
    check(poll(lambda: app.state()["focus"] == "knob" or None),
          "a click gives the knob the focus")
    pointer.do("key Return")
    check(poll(lambda: app.state()["editing"] == "1" or None),
          "Enter opens the editor")
    pointer.do("type 25")
    pointer.do("key Return")
    check(app.wait_value(25) and app.state()["editing"] == "0",
          "typed 25, Enter: %g, the editor closed" % app.value())
    check(app.state()["focus"] == "knob", "the knob has the focus again")
    pointer.do("key Return")
    pointer.do("type 70")
    pointer.do("key Escape")
    time.sleep(0.2)
    check(poll(lambda: app.state()["editing"] == "0" or None) and
          app.value() == 25, "typed 70, Escape: %g stays 25" % app.value())
    pointer.do("key Return")
    check(poll(lambda: app.state()["editing"] == "1" or None),
          "Enter opens the editor again")
    pointer.do("type 80")
    # A click on the frame's background, away from the knob.
    pointer.move(app.rect["x"] + 200, app.rect["y"] + 20)
    pointer.do("down")
    pointer.do("up")
    check(app.wait_value(80) and app.state()["editing"] == "0",
          "typed 80, a click outside: %g, the editor closed" % app.value())


def wheel(pointer, app):
    cx, cy = app.centre()
    pointer.move(cx, cy)
    start = app.value()
    turned = []
    for notches in (1, 1, 1, 1, -1, -1):
        before = app.value()
        pointer.do("wheel %d" % notches)
        app.expect("value")
        time.sleep(0.05)
        turned.append(app.value() - before)
    check(turned == [1, 1, 1, 1, -1, -1],
          "one wheel notch, one step: %s from %g" % (turned, start))
    # A finger's smooth scroll adds up its fractions: 0.4 of a notch each.
    before = app.value()
    pointer.do("smooth 4")
    pointer.do("smooth 4")
    time.sleep(0.2)
    partial = app.value()
    pointer.do("smooth 4")
    pointer.do("stop")
    check(partial == before and app.wait_value(before + 1),
          "smooth scrolls of 0.4 notch add up: %g, %g, then %g"
          % (before, partial, app.value()))
    # What GTK's own slider makes of one notch, for the record.
    height = app.rect["height"]
    pointer.move(app.rect["x"] + 60, app.rect["y"] + height - 20)
    slider = int(app.state()["slider"])
    pointer.do("wheel 1")
    poll(lambda: int(app.state()["slider"]) != slider or None)
    print("note: one notch over GTK's own slider (0 to 100): %d to %s"
          % (slider, app.state()["slider"]), flush=True)


def tip_box(pointer, app, name):
    """Shows the tip by pressing the knob and finds it on the screen: what
    differs between the shot with the button held and the one after its
    release, which hides the tip."""
    cx, cy = app.centre()
    pointer.move(cx, cy)
    before = steady()
    pointer.do("down")
    # A busy program may answer the press later than a steady picture
    # takes: the tip's picture is one that has changed, and then settled.
    changed(before)
    shown = steady(name)
    pointer.do("up")
    changed(shown)
    hidden = steady()
    return difference(shown, hidden), shown, hidden


def tips(pointer, rect):
    sizes = {}
    for edge in ("centre", "left", "right", "top", "bottom"):
        app = App("--edge", edge)
        w, h = app.rect["width"], app.rect["height"]
        x = {"left": 0, "right": rect["width"] - w}.get(
            edge, (rect["width"] - w) // 2)
        y = {"top": 0, "bottom": rect["height"] - h}.get(
            edge, (rect["height"] - h) // 2)
        app.place(x, y)
        box, shot, _ = tip_box(pointer, app, "wayland-tip-%s.png" % edge)
        width, height = shot[0], shot[1]
        if box:
            size = (box[2] - box[0] + 1, box[3] - box[1] + 1)
            sizes.setdefault("centre", size)
            whole = (box[0] > 0 and box[1] > 0 and box[2] < width - 1 and
                     box[3] < height - 1 and size == sizes["centre"])
        check(box is not None and whole,
              "the tip of a knob at the window's %s edge, the window at the "
              "output's: %s on the output (%dx%d), %s wanted"
              % (edge, box, width, height, sizes.get("centre")))
        app.stop()
    return sizes["centre"]


def arc_art(pointer, rect):
    app = App("--art", "arc")
    cx, cy = app.centre()
    # The pointer stands at the same place for both shots, away from the
    # window: the compositor draws it into them.
    pointer.move(5, 5)
    before = steady()
    pointer.move(cx, cy)
    for _ in range(10):
        pointer.do("wheel 1")
    check(app.wait_value(60), "the arc art turns by the wheel: %g"
          % app.value())
    pointer.move(5, 5)
    time.sleep(2)  # the tip hides one second after the last notch
    after = steady("wayland-arc.png")
    box = difference(before, after)
    radius = int(app.state()["radius"])
    check(box is not None and box[0] >= cx - radius - 2 and
          box[2] <= cx + radius + 2 and box[1] >= cy - radius - 2 and
          box[3] <= cy + radius + 2,
          "the arc art's picture changed within the knob: %s around %s"
          % (box, (cx, cy)))
    app.stop()


def scale_two(pointer, tip):
    """At an output scale of 2: a knob at the window's right edge, the
    window at the output's, its tip on the output at twice the size, the
    knob sharp and at twice the size in device pixels."""
    rect, _, name = output()
    sway("output", name, "scale", "2")
    rect2 = poll(lambda: (lambda o: o[0] if o[1] == 2 else None)(output()))
    pointer.do("extent %d %d" % (rect2["width"], rect2["height"]))
    try:
        app = App("--edge", "right")
        app.place(rect2["width"] - app.rect["width"],
                  (rect2["height"] - app.rect["height"]) // 2)
        state = app.state()
        check(state["scale"] == "2", "at an output scale of 2 the knob draws "
              "at a content scale factor of %s" % state["scale"])
        cx, cy = app.centre()
        pointer.move(cx, cy)
        pointer.do("wheel 1")
        check(app.wait_value(51), "a wheel notch over the knob at scale 2: %g"
              % app.value())
        box, shot, hidden = tip_box(pointer, app, "wayland-scale2.png")
        size = box and (box[2] - box[0] + 1, box[3] - box[1] + 1)
        check(box is not None and box[2] < shot[0] - 1 and
              abs(size[0] - 2 * tip[0]) <= 2 and
              abs(size[1] - 2 * tip[1]) <= 2,
              "the tip at the output's right edge at scale 2: %s on the "
              "output (%dx%d), twice %s wanted" % (box, shot[0], shot[1], tip))
        radius = int(state["radius"])
        # The disc's outline on the row through the centre, in device
        # pixels: twice the logical radius from the centre, and drawn
        # sharp: dark ink in one or two pixels, not a grey smear.
        row = [pixel(hidden, x, 2 * cy)
               for x in range(2 * cx, min(hidden[0], 2 * cx + 3 * radius))]
        dark = [i for i, p in enumerate(row) if max(p) < 100]
        grey = [i for i, p in enumerate(row) if 100 <= max(p) < 200]
        check(dark and abs(dark[0] - 2 * radius) <= 3,
              "the outline stands %s device pixels right of the centre (%d "
              "wanted)" % (dark and dark[0], 2 * radius))
        check(dark and len(grey) <= 2,
              "the outline is sharp: %d dark and %d grey pixels"
              % (len(dark), len(grey)))
        app.stop()
    finally:
        sway("output", name, "scale", "1")
        poll(lambda: output()[1] == 1 or None)
        pointer.do("extent %d %d" % (rect["width"], rect["height"]))


def main():
    rect, _, _ = output()
    pointer = Input()
    try:
        pointer.do("extent %d %d" % (rect["width"], rect["height"]))
        only = os.environ.get("KNOB_WAYLAND_ONLY", "")

        def run(name, test, *args):
            """Runs one group of checks; one that breaks off is a failure
            and the next group still runs."""
            if only and name not in only:
                return None
            started = len(children)
            try:
                return test(*args)
            except Exception as error:  # a program ended or did not answer
                check(False, "%s broke off: %s" % (name, error))
                # Its programs end with it: a window left behind would take
                # the next group's input.
                for proc in children[started:]:
                    if proc.poll() is None:
                        proc.kill()
                        proc.wait()
                return None

        def keys(pointer):
            app = App()
            try:
                keys_and_tab(pointer, app)
                editor(pointer, app)
                wheel(pointer, app)
            finally:
                app.stop()
        run("knob-test", knob_test, pointer)
        run("keys", keys, pointer)
        tip = run("tip", tips, pointer, rect) or (25, 24)
        run("arc", arc_art, pointer, rect)
        run("scale", scale_two, pointer, tip)
    finally:
        for proc in children:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
    if failures:
        print("%d check(s) FAILED" % len(failures))
        return 1
    print("wayland: every check passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
