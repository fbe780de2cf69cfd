// The knob's range changed at run time, and the scale turned around: the
// model moves the indicator, the knob follows with what it shows.
#include <algorithm>

#include "knob.h"
#include "knob_access.h"

bool Knob::SetRange(double min, double max) {
  if (!model.ChangeRange(min, max)) return false;
  if (origin) origin = std::clamp(*origin, min, max);
  UpdateRangeTexts();
  // The range and perhaps the value are new to a screen reader.
  KnobAccess::ValueChanged(*this);
  FollowTip();
  if (GetHandle()) Refresh(false, nullptr);
  // Scale numbers outside the new range leave, those inside move.
  FollowScaleLabels();
  return true;
}

void Knob::TurnAround() {
  model.SetInverse((GetWindowStyleFlag() & KNOB_INVERSE) != 0);
  UpdateRangeTexts();
  FollowTip();
  if (GetHandle()) Refresh(false, nullptr);
}
