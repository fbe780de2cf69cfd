#include "knob_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace knob_geometry {

namespace {

// The distance from (0, 0) to the nearest point of the box of `width` by
// `height` centred at (x, y).
double Nearest(double x, double y, double width, double height) {
  const double dx = std::max(0.0, std::abs(x) - width / 2);
  const double dy = std::max(0.0, std::abs(y) - height / 2);
  return std::hypot(dx, dy);
}

// The box of `mark` centred on its ray, no nearer the centre than `reach`.
Box Place(const ScaleMark& mark, double reach) {
  const double ux = -std::sin(mark.angle);
  const double uy = std::cos(mark.angle);
  const double w = mark.width;
  const double h = mark.height;
  // The nearest point moves away steadily as the box moves out along the
  // ray; the box is clear once its centre stands `reach` plus its half
  // diagonal out, and wholly within when it stands at the centre.
  double lo = 0;
  double hi = reach + std::hypot(w, h);
  for (int i = 0; i < 60 && hi - lo > 1e-3; ++i) {
    const double t = (lo + hi) / 2;
    (Nearest(t * ux, t * uy, w, h) >= reach ? hi : lo) = t;
  }
  // Whole pixels, the box's left and top rounded down; the rounding never
  // brings it nearer: it is placed a pixel further out to allow for it.
  const double t = hi + 1;
  const int x = static_cast<int>(std::floor(t * ux - w / 2 + 0.5));
  const int y = static_cast<int>(std::floor(t * uy - h / 2 + 0.5));
  return Box{x, y, mark.width, mark.height};
}

bool Near(const Box& a, const Box& b, int gap) {
  const long long g = gap;
  return a.x < b.x + static_cast<long long>(b.width) + g &&
         b.x < a.x + static_cast<long long>(a.width) + g &&
         a.y < b.y + static_cast<long long>(b.height) + g &&
         b.y < a.y + static_cast<long long>(a.height) + g;
}

}  // namespace

std::vector<PlacedMark> PlaceScaleMarks(const std::vector<ScaleMark>& marks,
                                        double reach, int gap) {
  std::vector<std::size_t> usable;
  for (std::size_t i = 0; i < marks.size(); ++i)
    if (std::isfinite(marks[i].angle) && marks[i].width > 0 &&
        marks[i].height > 0)
      usable.push_back(i);
  if (usable.empty()) return {};
  if (!(reach >= 0)) reach = 0;
  gap = std::max(0, gap);
  // The ends first, the least angle first; then the rest in their order.
  const auto by_angle = [&](std::size_t a, std::size_t b) {
    return marks[a].angle < marks[b].angle;
  };
  const auto first = std::min_element(usable.begin(), usable.end(), by_angle);
  const std::size_t least = *first;
  const std::size_t greatest =
      *std::max_element(usable.begin(), usable.end(), by_angle);
  std::vector<std::size_t> order{least};
  if (greatest != least) order.push_back(greatest);
  for (std::size_t i : usable)
    if (i != least && i != greatest) order.push_back(i);

  std::vector<PlacedMark> placed;
  for (std::size_t i : order) {
    const Box box = Place(marks[i], reach);
    const bool clear = std::none_of(
        placed.begin(), placed.end(),
        [&](const PlacedMark& p) { return Near(p.box, box, gap); });
    if (clear) placed.push_back({i, box});
  }
  std::sort(placed.begin(), placed.end(),
            [](const PlacedMark& a, const PlacedMark& b) {
              return a.index < b.index;
            });
  return placed;
}

int ScaleMarksExtent(const std::vector<PlacedMark>& placed) {
  long long extent = 0;
  for (const PlacedMark& p : placed) {
    const long long left = p.box.x;
    const long long top = p.box.y;
    extent = std::max({extent, std::llabs(left), std::llabs(top),
                       std::llabs(left + p.box.width),
                       std::llabs(top + p.box.height)});
  }
  return static_cast<int>(std::min<long long>(extent, 1 << 30));
}

}  // namespace knob_geometry
