// Knob: a rotary control for wxWidgets.
//
// The knob shows a double value in an inclusive range [min, max] as the angle
// of an indicator dot on a 300-degree scale that is open at the bottom: a
// white disc with a black outline, a ring of ticks outside it and the dot.
// The user turns it by pressing the left button inside the circle and
// dragging around its centre: it turns by the angle the pointer sweeps (not
// to where the pointer points), stops at the ends of the arc, maps its angle
// linearly to the value and repaints at once. The press captures the mouse,
// so that motion anywhere on the screen keeps turning the knob and the left
// release ends the drag wherever it happens; a lost capture (another window
// or a message box taking the mouse) ends the drag where it stands.
//
// Angles are radians. Angle 0 points from the centre straight down and a
// growing angle turns clockwise on the screen; the point at distance r and
// angle a is (centre_x - r sin a, centre_y + r cos a). The scale runs from
// GetMinAngle() (pi/6, lower left, where min sits) to GetMaxAngle() (11pi/6,
// lower right, where max sits), unless SetArc gives another sweep; SetWrap
// makes the ends of the range meet, and a wrapping knob counts its turns
// for an endless encoder (GetTurns).
//
// Embedding:
//
//     knob = new Knob(parent, wxID_ANY, 0.0, 0.0, 100.0, 60);
//     parent->Bind(myEVT_KNOB_UPDATED, &MyFrame::OnKnob, this);
//     // or: Connect(wxID_ANY, wxID_ANY, myEVT_KNOB_UPDATED,
//     //             wxCommandEventHandler(MyFrame::OnKnob));
//     void MyFrame::OnKnob(wxCommandEvent& event) {
//         if (event.GetId() == knob->GetId()) Show(knob->GetValue());
//     }
//
// Every accepted value is announced by a wxCommandEvent of type
// myEVT_KNOB_UPDATED whose id is the knob's window id; it carries no event
// object, string, integer or client data. It is queued (posted), never sent:
// the handler runs later from the event loop and reads the knob's value at
// that moment, so two values set before the loop runs give two events that
// both see the second value. Being a command event it travels from the knob
// up through its parents: subscribe on the knob or on any parent window.
//
// Beyond the circular drag, each further way of turning it is switched on by
// a call of its own, and a knob on which none is made turns only by the
// drag: EnableKeyboard (arrows, Page Up/Down, Home/End, Escape cancelling a
// drag, and Tab reaching the knob), EnableWheel, EnableFineTurning (Shift
// turns a tenth as much), SetDragMode (a vertical drag), SetDefaultValue
// (a double-click returns to it) and EnableTextEntry (a typed value);
// maps, detents, edit events and a value tip shape them further. Every
// change a user makes by any of them moves the indicator and the value
// together, queues one myEVT_KNOB_UPDATED and repaints at once; one that
// changes nothing queues nothing. ChangeValue sets the value from code with
// the indicator following and queues no event; it is painted by the
// toolkit's next pass, with the other windows that changed, so that a host
// may move hundreds of knobs at every frame.
//
// The knob takes GetBestSize() when it is created and lays itself out at
// it: a square whose side is the largest integer below 2.8 times its radius
// (167 for radius 60). Its centre is the middle of its window, whatever its
// size. Unless told otherwise it draws with the paint DC's black pen and
// white brush; SetForegroundColour gives the outline, ticks and dot outline
// a colour, SetDiscColour fills the disc and the dot, and a disabled knob
// draws its ink in the system's grey-text colour.
//
// All of the drawing, the best size and where a press starts a drag belong
// to the knob's art provider (knob_art.h): KnobClassicArt, the picture
// above, unless SetArtProvider gives another (KnobArcArt, a flat ring with
// a value arc; KnobFilmstripArt, frames of an image; or a program's own).
// The window styles KNOB_LABEL, KNOB_VALUE_LABEL and KNOB_MIN_MAX_LABELS
// ask the art to draw the label, the value and the range's ends under the
// disc.
//
// All of it runs on the GUI thread.
#ifndef KNOB_H
#define KNOB_H

#include <wx/colour.h>
#include <wx/control.h>
#include <wx/event.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "knob_art.h"
#include "knob_event.h"
#include "knob_geometry.h"
#include "knob_model.h"
#include "knob_validator.h"

class wxContextMenuEvent;
class wxDC;
class wxEventFilter;
class wxFocusEvent;
class wxLongPressEvent;
class wxRotateGestureEvent;
class wxIdleEvent;
class wxKeyEvent;
class wxMouseCaptureLostEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxPopupWindow;
class wxSizeEvent;
class wxStaticText;
class wxTextCtrl;
class wxTimer;
class wxTimerEvent;

// Event type of the knob's value announcements (plain wxCommandEvent, no
// event object, no payload), a number from wxNewEventType() assigned once
// during static initialisation. Typed, so that Bind takes a method or a
// lambda with a wxCommandEvent&; it converts to wxEventType for Connect.
wxDECLARE_EVENT(myEVT_KNOB_UPDATED, wxCommandEvent);

// Event-table entry for the knob's announcements:
//     EVT_KNOB_UPDATED(wxID_ANY, MyFrame::OnKnob)
#define EVT_KNOB_UPDATED(id, fn) \
  wx__DECLARE_EVT1(myEVT_KNOB_UPDATED, id, wxCommandEventHandler(fn))

