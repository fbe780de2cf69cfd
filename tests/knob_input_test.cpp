// Turning the knob by keys, wheel, fine and vertical drags, double-click and
// from code: the arithmetic on its own, then events through the toolkit's
// dispatch, then real keyboard, pointer and wheel input through the X server.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
const double kNaN = std::nan("");

// A shown knob with its centre at (84, 84), radius 60, range 0 to 100 and
// value 0, between a text box and a button in the Tab order, and lower in
// its panel so that a vertical drag has room on the screen.
class KnobInput : public ::testing::Test {
 protected:
  static constexpr int kTop = 300;

  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "input", wxPoint(0, 0),
                        wxSize(420, 500));
    panel = new wxPanel(frame);
    before = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(200, 10));
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(0, kTop),
                             wxSize(168, 168)));
    after = new wxButton(panel, wxID_ANY, "after", wxPoint(200, 60));
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ++delivered; });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    // Without a window manager the keyboard follows the pointer.
    sim.MouseMove(frame->GetScreenPosition() + wxPoint(300, 200));
    ASSERT_TRUE(gui_test::WaitFor([&] { return frame->IsActive(); }));
    gui_test::Pump(100);
    gui_test::DeliverQueued();
    delivered = 0;
  }
  void TearDown() override {
    sim.MouseUp();
    sim.KeyUp(WXK_SHIFT);
    frame->Destroy();
    gui_test::Pump(50);
    gui_test::DeliverQueued();
  }

  // The number of events the knob queued since the last call (real input
  // lets the loop deliver them as it goes).
  int Events() {
    gui_test::DeliverQueued();
    const int n = delivered;
    delivered = 0;
    return n;
  }

  // Dispatches a key press to the knob; tells whether it was used.
  bool SendKey(int code, bool shift = false, bool ctrl = false) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.m_shiftDown = shift;
    e.m_controlDown = ctrl;
    e.SetEventObject(knob);
    return knob->GetEventHandler()->ProcessEvent(e);
  }
  bool SendWheel(int rotation, bool shift = false,
                 wxMouseWheelAxis axis = wxMOUSE_WHEEL_VERTICAL) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.m_wheelAxis = axis;
    e.m_shiftDown = shift;
    e.SetPosition(wxPoint(84, 84));
    e.SetEventObject(knob);
    return knob->GetEventHandler()->ProcessEvent(e);
  }
  bool SendMouse(wxEventType type, int x, int y, bool shift = false) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.m_shiftDown = shift;
    e.SetEventObject(knob);
    return knob->GetEventHandler()->ProcessEvent(e);
  }

  // Real input: the pointer to the knob's centre plus (dx, dy).
  void PointAt(int dx, int dy) {
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x + dx, c.y + dy);
    gui_test::Pump(60);
  }
  void Type(int code, int modifiers = wxMOD_NONE) {
    sim.Char(code, modifiers);
    gui_test::Pump(60);
  }
  void FocusWithTabFrom(wxWindow* w) {
    gui_test::Pump(50);  // the loop goes idle, as before any user's key
    w->SetFocus();
    ASSERT_TRUE(gui_test::WaitFor([&] { return w->HasFocus(); }));
    Type(WXK_TAB);
    gui_test::WaitFor([&] { return !w->HasFocus(); });
  }

  // The value and the angle are tied as Create ties them.
  void ExpectAt(double value) {
    EXPECT_DOUBLE_EQ(knob->GetValue(), value);
    EXPECT_DOUBLE_EQ(knob->GetAngle(),
                     knob_geometry::AngleForValue(value, 0, 100));
  }

  // The dot drawn on the screen: its outline at the left and right ends of
  // the box that the current angle gives, white at its centre.
  void ExpectDotOnScreen() {
    gui_test::Pump(50);
    EXPECT_TRUE(gui_test::DotOnScreen(
        knob, knob_geometry::IndicatorBox(84, 84, 60, knob->GetAngle())));
  }
  // Pixels of the focus ring's band, between the disc and the ticks, that
  // differ from the window's background there.
  int RingMarks() {
    gui_test::Pump(80);
    const wxImage image = gui_test::GrabScreen(knob->GetScreenRect());
    if (!image.IsOk()) return -1;
    // A point of the gap at the bottom, which nothing paints.
    const unsigned char r = image.GetRed(84, 160), g = image.GetGreen(84, 160),
                        b = image.GetBlue(84, 160);
    int marks = 0;
    for (int y = 0; y < 168; ++y)
      for (int x = 0; x < 168; ++x) {
        const double d = std::hypot(x - 84, y - 84);
        if (d < 62 || d > 64) continue;
        marks += image.GetRed(x, y) != r || image.GetGreen(x, y) != g ||
                 image.GetBlue(x, y) != b;
      }
    return marks;
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  wxTextCtrl* before = nullptr;
  wxButton* after = nullptr;
  Knob* knob = nullptr;
  int delivered = 0;
};

