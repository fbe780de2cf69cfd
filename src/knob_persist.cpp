#include "knob_persist.h"

#include <charconv>
#include <cmath>

namespace {

// The entries under the knob's name.
const char kValueKey[] = "Value";
const char kTurnsKey[] = "Turns";

}  // namespace

std::string KnobPersistence::ValueText(double v) {
  // The shortest text that reads back as the same double, independent of
  // the locale; -0 compares equal to 0 and is stored as it.
  if (v == 0) v = 0;
  char text[64];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, v);
  return std::string(text, end.ptr);
}

std::optional<double> KnobPersistence::ReadValue(const std::string& text) {
  double v = 0;
  const char* const last = text.data() + text.size();
  const std::from_chars_result end = std::from_chars(text.data(), last, v);
  // from_chars reads "nan" and "inf" too, and "1e999" as out of range.
  if (text.empty() || end.ec != std::errc() || end.ptr != last ||
      !std::isfinite(v))
    return std::nullopt;
  return v;
}

std::optional<long> KnobPersistence::ReadTurns(const std::string& text) {
  long count = 0;
  const char* const last = text.data() + text.size();
  const std::from_chars_result end = std::from_chars(text.data(), last, count);
  if (text.empty() || end.ec != std::errc() || end.ptr != last)
    return std::nullopt;
  return count;
}

void KnobPersistence::Save() const {
  // Checked, not assumed: a knob half destroyed, or one that never had a
  // window, must not overwrite what an earlier run stored.
  const Knob* knob = dynamic_cast<Knob*>(GetWindow());
  if (!knob || !knob->GetHandle() ||
      !(knob->GetMinValue() <= knob->GetValue() &&
        knob->GetValue() <= knob->GetMaxValue()))
    return;
  SaveValue(kValueKey,
            wxString::FromAscii(ValueText(knob->GetValue()).c_str()));
  if (knob->IsWrapping())
    SaveValue(kTurnsKey, wxString::Format("%ld", knob->GetTurns()));
}

bool KnobPersistence::Restore() {
  Knob* knob = dynamic_cast<Knob*>(GetWindow());
  if (!knob || !knob->GetHandle()) return false;
  wxString stored;
  if (!RestoreValue(kValueKey, &stored)) return false;
  const std::optional<double> v = ReadValue(stored.utf8_string());
  if (!v || !(knob->GetMinValue() <= *v && *v <= knob->GetMaxValue()))
    return false;
  std::optional<long> count;
  if (knob->IsWrapping()) {
    wxString turns;
    if (RestoreValue(kTurnsKey, &turns)) {
      count = ReadTurns(turns.utf8_string());
      if (!count) return false;
    }
  }
  knob->ChangeValue(*v);
  if (count) knob->SetTurns(*count);
  return true;
}