// The beginning and the end of a user's edit, for undo and for hosts that
// record automation: a drag is one edit, from the press inside the disc
// (before it turns anything, even if it then turns nothing) to the release,
// Escape's cancel or a lost mouse capture, after the drag's last
// myEVT_KNOB_UPDATED. A key, a wheel event, a double-click reset, a typed
// value or an assistive client's setting that changes the value is an edit
// of its own (BEGIN, UPDATED, END); one that changes nothing sends nothing,
// and so do SetValue and ChangeValue. Queued in order with the updates and
// carried like them, as KnobEvents (knob_event.h): each holds the knob as
// its event object and the value and turns when it was made, BEGIN before
// the edit and END after it, so that an undo handler needs no copy of its
// own. A handler taking wxCommandEvent& still takes them, in Bind, Connect
// and event tables.
wxDECLARE_EVENT(myEVT_KNOB_BEGIN, KnobEvent);
wxDECLARE_EVENT(myEVT_KNOB_END, KnobEvent);
// Event-table entries; the handler takes a KnobEvent& or a wxCommandEvent&.
#define EVT_KNOB_BEGIN(id, fn) \
  wx__DECLARE_EVT1(myEVT_KNOB_BEGIN, id, KnobEventHandler(&fn))
#define EVT_KNOB_END(id, fn) \
  wx__DECLARE_EVT1(myEVT_KNOB_END, id, KnobEventHandler(&fn))

// The knob's context menu is about to show (EnableContextMenu): a KnobEvent
// whose GetMenu() is the menu, for the program to add, change or remove
// items before the user sees it. Unlike the others it is sent, not queued:
// it is handled before the menu shows, and rises through the parents as
// they do. GetValue() and GetTurns() are where the knob stands.
wxDECLARE_EVENT(myEVT_KNOB_MENU, KnobEvent);
#define EVT_KNOB_MENU(id, fn) \
  wx__DECLARE_EVT1(myEVT_KNOB_MENU, id, KnobEventHandler(&fn))

// DrawKnob and DrawFocusRing, the classic art's drawing, are declared in
// knob_art.h, which this header includes.

// Window styles of the knob beside the label styles of knob_art.h.
enum : long {
  // Inverse: the maximum at the start of the arc (GetMinAngle) and the
  // minimum at its end, under every map, with detents, wrap and any sweep.
  // Everything drawn follows (the indicator, a value arc from its origin,
  // a filmstrip's frame, the range's texts at the arc's ends), and every
  // input turns the indicator as on any knob, so that the value moves as
  // it is drawn: a clockwise drag, a vertical drag up, Up, Right, Page Up
  // and a wheel notch up turn clockwise and lower the value, Home and End
  // go to the start and the end of the arc (the maximum and the minimum),
  // and a typed value or an assistive client's stands where it is drawn.
  // Turns still count the value's crossings (+1 upwards past the maximum).
  // SetWindowStyleFlag switches it at any time: the value stays and the
  // indicator moves to where it is now drawn, with no event. XRC knows it
  // as KNOB_INVERSE.
  KNOB_INVERSE = 0x1000,
};

class Knob : public wxControl {
 public:
  // Accepted ranges of the setters. Values outside them are ignored, with
  // nothing changed. Create takes any radius from -kMaxRadius to kMaxRadius
  // (one beyond is reduced to the nearer end), so that all pixel arithmetic
  // stays within int.
  static constexpr int kMinRadius = 10;
  static constexpr int kMaxRadius = 1000000;
  static constexpr int kMinScaleDivision = 2;
  static constexpr int kMaxScaleDivision = 10000;
  // Fine turning (Shift held) turns by this part of the usual amount.
  static constexpr double kFineFactor = KnobModel::kFineFactor;
  // How long the value tip stays after the last key or wheel change.
  static constexpr int kTipLingerMs = 1000;
  // The parts of the arc of a step and a page under a map, until SetStep.
  static constexpr double kStepPart = KnobModel::kStepPart;
  static constexpr double kPagePart = KnobModel::kPagePart;

  // How a left drag inside the disc turns the knob (knob_model.h): by the
  // angle the pointer sweeps, or by a vertical, horizontal or combined
  // linear travel over GetDragSensitivity() pixels for the whole arc.
  using DragMode = KnobDragMode;

  // Two-step creation: construct, then Create.
  Knob();
  // Creates the knob window at once; see Create.
  Knob(wxWindow* parent, wxWindowID id, double value, double min, double max,
       int radius, long style = wxBORDER_NONE,
       const wxString& name = wxControlNameStr);
  // The same with a validator (KnobValidator), set as SetValidator sets it.
  Knob(wxWindow* parent, wxWindowID id, double value, double min, double max,
       int radius, long style, const wxValidator& validator,
       const wxString& name = wxControlNameStr);
  // In the order of wx's own controls: position, size, style, validator,
  // name.
  Knob(wxWindow* parent, wxWindowID id, double value, double min, double max,
       int radius, const wxPoint& pos, const wxSize& size = wxDefaultSize,
       long style = wxBORDER_NONE,
       const wxValidator& validator = wxDefaultValidator,
       const wxString& name = wxControlNameStr);
  ~Knob() override;

