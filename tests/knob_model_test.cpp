// The knob's state without the mouse: construction, value and its event,
// the preferred size, the centre and the scale.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/panel.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

using Lines = std::vector<std::vector<int>>;
// NaN and the infinities are fed to SetValue and to Create below, to show that SetValue refuses
// them and Create clamps them into the range; neither ever stores them as given.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A hidden frame that records every myEVT_KNOB_UPDATED reaching it.
class KnobModel : public ::testing::Test {
 protected:
  // Copies each field of an event as it arrives, so a test can check what the queued event carried
  // after the event itself is gone: only the knob's id, with a null object, an empty string and
  // zero extras.
  struct Received {
    int id;
    wxObject* object;
    wxString string;
    long extra;
    int integer;
    void* client_data;
  };

  // The frame is never shown here, so only the tests that call Show get size and paint events
  // through the loop.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "model");
    // A panel leaves its children at the size they are given.
    parent = new wxPanel(frame);
    frame->Bind(
        wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
        [this](wxCommandEvent& e) {
          // The handler does not call Skip, so recording here is where each update event ends.
          received.push_back({e.GetId(), e.GetEventObject(), e.GetString(),
                              e.GetExtraLong(), e.GetInt(), e.GetClientData()});
        });
  }
  void TearDown() override {
    // A top-level window is destroyed when the loop next goes idle, which
    // the tests' own loop may not do for a while: hidden, it is not painted
    // meanwhile (some leave a knob of a million pixels' radius, which Wine's
    // GDI takes seconds to draw).
    frame->Hide();
    frame->Destroy();
    gui_test::DeliverQueued();
  }

  // Number of events delivered by the next idle-time delivery.
  int Deliver() {
    // Counts only what this delivery adds. With 2 events already recorded and 5 after the flush,
    // it returns 3. The size_t difference is never negative, because received only grows between
    // the two reads.
    const size_t before = received.size();
    gui_test::DeliverQueued();
    return static_cast<int>(received.size() - before);
  }

  // EXPECT_TRUE rather than ASSERT_TRUE, because a gtest ASSERT cannot return from a function that
  // returns a pointer. The knob belongs to the panel and goes when the frame is destroyed.
  // wxDefaultSize lets Create choose the best size, which is 167 x 167 for radius 60.
  Knob* MakeKnob(double value, double min, double max, int radius = 60,
                 wxSize size = wxDefaultSize) {
    auto* knob = new Knob;
    EXPECT_TRUE(knob->Create(parent, wxID_ANY, value, min, max, radius,
                             wxDefaultPosition, size));
    return knob;
  }

  wxFrame* frame = nullptr;
  wxPanel* parent = nullptr;
  std::vector<Received> received;
};

// The eleven ticks of division 10 about centre (84, 84) at radius 60. Each entry is {x1, y1, x2,
// y2}, from the inner end, about 66 pixels out, to the outer end, about 81 pixels out. They run
// from the lower left through the top, {83, 18, 83, 3}, to the lower right.
const Lines kTicks168 = {
    {51, 141, 43, 154},   {26, 117, 13, 124},  {18, 84, 3, 84},
    {26, 51, 13, 43},     {50, 26, 43, 13},    {83, 18, 83, 3},
    {116, 26, 124, 13},   {141, 50, 154, 43},  {150, 83, 165, 83},
    {141, 117, 154, 124}, {116, 141, 124, 154}};

TEST(KnobGeometry, AnglesOfTheScaleEnds) {
  // Exact equality, not a tolerance. Later tests compare GetAngle with the same literals, so any
  // change in how these constants round shows up here first.
  EXPECT_EQ(knob_geometry::kMinAngle, 0.5235987755982988);
  EXPECT_EQ(knob_geometry::kMaxAngle, 5.759586531581287);
  const double span = knob_geometry::kMaxAngle - knob_geometry::kMinAngle;
  EXPECT_EQ(span, 5.235987755982988);
  // Not the double nearest to 5pi/3, which is one unit larger.
  EXPECT_NE(span, 5 * M_PI / 3);
}

