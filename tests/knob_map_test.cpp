// Logarithmic and mid-value maps: the arithmetic on its own, then knobs
// turned through them by code and by real keyboard, wheel and pointer input.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

using knob_geometry::MapPart;
using knob_geometry::MapValue;
using knob_geometry::ValueMap;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
const ValueMap kLog{ValueMap::Kind::Logarithmic, 1};

struct Range {
  const char* name;
  ValueMap map;
  double lo, hi;
};

std::vector<Range> Ranges() {
  return {
      {"linear", {}, 0, 100},
      {"log 20 Hz to 20 kHz", kLog, 20, 20000},
      {"log tiny", kLog, 1e-300, 1e300},
      {"gain, -12 dB at the top", *knob_geometry::MidValueMap(-12, -60, 12),
       -60, 12},
      {"voices, 4 at the top", *knob_geometry::MidValueMap(4, 1, 16), 1, 16}};
}

TEST(KnobMap, EndsAreExactRoundTripsCloseAndTheMapMonotone) {
  for (const Range& r : Ranges()) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(MapValue(r.map, 0, r.lo, r.hi), r.lo);
    EXPECT_EQ(MapValue(r.map, 1, r.lo, r.hi), r.hi);
    EXPECT_EQ(MapPart(r.map, r.lo, r.lo, r.hi), 0);
    EXPECT_EQ(MapPart(r.map, r.hi, r.lo, r.hi), 1);
    // Outside [0, 1] and NaN stay at the ends.
    EXPECT_EQ(MapValue(r.map, -1, r.lo, r.hi), r.lo);
    EXPECT_EQ(MapValue(r.map, 2, r.lo, r.hi), r.hi);
    EXPECT_EQ(MapValue(r.map, kNaN, r.lo, r.hi), r.lo);
    double previous = r.lo;
    for (int i = 1; i <= 4000; ++i) {
      const double p = i / 4000.0;
      const double v = MapValue(r.map, p, r.lo, r.hi);
      ASSERT_GE(v, previous) << "monotone at " << p;
      ASSERT_LE(v, r.hi);
      previous = v;
      // Value to part to value comes back within a few units in the last
      // place (of the value, or of the span for values near zero).
      const double back =
          MapValue(r.map, MapPart(r.map, v, r.lo, r.hi), r.lo, r.hi);
      const double ulp = std::max(std::fabs(v), (r.hi - r.lo) * 1e-3) *
                         std::numeric_limits<double>::epsilon();
      ASSERT_NEAR(back, v, 8 * ulp) << "at " << p;
    }
  }
  // The top of a 20 Hz to 20 kHz logarithmic arc: the geometric mean.
  EXPECT_NEAR(MapValue(kLog, 0.5, 20, 20000), std::sqrt(20.0 * 20000), 1e-9);
  EXPECT_NEAR(MapValue(*knob_geometry::MidValueMap(-12, -60, 12), 0.5, -60, 12),
              -12, 1e-12);
}

TEST(KnobMap, MidValuesOutsideTheRangeOrNotFiniteAreRefused) {
  for (double mid : {kNaN, kInf, -kInf, -60.0, 12.0, -61.0, 13.0, 1e308})
    EXPECT_FALSE(knob_geometry::MidValueMap(mid, -60, 12)) << mid;
  EXPECT_FALSE(knob_geometry::MidValueMap(0, -kInf, kInf));
  EXPECT_FALSE(knob_geometry::MidValueMap(0, -1e308, 1e308)) << "span";
  EXPECT_FALSE(knob_geometry::MidValueMap(0.5, 1, 0)) << "min above max";
  EXPECT_TRUE(knob_geometry::MidValueMap(50, 0, 100));
  EXPECT_DOUBLE_EQ(knob_geometry::MidValueMap(50, 0, 100)->exponent, 1);
}