  // Creates the window. The initial value is brought into [min, max] (a value
  // that is not a number becomes min), the angle is set from it, the scale gets
  // ten divisions around the centre of `size`, and the first
  // myEVT_KNOB_UPDATED is queued. min == max gives a knob fixed at min; a knob
  // whose min is greater than its max accepts no value at all; max - min must
  // be a finite double. Returns false when the toolkit refuses the
  // window (for instance for a null parent); such a knob has no window, no
  // handlers and only awaits destruction. Every call of this header stays
  // harmless on it: the setters keep what they are given, nothing is shown
  // or painted, and Show(true) returns false. The style is passed to wxControl
  // (the label styles of knob_art.h among its bits), and so is the name,
  // which FindWindow and wxWindow::FindWindowByName look for.
  bool Create(wxWindow* parent, wxWindowID id, double value, double min,
              double max, int radius, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE,
              const wxString& name = wxControlNameStr);
  // The same with a validator, in wx's order.
  bool Create(wxWindow* parent, wxWindowID id, double value, double min,
              double max, int radius, const wxPoint& pos, const wxSize& size,
              long style, const wxValidator& validator,
              const wxString& name = wxControlNameStr);

  // Stores v if min <= v <= max and queues one myEVT_KNOB_UPDATED, even when
  // v equals the current value; ignores anything else (NaN included). Does
  // not move the indicator and asks for no repaint.
  void SetValue(double v);

  // Sets the value from code: accepts what SetValue accepts, moves the
  // indicator to the value's angle and repaints, but queues no event, so a
  // program can set the knob from its model without hearing its own echo.
  // The repaint is left to the toolkit's next pass, as wx's own controls
  // leave theirs: a host may move hundreds of knobs at every frame, and
  // many changes before that pass paint once, with the last value. It
  // repaints only what the art says the change touched (KnobArt::
  // GetChangedRegion), nothing when the picture stays as it was; a value
  // equal to the current one changes nothing at all.
  void ChangeValue(double v);

  // The value units of one small step (arrow keys, a wheel notch) and of one
  // page (Page Up/Down). A step that is not a finite positive number is
  // ignored and changes nothing, the other one still taken. Until one is
  // taken, a step is a hundredth and a page a tenth of the arc: of the
  // range, for the linear map.
  void SetStep(double step, double page);
  double GetStep() const { return model.Step(); }
  double GetPageStep() const { return model.Page(); }
  // wxSlider's names of the step and the page: each sets its own as
  // SetStep does (ignored unless a finite positive number) and leaves the
  // other as it is.
  void SetLineSize(double step) { SetStep(step, 0); }
  void SetPageSize(double page) { SetStep(0, page); }
  double GetLineSize() const { return GetStep(); }
  double GetPageSize() const { return GetPageStep(); }

  // A new range, as wxSlider's SetRange: refused (false, nothing changed)
  // unless min <= max and max - min is a finite number (so never with a
  // NaN, reversed ends or -DBL_MAX to DBL_MAX), and under the logarithmic
  // map unless 0 < min < max. min == max is taken: a knob fixed at min.
  // The value stays, brought into the new range, and so do the default
  // value and the origin (an origin never set stays the minimum); it sends
  // no myEVT_KNOB_UPDATED (nor BEGIN or END), even when the value moved,
  // as a change from code, like ChangeValue, while assistive technology
  // hears of the new range and value. The indicator moves to the value's
  // place on the new range, the range's texts follow, detents stay
  // min + n q from the new minimum, steps and pages that SetStep gave stay
  // and the default ones become a hundredth and a tenth of the new range;
  // the map's curve, the sweep and the turns stay; repaints. During a drag
  // the drag goes on from where the knob now stands (Escape returns to its
  // start brought into the range); an open editor stays open and its text
  // is brought into the range that holds when it is taken.
  bool SetRange(double min, double max);
  // SetRange with the other end as it is.
  bool SetMin(double min) { return SetRange(min, GetMaxValue()); }
  bool SetMax(double max) { return SetRange(GetMinValue(), max); }
  double GetMin() const { return GetMinValue(); }
  double GetMax() const { return GetMaxValue(); }

  // Keyboard turning. The knob becomes a Tab stop and takes the focus on a
  // left press, and draws a focus indicator while it has it. Up and Right
  // turn one step up, Down and Left one step down, Page Up and Page Down one
  // page, Home and End go to min and max, Escape during a drag returns to
  // where the drag started and ends it. Other keys, and any key with Ctrl or
  // Alt, go on to the parent. Without it the knob takes no keyboard focus.
  void EnableKeyboard(bool enable = true);
  bool IsKeyboardEnabled() const { return keyboard_enabled; }

  // Wheel turning: one notch (the event's wheel delta) turns one step, up or
  // away turns up, and fractions of a notch add up. A wheel event that
  // cannot turn the knob further, or any while this is off, goes on to the
  // parent, so a scrolled window around the knob keeps scrolling.
  void EnableWheel(bool enable = true);
  bool IsWheelEnabled() const { return wheel_enabled; }

  // While Shift is held, a drag, an arrow key or a wheel notch turns
  // kFineFactor as much. Every drag step is relative, so pressing or
  // releasing Shift mid-drag never makes the indicator jump.
  void EnableFineTurning(bool enable = true);
  bool IsFineTurningEnabled() const { return model.IsFineTurning(); }

  // How the indicator's place on the arc maps to the value. Each keeps the
  // value, moves the indicator to where the new map shows it, repaints and
  // queues no event; every input goes through the map. The ticks stay
  // equally spaced along the arc.
  //
  // Logarithmic: the value grows geometrically, min (max / min)^p at part p
  // of the arc (a frequency from 20 Hz to 20 kHz stands at 632.456 Hz at
  // the top). Refused (false, nothing changed) unless 0 < min < max.
  bool SetLogarithmic();
  // A power curve, min + (max - min) p^k, that puts `mid` at the top of the
  // arc (a gain of -60 to +12 dB with -12 dB at the top). Refused unless
  // min < mid < max.
  bool SetMidValue(double mid);
  // Back to the linear map, the default.
  void SetLinear();
  const knob_geometry::ValueMap& GetValueMap() const { return model.Map(); }

