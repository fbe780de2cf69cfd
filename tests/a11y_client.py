#!/usr/bin/python3
"""An assistive client over AT-SPI, in a process of its own, against the
accessibility test program: finds its two knobs as sliders, reads and sets
their values, hears a key's value change, sees the focus after Tab, reads
the editor of a typed value, and sees knobs come and go at run time.

Usage: a11y_client.py PROGRAM [WRAPPER...]; the program runs under the
wrapper (valgrind, say) when one is given. Exits non-zero on any failure.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
import pyatspi  # noqa: E402

TIMEOUT = float(os.environ.get("KNOB_A11Y_TIMEOUT", "30"))
failures = []


def check(ok, what):
    print(("ok:   " if ok else "FAIL: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def poll(find, what, timeout=TIMEOUT):
    """Calls find() until it returns something true, or gives up."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # the tree changes while we look
            found = None
        if found:
            return found
        pump(0.1)
    check(False, what + " (gave up after %.0f s)" % timeout)
    return None


def pump(seconds):
    """Lets events reach the listeners while waiting."""
    end = time.monotonic() + seconds
    context = gi.repository.GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def sliders(app):
    return [n for n in walk(app) if n.getRole() == pyatspi.ROLE_SLIDER]


def named(app, role, name):
    for n in walk(app):
        if n.getRole() == role and n.name == name:
            return n
    return None


def status(app):
    for n in walk(app):
        if n.getRole() == pyatspi.ROLE_LABEL and n.name.startswith("events="):
            return n.name
    return ""


def press(app, label):
    button = named(app, pyatspi.ROLE_PUSH_BUTTON, label)
    return button is not None and button.queryAction().doAction(0)


