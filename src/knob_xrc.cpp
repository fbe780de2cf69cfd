#include "knob_xrc.h"

#include <cmath>

#include "knob.h"

wxIMPLEMENT_DYNAMIC_CLASS(KnobXmlHandler, wxXmlResourceHandler);

namespace {

// The test program's knob.
constexpr double kDefaultMin = 0.0;
constexpr double kDefaultMax = 100.0;
constexpr int kDefaultRadius = 60;
constexpr int kDefaultDivision = 10;

}  // namespace

KnobXmlHandler::KnobXmlHandler() { AddWindowStyles(); }

bool KnobXmlHandler::CanHandle(wxXmlNode* node) {
  return IsOfClass(node, "Knob");
}

double KnobXmlHandler::GetDouble(const wxString& param, double fallback) {
  if (!HasParam(param)) return fallback;
  wxString text = GetParamValue(param);
  text.Trim(true).Trim(false);
  double v = 0;
  // ToCDouble takes the whole text or nothing, whatever the locale.
  if (!text.ToCDouble(&v) || !std::isfinite(v)) {
    wxString message = wxString::Format("\"%s\" is not a number", text);
    if (!std::isnan(fallback))
      message += wxString::Format(", %g used", fallback);
    ReportParamError(param, message);
    return fallback;
  }
  return v;
}

bool KnobXmlHandler::GetSwitch(const wxString& param) {
  if (!HasParam(param)) return false;
  wxString text = GetParamValue(param);
  text.Trim(true).Trim(false);
  if (text == "1") return true;
  if (text != "0")
    ReportParamError(
        param, wxString::Format("\"%s\" is neither 0 nor 1, 0 used", text));
  return false;
}

int KnobXmlHandler::GetIntIn(const wxString& param, int fallback, int lo,
                             int hi) {
  const double v = GetDouble(param, fallback);
  if (v != std::trunc(v) || v < lo || v > hi) {
    ReportParamError(param, wxString::Format("%g is not a whole number from "
                                             "%d to %d, %d used",
                                             v, lo, hi, fallback));
    return fallback;
  }
  return static_cast<int>(v);
}

wxObject* KnobXmlHandler::DoCreateResource() {
  XRC_MAKE_INSTANCE(knob, Knob)

  double min = GetDouble("min", kDefaultMin);
  double max = GetDouble("max", kDefaultMax);
  if (min > max || !std::isfinite(max - min)) {
    ReportParamError("min",
                     wxString::Format("the range %g to %g is not "
                                      "usable, %g to %g used",
                                      min, max, kDefaultMin, kDefaultMax));
    min = kDefaultMin;
    max = kDefaultMax;
  }
  const double value = GetDouble("value", min);
  const int radius =
      GetIntIn("radius", kDefaultRadius, Knob::kMinRadius, Knob::kMaxRadius);
  knob->Create(m_parentAsWindow, GetID(), value, min, max, radius,
               GetPosition(), GetSize(), GetStyle("style", wxBORDER_NONE));
  knob->SetScaleDivision(GetIntIn("division", kDefaultDivision,
                                  Knob::kMinScaleDivision,
                                  Knob::kMaxScaleDivision));

  // Steps given in value units; without them a map's steps stay parts of
  // the arc.
  if (HasParam("step") || HasParam("page")) {
    const double step = GetDouble("step", knob->GetStep());
    const double page = GetDouble("page", knob->GetPageStep());
    if (!(step > 0)) ReportParamError("step", "a step must be above 0");
    if (!(page > 0)) ReportParamError("page", "a page must be above 0");
    knob->SetStep(step, page);
  }
  knob->EnableKeyboard(GetBool("keyboard"));
  knob->EnableWheel(GetBool("wheel"));
  knob->EnableFineTurning(GetBool("fine"));
  if (HasParam("dragmode")) {
    const wxString mode = GetParamValue("dragmode").Trim(true).Trim(false);
    if (mode == "vertical")
      knob->SetDragMode(Knob::DragMode::Vertical);
    else if (mode != "circular")
      ReportParamError("dragmode",
                       wxString::Format("\"%s\" is neither circular nor "
                                        "vertical, circular used",
                                        mode));
  }
  if (HasParam("default")) {
    const double v = GetDouble("default", std::nan(""));
    if (v < min || v > max)
      ReportParamError("default", "the default value is outside the range");
    knob->SetDefaultValue(v);
  }

  if (HasParam("mapping")) {
    const wxString mapping = GetParamValue("mapping").Trim(true).Trim(false);
    if (mapping == "log") {
      if (!knob->SetLogarithmic())
        ReportParamError("mapping",
                         "a logarithmic map needs 0 < min < max, "
                         "linear used");
    } else if (mapping != "linear") {
      ReportParamError("mapping",
                       wxString::Format("\"%s\" is neither linear nor log, "
                                        "linear used",
                                        mapping));
    }
  }
  if (HasParam("mid")) {
    const double mid = GetDouble("mid", std::nan(""));
    if (!std::isnan(mid) && !knob->SetMidValue(mid))
      ReportParamError("mid", "the mid value must lie inside the range");
  }
  if (HasParam("interval")) {
    const double q = GetDouble("interval", 0);
    if (!(q >= 0))
      ReportParamError("interval", "an interval must be 0 or more");
    knob->SetInterval(q);
  }
  if (HasParam("format") && !knob->SetValueFormat(GetParamValue("format")))
    ReportParamError("format",
                     "a value format takes exactly one double, "
                     "\"%g\" used");
  knob->EnableValueTip(GetSwitch("valuetip"));
  knob->EnableTextEntry(GetSwitch("textentry"));

  SetupWindow(knob);
  return knob;
}
