#include "knob.h"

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
#include "knob_scale.h"

wxDEFINE_EVENT(myEVT_KNOB_UPDATED, wxCommandEvent);
wxDEFINE_EVENT(myEVT_KNOB_BEGIN, KnobEvent);
wxDEFINE_EVENT(myEVT_KNOB_END, KnobEvent);

// Class information of its own, so that wxDynamicCast, XRCCTRL and
// wxCreateDynamicObject("Knob") tell a knob from any other control.
wxIMPLEMENT_DYNAMIC_CLASS(Knob, wxControl);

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
  if (IsDragging() || IsRotating()) {
    model.EndDrag();
    model.EndRotation();
    if (wxWindow* parent = GetParent()) {
      // No event object: the knob is gone when it is delivered.
      KnobEvent end(myEVT_KNOB_END, GetId(), model.Value(), model.Turns());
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
  // The indicator, the value and the first event all follow the initial value
  // brought into the range, on the sweep SetArc may have given already.
  model.SetRange(initial, min, max);
  model.SetInverse((style & KNOB_INVERSE) != 0);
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
  SetValue(model.Value());

  // Handlers are attached only now that the window exists, so none of them
  // runs while the toolkit makes it.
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
  Bind(wxEVT_GESTURE_ROTATE, &Knob::OnRotate, this);
  Bind(wxEVT_LONG_PRESS, &Knob::OnLongPress, this);
  if (touch_enabled) EnableTouch();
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
  if (!model.Accepts(v)) return;
  model.StoreValue(v);
  Announce();
  // The indicator stays, but a value drawn as text follows.
  RefreshLabels(KNOB_VALUE_LABEL);
}

void Knob::Announce() {
  KnobAccess::ValueChanged(*this);
  Post(myEVT_KNOB_UPDATED);
}

void Knob::RefreshLabels(long styles) {
  if (GetHandle() && (GetWindowStyleFlag() & styles)) Refresh(false, nullptr);
}

void Knob::UpdateRangeTexts() {
  // The texts stand at the arc's start and end, and tell the values there.
  const std::string format = value_format.utf8_string();
  min_text = wxString::FromUTF8(
      knob_geometry::FormatValue(format, model.ValueAtPart(0)));
  max_text = wxString::FromUTF8(
      knob_geometry::FormatValue(format, model.ValueAtPart(1)));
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
  KnobEvent event(type, GetId(), model.Value(), model.Turns());
  event.SetEventObject(this);
  AddPendingEvent(event);
}

void Knob::ChangeValue(double v) {
  if (!model.Accepts(v)) return;
  const knob_geometry::Position p = model.At(v);
  // The same value (of the same sign) changes nothing and paints nothing.
  if (p.angle == model.Angle() && p.value == model.Value() &&
      std::signbit(p.value) == std::signbit(model.Value()))
    return;
  const KnobPaint before = PaintForArt();
  model.MoveTo(p);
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
  after.angle = model.Angle();
  after.part = model.Part();
  after.value = model.Value();
  if (art->UsesValueText(after.style)) after.value_text = GetValueText();
  PaintModulation(after);
  return after;
}

// ---------------------------------------------------------------------------
// Scale numbers
// ---------------------------------------------------------------------------

struct Knob::ScaleLabels {
  std::vector<double> values;
  // Empty: the knob's value format.
  wxString format;
  // Each value's text and its size, as measured in `font` with `used`.
  bool measured = false;
  wxFont font;
  wxString used;
  std::vector<wxString> texts;
  std::vector<wxSize> sizes;
  // Where the shown ones stood (relative to the centre) for `angles`,
  // `reach` and `gap`; `shown` holds the index of each mark's value.
  bool placed = false;
  std::vector<double> angles;
  std::vector<std::size_t> shown;
  double reach = 0;
  int gap = 0;
  std::vector<knob_geometry::PlacedMark> marks;
  // The half side of the square they took at the last layout.
  int extent = 0;
};

bool Knob::SetScaleLabels(const std::vector<double>& values,
                          const wxString& format) {
  if (!format.empty() && !knob_geometry::IsValueFormat(format.utf8_string()))
    return false;
  if (values.empty() && !scale_labels) return true;
  if (!scale_labels) scale_labels = std::make_unique<ScaleLabels>();
  scale_labels->values = values;
  scale_labels->format = format;
  scale_labels->measured = false;
  scale_labels->placed = false;
  if (GetHandle()) PlaceCentre(ScaleRoomChanged());
  return true;
}

std::vector<double> Knob::GetScaleLabels() const {
  return scale_labels ? scale_labels->values : std::vector<double>();
}

wxString Knob::GetScaleLabelFormat() const {
  return scale_labels ? scale_labels->format : wxString();
}

std::vector<KnobScaleLabel> Knob::PlacedScaleLabels(
    const KnobPaint& paint) const {
  if (!scale_labels || scale_labels->values.empty() || !GetHandle()) return {};
  ScaleLabels& s = *scale_labels;
  const wxString& format = s.format.empty() ? value_format : s.format;
  if (!s.measured || s.font != paint.font || s.used != format) {
    s.texts.clear();
    s.sizes.clear();
    const std::string f = format.utf8_string();
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    for (double v : s.values) {
      wxString text = wxString::FromUTF8(knob_geometry::FormatValue(f, v));
      int w = 0, h = 0;
      GetTextExtent(text, &w, &h, nullptr, nullptr, &paint.font);
      // A text wider than sixteen lines are high, cut to the longest start
      // that fits with the ellipsis.
      const int widest = 16 * h;
      if (w > widest) {
        std::size_t lo = 0, hi = text.length();
        while (hi - lo > 1) {
          const std::size_t mid = (lo + hi) / 2;
          GetTextExtent(text.Left(mid) + ellipsis, &w, &h, nullptr, nullptr,
                        &paint.font);
          (w <= widest ? lo : hi) = mid;
        }
        text = text.Left(lo) + ellipsis;
        GetTextExtent(text, &w, &h, nullptr, nullptr, &paint.font);
      }
      s.texts.push_back(text);
      s.sizes.emplace_back(w, h);
    }
    s.font = paint.font;
    s.used = format;
    s.measured = true;
    s.placed = false;
  }
  // Through the map and the sweep, as the indicator shows each value.
  std::vector<double> angles;
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < s.values.size(); ++i)
    if (model.Accepts(s.values[i])) {
      angles.push_back(model.At(s.values[i]).angle);
      shown.push_back(i);
    }
  // A gap of a quarter line between texts, and between them and the
  // circle that the art's drawn box encloses.
  int height = 0;
  for (const wxSize& size : s.sizes) height = std::max(height, size.y);
  const int gap = std::max(2, height / 4);
  const wxRect drawn = art->GetDrawnBox(paint);
  const double reach =
      gap + std::max(0, std::min({paint.centre.x - drawn.x,
                                  drawn.GetRight() + 1 - paint.centre.x,
                                  paint.centre.y - drawn.y,
                                  drawn.GetBottom() + 1 - paint.centre.y}));
  if (!s.placed || angles != s.angles || reach != s.reach || gap != s.gap) {
    std::vector<knob_geometry::ScaleMark> marks;
    marks.reserve(shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k)
      marks.push_back({angles[k], s.sizes[shown[k]].x, s.sizes[shown[k]].y});
    s.marks = knob_geometry::PlaceScaleMarks(marks, reach, gap);
    s.angles = std::move(angles);
    s.shown = std::move(shown);
    s.reach = reach;
    s.gap = gap;
    s.placed = true;
  }
  std::vector<KnobScaleLabel> labels;
  labels.reserve(s.marks.size());
  for (const knob_geometry::PlacedMark& m : s.marks) {
    const std::size_t i = s.shown[m.index];
    labels.push_back({s.values[i], s.angles[m.index], s.texts[i],
                      wxRect(paint.centre.x + m.box.x, paint.centre.y + m.box.y,
                             m.box.width, m.box.height)});
  }
  return labels;
}