TEST_F(KnobInput, NothingEnabledIgnoresKeysAndWheelAndADoubleClickIsAPress) {
  // Every key and the wheel are passed on, untouched.
  for (int code : {WXK_UP, WXK_DOWN, WXK_LEFT, WXK_RIGHT, WXK_PAGEUP,
                   WXK_PAGEDOWN, WXK_HOME, WXK_END, WXK_ESCAPE})
    EXPECT_FALSE(SendKey(code)) << code;
  EXPECT_FALSE(SendWheel(120));
  EXPECT_FALSE(SendWheel(-120));
  // A quick second press comes as a double-click: it grabs the knob as a
  // press does, inside the disc, and turns nothing by itself.
  EXPECT_TRUE(SendMouse(wxEVT_LEFT_DCLICK, 2, 2));
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_TRUE(SendMouse(wxEVT_LEFT_DCLICK, 84, 84));
  EXPECT_TRUE(knob->IsDragging());
  SendMouse(wxEVT_LEFT_UP, 84, 84);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(Events(), 0);
  ExpectAt(0);
  // Real input: the knob is no Tab stop, and a click does not focus it.
  FocusWithTabFrom(before);
  EXPECT_FALSE(knob->HasFocus());
  EXPECT_TRUE(after->HasFocus());
  PointAt(0, 0);
  sim.MouseClick();
  gui_test::Pump(100);
  EXPECT_FALSE(knob->HasFocus());
  gui_test::TurnWheel(2);
  Type(WXK_UP);
  gui_test::Pump(100);
  EXPECT_EQ(Events(), 0);
  ExpectAt(0);
}

TEST_F(KnobInput, TabInAndOutShowsTheFocusIndicatorOnlyWhileFocused) {
  EXPECT_EQ(RingMarks(), 0) << "nothing between disc and ticks unfocused";
  knob->EnableKeyboard();  // after creation, as a program may do
  FocusWithTabFrom(before);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }))
      << "Tab reaches a keyboard-enabled knob";
  EXPECT_GT(RingMarks(), 300) << "a ring around the disc shows the focus";
  Type(WXK_TAB);
  ASSERT_TRUE(gui_test::WaitFor([&] { return after->HasFocus(); }))
      << "Tab leaves it again";
  EXPECT_EQ(RingMarks(), 0) << "the indicator is gone with the focus";
  // Shift+Tab comes back; a click on the knob focuses it too.
  Type(WXK_TAB, wxMOD_SHIFT);
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  before->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return before->HasFocus(); }));
  PointAt(0, 0);
  sim.MouseClick();
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  // Switched off again, the knob leaves the Tab order.
  knob->EnableKeyboard(false);
  FocusWithTabFrom(before);
  EXPECT_TRUE(gui_test::WaitFor([&] { return after->HasFocus(); }));
}