// A shown knob in a frame, centre (84, 84), radius 60.
class KnobMapped : public ::testing::Test {
 protected:
  void Make(double value, double lo, double hi) {
    frame =
        new wxFrame(nullptr, wxID_ANY, "map", wxPoint(0, 0), wxSize(300, 300));
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, value, lo, hi, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ++delivered; });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    gui_test::DeliverQueued();
    delivered = 0;
  }
  void TearDown() override {
    sim.MouseUp();
    if (frame) frame->Destroy();
    gui_test::Pump(50);
  }
  void Type(int code) {
    sim.Char(code);
    gui_test::Pump(60);
  }
  // The value and the indicator stay tied through the knob's map, within a
  // few units in the last place.
  void ExpectTied() {
    const double v = knob->GetValue();
    EXPECT_NEAR(
        v,
        knob_geometry::MappedValue(knob->GetValueMap(), knob->GetAngle(),
                                   knob->GetMinValue(), knob->GetMaxValue()),
        8 * std::numeric_limits<double>::epsilon() *
            std::max(std::fabs(v), 1.0));
  }
  // A real press 50 pixels below the centre, which starts a drag.
  void PressBelowCentre() {
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x, c.y + 50);
    gui_test::Pump(60);
    sim.MouseDown();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  }
  // A click in the disc: the keyboard reaches the knob (and, under Wine,
  // the window).
  void Focus() {
    knob->EnableKeyboard();
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x, c.y + 30);
    gui_test::Pump(60);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    gui_test::WaitOutDoubleClick(600);  // no double-click with what follows
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  Knob* knob = nullptr;
  int delivered = 0;
};

TEST_F(KnobMapped, SettingAMapKeepsTheValueMovesTheIndicatorAndSendsNothing) {
  Make(632.4555320336759, 20, 20000);
  EXPECT_NEAR(knob->GetAngle(),
              knob_geometry::AngleForValue(632.4555, 20, 20000), 1e-6);
  ASSERT_TRUE(knob->SetLogarithmic());
  EXPECT_EQ(knob->GetValue(), 632.4555320336759);
  EXPECT_NEAR(knob->GetAngle(), M_PI, 1e-12) << "the top of the arc";
  ASSERT_TRUE(knob->SetMidValue(10000));
  EXPECT_EQ(knob->GetValue(), 632.4555320336759);
  knob->ChangeValue(10000);
  EXPECT_NEAR(knob->GetAngle(), M_PI, 1e-12);
  knob->SetLinear();
  EXPECT_DOUBLE_EQ(knob->GetAngle(),
                   knob_geometry::AngleForValue(10000, 20, 20000));
  gui_test::DeliverQueued();
  EXPECT_EQ(delivered, 0);
  // Refused maps change nothing.
  const double angle = knob->GetAngle();
  for (double mid : {kNaN, kInf, 20.0, 20000.0, 1e9})
    EXPECT_FALSE(knob->SetMidValue(mid)) << mid;
  EXPECT_TRUE(knob->GetValueMap().IsLinear());
  EXPECT_EQ(knob->GetAngle(), angle);
}

TEST(KnobMap, ALogarithmicMapNeedsARangeAboveZero) {
  struct Case {
    double lo, hi;
    bool taken;
  };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "log");
  for (const Case& c : std::vector<Case>{{0, 100, false},
                                         {-1, 10, false},
                                         {-10, -1, false},
                                         {5, 5, false},
                                         {10, 5, false},
                                         {1, kInf, false},
                                         {1e-300, 1e300, true},
                                         {20, 20000, true}}) {
    auto* knob = new Knob(frame, wxID_ANY, c.lo, c.lo, c.hi, 20);
    const double angle = knob->GetAngle();
    EXPECT_EQ(knob->SetLogarithmic(), c.taken) << c.lo << " to " << c.hi;
    EXPECT_EQ(knob->GetValueMap().kind == ValueMap::Kind::Logarithmic, c.taken);
    EXPECT_EQ(knob->GetAngle(), angle) << "at the minimum either way";
    knob->Destroy();
  }
  frame->Destroy();
  gui_test::Pump(20);
}

