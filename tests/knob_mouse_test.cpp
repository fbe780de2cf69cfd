// Turning the knob with the mouse: the geometry on its own, then mouse
// events through the toolkit's dispatch on a real window, then real pointer
// input through the X server on the real frame.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cframe.h"
#include "gui_test.h"
#include "knob.h"

namespace {

// Angles are compared in radians, so the tables give degrees and scale by this.
constexpr double kDeg = M_PI / 180;
// The int extremes make the differences and squares in IsInside overflow if they are computed in
// int.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Centre (84, 84), radius 60, with the rim inclusive. (84, 144) is exactly 60 away and inside,
// (84, 145) is 61 and outside. (126, 126) gives 42² + 42² = 3528 ≤ 3600, inside, and (127, 127)
// gives 3698, outside.
TEST(KnobGeometry, PressHitTest) {
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{84, 144, true},
                                         {84, 145, false},
                                         {126, 126, true},
                                         {127, 127, false},
                                         {84, 84, true},
                                         {24, 84, true},
                                         {23, 84, false},
                                         {kIntMax, kIntMax, false},
                                         {kIntMin, kIntMin, false},
                                         {kIntMin, 84, false}})
    EXPECT_EQ(knob_geometry::IsInside(84, 84, 60, c.x, c.y), c.inside)
        << c.x << "," << c.y;
  // Squares beyond 32 bits: a radius of a million, pointers far away.
  const int r = Knob::kMaxRadius;
  // With r = 1,000,000, r² = 10¹². 707106² · 2 = 999,997,790,472 lies inside, while 707107² · 2 =
  // 1,000,000,618,898 lies outside.
  EXPECT_TRUE(knob_geometry::IsInside(0, 0, r, 0, r));
  EXPECT_FALSE(knob_geometry::IsInside(0, 0, r, 0, r + 1));
  EXPECT_TRUE(knob_geometry::IsInside(0, 0, r, 707106, 707106));
  EXPECT_FALSE(knob_geometry::IsInside(0, 0, r, 707107, 707107));
  // Any int radius, even the most negative.
  EXPECT_TRUE(knob_geometry::IsInside(0, 0, kIntMin, kIntMax, 0));
  // A point exactly on a kIntMax rim counts as inside; the diagonal point, √2 times as far, does
  // not.
  EXPECT_TRUE(knob_geometry::IsInside(0, 0, kIntMax, 0, kIntMax));
  EXPECT_FALSE(knob_geometry::IsInside(0, 0, kIntMax, kIntMax, kIntMax));
}

// A shown knob with its centre at (84, 84), radius 60, range 0 to 100 and
// value 0, driven by mouse events through the toolkit's dispatch.
class KnobMouse : public ::testing::Test {
 protected:
  // Knob update events reach the frame, where they are only counted, so Send can tell whether a
  // mouse event queued one.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "mouse", wxPoint(0, 0),
                        wxSize(300, 300));
    panel = new wxPanel(frame);
    frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
                [this](wxCommandEvent&) { ++delivered; });
    frame->Show();
    ResetKnob();
  }
  // A new knob at 30 degrees, idle, shown and painted.
  void ResetKnob() {
    if (knob) knob->Destroy();
    // Size 168 puts the centre at (84, 84), which all the coordinates below rely on.
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168), wxBORDER_NONE));
    // A new knob may reuse the address of the one just destroyed.
    const int paints = gui_test::PaintCount(knob);
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > paints; }));
    // Events queued while the knob was created and painted are drained and forgotten, so each test
    // starts from zero.
    gui_test::DeliverQueued();
    delivered = 0;
  }
  void TearDown() override {
    frame->Destroy();
    // Drains what the destroyed windows left queued, so it cannot reach the next test.
    gui_test::DeliverQueued();
  }

  struct Outcome {
    bool queued;
    bool repainted;
  };
  // Dispatches one mouse event to the knob; tells whether it queued an event
  // (delivered only afterwards) and whether the knob repainted before the
  // dispatch returned.
  Outcome Send(wxEventType type, int x, int y) {
    // A paint counted before the dispatch returns means the knob repainted synchronously. The
    // update event, by contrast, must arrive only through DeliverQueued, and at most once per
    // mouse event.
    const int paints = gui_test::PaintCount(knob);
    EXPECT_TRUE(gui_test::SendMouse(knob, type, x, y));
    const bool repainted = gui_test::PaintCount(knob) > paints;
    EXPECT_EQ(delivered, 0) << "events are queued, never sent";
    gui_test::DeliverQueued();
    const int count = delivered;
    delivered = 0;
    EXPECT_LE(count, 1);
    return {count == 1, repainted};
  }
  Outcome Press(int x, int y) { return Send(wxEVT_LEFT_DOWN, x, y); }
  Outcome Move(int x, int y) { return Send(wxEVT_MOTION, x, y); }
  Outcome Release(int x, int y) { return Send(wxEVT_LEFT_UP, x, y); }

  // Angle to 1e-12 radians, value to 1e-6. The arc runs from 30 to 330 degrees, so value =
  // (degrees - 30) / 3.
  void ExpectAt(double degrees, double value) {
    EXPECT_NEAR(knob->GetAngle(), degrees * kDeg, 1e-12);
    EXPECT_NEAR(knob->GetValue(), value, 1e-6);
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
  int delivered = 0;
};