TEST_F(KnobInput, EveryKeyOfTheTable) {
  knob->EnableKeyboard();
  knob->SetStep(1, 10);
  FocusWithTabFrom(before);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  struct Row {
    int key;
    double value;
    int events;
  };
  for (const Row& r : std::vector<Row>{{WXK_UP, 1, 1},
                                       {WXK_RIGHT, 2, 1},
                                       {WXK_DOWN, 1, 1},
                                       {WXK_LEFT, 0, 1},
                                       {WXK_LEFT, 0, 0},  // at the minimum
                                       {WXK_PAGEUP, 10, 1},
                                       {WXK_PAGEUP, 20, 1},
                                       {WXK_PAGEDOWN, 10, 1},
                                       {WXK_END, 100, 1},
                                       {WXK_UP, 100, 0},
                                       {WXK_PAGEUP, 100, 0},
                                       {WXK_HOME, 0, 1},
                                       {WXK_HOME, 0, 0},
                                       {WXK_PAGEDOWN, 0, 0}}) {
    SCOPED_TRACE("key " + std::to_string(r.key));
    Type(r.key);
    ASSERT_TRUE(knob->HasFocus());
    EXPECT_EQ(Events(), r.events);
    ExpectAt(r.value);
  }
  Type(WXK_END);
  Type(WXK_PAGEDOWN);
  Events();
  ExpectAt(90);
  ExpectDotOnScreen();
  // Keys with Ctrl or Alt, Enter and Tab go on.
  Type(WXK_UP, wxMOD_CONTROL);
  Type(WXK_DOWN, wxMOD_ALT);
  EXPECT_EQ(Events(), 0);
  ExpectAt(90);
  EXPECT_FALSE(SendKey(WXK_RETURN));
  EXPECT_FALSE(SendKey(WXK_TAB));
  EXPECT_FALSE(SendKey(WXK_UP, false, true));
  EXPECT_FALSE(SendKey('a'));
  EXPECT_TRUE(SendKey(WXK_NUMPAD_DOWN));
  EXPECT_EQ(Events(), 1);
  ExpectAt(89);
}

TEST_F(KnobInput, DefaultStepsAreAHundredthAndATenthOfTheRange) {
  EXPECT_EQ(knob->GetStep(), 1.0);
  EXPECT_EQ(knob->GetPageStep(), 10.0);
  Knob other(panel, wxID_ANY, -1, -1, 1, 20);
  EXPECT_DOUBLE_EQ(other.GetStep(), 0.02);
  EXPECT_DOUBLE_EQ(other.GetPageStep(), 0.2);
  other.EnableKeyboard();
  for (int i = 0; i < 50; ++i) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = WXK_UP;
    other.GetEventHandler()->ProcessEvent(e);
  }
  EXPECT_EQ(other.GetValue(), 0.0) << "fifty steps from -1 land on 0";
  Events();
  // Hostile steps are ignored, each on its own.
  for (double bad : {kNaN, kInf, -kInf, 0.0, -1.0, -0.0}) {
    knob->SetStep(bad, bad);
    EXPECT_EQ(knob->GetStep(), 1.0) << bad;
    EXPECT_EQ(knob->GetPageStep(), 10.0) << bad;
  }
  knob->SetStep(kNaN, 25);
  EXPECT_EQ(knob->GetStep(), 1.0);
  EXPECT_EQ(knob->GetPageStep(), 25.0);
  knob->SetStep(kMaxDouble, kMaxDouble);
  knob->EnableKeyboard();
  EXPECT_TRUE(SendKey(WXK_UP));
  ExpectAt(100);
  EXPECT_TRUE(SendKey(WXK_PAGEDOWN));
  ExpectAt(0);
  EXPECT_EQ(Events(), 2);
  gui_test::DeliverQueued();
}

TEST_F(KnobInput, EscapeDuringADragReturnsToWhereItStarted) {
  knob->EnableKeyboard();
  knob->ChangeValue(20);
  const double start_angle = knob->GetAngle();
  PointAt(0, 60);
  sim.MouseDown();
  gui_test::Pump(60);
  ASSERT_TRUE(knob->IsDragging());
  EXPECT_TRUE(knob->HasFocus()) << "the press took the focus";
  PointAt(-60, 60);
  PointAt(-60, 0);
  ASSERT_GT(knob->GetValue(), 20);
  Events();
  Type(WXK_ESCAPE);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(knob->GetValue(), 20.0);
  EXPECT_EQ(knob->GetAngle(), start_angle);
  EXPECT_EQ(Events(), 1);
  ExpectDotOnScreen();
  // The drag is over: motion before the release turns nothing.
  PointAt(0, -60);
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_EQ(knob->GetValue(), 20.0);
  EXPECT_EQ(Events(), 0);
  // Escape with no drag goes on (to close a dialog, say).
  EXPECT_FALSE(SendKey(WXK_ESCAPE));
  // A drag that went nowhere: Escape ends it and queues nothing.
  SendMouse(wxEVT_LEFT_DOWN, 84, 144);
  EXPECT_TRUE(SendKey(WXK_ESCAPE));
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(Events(), 0);
}

