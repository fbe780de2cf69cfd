// The knob's geometry as plain functions, usable without a window or any
// toolkit: angles, values, ticks, hit tests, turns, steps and value texts.
// knob.h includes it; the control uses nothing else for its arithmetic.
#ifndef KNOB_GEOMETRY_H
#define KNOB_GEOMETRY_H

#include <optional>
#include <string>
#include <vector>

// The knob's geometry as plain functions, usable without a window. Pixel
// coordinates are ints in the knob's window; every conversion from a computed
// double to a pixel truncates toward zero.
namespace knob_geometry {

// Ends of the scale: pi/6 and 11pi/6.
inline constexpr double kMinAngle = 0.5235987755982988;
inline constexpr double kMaxAngle = 5.759586531581287;

// A whole turn, 2 pi.
inline constexpr double kWholeTurn = 6.283185307179586;

// Where the scale runs: the angle of the range's minimum and of its maximum,
// the maximum clockwise of the minimum and at most a whole turn on. The
// default is the 300-degree arc open at the bottom.
struct Arc {
  double min_angle = kMinAngle;
  double max_angle = kMaxAngle;
  double Span() const { return max_angle - min_angle; }
  // Whether the ends meet: a sweep of a whole turn, within the rounding of
  // the angles it was given.
  bool IsWholeCircle() const;
};

// Whether a knob takes (min_angle, max_angle) as its sweep: both finite and
// 0 < max_angle - min_angle <= 2 pi, where 2 pi allows for the rounding of
// an end written as the other plus 2 pi.
bool IsArc(double min_angle, double max_angle);

// `x` brought into [lo, hi] by whole spans of hi - lo, for a wrapping knob:
// `x` itself when it lies there; past hi it lands in (lo, hi], below lo in
// [lo, hi). `spans` counts the spans taken off (negative: added), held at
// the ends of a long however far `x` lies. An `x` that is not a number, or
// an empty or endless span, gives `x` brought into [lo, hi] and no spans.
struct Wrapped {
  double x;
  long spans;
};
Wrapped WrapInto(double x, double lo, double hi);

// a + b and a - b held at LONG_MIN and LONG_MAX instead of overflowing.
long SaturatingAdd(long a, long b);
long SaturatingSub(long a, long b);

// A box as DrawEllipse takes it: left, top, width, height.
struct Box {
  int x;
  int y;
  int width;
  int height;
};

// The angle that shows `value` in [min_value, max_value] on `arc`. An empty
// range (min == max) gives the arc's minimum.
double AngleForValue(double value, double min_value, double max_value,
                     const Arc& arc = {});

// The value that `angle` on the arc stands for. Rounding never takes it past
// the ends of a well-ordered range.
double ValueForAngle(double angle, double min_value, double max_value,
                     const Arc& arc = {});

// Side of the knob's preferred square: trunc of the exact product of the
// radius and the double 2.8 (radius 60 gives 167, not 168).
int BestSide(int radius);

// Recomputes the tick segments into `lines`: division + 1 entries of four
// ints (inner x, inner y, outer x, outer y) from the arc's minimum in steps
// of its span / division, each running radially from 1.1 to 1.35 times the
// radius. The angles are accumulated by repeated addition. On a whole
// circle the last tick, which would fall on the first, is left out. A
// division below 1 leaves no ticks.
void ComputeScale(std::vector<std::vector<int>>& lines, int centre_x,
                  int centre_y, int radius, int division, const Arc& arc = {});

// True when (x, y) lies inside or on the circle of `radius` about the centre.
bool IsInside(int centre_x, int centre_y, int radius, int x, int y);

// The signed angle the pointer swept around the centre from (from_x, from_y)
// to (to_x, to_y): positive clockwise on the screen, strictly between -pi and
// pi. Empty when the two vectors are collinear or one of them is zero.
std::optional<double> SweptAngle(int centre_x, int centre_y, int from_x,
                                 int from_y, int to_x, int to_y);

// The turn of a vertical drag from y `from_y` to `to_y`: upwards turns up,
// kVerticalTravel pixels turn the whole arc.
inline constexpr int kVerticalTravel = 250;
double VerticalTurn(int from_y, int to_y);
// The turn of a linear drag of `travel` pixels (positive turns up) on a
// sweep of `span` radians that `pixels` of travel sweep whole (1 or more;
// below that counts as 1).
double LinearTurn(long long travel, double span, int pixels);

// The value `count` steps of `step` (negative to turn down) from `value`,
// kept in [min_value, max_value]. A value on the grid of steps from
// min_value stays on it exactly, however many steps are taken one by one;
// any other value moves by count times step. A range with min above max,
// a step that is not a finite number or a count that is not a number leave
// the value as it is.
double StepValue(double value, double count, double step, double min_value,
                 double max_value);
// StepValue before it is kept in the range: where the steps lead, for a
// knob that wraps.
double StepTarget(double value, double count, double step, double min_value,
                  double max_value);

// The turn of `wheel` accumulated rotation, in whole notches of `delta`:
// returns the whole notches and leaves the fraction in `wheel`. A delta that
// is not positive counts as the usual 120.
long long WheelNotches(long long& wheel, int delta);

// The clicks of a wheel that scrolled by `units` of GTK's scroll unit on
// Wayland, where GTK makes each click (libinput's 15) 1.5 units: the nearest
// whole count, at least one in the direction of `units` so that a wheel of
// larger or smaller clicks turns one notch a click too; 0 for no scroll.
int WheelClicks(double units);

// How the indicator's part of the arc, p (0 at kMinAngle, 1 at kMaxAngle),
// maps to the value in [min_value, max_value]:
//   Linear        v = min + (max - min) p
//   Logarithmic   v = min (max / min)^p        (for 0 < min < max)
//   Power         v = min + (max - min) p^exponent
// Under every map p = 0 gives min and p = 1 max exactly, and the map is
// monotone.
struct ValueMap {
  enum class Kind { Linear, Logarithmic, Power };
  Kind kind = Kind::Linear;
  double exponent = 1;
  bool IsLinear() const { return kind == Kind::Linear; }
};

// The power map that puts `mid` at the top of the arc (p = 1/2); empty
// unless min < mid < max, all finite.
std::optional<ValueMap> MidValueMap(double mid, double min_value,
                                    double max_value);

// The value at part `part` of the arc (brought into [0, 1]).
double MapValue(const ValueMap& map, double part, double min_value,
                double max_value);
// The part of the arc that shows `value` (brought into the range).
double MapPart(const ValueMap& map, double value, double min_value,
               double max_value);

// The angle that shows `value` under `map` on `arc`, and the value that
// `angle` stands for. The linear map gives AngleForValue and ValueForAngle
// exactly.
double MappedAngle(const ValueMap& map, double value, double min_value,
                   double max_value, const Arc& arc = {});
double MappedValue(const ValueMap& map, double angle, double min_value,
                   double max_value, const Arc& arc = {});

// Detents every `interval` from min_value: min + n interval, and
// max_value when the range is not a whole number of intervals. The detent
// nearest to `value`; `value` itself when the interval is not a finite
// positive number or the range holds more detents than a double counts.
double SnapToDetent(double value, double interval, double min_value,
                    double max_value);
// The nearest detent strictly above (`up`) or below `value`, or the end of
// the range when there is none.
double NextDetent(double value, bool up, double interval, double min_value,
                  double max_value);

// Where a knob stands: its angle and its value, and the seam crossings on
// the way there from where it stood (+1 for each upwards past the maximum,
// -1 for each downwards past the minimum) for a knob that wraps.
struct Position {
  double angle;
  double value;
  long turns = 0;
};
// Where a knob at `angle` ends up after turning by `turn`: kept on the arc,
// or with `wrap` carried past an end on from the other one, counting the
// crossings. Empty when the knob, not wrapping, already stands at the end
// it would pass.
std::optional<Position> Turn(double angle, double turn, double min_value,
                             double max_value, const ValueMap& map = {},
                             const Arc& arc = {}, bool wrap = false);

// The outer circle's box.
Box CircleBox(int centre_x, int centre_y, int radius);

// Whether any of the ring between radii `inner` and `outer` around the
// centre lies in `box`: a ring wholly outside it need not be drawn.
bool RingMeetsBox(int centre_x, int centre_y, double inner, double outer,
                  const Box& box);

// True when `format` is a printf format that takes exactly one double:
// text, "%%", and one conversion of f, F, e, E, g, G, a or A with flags
// (-+ #0), a width and a precision of at most two digits, and nothing else (no
// '*', no positional or length modifiers, no other conversion, no NUL).
bool IsValueFormat(const std::string& format);

// `v` printed with a format that IsValueFormat accepts.
std::string FormatValue(const std::string& format, double v);

// The number a user typed for a knob showing its value with `format` (one
// that IsValueFormat accepts): the format's own text around the number may
// stand around it too, in any case and with any spaces ("440 hz" for
// "%.0f Hz"). The number is a decimal one with an optional sign (+, - or
// the minus sign U+2212), digits with '.' or `decimal_point` (the user's
// locale's separator, "," in German) before the fraction, and an optional
// exponent; hexadecimal ("0x1.b8p+8", as %a prints) is read too. No
// grouping of thousands. Empty when the text holds anything else, or a
// number beyond a double's reach either way ("1e999", "1e-999"), or one
// that is not finite ("nan", "-inf"). A zero is +0, whatever its sign.
std::optional<double> ParseValue(const std::string& text,
                                 const std::string& format,
                                 const std::string& decimal_point = ".");

// Where a tip of `width` x `height` stands beside a disc whose bounding box
// on the screen is `disc`: `gap` pixels to its right, centred on it, else to
// its left, above or below it, the first of these that lies wholly in
// `screen`; when none does, the right-hand place moved into the screen.
Box TipBox(const Box& disc, int width, int height, const Box& screen, int gap);

// The indicator dot's box: a disc of radius / 10 centred 0.8 radius from the
// centre in the direction of `angle`.
Box IndicatorBox(int centre_x, int centre_y, int radius, double angle);

}  // namespace knob_geometry

#endif  // KNOB_GEOMETRY_H
