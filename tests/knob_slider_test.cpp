// wxSlider's names on the knob (SetRange, SetMin, SetMax, the line and page
// sizes), checked as wx's own slider tests check a slider, on a plain knob
// and on an inverse one; then the inverse knob on the screen, turned by
// real input, in every art, switched at run time and read from XRC.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
const double kNaN = std::nan("");
constexpr int kDoubleClickMs = 600;

// The angle of `value` of [lo, hi] on the default sweep, plain or inverse.
double AngleOf(double value, double lo, double hi, bool inverse) {
  const double part = (value - lo) / (hi - lo);
  return knob_geometry::kMinAngle +
         (inverse ? 1 - part : part) *
             (knob_geometry::kMaxAngle - knob_geometry::kMinAngle);
}

// Saves `image` for a person to look at when KNOB_SHOTS names a folder.
void Keep(const wxImage& image, const std::string& name) {
  if (const char* dir = std::getenv("KNOB_SHOTS"))
    image.SaveFile(std::string(dir) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
}

// A shown knob of radius 60 centred at (84, 84), on 0..100 at 50, with
// keyboard, wheel and typed values, of the style the parameter gives; a
// click in its disc has given it the keyboard.
class KnobSlider : public ::testing::TestWithParam<long> {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "slider", wxPoint(0, 0),
                        wxSize(420, 320));
    panel = new wxPanel(frame);
    knob = new Knob(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                    wxSize(168, 168), GetParam());
    box = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(250, 10));
    log.Listen(frame);
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    knob->EnableKeyboard();
    knob->EnableWheel();
    knob->EnableTextEntry();
    centre = knob->ClientToScreen(knob->GetCentre());
    MoveTo(0, 30);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    gui_test::Pump(kDoubleClickMs);
    Seen();
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Destroy();
    gui_test::Pump(50);
    gui_test::DeliverQueued();
  }

  bool Inverse() const { return (GetParam() & KNOB_INVERSE) != 0; }
  // The value's change of a clockwise turn that changes a plain knob's
  // value by `d`.
  double Clockwise(double d) const { return Inverse() ? -d : d; }
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }
  void Type(int code) {
    sim.Char(code);
    gui_test::Pump(80);
  }
  std::string Seen() { return log.Take(); }
  // The indicator stands where the value is drawn, on the screen too.
  void ExpectDrawnAt(double value, double lo, double hi) {
    EXPECT_NEAR(knob->GetAngle(), AngleOf(value, lo, hi, Inverse()), 1e-9);
    knob->Update();
    gui_test::Pump(80);
    EXPECT_TRUE(gui_test::DotOnScreen(
        knob, knob_geometry::IndicatorBox(84, 84, 60, knob->GetAngle())));
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
  wxTextCtrl* box = nullptr;
  wxPoint centre;
  GestureLog log;
};

