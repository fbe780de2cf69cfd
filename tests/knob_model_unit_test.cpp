// The value model on its own, without a window, a display or a toolkit:
// the arithmetic of values and angles (maps, detents, steps, wrap, turns,
// drags), then the rules a KnobModel gives every input.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "knob_model.h"

namespace {

using knob_geometry::Arc;
using knob_geometry::kWholeTurn;
using knob_geometry::MapPart;
using knob_geometry::MapValue;
using knob_geometry::Position;
using knob_geometry::ValueMap;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMaxDouble = std::numeric_limits<double>::max();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();
const double kNaN = std::nan("");
const ValueMap kLog{ValueMap::Kind::Logarithmic, 1};
// 270 degrees open at the bottom, the common audio knob.
const Arc k270{kPi / 4, 7 * kPi / 4};
const Arc kCircle{0, kWholeTurn};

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

// ---------------------------------------------------------------------------
// The arithmetic
// ---------------------------------------------------------------------------

TEST(KnobArithmetic, StepValue) {
  using knob_geometry::StepValue;
  struct Case {
    double value, count, step, lo, hi, expected;
  };
  for (const Case& c : std::vector<Case>{
           {0, 1, 1, 0, 100, 1},
           {0, -1, 1, 0, 100, 0},  // stays at the end
           {99.5, 1, 1, 0, 100, 100},
           {50, 1e300, 1, 0, 100, 100},
           {50, -kInf, 1, 0, 100, 0},
           {50, 3, 10, 0, 100, 80},
           {0.3, 1, 1, 0, 100, 1.3},  // off the grid: moves by the step
           {5, 1, kMaxDouble, 0, 100, 100},
           {5, 1, kNaN, 0, 100, 5},
           {5, 1, kInf, 0, 100, 5},
           {5, 1, 0, 0, 100, 5},
           {5, 1, -1, 0, 100, 5},
           {5, kNaN, 1, 0, 100, 5},
           {5, 1, 1, 10, 0, 5},  // min above max
           {3, 1, 1, 3, 3, 3},   // empty range
           {0, 1, 2e306, -1e308, 1e308, 2e306},
           {1e308, 1, 2e306, -1e308, 1e308, 1e308}}) {
    const double got = StepValue(c.value, c.count, c.step, c.lo, c.hi);
    EXPECT_NEAR(got, c.expected, std::fabs(c.expected) * 1e-12)
        << c.value << " + " << c.count << " x " << c.step << " in [" << c.lo
        << ", " << c.hi << "]";
  }
  // On the grid, steps taken one by one land on it exactly.
  double v = -1;
  for (int i = 0; i < 50; ++i) v = StepValue(v, 1, 0.02, -1, 1);
  EXPECT_EQ(v, 0.0);
  for (int i = 0; i < 50; ++i) v = StepValue(v, 1, 0.02, -1, 1);
  EXPECT_EQ(v, 1.0);
  for (int i = 0; i < 1000; ++i) v = StepValue(v, -1, 0.1, 0, 100);
  EXPECT_EQ(v, 0.0);
}

TEST(KnobArithmetic, WheelNotchesKeepTheFraction) {
  using knob_geometry::WheelNotches;
  long long wheel = 0;
  // Three fractions of 40 make one notch of 120.
  int total = 0;
  for (int i = 0; i < 3; ++i) {
    wheel += 40;
    total += WheelNotches(wheel, 120);
  }
  EXPECT_EQ(total, 1);
  EXPECT_EQ(wheel, 0);
  wheel = 250;
  EXPECT_EQ(WheelNotches(wheel, 120), 2);
  EXPECT_EQ(wheel, 10);
  wheel = -250;
  EXPECT_EQ(WheelNotches(wheel, 120), -2);
  EXPECT_EQ(wheel, -10);
  // A delta of zero or below counts as 120.
  wheel = 240;
  EXPECT_EQ(WheelNotches(wheel, 0), 2);
  wheel = std::numeric_limits<int>::min();
  EXPECT_EQ(WheelNotches(wheel, -5), std::numeric_limits<int>::min() / 120);
  EXPECT_GT(wheel, -120);
}

TEST(KnobArithmetic, WheelClicksCountWholeClicks) {
  const struct {
    double units;
    int clicks;
  } cases[] = {
      {1.5, 1},    // one click of 15, as GTK gives it on Wayland
      {-1.5, -1},  // the other way
      {3.0, 2},    // two clicks in one frame
      {-4.5, -3},  //
      {1.0, 1},    // a wheel of clicks of 10
      {2.0, 1},    // a wheel of clicks of 20
      {0.1, 1},    // any scroll from a wheel is at least one click
      {0.0, 0},    // no scroll
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
      {1e300, 1000},  // bounded
  };
  for (const auto& c : cases)
    EXPECT_EQ(knob_geometry::WheelClicks(c.units), c.clicks) << c.units;
}

TEST(KnobArithmetic, VerticalTravel) {
  using knob_geometry::VerticalTurn;
  const double span = knob_geometry::kMaxAngle - knob_geometry::kMinAngle;
  EXPECT_DOUBLE_EQ(VerticalTurn(250, 0), span);  // up the whole arc
  EXPECT_DOUBLE_EQ(VerticalTurn(0, 125), -span / 2);
  EXPECT_EQ(VerticalTurn(7, 7), 0.0);
  // Far outside any window: finite, and the sign of the travel.
  const double distant = VerticalTurn(std::numeric_limits<int>::max(),
                                      std::numeric_limits<int>::min());
  EXPECT_TRUE(std::isfinite(distant));
  EXPECT_GT(distant, 0);
}

TEST(KnobGeometry, SweptAngle) {
  struct Case {
    int fx, fy, tx, ty;
    bool turns;
    double degrees;
  };
  for (const Case& c :
       std::vector<Case>{{84, 144, 24, 144, true, 45},  // (0, 60) -> (-60, 60)
                         {24, 84, 84, 24, true, 90},  // dot 0: an exact quarter
                         {144, 84, 84, 24, true, -90},
                         {84, 144, 144, 144, true, -45},
                         {24, 84, 144, 84, false, 0},  // opposite: cross 0
                         {24, 84, 0, 84, false, 0},    // same direction
                         {84, 84, 84, 24, false, 0},   // from the centre
                         {24, 84, 84, 84, false, 0},   // onto the centre
                         // Far beyond 32-bit products, still exact in 64 bits.
                         {84 + 100000, 84, 84, 84 + 100000, true, 90},
                         {84 + 100000, 84, 84 + 100000, 84 + 100000, true, 45},
                         {kIntMax, 84, 84, kIntMax, true, 90},
                         {kIntMin, 84, 84, kIntMin, true, 90},
                         {kIntMin, kIntMin, kIntMax, kIntMax, false, 0}}) {
    const auto turn = knob_geometry::SweptAngle(84, 84, c.fx, c.fy, c.tx, c.ty);
    ASSERT_EQ(turn.has_value(), c.turns)
        << c.fx << "," << c.fy << " -> " << c.tx << "," << c.ty;
    if (c.turns) {
      EXPECT_NEAR(*turn, c.degrees * kDeg, 1e-12);
      if (std::fabs(c.degrees) == 90) {
        EXPECT_EQ(std::fabs(*turn), M_PI / 2);
      }
    }
  }
}

TEST(KnobGeometry, TurnStopsAtTheEndsOfTheArc) {
  const double lo = knob_geometry::kMinAngle, hi = knob_geometry::kMaxAngle;
  auto p = knob_geometry::Turn(lo, 90 * kDeg, 0, 100);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->angle, 120 * kDeg, 1e-12);
  EXPECT_NEAR(p->value, 30, 1e-9);
  p = knob_geometry::Turn(300 * kDeg, 45 * kDeg, 0, 100);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->angle, hi);
  EXPECT_EQ(p->value, 100);
  EXPECT_FALSE(knob_geometry::Turn(hi, 1e-9, 0, 100));
  EXPECT_FALSE(knob_geometry::Turn(lo, -45 * kDeg, 0, 100));
  p = knob_geometry::Turn(lo + 1e-3, -45 * kDeg, -1, 1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->angle, lo);
  EXPECT_EQ(p->value, -1);
  // Landing exactly on an end maps to the end of the range.
  p = knob_geometry::Turn(hi - 0.5, 0.5, 0, 100);
  ASSERT_TRUE(p);
  EXPECT_LE(p->value, 100);
}

