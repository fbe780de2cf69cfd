// Where the scale numbers stand, without a window: each box on its
// value's ray and clear of the circle inside, none near another, the ends
// first, and whatever the input, a result that holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "knob_scale.h"

namespace {

using knob_geometry::Box;
using knob_geometry::PlacedMark;
using knob_geometry::PlaceScaleMarks;
using knob_geometry::ScaleMark;
using knob_geometry::ScaleMarksExtent;

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180;

// The distance from the centre to the nearest point of `b`.
double Nearest(const Box& b) {
  const double dx = std::max({0.0, double(b.x), -double(b.x + b.width)});
  const double dy = std::max({0.0, double(b.y), -double(b.y + b.height)});
  return std::hypot(dx, dy);
}

// How far the middle of `b` stands off the ray at `angle`, and how far
// out along it.
double OffRay(const Box& b, double angle) {
  const double mx = b.x + b.width / 2.0;
  const double my = b.y + b.height / 2.0;
  return std::abs(mx * std::cos(angle) + my * std::sin(angle));
}
double Along(const Box& b, double angle) {
  const double mx = b.x + b.width / 2.0;
  const double my = b.y + b.height / 2.0;
  return -mx * std::sin(angle) + my * std::cos(angle);
}

bool Near(const Box& a, const Box& b, int gap) {
  return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap &&
         a.y < b.y + b.height + gap && b.y < a.y + a.height + gap;
}

// Marks at `n` values spread evenly from `from` to `to` (radians).
std::vector<ScaleMark> Spread(int n, double from, double to, int w, int h) {
  std::vector<ScaleMark> marks;
  for (int i = 0; i < n; ++i)
    marks.push_back({from + (to - from) * i / std::max(1, n - 1), w, h});
  return marks;
}

// What every placement must hold: each placed box on its ray, clear of
// the circle and as near it as whole pixels allow, none near another, in
// the order given; every mark left out would have come near a placed one.
void ExpectSound(const std::vector<ScaleMark>& marks, double reach, int gap,
                 const std::vector<PlacedMark>& placed) {
  std::set<std::size_t> kept;
  for (std::size_t k = 0; k < placed.size(); ++k) {
    const PlacedMark& p = placed[k];
    ASSERT_LT(p.index, marks.size());
    const ScaleMark& m = marks[p.index];
    SCOPED_TRACE(testing::Message() << "mark " << p.index << " at "
                                    << m.angle / kDeg << " degrees");
    if (k > 0) {
      EXPECT_LT(placed[k - 1].index, p.index);
    }
    kept.insert(p.index);
    EXPECT_EQ(p.box.width, m.width);
    EXPECT_EQ(p.box.height, m.height);
    EXPECT_GE(Nearest(p.box), reach);
    EXPECT_LE(OffRay(p.box, m.angle), 1.0);
    // Two pixels further in along the ray it would reach into the circle.
    const double in = 2.5;
    Box nearer = p.box;
    nearer.x = static_cast<int>(std::lround(p.box.x + in * std::sin(m.angle)));
    nearer.y = static_cast<int>(std::lround(p.box.y - in * std::cos(m.angle)));
    if (Along(p.box, m.angle) > in) {
      EXPECT_LT(Nearest(nearer), reach);
    }
    for (std::size_t j = 0; j < k; ++j) {
      EXPECT_FALSE(Near(placed[j].box, p.box, gap))
          << "and " << placed[j].index;
    }
  }
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (kept.count(i)) continue;
    const std::vector<PlacedMark> alone =
        PlaceScaleMarks({marks[i]}, reach, gap);
    if (alone.empty()) continue;  // not placeable at all
    EXPECT_TRUE(std::any_of(
        placed.begin(), placed.end(),
        [&](const PlacedMark& p) { return Near(p.box, alone[0].box, gap); }))
        << "mark " << i << " left out though it stands clear";
  }
  const int extent = ScaleMarksExtent(placed);
  for (const PlacedMark& p : placed) {
    EXPECT_LE(std::abs(p.box.x), extent);
    EXPECT_LE(std::abs(p.box.y), extent);
    EXPECT_LE(std::abs(p.box.x + p.box.width), extent);
    EXPECT_LE(std::abs(p.box.y + p.box.height), extent);
  }
}

