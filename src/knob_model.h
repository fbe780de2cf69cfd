// The knob's value model: the range, the map, the sweep, detents, wrap and
// turns, steps and pages, the value and where it stands, and the rules
// every input takes, without a window or any toolkit. A Knob owns one and
// hands each event to it; the model says where the event takes the knob,
// and the knob moves there, announces and repaints.
//
// The header needs the standard library alone. The plain types and the
// arithmetic of values and angles come first, in namespace knob_geometry
// where programs have always called them; then the model.
#ifndef KNOB_MODEL_H
#define KNOB_MODEL_H

#include <optional>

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

// The angle that shows `value` in [min_value, max_value] on `arc`. An empty
// range (min == max) gives the arc's minimum.
double AngleForValue(double value, double min_value, double max_value,
                     const Arc& arc = {});

// The value that `angle` on the arc stands for. Rounding never takes it past
// the ends of a well-ordered range.
double ValueForAngle(double angle, double min_value, double max_value,
                     const Arc& arc = {});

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

// How the indicator's part of the arc, p (0 at the arc's start, 1 at its
// end), maps to the value in [min_value, max_value]:
//   Linear        v = min + (max - min) p
//   Logarithmic   v = min (max / min)^p        (for 0 < min < max)
//   Power         v = min + (max - min) p^exponent
// Under every map p = 0 gives min and p = 1 max exactly, and the map is
// monotone. An inverse map reads the arc from its end: p stands for 1 - p
// in the formulas, so that the maximum sits at the start of the arc and
// the minimum at its end. Everything that places a value on the arc, or
// reads one off it, goes through these maps and so follows it.
struct ValueMap {
  enum class Kind { Linear, Logarithmic, Power };
  Kind kind = Kind::Linear;
  double exponent = 1;
  bool inverse = false;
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
// The end of `arc` where the range's maximum (`max`) or its minimum stands
// under `map`, exactly.
double EndAngle(const ValueMap& map, const Arc& arc, bool max);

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
// crossings (of the value: on an inverse map a clockwise crossing is one
// downwards past the minimum). Empty when the knob, not wrapping, already
// stands at the end it would pass.
std::optional<Position> Turn(double angle, double turn, double min_value,
                             double max_value, const ValueMap& map = {},
                             const Arc& arc = {}, bool wrap = false);

}  // namespace knob_geometry

// How a left drag inside the disc turns the knob.
enum class KnobDragMode {
  // By the angle the pointer sweeps around the centre.
  Circular,
  // Up turns up, down turns down: the whole arc for the drag sensitivity's
  // pixels; horizontal motion does nothing.
  Vertical,
  // Right turns up, left turns down, the same distance for the whole arc;
  // vertical motion does nothing.
  Horizontal,
  // Right or up turns up, left or down turns down: the two travels add.
  HorizontalVertical,
};

// What a key asks of the knob, by name.
enum class KnobAction { StepUp, StepDown, PageUp, PageDown, ToMin, ToMax };

// The value, the range and everything that says where an input takes the
// knob. Each rule returns the Position the input leads to (empty where it
// leads nowhere); the caller tells whether it Changes anything and moves
// the knob there with MoveTo, so that every input takes one road.
//
// The rules:
// - The range [min, max]: min == max fixes the knob at min, min > max
//   accepts no value. The ends of the range stand exactly at the ends of
//   the sweep.
// - The map (linear unless set) ties the value to its place on the sweep;
//   every input goes through it.
// - Steps and pages: a step (a key, a wheel notch) and a page are a
//   hundredth and a tenth of the arc until SetStep gives them in value
//   units, each on its own. Fine turning (Shift held, once enabled) turns
//   kFineFactor as much, pages excepted.
// - Detents (an interval above 0): user inputs give only min + n q and max;
//   a step or a notch moves at least one detent, a drag turns an angle of
//   its own that the indicator follows from detent to detent, and a typed,
//   assistive or reset value takes the nearest detent.
// - Wrap: where the ends meet (wrap on, a finite non-empty range) a drag,
//   a step or a page past one end goes on from the other, and every
//   crossing of the seam counts a turn, +1 upwards past max, -1 downwards
//   past min, held at LONG_MIN and LONG_MAX. A crossing that lands exactly
//   on the end it crossed to is that end reached from this side. Home and
//   End do not wrap.
// - A drag: from its first press to its end, Back() is Escape's way back:
//   the press's value and angle, with the drag's own crossings (its steps
//   and keys during it included, counts set by code not) taken back.
class KnobModel {
 public:
  using Position = knob_geometry::Position;

