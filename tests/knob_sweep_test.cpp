// Sweeps of the program's choosing, wrap-around, endless turning and linear
// drags: the arithmetic on its own, then knobs turned through the toolkit's
// dispatch, then real pointer, keyboard and wheel input through the X server
// (SendInput under Wine).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

using knob_geometry::Arc;
using knob_geometry::kWholeTurn;

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// 270 degrees open at the bottom, the common audio knob.
const Arc k270{kPi / 4, 7 * kPi / 4};
const Arc kCircle{0, kWholeTurn};

TEST(KnobSweepGeometry, TicksSpreadOverTheSweepAndAWholeCircleDrawsNoneTwice) {
  std::vector<std::vector<int>> lines;
  // 270 degrees in six parts: seven ticks, the ends mirrored about the
  // vertical, the middle one straight up.
  knob_geometry::ComputeScale(lines, 84, 84, 60, 6, k270);
  ASSERT_EQ(lines.size(), 7u);
  // pi/4: 66 and 81 pixels out, towards the lower left.
  EXPECT_EQ(lines[0], (std::vector<int>{37, 130, 26, 141}));
  // sin pi is a little above 0: the top tick truncates to x 83.
  EXPECT_EQ(lines[3], (std::vector<int>{83, 18, 83, 3}));
  EXPECT_EQ(lines[6][1], lines[0][1]);
  EXPECT_NEAR(lines[6][0], 168 - lines[0][0], 1);
  // A whole circle in eight parts: eight ticks, the first straight down.
  knob_geometry::ComputeScale(lines, 84, 84, 60, 8, kCircle);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], (std::vector<int>{84, 150, 84, 165}));
  EXPECT_EQ(lines[4], (std::vector<int>{83, 18, 83, 3}));
  // The default sweep keeps its eleven.
  knob_geometry::ComputeScale(lines, 84, 84, 60, 10);
  EXPECT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[10], (std::vector<int>{116, 141, 124, 154}));
}

// A shown knob with its centre at (84, 84), radius 60, range 0 to 100, in
// a panel lower on the screen so that drags have room.
class KnobSweep : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "sweep", wxPoint(0, 0),
                        wxSize(420, 500));
    panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(120, 200),
                             wxSize(168, 168)));
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ++delivered; });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    sim.MouseMove(frame->GetScreenPosition() + wxPoint(400, 20));
    ASSERT_TRUE(gui_test::WaitFor([&] { return frame->IsActive(); }));
    gui_test::Pump(100);
    Events();
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Destroy();
    gui_test::Pump(50);
    gui_test::DeliverQueued();
  }
  int Events() {
    gui_test::DeliverQueued();
    const int n = delivered;
    delivered = 0;
    return n;
  }
  bool SendKey(int code) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetEventObject(knob);
    return knob->GetEventHandler()->ProcessEvent(e);
  }
  bool SendMouse(wxEventType type, int x, int y) {
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(x, y));
    e.SetEventObject(knob);
    return knob->GetEventHandler()->ProcessEvent(e);
  }
  // The point `r` pixels from the centre at `angle`, in the knob's window.
  static wxPoint At(double angle, double r = 50) {
    return wxPoint(84 - static_cast<int>(std::lround(r * std::sin(angle))),
                   84 + static_cast<int>(std::lround(r * std::cos(angle))));
  }
  // Where an endless encoder stands.
  double Endless() const { return knob->GetTurns() * 100.0 + knob->GetValue(); }
  void ExpectTied() {
    EXPECT_NEAR(knob->GetAngle(),
                knob_geometry::MappedAngle(
                    knob->GetValueMap(), knob->GetValue(), 0, 100,
                    {knob->GetMinAngle(), knob->GetMaxAngle()}),
                1e-9);
  }
  // Real input.
  void PointAt(const wxPoint& client) {
    sim.MouseMove(knob->ClientToScreen(client));
    gui_test::Pump(40);
  }
  // The indicator dot drawn on the screen where the angle says: its outline
  // at the left and right of its box, white in its middle.
  void ExpectDotOnScreen() {
    gui_test::Pump(60);
    EXPECT_TRUE(gui_test::DotOnScreen(
        knob, knob_geometry::IndicatorBox(84, 84, 60, knob->GetAngle())));
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
  int delivered = 0;
};

