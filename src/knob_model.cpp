#include "knob_model.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// ---------------------------------------------------------------------------
// The arithmetic of values and angles
// ---------------------------------------------------------------------------

namespace knob_geometry {

namespace {

constexpr double kAngleSpan = kMaxAngle - kMinAngle;
constexpr double kQuarterTurn = 1.5707963267948966;  // pi/2

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

// How far from a whole turn a sweep written as "a, a + 2 pi" may land: a
// few units in the last place of its largest angle.
double TurnRounding(double min_angle, double max_angle) {
  return 8 * std::numeric_limits<double>::epsilon() *
         std::max({std::fabs(min_angle), std::fabs(max_angle), kWholeTurn});
}

}  // namespace

bool Arc::IsWholeCircle() const {
  return Span() >= kWholeTurn - TurnRounding(min_angle, max_angle);
}

bool IsArc(double min_angle, double max_angle) {
  if (!std::isfinite(min_angle) || !std::isfinite(max_angle)) return false;
  const double span = max_angle - min_angle;
  return span > 0 && span <= kWholeTurn + TurnRounding(min_angle, max_angle);
}

long SaturatingAdd(long a, long b) {
  long sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<long>::max()
                 : std::numeric_limits<long>::min();
  return sum;
}

long SaturatingSub(long a, long b) {
  long difference = 0;
  if (__builtin_sub_overflow(a, b, &difference))
    return b < 0 ? std::numeric_limits<long>::max()
                 : std::numeric_limits<long>::min();
  return difference;
}

Wrapped WrapInto(double x, double lo, double hi) {
  const double span = hi - lo;
  if (std::isnan(x) || !(span > 0) || !std::isfinite(span))
    return {std::isnan(x) ? lo : std::clamp(x, lo, std::max(lo, hi)), 0};
  if (lo <= x && x <= hi) return {x, 0};
  // fmod is exact, so a place many spans away keeps its offset.
  double offset = std::isfinite(x) ? std::fmod(x - lo, span) : 0;
  if (!std::isfinite(offset)) offset = 0;
  if (x > hi && offset <= 0) offset += span;  // lands on hi, not lo
  if (x < lo && offset < 0) offset += span;
  double landed = std::clamp(lo + offset, lo, hi);
  // Rounding may put a downward landing on hi: x lies within rounding of
  // lo, where it stands without a crossing.
  if (x < lo && landed == hi) landed = lo;
  const double spans = std::round((x - landed) / span);
  constexpr double kMost = 9.2e18;  // within a long, whatever its rounding
  long whole = 0;
  if (spans >= kMost || (std::isinf(x) && x > 0))
    whole = std::numeric_limits<long>::max();
  else if (spans <= -kMost || std::isinf(x))
    whole = std::numeric_limits<long>::min();
  else
    whole = static_cast<long>(spans);
  return {landed, whole};
}

double AngleForValue(double value, double min_value, double max_value,
                     const Arc& arc) {
  if (max_value == min_value) return arc.min_angle;
  const double offset = value - min_value;
  const double span = arc.Span();
  double turned = (offset * span) / (max_value - min_value);
  // For offsets near the largest double the product overflows; dividing
  // first keeps it finite.
  if (std::isinf(turned) && std::isfinite(offset))
    turned = offset / (max_value - min_value) * span;
  // Rounding may not leave the arc.
  return std::clamp(turned + arc.min_angle, arc.min_angle, arc.max_angle);
}

double ValueForAngle(double angle, double min_value, double max_value,
                     const Arc& arc) {
  const double span = max_value - min_value;
  double part = span * (angle - arc.min_angle) / arc.Span();
  // For spans near the largest double the product overflows; dividing
  // first keeps it finite.
  if (std::isinf(part) && std::isfinite(span))
    part = span * ((angle - arc.min_angle) / arc.Span());
  const double v = min_value + part;
  // The quotient can round one unit past the end of the range, which SetValue
  // would then refuse although the knob turned.
  if (min_value <= max_value) return std::clamp(v, min_value, max_value);
  return v;
}

std::optional<double> SweptAngle(int centre_x, int centre_y, int from_x,
                                 int from_y, int to_x, int to_y) {
  const std::int64_t px = std::int64_t{from_x} - centre_x;
  const std::int64_t py = std::int64_t{from_y} - centre_y;
  const std::int64_t qx = std::int64_t{to_x} - centre_x;
  const std::int64_t qy = std::int64_t{to_y} - centre_y;
  double cross = 0;
  double dot = 0;
  constexpr std::int64_t kExact = std::numeric_limits<std::int32_t>::max();
  if (std::max({Magnitude(px), Magnitude(py), Magnitude(qx), Magnitude(qy)}) <=
      kExact) {
    // Exact: each product stays below 2^62.
    const std::int64_t c = px * qy - py * qx;
    if (c == 0) return std::nullopt;
    const std::int64_t d = px * qx + py * qy;
    if (d == 0) return c > 0 ? kQuarterTurn : -kQuarterTurn;
    cross = static_cast<double>(c);
    dot = static_cast<double>(d);
  } else {
    // Only positions more than 2^31 pixels from the centre get here; doubles
    // keep the direction without overflow.
    cross = static_cast<double>(px) * static_cast<double>(qy) -
            static_cast<double>(py) * static_cast<double>(qx);
    if (cross == 0) return std::nullopt;
    dot = static_cast<double>(px) * static_cast<double>(qx) +
          static_cast<double>(py) * static_cast<double>(qy);
  }
  return std::atan2(cross, dot);
}

double VerticalTurn(int from_y, int to_y) {
  const double travel = static_cast<double>(std::int64_t{from_y} - to_y);
  return travel * kAngleSpan / kVerticalTravel;
}

double LinearTurn(long long travel, double span, int pixels) {
  return static_cast<double>(travel) * span / std::max(pixels, 1);
}

double StepValue(double value, double count, double step, double min_value,
                 double max_value) {
  if (!(min_value <= max_value) || !(step > 0) || !std::isfinite(step) ||
      std::isnan(count))
    return value;
  return std::clamp(StepTarget(value, count, step, min_value, max_value),
                    min_value, max_value);
}

double StepTarget(double value, double count, double step, double min_value,
                  double max_value) {
  if (!(min_value <= max_value) || !(step > 0) || !std::isfinite(step) ||
      std::isnan(count))
    return value;
  // On the grid the next value is computed from min_value afresh, so that
  // rounding does not pile up over many steps (-1 + 50 steps of 0.02 is 0).
  const double n = std::round((value - min_value) / step);
  double next = value + count * step;
  if (std::isfinite(n) &&
      std::fabs(min_value + n * step - value) <= step * 1e-9)
    next = min_value + (n + count) * step;
  if (std::isnan(next)) return value;
  return next;
}

long long WheelNotches(long long& wheel, int delta) {
  const long long notch = delta > 0 ? delta : 120;
  const long long whole = wheel / notch;
  wheel -= whole * notch;
  return whole;
}

int WheelClicks(double units) {
  if (!std::isfinite(units) || units == 0) return 0;
  // A frame rarely holds more than a few clicks; the bound keeps the
  // conversion defined.
  const double whole =
      std::clamp(std::round(std::fabs(units) / 1.5), 1.0, 1000.0);
  const int clicks = static_cast<int>(whole);
  return units > 0 ? clicks : -clicks;
}

std::optional<ValueMap> MidValueMap(double mid, double min_value,
                                    double max_value) {
  if (!(min_value < mid && mid < max_value) || !std::isfinite(min_value) ||
      !std::isfinite(max_value) || !std::isfinite(max_value - min_value))
    return std::nullopt;
  const double exponent =
      std::log((mid - min_value) / (max_value - min_value)) / std::log(0.5);
  // A mid value within rounding of an end gives no usable curve.
  if (!std::isfinite(exponent) || !(exponent > 0)) return std::nullopt;
  return ValueMap{ValueMap::Kind::Power, exponent};
}

double MapValue(const ValueMap& map, double part, double min_value,
                double max_value) {
  // An inverse map reads the arc from its end.
  if (map.inverse) part = 1 - part;
  if (!(part > 0)) return min_value;
  if (!(part < 1)) return max_value;
  double v = 0;
  switch (map.kind) {
    case ValueMap::Kind::Linear:
      v = min_value + (max_value - min_value) * part;
      break;
    case ValueMap::Kind::Logarithmic:
      v = min_value * std::exp(part * std::log(max_value / min_value));
      break;
    case ValueMap::Kind::Power:
      v = min_value + (max_value - min_value) * std::pow(part, map.exponent);
      break;
  }
  // Rounding may not take it past the ends.
  if (std::isnan(v)) return min_value;
  return std::clamp(v, min_value, max_value);
}

double MapPart(const ValueMap& map, double value, double min_value,
               double max_value) {
  // An inverse map reads the arc from its end.
  const auto read = [&map](double part) {
    return map.inverse ? 1 - part : part;
  };
  if (!(value > min_value)) return read(0);
  if (!(value < max_value)) return read(1);
  double part = 0;
  switch (map.kind) {
    case ValueMap::Kind::Linear:
      part = (value - min_value) / (max_value - min_value);
      break;
    case ValueMap::Kind::Logarithmic:
      part = std::log(value / min_value) / std::log(max_value / min_value);
      break;
    case ValueMap::Kind::Power:
      part = std::pow((value - min_value) / (max_value - min_value),
                      1 / map.exponent);
      break;
  }
  if (std::isnan(part)) return read(0);
  return read(std::clamp(part, 0.0, 1.0));
}

double MappedAngle(const ValueMap& map, double value, double min_value,
                   double max_value, const Arc& arc) {
  if (map.inverse) {
    // The ends of the arc exactly, where its start plus its span may round.
    const double part = MapPart(map, value, min_value, max_value);
    if (!(part > 0)) return arc.min_angle;
    if (!(part < 1)) return arc.max_angle;
    return std::clamp(arc.min_angle + part * arc.Span(), arc.min_angle,
                      arc.max_angle);
  }
  if (map.IsLinear()) return AngleForValue(value, min_value, max_value, arc);
  return std::clamp(
      arc.min_angle + MapPart(map, value, min_value, max_value) * arc.Span(),
      arc.min_angle, arc.max_angle);
}

double MappedValue(const ValueMap& map, double angle, double min_value,
                   double max_value, const Arc& arc) {
  if (map.IsLinear() && !map.inverse)
    return ValueForAngle(angle, min_value, max_value, arc);
  return MapValue(map, (angle - arc.min_angle) / arc.Span(), min_value,
                  max_value);
}

double EndAngle(const ValueMap& map, const Arc& arc, bool max) {
  return max != map.inverse ? arc.max_angle : arc.min_angle;
}

namespace {

// How many whole intervals lie between min_value and `value`, rounded by
// `round`; empty when the count is beyond what a double holds exactly.
template <typename Round>
std::optional<double> Detents(double value, double interval, double min_value,
                              Round round) {
  if (!(interval > 0) || !std::isfinite(interval)) return std::nullopt;
  const double n = round((value - min_value) / interval);
  if (!std::isfinite(n) || n > 9007199254740992.0) return std::nullopt;
  return n;
}

}  // namespace

double SnapToDetent(double value, double interval, double min_value,
                    double max_value) {
  if (!(min_value <= value && value <= max_value)) return value;
  const auto n = Detents(value, interval, min_value,
                         [](double d) { return std::floor(d); });
  if (!n) return value;
  const double below = std::min(min_value + *n * interval, max_value);
  const double above = std::min(min_value + (*n + 1) * interval, max_value);
  return value - below <= above - value ? below : above;
}

double NextDetent(double value, bool up, double interval, double min_value,
                  double max_value) {
  const auto n = Detents(value, interval, min_value, [up](double d) {
    return up ? std::floor(d) : std::ceil(d);
  });
  if (!n) return value;
  const double k = *n + (up ? 1 : -1);
  double next = min_value + k * interval;
  // Rounding may leave the detent at or behind the value. The one beyond
  // is made the same way, min + k q, so that SnapToDetent finds it again.
  if (up && next <= value) next = min_value + (k + 1) * interval;
  if (!up && next >= value) next = min_value + (k - 1) * interval;
  return std::clamp(next, min_value, max_value);
}

std::optional<Position> Turn(double angle, double turn, double min_value,
                             double max_value, const ValueMap& map,
                             const Arc& arc, bool wrap) {
  const double next = angle + turn;
  if (arc.min_angle <= next && next <= arc.max_angle)
    return Position{next, MappedValue(map, next, min_value, max_value, arc)};
  // The ends of the arc stand for the ends of the range exactly.
  const double at_start = MapValue(map, 0, min_value, max_value);
  const double at_end = MapValue(map, 1, min_value, max_value);
  if (wrap && !std::isnan(next)) {
    const Wrapped w = WrapInto(next, arc.min_angle, arc.max_angle);
    const double v = w.x == arc.max_angle ? at_end
                     : w.x == arc.min_angle
                         ? at_start
                         : MappedValue(map, w.x, min_value, max_value, arc);
    // Turns count the value's crossings: clockwise past the end of an
    // inverse arc is downwards past the minimum.
    return Position{w.x, v, map.inverse ? SaturatingSub(0, w.spans) : w.spans};
  }
  if (next < arc.min_angle) {
    if (angle == arc.min_angle) return std::nullopt;
    return Position{arc.min_angle, at_start};
  }
  if (angle == arc.max_angle) return std::nullopt;
  return Position{arc.max_angle, at_end};
}

}  // namespace knob_geometry