TEST(KnobGeometry, HugeRangesDoNotOverflowTheMapping) {
  // Spans near the largest double: the product of span and angle overflows
  // unless the division comes first.
  const double lo = -4e307, hi = 1.2e308;
  const double mid_angle =
      (knob_geometry::kMinAngle + knob_geometry::kMaxAngle) / 2;
  EXPECT_NEAR(knob_geometry::ValueForAngle(mid_angle, lo, hi), 4e307, 1e295);
  EXPECT_NEAR(knob_geometry::AngleForValue(4e307, lo, hi), mid_angle, 1e-12);
  const auto p =
      knob_geometry::Turn(knob_geometry::kMinAngle, M_PI / 2, lo, hi);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->value, lo + (hi - lo) * 0.3, 1e295);
  EXPECT_NEAR(p->angle, 120 * kDeg, 1e-12);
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

TEST(KnobSweepGeometry, ArcsTakenAndRefused) {
  struct Case {
    double lo, hi;
    bool taken;
  };
  const double denormal = std::numeric_limits<double>::denorm_min();
  for (const Case& c :
       std::vector<Case>{{kPi / 4, 7 * kPi / 4, true},
                         {0, kWholeTurn, true},
                         // an end written as the other plus 2 pi, rounded
                         {kPi / 6, kPi / 6 + kWholeTurn, true},
                         {-kPi, kPi, true},
                         {0, denormal, true},  // tiny, but a sweep
                         {-4 * kPi, -3 * kPi, true},
                         {1, 1, false},  // empty
                         {2, 1, false},  // reversed
                         {0, kWholeTurn + 1e-6, false},
                         {0, 7, false},
                         {kNaN, 1, false},
                         {0, kNaN, false},
                         {-kInf, 0, false},
                         {0, kInf, false},
                         {1e300, 1e300 + 1, false},  // empty once rounded
                         {-1e300, 1e300, false},
                         {-1e300, -1e300, false},
                         {denormal, denormal, false}}) {
    EXPECT_EQ(knob_geometry::IsArc(c.lo, c.hi), c.taken)
        << c.lo << ", " << c.hi;
  }
  EXPECT_TRUE(kCircle.IsWholeCircle());
  EXPECT_TRUE((Arc{kPi / 6, kPi / 6 + kWholeTurn}.IsWholeCircle()));
  EXPECT_FALSE(k270.IsWholeCircle());
  EXPECT_FALSE(Arc{}.IsWholeCircle());
}