TEST(KnobGeometry, BestSideIsTheLargestIntegerBelowTheExactProduct) {
  // Examples: 2.8 x 60 is 168 in exact arithmetic, but the double 2.8 is slightly less than 2.8,
  // so the side is 167. For radius 61 the product is just under 170.8, giving 170.
  for (const auto& [radius, side] : std::vector<std::pair<int, int>>{
           {60, 167}, {61, 170}, {10, 27}, {40, 111}, {100, 279}, {0, 0}})
    EXPECT_EQ(knob_geometry::BestSide(radius), side) << "radius " << radius;
  // The product lies far beyond int, and the side is held at INT_MAX rather than wrapping.
  EXPECT_EQ(knob_geometry::BestSide(std::numeric_limits<int>::max()),
            std::numeric_limits<int>::max());
  // A negative radius truncates toward zero. The exact product for -10 lies just above -28, yet
  // the side is -27, not -28. For positive radii truncation and floor agree.
  EXPECT_EQ(knob_geometry::BestSide(-10), -27);
  // 2.8 r is never an integer for the double 2.8, so the side is always
  // floor((28 r - 1) / 10), the largest integer strictly below 2.8 r.
  for (long long r = 1; r <= Knob::kMaxRadius; r += (r < 20000 ? 1 : 997))
    ASSERT_EQ(knob_geometry::BestSide(static_cast<int>(r)), (28 * r - 1) / 10)
        << "radius " << r;
}

TEST(KnobGeometry, ScaleTableForAWindowOf168) {
  Lines lines;
  // ComputeScale replaces the contents of its output vector, which is why the -5 call below leaves
  // it empty although it held three lines.
  knob_geometry::ComputeScale(lines, 84, 84, 60, 10);
  EXPECT_EQ(lines, kTicks168);
  // With division 2 the right end's inner x is 117, against 116 for division 10. The same end
  // angle reached through a different step rounds to a different pixel.
  knob_geometry::ComputeScale(lines, 84, 84, 60, 2);
  EXPECT_EQ(lines,
            (Lines{{51, 141, 43, 154}, {83, 18, 83, 3}, {117, 141, 124, 154}}));
  // No division, no ticks.
  knob_geometry::ComputeScale(lines, 84, 84, 60, -5);
  EXPECT_TRUE(lines.empty());
}

TEST_F(KnobModel, BestSizeIsASquareOfTheTruncatedProduct) {
  for (const auto& [radius, side] : std::vector<std::pair<int, int>>{
           {60, 167}, {61, 170}, {10, 27}, {40, 111}, {100, 279}}) {
    Knob* knob = MakeKnob(0, 0, 100, radius);
    EXPECT_EQ(knob->GetBestSize(), wxSize(side, side)) << "radius " << radius;
  }
}

TEST_F(KnobModel, CreateSetsAngleCentreScaleAndQueuesOneEvent) {
  Knob* knob = MakeKnob(0, 0, 100);
  EXPECT_EQ(knob->GetAngle(), 0.5235987755982988);
  EXPECT_EQ(knob->GetMinAngle(), 0.5235987755982988);
  EXPECT_EQ(knob->GetMaxAngle(), 5.759586531581287);
  EXPECT_EQ(knob->GetValue(), 0.0);
  // Create gives the knob its best size, 167 x 167, and the size event that
  // brings moves the centre to its middle.
  EXPECT_EQ(knob->GetSize(), wxSize(167, 167));
  EXPECT_EQ(knob->GetCentre(), wxPoint(83, 83));
  EXPECT_EQ(knob->GetKnobRadius(), 60);
  EXPECT_EQ(knob->GetScaleDivision(), 10);
  Lines around_centre;
  knob_geometry::ComputeScale(around_centre, 83, 83, 60, 10);
  // The scale follows the centre that the size event set, (83, 83), not the one the 168 table
  // assumes.
  EXPECT_EQ(knob->GetScaleLines(), around_centre);
  EXPECT_FALSE(knob->IsDragging());

  EXPECT_TRUE(received.empty()) << "the first event must be queued, not sent";
  ASSERT_EQ(Deliver(), 1);
  EXPECT_EQ(received[0].id, knob->GetId());
  // The queued event carries no event object, only the knob's id.
  EXPECT_EQ(received[0].object, nullptr);
  EXPECT_TRUE(received[0].string.empty());
  EXPECT_EQ(received[0].extra, 0);
  EXPECT_EQ(received[0].integer, 0);
  EXPECT_EQ(received[0].client_data, nullptr);
  // Create queues exactly one event; a second delivery finds nothing.
  EXPECT_EQ(Deliver(), 0);
}

TEST_F(KnobModel, CreateTakesTheCentreAndScaleFromItsSize) {
  Knob* knob = MakeKnob(0, 0, 100, 60, wxSize(168, 168));
  EXPECT_EQ(knob->GetCentre(), wxPoint(84, 84));
  EXPECT_EQ(knob->GetScaleLines(), kTicks168);
}