TEST_F(KnobSweep, ASweepIsTakenOrRefusedAndTheValueStaysWhereItWas) {
  EXPECT_EQ(knob->GetMinAngle(), knob_geometry::kMinAngle);
  EXPECT_EQ(knob->GetMaxAngle(), knob_geometry::kMaxAngle);
  knob->ChangeValue(50);
  for (const auto& bad : std::vector<std::pair<double, double>>{
           {kNaN, 1}, {0, kInf}, {2, 1}, {1, 1}, {0, 7}, {-1e300, 1e300}}) {
    EXPECT_FALSE(knob->SetArc(bad.first, bad.second));
  }
  EXPECT_EQ(knob->GetMinAngle(), knob_geometry::kMinAngle);
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  ASSERT_TRUE(knob->SetArc(0, kWholeTurn));
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  EXPECT_EQ(knob->GetScaleLines().size(), 10u);
  ASSERT_TRUE(knob->SetArc(k270.min_angle, k270.max_angle));
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  knob->ChangeValue(0);
  EXPECT_EQ(knob->GetAngle(), kPi / 4);
  EXPECT_EQ(knob->GetScaleLines().size(), 11u);
  // The art is handed the sweep.
  const KnobPaint paint = knob->GetPaint();
  EXPECT_EQ(paint.min_angle, kPi / 4);
  EXPECT_EQ(paint.max_angle, 7 * kPi / 4);
  EXPECT_EQ(Events(), 0);
}

TEST_F(KnobSweep, KeysAndTheWheelWrapByTheirStepAndCountTurns) {
  knob->EnableKeyboard();
  knob->EnableWheel();
  knob->SetStep(5, 20);
  // Without wrap the ends stop the keys.
  knob->ChangeValue(100);
  EXPECT_TRUE(SendKey(WXK_UP));
  EXPECT_EQ(knob->GetValue(), 100);
  EXPECT_EQ(Events(), 0);
  knob->SetWrap();
  EXPECT_TRUE(knob->IsWrapping());
  knob->ChangeValue(98);
  struct Step {
    int key;
    double value;
    long turns;
  };
  for (const Step& s : std::vector<Step>{{WXK_UP, 3, 1},
                                         {WXK_DOWN, 98, 0},
                                         {WXK_PAGEUP, 18, 1},
                                         {WXK_HOME, 0, 1},  // no wrap
                                         {WXK_DOWN, 95, 0},
                                         {WXK_END, 100, 0},  // no wrap
                                         {WXK_UP, 5, 1},
                                         {WXK_DOWN, 0, 1},
                                         {WXK_DOWN, 95, 0},
                                         {WXK_PAGEDOWN, 75, 0}}) {
    SendKey(s.key);
    EXPECT_DOUBLE_EQ(knob->GetValue(), s.value) << s.key;
    EXPECT_EQ(knob->GetTurns(), s.turns) << s.key;
    EXPECT_EQ(Events(), 1) << s.key;
    ExpectTied();
  }
  // The wheel: three notches up from 95 cross once.
  knob->ChangeValue(95);
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = 360;
  wheel.m_wheelDelta = 120;
  wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  wheel.SetEventObject(knob);
  EXPECT_TRUE(knob->GetEventHandler()->ProcessEvent(wheel));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 10);
  EXPECT_EQ(knob->GetTurns(), 1);
  // A step of the whole range crosses once and leaves the value: the
  // crossing is still announced.
  knob->SetStep(100, 100);
  Events();
  SendKey(WXK_UP);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 10);
  EXPECT_EQ(knob->GetTurns(), 2);
  EXPECT_EQ(Events(), 1);
  // Set from code: nothing sent.
  knob->SetTurns(-7);
  EXPECT_EQ(knob->GetTurns(), -7);
  EXPECT_EQ(Events(), 0);
}

