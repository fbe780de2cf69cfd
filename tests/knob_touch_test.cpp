// Touch gestures and the modifier reset. There is no touch screen here:
// rotations and long presses are made as each port's toolkit makes them
// and handed to the knob's own event handling; the Ctrl press, the Ctrl
// drag and the Shift drag are real input through the X server.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTurn = 2 * kPi;
// Longer than the toolkits' double-click time.
constexpr int kDoubleClickMs = 600;

// A rotation as a port's toolkit reports it, from the angles the fingers
// have turned since the start (radians, clockwise positive).
struct Port {
  const char* name;
  std::function<std::vector<wxRotateGestureEvent>(
      const std::vector<double>& so_far)>
      make;
};

wxRotateGestureEvent Rotation(double angle, bool start, bool end) {
  wxRotateGestureEvent e;
  e.SetRotationAngle(angle);
  e.SetGestureStart(start);
  e.SetGestureEnd(end);
  e.SetPosition(wxPoint(84, 84));
  return e;
}

#ifndef __WXMSW__
// wxGTK: the start carries no angle; each step GTK's difference from the
// starting angle, brought into [0, 2 pi) (clockwise grows); the end repeats
// the last step's angle, or whatever angle the last gesture left when no
// step came.
std::vector<wxRotateGestureEvent> AsGtk(const std::vector<double>& so_far) {
  std::vector<wxRotateGestureEvent> events{Rotation(0, true, false)};
  static double last = 0;
  for (double a : so_far) {
    double d = std::fmod(a, kTurn);
    if (d < 0) d += kTurn;
    last = d;
    events.push_back(Rotation(d, false, false));
  }
  events.push_back(Rotation(last, false, true));
  return events;
}

#else
// wxMSW: the start carries the raw gesture argument itself; every later
// message the angle since the start from its 16-bit argument, negated
// (Windows turns clockwise negative) and brought above 0; the end is the
// last message, with the final angle.
double FromArgument(double so_far) {
  const double windows = -so_far;
  const double arg =
      std::round((windows + 2 * 3.14159265) / (4 * 3.14159265) * 65535.0);
  double a = -((arg / 65535.0) * 4.0 * 3.14159265 - 2.0 * 3.14159265);
  if (a < 0) a += 2 * kPi;
  return a;
}
std::vector<wxRotateGestureEvent> AsMsw(const std::vector<double>& so_far) {
  std::vector<wxRotateGestureEvent> events{Rotation(32768, true, false)};
  for (size_t i = 0; i + 1 < so_far.size(); ++i)
    events.push_back(Rotation(FromArgument(so_far[i]), false, false));
  events.push_back(
      Rotation(so_far.empty() ? 0 : FromArgument(so_far.back()), false, true));
  return events;
}
#endif

// What this port's toolkit makes.
#ifdef __WXMSW__
const Port kPorts[] = {{"MSW", AsMsw}};
#else
const Port kPorts[] = {{"GTK", AsGtk}};
#endif

// Within the 16-bit steps of a Windows angle.
constexpr double kAngleSlack = 3e-4;

// A knob of radius 60 on 0 to 100 at 50, centre (84, 84), touch enabled,
// whose events the frame writes down as B, U and E, with the value each
// BEGIN and END carries.
class KnobTouch : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef __WXGTK__
    // GTK makes a long press of a mouse button held still too: the real
    // presses here, held a while on a loaded machine, must not become one.
    g_object_get(gtk_settings_get_default(), "gtk-long-press-time",
                 &long_press_ms, nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-long-press-time", 60000,
                 nullptr);
#endif
    frame = new wxFrame(nullptr, wxID_ANY, "touch", wxPoint(0, 0),
                        wxSize(400, 300));
    panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    log.Listen(frame);
    frame->Bind(myEVT_KNOB_BEGIN, [this](KnobEvent& e) {
      begins.push_back(e.GetValue());
      e.Skip();
    });
    frame->Bind(myEVT_KNOB_END, [this](KnobEvent& e) {
      ends.push_back(e.GetValue());
      e.Skip();
    });
    frame->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
      menus.push_back(e.GetPosition());
      EXPECT_EQ(e.GetEventObject(), knob);
      EXPECT_EQ(e.GetId(), knob->GetId());
    });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    knob->EnableTouch();
    centre = knob->ClientToScreen(knob->GetCentre());
    // The first value; and a click on the panel beside the knob, so that
    // the window has the keyboard's modifiers (Wine gives them only then).
    sim.MouseMove(knob->ClientToScreen(wxPoint(300, 200)));
    gui_test::Pump(60);
    sim.MouseClick();
    gui_test::Pump(kDoubleClickMs);
    EXPECT_EQ(Seen(), "U");
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Destroy();
    gui_test::Pump(50);