TEST_F(KnobModel, SizeEventMovesTheCentreAndRecomputesTheScale) {
  Knob* knob = MakeKnob(0, 0, 100);
  // Shown, so the resizes below reach the knob as size events through the loop. The waits allow
  // them to arrive after SetSize has returned.
  frame->Show();
  knob->SetSize(0, 0, 168, 168);
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return knob->GetCentre() == wxPoint(84, 84); }));
  EXPECT_EQ(knob->GetScaleLines(), kTicks168);
  knob->SetSize(0, 0, 167, 167);
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return knob->GetCentre() == wxPoint(83, 83); }));
  Lines expected;
  knob_geometry::ComputeScale(expected, 83, 83, 60, 10);
  EXPECT_EQ(knob->GetScaleLines(), expected);
}

// The range is inclusive: 0 and 100 are taken, the adjacent doubles outside are refused. Setting
// the same value again still queues an event. The angle is left as Create set it.
TEST_F(KnobModel, SetValueQueuesOneEventPerAcceptedCallAndNeverMovesAngle) {
  Knob* knob = MakeKnob(0, 0, 100);
  Deliver();
  const double angle = knob->GetAngle();
  struct Case {
    double v;
    bool accepted;
  };
  for (const Case& c :
       std::vector<Case>{{0, true},
                         {100, true},
                         {100, true},  // the same value again
                         {50.5, true},
                         {std::nextafter(100.0, 200.0), false},
                         {std::nextafter(0.0, -1.0), false},
                         {-5, false},
                         {kNaN, false},
                         {kInf, false},
                         {-kInf, false},
                         {std::numeric_limits<double>::max(), false}}) {
    const double before = knob->GetValue();
    knob->SetValue(c.v);
    EXPECT_EQ(knob->GetValue(), c.accepted ? c.v : before) << c.v;
    EXPECT_EQ(Deliver(), c.accepted ? 1 : 0) << c.v;
    EXPECT_EQ(knob->GetAngle(), angle) << c.v;
  }
  // Three accepted calls before any delivery queue three events.
  received.clear();
  knob->SetValue(10);
  knob->SetValue(20);
  knob->SetValue(30);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(Deliver(), 3);
  for (const Received& r : received) EXPECT_EQ(r.id, knob->GetId());
}

TEST_F(KnobModel, KnobWithMinAboveMaxAcceptsNoValue) {
  // Create with min above max queues no event at all, unlike every case at 851. Every later
  // SetValue is refused, whether inside, on or outside either bound.
  Knob* knob = MakeKnob(50, 100, 0);
  EXPECT_EQ(Deliver(), 0);
  for (double v : {0.0, 50.0, 100.0, -1.0, 101.0}) {
    knob->SetValue(v);
    EXPECT_EQ(Deliver(), 0) << v;
  }
}

TEST_F(KnobModel, InitialValueIsBroughtIntoTheRangeBeforeTheAngle) {
  struct Case {
    double initial, min, max;
    double value, angle;
  };
  const double lo = knob_geometry::kMinAngle, hi = knob_geometry::kMaxAngle;
  for (const Case& c : std::vector<Case>{
           // The clamped value goes through the same formula, which for 100
           // lands one unit below the end.
           {150, 0, 100, 100, (100 * (hi - lo)) / 100 + lo},
           {-5, 0, 100, 0, lo},
           {kNaN, 0, 100, 0, lo},
           {kInf, 0, 1, 1, hi},
           {-kInf, -1, 1, -1, lo},
           {5, 5, 5, 5, lo},  // an empty range: no division by zero
           {7, 5, 5, 5, lo},
           // Inside the range the angle follows the formula exactly.
           {25, 0, 100, 25, (25 * (hi - lo)) / 100 + lo},
           {0.5, -1, 1, 0.5, ((0.5 + 1) * (hi - lo)) / 2 + lo}}) {
    Knob* knob = MakeKnob(c.initial, c.min, c.max);
    EXPECT_EQ(knob->GetValue(), c.value) << c.initial;
    EXPECT_EQ(knob->GetAngle(), c.angle) << c.initial;
    EXPECT_EQ(Deliver(), 1) << c.initial;
  }
}