TEST_F(KnobMapped, FivePageUpsFromTheMinimumReachTheTopOfALogarithmicArc) {
  Make(20, 20, 20000);
  ASSERT_TRUE(knob->SetLogarithmic());
  Focus();
  for (int i = 0; i < 5; ++i) Type(WXK_PAGEUP);
  EXPECT_TRUE(gui_test::WaitFor([&] {
    return std::fabs(knob->GetValue() - 632.4555320336759) < 1e-9;
  })) << knob->GetValue();
  EXPECT_NEAR(knob->GetAngle(), M_PI, 1e-12);
  ExpectTied();
  gui_test::DeliverQueued();
  EXPECT_EQ(delivered, 5);
  // A step and a wheel notch are a hundredth of the arc.
  Type(WXK_UP);
  EXPECT_NEAR(knob->GetValue(), 20 * std::pow(1000.0, 0.51), 1e-9);
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  sim.MouseMove(c);
  gui_test::Pump(60);
  knob->EnableWheel();
  gui_test::TurnWheel(-2);
  EXPECT_TRUE(gui_test::WaitFor([&] {
    return std::fabs(knob->GetValue() - 20 * std::pow(1000.0, 0.49)) < 1e-9;
  })) << knob->GetValue();
  ExpectTied();
  // After SetStep, steps are value units again.
  knob->SetStep(1, 10);
  const double before = knob->GetValue();
  Type(WXK_UP);
  EXPECT_NEAR(knob->GetValue(), before + 1, 1e-9);
  Type(WXK_HOME);
  EXPECT_EQ(knob->GetValue(), 20);
  EXPECT_EQ(knob->GetAngle(), knob->GetMinAngle());
}

TEST_F(KnobMapped, AMidValueKnobStandsAtTheTopForItsMidValue) {
  Make(-60, -60, 12);
  ASSERT_TRUE(knob->SetMidValue(-12));
  knob->ChangeValue(-12);
  EXPECT_NEAR(knob->GetAngle(), M_PI, 1e-12);
  knob->ChangeValue(-60);
  EXPECT_EQ(knob->GetAngle(), knob->GetMinAngle());
  // A real drag from the bottom of the disc over the left to the top turns
  // the indicator by 180 degrees, from 30 to 210: past the top.
  Focus();
  PressBelowCentre();
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  for (const wxPoint& p :
       {wxPoint(-50, 50), wxPoint(-50, 0), wxPoint(0, -50)}) {
    sim.MouseMove(c + p);
    gui_test::Pump(60);
    ExpectTied();
  }
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_NEAR(knob->GetAngle(), 210 * M_PI / 180, 1e-9);
  EXPECT_GT(knob->GetValue(), -12) << "past the top is above the mid value";
  ExpectTied();
  // A page is a tenth of the arc: one back is the top again.
  Type(WXK_PAGEDOWN);
  EXPECT_NEAR(knob->GetValue(), -12, 1e-9);
  EXPECT_NEAR(knob->GetAngle(), M_PI, 1e-9);
  ExpectTied();
}

}  // namespace