#ifdef __WXGTK__
    g_object_set(gtk_settings_get_default(), "gtk-long-press-time",
                 long_press_ms, nullptr);
#endif
  }
  void Send(const std::vector<wxRotateGestureEvent>& events) {
    for (wxRotateGestureEvent e : events) {
      e.SetEventObject(knob);
      knob->ProcessWindowEvent(e);
    }
  }
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }
  std::string Seen() {
    std::string s = log.Take();
    return s;
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
  wxPoint centre;
  GestureLog log;
  std::vector<double> begins, ends;
  std::vector<wxPoint> menus;
  int long_press_ms = 500;
};

TEST_F(KnobTouch, ARotationTurnsByItsAngleClockwiseUpAsOneEdit) {
  for (const Port& port : kPorts) {
    SCOPED_TRACE(port.name);
    knob->ChangeValue(50);
    begins.clear();
    ends.clear();
    // Clockwise by 0.6 in three steps: the value follows the angle.
    Send(port.make({0.1, 0.3, 0.6}));
    EXPECT_NEAR(knob->GetAngle(), kPi + 0.6, kAngleSlack);
    const double up = 50 + 0.6 / (5 * kPi / 3) * 100;
    EXPECT_NEAR(knob->GetValue(), up, 0.01);
    EXPECT_EQ(Seen(), "BUUUE");
    ASSERT_EQ(begins.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(begins[0], 50);
    EXPECT_EQ(ends[0], knob->GetValue());
    EXPECT_FALSE(knob->IsRotating());
    // Counter-clockwise, which both ports report as nearly a whole turn.
    Send(port.make({-0.2, -0.5}));
    EXPECT_NEAR(knob->GetAngle(), kPi + 0.1, 2 * kAngleSlack);
    EXPECT_EQ(Seen(), "BUUE");
    // Back and forth across the angle the gesture started at.
    Send(port.make({0.2, -0.2, 0.05}));
    EXPECT_NEAR(knob->GetAngle(), kPi + 0.15, 3 * kAngleSlack);
    EXPECT_EQ(Seen(), "BUUUE");
  }
}

TEST_F(KnobTouch, ARotationTurnsThroughMapsDetentsSweepAndWrap) {
  struct Case {
    const char* name;
    double min, max;
    std::function<void(Knob&)> setup;
    double from;
    std::vector<double> so_far;
    double value;
    long turns;
    std::string seen;
  };
  std::vector<double> slow;  // 0.3 radians in steps of a hundredth
  for (int i = 1; i <= 30; ++i) slow.push_back(i * 0.01);
  const Case cases[] = {
      {"logarithmic 20 Hz to 20 kHz, a tenth of the sweep from the top",
       20,
       20000,
       [](Knob& k) { ASSERT_TRUE(k.SetLogarithmic()); },
       632.45553,
       {kPi / 12, kPi / 6},
       20 * std::pow(1000.0, 0.6),
       0,
       "BUUE"},
      {"detents of 10: a slow rotation still advances", 0, 100,
       [](Knob& k) { k.SetInterval(10); }, 50, slow, 60, 0, "BUE"},
      {"a 270-degree sweep",
       0,
       100,
       [](Knob& k) { ASSERT_TRUE(k.SetArc(kPi / 4, 7 * kPi / 4)); },
       50,
       {kPi / 4},
       50 + 100.0 / 6,
       0,
       "BUE"},
      {"stops at the maximum",
       0,
       100,
       [](Knob&) {},
       90,
       {0.5, 1.0, 1.5},
       100,
       0,
       "BUUE"},
      {"wraps past the maximum on a whole circle",
       0,
       100,
       [](Knob& k) {
         ASSERT_TRUE(k.SetArc(0, kTurn));
         k.SetWrap();
       },
       95,
       {0.25, 0.5},
       95 + 0.5 / kTurn * 100 - 100,
       1,
       "BUUE"},
      {"wraps downwards across the gap",
       0,
       100,
       [](Knob& k) { k.SetWrap(); },
       2,
       {-0.3},
       100 + 2 - 0.3 / (5 * kPi / 3) * 100,
       -1,
       "BUE"},
  };
  for (const Port& port : kPorts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(port.name) + ": " + c.name);
      auto* k = new Knob(panel, wxID_ANY, c.min, c.min, c.max, 60);
      c.setup(*k);
      k->ChangeValue(c.from);
      k->SetTurns(0);
      k->EnableTouch();
      GestureLog own;
      own.Listen(k);
      own.Take();
      for (wxRotateGestureEvent e : port.make(c.so_far)) {
        e.SetEventObject(k);
        k->ProcessWindowEvent(e);
      }
      EXPECT_NEAR(k->GetValue(), c.value, 0.02 + std::abs(c.value) * 1e-4);
      EXPECT_EQ(k->GetTurns(), c.turns);
      EXPECT_EQ(own.Take(), c.seen);
      k->Destroy();
      Seen();
    }
  }
}

