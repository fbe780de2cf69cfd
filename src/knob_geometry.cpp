#include "knob_geometry.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

// ---------------------------------------------------------------------------
// Geometry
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
  if (!(value > min_value)) return 0;
  if (!(value < max_value)) return 1;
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
  if (std::isnan(part)) return 0;
  return std::clamp(part, 0.0, 1.0);
}

double MappedAngle(const ValueMap& map, double value, double min_value,
                   double max_value, const Arc& arc) {
  if (map.IsLinear()) return AngleForValue(value, min_value, max_value, arc);
  return std::clamp(
      arc.min_angle + MapPart(map, value, min_value, max_value) * arc.Span(),
      arc.min_angle, arc.max_angle);
}

double MappedValue(const ValueMap& map, double angle, double min_value,
                   double max_value, const Arc& arc) {
  if (map.IsLinear()) return ValueForAngle(angle, min_value, max_value, arc);
  return MapValue(map, (angle - arc.min_angle) / arc.Span(), min_value,
                  max_value);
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
  if (wrap && !std::isnan(next)) {
    const Wrapped w = WrapInto(next, arc.min_angle, arc.max_angle);
    // The ends stand for the ends of the range exactly.
    const double v = w.x == arc.max_angle ? max_value
                     : w.x == arc.min_angle
                         ? min_value
                         : MappedValue(map, w.x, min_value, max_value, arc);
    return Position{w.x, v, w.spans};
  }
  if (next < arc.min_angle) {
    if (angle == arc.min_angle) return std::nullopt;
    return Position{arc.min_angle, min_value};
  }
  if (angle == arc.max_angle) return std::nullopt;
  return Position{arc.max_angle, max_value};
}

bool IsValueFormat(const std::string& format) {
  // printf would stop at a NUL and never see the rest.
  if (format.find('\0') != std::string::npos) return false;
  const auto digits = [&](std::size_t& i) {
    const std::size_t start = i;
    while (i < format.size() &&
           std::isdigit(static_cast<unsigned char>(format[i])))
      ++i;
    return i - start;
  };
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    // Two digits at most: a width or precision in the millions would make
    // a text of millions of characters, or one printf cannot make at all.
    if (digits(i) > 2) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits(i) > 2) return false;
    }
    if (i >= format.size() || !std::strchr("fFeEgGaA", format[i])) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string FormatValue(const std::string& format, double v) {
  if (!IsValueFormat(format)) return std::string();
  // Checked above: the format takes exactly one double.
  const int length = std::snprintf(nullptr, 0, format.c_str(), v);
  if (length < 0) return std::string();
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), v);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