TEST_F(KnobSweep, DetentsAndMapsHoldAcrossTheSeam) {
  knob->EnableKeyboard();
  knob->SetWrap();
  knob->SetInterval(30);  // detents 0, 30, 60, 90 and 100
  knob->ChangeValue(100);
  // One step up from the maximum: the first detent past the seam.
  SendKey(WXK_UP);
  EXPECT_EQ(knob->GetValue(), 30);
  EXPECT_EQ(knob->GetTurns(), 1);
  SendKey(WXK_DOWN);
  EXPECT_EQ(knob->GetValue(), 0);
  EXPECT_EQ(knob->GetTurns(), 1);
  SendKey(WXK_DOWN);
  EXPECT_EQ(knob->GetValue(), 90);
  EXPECT_EQ(knob->GetTurns(), 0);
  // A drag over the seam of a whole circle shows only detents and counts
  // each crossing once.
  knob->SetInterval(10);
  ASSERT_TRUE(knob->SetArc(0, kWholeTurn));
  knob->ChangeValue(90);
  knob->SetTurns(0);
  wxPoint from = At(knob->GetAngle());
  ASSERT_TRUE(SendMouse(wxEVT_LEFT_DOWN, from.x, from.y));
  double swept = 0;
  for (int i = 1; i <= 60; ++i) {
    const double a = 0.9 * kWholeTurn + i * 0.02;
    const wxPoint to = At(a);
    swept += *knob_geometry::SweptAngle(84, 84, from.x, from.y, to.x, to.y);
    from = to;
    SendMouse(wxEVT_MOTION, to.x, to.y);
    EXPECT_EQ(std::fmod(knob->GetValue(), 10), 0) << knob->GetValue();
    ExpectTied();
    // Within half a detent of where the drag has turned to.
    EXPECT_NEAR(Endless(), 90 + swept / kWholeTurn * 100, 5 + 1e-9);
  }
  EXPECT_EQ(knob->GetTurns(), 1);
  SendMouse(wxEVT_LEFT_UP, from.x, from.y);
  // A logarithmic map: from the top of 20 Hz to 20 kHz one step goes on
  // from the bottom, a hundredth of the arc up.
  Knob* tune = new Knob(panel, wxID_ANY, 20000, 20, 20000, 30);
  ASSERT_TRUE(tune->SetLogarithmic());
  tune->SetWrap();
  tune->EnableKeyboard();
  wxKeyEvent up(wxEVT_KEY_DOWN);
  up.m_keyCode = WXK_UP;
  up.SetEventObject(tune);
  tune->GetEventHandler()->ProcessEvent(up);
  EXPECT_NEAR(tune->GetValue(), 20 * std::pow(1000, 0.01), 1e-9);
  EXPECT_EQ(tune->GetTurns(), 1);
}

TEST_F(KnobSweep, HostileRangesAndCountsStayDefined) {
  knob->EnableKeyboard();
  knob->SetWrap();
  // The count is held at its ends.
  knob->ChangeValue(100);
  knob->SetTurns(LONG_MAX);
  SendKey(WXK_UP);
  EXPECT_EQ(knob->GetTurns(), LONG_MAX);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 1);
  knob->ChangeValue(0);
  knob->SetTurns(LONG_MIN);
  SendKey(WXK_DOWN);
  EXPECT_EQ(knob->GetTurns(), LONG_MIN);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 99);
  // A step of the whole range at a held count changes nothing, and says
  // nothing.
  knob->SetStep(100, 100);
  knob->SetTurns(LONG_MAX);
  Events();
  SendKey(WXK_UP);
  EXPECT_EQ(knob->GetTurns(), LONG_MAX);
  EXPECT_DOUBLE_EQ(knob->GetValue(), 99);
  EXPECT_EQ(Events(), 0);
  SendKey(WXK_DOWN);
  EXPECT_EQ(knob->GetTurns(), LONG_MAX - 1);
  EXPECT_EQ(Events(), 1);
  // An empty range does not wrap: nothing moves, nothing counts.
  Knob* fixed = new Knob(panel, wxID_ANY, 5, 5, 5, 30);
  fixed->SetWrap();
  fixed->EnableKeyboard();
  for (int code : {WXK_UP, WXK_DOWN, WXK_PAGEUP}) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetEventObject(fixed);
    fixed->GetEventHandler()->ProcessEvent(e);
  }
  EXPECT_EQ(fixed->GetValue(), 5);
  EXPECT_EQ(fixed->GetTurns(), 0);
  // A huge range wraps by its own step.
  Knob* huge = new Knob(panel, wxID_ANY, 1e300, -1e300, 1e300, 30);
  huge->SetWrap();
  huge->EnableKeyboard();
  wxKeyEvent up(wxEVT_KEY_DOWN);
  up.m_keyCode = WXK_UP;
  up.SetEventObject(huge);
  huge->GetEventHandler()->ProcessEvent(up);
  EXPECT_DOUBLE_EQ(huge->GetValue(), -1e300 + 2e298);
  EXPECT_EQ(huge->GetTurns(), 1);
  // Sensitivities below 1 are ignored.
  for (int bad : {0, -1, INT_MIN}) knob->SetDragSensitivity(bad);
  EXPECT_EQ(knob->GetDragSensitivity(), 250);
  knob->SetDragSensitivity(INT_MAX);
  EXPECT_EQ(knob->GetDragSensitivity(), INT_MAX);
  knob->SetDragMode(Knob::DragMode::Horizontal);
  knob->ChangeValue(50);
  ASSERT_TRUE(SendMouse(wxEVT_LEFT_DOWN, 84, 84));
  SendMouse(wxEVT_MOTION, 85, 84);
  EXPECT_NEAR(knob->GetValue(), 50 + 100.0 / INT_MAX, 1e-10);
  EXPECT_GT(knob->GetValue(), 50);
  SendMouse(wxEVT_LEFT_UP, 85, 84);
}