TEST_F(KnobTouch, BadRotationsTurnNothingAndNeverLeaveAnEditOpen) {
  const auto step = [](double a) { return Rotation(a, false, false); };
  // Steps and an end with no start.
  Send({step(0.4), step(0.8), Rotation(0.8, false, true)});
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(Seen(), "");
  // Angles that are no numbers are ignored; the next step turns from the
  // last good one.
  Send({Rotation(0, true, false), step(0.1), step(std::nan("")), step(INFINITY),
        step(-INFINITY), step(0.2)});
  EXPECT_NEAR(knob->GetAngle(), kPi + 0.2, 1e-9);
  // Huge angles turn at most half a turn a step, and the knob stays on
  // its sweep.
  for (double a : {1e300, -1e300, 1e17, 6.5e4, -DBL_MAX, DBL_MAX}) {
    const double before = knob->GetAngle();
    Send({step(a)});
    EXPECT_LE(std::abs(knob->GetAngle() - before), kPi + 1e-9) << a;
    EXPECT_GE(knob->GetValue(), 0);
    EXPECT_LE(knob->GetValue(), 100);
  }
  Send({Rotation(0, false, true)});
  EXPECT_FALSE(knob->IsRotating());
  const std::string huge = Seen();
  EXPECT_EQ(huge.front(), 'B');
  EXPECT_EQ(huge.back(), 'E');
  EXPECT_EQ(huge.find('E'), huge.size() - 1) << huge;
  // A start and an end with no step between: GTK's end repeats the angle
  // the last gesture left, which turns nothing; Windows' is the gesture's
  // whole angle.
  knob->ChangeValue(50);
  Send({Rotation(0, true, false), Rotation(0.6, false, true)});
#ifdef __WXGTK__
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(Seen(), "BE");
#else
  EXPECT_NEAR(knob->GetAngle(), kPi + 0.6, 1e-9);
  EXPECT_EQ(Seen(), "BUE");
#endif
  // Touch switched off mid-gesture: the edit ends where it stands, and the
  // rest of the gesture does nothing.
  Send({Rotation(0, true, false), step(0.3)});
  EXPECT_TRUE(knob->IsRotating());
  knob->EnableTouch(false);
  EXPECT_FALSE(knob->IsRotating());
  const double angle = knob->GetAngle();
  Send({step(0.6), Rotation(0.6, false, true)});
  EXPECT_EQ(knob->GetAngle(), angle);
  EXPECT_EQ(Seen(), "BUE");
  // Nor does a new one while touch is off.
  Send(kPorts[0].make({0.3}));
  EXPECT_EQ(Seen(), "");
  knob->EnableTouch();
  // Disabled mid-gesture, as a drag: the edit ends.
  Send({Rotation(0, true, false), step(0.3)});
  knob->Disable();
  Send({step(0.6)});
  knob->Enable();
  Send({Rotation(0.6, false, true)});
  EXPECT_EQ(Seen(), "BUE");
  // A second start within a rotation goes on with the same edit, from
  // where the knob stands.
  const double at = knob->GetAngle();
  Send({Rotation(0, true, false), step(0.2), Rotation(0, true, false),
        step(0.1), Rotation(0.1, false, true)});
  EXPECT_NEAR(knob->GetAngle(), at + 0.3, 1e-9);
  EXPECT_EQ(Seen(), "BUUE");
  // Keys during a rotation belong to its edit.
  knob->EnableKeyboard();
  knob->SetFocus();
  gui_test::Pump(60);
  Send({Rotation(0, true, false)});
  sim.Char(WXK_UP);
  gui_test::Pump(60);
  Send({step(0.1), Rotation(0.1, false, true)});
  EXPECT_EQ(Seen(), "BUUE");
}

