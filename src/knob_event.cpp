#include "knob_event.h"

// So that wxDynamicCast tells a KnobEvent from a plain command event, in a
// handler that takes a wxCommandEvent&.
wxIMPLEMENT_DYNAMIC_CLASS(KnobEvent, wxCommandEvent);