// wx's Range: a range change keeps the value, negative ranges hold; and
// the knob's answers to bad ranges.
TEST_P(KnobSlider, ARangeChangeKeepsTheValueAndBadRangesAreRefused) {
  EXPECT_EQ(knob->GetMin(), 0);
  EXPECT_EQ(knob->GetMax(), 100);
  knob->ChangeValue(17);
  knob->SetOrigin(30);
  knob->SetDefaultValue(90);
  ASSERT_TRUE(knob->SetRange(0, 200));
  EXPECT_EQ(knob->GetValue(), 17);
  EXPECT_EQ(knob->GetOrigin(), 30);
  EXPECT_EQ(knob->GetDefaultValue(), 90);
  EXPECT_EQ(knob->GetMin(), 0);
  EXPECT_EQ(knob->GetMax(), 200);
  ExpectDrawnAt(17, 0, 200);
  ASSERT_TRUE(knob->SetRange(-50, 0));
  EXPECT_EQ(knob->GetMin(), -50);
  EXPECT_EQ(knob->GetMax(), 0);
  EXPECT_EQ(knob->GetMinValue(), -50);
  EXPECT_EQ(knob->GetMaxValue(), 0);
  EXPECT_EQ(knob->GetValue(), 0) << "brought into the new range";
  EXPECT_EQ(knob->GetOrigin(), 0) << "and the origin";
  EXPECT_EQ(knob->GetDefaultValue(), 0) << "and the default value";
  ExpectDrawnAt(0, -50, 0);
  // The range's texts stand at the arc's ends: the minimum's at the
  // start of a plain knob, at the end of an inverse one.
  EXPECT_EQ(knob->GetPaint().min_text, Inverse() ? "0" : "-50");
  EXPECT_EQ(knob->GetPaint().max_text, Inverse() ? "-50" : "0");
  EXPECT_EQ(Seen(), "") << "a range change from code sends nothing";

  // Refused ranges change nothing at all.
  const double angle = knob->GetAngle();
  struct Bad {
    double lo, hi;
  };
  for (const Bad& b : std::vector<Bad>{{kNaN, 1},
                                       {-1, kNaN},
                                       {kNaN, kNaN},
                                       {10, -10},
                                       {-kMaxDouble, kMaxDouble},
                                       {-kInf, 0},
                                       {0, kInf}}) {
    EXPECT_FALSE(knob->SetRange(b.lo, b.hi)) << b.lo << " " << b.hi;
    EXPECT_EQ(knob->GetMin(), -50);
    EXPECT_EQ(knob->GetMax(), 0);
    EXPECT_EQ(knob->GetValue(), 0);
    EXPECT_EQ(knob->GetAngle(), angle);
  }
  EXPECT_FALSE(knob->SetMin(10)) << "above the maximum";
  EXPECT_FALSE(knob->SetMax(-60)) << "below the minimum";
  EXPECT_FALSE(knob->SetMin(kNaN));
  EXPECT_EQ(knob->GetMin(), -50);
  // Equal ends: a knob fixed at its one value, which no key moves.
  ASSERT_TRUE(knob->SetRange(-5, -5));
  EXPECT_EQ(knob->GetValue(), -5);
  EXPECT_EQ(knob->GetAngle(), knob_geometry::kMinAngle);
  Type(WXK_UP);
  Type(WXK_END);
  EXPECT_EQ(knob->GetValue(), -5);
  // The ends one by one: each keeps the other.
  ASSERT_TRUE(knob->SetMax(95));
  ASSERT_TRUE(knob->SetMin(-5 - 100));
  EXPECT_EQ(knob->GetMin(), -105);
  EXPECT_EQ(knob->GetMax(), 95);
  EXPECT_EQ(knob->GetValue(), -5);
  ExpectDrawnAt(-5, -105, 95);
  EXPECT_EQ(Seen(), "");
  // The default step follows the new range: Up, a hundredth of it, turns
  // clockwise.
  Type(WXK_UP);
  EXPECT_DOUBLE_EQ(knob->GetValue(), -5 + Clockwise(2));
  EXPECT_EQ(Seen(), "BUE");
}

// wx's LinePageSize and EvtSlider: the sizes take effect on the keys, each
// key one change.
TEST_P(KnobSlider, TheLineAndPageSizesTakeEffectOnTheKeys) {
  knob->SetPageSize(20);
  EXPECT_EQ(knob->GetPageSize(), 20);
  EXPECT_EQ(knob->GetLineSize(), 1) << "the default step stays";
  const double angle = knob->GetAngle();
  Type(WXK_PAGEUP);
  EXPECT_EQ(knob->GetValue(), 50 + Clockwise(20));
  EXPECT_GT(knob->GetAngle(), angle) << "Page Up turns clockwise";
  knob->SetLineSize(2);
  EXPECT_EQ(knob->GetLineSize(), 2);
  EXPECT_EQ(knob->GetPageSize(), 20) << "the page stays";
  Type(WXK_UP);
  EXPECT_EQ(knob->GetValue(), 50 + Clockwise(22));
  ExpectDrawnAt(50 + Clockwise(22), 0, 100);
  Type(WXK_DOWN);
  Type(WXK_PAGEDOWN);
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(Seen(), "BUEBUEBUEBUE") << "one edit, one update per key";
  // Sizes that are no finite positive numbers are ignored.
  knob->SetLineSize(0);
  knob->SetLineSize(kNaN);
  knob->SetPageSize(-3);
  knob->SetPageSize(kInf);
  EXPECT_EQ(knob->GetLineSize(), 2);
  EXPECT_EQ(knob->GetPageSize(), 20);
  // They survive a range change; Home and End go to the arc's ends.
  ASSERT_TRUE(knob->SetRange(0, 1000));
  Type(WXK_PAGEUP);
  EXPECT_EQ(knob->GetValue(), 50 + Clockwise(20));
  Type(WXK_HOME);
  EXPECT_EQ(knob->GetValue(), Inverse() ? 1000 : 0);
  EXPECT_EQ(knob->GetAngle(), knob_geometry::kMinAngle);
  Type(WXK_END);
  EXPECT_EQ(knob->GetValue(), Inverse() ? 0 : 1000);
  EXPECT_EQ(knob->GetAngle(), knob_geometry::kMaxAngle);
}