bool Knob::ScaleRoomChanged() {
  if (!scale_labels) return false;
  // The paint places them.
  PaintForArt();
  const int extent = knob_geometry::ScaleMarksExtent(scale_labels->marks);
  if (extent == scale_labels->extent) return false;
  scale_labels->extent = extent;
  return true;
}

void Knob::FollowScaleLabels() {
  if (!scale_labels || !GetHandle()) return;
  if (ScaleRoomChanged())
    PlaceCentre(true);
  else
    Refresh(false, nullptr);
}

bool Knob::SetValueFormat(const wxString& format) {
  if (!knob_geometry::IsValueFormat(format.utf8_string())) return false;
  value_format = format;
  UpdateRangeTexts();
  KnobAccess::ValueChanged(*this);
  FollowTip();
  RefreshLabels(KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
  FollowScaleLabels();
  return true;
}

wxString Knob::GetValueText() const {
  return wxString::FromUTF8(
      knob_geometry::FormatValue(value_format.utf8_string(), model.Value()));
}

void Knob::SetLabel(const wxString& label) {
  wxControl::SetLabel(label);
  KnobAccess::NameChanged(*this);
  RefreshLabels(KNOB_LABEL);
}

void Knob::TurnTo(double v) {
  // Painted by the toolkit's next pass, as a change from code is.
  if (const auto p = model.Setting(v)) Gesture(*p, false);
}

void Knob::SetStep(double step, double page) { model.SetStep(step, page); }

bool Knob::SetLogarithmic() {
  if (!model.SetLogarithmic()) return false;
  Refresh(false, nullptr);
  FollowScaleLabels();
  return true;
}

bool Knob::SetMidValue(double mid) {
  if (!model.SetMidValue(mid)) return false;
  Refresh(false, nullptr);
  FollowScaleLabels();
  return true;
}

void Knob::SetLinear() {
  model.SetLinear();
  Refresh(false, nullptr);
  FollowScaleLabels();
}

void Knob::SetInterval(double q) { model.SetInterval(q); }

bool Knob::SetArc(double min, double max) {
  if (!model.SetArc(min, max)) return false;
  UpdateScale();
  FollowTip();
  Refresh(true, nullptr);
  FollowScaleLabels();
  return true;
}

void Knob::SetWrap(bool enable) { model.SetWrap(enable); }

void Knob::SetTurns(long count) { model.SetTurns(count); }

void Knob::SetDragSensitivity(int pixels) { model.SetDragSensitivity(pixels); }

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
  model.ResetWheel();
}

