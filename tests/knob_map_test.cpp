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

using knob_geometry::ValueMap;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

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

// A step or a page that SetStep ignores leaves its stepping as it was: on
// a logarithmic arc, a part of the arc; one it takes is in value units.
TEST(KnobMap, AnIgnoredStepLeavesTheSteppingAsItWas) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "steps");
  const double top = std::sqrt(20.0 * 20000);
  const double up = 20 * std::pow(1000.0, 0.51);   // a hundredth on
  const double page = 20 * std::pow(1000.0, 0.6);  // a tenth on
  struct Case {
    const char* name;
    double step, page;
    double after_up, after_page;
  };
  const Case cases[] = {
      {"not set", 0, 0, up, page},
      {"both ignored", kNaN, -1, up, page},
      {"both ignored, infinite and zero", kInf, 0, up, page},
      {"the step ignored, the page taken", -kInf, 5, up, top + 5},
      {"the step taken, the page ignored", 2, kNaN, top + 2, page},
      {"both taken", 2, 5, top + 2, top + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* knob = new Knob(frame, wxID_ANY, 20, 20, 20000, 20);
    ASSERT_TRUE(knob->SetLogarithmic());
    knob->EnableKeyboard();
    const double step = knob->GetStep(), page_step = knob->GetPageStep();
    if (c.step != 0 || c.page != 0) knob->SetStep(c.step, c.page);
    EXPECT_EQ(knob->GetStep(), c.step > 0 && c.step < kInf ? c.step : step);
    EXPECT_EQ(knob->GetPageStep(), c.page > 0 ? c.page : page_step);
    for (int key : {WXK_UP, WXK_PAGEUP}) {
      knob->ChangeValue(top);
      wxKeyEvent e(wxEVT_KEY_DOWN);
      e.m_keyCode = key;
      e.SetEventObject(knob);
      knob->GetEventHandler()->ProcessEvent(e);
      EXPECT_NEAR(knob->GetValue(), key == WXK_UP ? c.after_up : c.after_page,
                  1e-9)
          << (key == WXK_UP ? "Up" : "Page Up");
    }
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