  // Detents: user gestures (drags, keys, the wheel, a double-click reset,
  // an assistive client) give only the values min + n q, and max when the
  // range is not a whole number of intervals; the indicator shows the
  // snapped value, a slow drag still advances, and a key step or a wheel
  // notch moves at least one detent. 0 switches detents off (the default);
  // a negative or not finite q is ignored. Values set by code (SetValue,
  // ChangeValue) are taken as given.
  void SetInterval(double q);
  double GetInterval() const { return model.Interval(); }

  // How a left drag turns the knob; DragMode::Circular unless set.
  void SetDragMode(DragMode mode) { model.SetDragMode(mode); }
  DragMode GetDragMode() const { return model.DragMode(); }
  // The pixels of a linear drag (vertical, horizontal or both) that sweep
  // the whole arc, knob_geometry::kVerticalTravel (250) unless set; fine
  // turning divides the turn as it does any other. Below 1 is ignored.
  void SetDragSensitivity(int pixels);
  int GetDragSensitivity() const { return model.DragSensitivity(); }

  // The sweep: where the minimum and the maximum stand, in the angles
  // above (radians, 0 down, growing clockwise). Refused (false, nothing
  // changed) unless both are finite and 0 < max_angle - min_angle <= 2 pi.
  // The value stays and the indicator moves to its angle on the new sweep;
  // the ticks spread evenly over it (on a whole circle the last one, which
  // would stand on the first, is not drawn twice), and every input, map,
  // detent and art follows it. A 270-degree knob open at the bottom:
  //     knob->SetArc(M_PI / 4, 7 * M_PI / 4);
  bool SetArc(double min_angle, double max_angle);

  // Wrap-around: the ends of the range meet. A drag past the maximum goes
  // on from the minimum and past the minimum from the maximum (on a
  // whole-circle sweep without a jump; on a shorter one across the gap);
  // arrow keys, page keys and the wheel wrap by the step they would have
  // moved (a step of 5 from 98 on 0..100 gives 3); Home and End go to the
  // ends and do not wrap. Detents and maps hold across the seam. Without it
  // (the default) the knob stops at its ends. A knob whose range is empty
  // or endless does not wrap.
  void SetWrap(bool wrap = true);
  bool IsWrapping() const { return model.IsWrapping(); }
  // Endless turning: a wrapping knob counts its seam crossings, +1 for each
  // upwards past the maximum and -1 for each downwards past the minimum, a
  // key or wheel step across the seam included, so that
  // GetTurns() * (max - min) + GetValue() is where an endless encoder
  // stands. Each crossing comes with the value's own myEVT_KNOB_UPDATED
  // (even one that leaves the value where it was); Escape's cancel of a
  // drag returns the count too. Held at LONG_MIN and LONG_MAX.
  long GetTurns() const { return model.Turns(); }
  // Sets the count from code; sends nothing. During a drag, Escape's
  // cancel still takes back only the drag's own crossings.
  void SetTurns(long count);

  // A double-click inside the disc turns the knob to `v`. A value outside
  // the range (or not a number) is ignored. Until one is set, a
  // double-click opens the editor when text entry is on (EnableTextEntry)
  // and is not handled otherwise.
  void SetDefaultValue(double v);
  std::optional<double> GetDefaultValue() const { return model.DefaultValue(); }

  // The text that assistive technology (a screen reader) gives for the
  // value: a printf format taking one double, "%g" unless set, for example
  // "%.1f dB". A format that takes anything but exactly one double is
  // refused (false) and the previous one kept. On GTK 3 every knob presents
  // itself to assistive technology as a slider named by its label
  // (SetLabel), with its value, range, step and this text.
  bool SetValueFormat(const wxString& format);
  wxString GetValueFormat() const { return value_format; }
  wxString GetValueText() const;
  // Also renames the knob for assistive technology.
  void SetLabel(const wxString& label) override;

  // A small tip beside the knob that shows GetValueText() during a drag and
  // for kTipLingerMs after a key or wheel change, following every change.
  // It is a popup window of its own, so it may stand outside the parent,
  // placed beside what the art draws (KnobArt::GetDrawnBox: to the right,
  // else left, above or below) and on the knob's screen; it never takes
  // the focus. The toolkit's tooltip (SetToolTip) does not show while the
  // knob is dragged or its tip shows, and comes back afterwards (off GTK,
  // GetToolTipText reads "" meanwhile). It hides at
  // the drag's end, after the linger, and when the knob loses the focus, is
  // disabled, hidden or destroyed. Off unless enabled.
  void EnableValueTip(bool enable = true);
  bool IsValueTipEnabled() const { return tip_enabled; }