// ---------------------------------------------------------------------------
// The model
// ---------------------------------------------------------------------------

using knob_geometry::Position;
using knob_geometry::SaturatingAdd;
using knob_geometry::SaturatingSub;

namespace {

// The default steps, a hundredth and a tenth of the range, computed so that
// they stay finite for every finite range.
double PartOfRange(double min, double max, double part) {
  return max * part - min * part;
}

}  // namespace

void KnobModel::SetRange(double initial, double min, double max) {
  double start = std::isnan(initial) ? min : initial;
  if (min > start)
    start = min;
  else if (start > max)
    start = max;
  value = start;
  min_value = min;
  max_value = max;
  step_size = PartOfRange(min, max, 0.01);
  page_size = PartOfRange(min, max, 0.1);
  angle = knob_geometry::AngleForValue(start, min, max, arc);
  if (map.inverse && HasRange()) angle = At(start).angle;
}

bool KnobModel::ChangeRange(double min, double max) {
  if (!(min <= max) || !std::isfinite(max - min)) return false;
  if (map.kind == knob_geometry::ValueMap::Kind::Logarithmic &&
      !(0 < min && min < max))
    return false;
  min_value = min;
  max_value = max;
  value = std::clamp(value, min, max);
  if (default_value) default_value = std::clamp(*default_value, min, max);
  if (!step_in_values) step_size = PartOfRange(min, max, 0.01);
  if (!page_in_values) page_size = PartOfRange(min, max, 0.1);
  angle = At(value).angle;
  // A drag goes on from where the knob now stands; Escape returns to its
  // press, brought into the range.
  press = At(std::clamp(press.value, min, max));
  return true;
}

