// KnobValidator: moves a program's variable into a knob and back, as
// wxGenericValidator does for wx's own controls (which it cannot do for a
// knob), so that a dialog's TransferDataToWindow and TransferDataFromWindow
// move its knobs.
#ifndef KNOB_VALIDATOR_H
#define KNOB_VALIDATOR_H

#include <wx/validate.h>

class Knob;

// Serves a double, a float or an int, given by its address, which must
// outlive the validator's use (as with wxGenericValidator):
//     knob->SetValidator(KnobValidator(&settings.gain));
// or as the knob's constructor or Create takes it:
//     new Knob(panel, wxID_ANY, 0, -60, 12, 32, wxBORDER_NONE,
//              KnobValidator(&settings.gain));
//
// TransferToWindow sets the knob from the variable as ChangeValue does: the
// indicator follows and no event is queued. A variable outside the range is
// brought into it, to the nearer end, as wxSlider does (an infinity too);
// one that is not a number is refused (false) with the knob left as it is,
// since no value stands nearer to it. TransferFromWindow stores the knob's
// value: a float the nearest float, held within float's finite range; an
// int the nearest int, halves away from zero, held within int's range.
// Validate holds for a knob standing in its range.
//
// Each of the three is false, and changes nothing, for a validator on a
// null pointer, on a window that is not a knob, on a knob whose Create
// failed (it has no window) or on a knob that accepts no value (min > max).
class KnobValidator : public wxValidator {
 public:
  explicit KnobValidator(double* variable);
  explicit KnobValidator(float* variable);
  explicit KnobValidator(int* variable);
  KnobValidator(const KnobValidator& other);

  wxObject* Clone() const override;
  bool TransferToWindow() override;
  bool TransferFromWindow() override;
  bool Validate(wxWindow* parent) override;

 private:
  // The knob the validator is set on, when it can take a value.
  Knob* GetKnob() const;
  // Exactly one of them is set, unless the program gave a null pointer.
  double* double_variable = nullptr;
  float* float_variable = nullptr;
  int* int_variable = nullptr;
};

#endif  // KNOB_VALIDATOR_H
