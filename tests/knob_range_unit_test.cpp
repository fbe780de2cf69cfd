// The model's range changed at run time, and the inverse map: without a
// window, a display or a toolkit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "knob_model.h"

namespace {

using knob_geometry::Arc;
using knob_geometry::kWholeTurn;
using knob_geometry::Position;
using knob_geometry::ValueMap;

constexpr double kPi = 3.141592653589793;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
const double kNaN = std::nan("");

KnobModel Model(double value, double lo = 0, double hi = 100) {
  KnobModel m;
  m.SetRange(value, lo, hi);
  return m;
}

void Go(KnobModel& m, const std::optional<Position>& p) {
  ASSERT_TRUE(p);
  m.MoveTo(*p);
}

// The point at `angle` on a circle of radius 50 around (100, 100).
int X(double angle) {
  return static_cast<int>(std::lround(100 - 50 * std::sin(angle)));
}
int Y(double angle) {
  return static_cast<int>(std::lround(100 + 50 * std::cos(angle)));
}

// ---------------------------------------------------------------------------
// A range changed at run time
// ---------------------------------------------------------------------------

TEST(KnobRangeChange, RefusedRangesChangeNothingTakenOnesKeepTheValue) {
  struct Case {
    double lo, hi;
    bool taken;
    double value;  // the value after it, from 50 on 0..100
  };
  for (const Case& c : std::vector<Case>{
           {0, 200, true, 50},
           {-50, 0, true, 0},
           {60, 70, true, 60},
           {-10, 10, true, 10},
           {50, 50, true, 50},
           {70, 70, true, 70},
           {-kMaxDouble, 0, true, 0},
           {0, kMaxDouble, true, 50},
           {-kMaxDouble / 2, kMaxDouble / 2, true, 50},
           {kNaN, 100, false, 50},
           {0, kNaN, false, 50},
           {kNaN, kNaN, false, 50},
           {100, 0, false, 50},
           {1, -1, false, 50},
           {-kMaxDouble, kMaxDouble, false, 50},
           {-kInf, 0, false, 50},
           {0, kInf, false, 50},
           {kInf, kInf, false, 50},
       }) {
    const std::string name =
        std::to_string(c.lo) + " to " + std::to_string(c.hi);
    KnobModel m = Model(50);
    m.SetStep(kNaN, 20);
    const KnobModel before = m;
    EXPECT_EQ(m.ChangeRange(c.lo, c.hi), c.taken) << name;
    EXPECT_EQ(m.Value(), c.value) << name;
    if (!c.taken) {
      EXPECT_EQ(m.Min(), before.Min()) << name;
      EXPECT_EQ(m.Max(), before.Max()) << name;
      EXPECT_EQ(m.Angle(), before.Angle()) << name;
      EXPECT_EQ(m.Step(), before.Step()) << name;
      continue;
    }
    EXPECT_EQ(m.Min(), c.lo) << name;
    EXPECT_EQ(m.Max(), c.hi) << name;
    // The indicator stands where the value stands on the new range, and
    // the ends exactly at the sweep's ends.
    EXPECT_EQ(m.Angle(), m.At(m.Value()).angle) << name;
    if (c.lo < c.hi && m.Value() == c.hi) {
      EXPECT_EQ(m.Angle(), knob_geometry::kMaxAngle) << name;
    }
    if (m.Value() == c.lo) {
      EXPECT_EQ(m.Angle(), knob_geometry::kMinAngle) << name;
    }
    EXPECT_TRUE(std::isfinite(m.Angle())) << name;
    // The page SetStep gave stays; the default step is the new range's
    // hundredth.
    EXPECT_EQ(m.Page(), 20) << name;
    EXPECT_DOUBLE_EQ(m.Step(), c.hi * 0.01 - c.lo * 0.01) << name;
  }
}

TEST(KnobRangeChange, DetentsDefaultMapsAndWrapFollowTheNewRange) {
  // Detents count from the new minimum.
  KnobModel m = Model(0);
  m.SetInterval(10);
  ASSERT_TRUE(m.ChangeRange(5, 100));
  EXPECT_EQ(m.Value(), 5);
  EXPECT_EQ(m.Act(KnobAction::StepUp, false)->value, 15);
  EXPECT_EQ(m.Setting(33)->value, 35);
  EXPECT_EQ(m.Act(KnobAction::ToMax, false)->value, 100);

  // A default value outside the new range is brought into it.
  KnobModel d = Model(50);
  d.SetDefaultValue(90);
  ASSERT_TRUE(d.ChangeRange(0, 40));
  EXPECT_EQ(d.DefaultValue(), 40);
  EXPECT_EQ(d.Reset()->value, 40);

  // The logarithmic map holds only ranges above zero; the mid value's
  // curve keeps its shape on the new range.
  KnobModel f = Model(1000, 20, 20000);
  ASSERT_TRUE(f.SetLogarithmic());
  EXPECT_FALSE(f.ChangeRange(0, 20000));
  EXPECT_FALSE(f.ChangeRange(-20, 20000));
  EXPECT_FALSE(f.ChangeRange(20, 20));
  EXPECT_EQ(f.Min(), 20);
  ASSERT_TRUE(f.ChangeRange(100, 10000));
  EXPECT_EQ(f.Value(), 1000);
  EXPECT_DOUBLE_EQ(f.Part(), 0.5);
  KnobModel g = Model(-12, -60, 12);
  ASSERT_TRUE(g.SetMidValue(-12));
  const double exponent = g.Map().exponent;
  ASSERT_TRUE(g.ChangeRange(-120, 24));
  EXPECT_EQ(g.Map().exponent, exponent);
  EXPECT_DOUBLE_EQ(g.PartOf(-24), 0.5);

  // Equal ends: the knob stands at its minimum and goes nowhere.
  KnobModel e = Model(50);
  e.SetWrap(true);
  ASSERT_TRUE(e.ChangeRange(7, 7));
  EXPECT_EQ(e.Value(), 7);
  EXPECT_EQ(e.Angle(), knob_geometry::kMinAngle);
  EXPECT_FALSE(e.Wraps());
  EXPECT_FALSE(e.Changes(e.StepBy(1, false, false)));
  EXPECT_FALSE(e.Changes(*e.Setting(1e9)));
  // And back to a range: it turns again.
  ASSERT_TRUE(e.ChangeRange(0, 10));
  EXPECT_TRUE(e.Wraps());
  EXPECT_EQ(e.Value(), 7);
  EXPECT_TRUE(e.Changes(e.StepBy(1, false, false)));
}

TEST(KnobRangeChange, MidDragTheDragGoesOnFromTheNewPlaceAndEscapeComesBack) {
  KnobModel m = Model(80);
  ASSERT_TRUE(m.BeginDrag(X(m.Angle()), Y(m.Angle())));
  // A tenth of the sweep clockwise, then the range narrows under the drag.
  const double a =
      m.Angle() + 0.1 * (knob_geometry::kMaxAngle - knob_geometry::kMinAngle);
  Go(m, m.DragTo(X(a), Y(a), 100, 100, false));
  EXPECT_NEAR(m.Value(), 90, 0.5);
  ASSERT_TRUE(m.ChangeRange(0, 50));
  EXPECT_EQ(m.Value(), 50);
  EXPECT_EQ(m.Angle(), knob_geometry::kMaxAngle);
  // The pointer goes back a tenth: the knob turns down from where it now
  // stands, by a tenth of the new range, with no jump.
  Go(m, m.DragTo(X(a - 0.52), Y(a - 0.52), 100, 100, false));
  EXPECT_NEAR(m.Value(), 45, 0.5);
  // Escape's way back: the press, brought into the new range.
  EXPECT_EQ(m.Back().value, 50);
  EXPECT_EQ(m.Back().angle, knob_geometry::kMaxAngle);
  m.EndDrag();
}

// ---------------------------------------------------------------------------
// The inverse map
// ---------------------------------------------------------------------------

struct Mapped {
  const char* name;
  double lo, hi;
  // Sets the map on a model of the range; false when it is refused.
  bool (*set)(KnobModel&);
};

std::vector<Mapped> Maps() {
  return {
      {"linear", 0, 100, [](KnobModel&) { return true; }},
      {"logarithmic", 20, 20000,
       [](KnobModel& m) { return m.SetLogarithmic(); }},
      {"mid value", -60, 12, [](KnobModel& m) { return m.SetMidValue(-12); }},
      {"huge", -kMaxDouble / 2, kMaxDouble / 2,
       [](KnobModel&) { return true; }}};
}

const std::vector<Arc> kArcs = {
    {knob_geometry::kMinAngle, knob_geometry::kMaxAngle},
    {kPi / 4, 7 * kPi / 4},
    {0, kWholeTurn},
    {-kPi, kPi}};

TEST(KnobInverse, EveryMapAndSweepShowsTheMaximumAtTheStartOfTheArc) {
  for (const Mapped& c : Maps())
    for (const Arc& arc : kArcs) {
      const std::string name =
          std::string(c.name) + " on " + std::to_string(arc.Span());
      KnobModel plain = Model(c.lo, c.lo, c.hi);
      ASSERT_TRUE(plain.SetArc(arc.min_angle, arc.max_angle));
      ASSERT_TRUE(c.set(plain)) << name;
      KnobModel inverse = plain;
      inverse.SetInverse(true);
      EXPECT_TRUE(inverse.IsInverse());
      EXPECT_EQ(inverse.Value(), c.lo) << name;
      // The ends swap places, exactly.
      EXPECT_EQ(inverse.Angle(), arc.max_angle) << name;
      EXPECT_EQ(inverse.At(c.hi).angle, arc.min_angle) << name;
      EXPECT_EQ(inverse.At(c.lo).angle, arc.max_angle) << name;
      EXPECT_EQ(inverse.ValueAtPart(0), c.hi) << name;
      EXPECT_EQ(inverse.ValueAtPart(1), c.lo) << name;
      EXPECT_EQ(inverse.PartOf(c.hi), 0) << name;
      EXPECT_EQ(inverse.PartOf(c.lo), 1) << name;
      EXPECT_EQ(inverse.Part(), 1) << name;
      // Between them every value stands mirrored, and reads back.
      for (double part : {0.1, 0.25, 0.5, 0.9}) {
        const double v = plain.ValueAtPart(part);
        const Position p = inverse.At(v);
        EXPECT_NEAR(p.angle - arc.min_angle, arc.max_angle - plain.At(v).angle,
                    1e-9)
            << name << " " << part;
        EXPECT_NEAR(inverse.PartOf(v), 1 - part, 1e-9) << name;
        const double back =
            knob_geometry::MappedValue(inverse.Map(), p.angle, c.lo, c.hi, arc);
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-9 + 1e-9) << name;
      }
      // The map survives a change of map, and switching back restores the
      // plain knob exactly.
      inverse.SetLinear();
      EXPECT_TRUE(inverse.IsInverse());
      ASSERT_TRUE(c.set(inverse));
      inverse.SetInverse(false);
      EXPECT_EQ(inverse.Angle(), plain.Angle()) << name;
      EXPECT_EQ(inverse.Value(), plain.Value()) << name;
    }
}