TEST_F(KnobTouch, ARotationAndARealDragNeverMakeOneEditInsideAnother) {
  // One-finger drags stay mouse drags, touch or not.
  MoveTo(0, 55);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  MoveTo(-55, 55);
  MoveTo(-55, 0);
  EXPECT_NEAR(knob->GetAngle(), 3 * kPi / 2, 0.05);
  EXPECT_EQ(Seen(), "BUU");
  // A rotation starting during the drag ends it where it stands, and is an
  // edit of its own; the pointer turns nothing more.
  Send({Rotation(0, true, false), Rotation(0.2, false, false)});
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_TRUE(knob->IsRotating());
  const double angle = knob->GetAngle();
  EXPECT_NEAR(angle, 3 * kPi / 2 + 0.2, 0.05);
  MoveTo(-55, -55);
  EXPECT_EQ(knob->GetAngle(), angle);
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_TRUE(knob->IsRotating()) << "the release was the drag's";
  Send({Rotation(0.2, false, true)});
  EXPECT_EQ(Seen(), "EBUE");
  // A press during a rotation ends the rotation, then drags.
  Send({Rotation(0, true, false), Rotation(0.1, false, false)});
  MoveTo(0, 55);
  gui_test::Pump(kDoubleClickMs);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  EXPECT_FALSE(knob->IsRotating());
  Send({Rotation(0.3, false, false), Rotation(0.3, false, true)});
  MoveTo(-55, 55);
  sim.MouseUp();
  EXPECT_EQ(Seen(), "BUEBUE");
}

TEST_F(KnobTouch, ALongPressAsksForTheContextMenuAsARightClickDoes) {
  const auto press = [&](wxPoint at) {
    wxLongPressEvent e(knob->GetId());
    e.SetEventObject(knob);
    e.SetPosition(at);
    e.SetGestureStart();
    e.SetGestureEnd();
    knob->ProcessWindowEvent(e);
  };
  // Where GTK makes a right-click's menu event, it reaches the frame the
  // same way.
  MoveTo(0, -30);
#ifdef __WXGTK__
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !menus.empty(); }));
  EXPECT_EQ(menus.back(), centre + wxPoint(0, -30));
#endif
  menus.clear();
  press(wxPoint(84, 54));
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], knob->ClientToScreen(wxPoint(84, 54)));
  // Without touch, nothing.
  knob->EnableTouch(false);
  press(wxPoint(84, 54));
  EXPECT_EQ(menus.size(), 1u);
  knob->EnableTouch();
  Seen();
  // The press of a drag held still: the menu replaces the drag.
  MoveTo(0, 55);
  gui_test::Pump(kDoubleClickMs);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  press(wxPoint(84, 139));
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(menus.size(), 2u);
  sim.MouseUp();
  EXPECT_EQ(Seen(), "BE");
  // A drag that has turned the knob keeps it.
  gui_test::Pump(kDoubleClickMs);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  MoveTo(-55, 55);
  press(wxPoint(29, 139));
  EXPECT_TRUE(knob->IsDragging());
  EXPECT_EQ(menus.size(), 2u);
  sim.MouseUp();
  EXPECT_EQ(Seen(), "BUE");
#ifdef __WXGTK__
  // GTK's own long press, which it makes of a mouse button held still as
  // of a finger: it reaches the knob only with touch on.
  g_object_set(gtk_settings_get_default(), "gtk-long-press-time", 200, nullptr);
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch on" : "touch off");
    knob->EnableTouch(touch);
    menus.clear();
    MoveTo(0, 30);
    gui_test::Pump(kDoubleClickMs);
    sim.MouseDown();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
    gui_test::Pump(800);
    EXPECT_EQ(menus.size(), touch ? 1u : 0u);
    EXPECT_EQ(knob->IsDragging(), !touch);
    sim.MouseUp();
    EXPECT_EQ(Seen(), "BE");
    if (touch) {
      ASSERT_EQ(menus.size(), 1u);
      EXPECT_EQ(menus[0], centre + wxPoint(0, 30));
    }
  }