// wx's Thumb: a drag of the thumb makes one tracked edit; the knob turns
// the way it is drawn, by the drag and by the wheel.
TEST_P(KnobSlider, ADragIsOneEditAndTurnsAsDrawnAndSoDoesTheWheel) {
  MoveTo(0, -50);  // the top: 50
  sim.MouseDown();
  gui_test::Pump(60);
  for (int a = 185; a <= 270; a += 5)
    MoveTo(static_cast<int>(std::lround(-50 * std::sin(a * kDeg))),
           static_cast<int>(std::lround(50 * std::cos(a * kDeg))));
  gui_test::Pump(100);
  sim.MouseUp();
  gui_test::Pump(100);
  // A quarter turn clockwise is 30 of the range's 100 on a 300-degree arc.
  EXPECT_NEAR(knob->GetValue(), 50 + Clockwise(30), 1);
  ExpectDrawnAt(knob->GetValue(), 0, 100);
  const std::string seen = Seen();
  EXPECT_EQ(seen.front(), 'B');
  EXPECT_EQ(seen.back(), 'E');
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'B'), 1) << seen;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'E'), 1) << seen;
  EXPECT_GE(std::count(seen.begin(), seen.end(), 'U'), 3) << seen;
  // Two notches up turn clockwise by two steps.
  const double before = knob->GetValue();
  gui_test::TurnWheel(2);
  ASSERT_TRUE(gui_test::WaitFor([&] {
    return std::fabs(knob->GetValue() - (before + Clockwise(2))) < 1e-9;
  })) << before
      << " to " << knob->GetValue();
  EXPECT_EQ(Seen(), "BUEBUE");
}

TEST_P(KnobSlider, ARangeChangeMidDragLetsTheDragGoOnFromTheNewPlace) {
  MoveTo(0, -50);
  sim.MouseDown();
  gui_test::Pump(60);
  for (int a = 190; a <= 270; a += 10)
    MoveTo(static_cast<int>(std::lround(-50 * std::sin(a * kDeg))),
           static_cast<int>(std::lround(50 * std::cos(a * kDeg))));
  gui_test::Pump(100);
  ASSERT_TRUE(knob->IsDragging());
  EXPECT_NEAR(knob->GetValue(), 50 + Clockwise(30), 1);
  ASSERT_TRUE(knob->SetRange(0, 50));
  EXPECT_TRUE(knob->IsDragging());
  const double there = std::min(knob->GetValue(), 50.0);
  EXPECT_NEAR(knob->GetValue(), Inverse() ? 20 : 50, 1);
  ExpectDrawnAt(knob->GetValue(), 0, 50);
  // Back to the top, a quarter turn counter-clockwise: 15 of the new range
  // from where the knob stood, without a jump.
  for (int a = 260; a >= 180; a -= 10)
    MoveTo(static_cast<int>(std::lround(-50 * std::sin(a * kDeg))),
           static_cast<int>(std::lround(50 * std::cos(a * kDeg))));
  gui_test::Pump(100);
  sim.MouseUp();
  gui_test::Pump(100);
  EXPECT_NEAR(knob->GetValue(), there - Clockwise(15), 1);
  const std::string seen = Seen();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'B'), 1) << seen;
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'E'), 1) << seen;
  EXPECT_EQ(seen.back(), 'E');
}

