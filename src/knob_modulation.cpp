/*
 * Works out which stretch of a knob's arc a modulation depth covers, and splits a seamless stretch
 * that runs past 1 into pieces within [0, 1].
 */
#include "knob_modulation.h"

#include <algorithm>
#include <cmath>

namespace knob_geometry {

PartSpan ModulationSpan(double part, double depth, bool bipolar,
                        bool seamless) {
  const double p = std::isnan(part) ? 0 : std::clamp(part, 0.0, 1.0);
  if (std::isnan(depth)) return {p, p};
  const double d = std::clamp(depth, -1.0, 1.0);
  double from = bipolar ? p - std::abs(d) : std::min(p, p + d);
  double to = bipolar ? p + std::abs(d) : std::max(p, p + d);
  if (!seamless) return {std::clamp(from, 0.0, 1.0), std::clamp(to, 0.0, 1.0)};
  // Around a whole circle: at most once round, starting on the arc.
  if (to - from >= 1) return {0, 1};
  // Both ends move by whole turns so that from lands in [0, 1). For example, part 0.1 with depth
  // -0.3 gives -0.2 to 0.1; the floor is -1, so the stretch becomes 0.8 to 1.1, which SpanPieces
  // splits into 0.8 to 1 and 0 to 0.1.
  const double turns = std::floor(from);
  from -= turns;
  to -= turns;
  return {from, to};
}

int SpanPieces(const PartSpan& span, PartSpan pieces[2]) {
  if (span.to <= 1) {
    pieces[0] = span;
    return 1;
  }
  pieces[0] = {span.from, 1};
  pieces[1] = {0, std::min(1.0, span.to - 1)};
  return 2;
}

}  // namespace knob_geometry
