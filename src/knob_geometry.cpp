#include "knob_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace knob_geometry {

namespace {

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

int BestSide(int radius) {
  // The double 2.8 lies just below 2.8, so the exact product of an integer
  // with it is never an integer. The rounded product p may be one; fma gives
  // the exact rounding error, which tells on which side of p the exact product
  // lies. A non-integer p has no integer within its rounding error.
  const double p = radius * 2.8;
  const double error = std::fma(static_cast<double>(radius), 2.8, -p);
  double side = std::trunc(p);
  if (side == p) {
    if (p > 0 && error < 0) side -= 1;
    if (p < 0 && error > 0) side += 1;
  }
  // Radii beyond Knob::kMaxRadius are not the knob's; keep them defined.
  constexpr double kIntMin = std::numeric_limits<int>::min();
  constexpr double kIntMax = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(side, kIntMin, kIntMax));
}

void ComputeScale(std::vector<std::vector<int>>& lines, int centre_x,
                  int centre_y, int radius, int division, const Arc& arc) {
  if (division < 1) {
    lines.clear();
    return;
  }
  const double step = arc.Span() / division;
  const double tick_length = radius * 0.25;
  const double gap = radius * 0.1;
  // Reuses the entries' storage when the number of ticks stays the same.
  // On a whole circle the last tick would stand on the first.
  const std::size_t ticks =
      static_cast<std::size_t>(division) + (arc.IsWholeCircle() ? 0 : 1);
  lines.assign(ticks, std::vector<int>(4, 0));
  double a = arc.min_angle;
  for (std::vector<int>& line : lines) {
    const double inner = gap + radius;
    const double outer = tick_length + inner;
    const double s = std::sin(a);
    const double c = std::cos(a);
    line[0] = static_cast<int>(centre_x - inner * s);
    line[1] = static_cast<int>(inner * c + centre_y);
    line[2] = static_cast<int>(centre_x - s * outer);
    line[3] = static_cast<int>(outer * c + centre_y);
    a = a + step;
  }
}

bool IsInside(int centre_x, int centre_y, int radius, int x, int y) {
  // 64-bit arithmetic: the squares of far-away pointer positions or of a large
  // radius overflow 32 bits. Rejecting points outside the bounding square
  // first keeps the sum of squares below 2^63 for every int input.
  const auto dx =
      static_cast<std::uint64_t>(Magnitude(std::int64_t{centre_x} - x));
  const auto dy =
      static_cast<std::uint64_t>(Magnitude(std::int64_t{centre_y} - y));
  const auto r = static_cast<std::uint64_t>(Magnitude(radius));
  if (dx > r || dy > r) return false;
  return dx * dx + dy * dy <= r * r;
}

bool RingMeetsBox(int centre_x, int centre_y, double inner, double outer,
                  const Box& box) {
  if (box.width <= 0 || box.height <= 0) return false;
  const double left = box.x, top = box.y;
  const double right = left + box.width, bottom = top + box.height;
  const double cx = centre_x, cy = centre_y;
  const double near_x = std::clamp(cx, left, right);
  const double near_y = std::clamp(cy, top, bottom);
  const double nearest = std::hypot(near_x - cx, near_y - cy);
  const double farthest =
      std::hypot(std::max(std::abs(left - cx), std::abs(right - cx)),
                 std::max(std::abs(top - cy), std::abs(bottom - cy)));
  return outer >= nearest && inner <= farthest;
}

Box CircleBox(int centre_x, int centre_y, int radius) {
  return Box{centre_x - radius, centre_y - radius, 2 * radius, 2 * radius};
}

Box IndicatorBox(int centre_x, int centre_y, int radius, double angle) {
  const double x = centre_x + std::sin(angle) * (radius * -0.8);
  const double y = centre_y + std::cos(angle) * (radius * 0.8);
  const int d = static_cast<int>(radius * 0.1);
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  return Box{cx - d, cy - d, 2 * d, 2 * d};
}

}  // namespace knob_geometry