TEST(KnobScale, EachTextStandsOnItsRayClearOfTheCircleAndOfTheOthers) {
  struct Case {
    const char* name;
    std::vector<ScaleMark> marks;
    double reach;
    int gap;
  };
  const Case cases[] = {
      {"eleven on 300 degrees, radius 60",
       Spread(11, 30 * kDeg, 330 * kDeg, 22, 15), 84, 3},
      {"wide texts on 270 degrees", Spread(7, 45 * kDeg, 315 * kDeg, 60, 15),
       84, 3},
      {"tall texts", Spread(9, 30 * kDeg, 330 * kDeg, 10, 40), 50, 2},
      {"a whole circle", Spread(13, 0, 360 * kDeg, 30, 15), 84, 3},
      {"crowded: forty on a small knob",
       Spread(40, 30 * kDeg, 330 * kDeg, 30, 15), 14, 3},
      {"every direction of the compass", Spread(16, 0, 337.5 * kDeg, 1, 1), 100,
       0},
      {"no circle", Spread(5, 30 * kDeg, 330 * kDeg, 20, 10), 0, 2},
      {"a huge knob", Spread(11, 30 * kDeg, 330 * kDeg, 40, 15), 1.4e6, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PlacedMark> placed =
        PlaceScaleMarks(c.marks, c.reach, c.gap);
    EXPECT_FALSE(placed.empty());
    ExpectSound(c.marks, c.reach, c.gap, placed);
  }
}

TEST(KnobScale, RoomyTextsAllShowAndCrowdedOnesLeaveTheEndsStanding) {
  // Eleven narrow texts around a knob of radius 60 all find room.
  const auto roomy = Spread(11, 30 * kDeg, 330 * kDeg, 20, 15);
  EXPECT_EQ(PlaceScaleMarks(roomy, 84, 3).size(), 11u);
  // Forty do not; the two ends stay, whatever their place in the list.
  std::vector<ScaleMark> crowded = Spread(40, 30 * kDeg, 330 * kDeg, 30, 15);
  std::rotate(crowded.begin(), crowded.begin() + 17, crowded.end());
  const auto placed = PlaceScaleMarks(crowded, 84, 3);
  EXPECT_LT(placed.size(), 40u);
  std::set<double> angles;
  for (const PlacedMark& p : placed) angles.insert(crowded[p.index].angle);
  EXPECT_TRUE(angles.count(30 * kDeg));
  EXPECT_TRUE(angles.count(330 * kDeg));
  // Between the ends, of two that cannot both stand the first given wins.
  const std::vector<ScaleMark> pair = {{30 * kDeg, 20, 15},
                                       {180 * kDeg, 40, 15},
                                       {182 * kDeg, 40, 15},
                                       {330 * kDeg, 20, 15}};
  const std::vector<ScaleMark> swapped = {pair[0], pair[2], pair[1], pair[3]};
  for (const auto& marks : {pair, swapped}) {
    const auto kept = PlaceScaleMarks(marks, 84, 3);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].index, 1u);
  }
}

TEST(KnobScale, WhereTheEndsMeetTheLesserAngleStays) {
  // A whole circle: the maximum's text would stand on the minimum's.
  for (double start : {0.0, 90 * kDeg, -30 * kDeg}) {
    const std::vector<ScaleMark> marks = {
        {start + 2 * kPi, 30, 15}, {start + kPi, 30, 15}, {start, 30, 15}};
    const auto placed = PlaceScaleMarks(marks, 84, 3);
    ASSERT_EQ(placed.size(), 2u) << start;
    EXPECT_EQ(placed[0].index, 1u);
    EXPECT_EQ(placed[1].index, 2u);
  }
  // Equal values: the first one given shows.
  const std::vector<ScaleMark> same = {
      {30 * kDeg, 20, 15}, {kPi, 20, 15}, {kPi, 20, 15}, {330 * kDeg, 20, 15}};
  const auto placed = PlaceScaleMarks(same, 84, 3);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].index, 1u);
}

TEST(KnobScale, BadMarksAreLeftOutAndTheOthersStillStand) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<ScaleMark> marks = {
      {std::nan(""), 20, 15}, {60 * kDeg, 20, 15}, {inf, 20, 15},
      {-inf, 20, 15},         {120 * kDeg, 0, 15}, {150 * kDeg, 20, 0},
      {180 * kDeg, -5, 15},   {240 * kDeg, 20, 15}};
  const auto placed = PlaceScaleMarks(marks, 84, 3);
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].index, 1u);
  EXPECT_EQ(placed[1].index, 7u);
  EXPECT_TRUE(PlaceScaleMarks({}, 84, 3).empty());
  EXPECT_EQ(ScaleMarksExtent({}), 0);
  // A reach or gap that is not one counts as none.
  for (double reach : {std::nan(""), -10.0}) {
    const auto any = PlaceScaleMarks({{kPi, 20, 10}}, reach, -4);
    ASSERT_EQ(any.size(), 1u);
    ExpectSound({{kPi, 20, 10}}, 0, 0, any);
  }
}

TEST(KnobScale, TenThousandMarksGiveASoundPlacement) {
  for (double reach : {14.0, 84.0, 1.4e6}) {
    SCOPED_TRACE(reach);
    const auto marks = Spread(10000, 30 * kDeg, 330 * kDeg, 36, 15);
    const auto placed = PlaceScaleMarks(marks, reach, 3);
    ASSERT_FALSE(placed.empty());
    // Around a circle of this reach no more fit than its circumference
    // holds texts 15 high; the minimum's end always stands, the maximum's
    // unless the two ends crowd each other (on the smallest knob).
    EXPECT_LE(placed.size(), 2 * kPi * (reach + 40) / 15 + 2);
    EXPECT_EQ(placed.front().index, 0u);
    if (reach > 50) {
      EXPECT_EQ(placed.back().index, 9999u);
    }
    if (reach < 1000) {
      ExpectSound(marks, reach, 3, placed);
    }
  }
}

}  // namespace