TEST(KnobSweepGeometry, ValueAndAngleOnASweep) {
  using knob_geometry::AngleForValue;
  using knob_geometry::ValueForAngle;
  EXPECT_EQ(AngleForValue(0, 0, 100, k270), kPi / 4);
  EXPECT_DOUBLE_EQ(AngleForValue(100, 0, 100, k270), 7 * kPi / 4);
  EXPECT_DOUBLE_EQ(AngleForValue(50, 0, 100, k270), kPi);
  EXPECT_DOUBLE_EQ(ValueForAngle(kPi, 0, 100, k270), 50);
  EXPECT_DOUBLE_EQ(AngleForValue(25, 0, 100, kCircle), kPi / 2);
  // Under a map the top of a whole circle is the map's middle.
  const knob_geometry::ValueMap log{knob_geometry::ValueMap::Kind::Logarithmic,
                                    1};
  EXPECT_NEAR(knob_geometry::MappedValue(log, kPi, 20, 20000, kCircle),
              std::sqrt(20.0 * 20000), 1e-9);
  EXPECT_DOUBLE_EQ(knob_geometry::MappedAngle(log, std::sqrt(20.0 * 20000), 20,
                                              20000, kCircle),
                   kPi);
  // Far outside the arc the angle stays on it.
  EXPECT_EQ(AngleForValue(1e300, 0, 100, k270), 7 * kPi / 4);
}