bool KnobModel::Wraps() const {
  return wrap && min_value < max_value && std::isfinite(max_value - min_value);
}

double KnobModel::Part() const {
  const double span = arc.Span();
  return span > 0 ? std::clamp((angle - arc.min_angle) / span, 0.0, 1.0) : 0;
}

double KnobModel::ValueAtPart(double part) const {
  return knob_geometry::MapValue(map, part, min_value, max_value);
}

double KnobModel::PartOf(double v) const {
  return min_value < max_value
             ? knob_geometry::MapPart(map, v, min_value, max_value)
             : 0;
}

void KnobModel::SetStep(double step, double page) {
  if (step > 0 && std::isfinite(step)) {
    step_size = step;
    step_in_values = true;
  }
  if (page > 0 && std::isfinite(page)) {
    page_size = page;
    page_in_values = true;
  }
}

bool KnobModel::SetLogarithmic() {
  if (!(0 < min_value && min_value < max_value && std::isfinite(max_value)))
    return false;
  SetMap({knob_geometry::ValueMap::Kind::Logarithmic, 1});
  return true;
}

bool KnobModel::SetMidValue(double mid) {
  const std::optional<knob_geometry::ValueMap> next =
      knob_geometry::MidValueMap(mid, min_value, max_value);
  if (!next) return false;
  SetMap(*next);
  return true;
}