  // Typed values: Enter on the focused knob, or a double-click inside the
  // disc when no default value is set, opens a one-line text editor over
  // the knob holding GetValueText(), all of it selected, with the focus.
  // Enter takes the text and Escape drops it, and either gives the focus
  // back to the knob (to the window that had it, if the knob has no
  // keyboard enabled); Tab takes it and moves on from the knob, and so does
  // any other move of the focus away. The text is a number with '.' or the
  // user's decimal separator (of the C library's locale or of wxUILocale's
  // current one: "4,4e2" in German), and the value format's own text may
  // stand around it ("440 Hz" for "%.0f Hz"); see
  // knob_geometry::ParseValue. The number is brought into the range and
  // onto the nearest detent and changes the knob as one edit (BEGIN,
  // UPDATED, END); a text left as it was opened changes nothing, though it
  // shows the value rounded. Enter on a text that holds no number keeps the
  // editor open with its text selected; the focus moving away from one
  // closes it with the value unchanged. A click anywhere outside the editor
  // (on the knob, a panel's background, another window of the program)
  // takes the text before the click does anything else, the wheel leaves
  // the knob alone while the editor is open, and
  // disabling or hiding the knob drops the text. Off unless enabled.
  void EnableTextEntry(bool enable = true);
  bool IsTextEntryEnabled() const { return text_entry_enabled; }
  // Opens the editor as Enter would (for a menu's "Type a value" entry);
  // false when text entry is off or the knob is disabled, hidden or
  // accepts no value.
  bool OpenEditor();
  bool IsEditing() const { return editing; }

  // Touch: asks the toolkit for rotate and press gestures
  // (EnableTouchEvents). A two-finger rotation turns the knob by the angle
  // the fingers turn, clockwise up, through the map, detents, sweep and
  // wrap, as one edit from the gesture's start to its end (BEGIN at the
  // start, as a drag's press, an UPDATED for each step that changes
  // something, END at the end). Steps without a start, an end without
  // one and angles that are not numbers are ignored; a step turns at most
  // half a turn. A drag going on when a rotation starts ends there (the
  // first finger's press is the toolkit's mouse press), and a press during
  // a rotation ends the rotation: two edits never overlap. Switching touch
  // off, disabling or destroying the knob ends a rotation where it stands.
  // A long press (wxEVT_LONG_PRESS, which GTK also makes of a mouse button
  // held still for its long-press time; wxMSW makes none, as Windows turns
  // a press and hold into a right-click) sends the knob a
  // wxEVT_CONTEXT_MENU at the press in screen coordinates, by a
  // right-click's road, ending a drag that has not turned the knob; during
  // one that has, it is ignored. One-finger drags stay the mouse drags the
  // toolkit makes of them. Off unless enabled.
  void EnableTouch(bool enable = true);
  bool IsTouchEnabled() const { return touch_enabled; }
  // Whether a rotation is going on.
  bool IsRotating() const { return model.IsRotating(); }

  // A left press inside the disc with Ctrl held (Cmd on macOS, as wx maps
  // Ctrl) returns the knob to its default value (SetDefaultValue, on the
  // nearest detent) as one edit, and starts no drag: the motion that
  // follows turns nothing. On a knob without a default a Ctrl press is the
  // plain press it always was, and starts a drag. Shift still means fine
  // turning; Ctrl never does. Off unless enabled.
  void EnableModifierReset(bool enable = true);
  bool IsModifierResetEnabled() const { return modifier_reset; }

  // A context menu on the knob, for every wxEVT_CONTEXT_MENU that reaches
  // it: a right-click, the Menu key or Shift+F10 on the focused knob, or
  // one a program sends. It shows at the event's point, or at the knob's
  // centre for one from the keyboard (wxDefaultPosition), and holds the
  // value's text (greyed, not selectable), then "Reset" (with a default
  // value set; greyed at it), "Type a value…" (with text entry on; opens
  // the editor), "Copy" (the value's text to the clipboard) and "Paste"
  // (the clipboard's text read as a typed value is, the white space and
  // line ends around it left out; greyed when it holds no number). Reset
  // and Paste each change the knob as one edit (BEGIN, UPDATED, END); the
  // underlined letters (R, T, C, P) choose the items from the keyboard.
  // Before it shows, myEVT_KNOB_MENU lets the program change the menu; an
  // item it adds sends its wxEVT_MENU to the menu, then to the knob and its
  // parents, as any popup menu's item does, and a menu left empty does not
  // show. A menu opened during a drag ends the drag first, and one opened
  // with the editor open takes its text first, as a click does. A disabled
  // knob and the editor's own context menu pass the event on; while the
  // menu shows, a second one is not opened. Without it (the default)
  // wxEVT_CONTEXT_MENU passes on to the parent untouched.
  void EnableContextMenu(bool enable = true);
  bool IsContextMenuEnabled() const { return context_menu_enabled; }
  // The knob's own items of its context menu.
  enum class MenuItem { Value, Reset, TypeValue, Copy, Paste };
  // The id of `item` in the knob's menus, for a myEVT_KNOB_MENU handler's
  // wxMenu::FindItem, Delete or Destroy: the same in every menu of this
  // knob, reserved for it from the toolkit's own ids once the menu is
  // first enabled (no stock id, whose accelerator GTK would show though
  // the knob has none, and none a program's own items may take);
  // wxID_NONE before.
  int GetMenuItemId(MenuItem item) const {
    return menu_ids[static_cast<int>(item)];
  }

  // Hiding the knob also hides its tip and drops a typed text.
  bool Show(bool show = true) override;

  // The fill of the disc and the dot; wxNullColour (the default) leaves the
  // paint DC's white brush.
  void SetDiscColour(const wxColour& colour);
  wxColour GetDiscColour() const { return disc_colour; }
  // The colour of an art's value arc (KnobArcArt); wxNullColour (the
  // default) leaves the art's own, the system's selection colour.
  void SetAccentColour(const wxColour& colour);
  wxColour GetAccentColour() const { return accent_colour; }

  // The value where an art's value arc starts: the minimum unless set. A
  // pan knob of -1 to 1 with origin 0 fills from the top towards either
  // side. Brought into the range; NaN is ignored. The classic art shows no
  // value arc.
  void SetOrigin(double v);
  double GetOrigin() const;