TEST_F(KnobModel, SetScaleDivisionAcceptsTwoUpToItsMaximum) {
  Knob* knob = MakeKnob(0, 0, 100, 60, wxSize(168, 168));
  // 1 is refused along with zero and the negatives. Each refusal leaves both the division and the
  // existing ticks untouched.
  for (int n : {1, 0, -5, std::numeric_limits<int>::min(),
                Knob::kMaxScaleDivision + 1, std::numeric_limits<int>::max()}) {
    knob->SetScaleDivision(n);
    EXPECT_EQ(knob->GetScaleDivision(), 10) << n;
    EXPECT_EQ(knob->GetScaleLines(), kTicks168) << n;
  }
  knob->SetScaleDivision(2);
  EXPECT_EQ(knob->GetScaleLines(),
            (Lines{{51, 141, 43, 154}, {83, 18, 83, 3}, {117, 141, 124, 154}}));
  knob->SetScaleDivision(Knob::kMaxScaleDivision);
  // A division of n gives n + 1 ticks, and each tick is four ints.
  EXPECT_EQ(knob->GetScaleLines().size(), Knob::kMaxScaleDivision + 1u);
  for (const auto& line : knob->GetScaleLines()) ASSERT_EQ(line.size(), 4u);
}

TEST_F(KnobModel, SetKnobRadiusRecomputesTheScaleAndRepaints) {
  Knob* knob = MakeKnob(0, 0, 100, 60, wxSize(168, 168));
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  // Lets the first paints finish, so the counts taken in the loop below are not raised by paints
  // already on their way.
  gui_test::Pump(100);

  for (int r :
       {9, 0, -1, Knob::kMaxRadius + 1, std::numeric_limits<int>::max()}) {
    const int paints = gui_test::PaintCount(knob);
    knob->SetKnobRadius(r);
    gui_test::Pump(50);
    EXPECT_EQ(knob->GetKnobRadius(), 60) << r;
    EXPECT_EQ(knob->GetScaleLines(), kTicks168) << r;
    EXPECT_EQ(gui_test::PaintCount(knob), paints) << "no repaint for " << r;
  }

  const int paints = gui_test::PaintCount(knob);
  knob->SetKnobRadius(10);
  EXPECT_EQ(knob->GetKnobRadius(), 10);
  // gap 1, inner 11, outer 13.5 about (84, 84)
  EXPECT_EQ(knob->GetScaleLines()[0], (std::vector<int>{78, 93, 77, 95}));
  EXPECT_EQ(knob->GetScaleLines().size(), 11u);
  EXPECT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > paints; }));
  // The window keeps its size.
  EXPECT_EQ(knob->GetSize(), wxSize(168, 168));
  EXPECT_EQ(knob->GetCentre(), wxPoint(84, 84));

  knob->SetKnobRadius(Knob::kMaxRadius);
  EXPECT_EQ(knob->GetKnobRadius(), Knob::kMaxRadius);
  // The side follows BestSide: for a radius of one million, (28 x 1000000 - 1) / 10 = 2799999.
  EXPECT_EQ(knob->GetBestSize(), wxSize(2799999, 2799999));
}

TEST_F(KnobModel, CreateReducesAHugeRadiusToTheMaximum) {
  // Create keeps a radius's magnitude within kMaxRadius in both directions, so INT_MIN becomes
  // -kMaxRadius. Smaller radii, even negative ones, are stored unchanged.
  Knob* knob = MakeKnob(0, 0, 100, std::numeric_limits<int>::max());
  EXPECT_EQ(knob->GetKnobRadius(), Knob::kMaxRadius);
  // Radii below the setter's minimum are kept as given.
  EXPECT_EQ(
      MakeKnob(0, 0, 100, std::numeric_limits<int>::min())->GetKnobRadius(),
      -Knob::kMaxRadius);
  EXPECT_EQ(MakeKnob(0, 0, 100, 5)->GetKnobRadius(), 5);
  EXPECT_EQ(MakeKnob(0, 0, 100, -3)->GetKnobRadius(), -3);
}

TEST_F(KnobModel, FailedCreateLeavesAHarmlessKnob) {
  auto knob = std::make_unique<Knob>();
  {
    // Counts the toolkit's assertions only within this block, so the expected failure does not
    // abort the test.
    gui_test::AssertCatcher asserts;
    EXPECT_FALSE(knob->Create(nullptr, wxID_ANY, 50, 0, 100, 60));
    EXPECT_GE(asserts.count(), 1) << "the toolkit refuses a null parent";
  }
  // The failed Create still kept its value. With no window size there is no scale yet.
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(knob->GetScaleDivision(), 10);
  EXPECT_TRUE(knob->GetScaleLines().empty());
  EXPECT_FALSE(knob->IsDragging());
  knob->SetKnobRadius(20);
  // Once it has a radius, UpdateScale builds the default division's 11 ticks even without a parent
  // or a size.
  knob->UpdateScale();
  EXPECT_EQ(knob->GetScaleLines().size(), 11u);
  knob->SetScaleDivision(4);
  EXPECT_EQ(knob->GetScaleLines().size(), 5u);
  knob->SetValue(25);
  EXPECT_EQ(knob->GetValue(), 25);
  // The knob never got a parent, so the unique_ptr owns it. Deleting it queues no event for the
  // frame.
  knob.reset();
  EXPECT_EQ(Deliver(), 0);
}

}  // namespace