void KnobModel::SetLinear() { SetMap({}); }

void KnobModel::SetInverse(bool enable) {
  if (map.inverse == enable) return;
  map.inverse = enable;
  if (HasRange()) {
    angle = At(value).angle;
    press.angle = At(press.value).angle;
  }
}

void KnobModel::SetMap(const knob_geometry::ValueMap& next) {
  const bool inverse = map.inverse;
  map = next;
  map.inverse = inverse;
  // The value stays; the indicator moves to where the new map shows it.
  if (HasRange()) angle = At(value).angle;
}

void KnobModel::SetInterval(double q) {
  if (q >= 0 && std::isfinite(q)) interval = q;
}

bool KnobModel::SetArc(double min_angle, double max_angle) {
  if (!knob_geometry::IsArc(min_angle, max_angle)) return false;
  arc = {min_angle, max_angle};
  if (HasRange()) {
    angle = At(value).angle;
    press.angle = At(press.value).angle;
  } else {
    angle = arc.min_angle;
  }
  return true;
}

void KnobModel::SetDragSensitivity(int pixels) {
  if (pixels >= 1) drag_sensitivity = pixels;
}

void KnobModel::SetDefaultValue(double v) {
  if (Accepts(v)) default_value = v;
}

Position KnobModel::At(double v) const {
  // The ends of the range stand exactly at the ends of the arc, where a drag
  // stops, so that "already at the end" means the same on every road.
  if (v == max_value && min_value < max_value)
    return {knob_geometry::EndAngle(map, arc, true), v};
  if (v == min_value)
    return {min_value < max_value ? knob_geometry::EndAngle(map, arc, false)
                                  : arc.min_angle,
            v};
  return {knob_geometry::MappedAngle(map, v, min_value, max_value, arc), v};
}