// Each move adds the signed angle between the previous and the new pointer vector from the centre.
// Bottom to lower left is +45, so 30 becomes 75 and the value 15. At (144, 144) the sum 345 is
// clamped to 330. The further +45 changes nothing, and the next -90 counts from the clamped 330,
// giving 240.
TEST_F(KnobMouse, OneDragRowByRow) {
  enum Kind { kPress, kMove, kRelease };
  struct Row {
    Kind kind;
    int x, y;
    double degrees, value;
    bool queued_and_repainted;
  };
  const std::vector<Row> rows{
      {kPress, 84, 144, 30, 0, false},   {kMove, 24, 144, 75, 15, true},
      {kMove, 24, 84, 120, 30, true},    {kMove, 84, 24, 210, 60, true},
      {kMove, 144, 84, 300, 90, true},   {kMove, 144, 144, 330, 100, true},
      {kMove, 84, 144, 330, 100, false}, {kMove, 144, 84, 240, 70, true},
      {kMove, 84, 24, 150, 40, true},    {kRelease, 84, 24, 150, 40, false},
      {kMove, 24, 84, 150, 40, false}};
  // A row either both queues an event and repaints, or does neither. Presses, releases and turns
  // held at an end do neither.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    const Row& r = rows[i];
    const Outcome o = r.kind == kPress  ? Press(r.x, r.y)
                      : r.kind == kMove ? Move(r.x, r.y)
                                        : Release(r.x, r.y);
    ExpectAt(r.degrees, r.value);
    EXPECT_EQ(o.queued, r.queued_and_repainted);
    EXPECT_EQ(o.repainted, r.queued_and_repainted);
  }
}

// The turns add 45 + 45 + 90 + 90 + 45 = 315, so 30 would reach 345. The clamp must land exactly
// on the maximum, hence EXPECT_EQ.
TEST_F(KnobMouse, StopsExactlyAtTheEnds) {
  Press(84, 144);
  for (auto [x, y] : std::vector<std::pair<int, int>>{
           {24, 144}, {24, 84}, {84, 24}, {144, 84}, {144, 144}})
    Move(x, y);
  EXPECT_EQ(knob->GetAngle(), knob->GetMaxAngle());
  EXPECT_EQ(knob->GetValue(), 100.0);
}

TEST_F(KnobMouse, BoundaryPresses) {
  struct Case {
    int x, y;
    bool starts;
  };
  for (const Case& c : std::vector<Case>{{84, 144, true},
                                         {84, 145, false},
                                         {126, 126, true},
                                         {127, 127, false}}) {
    // Ending any drag first lets each press be judged on its own.
    Release(0, 0);
    // Even a press that starts a drag leaves the value alone, queues nothing and repaints nothing.
    const Outcome o = Press(c.x, c.y);
    EXPECT_EQ(knob->IsDragging(), c.starts) << c.x << "," << c.y;
    EXPECT_FALSE(o.queued);
    EXPECT_FALSE(o.repainted);
    ExpectAt(30, 0);
  }
  // After the refused press, motion does nothing.
  Release(0, 0);
  // 61 pixels from the centre, just beyond the rim, so no drag starts and the 90-degree motion
  // after it is ignored.
  Press(84, 145);
  const Outcome o = Move(24, 84);
  EXPECT_FALSE(o.queued || o.repainted);
  ExpectAt(30, 0);
}

// Bottom to lower right is -45, which would put 30 at -15. Clamped at the minimum, nothing
// changes, so no event or repaint is allowed.
TEST_F(KnobMouse, CounterClockwiseFromTheStartDoesNothingAtAll) {
  Press(84, 144);
  const Outcome o = Move(144, 144);
  EXPECT_FALSE(o.queued);
  EXPECT_FALSE(o.repainted);
  EXPECT_EQ(knob->GetAngle(), knob->GetMinAngle());
  EXPECT_EQ(knob->GetValue(), 0.0);
}