namespace {

TEST(KnobClass, DynamicCastsTellAKnobFromOtherControls) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "class");
  // As XRCCTRL holds them: plain windows. wxDynamicCast asks the class
  // information as wxCheckDynamicCast does, after a static_cast that
  // UndefinedBehaviorSanitizer rejects for a window that is no knob.
  wxWindow* button = new wxButton(frame, wxID_ANY, "button");
  wxWindow* knob = new Knob(frame, wxID_ANY, 0, 0, 100, 20);
  EXPECT_EQ(wxCheckDynamicCast(button, wxCLASSINFO(Knob)), nullptr);
  EXPECT_FALSE(button->IsKindOf(wxCLASSINFO(Knob)));
  EXPECT_EQ(wxCheckDynamicCast(knob, wxCLASSINFO(Knob)), knob);
  EXPECT_EQ(wxDynamicCast(knob, Knob), knob);
  EXPECT_NE(wxDynamicCast(knob, wxControl), nullptr);
  EXPECT_STREQ(knob->GetClassInfo()->GetClassName(), L"Knob");
  // The name lookup needs Knob registered for dynamic creation with a default constructor. The
  // object has no parent, so the caller deletes it.
  wxObject* made = wxCreateDynamicObject("Knob");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(wxDynamicCast(made, Knob), nullptr);
  delete made;
  frame->Destroy();
  gui_test::DeliverQueued();
}

}  // namespace

namespace {

TEST(KnobValueText, OnlyFormatsOfExactlyOneDoubleAreTaken) {
  for (const char* good : {"%g", "%.1f dB", "%+08.3e", "100%% at %f", "%A",
                           "%-10.2G x", "% f", "%#.0f", "%99.99f"})
    EXPECT_TRUE(knob_geometry::IsValueFormat(good)) << good;
  for (const char* bad :
       {"",     "no conversion", "%d",  "%s", "%f %f",    "%*f",  "%.*f",
        "%1$f", "%lf",           "%Lf", "%n", "%",        "abc%", "%%",
        "%5",   "%'f",           "%p",  "%c", "%.1f%%%s", "%-"})
    EXPECT_FALSE(knob_geometry::IsValueFormat(bad)) << bad;
  EXPECT_EQ(knob_geometry::FormatValue("%.1f dB", 2.5), "2.5 dB");
  EXPECT_EQ(knob_geometry::FormatValue("100%% at %g", 0.5), "100% at 0.5");
  // There is no fixed-size buffer: 1e308 prints as 309 integer digits, a point and six decimals,
  // 316 characters in all.
  EXPECT_EQ(knob_geometry::FormatValue("%f", 1e308).size(), 316u);
  // A refused format yields an empty string instead of calling printf.
  EXPECT_EQ(knob_geometry::FormatValue("%s", 1.0), "") << "refused";
}

TEST_F(KnobModel, SetValueFormatRefusesAndKeepsThePreviousOne) {
  Knob* knob = MakeKnob(2.5, 0, 10);
  // %g is the format a knob starts with.
  EXPECT_EQ(knob->GetValueFormat(), "%g");
  EXPECT_EQ(knob->GetValueText(), "2.5");
  EXPECT_TRUE(knob->SetValueFormat("%.2f dB"));
  EXPECT_EQ(knob->GetValueText(), "2.50 dB");
  for (const char* bad : {"%s", "%n", "%f and %f", "%d dB", ""})
    EXPECT_FALSE(knob->SetValueFormat(bad)) << bad;
  // Each refusal keeps the last accepted format.
  EXPECT_EQ(knob->GetValueFormat(), "%.2f dB");
  knob->ChangeValue(7.25);
  EXPECT_EQ(knob->GetValueText(), "7.25 dB");
  // Not ASCII: the text stays UTF-8 on its way through printf.
  EXPECT_TRUE(knob->SetValueFormat(wxString::FromUTF8("%.0f \xc2\xb0")));
  EXPECT_EQ(knob->GetValueText(), wxString::FromUTF8("7 \xc2\xb0"));
  // Flushes the events this knob queued while the frame is still there.
  Deliver();
}

}  // namespace