bool KnobModel::Changes(const Position& p) const {
  // A count held at its end does not move.
  return p.angle != angle || p.value != value ||
         SaturatingAdd(turns, p.turns) != turns;
}

void KnobModel::MoveTo(const Position& p) {
  const long before = turns;
  angle = p.angle;
  value = p.value;
  turns = SaturatingAdd(turns, p.turns);
  // What the count really moved, which a count held at its end may not:
  // Escape takes back exactly that.
  if (dragging) crossings = SaturatingAdd(crossings, turns - before);
}

Position KnobModel::Canonical(Position p) const {
  if (p.turns > 0 && p.value == min_value)
    return {At(max_value).angle, max_value, p.turns - 1};
  if (p.turns < 0 && p.value == max_value)
    return {At(min_value).angle, min_value, p.turns + 1};
  return p;
}

double KnobModel::Nearest(double v) const {
  return interval > 0
             ? knob_geometry::SnapToDetent(v, interval, min_value, max_value)
             : v;
}

double KnobModel::Detent(double target) const {
  if (!(interval > 0)) return target;
  const double snapped =
      knob_geometry::SnapToDetent(target, interval, min_value, max_value);
  // A step or a notch moves at least one detent.
  if (target > value && snapped <= value)
    return knob_geometry::NextDetent(value, true, interval, min_value,
                                     max_value);
  if (target < value && snapped >= value)
    return knob_geometry::NextDetent(value, false, interval, min_value,
                                     max_value);
  return snapped;
}