TEST_P(KnobSlider, ARangeChangeWithTheEditorOpenTakesTheTextIntoTheNewRange) {
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  ASSERT_TRUE(knob->SetRange(0, 10));
  EXPECT_TRUE(knob->IsEditing()) << "the editor stays open";
  EXPECT_EQ(knob->GetValue(), 10);
  EXPECT_EQ(Seen(), "");
  sim.Text("7");
  gui_test::Pump(100);
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 7);
  ExpectDrawnAt(7, 0, 10);
  EXPECT_EQ(Seen(), "BUE");
  // A number beyond the new range is brought into it.
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  sim.Text("75");
  gui_test::Pump(100);
  ASSERT_TRUE(knob->SetRange(0, 40));
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 40);
  ExpectDrawnAt(40, 0, 40);
  EXPECT_EQ(Seen(), "BUE");
}

INSTANTIATE_TEST_SUITE_P(PlainAndInverse, KnobSlider,
                         ::testing::Values(0L, long{KNOB_INVERSE}),
                         [](const ::testing::TestParamInfo<long>& info) {
                           return info.param ? "Inverse" : "Plain";
                         });

// ---------------------------------------------------------------------------
// The inverse knob's picture
// ---------------------------------------------------------------------------

int Distance(const wxColour& a, const wxColour& b) {
  return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
         std::abs(a.Blue() - b.Blue());
}

class KnobInverseScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "inverse", wxPoint(0, 0),
                        wxSize(420, 320));
    panel = new wxPanel(frame);
    frame->Show();
    gui_test::Pump(100);
  }
  void TearDown() override {
    frame->Destroy();
    gui_test::Pump(50);
    gui_test::DeliverQueued();
  }
  // A knob of radius 60; in a window of 168 pixels it is centred at
  // (84, 84).
  Knob* Make(double value, double lo, double hi, long style,
             const wxSize& size = wxSize(168, 168)) {
    if (knob) knob->Destroy();
    knob = new Knob(panel, wxID_ANY, value, lo, hi, 60, wxPoint(0, 0), size,
                    style);
    knob->Refresh();
    knob->Update();
    gui_test::Pump(120);
    return knob;
  }
  void Settle() {
    knob->Refresh();
    knob->Update();
    gui_test::Pump(120);
  }
  wxImage Shot() {
    Settle();
    return gui_test::GrabScreen(knob->GetScreenRect());
  }
  // The colour on the screen at `r` and `degrees` from the centre.
  wxColour Polar(const wxImage& image, double r, double degrees) const {
    const wxPoint c = knob->GetCentre();
    const int x = static_cast<int>(c.x - r * std::sin(degrees * kDeg) + 0.5);
    const int y = static_cast<int>(c.y + r * std::cos(degrees * kDeg) + 0.5);
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y),
                    image.GetBlue(x, y));
  }
  // The ring of the arc art read from 30 to 330 degrees: 'v' the value
  // arc, 't' the track, '?' neither.
  std::string Ring(const wxImage& image, const wxColour& value,
                   const wxColour& track) const {
    std::string seen;
    for (int d = 30; d <= 330; ++d) {
      const wxColour c = Polar(image, 54, d);
      seen += Distance(c, value) < 60   ? 'v'
              : Distance(c, track) < 60 ? 't'
                                        : '?';
    }
    return seen;
  }
  // Whether the ring reads the value arc from `from` to `to` degrees and
  // the track elsewhere, with a degree and a half of leeway at each edge.
  static bool Matches(const std::string& seen, double from, double to) {
    for (int d = 32; d <= 328; ++d) {
      const char c = seen[d - 30];
      if (d > from + 1.5 && d < to - 1.5 && c != 'v') return false;
      if ((d < from - 1.5 || d > to + 1.5) && c != 't') return false;
    }
    return true;
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
};

