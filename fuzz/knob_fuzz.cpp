// libFuzzer target over the knob's geometry: the press hit test, the turn
// between two pointer positions and the angle-to-value mapping, checked
// against exact 128-bit references and the knob's invariants; and the
// arithmetic of the further inputs: steps, wheel notches, vertical travel;
// the logarithmic and power maps; sweeps and wrap-around; the checking of value
// text formats, the reading of typed values and the placing of the value tip.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "knob.h"

namespace {

// Reads the input front to back; missing bytes read as zero.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // What is left of the input.
  std::string Rest() {
    std::string rest(reinterpret_cast<const char*>(data_) + pos_, size_ - pos_);
    pos_ = size_;
    return rest;
  }
  template <typename T>
  T Take() {
    T value{};
    unsigned char bytes[sizeof(T)] = {};
    for (size_t i = 0; i < sizeof(T) && pos_ < size_; ++i)
      bytes[i] = data_[pos_++];
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace knob_geometry;
  Input in(data, size);
  // A centre is half a window size, so it lies within [-2^30, 2^30].
  const int cx = in.Take<int32_t>() / 2;
  const int cy = in.Take<int32_t>() / 2;
  const int radius = in.Take<int32_t>();
  const int x = in.Take<int32_t>(), y = in.Take<int32_t>();
  const int fx = in.Take<int32_t>(), fy = in.Take<int32_t>();
  double angle = in.Take<double>();
  double lo = in.Take<double>(), hi = in.Take<double>();
  const double step = in.Take<double>();
  const int32_t count = in.Take<int32_t>();
  const int32_t rotation = in.Take<int32_t>();
  const int32_t delta = in.Take<int32_t>();

  // Wheel notches: whole notches out, the fraction kept, nothing lost.
  {
    long long wheel = rotation;
    const long long notches = WheelNotches(wheel, delta);
    const long long notch = delta > 0 ? delta : 120;
    Check(notches * notch + wheel == rotation, "the wheel loses no rotation");
    Check(wheel > -notch && wheel < notch, "less than a notch is kept");
  }

  // Hit test against the exact squared distance.
  using i128 = __int128;
  const i128 dx = i128{cx} - x, dy = i128{cy} - y;
  Check(IsInside(cx, cy, radius, x, y) ==
            (dx * dx + dy * dy <= i128{radius} * radius),
        "IsInside(cx, cy, radius, x, y) ==         (dx * dx + dy * dy <= "
        "i128{radius} * radius)");

  // The turn: none exactly when the vectors are collinear, exact quarter
  // turns when they are perpendicular, otherwise the sense of the cross
  // product and less than a half turn.
  const i128 px = i128{fx} - cx, py = i128{fy} - cy;
  const i128 qx = i128{x} - cx, qy = i128{y} - cy;
  const i128 cross = px * qy - py * qx;
  const i128 dot = px * qx + py * qy;
  const std::optional<double> turn = SweptAngle(cx, cy, fx, fy, x, y);
  const bool fits = std::abs(static_cast<double>(px)) < 2147483648.0 &&
                    std::abs(static_cast<double>(py)) < 2147483648.0 &&
                    std::abs(static_cast<double>(qx)) < 2147483648.0 &&
                    std::abs(static_cast<double>(qy)) < 2147483648.0;
  if (fits) {
    Check(turn.has_value() == (cross != 0), "turn.has_value() == (cross != 0)");
    if (turn && dot == 0)
      Check(std::fabs(*turn) == 1.5707963267948966,
            "std::fabs(*turn) == 1.5707963267948966");
  }
  if (turn) {
    Check(std::isfinite(*turn) && *turn != 0,
          "std::isfinite(*turn) && *turn != 0");
    Check(std::fabs(*turn) <= M_PI, "std::fabs(*turn) <= M_PI");
    if (fits) Check((*turn > 0) == (cross > 0), "(*turn > 0) == (cross > 0)");
  }

  // The value text's format is outside input to printf: whatever the bytes,
  // only a format of one double is taken, and printing with it stays sound.
  {
    const std::string format = in.Rest();
    const bool taken = IsValueFormat(format);
    const std::string text = FormatValue(format, lo);
    if (!taken) Check(text.empty(), "a refused format prints nothing");
    if (taken) Check(!text.empty(), "a taken format prints the value");
    // The same bytes typed into the editor, under the knob's own format
    // and under theirs, with either decimal point: a number read is the
    // one its exact text reads as, and a zero has no sign.
    for (const char* point : {".", ","}) {
      for (const std::string& f : {std::string("%g Hz"), format}) {
        const std::optional<double> typed = ParseValue(format, f, point);
        if (!typed) continue;
        Check(ParseValue(FormatValue("%.17g", *typed), "%g") == *typed,
              "a typed value reads back from its exact text");
        Check(*typed != 0 || !std::signbit(*typed), "a typed zero is +0");
      }
      // The knob's own text of a value reads as a number whose text reads
      // as that number again: what the editor shows is what it takes.
      if (taken) {
        const std::optional<double> back = ParseValue(text, format, point);
        if (back)
          Check(ParseValue(FormatValue(format, *back), format, point) == back,
                "a value's text reads back as the same number");
      }
    }
    // A finite value printed exactly reads back exactly, in C and with a
    // decimal comma, with the format's text around it.
    if (std::isfinite(lo)) {
      std::string exact = FormatValue("%.17g Hz", lo);
      Check(ParseValue(exact, "%.17g Hz") == lo, "%.17g reads back");
      Check(ParseValue(FormatValue("%a", lo), "%a") == lo, "%a reads back");
      std::replace(exact.begin(), exact.end(), '.', ',');
      Check(ParseValue(exact, "%.17g Hz", ",") == lo,
            "a decimal comma reads back");
    }
  }

  // The value tip stays on the screen whenever it fits there, beside the
  // disc when there is room.
  {
    const Box disc = CircleBox(cx, cy, std::clamp(radius, 0, 1 << 29));
    const int w = std::abs(fx % 4096), h = std::abs(fy % 4096);
    const Box screen{x / 2, y / 2, std::abs(count % 65536),
                     std::abs(rotation % 65536)};
    const Box tip = TipBox(disc, w, h, screen, 4);
    Check(tip.width == w && tip.height == h, "the tip keeps its size");
    if (w <= screen.width && h <= screen.height)
      Check(tip.x >= screen.x && tip.y >= screen.y &&
                tip.x - screen.x <= screen.width - w &&
                tip.y - screen.y <= screen.height - h,
            "a tip that fits stays on the screen");
  }

  // The arts' geometry: the frame of a filmstrip at any part, the checks
  // of a strip's size, the room of the label lines.
  {
    const int frames = static_cast<int>(count % 20000);
    const KnobFilmstripArt film(wxBitmapBundle(), frames);
    const int frame = film.FrameAt(lo);
    Check(frame >= 0 && frame <= std::max(0, frames - 1),
          "a filmstrip's frame is one of its frames");
    if (frames > 1 && lo >= 0 && lo <= 1)
      Check(std::abs(frame - lo * (frames - 1)) <= 0.5,
            "the frame nearest to the part");
    const wxString why =
        KnobFilmstripArt::CheckStrip(wxSize(x, y), frames, wxVERTICAL);
    Check(why.empty() == (frames >= 1 && x >= 1 && y >= 1 && x <= 16384 &&
                          y <= 16384 && y % frames == 0 && y / frames == x),
          "a strip is taken exactly when it cuts into square frames");
    const int space = KnobArt::LabelSpace(count, fx);
    Check(space >= 0 && space <= 3 * 1250, "the label lines' room is bounded");
    if (KnobArt::LabelLines(count) == 0)
      Check(space == 0, "no label lines, no room");
  }

  // Turning keeps the angle on the arc and the value in the range, tied to
  // the angle by the linear map.
  if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
  if (lo > hi) std::swap(lo, hi);
  if (!std::isfinite(hi - lo)) return 0;
  if (!std::isfinite(angle)) return 0;
  angle = kMinAngle + std::fmod(std::fabs(angle), kMaxAngle - kMinAngle);
  if (turn) {
    const std::optional<Position> p = Turn(angle, *turn, lo, hi);
    if (p) {
      Check(kMinAngle <= p->angle && p->angle <= kMaxAngle,
            "kMinAngle <= p->angle && p->angle <= kMaxAngle");
      Check(lo <= p->value && p->value <= hi,
            "lo <= p->value && p->value <= hi");
      // In long double, whose range no product here can overflow.
      const long double linear = lo + static_cast<long double>(hi - lo) *
                                          (p->angle - kMinAngle) /
                                          (kMaxAngle - kMinAngle);
      // A few units in the last place of the range's ends, and of its span.
      const long double tolerance = 1e-12L * (hi - lo) +
                                    4 * std::numeric_limits<double>::epsilon() *
                                        std::max(std::fabs(lo), std::fabs(hi)) +
                                    1e-300L;
      Check(std::fabs(p->value - linear) <= tolerance,
            "the value is tied to the angle by the linear map");
    } else {
      Check(angle == kMinAngle || angle == kMaxAngle,
            "angle == kMinAngle || angle == kMaxAngle");
    }
  }
  // Steps from a value in the range stay in it, in the sense of the count;
  // a step that is no finite positive number moves nothing.
  {
    const double v = ValueForAngle(angle, lo, hi);
    const double next = StepValue(v, count, step, lo, hi);
    Check(lo <= next && next <= hi, "a step stays in the range");
    if (count > 0) Check(next >= v, "steps up never turn down");
    if (count < 0) Check(next <= v, "steps down never turn up");
    if (!(step > 0) || !std::isfinite(step))
      Check(next == v, "an unusable step moves nothing");
  }
  // A vertical drag turns with the travel, and stays on the arc.
  {
    const double turn = VerticalTurn(fy, y);
    Check(std::isfinite(turn), "the vertical turn is finite");
    Check((turn > 0) == (fy > y) && (turn < 0) == (fy < y),
          "upwards turns up, downwards down");
    if (const std::optional<Position> p = Turn(angle, turn, lo, hi))
      Check(kMinAngle <= p->angle && p->angle <= kMaxAngle && lo <= p->value &&
                p->value <= hi,
            "a vertical turn stays on the arc and in the range");
  }

  // The maps, logarithmic where the range allows and a power curve through a
  // fuzzed mid value: the ends exact, every value in the range, monotone
  // between parts that differ by more than rounding, and turns through
  // them on the arc.
  {
    std::vector<ValueMap> maps{ValueMap{}};
    if (lo > 0 && lo < hi) maps.push_back({ValueMap::Kind::Logarithmic, 1});
    if (const std::optional<ValueMap> mid = MidValueMap(step, lo, hi))
      maps.push_back(*mid);
    const double p1 = (angle - kMinAngle) / (kMaxAngle - kMinAngle);
    const double p2 = std::fabs(static_cast<double>(rotation)) / 2147483648.0;
    for (const ValueMap& map : maps) {
      Check(MapValue(map, 0, lo, hi) == lo && MapValue(map, 1, lo, hi) == hi,
            "a map's ends are exact");
      const double v1 = MapValue(map, p1, lo, hi);
      const double v2 = MapValue(map, p2, lo, hi);
      Check(lo <= v1 && v1 <= hi && lo <= v2 && v2 <= hi,
            "a mapped value stays in the range");
      if (p2 - p1 > 1e-12) Check(v1 <= v2, "a map is monotone");
      if (p1 - p2 > 1e-12) Check(v2 <= v1, "a map is monotone");
      const double back = MapPart(map, v1, lo, hi);
      Check(0 <= back && back <= 1, "a value's part lies on the arc");
      Check(MappedAngle(map, v1, lo, hi) >= kMinAngle &&
                MappedAngle(map, v1, lo, hi) <= kMaxAngle,
            "a mapped angle lies on the arc");
      if (turn)
        if (const std::optional<Position> p = Turn(angle, *turn, lo, hi, map))
          Check(kMinAngle <= p->angle && p->angle <= kMaxAngle &&
                    lo <= p->value && p->value <= hi,
                "a turn through a map stays on the arc and in the range");
    }
  }

  // Sweeps of the program's choosing, and wrap-around across their seam:
  // the sweep from fuzzed bits (refused unless finite and 0 < span <= 2 pi),
  // the angle kept on it, the value in the range and tied to the angle, and
  // the crossings counting the spans the turn took.
  {
    const double from = step;
    const double span = static_cast<double>(rotation) / 2147483648.0 * 7;
    const Arc arc{from, from + span};
    const bool taken = IsArc(arc.min_angle, arc.max_angle);
    if (std::isfinite(from) && arc.Span() > 0 && arc.Span() <= kWholeTurn)
      Check(taken, "a finite sweep above 0 and at most a whole turn is taken");
    if (taken)
      Check(std::isfinite(from) && arc.Span() > 0 &&
                arc.Span() <=
                    kWholeTurn +
                        16 * std::numeric_limits<double>::epsilon() *
                            std::max({std::fabs(from), std::fabs(arc.max_angle),
                                      kWholeTurn}),
            "a sweep taken is finite, above 0 and a whole turn at most, but "
            "for the rounding of its ends");
    if (taken && turn && hi > lo) {
      const double start =
          arc.min_angle + std::fmod(std::fabs(angle), arc.Span());
      for (bool wrap : {false, true}) {
        const std::optional<Position> p =
            Turn(start, *turn, lo, hi, {}, arc, wrap);
        if (!p) {
          Check(!wrap, "a wrapping knob always turns");
          continue;
        }
        Check(arc.min_angle <= p->angle && p->angle <= arc.max_angle,
              "a turn stays on the sweep");
        Check(lo <= p->value && p->value <= hi, "a turn stays in the range");
        if (!wrap) Check(p->turns == 0, "no crossings without wrap");
        // Where the turn took it, in whole spans and the place on the arc.
        if (wrap && arc.Span() > 1e-6) {
          const long double reached =
              static_cast<long double>(p->turns) * arc.Span() + p->angle;
          Check(std::fabs(reached - (static_cast<long double>(start) +
                                     *turn)) <= 1e-9L * (1 + std::fabs(start)),
                "the crossings and the angle add up to the turn");
        }
      }
      std::vector<std::vector<int>> lines;
      const int division =
          static_cast<int>(static_cast<uint32_t>(count) % 64) + 1;
      ComputeScale(lines, cx, cy, radius % 100000, division, arc);
      Check(lines.size() ==
                static_cast<size_t>(division) + (arc.IsWholeCircle() ? 0 : 1),
            "one tick a division, and one more unless the ends meet");
    }
    // Wrapping a value into the range, as keys and the wheel do.
    if (hi > lo && std::isfinite(step) && std::isfinite(count * step)) {
      const double target = StepTarget(lo + (hi - lo) / 2, count, step, lo, hi);
      const Wrapped w = WrapInto(target, lo, hi);
      Check(lo <= w.x && w.x <= hi, "a wrapped value lies in the range");
      if (target >= lo && target <= hi)
        Check(w.x == target && w.spans == 0, "a value in the range stays");
      if (target > hi) Check(w.spans >= 0, "up past the maximum counts up");
      if (target < lo) Check(w.spans <= 0, "down past the minimum counts down");
      Check(StepValue(lo + (hi - lo) / 2, count, step, lo, hi) ==
                std::clamp(target, lo, hi),
            "a step is its target kept in the range");
    }
  }

  const double a = AngleForValue(lo + (hi - lo) * 0.5, lo, hi);
  Check(kMinAngle <= a && a <= kMaxAngle, "kMinAngle <= a && a <= kMaxAngle");

  // The preferred size and the dot for radii the setters accept.
  if (radius >= Knob::kMinRadius && radius <= Knob::kMaxRadius) {
    Check(BestSide(radius) == (28LL * radius - 1) / 10,
          "BestSide(radius) == (28LL * radius - 1) / 10");
    const Box dot = IndicatorBox(cx, cy, radius, angle);
    Check(dot.width == radius / 10 * 2, "dot.width == radius / 10 * 2");
  }
  return 0;
}