def main():
    program = sys.argv[1]
    wrapper = sys.argv[2:]
    name = os.path.basename(program)
    heard = []

    def on_value(event):
        heard.append((event.source.name, event.type))

    # The accessibility bus and its registry come up first, on demand; the
    # program starts once they are there.
    pyatspi.Registry.registerEventListener(
        on_value, "object:property-change:accessible-value")
    desktop = pyatspi.Registry.getDesktop(0)
    poll(lambda: desktop.childCount >= 0, "the registry answers")
    proc = subprocess.Popen(wrapper + [program])
    try:
        app = poll(lambda: next((a for a in desktop if a and a.name == name),
                                None), "the program appears on the bus")
        if not app:
            return
        found = poll(lambda: len(sliders(app)) >= 2 and sliders(app),
                     "two sliders appear when the frame maps")
        if not found:
            return
        volume = named(app, pyatspi.ROLE_SLIDER, "Volume")
        balance = named(app, pyatspi.ROLE_SLIDER, "Balance")
        check(volume is not None and balance is not None,
              "the sliders are named by the knobs' labels")
        if not (volume and balance):
            return
        check(volume.parent.getRole() == pyatspi.ROLE_PANEL and
              volume.parent == balance.parent,
              "both sliders are children of their panel")
        value = volume.queryValue()
        check(value.currentValue == 2.5, "volume value 2.5, got %r" %
              value.currentValue)
        check(value.minimumValue == 0 and value.maximumValue == 10,
              "volume range 0 to 10")
        check(value.minimumIncrement == 0.5, "volume increment 0.5, got %r" %
              value.minimumIncrement)
        check(Atspi.Value.get_text(volume) == "2.5 dB",
              "volume value text '2.5 dB', got %r" %
              Atspi.Value.get_text(volume))
        check(volume.getAttributes().count("valuetext:2.5 dB") == 1,
              "volume carries the attribute valuetext:2.5 dB")
        bvalue = balance.queryValue()
        check((bvalue.currentValue, bvalue.minimumValue, bvalue.maximumValue)
              == (0, -1, 1), "balance value 0 in -1 to 1")
        check(abs(bvalue.minimumIncrement - 0.02) < 1e-12,
              "balance increment 0.02")
        check(Atspi.Value.get_text(balance) == "0", "balance text '0'")
        states = volume.getState()
        check(states.contains(pyatspi.STATE_FOCUSABLE) and
              states.contains(pyatspi.STATE_SENSITIVE) and
              states.contains(pyatspi.STATE_ENABLED),
              "volume is focusable, sensitive and enabled")

        # A client sets a value: the knob turns, the program hears one event.
        value.currentValue = 4.2
        check(poll(lambda: status(app) == "events=1 value=4.2 angle=tied",
                   "status after the client's set") is not None,
              "the client's value turned the knob, with one event")
        check(value.currentValue == 4.2, "the value reads back as 4.2")
        value.currentValue = 99
        check(poll(lambda: status(app) == "events=2 value=10 angle=tied",
                   "status after setting 99") is not None,
              "a value past the end is brought into the range")
        check(Atspi.Value.get_text(volume) == "10.0 dB", "text '10.0 dB'")

        # Tab into the knob; its focused state; a key's value change heard.
        subprocess.run(["xdotool", "search", "--sync", "--onlyvisible",
                        "--name", "^knob a11y$", "windowfocus", "--sync"],
                       check=False, timeout=20)
        component = volume.queryComponent()
        x, y = component.getPosition(pyatspi.DESKTOP_COORDS)
        subprocess.run(["xdotool", "mousemove", str(x + 5), str(y + 5)],
                       check=True)
        # From the balance knob, Shift+Tab lands on the volume knob.
        balance.queryComponent().grabFocus()
        poll(lambda: balance.getState().contains(pyatspi.STATE_FOCUSED),
             "balance takes the focus")
        subprocess.run(["xdotool", "key", "shift+Tab"], check=True)
        check(poll(lambda: volume.getState().contains(pyatspi.STATE_FOCUSED),
                   "volume focused after Shift+Tab") is not None,
              "the knob is focused after Tab")
        del heard[:]
        subprocess.run(["xdotool", "key", "Down"], check=True)
        check(poll(lambda: ("Volume",
                            "object:property-change:accessible-value")
                   in heard, "the value change of a key") is not None,
              "a key's turn is announced as a value change")
        check(poll(lambda: volume.queryValue().currentValue == 9.5,
                   "volume 9.5 after Down") is not None,
              "Down turned the volume one step")

        # Enter opens the editor of typed values: a screen reader hears a
        # text control take the focus, reads the value's text in it, and
        # hears the typed value turn the knob.
        focused = []

        def on_focus(event):
            if event.detail1 == 1:
                focused.append(event.source)

        pyatspi.Registry.registerEventListener(
            on_focus, "object:state-changed:focused")
        subprocess.run(["xdotool", "key", "Return"], check=True)
        editors = (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
        entry = poll(lambda: next((o for o in focused
                                   if o.getRole() in editors), None),
                     "a text control takes the focus")
        check(entry is not None, "Enter opens an editor heard as focused")
        if entry is not None:
            text = entry.queryText()
            check(text.getText(0, -1) == "9.5 dB",
                  "the editor reads '9.5 dB', got %r" % text.getText(0, -1))
            check(entry.parent == volume and volume.childCount == 1
                  and volume.getChildAtIndex(0) == entry,
                  "the editor is the knob's child in the tree")
        subprocess.run(["xdotool", "type", "--delay", "50", "3 dB"],
                       check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        check(poll(lambda: volume.queryValue().currentValue == 3.0,
                   "volume 3 after typing") is not None,
              "a typed value turns the knob")
        check(poll(lambda: volume.getState().contains(pyatspi.STATE_FOCUSED),
                   "the knob focused again") is not None,
              "the knob has the focus back after Enter")
        if entry is not None:
            check(poll(lambda: not entry.getState().contains(
                pyatspi.STATE_SHOWING), "the editor hidden") is not None,
                  "the closed editor is not showing")
        pyatspi.Registry.deregisterEventListener(
            on_focus, "object:state-changed:focused")

        # The program changes the volume's range: a client reads the new
        # range and the value brought into it, and hears of it, while the
        # program hears no event of its own change.
        # The status as the typed value left it: its label's new name may
        # reach the client after the knob's new value does.
        shown = poll(lambda: (lambda s: s if " value=3 " in s else None)(
            status(app)), "the status after the typed value") or status(app)
        del heard[:]
        check(press(app, "Range 4 to 8"), "pressed Range 4 to 8")
        check(poll(lambda: (volume.queryValue().minimumValue,
                            volume.queryValue().maximumValue) == (4, 8),
                   "the new range") is not None, "the range reads 4 to 8")
        check(volume.queryValue().currentValue == 4,
              "the value 3 is brought to 4, got %r" %
              volume.queryValue().currentValue)
        check(Atspi.Value.get_text(volume) == "4.0 dB", "text '4.0 dB'")
        check(volume.queryValue().minimumIncrement == 0.5,
              "the program's step stays")
        check(poll(lambda: ("Volume",
                            "object:property-change:accessible-value")
                   in heard, "the range change heard") is not None,
              "the range change is announced as a value change")
        pump(0.5)
        check(status(app) == shown, "no event for the program's own change: "
              "%r, then %r" % (shown, status(app)))
        value.currentValue = 9
        check(poll(lambda: volume.queryValue().currentValue == 8,
                   "a client's 9 brought to 8") is not None,
              "a client's value is brought into the new range")

        # A knob destroyed at run time leaves the tree; the program lives on.
        panel = volume.parent
        before = panel.childCount
        held = balance  # the client still holds the removed knob
        check(press(app, "Remove balance"), "pressed Remove balance")
        check(poll(lambda: named(app, pyatspi.ROLE_SLIDER, "Balance") is None
                   and panel.childCount == before - 1,
                   "balance leaves the tree") is not None,
              "a destroyed knob leaves the tree")
        try:
            held.getState()
            held.queryValue().currentValue
        except Exception:
            pass
        check(proc.poll() is None, "the program lives on")
        # A knob made at run time joins it.
        check(press(app, "Add knob"), "pressed Add knob")
        check(poll(lambda: named(app, pyatspi.ROLE_SLIDER, "Late"),
                   "the late knob appears") is not None,
              "a knob made at run time joins the tree")
        late = named(app, pyatspi.ROLE_SLIDER, "Late")
        if late:
            check(late.queryValue().currentValue == 1.0, "late knob value 1")
        pyatspi.Registry.deregisterEventListener(
            on_value, "object:property-change:accessible-value")
        check(press(app, "Quit"), "pressed Quit")
        # Keeps answering the bus while the program shuts down: its bridge
        # may still talk to this client on the way out.
        end = time.monotonic() + TIMEOUT * 2
        while proc.poll() is None and time.monotonic() < end:
            pump(0.1)
        code = proc.poll()
        check(code == 0, "the program ended with status 0, got %r" % code)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


main()
print("a11y: %d failures" % len(failures))
sys.exit(1 if failures else 0)