void Knob::EnableFineTurning(bool enable) { model.EnableFineTurning(enable); }

void Knob::SetDefaultValue(double v) { model.SetDefaultValue(v); }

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
  if (std::isnan(v) || !model.HasRange()) return;
  const double at = std::clamp(v, model.Min(), model.Max());
  if (origin == at) return;
  origin = at;
  Refresh(false, nullptr);
}

double Knob::GetOrigin() const { return origin.value_or(model.Min()); }

// ---------------------------------------------------------------------------
// Modulation
// ---------------------------------------------------------------------------

void Knob::SetModulation(double depth, bool bipolar) {
  if (std::isnan(depth)) return;
  const ModulationSetting next{std::clamp(depth, -1.0, 1.0), bipolar};
  const bool first = !modulation;
  if (modulation && modulation->depth == next.depth &&
      modulation->bipolar == next.bipolar)
    return;
  modulation = next;
  if (!GetHandle()) return;
  if (first)
    PlaceCentre(true);
  else
    Refresh(false, nullptr);
}

void Knob::ClearModulation() {
  if (!modulation && !modulated_value) return;
  const bool shown = modulation.has_value();
  modulation.reset();
  modulated_value.reset();
  if (shown && GetHandle()) PlaceCentre(true);
}

double Knob::GetModulationDepth() const {
  return modulation ? modulation->depth : 0;
}

bool Knob::IsModulationBipolar() const {
  return modulation && modulation->bipolar;
}

void Knob::SetModulatedValue(double v) {
  std::optional<double> next;
  if (model.Accepts(v)) next = v;
  if (next == modulated_value) return;
  if (!modulation) {
    modulated_value = next;
    return;
  }
  const KnobPaint before = PaintForArt();
  modulated_value = next;
  RefreshChange(before);
}