TEST_F(KnobInput, WheelTurnsByStepsAndFractionsAddUp) {
  knob->EnableWheel();
  PointAt(0, 0);
  gui_test::TurnWheel(3);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 3; }))
      << knob->GetValue();
  gui_test::TurnWheel(-1);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 2; }));
  EXPECT_EQ(Events(), 4);
  ExpectAt(2);
  ExpectDotOnScreen();
  // Smooth scrolling: fractions of a notch add up to whole steps.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(SendWheel(40));
  EXPECT_EQ(Events(), 1);
  ExpectAt(3);
  EXPECT_TRUE(SendWheel(60));
  EXPECT_TRUE(SendWheel(-30));
  EXPECT_TRUE(SendWheel(90));
  EXPECT_EQ(Events(), 1);
  ExpectAt(4);
  EXPECT_TRUE(SendWheel(-120 * 7));
  ExpectAt(0);
  EXPECT_EQ(Events(), 1) << "one event for seven notches in one event";
  // Hostile rotations stay in the range; horizontal wheels go on.
  EXPECT_TRUE(SendWheel(std::numeric_limits<int>::max()));
  ExpectAt(100);
  EXPECT_FALSE(SendWheel(std::numeric_limits<int>::max()));
  EXPECT_TRUE(SendWheel(std::numeric_limits<int>::min()));
  ExpectAt(0);
  EXPECT_FALSE(SendWheel(std::numeric_limits<int>::min()));
  EXPECT_FALSE(SendWheel(120, false, wxMOUSE_WHEEL_HORIZONTAL));
  EXPECT_FALSE(SendWheel(0));
  EXPECT_EQ(Events(), 2);
  for (int i = 0; i < 10000; ++i) SendWheel(i % 3 ? 97 : -211);
  EXPECT_GE(knob->GetValue(), 0);
  EXPECT_LE(knob->GetValue(), 100);
  EXPECT_DOUBLE_EQ(knob->GetAngle(),
                   knob_geometry::AngleForValue(knob->GetValue(), 0, 100));
  gui_test::DeliverQueued();
}

TEST(KnobWheel, AScrolledParentKeepsScrollingOverAKnobThatCannotTurn) {
  auto* frame =
      new wxFrame(nullptr, wxID_ANY, "scroll", wxPoint(0, 0), wxSize(300, 300));
  auto* scrolled = new wxScrolledWindow(frame);
  scrolled->SetScrollRate(0, 10);
  scrolled->SetVirtualSize(300, 3000);
  auto* at_end = new Knob(scrolled, wxID_ANY, 0, 0, 100, 30);
  at_end->SetSize(0, 0, 84, 84);
  at_end->EnableWheel();
  auto* plain = new Knob(scrolled, wxID_ANY, 50, 0, 100, 30);
  plain->SetSize(100, 0, 84, 84);
  auto* turning = new Knob(scrolled, wxID_ANY, 50, 0, 100, 30);
  turning->SetSize(200, 0, 84, 84);
  turning->EnableWheel();
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(turning) > 0; }));
  gui_test::Pump(100);
  wxUIActionSimulator sim;
  auto wheel_down_over = [&](Knob* knob) {
    scrolled->Scroll(0, 0);
    gui_test::Pump(50);
    const wxPoint c = knob->ClientToScreen(wxPoint(42, 42));
    sim.MouseMove(c);
    gui_test::Pump(60);
    gui_test::TurnWheel(-1);
    gui_test::Pump(150);
    return scrolled->GetViewStart().y;
  };
  EXPECT_GT(wheel_down_over(at_end), 0) << "at its minimum, wheel down";
  EXPECT_EQ(at_end->GetValue(), 0.0);
  EXPECT_GT(wheel_down_over(plain), 0) << "no wheel enabled";
  EXPECT_EQ(plain->GetValue(), 50.0);
  EXPECT_EQ(wheel_down_over(turning), 0) << "a knob that turns keeps it";
  EXPECT_EQ(turning->GetValue(), 49.0);
  frame->Destroy();
  gui_test::Pump(50);
  gui_test::DeliverQueued();
}