  // Modulation, for a host whose engine moves the parameter around the
  // knob's value (an LFO, an envelope). SetModulation shows how far it
  // reaches: a ring beside the arc from the indicator's place to that
  // place plus `depth`, a part of the arc (0.25 is a quarter of it,
  // negative downwards), or that far both ways when `bipolar`; clipped to
  // the arc, except on a whole-circle sweep that wraps, where it runs on
  // past the seam. The ring follows every change of the value, the map
  // and the sweep. A depth beyond -1 to 1 (infinities included) is brought
  // to the nearer end; NaN is ignored. The first call lays out and
  // repaints (the classic art's square grows to hold the ring outside its
  // ticks), later ones repaint. Assistive technology still gives the
  // knob's own value.
  void SetModulation(double depth, bool bipolar = false);
  // Takes the ring and the mark away; lays out and repaints.
  void ClearModulation();
  bool HasModulation() const { return modulation.has_value(); }
  // 0 and false without modulation.
  double GetModulationDepth() const;
  bool IsModulationBipolar() const;
  // Where the modulated parameter stands now, shown as a small mark on the
  // ring while modulation is set. A host may call it at every frame: like
  // ChangeValue it queues no event, leaves the repaint to the toolkit's
  // next pass and repaints only the old and the new mark's columns, and a
  // value that puts the mark where it stands repaints nothing. A value
  // outside the range, or NaN, takes the mark away.
  void SetModulatedValue(double v);
  std::optional<double> GetModulatedValue() const { return modulated_value; }
  // The ring's and the mark's colour; wxNullColour (the default) leaves
  // the art's own, which stands 3:1 from what lies behind the ring and
  // from the value arc (or the ticks' ink).
  void SetModulationColour(const wxColour& colour);
  wxColour GetModulationColour() const { return modulation_colour; }

  // The art that draws the knob. The knob takes ownership of `art` and
  // deletes the one it had (setting the one it has changes nothing); null
  // gives back a KnobClassicArt. Lays out (a knob in a sizer takes the new
  // art's best size; one placed without a sizer keeps its size) and
  // repaints.
  void SetArtProvider(KnobArt* art);
  // Never null.
  KnobArt* GetArtProvider() const { return art.get(); }
  // What the art is handed for the knob as it stands: its geometry, state,
  // texts and colours.
  KnobPaint GetPaint() const;

  // A change of the label styles or of the font lays out and repaints; the
  // label lines follow every change of the font, the theme's included. A
  // change of KNOB_INVERSE turns the scale around and repaints.
  void SetWindowStyleFlag(long style) override;
  bool SetFont(const wxFont& font) override;
  // The ink of the outline, the ticks and the dot's outline; repaints.
  bool SetForegroundColour(const wxColour& colour) override;

  // Radius in pixels, kMinRadius to kMaxRadius. Recomputes the scale and
  // repaints; the window keeps its size (call InvalidateBestSize and lay out
  // again to grow it).
  void SetKnobRadius(int radius);

  // Number of intervals between ticks, kMinScaleDivision to
  // kMaxScaleDivision (there are n + 1 ticks). Recomputes the scale and
  // repaints when the ticks changed.
  void SetScaleDivision(int n);

  // Recomputes the tick segments from the centre, radius and division;
  // ticks on the screen that change are repainted, the old ones erased.
  void UpdateScale();

  // Scale numbers: each value's text printed outside the ticks (the arc
  // art: outside its ring) at the angle where the indicator stands for
  // that value, through the map and the sweep, following every later
  // change of them, of the font and of the value format. The text is the
  // value through `format`, a value format as SetValueFormat takes; an
  // empty one (the default) means the knob's own value format. A format
  // that is not a value format is refused (false, nothing changed).
  // Values outside the range or not numbers are ignored; an empty list
  // takes the numbers away.
  //
  // Each text's box is centred on the ray at its value's angle, as near
  // the disc as it can stand while keeping a quarter of a line's height
  // out of the circle that the art's drawn box (KnobArt::GetDrawnBox)
  // encloses. Texts never overlap
  // one another, the ticks or the disc: one that would come within a few
  // pixels of a text already placed is left out. The texts at the two
  // ends of the scale are placed first, the one of the lesser angle first
  // (the minimum's end on a sweep as SetArc gives it: on a whole circle,
  // where the ends meet, the minimum's text stays), then the others in
  // the order given; of equal values the first shows. A text wider than sixteen
  // lines of the font are high is cut short with an ellipsis.
  //
  // The best size grows to a square that holds them around the disc, the
  // label lines of the label styles under it; lays out (as SetArtProvider
  // does) and repaints. The classic and the arc arts draw them, in the
  // label lines' ink; KnobPaint::scale_labels carries them, boxes
  // included, for an art of a program's own.
  //     knob->SetLogarithmic();  // 20 Hz to 20 kHz
  //     knob->SetScaleLabels({20, 100, 1000, 10000, 20000}, "%.0f");
  bool SetScaleLabels(const std::vector<double>& values,
                      const wxString& format = wxString());
  std::vector<double> GetScaleLabels() const;
  wxString GetScaleLabelFormat() const;

