// The stretch of the arc that modulation reaches, without a window: depths
// either way and both ways, clipped to the arc or running past the seam of
// a whole circle, and depths that are no part of an arc.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "knob_modulation.h"

namespace {

using knob_geometry::ModulationSpan;
using knob_geometry::PartSpan;
using knob_geometry::SpanPieces;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// Each case gives the indicator's part of the arc, the depth, bipolar and seamless flags, and the
// span expected. A wrapped span is shifted by one turn so that from stays in [0, 1): for example,
// 0.1 with depth -0.3 on a whole circle reaches -0.2..0.1 and is expected as 0.8..1.1.
TEST(ModulationSpan, ReachesFromTheIndicatorByTheDepth) {
  struct Case {
    const char* what;
    double part, depth;
    bool bipolar, seamless;
    double from, to;
  };
  const Case cases[] = {
      {"upwards", 0.25, 0.5, false, false, 0.25, 0.75},
      {"downwards", 0.5, -0.25, false, false, 0.25, 0.5},
      {"both ways", 0.5, 0.25, true, false, 0.25, 0.75},
      {"both ways, a negative depth the same", 0.5, -0.25, true, false, 0.25,
       0.75},
      {"clipped at the top", 0.75, 0.5, false, false, 0.75, 1},
      {"clipped at the bottom", 0.25, -0.5, false, false, 0, 0.25},
      {"both ways, clipped at each end", 0.5, 0.75, true, false, 0, 1},
      {"no depth", 0.4, 0, false, false, 0.4, 0.4},
      {"beyond 1 is 1", 0, 7, false, false, 0, 1},
      {"beyond -1 is -1", 1, -7, false, false, 0, 1},
      {"infinity is 1", 0.5, kInf, false, false, 0.5, 1},
      {"minus infinity is -1", 0.5, -kInf, false, false, 0, 0.5},
      {"NaN reaches nowhere", 0.3, kNaN, true, false, 0.3, 0.3},
      {"a part beyond the arc stands at its end", 1.5, -0.25, false, false,
       0.75, 1},
      {"past the seam of a whole circle", 0.9, 0.3, false, true, 0.9, 1.2},
      {"below the seam of a whole circle", 0.1, -0.3, false, true, 0.8, 1.1},
      {"both ways across the seam", 0.05, 0.1, true, true, 0.95, 1.15},
      {"a whole circle at most", 0.5, 0.75, true, true, 0, 1},
      {"seamless but within the arc", 0.25, 0.5, false, true, 0.25, 0.75},
  };
  // Every case must also keep from ≤ to, from ≥ 0 and a width of at most one arc. Only a seamless
  // span must start below 1; a clipped one may start exactly at the top.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PartSpan s = ModulationSpan(c.part, c.depth, c.bipolar, c.seamless);
    EXPECT_NEAR(s.from, c.from, 1e-12);
    EXPECT_NEAR(s.to, c.to, 1e-12);
    EXPECT_LE(s.from, s.to);
    EXPECT_GE(s.from, 0);
    EXPECT_LT(s.from, c.seamless ? 1 : 1.0000001);
    EXPECT_LE(s.to - s.from, 1);
  }
}

// A span inside [0, 1] stays one piece, and a span past 1 splits into [from, 1] and [0, to - 1].
// The whole arc {0, 1} must stay one piece rather than yield an empty second piece.
TEST(ModulationSpan, PiecesOnTheArcSplitAtTheSeam) {
  PartSpan pieces[2];
  ASSERT_EQ(SpanPieces({0.25, 0.75}, pieces), 1);
  EXPECT_EQ(pieces[0], (PartSpan{0.25, 0.75}));
  ASSERT_EQ(SpanPieces({0.75, 1.25}, pieces), 2);
  EXPECT_EQ(pieces[0], (PartSpan{0.75, 1}));
  EXPECT_EQ(pieces[1], (PartSpan{0, 0.25}));
  ASSERT_EQ(SpanPieces({0, 1}, pieces), 1);
  EXPECT_EQ(pieces[0], (PartSpan{0, 1}));
}

}  // namespace