TEST_F(KnobInverseScreen, TheClassicDotStandsAtTheMirroredAngle) {
  struct Case {
    double value;
    double degrees;  // where an inverse knob draws it
  };
  for (const Case& c : std::vector<Case>{{0, 330}, {100, 30}, {25, 255}}) {
    SCOPED_TRACE(c.value);
    Make(c.value, 0, 100, KNOB_INVERSE);
    EXPECT_NEAR(knob->GetAngle(), c.degrees * kDeg, 1e-9);
    const wxImage image = Shot();
    Keep(image, "inverse-classic-" + std::to_string(int(c.value)));
    EXPECT_TRUE(gui_test::DotOnScreen(
        knob, knob_geometry::IndicatorBox(84, 84, 60, c.degrees * kDeg)));
    // Not where a plain knob would draw it.
    EXPECT_FALSE(gui_test::DotOnScreen(
        knob,
        knob_geometry::IndicatorBox(84, 84, 60, (360 - c.degrees) * kDeg)));
  }
  // Switched off and on at run time: the value stays, the dot moves, and
  // no event tells of it.
  GestureLog log;
  log.Listen(frame);
  knob->SetWindowStyleFlag(knob->GetWindowStyleFlag() & ~KNOB_INVERSE);
  EXPECT_EQ(knob->GetValue(), 25);
  EXPECT_NEAR(knob->GetAngle(), 105 * kDeg, 1e-9);
  Shot();
  EXPECT_TRUE(gui_test::DotOnScreen(
      knob, knob_geometry::IndicatorBox(84, 84, 60, 105 * kDeg)));
  knob->SetWindowStyleFlag(knob->GetWindowStyleFlag() | KNOB_INVERSE);
  EXPECT_EQ(knob->GetValue(), 25);
  EXPECT_NEAR(knob->GetAngle(), 255 * kDeg, 1e-9);
  Shot();
  EXPECT_TRUE(gui_test::DotOnScreen(
      knob, knob_geometry::IndicatorBox(84, 84, 60, 255 * kDeg)));
  EXPECT_EQ(log.Take(), "");
}

TEST_F(KnobInverseScreen, TheValueArcRunsFromTheOriginAtTheEndToTheIndicator) {
  const wxColour accent(200, 0, 40);
  struct Case {
    double lo, hi, value;
    std::optional<double> origin;
    double from, to;  // degrees of the value arc
  };
  for (const Case& c : std::vector<Case>{{0, 100, 25, std::nullopt, 255, 330},
                                         {0, 100, 100, std::nullopt, 30, 330},
                                         {0, 100, 0, std::nullopt, 330, 330},
                                         {-1, 1, -0.5, 0.0, 180, 255},
                                         {-1, 1, 0.5, 0.0, 105, 180}}) {
    SCOPED_TRACE(
        wxString::Format("%g in %g..%g", c.value, c.lo, c.hi).ToStdString());
    Make(c.value, c.lo, c.hi, KNOB_INVERSE);
    knob->SetArtProvider(new KnobArcArt);
    knob->SetAccentColour(accent);
    if (c.origin) knob->SetOrigin(*c.origin);
    const wxColour track = KnobArcArt::ColoursFor(knob->GetPaint()).track;
    const wxImage image = Shot();
    Keep(image,
         wxString::Format("inverse-arc-%g-%g", c.lo, c.value).ToStdString());
    const std::string seen = Ring(image, accent, track);
    EXPECT_TRUE(Matches(seen, c.from, c.to)) << seen;
  }
  // The range changes under it: the arc follows the value's new place.
  knob->ChangeValue(0.5);
  ASSERT_TRUE(knob->SetRange(-1, 3));
  const std::string seen =
      Ring(Shot(), accent, KnobArcArt::ColoursFor(knob->GetPaint()).track);
  // Value 0.5 of -1..3 stands at 30 + 300 * (1 - 0.375) = 217.5, the origin
  // 0 at 255.
  EXPECT_TRUE(Matches(seen, 217.5, 255)) << seen;
}