TEST(KnobSweepGeometry, WrapIntoCountsTheSpans) {
  using knob_geometry::WrapInto;
  struct Case {
    double x, lo, hi, landed;
    long spans;
  };
  for (const Case& c : std::vector<Case>{
           {50, 0, 100, 50, 0},
           {100, 0, 100, 100, 0},  // an end is no crossing
           {0, 0, 100, 0, 0},
           {103, 0, 100, 3, 1},
           {200, 0, 100, 100, 1},  // up lands in (lo, hi]
           {-5, 0, 100, 95, -1},
           {-100, 0, 100, 0, -1},  // down lands in [lo, hi)
           {-250, 0, 100, 50, -3},
           {1050, 0, 100, 50, 10},
           {kNaN, 0, 100, 0, 0},
           {5, 3, 3, 3, 0},  // empty span
           {1e300, 0, 100, 1e300 - 100 * std::floor(1e300 / 100), LONG_MAX},
           {kInf, 0, 100, 100, LONG_MAX},
           {-kInf, 0, 100, 0, LONG_MIN}}) {
    const knob_geometry::Wrapped w = WrapInto(c.x, c.lo, c.hi);
    EXPECT_GE(w.x, c.lo) << c.x;
    EXPECT_LE(w.x, c.hi) << c.x;
    if (c.spans != LONG_MAX) {
      EXPECT_DOUBLE_EQ(w.x, c.landed) << c.x;
    }
    EXPECT_EQ(w.spans, c.spans) << c.x;
  }
  // A huge range wraps as well.
  const knob_geometry::Wrapped huge = WrapInto(1.1e300, -1e300, 1e300);
  EXPECT_DOUBLE_EQ(huge.x, -0.9e300);
  EXPECT_EQ(huge.spans, 1);
  EXPECT_EQ(knob_geometry::SaturatingAdd(LONG_MAX, 1), LONG_MAX);
  EXPECT_EQ(knob_geometry::SaturatingAdd(LONG_MIN, -1), LONG_MIN);
  EXPECT_EQ(knob_geometry::SaturatingSub(LONG_MIN, 1), LONG_MIN);
  EXPECT_EQ(knob_geometry::SaturatingSub(0, LONG_MIN), LONG_MAX);
  EXPECT_EQ(knob_geometry::SaturatingAdd(-3, 5), 2);
}