namespace {

TEST(KnobDetents, SnapAndNextDetent) {
  using knob_geometry::NextDetent;
  using knob_geometry::SnapToDetent;
  struct Case {
    double v, q, lo, hi, snapped, up, down;
  };
  for (const Case& c :
       std::vector<Case>{{7.4, 1, 1, 16, 7, 8, 7},
                         {7.5, 1, 1, 16, 7, 8, 7},  // half way: the lower one
                         {7.6, 1, 1, 16, 8, 8, 7},
                         {8, 1, 1, 16, 8, 9, 7},
                         {16, 1, 1, 16, 16, 16, 15},
                         {1, 1, 1, 16, 1, 2, 1},
                         // 0 to 10 in threes: 0, 3, 6, 9 and the end, 10.
                         {9.6, 3, 0, 10, 10, 10, 9},
                         {10, 3, 0, 10, 10, 10, 9},
                         {9.4, 3, 0, 10, 9, 10, 9},
                         // An interval beyond the range: its ends.
                         {4, 50, 0, 10, 0, 10, 0},
                         {6, 50, 0, 10, 10, 10, 0},
                         // Off: any value as it is.
                         {4.2, 0, 0, 10, 4.2, 4.2, 4.2},
                         {4.2, -1, 0, 10, 4.2, 4.2, 4.2},
                         {4.2, kNaN, 0, 10, 4.2, 4.2, 4.2},
                         {4.2, kInf, 0, 10, 4.2, 4.2, 4.2},
                         // More detents than a double counts: as it is.
                         {4.2, 1e-300, 0, 10, 4.2, 4.2, 4.2}}) {
    SCOPED_TRACE(testing::Message() << c.v << " every " << c.q << " in ["
                                    << c.lo << ", " << c.hi << "]");
    EXPECT_DOUBLE_EQ(SnapToDetent(c.v, c.q, c.lo, c.hi), c.snapped);
    EXPECT_DOUBLE_EQ(NextDetent(c.v, true, c.q, c.lo, c.hi), c.up);
    EXPECT_DOUBLE_EQ(NextDetent(c.v, false, c.q, c.lo, c.hi), c.down);
  }
  // A fine grid that a double still counts.
  EXPECT_NEAR(SnapToDetent(0.123456, 1e-6, 0, 1), 0.123456, 1e-12);
  // Walked detent by detent, both ways: each stop is a detent that
  // SnapToDetent finds again exactly, even where rounding nudges it.
  struct Grid {
    double q, lo, hi;
  };
  for (const Grid& g : std::vector<Grid>{{2e300 / 7, -1e300, 1e300},
                                         {0.1, 0, 1},
                                         {1.0 / 3, -1, 1},
                                         {3, 0, 10}}) {
    SCOPED_TRACE(testing::Message()
                 << "every " << g.q << " in [" << g.lo << ", " << g.hi << "]");
    for (bool up : {true, false}) {
      double v = up ? g.lo : g.hi;
      for (int i = 0; i < 100 && v != (up ? g.hi : g.lo); ++i) {
        const double next = NextDetent(v, up, g.q, g.lo, g.hi);
        ASSERT_TRUE(up ? next > v : next < v) << v;
        ASSERT_EQ(SnapToDetent(next, g.q, g.lo, g.hi), next) << next;
        v = next;
      }
      EXPECT_EQ(v, up ? g.hi : g.lo);
    }
  }
}

TEST_F(KnobMapped, DetentsUnderASlowDragKeysAndTheWheel) {
  Make(1, 1, 16);
  knob->SetInterval(1);
  knob->SetInterval(-1);
  knob->SetInterval(kNaN);
  EXPECT_EQ(knob->GetInterval(), 1) << "ignored";
  // A slow real drag, a few pixels a motion along a circle of radius 50:
  // each motion turns far less than a detent (20 degrees), yet the knob
  // advances from detent to detent, and every value it shows is one.
  Focus();
  PressBelowCentre();
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  for (int degrees = 2; degrees <= 90; degrees += 2) {
    const double a = degrees * M_PI / 180;
    sim.MouseMove(c.x - static_cast<int>(std::lround(50 * std::sin(a))),
                  c.y + static_cast<int>(std::lround(50 * std::cos(a))));
    gui_test::Pump(30);
    ASSERT_EQ(knob->GetValue(), std::round(knob->GetValue()))
        << "on a detent after " << degrees << " degrees";
    ExpectTied();
  }
  sim.MouseUp();
  gui_test::Pump(60);
  // 90 degrees of 300 over 15 units: 4.5 units, to the detent 5 or 6.
  EXPECT_GE(knob->GetValue(), 5);
  EXPECT_LE(knob->GetValue(), 6);
  // Keys and notches move at least one detent, even with a tiny step.
  knob->SetStep(0.01, 0.1);
  const double v = knob->GetValue();
  Type(WXK_UP);
  EXPECT_EQ(knob->GetValue(), v + 1);
  Type(WXK_PAGEDOWN);
  EXPECT_EQ(knob->GetValue(), v);
  knob->EnableWheel();
  sim.MouseMove(c);
  gui_test::Pump(60);
  gui_test::TurnWheel(1);
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == v + 1; }));
  // Code sets any value; the next key goes on from its detent.
  knob->ChangeValue(3.3);
  EXPECT_EQ(knob->GetValue(), 3.3);
  Type(WXK_UP);
  EXPECT_EQ(knob->GetValue(), 4);
  Type(WXK_END);
  EXPECT_EQ(knob->GetValue(), 16);
  knob->SetInterval(0);
  Type(WXK_DOWN);
  EXPECT_NEAR(knob->GetValue(), 15.99, 1e-9) << "detents off";
}