TEST_F(KnobInput, ShiftTurnsATenthAsMuchOnEveryInput) {
  knob->EnableKeyboard();
  knob->EnableWheel();
  knob->EnableFineTurning();
  // A drag from the bottom to the lower left: 45 degrees, 15 without Shift.
  PointAt(0, 60);
  sim.KeyDown(WXK_SHIFT);
  gui_test::Pump(60);
  sim.MouseDown();
  gui_test::Pump(60);
  PointAt(-60, 60);
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_NEAR(knob->GetValue(), 1.5, 1e-9);
  EXPECT_EQ(Events(), 1);
  sim.KeyUp(WXK_SHIFT);
  gui_test::Pump(60);
  // An arrow key and a wheel notch: a tenth of a step each. Shift goes down
  // again for each (Wine takes the modifiers afresh from the X server after
  // pointer motion, where a key pressed through SendInput is not down).
  Type(WXK_UP, wxMOD_SHIFT);
  EXPECT_NEAR(knob->GetValue(), 1.6, 1e-9);
  PointAt(0, 0);
  sim.KeyDown(WXK_SHIFT);
  gui_test::Pump(60);
  gui_test::TurnWheel(1);
  EXPECT_TRUE(gui_test::WaitFor([&] {
    return std::fabs(knob->GetValue() - 1.7) < 1e-9;
  })) << knob->GetValue();
  sim.KeyUp(WXK_SHIFT);
  gui_test::Pump(60);
  EXPECT_EQ(Events(), 2);
  // Without Shift, full steps again; Page keys are never fine.
  Type(WXK_UP);
  EXPECT_NEAR(knob->GetValue(), 2.7, 1e-9);
  EXPECT_TRUE(SendKey(WXK_PAGEUP, true));
  EXPECT_NEAR(knob->GetValue(), 12.7, 1e-9);
  // Without fine turning enabled Shift changes nothing.
  knob->EnableFineTurning(false);
  EXPECT_TRUE(SendKey(WXK_UP, true));
  EXPECT_NEAR(knob->GetValue(), 13.7, 1e-9);
  EXPECT_TRUE(SendWheel(120, true));
  EXPECT_NEAR(knob->GetValue(), 14.7, 1e-9);
  gui_test::DeliverQueued();
}

TEST_F(KnobInput, ShiftPressedOrReleasedMidDragNeverJumps) {
  knob->EnableFineTurning();
  knob->SetDragMode(Knob::DragMode::Vertical);
  PointAt(0, 0);
  sim.MouseDown();
  gui_test::Pump(60);
  PointAt(0, -50);  // 50 of 250 pixels: a fifth of the range
  EXPECT_NEAR(knob->GetValue(), 20, 1e-9);
  sim.KeyDown(WXK_SHIFT);
  gui_test::Pump(80);
  EXPECT_NEAR(knob->GetValue(), 20, 1e-9) << "pressing Shift moves nothing";
  PointAt(0, -100);  // 50 pixels more, fine
  EXPECT_NEAR(knob->GetValue(), 22, 1e-9);
  sim.KeyUp(WXK_SHIFT);
  gui_test::Pump(80);
  EXPECT_NEAR(knob->GetValue(), 22, 1e-9) << "releasing Shift moves nothing";
  PointAt(0, -125);
  EXPECT_NEAR(knob->GetValue(), 32, 1e-9);
  sim.MouseUp();
  gui_test::Pump(60);
  gui_test::DeliverQueued();
}