// The count set from code in mid-drag, at its limits or not: Escape takes
// back only the drag's own crossings, and a release or a lost capture
// keeps the count as set; none sends an update when the value stays.
TEST_F(KnobSweep, SetTurnsInMidDragLeavesTheDragOnlyItsOwnCrossings) {
  knob->EnableKeyboard();
  knob->SetWrap();
  enum class End { Escape, Release, CaptureLost };
  struct Case {
    long from, set;
    bool cross;  // the drag crosses the seam upwards once after SetTurns
    End end;
    long after;
  };
  const Case cases[] = {
      {5, LONG_MIN, false, End::Escape, LONG_MIN},
      {-5, LONG_MAX, false, End::Escape, LONG_MAX},
      {5, LONG_MIN, false, End::Release, LONG_MIN},
      {-5, LONG_MAX, false, End::CaptureLost, LONG_MAX},
      {3, 7, false, End::Escape, 7},
      {3, 7, true, End::Escape, 7},
      {5, LONG_MIN, true, End::Escape, LONG_MIN},
      {-5, LONG_MAX - 1, true, End::Escape, LONG_MAX - 1},
      {-5, LONG_MAX, true, End::Escape, LONG_MAX},
      {5, LONG_MIN, true, End::Release, LONG_MIN + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.from << " then " << c.set << (c.cross ? ", crossing" : "")
                 << ", ending " << static_cast<int>(c.end));
    knob->ChangeValue(50);
    knob->SetTurns(c.from);
    const wxPoint top = At(kPi);
    ASSERT_TRUE(SendMouse(wxEVT_LEFT_DOWN, top.x, top.y));
    knob->SetTurns(c.set);
    Events();
    if (c.cross) {
      // Clockwise from the top past the maximum, across the gap.
      for (double a : {1.4 * kPi, 1.8 * kPi, 2.1 * kPi}) {
        const wxPoint p = At(a);
        SendMouse(wxEVT_MOTION, p.x, p.y);
      }
      ASSERT_LT(knob->GetValue(), 50);
      Events();
    }
    if (c.end == End::Escape) {
      SendKey(WXK_ESCAPE);
    } else if (c.end == End::Release) {
      SendMouse(wxEVT_LEFT_UP, top.x, top.y);
    } else {
      wxMouseCaptureLostEvent lost(knob->GetId());
      lost.SetEventObject(knob);
      knob->GetEventHandler()->ProcessEvent(lost);
    }
    EXPECT_FALSE(knob->IsDragging());
    EXPECT_EQ(knob->GetTurns(), c.after);
    if (c.end == End::Escape) {
      EXPECT_EQ(knob->GetValue(), 50);
    }
    EXPECT_EQ(Events(), c.cross && c.end == End::Escape ? 1 : 0);
  }
}