TEST(KnobSweepGeometry, TurnsWrapAcrossTheSeamAndCountEachCrossing) {
  using knob_geometry::Turn;
  // A whole circle: on past the seam without a jump.
  auto p = Turn(kWholeTurn - 0.1, 0.3, 0, 100, {}, kCircle, true);
  ASSERT_TRUE(p);
  EXPECT_NEAR(p->angle, 0.2, 1e-12);
  EXPECT_NEAR(p->value, 0.2 / kWholeTurn * 100, 1e-9);
  EXPECT_EQ(p->turns, 1);
  p = Turn(0.1, -0.3, 0, 100, {}, kCircle, true);
  EXPECT_NEAR(p->angle, kWholeTurn - 0.2, 1e-12);
  EXPECT_EQ(p->turns, -1);
  // A shorter sweep crosses its gap and goes on from the other end.
  p = Turn(k270.max_angle - 0.1, 0.3, 0, 100, {}, k270, true);
  EXPECT_NEAR(p->angle, k270.min_angle + 0.2, 1e-12);
  EXPECT_EQ(p->turns, 1);
  // Without wrap it stops, and then goes nowhere.
  p = Turn(k270.max_angle - 0.1, 0.3, 0, 100, {}, k270, false);
  EXPECT_EQ(p->angle, k270.max_angle);
  EXPECT_EQ(p->value, 100);
  EXPECT_EQ(p->turns, 0);
  EXPECT_FALSE(Turn(k270.max_angle, 0.3, 0, 100, {}, k270, false));
  // Back and forth over the seam thousands of times, drifting upwards: the
  // count is the crossings up less the crossings down, and angle and value
  // stay tied.
  const double start = kWholeTurn - 0.1;
  double angle = start;
  long turns = 0;
  long ups = 0;
  long downs = 0;
  for (int i = 0; i < 5000; ++i) {
    const double turn = (i % 2 == 0) ? 0.2 : -0.19;
    p = Turn(angle, turn, 0, 100, {}, kCircle, true);
    ASSERT_TRUE(p);
    ups += p->turns > 0 ? p->turns : 0;
    downs += p->turns < 0 ? -p->turns : 0;
    turns += p->turns;
    angle = p->angle;
    ASSERT_NEAR(p->value, angle / kWholeTurn * 100, 1e-9);
  }
  EXPECT_EQ(turns, ups - downs);
  EXPECT_GT(ups, 50);
  EXPECT_GT(downs, 50);
  EXPECT_NEAR(turns * kWholeTurn + angle, start + 2500 * 0.01, 1e-9);
}

TEST(KnobSweepGeometry, LinearTurnSweepsTheArcOverItsPixels) {
  using knob_geometry::LinearTurn;
  const double span = k270.Span();
  EXPECT_DOUBLE_EQ(LinearTurn(100, span, 100), span);
  EXPECT_DOUBLE_EQ(LinearTurn(-50, span, 100), -span / 2);
  EXPECT_DOUBLE_EQ(LinearTurn(1, span, 1), span);
  EXPECT_DOUBLE_EQ(LinearTurn(1, span, 0), span);  // below 1 counts as 1
  EXPECT_GT(LinearTurn(1, span, INT_MAX), 0);
  EXPECT_DOUBLE_EQ(
      LinearTurn(250, knob_geometry::kMaxAngle - knob_geometry::kMinAngle,
                 knob_geometry::kVerticalTravel),
      knob_geometry::VerticalTurn(250, 0));
}

// ---------------------------------------------------------------------------
// The model
// ---------------------------------------------------------------------------

// A model of 0 to 100 at `value`, on the default sweep unless given.
KnobModel Model(double value, double lo = 0, double hi = 100) {
  KnobModel m;
  m.SetRange(value, lo, hi);
  return m;
}

// Moves `m` wherever `p` leads, as the knob's one road does.
void Go(KnobModel& m, const std::optional<Position>& p) {
  ASSERT_TRUE(p);
  m.MoveTo(*p);
}

