#include "knob.h"

#include <wx/dc.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "knob_access.h"

wxDEFINE_EVENT(myEVT_KNOB_UPDATED, wxCommandEvent);
wxDEFINE_EVENT(myEVT_KNOB_BEGIN, KnobEvent);
wxDEFINE_EVENT(myEVT_KNOB_END, KnobEvent);

// Class information of its own, so that wxDynamicCast, XRCCTRL and
// wxCreateDynamicObject("Knob") tell a knob from any other control.
wxIMPLEMENT_DYNAMIC_CLASS(Knob, wxControl);

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void DrawKnob(wxDC& dc, int centre_x, int centre_y, int radius, double angle,
              const std::vector<std::vector<int>>& scale_lines) {
  using knob_geometry::Box;
  const Box dot =
      knob_geometry::IndicatorBox(centre_x, centre_y, radius, angle);
  const Box circle = knob_geometry::CircleBox(centre_x, centre_y, radius);
  KnobArt::DrawCircleIn(dc, circle.x, circle.y, circle.width);
  for (const std::vector<int>& line : scale_lines)
    dc.DrawLine(line[0], line[1], line[2], line[3]);
  // Drawn last, over the disc that covered the previous dot.
  KnobArt::DrawCircleIn(dc, dot.x, dot.y, dot.width);
}

void DrawFocusRing(wxDC& dc, int centre_x, int centre_y, int radius,
                   const wxColour& colour) {
  // In the gap between the disc (1 radius) and the ticks (from 1.1 radii):
  // a window's native focus rectangle would run into the ends of the side
  // ticks, which come within 0.05 radii of the edge of a best-size window.
  const int width = std::max(1, radius / 30);
  const int ring = radius + radius / 20;
  // A ring wholly outside the DC (a knob far larger than its window) is
  // not drawn: a wide pen's circle costs GDI its whole area.
  const wxSize area = dc.GetSize();
  if (!knob_geometry::RingMeetsBox(centre_x, centre_y, ring - width,
                                   ring + width, {0, 0, area.x, area.y}))
    return;
  dc.SetPen(wxPen(colour, width));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(centre_x, centre_y, ring);
}

// ---------------------------------------------------------------------------
// Construction, value and scale
// ---------------------------------------------------------------------------

Knob::Knob() = default;

Knob::Knob(wxWindow* parent, wxWindowID id, double value, double min,
           double max, int radius, long style, const wxString& name) {
  Create(parent, id, value, min, max, radius, wxDefaultPosition, wxDefaultSize,
         style, name);
}

Knob::Knob(wxWindow* parent, wxWindowID id, double value, double min,
           double max, int radius, long style, const wxValidator& validator,
           const wxString& name) {
  Create(parent, id, value, min, max, radius, wxDefaultPosition, wxDefaultSize,
         style, validator, name);
}

Knob::Knob(wxWindow* parent, wxWindowID id, double value, double min,
           double max, int radius, const wxPoint& pos, const wxSize& size,
           long style, const wxValidator& validator, const wxString& name) {
  Create(parent, id, value, min, max, radius, pos, size, style, validator,
         name);
}

Knob::~Knob() {
  // The destruction is told while the knob is still whole (the toolkit's
  // window would tell it only once the knob is gone), so that a handler of
  // it, a persistence adapter saving the value, reads a knob, also when the
  // knob is deleted rather than destroyed by its parent.
  SendDestroyEvent();
  // Destroyed in mid-drag: no capture may outlive the window, and the edit
  // ends. Its END goes to the parent, where it travels on as the knob's
  // own would, since an event queued on the knob is dropped with it.
  if (GetHandle() && HasCapture()) ReleaseMouse();
  if (IsDragging()) {
    drag->state = DragState::kIdle;
    if (wxWindow* parent = GetParent()) {
      // No event object: the knob is gone when it is delivered.
      KnobEvent end(myEVT_KNOB_END, GetId(), value, turns);
      parent->GetEventHandler()->AddPendingEvent(end);
    }
  }
  // The tip and the editor go first, while the knob that their handlers
  // reach is still whole.
  tip_timer.reset();
  editing = false;
  ListenForClicks(false);
  delete tip;
  delete editor;
  KnobAccess::Detach(*this);
}