TEST_F(KnobInverseScreen, AFilmstripShowsTheFrameOfWhereTheIndicatorIsDrawn) {
  constexpr int kFrames = 11;
  wxImage strip(40, 40 * kFrames);
  for (int f = 0; f < kFrames; ++f)
    strip.SetRGB(wxRect(0, f * 40, 40, 40),
                 static_cast<unsigned char>(f * 255 / (kFrames - 1)), 10, 90);
  for (double value : {0.0, 30.0, 100.0}) {
    SCOPED_TRACE(value);
    Make(value, 0, 100, KNOB_INVERSE);
    knob->SetArtProvider(new KnobFilmstripArt(wxBitmap(strip), kFrames));
    const wxImage image = Shot();
    const int red = image.GetRed(84, 84);
    const int frame =
        static_cast<int>(std::lround(red * (kFrames - 1) / 255.0));
    EXPECT_EQ(frame, static_cast<int>(std::lround((100 - value) / 10)));
  }
}

// The range's texts under the disc: the one at the left, under the arc's
// start, is the maximum's on an inverse knob; "100" is wider than "0".
TEST_F(KnobInverseScreen, TheRangeTextsStandAtTheEndsTheirValuesAreDrawnAt) {
  const auto widths = [&](long style) {
    Make(50, 0, 100, style | KNOB_MIN_MAX_LABELS, wxDefaultSize);
    const wxImage image = Shot();
    Keep(image, style ? "inverse-labels" : "plain-labels");
    const int top = knob->GetCentre().y + 84;
    int left = 0, right = 0;
    for (int x = 0; x < image.GetWidth(); ++x) {
      bool ink = false;
      for (int y = top; y < image.GetHeight(); ++y)
        ink |= gui_test::Ink(image, x, y);
      (x < knob->GetCentre().x ? left : right) += ink;
    }
    return std::make_pair(left, right);
  };
  const auto plain = widths(0);
  const auto inverse = widths(KNOB_INVERSE);
  EXPECT_GT(plain.first, 0);
  EXPECT_LT(plain.first, plain.second) << "0 at the left, 100 at the right";
  EXPECT_GT(inverse.first, inverse.second) << "100 at the left, 0 at the right";
}

TEST_F(KnobInverseScreen, RealKeysWheelAndDragTurnClockwiseAndLowerTheValue) {
  Make(50, 0, 100, KNOB_INVERSE);
  knob->EnableKeyboard();
  knob->EnableWheel();
  knob->SetStep(5, 10);
  GestureLog log;
  log.Listen(frame);
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  sim.MouseMove(c.x, c.y + 30);
  gui_test::Pump(60);
  sim.MouseClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  gui_test::Pump(kDoubleClickMs);
  log.Take();
  sim.Char(WXK_UP);
  gui_test::Pump(80);
  EXPECT_EQ(knob->GetValue(), 45);
  sim.Char(WXK_RIGHT);
  gui_test::Pump(80);
  EXPECT_EQ(knob->GetValue(), 40);
  sim.Char(WXK_PAGEDOWN);
  gui_test::Pump(80);
  EXPECT_EQ(knob->GetValue(), 50);
  gui_test::TurnWheel(1);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 45; }));
  gui_test::TurnWheel(-2);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 55; }));
  EXPECT_EQ(log.Take(), "BUEBUEBUEBUEBUEBUE");
  // A vertical drag up turns clockwise too.
  knob->SetDragMode(Knob::DragMode::Vertical);
  sim.MouseMove(c.x, c.y);
  gui_test::Pump(60);
  sim.MouseDown();
  gui_test::Pump(60);
  for (int dy = 5; dy <= 50; dy += 5) {
    sim.MouseMove(c.x, c.y - dy);
    gui_test::Pump(40);
  }
  gui_test::Pump(100);
  sim.MouseUp();
  gui_test::Pump(100);
  // 50 pixels of 250 sweep a fifth of the arc: 20 of the range, down.
  EXPECT_NEAR(knob->GetValue(), 35, 1);
  const wxImage image = Shot();
  Keep(image, "inverse-after-drag");
  EXPECT_TRUE(gui_test::DotOnScreen(
      knob, knob_geometry::IndicatorBox(84, 84, 60, knob->GetAngle())));
  EXPECT_NEAR(knob->GetAngle(), AngleOf(knob->GetValue(), 0, 100, true), 1e-9);
}

}  // namespace