TEST_F(KnobSweep, TheSweepChangedInMidDragMovesTheDragAlong) {
  knob->EnableKeyboard();
  knob->ChangeValue(50);
  const wxPoint top = At(kPi);
  ASSERT_TRUE(SendMouse(wxEVT_LEFT_DOWN, top.x, top.y));
  ASSERT_TRUE(knob->SetArc(0, kWholeTurn));
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  // A quarter turn clockwise from the top: a quarter of the range more.
  const wxPoint right = At(3 * kPi / 2);
  SendMouse(wxEVT_MOTION, right.x, right.y);
  EXPECT_NEAR(knob->GetValue(), 75, 1e-9);
  ExpectTied();
  // Escape goes back to where the drag started, on the new sweep.
  SendKey(WXK_ESCAPE);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  // With wrap, Escape brings the turn count back too.
  knob->SetWrap();
  ASSERT_TRUE(SendMouse(wxEVT_LEFT_DOWN, top.x, top.y));
  for (double a : {3 * kPi / 2, 0.0, kPi / 2, kPi, 3 * kPi / 2}) {
    const wxPoint p = At(a + kWholeTurn);
    SendMouse(wxEVT_MOTION, p.x, p.y);
  }
  EXPECT_EQ(knob->GetTurns(), 1);
  SendKey(WXK_ESCAPE);
  EXPECT_EQ(knob->GetTurns(), 0);
  EXPECT_EQ(knob->GetValue(), 50);
}

// Real input from here on.

TEST_F(KnobSweep, A270DegreeKnobShowsItsEndsAndItsMiddleOnTheScreen) {
  ASSERT_TRUE(knob->SetArc(k270.min_angle, k270.max_angle));
  knob->EnableKeyboard();
  PointAt(wxPoint(84, 84));
  sim.MouseClick();  // takes the focus
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  gui_test::Pump(450);  // past the double-click time
  sim.Char(WXK_END);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 100; }));
  EXPECT_EQ(knob->GetAngle(), 7 * kPi / 4);
  ExpectDotOnScreen();
  sim.Char(WXK_HOME);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 0; }));
  EXPECT_EQ(knob->GetAngle(), kPi / 4);
  ExpectDotOnScreen();
  // The middle stands at the top; the ends are a quarter turn either side
  // of the bottom, so their dots lie level, mirrored about the centre.
  knob->ChangeValue(50);
  EXPECT_DOUBLE_EQ(knob->GetAngle(), kPi);
  ExpectDotOnScreen();
  const knob_geometry::Box low =
      knob_geometry::IndicatorBox(84, 84, 60, kPi / 4);
  const knob_geometry::Box high =
      knob_geometry::IndicatorBox(84, 84, 60, 7 * kPi / 4);
  EXPECT_EQ(low.y, high.y);
  EXPECT_NEAR(low.x + high.x + low.width, 168, 2);
}

TEST_F(KnobSweep, AWholeCircleDraggedTwiceRoundAndBackOnceCountsItsTurns) {
  ASSERT_TRUE(knob->SetArc(0, kWholeTurn));
  knob->SetWrap();
  knob->ChangeValue(50);  // at the top
  wxPoint from = At(kPi);
  PointAt(from);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  double swept = 0;
  long lowest = 0;
  long highest = 0;
  // Twice round clockwise, then once back, in steps of 15 degrees.
  constexpr int kSteps = 24;
  for (int i = 1; i <= 3 * kSteps; ++i) {
    const int k = i <= 2 * kSteps ? i : 4 * kSteps - i;
    const wxPoint to = At(kPi + k * kWholeTurn / kSteps);
    if (const auto turn =
            knob_geometry::SweptAngle(84, 84, from.x, from.y, to.x, to.y))
      swept += *turn;
    from = to;
    PointAt(to);
    ASSERT_TRUE(gui_test::WaitFor(
        [&] {
          return std::fabs(Endless() - (50 + swept / kWholeTurn * 100)) < 1e-6;
        },
        1000))
        << "after motion " << i << ": turns " << knob->GetTurns() << ", value "
        << knob->GetValue() << ", swept " << swept;
    ExpectTied();
    lowest = std::min(lowest, knob->GetTurns());
    highest = std::max(highest, knob->GetTurns());
  }
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_EQ(highest, 2);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(knob->GetTurns(), 1);
  EXPECT_NEAR(knob->GetValue(), 50, 1e-6);
  ExpectDotOnScreen();
}

TEST_F(KnobSweep, RealKeysAndTheWheelCrossTheSeam) {
  knob->SetWrap();
  knob->EnableKeyboard();
  knob->EnableWheel();
  knob->SetStep(5, 20);
  PointAt(wxPoint(84, 84));
  sim.MouseClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  gui_test::Pump(450);
  knob->ChangeValue(98);
  sim.Char(WXK_UP);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetTurns() == 1; }));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 3);
  ExpectDotOnScreen();
  gui_test::TurnWheel(-1);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetTurns() == 0; }));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 98);
  ExpectDotOnScreen();
  EXPECT_EQ(Events(), 2);
}