// The default steps, a hundredth and a tenth of the range, computed so that
// they stay finite for every finite range.
static double PartOfRange(double min, double max, double part) {
  return max * part - min * part;
}

bool Knob::Create(wxWindow* parent, wxWindowID id, double initial, double min,
                  double max, int radius, const wxPoint& pos,
                  const wxSize& size, long style, const wxString& name) {
  return Create(parent, id, initial, min, max, radius, pos, size, style,
                wxDefaultValidator, name);
}

bool Knob::Create(wxWindow* parent, wxWindowID id, double initial, double min,
                  double max, int radius, const wxPoint& pos,
                  const wxSize& size, long style, const wxValidator& validator,
                  const wxString& name) {
  // The sweep is the default one unless SetArc came first.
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
  angle = knob_geometry::AngleForValue(start, min, max, GetArc());
  centre_x = size.x / 2;
  centre_y = size.y / 2;
  // Small and negative radii are kept as given; only magnitudes that would
  // take the pixel arithmetic out of int are reduced.
  knob_radius = std::clamp(radius, -kMaxRadius, kMaxRadius);
  // wxGTK takes a window that refuses the keyboard focus while it is made
  // out of GTK's focus chain for good; keep it in and narrow it afterwards,
  // so that EnableKeyboard can still make the knob a Tab stop later.
  creating = true;
  const bool made =
      wxControl::Create(parent, id, pos, size, style, validator, name);
  creating = false;
  if (!made) return false;
  SetCanFocus(keyboard_enabled);
  UpdateRangeTexts();
  MeasureLines();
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
  // A new theme or resolution may change the font's height.
  Bind(wxEVT_SYS_COLOUR_CHANGED, &Knob::OnSystemChange, this);
  Bind(wxEVT_DPI_CHANGED, &Knob::OnSystemChange, this);
  // As wx's own controls do: a knob placed without a sizer shows whole. The
  // size event this sends moves the centre to the middle of the new size.
  SetInitialSize(size);
  KnobAccess::Attach(*this);
#ifdef __WXGTK3__
  WatchWheelClicks();
#endif
  return true;
}

void Knob::SetValue(double v) {
  if (!(min_value <= v && v <= max_value)) return;
  Store(v);
  // The indicator stays, but a value drawn as text follows.
  RefreshLabels(KNOB_VALUE_LABEL);
}

void Knob::Store(double v) {
  value = v;
  KnobAccess::ValueChanged(*this);
  Post(myEVT_KNOB_UPDATED);
}

void Knob::RefreshLabels(long styles) {
  if (GetHandle() && (GetWindowStyleFlag() & styles)) Refresh(false, nullptr);
}

void Knob::UpdateRangeTexts() {
  const std::string format = value_format.utf8_string();
  min_text = wxString::FromUTF8(knob_geometry::FormatValue(format, min_value));
  max_text = wxString::FromUTF8(knob_geometry::FormatValue(format, max_value));
}

void Knob::Post(wxEventType type) {
  if (type == myEVT_KNOB_UPDATED) {
    wxCommandEvent event(type);
    event.SetId(GetId());
    AddPendingEvent(event);
    return;
  }
  // An edit's BEGIN or END: where the knob stands now, though the event is
  // delivered later.
  KnobEvent event(type, GetId(), value, turns);
  event.SetEventObject(this);
  AddPendingEvent(event);
}

void Knob::ChangeValue(double v) {
  if (!(min_value <= v && v <= max_value)) return;
  const knob_geometry::Position p = At(v);
  // The same value (of the same sign) changes nothing and paints nothing.
  if (p.angle == angle && p.value == value &&
      std::signbit(p.value) == std::signbit(value))
    return;
  const KnobPaint before = PaintForArt();
  angle = p.angle;
  value = p.value;
  KnobAccess::ValueChanged(*this);
  FollowTip();
  RefreshChange(before);
}

void Knob::RefreshChange(const KnobPaint& before) {
  if (!GetHandle()) return;
  const wxRegion region = art->GetChangedRegion(before, Moved(before));
  for (wxRegionIterator box(region); box; ++box)
    RefreshRect(box.GetRect(), false);
}