void Knob::SetModulationColour(const wxColour& colour) {
  if (colour == modulation_colour) return;
  modulation_colour = colour;
  if (modulation) Refresh(false, nullptr);
}

void Knob::PaintModulation(KnobPaint& p) const {
  // Made afresh: a paint moved from another keeps nothing of its mark.
  KnobPaint::Modulation& m = p.modulation;
  m = KnobPaint::Modulation();
  m.colour = modulation_colour;
  if (!modulation) return;
  m.shown = true;
  m.depth = modulation->depth;
  m.bipolar = modulation->bipolar;
  // Parts of the arc as the model places the indicator, so that the ring
  // follows however it maps values to angles; depth counts upwards in
  // value, whichever way that turns.
  const knob_geometry::Arc arc = model.Sweep();
  const auto part_at = [&](double angle) {
    return arc.Span() > 0
               ? std::clamp((angle - arc.min_angle) / arc.Span(), 0.0, 1.0)
               : 0.0;
  };
  double up = 1;
  if (model.Min() < model.Max() && part_at(model.At(model.Max()).angle) <
                                       part_at(model.At(model.Min()).angle))
    up = -1;
  m.span = knob_geometry::ModulationSpan(model.Part(), up * m.depth, m.bipolar,
                                         model.Wraps() && arc.IsWholeCircle());
  if (modulated_value && model.Accepts(*modulated_value)) {
    m.value = *modulated_value;
    m.part = part_at(model.At(*modulated_value).angle);
  }
}

bool Knob::IsClassicArt() const {
  return typeid(*art) == typeid(KnobClassicArt);
}

void Knob::SetArtProvider(KnobArt* provider) {
  if (provider == art.get() && provider) return;
  art.reset(provider ? provider : new KnobClassicArt);
  ScaleRoomChanged();
  PlaceCentre(true);
}

void Knob::SetWindowStyleFlag(long style) {
  const long before = GetWindowStyleFlag();
  wxControl::SetWindowStyleFlag(style);
  if ((before ^ style) & KNOB_INVERSE) TurnAround();
  if (!GetHandle()) return;
  const bool measured = MeasureLines();
  if (measured || ((before ^ style) &
                   (KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS)))
    PlaceCentre(true);
  FollowScaleLabels();
}

bool Knob::SetFont(const wxFont& font) {
  if (!wxControl::SetFont(font)) return false;
  if (GetHandle() && KnobArt::LabelLines(GetWindowStyleFlag()) > 0) {
    MeasureLines();
    PlaceCentre(true);
  }
  FollowScaleLabels();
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
  if (scale_labels) scale_labels->measured = false;
  FollowScaleLabels();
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
  p.angle = model.Angle();
  p.min_angle = model.Sweep().min_angle;
  p.max_angle = model.Sweep().max_angle;
  p.part = model.Part();
  p.origin_part = model.PartOf(GetOrigin());
  p.value = model.Value();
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
  PaintModulation(p);
  p.scale_labels = PlacedScaleLabels(p);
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
    EndRotation();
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
  FollowScaleLabels();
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
                              scale_division, model.Sweep());
  if (shown && scale_lines != before) Refresh(true, nullptr);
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
  if (MeasureLines() || ScaleRoomChanged()) {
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
    if (!ResetPress(event)) Press(event.GetX(), event.GetY());
  } else if (type == wxEVT_LEFT_UP) {
    EndDrag();
  }
}

void Knob::Press(int x, int y) {
  // A press ends a rotation: the two are never one edit.
  EndRotation();
  // A click on the knob beside the editor takes the typed text first.
  CloseEditor(true);
  if (keyboard_enabled && !HasFocus()) SetFocus();
  if (art->HitTest(PaintForArt(), wxPoint(x, y))) StartDrag(x, y);
}