TEST_F(KnobSweep, AShorterSweepWrapsAcrossItsGapUnderARealDrag) {
  ASSERT_TRUE(knob->SetArc(k270.min_angle, k270.max_angle));
  knob->SetWrap();
  knob->ChangeValue(90);
  wxPoint from = At(knob->GetAngle());
  PointAt(from);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  double swept = 0;
  // Clockwise by 60 degrees in steps of 10: past the maximum and across
  // the gap to the far side.
  for (int i = 1; i <= 6; ++i) {
    const wxPoint to =
        At(knob_geometry::AngleForValue(90, 0, 100, k270) + i * kPi / 18);
    swept += *knob_geometry::SweptAngle(84, 84, from.x, from.y, to.x, to.y);
    from = to;
    PointAt(to);
  }
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetTurns() == 1; }));
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_NEAR(Endless(), 90 + swept / k270.Span() * 100, 1e-6);
  // On the near side of the minimum, short of the middle.
  EXPECT_GT(knob->GetValue(), 0);
  EXPECT_LT(knob->GetValue(), 20);
  ExpectTied();
  ExpectDotOnScreen();
}

TEST_F(KnobSweep, LinearDragsReachTheEndsAfterTheirSensitivity) {
  knob->SetDragSensitivity(100);
  struct Case {
    Knob::DragMode mode;
    int dx, dy;  // one pixel's step
  };
  for (const Case& c :
       std::vector<Case>{{Knob::DragMode::Horizontal, 1, 0},
                         {Knob::DragMode::HorizontalVertical, 1, 0},
                         {Knob::DragMode::HorizontalVertical, 0, -1},
                         {Knob::DragMode::Vertical, 0, -1}}) {
    knob->SetDragMode(c.mode);
    knob->ChangeValue(0);
    const wxPoint start(84, 84);
    PointAt(start);
    gui_test::Pump(450);  // past the double-click time
    sim.MouseDown();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
    // Half the travel: half the range; all of it: the end.
    PointAt(start + wxPoint(50 * c.dx, 50 * c.dy));
    EXPECT_TRUE(gui_test::WaitFor(
        [&] { return std::fabs(knob->GetValue() - 50) < 1e-9; }, 1000))
        << knob->GetValue();
    PointAt(start + wxPoint(100 * c.dx, 100 * c.dy));
    EXPECT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 100; }))
        << knob->GetValue();
    EXPECT_EQ(knob->GetAngle(), knob->GetMaxAngle());
    sim.MouseUp();
    gui_test::Pump(60);
  }
  // Horizontal motion does not turn a vertical drag, nor vertical motion a
  // horizontal one.
  knob->SetDragMode(Knob::DragMode::Horizontal);
  knob->ChangeValue(30);
  PointAt(wxPoint(84, 84));
  gui_test::Pump(450);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  PointAt(wxPoint(84, 20));
  EXPECT_EQ(knob->GetValue(), 30);
  PointAt(wxPoint(64, 20));  // left turns down
  EXPECT_TRUE(gui_test::WaitFor(
      [&] { return std::fabs(knob->GetValue() - 10) < 1e-9; }, 1000));
  sim.MouseUp();
  gui_test::Pump(60);
}

TEST_F(KnobSweep, AQuickSecondPressGrabsTheKnobAgain) {
  knob->ChangeValue(50);
  const wxPoint top = At(kPi);
  PointAt(top);
  gui_test::Pump(450);
  // A click, then at once a press and a drag, as a user grabs a knob again.
  sim.MouseClick();
  gui_test::Pump(40);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  PointAt(At(3 * kPi / 2));
  ASSERT_TRUE(gui_test::WaitFor(
      [&] { return std::fabs(knob->GetValue() - 80) < 1; }, 1000))
      << knob->GetValue();
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  EXPECT_GT(Events(), 0);
  // With a default value the double-click keeps its meaning.
  knob->SetDefaultValue(20);
  // GTK makes a press within twice the double-click time of the last
  // double-click's first press a triple-click, which the toolkit drops.
  gui_test::WaitOutDoubleClick(600);
  PointAt(top);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 20; }))
      << knob->GetValue() << (knob->IsDragging() ? " dragging" : "");
  EXPECT_FALSE(knob->IsDragging());
}

}  // namespace