KnobPaint Knob::Moved(const KnobPaint& before) const {
  // Only what follows the value differs from the paint before.
  KnobPaint after = before;
  after.angle = angle;
  after.part = Part();
  after.value = value;
  if (art->UsesValueText(after.style)) after.value_text = GetValueText();
  return after;
}

double Knob::Part() const {
  const double span = max_angle - min_angle;
  return span > 0 ? std::clamp((angle - min_angle) / span, 0.0, 1.0) : 0;
}

bool Knob::SetValueFormat(const wxString& format) {
  if (!knob_geometry::IsValueFormat(format.utf8_string())) return false;
  value_format = format;
  UpdateRangeTexts();
  KnobAccess::ValueChanged(*this);
  FollowTip();
  RefreshLabels(KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
  return true;
}

wxString Knob::GetValueText() const {
  return wxString::FromUTF8(
      knob_geometry::FormatValue(value_format.utf8_string(), value));
}

void Knob::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  KnobAccess::NameChanged(*this);
  RefreshLabels(KNOB_LABEL);
}

void Knob::TurnTo(double v) {
  if (std::isnan(v) || !(min_value <= max_value)) return;
  // Painted by the toolkit's next pass, as a change from code is.
  Gesture(At(Nearest(std::clamp(v, min_value, max_value))), false);
}

void Knob::SetStep(double step, double page) {
  if (step > 0 && std::isfinite(step)) step_size = step;
  if (page > 0 && std::isfinite(page)) page_size = page;
  steps_in_value_units = true;
}

bool Knob::SetLogarithmic() {
  if (!(0 < min_value && min_value < max_value && std::isfinite(max_value)))
    return false;
  SetMap({knob_geometry::ValueMap::Kind::Logarithmic, 1});
  return true;
}

bool Knob::SetMidValue(double mid) {
  const std::optional<knob_geometry::ValueMap> map =
      knob_geometry::MidValueMap(mid, min_value, max_value);
  if (!map) return false;
  SetMap(*map);
  return true;
}

void Knob::SetLinear() { SetMap({}); }

void Knob::SetMap(const knob_geometry::ValueMap& map) {
  value_map = map;
  // The value stays; the indicator moves to where the new map shows it.
  if (min_value <= max_value) angle = At(value).angle;
  Refresh(false, nullptr);
}

void Knob::SetInterval(double q) {
  if (q >= 0 && std::isfinite(q)) interval = q;
}

double Knob::Nearest(double v) const {
  return interval > 0
             ? knob_geometry::SnapToDetent(v, interval, min_value, max_value)
             : v;
}