  static constexpr double kFineFactor = 0.1;
  // The parts of the arc of a step and a page, until SetStep.
  static constexpr double kStepPart = 0.01;
  static constexpr double kPagePart = 0.1;

  // The range and the value in it: a value that is not a number becomes
  // min, one outside the range its nearer end. The step and the page
  // become a hundredth and a tenth of the range in value units (which
  // count as values only where SetStep took one); the sweep, the map and
  // the other settings stay.
  void SetRange(double value, double min, double max);
  // A new range for the value there is: refused (false, nothing changed)
  // unless min <= max and max - min is a finite number, and under the
  // logarithmic map unless 0 < min < max. The value, the default value and
  // the place a drag would return to are brought into the new range, and
  // the indicator moves to the value's place on it; steps and pages that
  // SetStep gave stay, the default ones become a hundredth and a tenth of
  // the new range; detents stay min + n q from the new minimum; the map's
  // curve, the sweep, the turns and the other settings stay.
  bool ChangeRange(double min, double max);

  double Value() const { return value; }
  double Min() const { return min_value; }
  double Max() const { return max_value; }
  double Angle() const { return angle; }
  long Turns() const { return turns; }
  knob_geometry::Arc Sweep() const { return arc; }
  const knob_geometry::ValueMap& Map() const { return map; }
  double Interval() const { return interval; }
  double Step() const { return step_size; }
  double Page() const { return page_size; }
  bool IsWrapping() const { return wrap; }
  KnobDragMode DragMode() const { return drag_mode; }
  int DragSensitivity() const { return drag_sensitivity; }
  bool IsFineTurning() const { return fine; }
  std::optional<double> DefaultValue() const { return default_value; }

  // Whether v is a value of the range (never when min > max or v is NaN).
  bool Accepts(double v) const { return min_value <= v && v <= max_value; }
  // Whether the range holds any value at all.
  bool HasRange() const { return min_value <= max_value; }
  // Whether the ends meet: wrap on and a range it can wrap.
  bool Wraps() const;
  // Where the indicator stands along the sweep, 0 (min) to 1 (max); the
  // part of the sweep that shows `v` (0 on a range of one value or none).
  double Part() const;
  double PartOf(double v) const;
  // The value at part `part` of the sweep (0 its start, 1 its end): min and
  // max at the ends, swapped by an inverse map.
  double ValueAtPart(double part) const;
  bool IsInverse() const { return map.inverse; }

  // The setters, each ignoring what it does not take. SetStep: a step or
  // a page that is not a finite positive number is ignored and leaves its
  // stepping as it was; one taken is in value units under every map.
  void SetStep(double step, double page);
  // The maps keep the value and move the angle to it; false when refused.
  bool SetLogarithmic();
  bool SetMidValue(double mid);
  void SetLinear();
  // Inverse: the maximum at the start of the sweep and the minimum at its
  // end, under whichever map, kept when the map changes. The value stays,
  // the indicator and the place a drag would return to move to its place.
  // Every input turns the indicator as on any knob (a clockwise drag, a
  // step up and a notch up all turn clockwise, Home
  // and End go to the sweep's start and end), so the value it shows moves
  // as it is drawn: down for a clockwise turn.
  void SetInverse(bool enable);
  // 0 switches detents off; a negative or not finite interval is ignored.
  void SetInterval(double q);
  // Refused unless knob_geometry::IsArc; the value stays, the indicator
  // and the place a drag would return to move onto the new sweep.
  bool SetArc(double min_angle, double max_angle);
  void SetWrap(bool enable) { wrap = enable; }
  // The count, set from code: no crossing of a drag's.
  void SetTurns(long count) { turns = count; }
  void SetDragMode(KnobDragMode mode) { drag_mode = mode; }
  // Below 1 is ignored.
  void SetDragSensitivity(int pixels);
  void EnableFineTurning(bool enable) { fine = enable; }
  // A value of the range; anything else is ignored.
  void SetDefaultValue(double v);

  // Where the knob stands for value `v` of the range.
  Position At(double v) const;
  // Whether the knob standing at `p` would differ from how it stands (a
  // crossing at a count held at its end does not).
  bool Changes(const Position& p) const;
  // Moves the knob to `p`, counting its crossings.
  void MoveTo(const Position& p);
  // The value alone, the angle left where it is (Knob::SetValue).
  void StoreValue(double v) { value = v; }