// A key, a notch, code or a map change that moves the knob in mid-drag:
// the drag goes on from where the knob then stands, so that a motion of a
// pixel, less than a detent, leaves it there.
TEST_F(KnobMapped, WithDetentsTheDragGoesOnFromWhereOtherChangesLeaveTheKnob) {
  struct Case {
    const char* what;
    std::function<void()> change;
    double value;
  };
  const std::vector<Case> cases{
      {"End", [&] { Type(WXK_END); }, 100},
      {"a notch up", [&] { gui_test::TurnWheel(1); }, 60},
      {"ChangeValue", [&] { knob->ChangeValue(80); }, 80},
      {"a mid-value map", [&] { ASSERT_TRUE(knob->SetMidValue(20)); }, 50}};
  Make(50, 0, 100);
  knob->SetInterval(10);
  knob->EnableWheel();
  Focus();
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    knob->SetLinear();
    knob->ChangeValue(50);
    PressBelowCentre();
    k.change();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == k.value; }));
    const double angle = knob->GetAngle();
    if (std::string(k.what) == "a mid-value map") {
      ASSERT_NE(angle, knob_geometry::AngleForValue(50, 0, 100));
    }
    // One pixel sideways, then one back: about a degree each.
    sim.MouseMove(c.x + 1, c.y + 50);
    gui_test::Pump(60);
    sim.MouseMove(c.x, c.y + 50);
    gui_test::Pump(60);
    EXPECT_EQ(knob->GetValue(), k.value) << "the drag undid the change";
    EXPECT_EQ(knob->GetAngle(), angle);
    sim.MouseUp();
    gui_test::WaitOutDoubleClick(600);
  }
  // After the map case the knob stands at 50 under the mid-value map; a
  // real turn from there moves detent by detent.
  PressBelowCentre();
  sim.MouseMove(c.x + 50, c.y);
  gui_test::Pump(60);
  EXPECT_LT(knob->GetValue(), 50);
  EXPECT_EQ(knob->GetValue(), std::round(knob->GetValue() / 10) * 10);
  sim.MouseUp();
}

// A reset and an assistive client's setting land on the detent nearest to
// the value asked for, every time, not one detent towards it.
TEST_F(KnobMapped, TheResetAndAnAssistiveSettingTakeTheNearestDetent) {
  Make(50, 0, 100);
  knob->SetInterval(10);
  knob->SetDefaultValue(52);
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  // GTK takes a press within twice the double-click time of a double
  // click's first press for a triple click: the resets wait that out.
  const auto reset = [&] {
    sim.MouseMove(c.x, c.y + 30);
    gui_test::WaitOutDoubleClick(600);
    sim.MouseDblClick();
    gui_test::Pump(100);
  };
  for (double from : {50.0, 70.0, 40.0, 50.0, 50.0}) {
    SCOPED_TRACE(from);
    knob->ChangeValue(from);
    reset();
    EXPECT_EQ(knob->GetValue(), 50);
    ExpectTied();
  }
#ifdef __WXGTK__
  // The accessible's setter, which the AT-SPI bridge calls for a client.
  AtkObject* accessible = gtk_widget_get_accessible(knob->GetHandle());
  ASSERT_TRUE(ATK_IS_VALUE(accessible));
  struct Setting {
    double asked, value;
  };
  for (const Setting& s : std::vector<Setting>{
           {50.5, 50}, {54.9, 50}, {55.1, 60}, {-3, 0}, {98, 100}, {44, 40}}) {
    SCOPED_TRACE(s.asked);
    knob->ChangeValue(50);
    atk_value_set_value(ATK_VALUE(accessible), s.asked);
    EXPECT_EQ(knob->GetValue(), s.value);
    ExpectTied();
  }
#endif
}

}  // namespace