TEST(KnobInverse, EveryInputTurnsTheIndicatorAsOnAnyKnobAndTheValueFollows) {
  for (const Mapped& c : Maps()) {
    KnobModel m = Model(c.lo, c.lo, c.hi);
    ASSERT_TRUE(c.set(m));
    Go(m, m.Setting(m.ValueAtPart(0.5)));
    m.SetInverse(true);
    const double angle = m.Angle();
    const double value = m.Value();
    EXPECT_NEAR(m.Part(), 0.5, 1e-9) << c.name;
    // Steps, pages and notches up turn clockwise: the value goes down.
    for (KnobAction a : {KnobAction::StepUp, KnobAction::PageUp}) {
      const Position p = *m.Act(a, false);
      EXPECT_GT(p.angle, angle) << c.name;
      EXPECT_LT(p.value, value) << c.name;
    }
    for (KnobAction a : {KnobAction::StepDown, KnobAction::PageDown}) {
      const Position p = *m.Act(a, false);
      EXPECT_LT(p.angle, angle) << c.name;
      EXPECT_GT(p.value, value) << c.name;
    }
    const auto notch = m.Wheel(120, 120, false);
    ASSERT_TRUE(notch.to) << c.name;
    EXPECT_GT(notch.to->angle, angle) << c.name;
    EXPECT_LT(notch.to->value, value) << c.name;
    // Home and End go to the start and the end of the arc.
    EXPECT_EQ(m.Act(KnobAction::ToMin, false)->value, c.hi) << c.name;
    EXPECT_EQ(m.Act(KnobAction::ToMin, false)->angle, knob_geometry::kMinAngle);
    EXPECT_EQ(m.Act(KnobAction::ToMax, false)->value, c.lo) << c.name;
    EXPECT_EQ(m.Act(KnobAction::ToMax, false)->angle, knob_geometry::kMaxAngle);
    // A value set stands where it is drawn.
    EXPECT_NEAR(m.Setting(m.ValueAtPart(0.25))->angle,
                knob_geometry::kMinAngle + 0.25 * (knob_geometry::kMaxAngle -
                                                   knob_geometry::kMinAngle),
                1e-9)
        << c.name;
    // A clockwise drag turns clockwise, every linear drag mode by its own
    // travel, and at the ends the values of the ends.
    for (KnobDragMode mode :
         {KnobDragMode::Circular, KnobDragMode::Vertical,
          KnobDragMode::Horizontal, KnobDragMode::HorizontalVertical}) {
      KnobModel d = m;
      d.SetDragMode(mode);
      ASSERT_TRUE(d.BeginDrag(X(angle), Y(angle)));
      const double to = angle + 0.5;
      const int x = mode == KnobDragMode::Circular ? X(to) : X(angle) + 20;
      const int y = mode == KnobDragMode::Circular ? Y(to) : Y(angle) - 20;
      Go(d, d.DragTo(x, y, 100, 100, false));
      EXPECT_GT(d.Angle(), angle) << c.name << " mode " << int(mode);
      EXPECT_LT(d.Value(), value) << c.name << " mode " << int(mode);
      EXPECT_EQ(d.Value(), knob_geometry::MappedValue(d.Map(), d.Angle(), c.lo,
                                                      c.hi, d.Sweep()))
          << c.name;
      // On past the end of the arc: the minimum there, exactly.
      Go(d, d.DragTo(x + 2000, y - 2000, 100, 100, false));
      if (mode != KnobDragMode::Circular) {
        EXPECT_EQ(d.Angle(), knob_geometry::kMaxAngle) << c.name;
        EXPECT_EQ(d.Value(), c.lo) << c.name;
      }
      d.EndDrag();
    }
  }
}

