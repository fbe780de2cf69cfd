#include "knob.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "knob_access.h"

wxDEFINE_EVENT(myEVT_KNOB_UPDATED, wxCommandEvent);

// Class information of its own, so that wxDynamicCast, XRCCTRL and
// wxCreateDynamicObject("Knob") tell a knob from any other control.
wxIMPLEMENT_DYNAMIC_CLASS(Knob, wxControl);

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

namespace knob_geometry {

namespace {

constexpr double kAngleSpan = kMaxAngle - kMinAngle;
constexpr double kQuarterTurn = 1.5707963267948966;  // pi/2

std::int64_t Magnitude(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

double AngleForValue(double value, double min_value, double max_value) {
  if (max_value == min_value) return kMinAngle;
  const double offset = value - min_value;
  double turned = (offset * kAngleSpan) / (max_value - min_value);
  // For offsets near the largest double the product overflows; dividing
  // first keeps it finite.
  if (std::isinf(turned) && std::isfinite(offset))
    turned = offset / (max_value - min_value) * kAngleSpan;
  // Rounding may not leave the arc.
  return std::clamp(turned + kMinAngle, kMinAngle, kMaxAngle);
}

double ValueForAngle(double angle, double min_value, double max_value) {
  const double span = max_value - min_value;
  double part = span * (angle - kMinAngle) / kAngleSpan;
  // For spans near the largest double the product overflows; dividing
  // first keeps it finite.
  if (std::isinf(part) && std::isfinite(span))
    part = span * ((angle - kMinAngle) / kAngleSpan);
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
                  int centre_y, int radius, int division) {
  if (division < 1) {
    lines.clear();
    return;
  }
  const double step = kAngleSpan / division;
  const double tick_length = radius * 0.25;
  const double gap = radius * 0.1;
  // Reuses the entries' storage when the number of ticks stays the same.
  lines.assign(static_cast<std::size_t>(division) + 1, std::vector<int>(4, 0));
  double a = kMinAngle;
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

double StepValue(double value, double count, double step, double min_value,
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
  return std::clamp(next, min_value, max_value);
}

long long WheelNotches(long long& wheel, int delta) {
  const long long notch = delta > 0 ? delta : 120;
  const long long whole = wheel / notch;
  wheel -= whole * notch;
  return whole;
}

std::optional<Position> Turn(double angle, double turn, double min_value,
                             double max_value) {
  const double next = angle + turn;
  if (kMinAngle <= next && next <= kMaxAngle)
    return Position{next, ValueForAngle(next, min_value, max_value)};
  if (next < kMinAngle) {
    if (angle == kMinAngle) return std::nullopt;
    return Position{kMinAngle, min_value};
  }
  if (angle == kMaxAngle) return std::nullopt;
  return Position{kMaxAngle, max_value};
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

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void DrawKnob(wxDC& dc, int centre_x, int centre_y, int radius, double angle,
              const std::vector<std::vector<int>>& scale_lines) {
  using knob_geometry::Box;
  const Box dot =
      knob_geometry::IndicatorBox(centre_x, centre_y, radius, angle);
  const Box circle = knob_geometry::CircleBox(centre_x, centre_y, radius);
  dc.DrawEllipse(circle.x, circle.y, circle.width, circle.height);
  for (const std::vector<int>& line : scale_lines)
    dc.DrawLine(line[0], line[1], line[2], line[3]);
  // Drawn last, over the disc that covered the previous dot.
  dc.DrawEllipse(dot.x, dot.y, dot.width, dot.height);
}

void DrawFocusRing(wxDC& dc, int centre_x, int centre_y, int radius,
                   const wxColour& colour) {
  // In the gap between the disc (1 radius) and the ticks (from 1.1 radii):
  // a window's native focus rectangle would run into the ends of the side
  // ticks, which come within 0.05 radii of the edge of a best-size window.
  const int width = std::max(1, radius / 30);
  dc.SetPen(wxPen(colour, width));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(centre_x, centre_y, radius + radius / 20);
}

// ---------------------------------------------------------------------------
// Construction, value and scale
// ---------------------------------------------------------------------------

Knob::Knob() = default;

Knob::Knob(wxWindow* parent, wxWindowID id, double value, double min,
           double max, int radius, long style) {
  Create(parent, id, value, min, max, radius, wxDefaultPosition, wxDefaultSize,
         style);
}

Knob::~Knob() {
  // Destroyed in mid-drag: no capture may outlive the window.
  if (GetHandle() && HasCapture()) ReleaseMouse();
  KnobAccess::Detach(*this);
}

// The default steps, a hundredth and a tenth of the range, computed so that
// they stay finite for every finite range.
static double PartOfRange(double min, double max, double part) {
  return max * part - min * part;
}

bool Knob::Create(wxWindow* parent, wxWindowID id, double initial, double min,
                  double max, int radius, const wxPoint& pos,
                  const wxSize& size, long style) {
  min_angle = knob_geometry::kMinAngle;
  max_angle = knob_geometry::kMaxAngle;
  // The indicator, the value and the first event all follow the initial value
  // brought into the range.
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
  angle = knob_geometry::AngleForValue(start, min, max);
  centre_x = size.x / 2;
  centre_y = size.y / 2;
  // Small and negative radii are kept as given; only magnitudes that would
  // take the pixel arithmetic out of int are reduced.
  knob_radius = std::clamp(radius, -kMaxRadius, kMaxRadius);
  // wxGTK takes a window that refuses the keyboard focus while it is made
  // out of GTK's focus chain for good; keep it in and narrow it afterwards,
  // so that EnableKeyboard can still make the knob a Tab stop later.
  creating = true;
  const bool made = wxControl::Create(parent, id, pos, size, style,
                                      wxDefaultValidator, wxControlNameStr);
  creating = false;
  if (!made) return false;
  SetCanFocus(keyboard_enabled);
  // Where the port paints straight onto the screen (Windows), the knob
  // paints its own background into a buffer, so that a drag never shows
  // the erased window between two pictures.
  if (!IsDoubleBuffered()) SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetScaleDivision(10);
  SetValue(start);

  // Handlers are attached only now that the window exists, so none of them
  // runs while the toolkit makes it.
  drag = std::make_unique<DragState>();
  Connect(wxID_ANY, wxID_ANY, wxEVT_PAINT, wxPaintEventHandler(Knob::OnPaint));
  Connect(wxID_ANY, wxID_ANY, wxEVT_SIZE, wxSizeEventHandler(Knob::OnSize));
  Connect(wxID_ANY, wxID_ANY, wxEVT_LEFT_DOWN,
          wxMouseEventHandler(Knob::OnMouse));
  Connect(wxID_ANY, wxID_ANY, wxEVT_LEFT_UP,
          wxMouseEventHandler(Knob::OnMouse));
  Connect(wxID_ANY, wxID_ANY, wxEVT_MOTION,
          wxMouseEventHandler(Knob::OnMouseMove));
  // The further inputs, each passed on untouched until switched on.
  Connect(wxID_ANY, wxID_ANY, wxEVT_LEFT_DCLICK,
          wxMouseEventHandler(Knob::OnDoubleClick));
  Connect(wxID_ANY, wxID_ANY, wxEVT_MOUSEWHEEL,
          wxMouseEventHandler(Knob::OnWheel));
  Connect(wxID_ANY, wxID_ANY, wxEVT_KEY_DOWN,
          wxKeyEventHandler(Knob::OnKeyDown));
  Connect(wxID_ANY, wxID_ANY, wxEVT_SET_FOCUS,
          wxFocusEventHandler(Knob::OnFocus));
  Connect(wxID_ANY, wxID_ANY, wxEVT_KILL_FOCUS,
          wxFocusEventHandler(Knob::OnFocus));
  Connect(wxID_ANY, wxID_ANY, wxEVT_CHAR_HOOK,
          wxKeyEventHandler(Knob::OnCharHook));
  Connect(wxID_ANY, wxID_ANY, wxEVT_MOUSE_CAPTURE_LOST,
          wxMouseCaptureLostEventHandler(Knob::OnCaptureLost));
  // As wx's own controls do: a knob placed without a sizer shows whole. The
  // size event this sends moves the centre to the middle of the new size.
  SetInitialSize(size);
  KnobAccess::Attach(*this);
  return true;
}

void Knob::SetValue(double v) {
  if (!(min_value <= v && v <= max_value)) return;
  value = v;
  KnobAccess::ValueChanged(*this);
  wxCommandEvent event(myEVT_KNOB_UPDATED);
  event.SetId(GetId());
  AddPendingEvent(event);
}

void Knob::ChangeValue(double v) {
  if (!(min_value <= v && v <= max_value)) return;
  const knob_geometry::Position p = At(v);
  angle = p.angle;
  value = p.value;
  KnobAccess::ValueChanged(*this);
  Refresh(false, nullptr);
  Update();
}

bool Knob::SetValueFormat(const wxString& format) {
  if (!knob_geometry::IsValueFormat(format.utf8_string())) return false;
  value_format = format;
  KnobAccess::ValueChanged(*this);
  return true;
}

wxString Knob::GetValueText() const {
  return wxString::FromUTF8(
      knob_geometry::FormatValue(value_format.utf8_string(), value));
}

void Knob::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  KnobAccess::NameChanged(*this);
}

void Knob::TurnTo(double v) {
  if (std::isnan(v) || !(min_value <= max_value)) return;
  Go(At(std::clamp(v, min_value, max_value)));
}

void Knob::SetStep(double step, double page) {
  if (step > 0 && std::isfinite(step)) step_size = step;
  if (page > 0 && std::isfinite(page)) page_size = page;
}

void Knob::EnableKeyboard(bool enable) {
  keyboard_enabled = enable;
  if (!GetHandle()) return;
  SetCanFocus(enable);
  // wxGTK's Tab order is the list of a parent's children that took the
  // keyboard focus when the list was last built; putting the knob back where
  // it stands makes the parent build it anew.
  const wxWindowList& siblings = GetParent()->GetChildren();
  const auto node = siblings.Find(this);
  if (node && node->GetPrevious())
    MoveAfterInTabOrder(node->GetPrevious()->GetData());
  else if (node && node->GetNext())
    MoveBeforeInTabOrder(node->GetNext()->GetData());
  Refresh(true, nullptr);
}

void Knob::EnableWheel(bool enable) {
  wheel_enabled = enable;
  wheel = 0;
}

void Knob::EnableFineTurning(bool enable) { fine_enabled = enable; }

void Knob::SetDefaultValue(double v) {
  if (min_value <= v && v <= max_value) default_value = v;
}

bool Knob::AcceptsFocusFromKeyboard() const {
  return (keyboard_enabled || creating) &&
         wxControl::AcceptsFocusFromKeyboard();
}

void Knob::SetDiscColour(const wxColour& colour) {
  disc_colour = colour;
  Refresh(false, nullptr);
}

bool Knob::SetForegroundColour(const wxColour& colour) {
  if (!wxControl::SetForegroundColour(colour)) return false;
  Refresh(false, nullptr);
  return true;
}

void Knob::DoEnable(bool enable) {
  wxControl::DoEnable(enable);
  Refresh(false, nullptr);
}

void Knob::SetKnobRadius(int radius) {
  if (radius < kMinRadius || radius > kMaxRadius) return;
  knob_radius = radius;
  UpdateScale();
  Refresh(true, nullptr);
}

void Knob::SetScaleDivision(int n) {
  if (n < kMinScaleDivision || n > kMaxScaleDivision) return;
  scale_division = n;
  UpdateScale();
}

void Knob::UpdateScale() {
  knob_geometry::ComputeScale(scale_lines, centre_x, centre_y, knob_radius,
                              scale_division);
}

bool Knob::IsDragging() const {
  return drag && drag->state == DragState::kDragging;
}

wxSize Knob::DoGetBestSize() const {
  const int side = knob_geometry::BestSide(knob_radius);
  return wxSize(side, side);
}

void Knob::OnSize(wxSizeEvent&) {
  const wxSize size = GetSize();
  centre_x = size.x / 2;
  centre_y = size.y / 2;
  UpdateScale();
  Refresh(true, nullptr);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void Knob::OnPaint(wxPaintEvent&) { Render(); }

void Knob::Render() {
  if (IsDoubleBuffered()) {
    wxPaintDC dc(this);
    Draw(dc);
    return;
  }
  // Made in a buffer and shown whole. The buffer starts with no background
  // and with a memory DC's pen and brush, so it gets the backdrop and the
  // paint DC's black pen and white brush first.
  wxBufferedPaintDC dc(this);
  dc.SetBackground(wxBrush(BackdropColour()));
  dc.Clear();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  Draw(dc);
}

void Knob::Draw(wxDC& dc) {
  // A knob given no colours draws with the paint DC's own pen and brush.
  const bool ink = UseForegroundColour() || !IsEnabled();
  if (ink || disc_colour.IsOk()) {
    const wxColour line =
        !IsEnabled() ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
        : ink        ? GetForegroundColour()
                     : *wxBLACK;
    dc.SetPen(wxPen(line, 1));
    dc.SetBrush(wxBrush(disc_colour.IsOk() ? disc_colour : *wxWHITE));
  }
  DrawKnob(dc, centre_x, centre_y, knob_radius, angle, scale_lines);
  if (keyboard_enabled && HasFocus())
    DrawFocusRing(dc, centre_x, centre_y, knob_radius,
                  wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
}

wxColour Knob::BackdropColour() const {
  if (UseBgCol() || !GetParent()) return GetBackgroundColour();
  return GetParent()->GetBackgroundColour();
}

void Knob::OnFocus(wxFocusEvent& event) {
  Refresh(true, nullptr);
  KnobAccess::FocusChanged(*this);
  event.Skip();
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void Knob::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN) {
    const int x = event.GetX();
    const int y = event.GetY();
    if (keyboard_enabled && !HasFocus()) SetFocus();
    if (knob_geometry::IsInside(centre_x, centre_y, knob_radius, x, y))
      StartDrag(x, y);
  } else if (type == wxEVT_LEFT_UP) {
    EndDrag();
  }
}

void Knob::StartDrag(int x, int y) {
  if (drag->state != DragState::kDragging) press = {angle, value};
  drag->state = DragState::kDragging;
  drag->last_x = x;
  drag->last_y = y;
  // The release must reach the knob wherever it happens; a press that
  // re-anchors a drag already holds the mouse.
  if (!HasCapture()) CaptureMouse();
}

void Knob::EndDrag() {
  drag->state = DragState::kIdle;
  if (HasCapture()) ReleaseMouse();
}

void Knob::CancelDrag() {
  EndDrag();
  Go(press);
}

void Knob::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The toolkit has already let go of the capture.
  drag->state = DragState::kIdle;
}

void Knob::OnMouseMove(wxMouseEvent& event) {
  if (drag->state != DragState::kDragging) return;
  const int x = event.GetX();
  const int y = event.GetY();
  drag->x = x;
  drag->y = y;
  std::optional<double> turn;
  if (drag_mode == DragMode::Vertical) {
    if (y != drag->last_y) turn = knob_geometry::VerticalTurn(drag->last_y, y);
  } else {
    turn = knob_geometry::SweptAngle(centre_x, centre_y, drag->last_x,
                                     drag->last_y, x, y);
  }
  // Even a motion that does not turn becomes the next reference.
  drag->last_x = x;
  drag->last_y = y;
  if (!turn) return;
  // Each step turns by its own motion only, so Shift can change mid-drag.
  if (fine_enabled) *turn *= Fine(event.ShiftDown());
  std::optional<knob_geometry::Position> next =
      knob_geometry::Turn(angle, *turn, min_value, max_value);
  if (!next) return;
  // A vertical drag moves by whole pixels of 1/250 of the arc: one that
  // lands within rounding of an end lands on it, value and all.
  if (drag_mode == DragMode::Vertical) {
    constexpr double kRounding = 1e-9;
    if (next->angle > max_angle - kRounding) *next = {max_angle, max_value};
    if (next->angle < min_angle + kRounding) *next = {min_angle, min_value};
    if (next->angle == angle && next->value == value) return;
  }
  Apply(*next);
}

void Knob::OnDoubleClick(wxMouseEvent& event) {
  if (!default_value ||
      !knob_geometry::IsInside(centre_x, centre_y, knob_radius, event.GetX(),
                               event.GetY())) {
    event.Skip();
    return;
  }
  Go(At(*default_value));
}

void Knob::OnWheel(wxMouseEvent& event) {
  if (!wheel_enabled || event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
      event.GetWheelRotation() == 0) {
    event.Skip();
    return;
  }
  const double direction = event.GetWheelRotation() > 0 ? 1 : -1;
  const double step = step_size * Fine(event.ShiftDown());
  // At the end the wheel turns towards, the page around keeps scrolling.
  const knob_geometry::Position one = At(
      knob_geometry::StepValue(value, direction, step, min_value, max_value));
  if (one.value == value && one.angle == angle) {
    wheel = 0;
    event.Skip();
    return;
  }
  wheel += event.GetWheelRotation();
  const long long notches =
      knob_geometry::WheelNotches(wheel, event.GetWheelDelta());
  if (notches != 0)
    Go(At(knob_geometry::StepValue(value, static_cast<double>(notches), step,
                                   min_value, max_value)));
}

void Knob::OnKeyDown(wxKeyEvent& event) {
  if (!keyboard_enabled || event.HasModifiers()) {
    event.Skip();
    return;
  }
  const double fine = Fine(event.ShiftDown());
  auto by = [&](double count, double step) {
    Go(At(knob_geometry::StepValue(value, count, step, min_value, max_value)));
  };
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_RIGHT:
      by(1, step_size * fine);
      break;
    case WXK_DOWN:
    case WXK_LEFT:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_LEFT:
      by(-1, step_size * fine);
      break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      by(1, page_size);
      break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      by(-1, page_size);
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      if (min_value <= max_value) Go(At(min_value));
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      if (min_value <= max_value) Go(At(max_value));
      break;
    case WXK_ESCAPE:
      if (!IsDragging()) {
        event.Skip();
        break;
      }
      CancelDrag();
      break;
    default:
      event.Skip();
  }
}

void Knob::OnCharHook(wxKeyEvent& event) {
  // A dialog hears Escape through this event before any key-down reaches
  // the knob, and would close; during a drag the key is the knob's.
  if (keyboard_enabled && IsDragging() && !event.HasModifiers() &&
      event.GetKeyCode() == WXK_ESCAPE) {
    CancelDrag();
    return;
  }
  event.Skip();
}

// ---------------------------------------------------------------------------
// The road of every change a user makes
// ---------------------------------------------------------------------------

void Knob::Apply(const knob_geometry::Position& p) {
  angle = p.angle;
  SetValue(p.value);
  Refresh(false, nullptr);
  Update();
}

bool Knob::Go(const knob_geometry::Position& p) {
  if (p.angle == angle && p.value == value) return false;
  Apply(p);
  return true;
}

knob_geometry::Position Knob::At(double v) const {
  // The ends of the range stand exactly at the ends of the arc, where a drag
  // stops, so that "already at the end" means the same on every road.
  if (v == max_value && min_value < max_value) return {max_angle, v};
  if (v == min_value) return {min_angle, v};
  return {knob_geometry::AngleForValue(v, min_value, max_value), v};
}

double Knob::Fine(bool shift) const {
  return fine_enabled && shift ? kFineFactor : 1.0;
}
