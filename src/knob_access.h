// The knob's bridge to the platform's assistive technology, kept apart so
// that the control reads the same on every port. On GTK 3
// (knob_access_gtk.cpp) every knob presents itself through ATK as a slider,
// on Windows (knob_access_msw.cpp) through MSAA as a slider; elsewhere
// (knob_access_none.cpp) the calls do nothing.
#ifndef KNOB_ACCESS_H
#define KNOB_ACCESS_H

#include <wx/textctrl.h>

#include "knob.h"

struct KnobAccess {
  // The knob's window exists: make it known as a knob.
  static void Attach(Knob& knob);
  // The knob is being destroyed: let go of it.
  static void Detach(Knob& knob);
  // The value, its text or the label changed.
  static void ValueChanged(Knob& knob);
  static void NameChanged(Knob& knob);
  // The knob took or lost the keyboard focus.
  static void FocusChanged(Knob& knob);
  // The editor of typed values was made, as the knob's child.
  static void EditorMade(Knob& knob, wxWindow& editor);

  // For the bridge: an assistive client's setting, as an edit of its own.
  static void TurnTo(Knob& knob, double v) { knob.TurnTo(v); }
  // The open editor of typed values, the knob's one child while it shows;
  // null while it is closed.
  static wxWindow* Editor(const Knob& knob) {
    return knob.editing ? knob.editor : nullptr;
  }
};

#endif  // KNOB_ACCESS_H