Position KnobModel::StepBy(double count, bool page, bool shift) const {
  using namespace knob_geometry;
  // Steps are reckoned in the value's own direction, which on an inverse
  // knob runs against the sweep's: a step up still turns towards its end.
  ValueMap forward = map;
  if (forward.inverse) count = -count;
  forward.inverse = false;
  // Under a map, until SetStep says otherwise, steps are parts of the arc.
  const bool parts =
      !((page ? page_in_values : step_in_values) || forward.IsLinear());
  const double lo = parts ? 0 : min_value;
  const double hi = parts ? 1 : max_value;
  const double from =
      parts ? MapPart(forward, value, min_value, max_value) : value;
  const double step =
      parts ? (page ? kPagePart : kStepPart) : (page ? page_size : step_size);
  const double target =
      StepTarget(from, count, step * (page ? 1.0 : Fine(shift)), lo, hi);
  const auto in_range = [&](double x) {
    return parts ? MapValue(forward, x, min_value, max_value) : x;
  };
  if (!Wraps() || (lo <= target && target <= hi))
    return At(Detent(in_range(std::clamp(target, lo, std::max(lo, hi)))));
  const auto across = [&](double v, long spans) {
    Position p = At(v);
    p.turns = spans;
    return Canonical(p);
  };
  const Wrapped w = WrapInto(target, lo, hi);
  const Position p = across(Nearest(in_range(w.x)), w.spans);
  // Snapped back onto the end it stands at: one detent on, across the seam.
  if (p.turns == 0 && p.value == value) {
    const bool up = target > hi;
    return across(NextDetent(up ? min_value : max_value, up, interval,
                             min_value, max_value),
                  up ? 1 : -1);
  }
  return p;
}

std::optional<Position> KnobModel::Act(KnobAction action, bool shift) const {
  switch (action) {
    case KnobAction::StepUp:
      return StepBy(1, false, shift);
    case KnobAction::StepDown:
      return StepBy(-1, false, shift);
    case KnobAction::PageUp:
      return StepBy(1, true, shift);
    case KnobAction::PageDown:
      return StepBy(-1, true, shift);
    // The start and the end of the sweep, where its values stand.
    case KnobAction::ToMin:
      if (HasRange()) return At(ValueAtPart(0));
      break;
    case KnobAction::ToMax:
      if (HasRange()) return At(ValueAtPart(1));
      break;
  }
  return std::nullopt;
}

KnobModel::WheelTurn KnobModel::Wheel(int rotation, int delta, bool shift) {
  // At the end the wheel turns towards, the page around keeps scrolling.
  if (!Changes(StepBy(rotation > 0 ? 1 : -1, false, shift))) {
    wheel = 0;
    return {true, std::nullopt};
  }
  wheel += rotation;
  const long long notches = knob_geometry::WheelNotches(wheel, delta);
  if (notches == 0) return {};
  return {false, StepBy(static_cast<double>(notches), false, shift)};
}

std::optional<Position> KnobModel::Setting(double v) const {
  if (std::isnan(v) || !HasRange()) return std::nullopt;
  return At(Nearest(std::clamp(v, min_value, max_value)));
}

std::optional<Position> KnobModel::Reset() const {
  if (!default_value) return std::nullopt;
  return At(Nearest(*default_value));
}

bool KnobModel::BeginDrag(int x, int y) {
  const bool first = !dragging;
  if (first) {
    press = {angle, value};
    crossings = 0;
    drag_angle = angle;
    drag_turns = turns;
  }
  dragging = true;
  last_x = x;
  last_y = y;
  drag_shown = angle;
  drag_shown_turns = turns;
  return first;
}

