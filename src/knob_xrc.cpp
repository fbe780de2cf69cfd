#include "knob_xrc.h"

#include <wx/xml/xml.h>

#include <cmath>
#include <limits>

#include "knob.h"

wxIMPLEMENT_DYNAMIC_CLASS(KnobXmlHandler, wxXmlResourceHandler);

namespace {

// The test program's knob.
constexpr double kDefaultMin = 0.0;
constexpr double kDefaultMax = 100.0;
constexpr int kDefaultRadius = 60;
constexpr int kDefaultDivision = 10;

}  // namespace

KnobXmlHandler::KnobXmlHandler() {
  XRC_ADD_STYLE(KNOB_LABEL);
  XRC_ADD_STYLE(KNOB_VALUE_LABEL);
  XRC_ADD_STYLE(KNOB_MIN_MAX_LABELS);
  AddWindowStyles();
}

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

void KnobXmlHandler::SetFilmstrip(Knob& knob) {
  wxXmlNode* node = GetParamNode("filmstrip");
  long frames = 0;
  const wxString count = node->GetAttribute("frames");
  if (!count.ToLong(&frames) || frames < 1 || frames > 16384) {
    ReportParamError("filmstrip",
                     wxString::Format("frames=\"%s\" is no whole number from "
                                      "1 to 16384, classic art used",
                                      count));
    return;
  }
  // Through the toolkit's own bitmap reading: a "@2x" file beside it and
  // files in memory resources work.
  const wxBitmapBundle strip = GetBitmapBundle("filmstrip");
  if (!strip.IsOk()) {
    ReportParamError("filmstrip", "the strip cannot be read, classic art used");
    return;
  }
  const int n = static_cast<int>(frames);
  const wxSize size = strip.GetDefaultSize();
  wxOrientation orientation = wxVERTICAL;
  const wxString why = KnobFilmstripArt::FitStrip(size, n, &orientation);
  if (!why.empty()) {
    ReportParamError("filmstrip", why + ", classic art used");
    return;
  }
  knob.SetArtProvider(new KnobFilmstripArt(strip, n, orientation));
}

void KnobXmlHandler::SetArc(Knob& knob) {
  // Degrees, as people write them by hand: "45,315".
  wxString text = GetParamValue("arc");
  text.Trim(true).Trim(false);
  const wxString first = text.BeforeFirst(',').Trim(true).Trim(false);
  const wxString second = text.AfterFirst(',').Trim(true).Trim(false);
  double from = 0;
  double to = 0;
  constexpr double kRadiansPerDegree = knob_geometry::kWholeTurn / 360;
  if (!text.Contains(",") || !first.ToCDouble(&from) ||
      !second.ToCDouble(&to) ||
      !knob.SetArc(from * kRadiansPerDegree, to * kRadiansPerDegree))
    ReportParamError(
        "arc", wxString::Format("\"%s\" is no sweep \"min,max\" in degrees "
                                "with 0 < max - min <= 360, 30,330 used",
                                text));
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
               GetPosition(), GetSize(), GetStyle("style", wxBORDER_NONE),
               GetName());
  knob->SetScaleDivision(GetIntIn("division", kDefaultDivision,
                                  Knob::kMinScaleDivision,
                                  Knob::kMaxScaleDivision));

  // Steps given in value units; without them a map's steps stay parts of
  // the arc.
  // One that is missing or no number is NaN, which SetStep ignores: its
  // stepping stays as it was.
  if (HasParam("step") || HasParam("page")) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const double step = GetDouble("step", kNone);
    const double page = GetDouble("page", kNone);
    if (step <= 0) ReportParamError("step", "a step must be above 0");
    if (page <= 0) ReportParamError("page", "a page must be above 0");
    knob->SetStep(step, page);
  }
  knob->EnableKeyboard(GetBool("keyboard"));
  knob->EnableWheel(GetBool("wheel"));
  knob->EnableFineTurning(GetBool("fine"));
  if (HasParam("dragmode")) {
    const wxString mode = GetParamValue("dragmode").Trim(true).Trim(false);
    if (mode == "vertical")
      knob->SetDragMode(Knob::DragMode::Vertical);
    else if (mode == "horizontal")
      knob->SetDragMode(Knob::DragMode::Horizontal);
    else if (mode == "both")
      knob->SetDragMode(Knob::DragMode::HorizontalVertical);
    else if (mode != "circular")
      ReportParamError("dragmode",
                       wxString::Format("\"%s\" is none of circular, "
                                        "vertical, horizontal and both, "
                                        "circular used",
                                        mode));
  }
  if (HasParam("sensitivity"))
    knob->SetDragSensitivity(GetIntIn("sensitivity",
                                      knob_geometry::kVerticalTravel, 1,
                                      std::numeric_limits<int>::max()));
  if (HasParam("arc")) SetArc(*knob);
  knob->SetWrap(GetSwitch("wrap"));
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

  // Looks.
  if (HasParam("origin")) {
    const double origin = GetDouble("origin", std::nan(""));
    if (origin < min || origin > max)
      ReportParamError("origin",
                       "the origin is outside the range, brought "
                       "into it");
    knob->SetOrigin(origin);
  }
  if (HasParam("accent")) knob->SetAccentColour(GetColour("accent"));
  if (HasParam("art")) {
    const wxString name = GetParamValue("art").Trim(true).Trim(false);
    if (name == "arc")
      knob->SetArtProvider(arc_look.Clone());
    else if (name != "classic")
      ReportParamError("art",
                       wxString::Format("\"%s\" is neither classic nor arc, "
                                        "classic used",
                                        name));
  }
  if (HasParam("filmstrip")) SetFilmstrip(*knob);
  // The art and the label styles decide the best size: a knob given no
  // size takes theirs.
  knob->SetInitialSize(GetSize());

  SetupWindow(knob);
  return knob;
}