#endif
}

// Real presses with a key held, on a knob with fine turning: with the
// reset on and a default of 20, Ctrl resets and drags nothing; Shift drags
// a tenth as far; without a default or without the switch, Ctrl is the
// plain press and the plain drag it always was.
TEST_F(KnobTouch, ARealCtrlPressResetsAndDragsNothingShiftStillDragsFine) {
  struct Case {
    const char* name;
    bool reset;
    bool with_default;
    int key;
    double value;  // after the press
    double turn;   // of the drag that follows
    std::string seen;
  };
  const Case cases[] = {
      {"a plain press drags", true, true, 0, 50, kPi / 2, "BUE"},
      {"Ctrl resets as one edit and drags nothing", true, true, WXK_CONTROL, 20,
       0, "BUE"},
      {"Shift drags fine", true, true, WXK_SHIFT, 50, kPi / 20, "BUE"},
      {"Ctrl without a default drags at full speed", true, false, WXK_CONTROL,
       50, kPi / 2, "BUE"},
      {"Ctrl without the switch drags at full speed", false, true, WXK_CONTROL,
       50, kPi / 2, "BUE"},
  };
  // Presses and drags alone, without gestures.
  knob->EnableTouch(false);
  knob->EnableFineTurning();
  knob->EnableKeyboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    knob->ChangeValue(50);
    knob->EnableModifierReset(c.reset);
    // No call takes a default back: a knob of its own for the case.
    if (c.with_default) knob->SetDefaultValue(20);
    if (!c.with_default) {
      knob->Destroy();
      knob = new Knob(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                      wxSize(168, 168));
      knob->EnableFineTurning();
      knob->EnableModifierReset(c.reset);
      ASSERT_TRUE(
          gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    }
    Seen();
    const double from = knob->GetAngle();
    MoveTo(0, 55);
    gui_test::Pump(kDoubleClickMs);
    if (c.key) sim.KeyDown(c.key);
    gui_test::Pump(60);
    sim.MouseDown();
    gui_test::Pump(100);
    EXPECT_EQ(knob->IsDragging(), c.turn != 0);
    EXPECT_EQ(knob->GetValue(), c.value);
    const double pressed = knob->GetAngle();
    // A quarter turn in one motion: Wine reads the modifiers afresh from
    // the X server after pointer motion, where a key SendInput holds is up.
    MoveTo(-55, 0);
    // Held still at the end, so that the last motion arrives.
    gui_test::Pump(100);
    EXPECT_NEAR(knob->GetAngle() - pressed, c.turn, 0.03);
    sim.MouseUp();
    if (c.key) sim.KeyUp(c.key);
    gui_test::Pump(60);
    EXPECT_FALSE(knob->IsDragging());
    EXPECT_EQ(Seen(), c.seen);
    if (c.value == 20) {
      EXPECT_NE(from, pressed);
    }
  }
  // The default already reached: a Ctrl click changes nothing and sends
  // nothing, and a quick second Ctrl press is no drag either.
  knob->SetDefaultValue(20);
  knob->EnableModifierReset();
  knob->ChangeValue(20);
  Seen();
  MoveTo(0, 55);
  gui_test::Pump(kDoubleClickMs);
  sim.KeyDown(WXK_CONTROL);
  gui_test::Pump(60);
  sim.MouseDblClick();
  gui_test::Pump(100);
  MoveTo(-55, 0);
  sim.KeyUp(WXK_CONTROL);
  gui_test::Pump(60);
  EXPECT_EQ(knob->GetValue(), 20);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(Seen(), "");
  // Outside the disc Ctrl does nothing at all.
  knob->ChangeValue(50);
  MoveTo(80, 80);
  gui_test::Pump(kDoubleClickMs);
  sim.KeyDown(WXK_CONTROL);
  gui_test::Pump(60);
  sim.MouseClick();
  sim.KeyUp(WXK_CONTROL);
  gui_test::Pump(60);
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(Seen(), "");
}

}  // namespace