TEST(KnobInverse, DetentsAndWrapCountTheValuesCrossingsOnAWholeCircle) {
  // A whole circle, wrapping, detents of 10 on 0..100, inverse.
  KnobModel m = Model(0);
  ASSERT_TRUE(m.SetArc(0, kWholeTurn));
  m.SetWrap(true);
  m.SetInterval(10);
  m.SetInverse(true);
  EXPECT_EQ(m.Angle(), kWholeTurn);
  // A step up from the minimum turns clockwise across the seam: the value
  // wraps downwards past the minimum to 90, one turn down.
  Go(m, m.Act(KnobAction::StepUp, false));
  EXPECT_EQ(m.Value(), 90);
  EXPECT_EQ(m.Turns(), -1);
  EXPECT_NEAR(m.Angle(), 0.1 * kWholeTurn, 1e-12);
  Go(m, m.Act(KnobAction::StepDown, false));
  EXPECT_EQ(m.Value(), 100);
  // On counter-clockwise across the seam: upwards past the maximum to 10,
  // the turn taken back.
  Go(m, m.Act(KnobAction::StepDown, false));
  EXPECT_EQ(m.Value(), 10);
  EXPECT_EQ(m.Turns(), 0);

  // A clockwise drag all the way round, in small steps: the continuous
  // reading turns * range + value falls by a whole range, and every
  // value on the way is a detent.
  KnobModel d = Model(50);
  ASSERT_TRUE(d.SetArc(0, kWholeTurn));
  d.SetWrap(true);
  d.SetInterval(10);
  d.SetInverse(true);
  const auto reading = [&] { return d.Turns() * 100.0 + d.Value(); };
  const double start = reading();
  double a = d.Angle();
  ASSERT_TRUE(d.BeginDrag(X(a), Y(a)));
  double last = start;
  for (int i = 0; i < 72; ++i) {
    a += kWholeTurn / 72;
    if (const auto p = d.DragTo(X(a), Y(a), 100, 100, false)) d.MoveTo(*p);
    EXPECT_LE(reading(), last + 1e-9) << i;
    EXPECT_EQ(std::fmod(d.Value(), 10), 0) << d.Value();
    last = reading();
  }
  EXPECT_NEAR(reading(), start - 100, 10.0 + 1e-9);
  // Escape takes the drag's own crossings back.
  EXPECT_EQ(d.Back().turns, -d.Turns());
  d.EndDrag();
}

}  // namespace
