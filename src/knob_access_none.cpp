// Ports without an accessibility bridge of the knob's own: nothing to do.
#include "knob_access.h"

void KnobAccess::Attach(Knob&) {}
void KnobAccess::Detach(Knob&) {}
void KnobAccess::ValueChanged(Knob&) {}
void KnobAccess::NameChanged(Knob&) {}
void KnobAccess::FocusChanged(Knob&) {}
void KnobAccess::EditorMade(Knob&, wxWindow&) {}