TEST(KnobModelRules, TheRangeTakesTheValueAndTheEndsStandAtTheSweepsEnds) {
  struct Case {
    double value, lo, hi;
    double taken;
  };
  for (const Case& c : std::vector<Case>{{50, 0, 100, 50},
                                         {kNaN, 0, 100, 0},
                                         {-5, 0, 100, 0},
                                         {500, 0, 100, 100},
                                         {3, 5, 5, 5}}) {
    const KnobModel m = Model(c.value, c.lo, c.hi);
    EXPECT_EQ(m.Value(), c.taken) << c.value;
    EXPECT_EQ(m.Angle(), knob_geometry::AngleForValue(c.taken, c.lo, c.hi));
  }
  KnobModel m = Model(50);
  EXPECT_EQ(m.At(0).angle, knob_geometry::kMinAngle);
  EXPECT_EQ(m.At(100).angle, knob_geometry::kMaxAngle);
  EXPECT_DOUBLE_EQ(m.Part(), 0.5);
  // A range with min above max accepts nothing, and Home and End go
  // nowhere.
  const KnobModel none = Model(5, 10, 0);
  EXPECT_FALSE(none.Accepts(5));
  EXPECT_FALSE(none.Act(KnobAction::ToMin, false));
  EXPECT_FALSE(none.Setting(5));
  // The sweep taken keeps the value and moves its angle.
  ASSERT_TRUE(m.SetArc(k270.min_angle, k270.max_angle));
  EXPECT_EQ(m.Value(), 50);
  EXPECT_DOUBLE_EQ(m.Angle(), kPi);
  EXPECT_FALSE(m.SetArc(1, 1));
  EXPECT_FALSE(m.SetArc(0, kNaN));
}

TEST(KnobModelRules, StepsPagesAndTheirDefaultsUnderAMap) {
  const double top = std::sqrt(20.0 * 20000);
  KnobModel m = Model(top, 20, 20000);
  ASSERT_TRUE(m.SetLogarithmic());
  EXPECT_DOUBLE_EQ(m.Angle(), kPi);
  const auto up = [&] { return m.Act(KnobAction::StepUp, false)->value; };
  const auto page = [&] { return m.Act(KnobAction::PageUp, false)->value; };
  // Parts of the arc until a step is taken, each on its own.
  EXPECT_NEAR(up(), 20 * std::pow(1000.0, 0.51), 1e-9);
  m.SetStep(kNaN, -1);
  EXPECT_NEAR(up(), 20 * std::pow(1000.0, 0.51), 1e-9);
  EXPECT_NEAR(page(), 20 * std::pow(1000.0, 0.6), 1e-9);
  m.SetStep(kInf, 5);
  EXPECT_NEAR(up(), 20 * std::pow(1000.0, 0.51), 1e-9);
  EXPECT_NEAR(page(), top + 5, 1e-9);
  m.SetStep(2, 0);
  EXPECT_NEAR(up(), top + 2, 1e-9);
  EXPECT_EQ(m.Step(), 2);
  EXPECT_EQ(m.Page(), 5);
  // Fine turning divides a step, not a page, and only once enabled.
  EXPECT_NEAR(m.Act(KnobAction::StepUp, true)->value, top + 2, 1e-9);
  m.EnableFineTurning(true);
  EXPECT_NEAR(m.Act(KnobAction::StepUp, true)->value, top + 0.2, 1e-9);
  EXPECT_NEAR(m.Act(KnobAction::PageUp, true)->value, top + 5, 1e-9);
  EXPECT_EQ(m.Act(KnobAction::ToMax, false)->angle, knob_geometry::kMaxAngle);
}

