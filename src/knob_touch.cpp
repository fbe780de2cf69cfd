// Touch gestures and the modifier reset: a two-finger rotation turns the
// knob as an edit of its own, a long press asks for the context menu, and
// a Ctrl press returns to the default value.
#include <wx/event.h>

#include "knob.h"

void Knob::EnableTouch(bool enable) {
  // A knob that never asked for gestures leaves the window's as they are.
  if (!enable && !touch_enabled) return;
  touch_enabled = enable;
  if (!enable) EndRotation();
  if (GetHandle())
    EnableTouchEvents(enable ? wxTOUCH_ROTATE_GESTURE | wxTOUCH_PRESS_GESTURES
                             : wxTOUCH_NONE);
}

void Knob::EnableModifierReset(bool enable) { modifier_reset = enable; }

void Knob::OnRotate(wxRotateGestureEvent& event) {
  if (!touch_enabled || !IsEnabled()) {
    event.Skip();
    return;
  }
  // Both ports report the angle turned since the start, clockwise
  // positive; the start's own angle is none (0 on GTK, the raw gesture
  // argument on Windows) and is not taken. Windows' end carries the final
  // angle; GTK's repeats the last step's, or the last gesture's when no
  // step came, and turns nothing.
#ifdef __WXGTK__
  const bool turns = !event.IsGestureEnd();
#else
  const bool turns = true;
#endif
  if (event.IsGestureStart()) {
    StartRotation();
  } else if (turns) {
    if (const auto p = model.Rotate(event.GetRotationAngle())) Go(*p);
  }
  if (event.IsGestureEnd()) EndRotation();
}

void Knob::StartRotation() {
  // The first finger's touch reached the knob as a mouse press: that drag
  // ends where it stands, and the rotation is an edit of its own.
  if (IsDragging()) EndDrag();
  CloseEditor(true);
  // A second start during a rotation goes on with the same edit, from
  // where the knob now stands.
  const bool first = !IsRotating();
  if (!model.BeginRotation()) return;
  if (!first) return;
  Post(myEVT_KNOB_BEGIN);
  QuietToolTip(true);
  ShowTip(false);
}

void Knob::EndRotation() {
  if (!IsRotating()) return;
  model.EndRotation();
  Post(myEVT_KNOB_END);
  HideTip();
}

void Knob::OnLongPress(wxLongPressEvent& event) {
  if (!touch_enabled || !IsEnabled() || IsRotating()) {
    event.Skip();
    return;
  }
  // The press that began a drag, held still: the menu replaces the drag.
  // One that has turned the knob keeps it.
  if (IsDragging()) {
    if (model.Changes(model.Back())) return;
    EndDrag();
  }
  // The toolkit's own road for a right-click's menu event: from the knob
  // up through its parents, at the press in screen coordinates.
  WXSendContextMenuEvent(ClientToScreen(event.GetPosition()));
}

bool Knob::ResetPress(const wxMouseEvent& event) {
  if (!modifier_reset || !event.ControlDown() || !model.DefaultValue() ||
      !art->HitTest(PaintForArt(), event.GetPosition()))
    return false;
  // A press as any other (a typed text taken, the focus), without a drag.
  EndRotation();
  CloseEditor(true);
  if (keyboard_enabled && !HasFocus()) SetFocus();
  if (const auto reset = model.Reset()) Gesture(*reset);
  return true;
}