TEST_F(KnobMouse, SequencesEndWhereTheTurnsSay) {
  enum Kind { kPress, kMove, kRelease };
  struct Step {
    Kind kind;
    int x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    double degrees, value;
  };
  // "Onto the centre" turns 75 then 120. The zero vector at the centre counts nothing and becomes
  // the reference, as does the move off it. Only the last +45 counts, giving 165. "Press inside"
  // resets the reference to the bottom, so the move to the left adds +90 to 75.
  const std::vector<Case> cases{
      // Opposite vectors have cross 0: the half turn is not counted, but the
      // point becomes the next reference.
      {"across the centre",
       {{kPress, 84, 144},
        {kMove, 24, 144},
        {kMove, 24, 84},
        {kMove, 144, 84},
        {kMove, 144, 144}},
       165,
       45},
      {"onto the centre",
       {{kPress, 84, 144},
        {kMove, 24, 144},
        {kMove, 24, 84},
        {kMove, 84, 84},
        {kMove, 84, 24},
        {kMove, 144, 24}},
       165,
       45},
      {"press inside re-anchors",
       {{kPress, 84, 144},
        {kMove, 24, 144},
        {kPress, 84, 144},
        {kMove, 24, 84}},
       165,
       45},
      {"press outside keeps the drag and its reference",
       {{kPress, 84, 144}, {kMove, 24, 144}, {kPress, 5, 5}, {kMove, 24, 84}},
       120,
       30},
      {"hovering while idle moves no reference",
       {{kMove, 24, 84}, {kPress, 84, 144}, {kMove, 24, 144}},
       75,
       15},
      {"a press outside starts nothing",
       {{kPress, 84, 145}, {kMove, 24, 84}, {kMove, 84, 24}},
       30,
       0},
      {"two releases while idle",
       {{kRelease, 84, 84}, {kRelease, 84, 84}, {kMove, 24, 84}},
       30,
       0},
      {"release ends the drag",
       {{kPress, 84, 144},
        {kMove, 24, 144},
        {kRelease, 24, 144},
        {kMove, 24, 84}},
       75,
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh knob per case, so no drag or reference carries over.
    ResetKnob();
    for (const Step& s : c.steps) {
      if (s.kind == kPress) Press(s.x, s.y);
      if (s.kind == kMove) Move(s.x, s.y);
      if (s.kind == kRelease) Release(s.x, s.y);
    }
    ExpectAt(c.degrees, c.value);
  }
}

// Sent straight to the handler: a motion flagged with no button down still turns while a drag is
// on. Bottom to left is +90, so the knob reaches 120 degrees and a value of 30.
TEST_F(KnobMouse, MotionWhileDraggingTurnsWithNoButtonHeld) {
  Press(84, 144);
  wxMouseEvent e(wxEVT_MOTION);
  e.SetPosition(wxPoint(24, 84));
  e.SetLeftDown(false);
  e.SetEventObject(knob);
  knob->GetEventHandler()->ProcessEvent(e);
  ExpectAt(120, 30);
}

// Real pointer input through the X server on the program's own frame.
class FramePointer : public ::testing::Test {
 protected:
  // The program's own frame, whose text control shows the value with six decimals and a newline.
  // Waiting for "0.000000\n" ensures the frame has shown its first value.
  void SetUp() override {
    frame = new cFrame(nullptr, wxID_ANY, wxEmptyString);
    frame->Show();
    knob = frame->GetKnob();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    ASSERT_TRUE(gui_test::WaitFor(
        [&] { return frame->GetTextCtrl()->GetValue() == "0.000000\n"; }));
    centre = knob->ClientToScreen(knob->GetCentre());
  }
  void TearDown() override {
    // Releases the simulated button even when a test stopped mid-drag, so the next test starts
    // with it up.
    sim.MouseUp();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // Offsets are screen pixels from the knob's centre. The pump gives the server's events time to
  // arrive.
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }

  wxUIActionSimulator sim;
  cFrame* frame = nullptr;
  Knob* knob = nullptr;
  wxPoint centre;
};

// 60 pixels below, beside and left of the centre is a quarter turn, 30 + 90 = 120 degrees. That is
// 30 in value, which the frame's text must show.
TEST_F(FramePointer, DragFromTheBottomThroughLowerLeftToLeftShows30) {
  MoveTo(0, 60);
  sim.MouseDown();
  gui_test::Pump(60);
  ASSERT_TRUE(knob->IsDragging());
  MoveTo(-60, 60);
  MoveTo(-60, 0);
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  ASSERT_TRUE(gui_test::WaitFor([&] {
    return frame->GetTextCtrl()->GetValue() == "30.000000\n";
  })) << frame->GetTextCtrl()->GetValue();
  EXPECT_NEAR(knob->GetAngle(), 120 * kDeg, 1e-12);
}

TEST_F(FramePointer, ReleaseOutsideTheKnobWindowEndsTheDrag) {
  MoveTo(0, 60);
  sim.MouseDown();
  gui_test::Pump(60);
  ASSERT_TRUE(knob->IsDragging());
  MoveTo(-60, 0);  // 120 degrees
  // Far outside the knob's window, beyond the frame too, then release.
  MoveTo(400, 400);
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }))
      << "the release outside reaches the knob";
  // After the release, pointer motion that would turn the knob must leave the angle and value
  // exactly as they were.
  const double angle = knob->GetAngle();
  const double value = knob->GetValue();
  MoveTo(0, -60);
  MoveTo(60, 0);
  gui_test::Pump(100);
  EXPECT_EQ(knob->GetAngle(), angle);
  EXPECT_EQ(knob->GetValue(), value);
}

}  // namespace