double Knob::Detent(double target) const {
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

knob_geometry::Position Knob::StepTo(double count, bool page,
                                     double fine) const {
  using namespace knob_geometry;
  // Under a map, until SetStep says otherwise, steps are parts of the arc.
  const bool parts = !(steps_in_value_units || value_map.IsLinear());
  const double lo = parts ? 0 : min_value;
  const double hi = parts ? 1 : max_value;
  const double from =
      parts ? MapPart(value_map, value, min_value, max_value) : value;
  const double step =
      parts ? (page ? kPagePart : kStepPart) : (page ? page_size : step_size);
  const double target = StepTarget(from, count, step * fine, lo, hi);
  const auto in_range = [&](double x) {
    return parts ? MapValue(value_map, x, min_value, max_value) : x;
  };
  if (!Wraps() || (lo <= target && target <= hi))
    return At(Detent(in_range(std::clamp(target, lo, std::max(lo, hi)))));
  const auto across = [&](double v, long crossings) {
    Position p = At(v);
    p.turns = crossings;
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

bool Knob::Changes(const knob_geometry::Position& p) const {
  // A count held at its end does not move.
  return p.angle != angle || p.value != value ||
         knob_geometry::SaturatingAdd(turns, p.turns) != turns;
}

bool Knob::Wraps() const {
  return wrap && min_value < max_value && std::isfinite(max_value - min_value);
}

knob_geometry::Position Knob::Canonical(knob_geometry::Position p) const {
  if (p.turns > 0 && p.value == min_value)
    return {max_angle, max_value, p.turns - 1};
  if (p.turns < 0 && p.value == max_value)
    return {min_angle, min_value, p.turns + 1};
  return p;
}

bool Knob::SetArc(double min, double max) {
  if (!knob_geometry::IsArc(min, max)) return false;
  min_angle = min;
  max_angle = max;
  // The value stays; the indicator, and the place a drag would cancel to,
  // move to their angles on the new sweep.
  if (min_value <= max_value) {
    angle = At(value).angle;
    press.angle = At(press.value).angle;
  } else {
    angle = min_angle;
  }
  UpdateScale();
  FollowTip();
  Refresh(true, nullptr);
  return true;
}

void Knob::SetWrap(bool enable) { wrap = enable; }

void Knob::SetTurns(long count) {
  press_turns = knob_geometry::SaturatingAdd(
      press_turns, knob_geometry::SaturatingSub(count, turns));
  turns = count;
}

void Knob::SetDragSensitivity(int pixels) {
  if (pixels >= 1) drag_sensitivity = pixels;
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
  if (colour == disc_colour) return;
  disc_colour = colour;
  Refresh(false, nullptr);
}

void Knob::SetAccentColour(const wxColour& colour) {
  if (colour == accent_colour) return;
  accent_colour = colour;
  Refresh(false, nullptr);
}

void Knob::SetOrigin(double v) {
  if (std::isnan(v) || !(min_value <= max_value)) return;
  const double at = std::clamp(v, min_value, max_value);
  if (origin == at) return;
  origin = at;
  Refresh(false, nullptr);
}

double Knob::GetOrigin() const { return origin.value_or(min_value); }

bool Knob::IsClassicArt() const {
  return typeid(*art) == typeid(KnobClassicArt);
}

void Knob::SetArtProvider(KnobArt* provider) {
  if (provider == art.get() && provider) return;
  art.reset(provider ? provider : new KnobClassicArt);
  PlaceCentre(true);
}

void Knob::SetWindowStyleFlag(long style) {
  const long before = GetWindowStyleFlag();
  wxControl::SetWindowStyleFlag(style);
  if (!GetHandle()) return;
  const bool measured = MeasureLines();
  if (measured || ((before ^ style) &
                   (KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS)))
    PlaceCentre(true);
}

bool Knob::SetFont(const wxFont& font) {
  if (!wxControl::SetFont(font)) return false;
  if (GetHandle() && KnobArt::LabelLines(GetWindowStyleFlag()) > 0) {
    MeasureLines();
    PlaceCentre(true);
  }
  return true;
}

bool Knob::MeasureLines() {
  if (!GetHandle() || KnobArt::LabelLines(GetWindowStyleFlag()) == 0)
    return false;
  // The window's font follows the theme's unless the program set one, so
  // the font itself tells whether the last measure still holds.
  const wxFont font = GetFont();
  if (line_height > 0 && line_font.IsOk() && font == line_font) return false;
  line_font = font;
  const int height = GetCharHeight();
  if (height == line_height) return false;
  line_height = height;
  return true;
}

void Knob::OnSystemChange(wxEvent& event) {
  // The same font may measure differently at another resolution.
  line_font = wxNullFont;
  if (MeasureLines()) PlaceCentre(true);
  event.Skip();
}

KnobPaint Knob::GetPaint() const {
  KnobPaint p = PaintForArt();
  if (!art->UsesValueText(p.style)) p.value_text = GetValueText();
  return p;
}

KnobPaint Knob::PaintForArt() const {
  KnobPaint p;
  // A knob whose Create failed has no window to measure.
  if (GetHandle()) p.rect = wxRect(GetClientSize());
  p.centre = wxPoint(centre_x, centre_y);
  p.radius = knob_radius;
  p.angle = angle;
  p.min_angle = min_angle;
  p.max_angle = max_angle;
  p.part = Part();
  p.origin_part =
      min_value < max_value
          ? knob_geometry::MapPart(value_map, GetOrigin(), min_value, max_value)
          : 0;
  p.value = value;
  // Formatted only for an art that shows it.
  if (art->UsesValueText(GetWindowStyleFlag())) p.value_text = GetValueText();
  p.label = GetLabel();
  p.min_text = min_text;
  p.max_text = max_text;
  p.ticks = &scale_lines;
  p.foreground =
      UseForegroundColour() ? GetForegroundColour() : wxColour(wxNullColour);
  p.disc = disc_colour;
  p.accent = accent_colour;
  p.background = BackdropColour();
  p.enabled = IsEnabled();
  p.focused = keyboard_enabled && HasFocus();
  p.dragging = IsDragging();
  p.style = GetWindowStyleFlag();
  p.scale_factor = GetHandle() ? GetContentScaleFactor() : 1.0;
  p.font = GetFont();
  p.line_height = line_height;
  p.knob = this;
  return p;
}

bool Knob::SetForegroundColour(const wxColour& colour) {
  if (!wxControl::SetForegroundColour(colour)) return false;
  Refresh(false, nullptr);
  return true;
}

void Knob::DoEnable(bool enable) {
  if (!enable) {
    // A disabled knob hears no release: the drag ends where it stands.
    if (IsDragging()) EndDrag();
    HideTip();
    CloseEditor(false);
  }
  wxControl::DoEnable(enable);
  Refresh(false, nullptr);
}

bool Knob::Show(bool show) {
  // Nothing to show on a knob whose Create failed; hiding one before
  // Create makes its window hidden, as for any wx window.
  if (show && !GetHandle()) return false;
  if (!show) {
    HideTip();
    CloseEditor(false);
  }
  return wxControl::Show(show);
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
  // Ticks already on the screen that change are painted again, old ones
  // erased: left to the next paint, a partial one would mix the two sets.
  const bool shown = GetHandle() && !scale_lines.empty();
  std::vector<std::vector<int>> before;
  if (shown) before = scale_lines;
  knob_geometry::ComputeScale(scale_lines, centre_x, centre_y, knob_radius,
                              scale_division, GetArc());
  if (shown && scale_lines != before) Refresh(true, nullptr);
}

bool Knob::IsDragging() const {
  return drag && drag->state == DragState::kDragging;
}

wxSize Knob::DoGetBestSize() const {
  // Before the window exists there are no labels to measure.
  if (!GetHandle()) {
    const int side = knob_geometry::BestSide(knob_radius);
    return wxSize(side, side);
  }
  // Whatever an art asks for, a window of at least a pixel and at most the
  // largest knob's square.
  const wxSize best = art->GetBestSize(PaintForArt());
  const int most = knob_geometry::BestSide(kMaxRadius);
  return wxSize(std::clamp(best.x, 1, most), std::clamp(best.y, 1, most));
}

void Knob::OnSize(wxSizeEvent&) { PlaceCentre(false); }

void Knob::PlaceCentre(bool relayout) {
  if (relayout && GetHandle()) {
    InvalidateBestSize();
    if (GetContainingSizer() && GetParent()) GetParent()->Layout();
  }
  // The middle of the window, above the label lines the style asks for.
  const wxSize size = GetSize();
  const int labels = KnobArt::LabelSpace(GetWindowStyleFlag(), line_height);
  centre_x = size.x / 2;
  centre_y = (size.y - labels) / 2;
  UpdateScale();
  Refresh(true, nullptr);
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void Knob::OnPaint(wxPaintEvent&) {
  // GTK tells of a new theme font with nothing but a repaint: the lines
  // take its height at once and the layout follows.
  if (MeasureLines()) {
    PlaceCentre(false);
    CallAfter([this] { PlaceCentre(true); });
  }
  Render();
}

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

void Knob::Draw(wxDC& dc) { art->Draw(dc, PaintForArt()); }

wxColour Knob::BackdropColour() const {
  if (UseBgCol() || !GetParent()) return GetBackgroundColour();
  return GetParent()->GetBackgroundColour();
}

void Knob::OnFocus(wxFocusEvent& event) {
  if (event.GetEventType() == wxEVT_KILL_FOCUS) HideTip();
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
    Press(event.GetX(), event.GetY());
  } else if (type == wxEVT_LEFT_UP) {
    EndDrag();
  }
}

void Knob::Press(int x, int y) {
  // A click on the knob beside the editor takes the typed text first.
  CloseEditor(true);
  if (keyboard_enabled && !HasFocus()) SetFocus();
  if (art->HitTest(PaintForArt(), wxPoint(x, y))) StartDrag(x, y);
}

void Knob::StartDrag(int x, int y) {
  if (drag->state != DragState::kDragging) {
    press = {angle, value};
    press_turns = turns;
    drag_angle = angle;
    drag_turns = turns;
    Post(myEVT_KNOB_BEGIN);
    QuietToolTip(true);
    ShowTip(false);
  }
  if (drag->state != DragState::kDragging)
    Bind(wxEVT_IDLE, &Knob::OnDragIdle, this);
  // An art other than the classic one may show the drag itself.
  if (drag->state != DragState::kDragging && !IsClassicArt())
    Refresh(false, nullptr);
  drag->state = DragState::kDragging;
  drag->last_x = x;
  drag->last_y = y;
  drag_shown = angle;
  drag_shown_turns = turns;
  // The release must reach the knob wherever it happens; a press that
  // re-anchors a drag already holds the mouse.
  if (!HasCapture()) CaptureMouse();
}

void Knob::OnDragIdle(wxIdleEvent& event) {
  // A parent disabled on GTK tells its children nothing, and the knob, now
  // insensitive, would never hear the release.
  if (IsDragging() && !IsEnabled()) EndDrag();
  event.Skip();
}

void Knob::EndDrag() {
  if (drag->state == DragState::kDragging) {
    Unbind(wxEVT_IDLE, &Knob::OnDragIdle, this);
    Post(myEVT_KNOB_END);
    HideTip();
    if (!IsClassicArt()) Refresh(false, nullptr);
  }
  drag->state = DragState::kIdle;
  if (HasCapture()) ReleaseMouse();
  QuietToolTip(false);
}

void Knob::CancelDrag() {
  // The way back is the drag's last change, before its end.
  knob_geometry::Position back = press;
  back.turns = knob_geometry::SaturatingSub(press_turns, turns);
  Go(back);
  EndDrag();
}

void Knob::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The toolkit has already let go of the capture, so EndDrag releases
  // nothing.
  EndDrag();
}

void Knob::OnMouseMove(wxMouseEvent& event) {
  if (drag->state != DragState::kDragging) return;
  const int x = event.GetX();
  const int y = event.GetY();
  drag->x = x;
  drag->y = y;
  std::optional<double> turn;
  const bool linear = drag_mode != DragMode::Circular;
  if (linear) {
    // Right and up turn up.
    const long long right =
        (drag_mode == DragMode::Vertical) ? 0 : std::int64_t{x} - drag->last_x;
    const long long up = (drag_mode == DragMode::Horizontal)
                             ? 0
                             : std::int64_t{drag->last_y} - y;
    if (right + up != 0)
      turn = knob_geometry::LinearTurn(right + up, max_angle - min_angle,
                                       drag_sensitivity);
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
  // With detents the drag turns an angle of its own, which the indicator
  // follows from detent to detent, so that a slow drag still advances. A
  // key, a notch or code that moved the knob since the drag's last step
  // makes the drag go on from where the knob now stands.
  const bool detents = interval > 0;
  if (angle != drag_shown || turns != drag_shown_turns) {
    drag_angle = angle;
    drag_turns = turns;
  }
  std::optional<knob_geometry::Position> next =
      knob_geometry::Turn(detents ? drag_angle : angle, *turn, min_value,
                          max_value, value_map, GetArc(), Wraps());
  if (!next) return;
  // A linear drag moves by whole pixels of a part of the arc: one that
  // lands within rounding of an end lands on it, value and all.
  if (linear) {
    constexpr double kRounding = 1e-9;
    if (next->angle > max_angle - kRounding)
      *next = {max_angle, max_value, next->turns};
    if (next->angle < min_angle + kRounding)
      *next = {min_angle, min_value, next->turns};
  }
  if (detents) {
    // The drag's own angle turns on; the knob shows its nearest detent,
    // with the crossings the drag's angle made since the knob last moved.
    drag_angle = next->angle;
    drag_turns = knob_geometry::SaturatingAdd(drag_turns, next->turns);
    const long crossings = knob_geometry::SaturatingSub(drag_turns, turns);
    *next = At(knob_geometry::SnapToDetent(next->value, interval, min_value,
                                           max_value));
    next->turns = crossings;
  }
  *next = Canonical(*next);
  if ((linear || detents) && !Changes(*next)) return;
  Apply(*next);
  drag_shown = angle;
  drag_shown_turns = turns;
}

void Knob::OnDoubleClick(wxMouseEvent& event) {
  // Both ports report a quick second press as a double-click: where it has
  // no meaning of its own, it is the press it is.
  if (!(default_value || text_entry_enabled)) {
    Press(event.GetX(), event.GetY());
    return;
  }
  if (!art->HitTest(PaintForArt(), event.GetPosition())) {
    event.Skip();
    return;
  }
  if (default_value)
    Gesture(At(Nearest(*default_value)));
  else
    OpenEditor();
}

void Knob::OnWheel(wxMouseEvent& event) {
  int rotation = event.GetWheelRotation();
#ifdef __WXGTK3__
  // A wheel's clicks count whole, whatever rotation GTK made of them.
  if (wheel_clicks != 0 && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
    rotation = wheel_clicks * std::max(event.GetWheelDelta(), 1);
  wheel_clicks = 0;
#endif
  if (!wheel_enabled || editing ||
      event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || rotation == 0) {
    event.Skip();
    return;
  }
  const double direction = rotation > 0 ? 1 : -1;
  const double fine = Fine(event.ShiftDown());
  // At the end the wheel turns towards, the page around keeps scrolling.
  const knob_geometry::Position one = StepTo(direction, false, fine);
  if (!Changes(one)) {
    wheel = 0;
    event.Skip();
    return;
  }
  wheel += rotation;
  const long long notches =
      knob_geometry::WheelNotches(wheel, event.GetWheelDelta());
  if (notches != 0 &&
      Gesture(StepTo(static_cast<double>(notches), false, fine)))
    ShowTip(!IsDragging());
}

void Knob::OnKeyDown(wxKeyEvent& event) {
  if (!keyboard_enabled || event.HasModifiers()) {
    event.Skip();
    return;
  }
  const double fine = Fine(event.ShiftDown());
  // A change shows the tip for a while (within a drag, while it lasts).
  auto go = [&](const knob_geometry::Position& p) {
    if (Gesture(p)) ShowTip(!IsDragging());
  };
  auto by = [&](double count, bool page) {
    go(StepTo(count, page, page ? 1.0 : fine));
  };
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_RIGHT:
      by(1, false);
      break;
    case WXK_DOWN:
    case WXK_LEFT:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_LEFT:
      by(-1, false);
      break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      by(1, true);
      break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      by(-1, true);
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      if (min_value <= max_value) go(At(min_value));
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      if (min_value <= max_value) go(At(max_value));
      break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      if (!OpenEditor()) event.Skip();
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

void Knob::Apply(const knob_geometry::Position& p, bool at_once) {
  // The picture before the change, only where the change is left to the
  // toolkit's next pass: a drag step builds none.
  std::optional<KnobPaint> before;
  if (!at_once) before = PaintForArt();
  angle = p.angle;
  turns = knob_geometry::SaturatingAdd(turns, p.turns);
  // A position is always in the range; the repaint below covers the labels.
  Store(p.value);
  FollowTip();
  if (!at_once) {
    RefreshChange(*before);
    return;
  }
  Refresh(false, nullptr);
  Update();
}

bool Knob::Gesture(const knob_geometry::Position& p, bool at_once) {
  if (!Changes(p)) return false;
  // During a drag a key or a notch belongs to the drag's own gesture.
  if (IsDragging()) return Go(p, at_once);
  Post(myEVT_KNOB_BEGIN);
  Apply(p, at_once);
  Post(myEVT_KNOB_END);
  return true;
}

bool Knob::Go(const knob_geometry::Position& p, bool at_once) {
  if (!Changes(p)) return false;
  Apply(p, at_once);
  return true;
}

knob_geometry::Position Knob::At(double v) const {
  // The ends of the range stand exactly at the ends of the arc, where a drag
  // stops, so that "already at the end" means the same on every road.
  if (v == max_value && min_value < max_value) return {max_angle, v};
  if (v == min_value) return {min_angle, v};
  return {
      knob_geometry::MappedAngle(value_map, v, min_value, max_value, GetArc()),
      v};
}

double Knob::Fine(bool shift) const {
  return fine_enabled && shift ? kFineFactor : 1.0;
}