std::optional<Position> KnobModel::DragTo(int x, int y, int centre_x,
                                          int centre_y, bool shift) {
  if (!dragging) return std::nullopt;
  std::optional<double> turn;
  const bool linear = drag_mode != KnobDragMode::Circular;
  if (linear) {
    // Right and up turn up.
    const long long right =
        drag_mode == KnobDragMode::Vertical ? 0 : std::int64_t{x} - last_x;
    const long long up =
        drag_mode == KnobDragMode::Horizontal ? 0 : std::int64_t{last_y} - y;
    if (right + up != 0)
      turn =
          knob_geometry::LinearTurn(right + up, arc.Span(), drag_sensitivity);
  } else {
    turn = knob_geometry::SweptAngle(centre_x, centre_y, last_x, last_y, x, y);
  }
  // Even a motion that does not turn becomes the next reference.
  last_x = x;
  last_y = y;
  if (!turn) return std::nullopt;
  // Each step turns by its own motion only, so Shift can change mid-drag.
  return Follow(*turn * Fine(shift), linear);
}

std::optional<Position> KnobModel::Follow(double turn, bool linear) {
  // With detents the drag turns an angle of its own, which the indicator
  // follows from detent to detent, so that a slow drag still advances. A
  // key, a notch or code that moved the knob since the drag's last step
  // makes the drag go on from where the knob now stands.
  const bool detents = interval > 0;
  if (angle != drag_shown || turns != drag_shown_turns) {
    drag_angle = angle;
    drag_turns = turns;
    // Anchored here until the drag itself moves the knob: a slow drag
    // whose first steps stay on this detent still advances.
    drag_shown = angle;
    drag_shown_turns = turns;
  }
  std::optional<Position> next =
      knob_geometry::Turn(detents ? drag_angle : angle, turn, min_value,
                          max_value, map, arc, Wraps());
  if (!next) return std::nullopt;
  // A linear drag moves by whole pixels of a part of the arc: one that
  // lands within rounding of an end lands on it, value and all.
  if (linear) {
    constexpr double kRounding = 1e-9;
    if (next->angle > arc.max_angle - kRounding)
      *next = {arc.max_angle, ValueAtPart(1), next->turns};
    if (next->angle < arc.min_angle + kRounding)
      *next = {arc.min_angle, ValueAtPart(0), next->turns};
  }
  if (detents) {
    // The drag's own angle turns on; the knob shows its nearest detent,
    // with the crossings the drag's angle made since the knob last moved.
    drag_angle = next->angle;
    drag_turns = SaturatingAdd(drag_turns, next->turns);
    const long since = SaturatingSub(drag_turns, turns);
    *next = At(knob_geometry::SnapToDetent(next->value, interval, min_value,
                                           max_value));
    next->turns = since;
  }
  *next = Canonical(*next);
  if ((linear || detents) && !Changes(*next)) return std::nullopt;
  // The knob is about to show `next`: the drag's next step goes on from it.
  drag_shown = next->angle;
  drag_shown_turns = SaturatingAdd(turns, next->turns);
  return next;
}

bool KnobModel::BeginRotation() {
  if (dragging) return false;
  rotating = true;
  rotated = 0;
  // The rotation's own angle, ahead of the detent it shows, starts here.
  drag_angle = drag_shown = angle;
  drag_turns = drag_shown_turns = turns;
  return true;
}

std::optional<Position> KnobModel::Rotate(double angle_so_far) {
  if (!rotating || !std::isfinite(angle_so_far)) return std::nullopt;
  // The toolkits wrap the angle into a whole turn: the change since the
  // last step is taken the shorter way round, at most half a turn.
  const double turn =
      std::remainder(angle_so_far - rotated, knob_geometry::kWholeTurn);
  rotated = angle_so_far;
  if (!std::isfinite(turn) || turn == 0) return std::nullopt;
  // The knob follows from detent to detent as a drag does; a turn that
  // lands where the knob stands goes nowhere.
  const std::optional<Position> next = Follow(turn, false);
  if (!next || !Changes(*next)) return std::nullopt;
  return next;
}

Position KnobModel::Back() const {
  Position back = press;
  back.turns = SaturatingSub(0, crossings);
  return back;
}