void Knob::StartDrag(int x, int y) {
  if (model.BeginDrag(x, y)) {
    Post(myEVT_KNOB_BEGIN);
    QuietToolTip(true);
    ShowTip(false);
    Bind(wxEVT_IDLE, &Knob::OnDragIdle, this);
    // An art other than the classic one may show the drag itself.
    if (!IsClassicArt()) Refresh(false, nullptr);
  }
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
  if (IsDragging()) {
    model.EndDrag();
    Unbind(wxEVT_IDLE, &Knob::OnDragIdle, this);
    Post(myEVT_KNOB_END);
    HideTip();
    if (!IsClassicArt()) Refresh(false, nullptr);
  }
  if (HasCapture()) ReleaseMouse();
  QuietToolTip(false);
}

void Knob::CancelDrag() {
  // The way back is the drag's last change, before its end.
  Go(model.Back());
  EndDrag();
}

void Knob::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // The toolkit has already let go of the capture, so EndDrag releases
  // nothing.
  EndDrag();
}

void Knob::OnMouseMove(wxMouseEvent& event) {
  if (const auto next = model.DragTo(event.GetX(), event.GetY(), centre_x,
                                     centre_y, event.ShiftDown()))
    Apply(*next);
}

void Knob::OnDoubleClick(wxMouseEvent& event) {
  // A quick second Ctrl press is the reset's press too.
  if (ResetPress(event)) return;
  // Both ports report a quick second press as a double-click: where it has
  // no meaning of its own, it is the press it is.
  if (!(model.DefaultValue() || text_entry_enabled)) {
    Press(event.GetX(), event.GetY());
    return;
  }
  if (!art->HitTest(PaintForArt(), event.GetPosition())) {
    event.Skip();
    return;
  }
  if (const auto reset = model.Reset())
    Gesture(*reset);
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
  const KnobModel::WheelTurn turn =
      model.Wheel(rotation, event.GetWheelDelta(), event.ShiftDown());
  if (turn.pass_on)
    event.Skip();
  else if (turn.to && Gesture(*turn.to))
    ShowTip(!IsDragging());
}

void Knob::OnKeyDown(wxKeyEvent& event) {
  if (!keyboard_enabled || event.HasModifiers()) {
    event.Skip();
    return;
  }
  const bool shift = event.ShiftDown();
  switch (event.GetKeyCode()) {
    case WXK_UP:
    case WXK_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_RIGHT:
      Act(KnobAction::StepUp, shift);
      break;
    case WXK_DOWN:
    case WXK_LEFT:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_LEFT:
      Act(KnobAction::StepDown, shift);
      break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      Act(KnobAction::PageUp, shift);
      break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      Act(KnobAction::PageDown, shift);
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      Act(KnobAction::ToMin, shift);
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      Act(KnobAction::ToMax, shift);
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

void Knob::Act(KnobAction action, bool shift) {
  // A change shows the tip for a while (within a drag, while it lasts).
  if (const auto p = model.Act(action, shift))
    if (Gesture(*p)) ShowTip(!IsDragging());
}

// ---------------------------------------------------------------------------
// The road of every change a user makes
// ---------------------------------------------------------------------------

void Knob::Apply(const knob_geometry::Position& p, bool at_once) {
  // The picture before the change, only where the change is left to the
  // toolkit's next pass: a drag step builds none.
  std::optional<KnobPaint> before;
  if (!at_once) before = PaintForArt();
  // A position is always in the range; the repaint below covers the labels.
  model.MoveTo(p);
  Announce();
  FollowTip();
  if (!at_once) {
    RefreshChange(*before);
    return;
  }
  Refresh(false, nullptr);
  Update();
}

bool Knob::Gesture(const knob_geometry::Position& p, bool at_once) {
  if (!model.Changes(p)) return false;
  // During a drag or a rotation a key or a notch belongs to its edit.
  if (IsDragging() || IsRotating()) return Go(p, at_once);
  Post(myEVT_KNOB_BEGIN);
  Apply(p, at_once);
  Post(myEVT_KNOB_END);
  return true;
}

bool Knob::Go(const knob_geometry::Position& p, bool at_once) {
  if (!model.Changes(p)) return false;
  Apply(p, at_once);
  return true;
}