  double GetValue() const { return model.Value(); }
  double GetMinValue() const { return model.Min(); }
  double GetMaxValue() const { return model.Max(); }
  // The indicator's angle. Dragging moves it and derives the value from it;
  // SetValue changes the value alone.
  double GetAngle() const { return model.Angle(); }
  double GetMinAngle() const { return model.Sweep().min_angle; }
  double GetMaxAngle() const { return model.Sweep().max_angle; }
  int GetKnobRadius() const { return knob_radius; }
  int GetScaleDivision() const { return scale_division; }
  wxPoint GetCentre() const { return wxPoint(centre_x, centre_y); }
  // The tick segments, one entry of four ints per tick.
  const std::vector<std::vector<int>>& GetScaleLines() const {
    return scale_lines;
  }
  // True from a left press inside the circle to the release, Escape's
  // cancel or a lost mouse capture.
  bool IsDragging() const { return model.IsDragging(); }

  // Tab reaches the knob only with the keyboard enabled.
  bool AcceptsFocusFromKeyboard() const override;
  // The system's font and colours, as a custom control takes them: wxGTK's
  // wxControl would ask GTK's style machinery for them at every call, and
  // every paint asks several times (hundreds of knobs painting at every
  // frame spent most of their time there); the system settings keep them
  // and follow a theme change.
  wxVisualAttributes GetDefaultAttributes() const override {
    return GetClassDefaultAttributes(GetWindowVariant());
  }

 protected:
  wxSize DoGetBestSize() const override;
  // Repaints in the grey of a disabled control, or back.
  void DoEnable(bool enable) override;
#ifdef __WXMSW__
  // Asks the dialog manager for the arrow and page keys while the keyboard
  // is enabled, so that they turn the knob instead of moving the focus.
  WXLRESULT MSWWindowProc(WXUINT message, WXWPARAM wparam,
                          WXLPARAM lparam) override;
#endif