TEST_F(KnobInput, VerticalDragTurnsTheWholeArcFor250Pixels) {
  knob->SetDragMode(Knob::DragMode::Vertical);
  PointAt(10, 10);
  sim.MouseDown();
  gui_test::Pump(60);
  EXPECT_EQ(Events(), 0) << "no jump at the press";
  ExpectAt(0);
  PointAt(10, -115);  // 125 pixels up
  EXPECT_NEAR(knob->GetValue(), 50, 1e-9);
  PointAt(60, -115);  // sideways: nothing
  EXPECT_NEAR(knob->GetValue(), 50, 1e-9);
  PointAt(60, -140);  // 25 more
  EXPECT_NEAR(knob->GetValue(), 60, 1e-9);
  PointAt(60, -240);  // past the top end: stops at max
  EXPECT_EQ(knob->GetValue(), 100.0);
  EXPECT_EQ(knob->GetAngle(), knob->GetMaxAngle());
  ExpectDotOnScreen();
  PointAt(60, -215);  // back down turns at once
  EXPECT_NEAR(knob->GetValue(), 90, 1e-9);
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_GT(Events(), 3);
  // Far outside any window, through the dispatch: still in the range.
  SendMouse(wxEVT_LEFT_DOWN, 84, 84);
  SendMouse(wxEVT_MOTION, 84, std::numeric_limits<int>::max());
  ExpectAt(0);
  SendMouse(wxEVT_MOTION, 84, std::numeric_limits<int>::min());
  ExpectAt(100);
  SendMouse(wxEVT_MOTION, 84, std::numeric_limits<int>::min() + 125);
  EXPECT_NEAR(knob->GetValue(), 50, 1e-9);
  SendMouse(wxEVT_LEFT_UP, 84, 84);
  // A whole arc down in 250 one-pixel steps ends exactly at the minimum.
  SendMouse(wxEVT_LEFT_DOWN, 84, 84);
  knob->ChangeValue(100);
  for (int y = 1; y <= 250; ++y) SendMouse(wxEVT_MOTION, 84, 84 + y);
  EXPECT_NEAR(knob->GetValue(), 0, 1e-9);
  SendMouse(wxEVT_LEFT_UP, 84, 84);
  gui_test::DeliverQueued();
}

TEST_F(KnobInput, DoubleClickReturnsToTheDefaultValue) {
  // Without a default, a double-click is the press it is.
  EXPECT_TRUE(SendMouse(wxEVT_LEFT_DCLICK, 84, 84));
  EXPECT_TRUE(knob->IsDragging());
  SendMouse(wxEVT_LEFT_UP, 84, 84);
  for (double bad : {kNaN, -1.0, 100.5, kInf}) knob->SetDefaultValue(bad);
  EXPECT_FALSE(knob->GetDefaultValue());
  knob->SetDefaultValue(50);
  knob->ChangeValue(80);
  PointAt(0, 0);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 50; }));
  gui_test::Pump(60);
  ExpectAt(50);
  EXPECT_EQ(Events(), 1);
  ExpectDotOnScreen();
  // Already there: nothing queued. Outside the disc: passed on.
  EXPECT_TRUE(SendMouse(wxEVT_LEFT_DCLICK, 84, 84));
  EXPECT_FALSE(SendMouse(wxEVT_LEFT_DCLICK, 2, 2));
  EXPECT_EQ(Events(), 0);
}

TEST_F(KnobInput, ChangeValueMovesTheDotAndQueuesNoEvent) {
  knob->ChangeValue(75);
  ExpectAt(75);
  ExpectDotOnScreen();
  EXPECT_EQ(Events(), 0);
  for (double bad : {kNaN, -0.5, 100.5, kInf, -kInf}) knob->ChangeValue(bad);
  ExpectAt(75);
  knob->ChangeValue(0);
  ExpectAt(0);
  knob->ChangeValue(100);
  EXPECT_EQ(knob->GetAngle(), knob->GetMaxAngle());
  EXPECT_EQ(Events(), 0);
  // SetValue is as it was: an event, and the indicator stays.
  knob->SetValue(10);
  EXPECT_EQ(knob->GetAngle(), knob->GetMaxAngle());
  EXPECT_EQ(Events(), 1);
  // A key from there ties the two again.
  knob->EnableKeyboard();
  EXPECT_TRUE(SendKey(WXK_UP));
  ExpectAt(11);
}

}  // namespace