TEST(KnobModelRules, DetentsWrapAndTurnsOnEveryRoad) {
  KnobModel m = Model(98);
  m.SetStep(5, 10);
  // Without wrap a step stops at the end; at the end it changes nothing.
  Go(m, m.Act(KnobAction::StepUp, false));
  EXPECT_EQ(m.Value(), 100);
  EXPECT_FALSE(m.Changes(*m.Act(KnobAction::StepUp, false)));
  // With wrap it goes on from the other end and counts the crossing.
  m.SetWrap(true);
  m.MoveTo(m.At(98));
  Go(m, m.Act(KnobAction::StepUp, false));
  EXPECT_EQ(m.Value(), 3);
  EXPECT_EQ(m.Turns(), 1);
  Go(m, m.Act(KnobAction::StepDown, false));
  EXPECT_EQ(m.Value(), 98);
  EXPECT_EQ(m.Turns(), 0);
  // A count held at its end: a crossing that leaves the value changes
  // nothing.
  m.SetStep(100, 100);
  m.SetTurns(LONG_MAX);
  EXPECT_FALSE(m.Changes(*m.Act(KnobAction::StepUp, false)));
  // Detents: a step moves at least one; typed and assistive values and
  // the reset take the nearest.
  KnobModel d = Model(50);
  d.SetInterval(10);
  d.SetStep(1, 10);
  EXPECT_EQ(d.Act(KnobAction::StepUp, false)->value, 60);
  EXPECT_EQ(d.Setting(44)->value, 40);
  EXPECT_EQ(d.Setting(1e9)->value, 100);
  EXPECT_FALSE(d.Setting(kNaN));
  EXPECT_FALSE(d.Reset());
  d.SetDefaultValue(200);  // outside: ignored
  EXPECT_FALSE(d.Reset());
  d.SetDefaultValue(37);
  EXPECT_EQ(d.Reset()->value, 40);
  d.SetInterval(-1);
  EXPECT_EQ(d.Interval(), 10);
}

TEST(KnobModelRules, TheWheelAddsFractionsAndPassesOnAtTheEnd) {
  KnobModel m = Model(50);
  KnobModel::WheelTurn t = m.Wheel(60, 120, false);
  EXPECT_FALSE(t.pass_on);
  EXPECT_FALSE(t.to) << "half a notch turns nothing yet";
  t = m.Wheel(60, 120, false);
  ASSERT_TRUE(t.to);
  EXPECT_EQ(t.to->value, 51);
  m.MoveTo(m.At(100));
  t = m.Wheel(120, 120, false);
  EXPECT_TRUE(t.pass_on);
  EXPECT_FALSE(t.to);
  t = m.Wheel(-240, 120, false);
  ASSERT_TRUE(t.to);
  EXPECT_EQ(t.to->value, 98);
}

TEST(KnobModelRules, ADragTurnsByItsMotionAndEscapeTakesBackItsOwnCrossings) {
  // Centre (84, 84); the top of the default sweep is straight up.
  KnobModel m = Model(50);
  EXPECT_FALSE(m.DragTo(84, 34, 84, 84, false)) << "no drag, no turn";
  EXPECT_TRUE(m.BeginDrag(84, 34));
  EXPECT_FALSE(m.BeginDrag(84, 34)) << "a second press re-anchors";
  // A quarter turn clockwise: 90 of the sweep's 300 degrees.
  std::optional<Position> p = m.DragTo(134, 84, 84, 84, false);
  ASSERT_TRUE(p);
  m.MoveTo(*p);
  EXPECT_NEAR(m.Value(), 50 + 100 * 90.0 / 300, 1e-9);
  EXPECT_EQ(m.Back().value, 50);
  EXPECT_DOUBLE_EQ(m.Back().angle, kPi);
  m.EndDrag();
  EXPECT_FALSE(m.IsDragging());

  // With wrap, SetTurns in mid-drag at the count's limits: only the
  // drag's own crossings come back.
  struct Case {
    long from, set;
    bool cross;
    long after;
  };
  for (const Case& c : std::vector<Case>{{5, LONG_MIN, false, LONG_MIN},
                                         {-5, LONG_MAX, false, LONG_MAX},
                                         {3, 7, true, 7},
                                         {-5, LONG_MAX, true, LONG_MAX},
                                         {-5, LONG_MAX - 1, true, LONG_MAX - 1},
                                         {5, LONG_MIN, true, LONG_MIN}}) {
    KnobModel w = Model(50);
    w.SetWrap(true);
    w.SetTurns(c.from);
    ASSERT_TRUE(w.BeginDrag(84, 34));
    w.SetTurns(c.set);
    if (c.cross) {
      // Clockwise from the top past the maximum, across the gap.
      for (const auto& [x, y] :
           std::vector<std::pair<int, int>>{{134, 84}, {84, 134}, {50, 110}}) {
        const std::optional<Position> step = w.DragTo(x, y, 84, 84, false);
        if (step) w.MoveTo(*step);
      }
      ASSERT_LT(w.Value(), 50) << c.from << " " << c.set;
    }
    const Position back = w.Back();
    EXPECT_EQ(w.Changes(back), c.cross) << c.from << " " << c.set;
    w.MoveTo(back);
    w.EndDrag();
    EXPECT_EQ(w.Turns(), c.after) << c.from << " " << c.set;
    EXPECT_EQ(w.Value(), 50);
  }
}

