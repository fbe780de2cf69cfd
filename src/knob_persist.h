// Persistence of a knob's value through wx's persistence manager:
//     #include <knob_persist.h>
//     wxPersistentRegisterAndRestore(knob, "gain");
// restores the value saved under the name "gain" (the knob takes the name)
// and saves it when the knob is destroyed. Only programs that include this
// header include wx/persist.
//
// The value is stored as text that gives back the same double exactly
// (the shortest that does, in the C locale, whatever the program's locale:
// "0.123456789", "1e-300", "1.7976931348623157e+308"), with -0 stored as
// 0; a wrapping knob's turn count is stored beside it. A restore moves the
// knob as ChangeValue does: the indicator follows and no myEVT_KNOB_UPDATED
// is queued. A stored value that is missing, not exactly a finite number
// ("", "abc", "1e999", "nan", "0,5"), outside the knob's range as it is
// now, or a stored turn count that is not an integer within long, leaves
// the knob as it is, value and turns, and changes no entry. A knob whose
// Create failed restores and saves nothing.
#ifndef KNOB_PERSIST_H
#define KNOB_PERSIST_H

#include <wx/persist/window.h>

#include <optional>
#include <string>

#include "knob.h"

// The knob's adapter, made by wxCreatePersistentObject below.
class KnobPersistence : public wxPersistentWindow<Knob> {
 public:
  explicit KnobPersistence(Knob* knob) : wxPersistentWindow<Knob>(knob) {}

  wxString GetKind() const override { return "Knob"; }
  void Save() const override;
  bool Restore() override;

  // The stored text of a value, and the value a stored text stands for:
  // only the whole text of a finite number, as Save writes it.
  static std::string ValueText(double v);
  static std::optional<double> ReadValue(const std::string& text);
  // A stored turn count: only the whole text of an integer within long.
  static std::optional<long> ReadTurns(const std::string& text);
};

inline wxPersistentObject* wxCreatePersistentObject(Knob* knob) {
  return new KnobPersistence(knob);
}

#endif  // KNOB_PERSIST_H
