/*
 * Links a knob to one program variable of type double, float or int. GetKnob gates every call on a
 * created knob with min <= max. TransferToWindow widens the variable to double and clamps it into
 * the range. TransferFromWindow narrows the knob's value back to the variable's type.
 */
#include "knob_validator.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "knob.h"

KnobValidator::KnobValidator(double* variable) : double_variable(variable) {}
KnobValidator::KnobValidator(float* variable) : float_variable(variable) {}
KnobValidator::KnobValidator(int* variable) : int_variable(variable) {}

// Clone relies on this copy, and the copy's pointers reach the same variable as the original's.
KnobValidator::KnobValidator(const KnobValidator& other)
    : wxValidator(other),
      double_variable(other.double_variable),
      float_variable(other.float_variable),
      int_variable(other.int_variable) {}

wxObject* KnobValidator::Clone() const { return new KnobValidator(*this); }

Knob* KnobValidator::GetKnob() const {
  Knob* knob = dynamic_cast<Knob*>(GetWindow());
  if (!knob || !knob->GetHandle() ||
      !(knob->GetMinValue() <= knob->GetMaxValue()))
    return nullptr;
  return knob;
}

bool KnobValidator::TransferToWindow() {
  Knob* knob = GetKnob();
  if (!knob) return false;
  double v;
  if (double_variable)
    v = *double_variable;
  else if (float_variable)
    v = *float_variable;
  else if (int_variable)
    v = *int_variable;
  else
    return false;
  // std::clamp would pass a NaN through unchanged, so it is refused here. An infinity clamps to
  // the nearer end: -inf with a range of -60 to 12 gives -60.
  if (std::isnan(v)) return false;
  knob->ChangeValue(std::clamp(v, knob->GetMinValue(), knob->GetMaxValue()));
  return true;
}

bool KnobValidator::TransferFromWindow() {
  Knob* knob = GetKnob();
  if (!knob) return false;
  const double v = knob->GetValue();
  if (double_variable) {
    *double_variable = v;
  } else if (float_variable) {
    *float_variable =
        static_cast<float>(std::clamp<double>(v, -FLT_MAX, FLT_MAX));
  } else if (int_variable) {
    // Rounded first: a value just below INT_MIN - 0.5 or above INT_MAX + 0.5
    // has no int of its own.
    *int_variable =
        static_cast<int>(std::clamp<double>(std::round(v), INT_MIN, INT_MAX));
  } else {
    return false;
  }
  return true;
}

bool KnobValidator::Validate(wxWindow*) {
  const Knob* knob = GetKnob();
  if (!knob || !(double_variable || float_variable || int_variable))
    return false;
  // Written as two <= comparisons so that a NaN value fails.
  return knob->GetMinValue() <= knob->GetValue() &&
         knob->GetValue() <= knob->GetMaxValue();
}