  // Where a step, a page, Home or End takes the knob; empty for Home and
  // End on a range that accepts no value. Steps and pages up turn towards
  // the end of the sweep, Home (ToMin) and End (ToMax) go to its start and
  // end: the value's way on an inverse knob is the other.
  std::optional<Position> Act(KnobAction action, bool shift) const;
  // `count` steps (pages) from the value, on the detents; across the seam
  // when it wraps.
  Position StepBy(double count, bool page, bool shift) const;
  // A wheel event of `rotation` (notches of `delta`, fractions adding up):
  // `pass_on` when the knob cannot turn that way, so that a scrolled window
  // around it scrolls; else where the whole notches so far take it, if any.
  struct WheelTurn {
    bool pass_on = false;
    std::optional<Position> to;
  };
  WheelTurn Wheel(int rotation, int delta, bool shift);
  // Forgets the fractions of a notch.
  void ResetWheel() { wheel = 0; }
  // An assistive client's setting or a typed value: brought into the range
  // and onto the nearest detent; empty for NaN or a range without values.
  std::optional<Position> Setting(double v) const;
  // The default value's nearest detent; empty without a default.
  std::optional<Position> Reset() const;

  // A drag. BeginDrag at a press: true when it starts one, false when it
  // re-anchors the one going on at (x, y).
  bool BeginDrag(int x, int y);
  bool IsDragging() const { return dragging; }
  // The pointer moved to (x, y) around the centre: where the drag takes
  // the knob, empty when it goes nowhere.
  std::optional<Position> DragTo(int x, int y, int centre_x, int centre_y,
                                 bool shift);
  // Escape's way back: the press, with the drag's own crossings undone.
  Position Back() const;
  void EndDrag() { dragging = false; }

  // A two-finger rotation, turning as a drag does but by an angle the
  // toolkit reports: BeginRotation at its start (refused during a drag),
  // then Rotate with the angle turned since the start, clockwise positive
  // (the toolkits wrap it into a whole turn). Each call turns the knob by
  // the change since the last one, the shorter way round, so that a step
  // turns at most half a turn; an angle that is not finite is ignored.
  bool BeginRotation();
  bool IsRotating() const { return rotating; }
  std::optional<Position> Rotate(double angle_so_far);
  void EndRotation() { rotating = false; }

 private:
  double Fine(bool shift) const { return fine && shift ? kFineFactor : 1.0; }
  // A user's target on the detents, at least one from the value in its
  // direction; the target itself without detents.
  double Detent(double target) const;
  // The detent nearest to `v`; `v` itself without detents.
  double Nearest(double v) const;
  // A crossing that lands exactly on the end it crossed to is that end
  // reached from this side, not a crossing.
  Position Canonical(Position p) const;
  void SetMap(const knob_geometry::ValueMap& next);
  // Where a drag's or a rotation's turn takes the knob, following the
  // detents with an angle of its own; `linear` for a linear drag's pixels.
  std::optional<Position> Follow(double turn, bool linear);

  double value = 0.0;
  double min_value = 0.0;
  double max_value = 0.0;
  double angle = knob_geometry::kMinAngle;
  knob_geometry::Arc arc;
  knob_geometry::ValueMap map;
  double interval = 0.0;
  bool wrap = false;
  long turns = 0;
  double step_size = 0.0;
  double page_size = 0.0;
  // Each true once SetStep took it: then in value units under every map.
  bool step_in_values = false;
  bool page_in_values = false;
  bool fine = false;
  KnobDragMode drag_mode = KnobDragMode::Circular;
  int drag_sensitivity = knob_geometry::kVerticalTravel;
  std::optional<double> default_value;
  // Wheel rotation not yet turned into whole notches.
  long long wheel = 0;

  // The drag: where it started, for Escape, and the crossings it made.
  bool dragging = false;
  Position press{knob_geometry::kMinAngle, 0.0};
  long crossings = 0;
  // The pointer's last place, the reference of the next turn.
  int last_x = 0;
  int last_y = 0;
  // The angle a drag has turned to, ahead of the detent it shows, and the
  // angle it last showed: when the knob stands elsewhere, something else
  // moved it and the drag goes on from there.
  double drag_angle = knob_geometry::kMinAngle;
  double drag_shown = knob_geometry::kMinAngle;
  // The turns the drag's own angle has made, ahead of those shown.
  long drag_turns = 0;
  long drag_shown_turns = 0;

  // The rotation, and the angle it had turned at its last step.
  bool rotating = false;
  double rotated = 0;
};

#endif  // KNOB_MODEL_H