namespace {

// The format's text before and after its conversion, "%%" read as "%".
std::pair<std::string, std::string> FormatText(const std::string& format) {
  std::string before;
  std::string after;
  std::string* text = &before;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      *text += format[i];
    } else if (i + 1 < format.size() && format[i + 1] == '%') {
      *text += '%';
      ++i;
    } else {
      // The conversion ends at its letter.
      while (i < format.size() && !std::strchr("fFeEgGaA", format[i])) ++i;
      text = &after;
    }
  }
  return {before, after};
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool SameLetters(const std::string& a, std::size_t at, const std::string& b) {
  if (at + b.size() > a.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[at + i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<double> ParseValue(const std::string& text,
                                 const std::string& format,
                                 const std::string& decimal_point) {
  std::string number = Trimmed(text);
  if (IsValueFormat(format)) {
    const auto [before, after] = FormatText(format);
    const std::string prefix = Trimmed(before);
    const std::string suffix = Trimmed(after);
    if (!prefix.empty() && SameLetters(number, 0, prefix))
      number = Trimmed(number.substr(prefix.size()));
    if (!suffix.empty() && number.size() >= suffix.size() &&
        SameLetters(number, number.size() - suffix.size(), suffix))
      number = Trimmed(number.substr(0, number.size() - suffix.size()));
  }
  // Rewritten in the C form that from_chars reads, whatever the locale.
  std::size_t i = 0;
  std::string c_form;
  const std::string kMinusSign = "\xE2\x88\x92";
  if (SameLetters(number, 0, kMinusSign)) {
    c_form = "-";
    i = kMinusSign.size();
  } else if (i < number.size() && (number[i] == '-' || number[i] == '+')) {
    if (number[i] == '-') c_form = "-";
    ++i;
  }
  const bool hex = SameLetters(number, i, "0x");
  if (hex) i += 2;
  const auto is_digit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
               : std::isdigit(static_cast<unsigned char>(c)) != 0;
  };
  std::size_t digits = 0;
  const auto take_digits = [&] {
    while (i < number.size() && is_digit(number[i])) {
      c_form += number[i++];
      ++digits;
    }
  };
  take_digits();
  if (i < number.size() && number[i] == '.') {
    c_form += '.';
    ++i;
  } else if (!decimal_point.empty() &&
             number.compare(i, decimal_point.size(), decimal_point) == 0) {
    c_form += '.';
    i += decimal_point.size();
  }
  take_digits();
  if (digits == 0) return std::nullopt;
  const char exponent = hex ? 'p' : 'e';
  if (i < number.size() &&
      std::tolower(static_cast<unsigned char>(number[i])) == exponent) {
    c_form += exponent;
    ++i;
    if (i < number.size() && (number[i] == '-' || number[i] == '+'))
      c_form += number[i++];
    std::size_t exponent_digits = 0;
    while (i < number.size() &&
           std::isdigit(static_cast<unsigned char>(number[i]))) {
      c_form += number[i++];
      ++exponent_digits;
    }
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != number.size()) return std::nullopt;
  double v = 0;
  const char* first = c_form.data();
  const char* last = first + c_form.size();
  // The hexadecimal form goes to from_chars without its "0x".
  const auto [end, error] = std::from_chars(
      first, last, v,
      hex ? std::chars_format::hex : std::chars_format::general);
  if (error != std::errc() || end != last || !std::isfinite(v))
    return std::nullopt;
  // "-0" is zero, not a negative zero that would print as "-0".
  return v == 0 ? 0.0 : v;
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

Box TipBox(const Box& disc, int width, int height, const Box& screen, int gap) {
  // In 64 bits: a disc near the largest radius puts its sides far out.
  using Wide = long long;
  const auto box = [](Wide x, Wide y, Wide w, Wide h) {
    constexpr Wide kLow = std::numeric_limits<int>::min();
    constexpr Wide kHigh = std::numeric_limits<int>::max();
    return Box{static_cast<int>(std::clamp(x, kLow, kHigh)),
               static_cast<int>(std::clamp(y, kLow, kHigh)),
               static_cast<int>(std::clamp(w, Wide{0}, kHigh)),
               static_cast<int>(std::clamp(h, Wide{0}, kHigh))};
  };
  const Wide w = std::max(width, 0);
  const Wide h = std::max(height, 0);
  const Wide middle_x = Wide{disc.x} + disc.width / 2;
  const Wide middle_y = Wide{disc.y} + disc.height / 2;
  const Wide places[4][2] = {
      {Wide{disc.x} + disc.width + gap, middle_y - h / 2},
      {Wide{disc.x} - gap - w, middle_y - h / 2},
      {middle_x - w / 2, Wide{disc.y} - gap - h},
      {middle_x - w / 2, Wide{disc.y} + disc.height + gap},
  };
  const Wide left = screen.x;
  const Wide top = screen.y;
  const Wide right = left + screen.width;
  const Wide bottom = top + screen.height;
  for (const auto& place : places)
    if (place[0] >= left && place[0] + w <= right && place[1] >= top &&
        place[1] + h <= bottom)
      return box(place[0], place[1], w, h);
  const Wide x = std::clamp(places[0][0], left, std::max(left, right - w));
  const Wide y = std::clamp(places[0][1], top, std::max(top, bottom - h));
  return box(x, y, w, h);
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
