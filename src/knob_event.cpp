#include "knob_event.h"

// So that the toolkit's class information (IsKindOf) tells a KnobEvent
// from a plain command event, in a handler that takes a wxCommandEvent&.
wxIMPLEMENT_DYNAMIC_CLASS(KnobEvent, wxCommandEvent);