 private:
  // Redraws the whole knob; never skipped.
  void OnPaint(wxPaintEvent& event);
  // Paints through the port's own buffer (GTK) or one of the knob's.
  void Render();
  void Draw(wxDC& dc);
  // Moves the centre to the middle of the new size and recomputes the scale.
  void OnSize(wxSizeEvent& event);
  // Left press inside the circle starts or re-anchors a drag; release ends it.
  void OnMouse(wxMouseEvent& event);
  // While dragging, turns where the model says the motion takes it.
  void OnMouseMove(wxMouseEvent& event);
  // Turns to the default value, if there is one.
  void OnDoubleClick(wxMouseEvent& event);
  void OnWheel(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  // Shows or hides the focus indicator.
  void OnFocus(wxFocusEvent& event);
  // Escape during a drag cancels it before a dialog can take the key.
  void OnCharHook(wxKeyEvent& event);
  // Another window took the mouse: the drag ends where it stands.
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
#ifdef __WXGTK3__
  // GTK gives a wheel's click on Wayland as 1.5 of its scroll units, which
  // wx passes on as a rotation of one and a half notches: a hook on GTK's
  // events notes the clicks of each scroll from a wheel before wx's wheel
  // handler runs, so that a click turns one notch (knob_gtk.cpp).
  void WatchWheelClicks();
  static int OnGtkEvent(GtkWidget* widget, void* event, void* knob);
  // The clicks of the scroll event being handled; 0 when no wheel made it.
  int wheel_clicks = 0;
#endif

  // A left press at (x, y): takes a typed text, the focus, and starts or
  // re-anchors a drag when it hits the disc.
  void Press(int x, int y);
  // Starts or re-anchors a drag at (x, y), capturing the mouse.
  void StartDrag(int x, int y);
  // Ends a drag, releasing the mouse if the knob holds it.
  void EndDrag();
  // During a drag: ends it once the knob is disabled through a parent.
  void OnDragIdle(wxIdleEvent& event);
  // Escape's cancel: back to where the drag started.
  void CancelDrag();
  // The colour the knob's window shows around the disc: its own background
  // colour if it has one, else its parent's.
  wxColour BackdropColour() const;
  // Puts the centre where the art and the label styles want it, after a
  // size, style, font or art change; with `relayout`, also grows the
  // window's best size and lays the parent out again.
  void PlaceCentre(bool relayout);
  // The stock classic art exactly, which shows no drag state: a press and
  // a release that turn nothing repaint nothing.
  bool IsClassicArt() const;
  // Measures a line of the labels' text when the font is not the one last
  // measured and labels show; tells whether the height changed.
  bool MeasureLines();
  // A theme or resolution change: the lines are measured again.
  void OnSystemChange(wxEvent& event);
  // Repaints when the label styles show something that changed.
  void RefreshLabels(long styles);
  void UpdateRangeTexts();
  // Follows a change of KNOB_INVERSE: the value stays, the scale turns.
  void TurnAround();
  // The scale numbers given, measured and placed (knob.cpp); null until
  // SetScaleLabels.
  struct ScaleLabels;
  std::unique_ptr<ScaleLabels> scale_labels;
  // The scale numbers placed for `paint` as the knob stands: measured
  // again only when the font or the format changed, placed again only when
  // their angles, sizes or the art's drawn box did.
  std::vector<KnobScaleLabel> PlacedScaleLabels(const KnobPaint& paint) const;
  // After a change that may move the scale numbers: lays out again when
  // the room they take changed, else repaints them.
  void FollowScaleLabels();
  // Whether the room the scale numbers take changed since the last layout.
  bool ScaleRoomChanged();

  // An assistive client's setting: value `v` brought into the range and
  // onto the nearest detent, as an edit of its own.
  void TurnTo(double v);
  // A key's action, as an edit of its own that shows the tip for a while.
  void Act(KnobAction action, bool shift);

  // The one road of every user's change: moves the model to `p`, announces
  // the value and repaints at once; without `at_once` (an assistive
  // client's setting) it leaves the repaint of what changed to the
  // toolkit's next pass.
  void Apply(const knob_geometry::Position& p, bool at_once = true);
  // Apply unless the knob already stands at `p`; tells whether it moved.
  bool Go(const knob_geometry::Position& p, bool at_once = true);
  // Go as an edit of its own, between myEVT_KNOB_BEGIN and myEVT_KNOB_END
  // (within a drag, as part of the drag's edit).
  bool Gesture(const knob_geometry::Position& p, bool at_once = true);
  // Tells assistive technology of the value and queues the update.
  void Announce();
  // Invalidates what the art says changed since `before` (nothing when
  // nothing on the screen did), for the toolkit's next pass to paint.
  void RefreshChange(const KnobPaint& before);
  // The paint `before` with the value, angle and part (and the value's
  // text, if the art shows it) as the knob now stands: the paint after a
  // change of the value alone, without describing the knob again.
  KnobPaint Moved(const KnobPaint& before) const;
  // GetPaint as the art is handed it: the value's text only if the art
  // shows it (KnobArt::UsesValueText).
  KnobPaint PaintForArt() const;
  // Queues an event of `type` with the knob's id.
  void Post(wxEventType type);

  // Shows the value tip, or brings it up to date, if it is enabled; one
  // shown with `linger` hides kTipLingerMs later, one without it stays.
  void ShowTip(bool linger);
  void HideTip();
  // Keeps the toolkit's tooltip (SetToolTip) from showing over a drag or
  // beside the value tip, and brings it back once neither lasts.
  void QuietToolTip(bool quiet);
  // Places and fills the tip for the current value.
  void UpdateTip();
  // UpdateTip while the tip shows, when the value or its text changed.
  void FollowTip();
  void OnTipTimer(wxTimerEvent& event);

  // Closes the editor, taking a typed text as a user's change when `take`
  // is set; with `keep_bad`, a text that holds no number keeps it open.
  void CloseEditor(bool take, bool keep_bad = false);
  // Listens to every click of the program while the editor is open.
  class EditorClicks;
  void ListenForClicks(bool listen);
  void OnEditorKey(wxKeyEvent& event);
  void OnEditorFocusLost(wxFocusEvent& event);
  // Where a typed text takes the knob: in the range and on the detents.
  std::optional<knob_geometry::Position> TypedValue(const wxString& text) const;
  // Shows the context menu (knob_menu.cpp).
  void OnContextMenu(wxContextMenuEvent& event);

  // The value, the range and the rules every input takes.
  KnobModel model;
  int knob_radius = 0;
  std::vector<std::vector<int>> scale_lines;
  // Defined even when Create fails, so the setters stay harmless.
  int scale_division = 10;
  int centre_x = 0;
  int centre_y = 0;
  bool keyboard_enabled = false;
  bool wheel_enabled = false;
  // True while the toolkit makes the window (see AcceptsFocusFromKeyboard).
  bool creating = false;
  wxColour disc_colour;
  wxColour accent_colour;
  std::optional<double> origin;
  // SetModulation's depth and bipolar switch, the modulated value, and
  // the modulation's colour.
  struct ModulationSetting {
    double depth = 0;
    bool bipolar = false;
  };
  std::optional<ModulationSetting> modulation;
  std::optional<double> modulated_value;
  wxColour modulation_colour;
  // Puts the modulation as the knob stands into `paint`.
  void PaintModulation(KnobPaint& paint) const;
  std::unique_ptr<KnobArt> art = std::make_unique<KnobClassicArt>();
  wxString value_format = "%g";
  // The range's ends through the value format, made when either changes.
  wxString min_text;
  wxString max_text;
  // One line of text in the knob's font, for the label styles, and the
  // font it was measured in.
  int line_height = 0;
  wxFont line_font;

  // The value tip and the editor, children of the knob made when first
  // needed.
  bool tip_enabled = false;
  wxPopupWindow* tip = nullptr;
  wxStaticText* tip_text = nullptr;
  std::unique_ptr<wxTimer> tip_timer;
  // The toolkit's tooltip is kept quiet, and the text it had.
  bool tooltip_quiet = false;
  wxString quiet_tooltip;
  bool text_entry_enabled = false;
  wxTextCtrl* editor = nullptr;
  bool editing = false;
  std::unique_ptr<wxEventFilter> clicks;
  // Where the focus was when the editor opened, for a knob that cannot
  // take it back itself.
  wxWeakRef<wxWindow> focus_before;
  bool context_menu_enabled = false;
  // The ids of the menu's items, given back to the toolkit with the knob.
  wxWindowIDRef menu_ids[5];
  // While the context menu shows: no second one opens over it.
  bool menu_shown = false;

  // Touch and the modifier reset (knob_touch.cpp).
  bool touch_enabled = false;
  bool modifier_reset = false;
  void OnRotate(wxRotateGestureEvent& event);
  void OnLongPress(wxLongPressEvent& event);
  // Starts a rotation's edit, ending a drag going on; ends one.
  void StartRotation();
  void EndRotation();
  // A Ctrl press inside the disc that goes to the default: true when the
  // press was the reset's.
  bool ResetPress(const wxMouseEvent& event);

  // The bridge to the platform's assistive technology.
  friend struct KnobAccess;
  // The context menu, which turns the knob as a user's edit does.
  friend struct KnobMenu;

  wxDECLARE_DYNAMIC_CLASS(Knob);
};

#endif  // KNOB_H