TEST(KnobModelRules, LinearDragsAndDetentsUnderADrag) {
  KnobModel m = Model(0);
  m.SetDragMode(KnobDragMode::Vertical);
  m.SetDragSensitivity(100);
  m.SetDragSensitivity(0);  // ignored
  EXPECT_EQ(m.DragSensitivity(), 100);
  m.BeginDrag(0, 200);
  EXPECT_FALSE(m.DragTo(30, 200, 84, 84, false)) << "sideways does nothing";
  Go(m, m.DragTo(30, 150, 84, 84, false));
  EXPECT_NEAR(m.Value(), 50, 1e-9);
  Go(m, m.DragTo(30, 50, 84, 84, false));
  EXPECT_EQ(m.Value(), 100) << "past the end, on it";
  EXPECT_EQ(m.Angle(), knob_geometry::kMaxAngle);
  m.EndDrag();
  // With detents of 10, a slow drag still advances from detent to detent.
  KnobModel d = Model(0);
  d.SetDragMode(KnobDragMode::Horizontal);
  d.SetInterval(10);
  d.BeginDrag(0, 0);
  double shown = 0;
  for (int x = 1; x <= 25; ++x) {
    const std::optional<Position> p = d.DragTo(x, 0, 84, 84, false);
    if (p) d.MoveTo(*p);
    shown = d.Value();
  }
  EXPECT_EQ(shown, 10) << "25 of 250 pixels: a tenth, one detent";
  // Something else moved the knob: the drag goes on from there.
  d.MoveTo(d.At(50));
  for (int x = 26; x <= 50; ++x) {
    const std::optional<Position> p = d.DragTo(x, 0, 84, 84, false);
    if (p) d.MoveTo(*p);
  }
  EXPECT_EQ(d.Value(), 60);
}

TEST(KnobModelRules, ARotationTurnsByEachStepsChangeTheShorterWayRound) {
  KnobModel m = Model(50);
  EXPECT_FALSE(m.Rotate(0.5)) << "no rotation, no turn";
  ASSERT_TRUE(m.BeginRotation());
  EXPECT_TRUE(m.IsRotating());
  // The angle so far, as the toolkits report it: a turn of 0.3 clockwise,
  // then 0.5 counter-clockwise, which they report as 2 pi - 0.2.
  Go(m, m.Rotate(0.3));
  EXPECT_NEAR(m.Angle(), kPi + 0.3, 1e-12);
  Go(m, m.Rotate(2 * kPi - 0.2));
  EXPECT_NEAR(m.Angle(), kPi - 0.2, 1e-12);
  // The same angle again, or one that is no number, goes nowhere.
  EXPECT_FALSE(m.Rotate(2 * kPi - 0.2));
  EXPECT_FALSE(m.Rotate(std::nan("")));
  // A jump of more than half a turn is taken the other way.
  Go(m, m.Rotate(2 * kPi - 0.2 + 0.75 * 2 * kPi));
  EXPECT_NEAR(m.Angle(), kPi - 0.2 - 0.25 * 2 * kPi, 1e-9);
  m.EndRotation();
  EXPECT_FALSE(m.Rotate(1));
  // Never during a drag.
  ASSERT_TRUE(m.BeginDrag(84, 34));
  EXPECT_FALSE(m.BeginRotation());
  EXPECT_FALSE(m.IsRotating());
}

}  // namespace
