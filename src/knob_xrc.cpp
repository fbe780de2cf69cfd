/*
 * Builds Knob controls from XRC objects of class "Knob". DoCreateResource reads the range, value
 * and radius first because Create needs them. It then applies the behaviour, look, filmstrip,
 * label and scale properties, then the toolkit's window properties, and last the initial size.
 * Small readers (GetDouble, GetSwitch, GetIntIn, GetStepParam) parse C-locale text, report a
 * malformed property through ReportParamError and return a fallback, so a bad property is replaced
 * rather than failing the resource. Filmstrip images are read through the resource's file system,
 * and each arc-art knob gets a clone of the one arc_look.
 */
#include "knob_xrc.h"

#include <wx/control.h>
#include <wx/filesys.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "knob.h"

// Pairs with the header's wxDECLARE_DYNAMIC_CLASS to give the handler the toolkit's run-time class
// information.
wxIMPLEMENT_DYNAMIC_CLASS(KnobXmlHandler, wxXmlResourceHandler);

namespace {

// The test program's knob.
constexpr double kDefaultMin = 0.0;
constexpr double kDefaultMax = 100.0;
constexpr int kDefaultRadius = 60;
// GetIntIn returns this both when <division> is missing and when it is malformed or outside Knob's
// bounds.
constexpr int kDefaultDivision = 10;

// "knob@2x.png" for "memory:knob.png": "@2x" before the file's extension.
wxString TwiceSizeName(const wxString& path) {
  const size_t name = path.find_last_of("/\\:");
  const size_t dot = path.find_last_of('.');
  if (dot == wxString::npos || (name != wxString::npos && dot < name))
    return path + "@2x";
  return path.substr(0, dot) + "@2x" + path.substr(dot);
}

// Why a <font>'s size cannot be used (the toolkit asserts on sizes of 0 or
// less, and on ones it cannot hold), or nothing. A size that is no number
// at all the toolkit reports itself, and it then takes the default.
wxString FontSizeFault(const wxXmlNode& font) {
  // Only the <size> and <relativesize> children are checked. The first one that parses but falls
  // outside (0, 10000] gives the reason: "0" and "-3" fail, "12" passes, and "abc" is left for the
  // toolkit to report.
  for (const wxXmlNode* c = font.GetChildren(); c; c = c->GetNext()) {
    if (c->GetType() != wxXML_ELEMENT_NODE ||
        (c->GetName() != "size" && c->GetName() != "relativesize"))
      continue;
    wxString text = c->GetNodeContent();
    text.Trim(true).Trim(false);
    double v = 0;
    // Thousands of points already fill any screen.
    if (text.ToCDouble(&v) && !(v > 0 && v <= 10000))
      return wxString::Format("<%s>%s</%s> is no size above 0 and up to 10000",
                              c->GetName(), text, c->GetName());
  }
  return wxString();
}

}  // namespace

// Registers the four knob style names so <style> can use them next to the standard window styles.
KnobXmlHandler::KnobXmlHandler() {
  XRC_ADD_STYLE(KNOB_LABEL);
  XRC_ADD_STYLE(KNOB_VALUE_LABEL);
  XRC_ADD_STYLE(KNOB_MIN_MAX_LABELS);
  XRC_ADD_STYLE(KNOB_INVERSE);
  AddWindowStyles();
}

// Only objects whose class attribute is "Knob" come here; the toolkit passes every other object to
// other handlers.
bool KnobXmlHandler::CanHandle(wxXmlNode* node) {
  return IsOfClass(node, "Knob");
}

// Missing gives the fallback with no report. Text that does not parse, or parses to an infinity,
// gives a report and the fallback.
double KnobXmlHandler::GetDouble(const wxString& param, double fallback) {
  if (!HasParam(param)) return fallback;
  wxString text = GetParamValue(param);
  text.Trim(true).Trim(false);
  double v = 0;
  // ToCDouble takes the whole text or nothing, whatever the locale.
  if (!text.ToCDouble(&v) || !std::isfinite(v)) {
    wxString message = wxString::Format("\"%s\" is not a number", text);
    // Callers pass NaN as the fallback for properties with no default (<default>, <mid>, <origin>,
    // <modulation>). The message then names no value, and the caller gets NaN back to test.
    if (!std::isnan(fallback))
      message += wxString::Format(", %g used", fallback);
    ReportParamError(param, message);
    return fallback;
  }
  return v;
}

// Only "1" after trimming turns the switch on. Any other text, such as "true", is reported and
// leaves it off, and a missing switch is off silently.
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
  // Text that does not parse is reported once inside GetDouble and comes back as the fallback,
  // which passes this check while it lies in [lo, hi]. "2.5" or "9999" for <radius> fail here and
  // give 60. The range check runs before the cast, so the cast never sees a value outside int.
  if (v != std::trunc(v) || v < lo || v > hi) {
    ReportParamError(param, wxString::Format("%g is not a whole number from "
                                             "%d to %d, %d used",
                                             v, lo, hi, fallback));
    return fallback;
  }
  return static_cast<int>(v);
}

wxString KnobXmlHandler::ReadStrip(
    const wxString& path, const std::function<wxString(const wxSize&)>& check,
    wxImage* image) {
  // The unique_ptr owns the opened file and closes it on every return. The result is empty on
  // success, otherwise the reason that SetFilmstrip reports.
  std::unique_ptr<wxFSFile> file(
      GetCurFileSystem().OpenFile(path, wxFS_READ | wxFS_SEEKABLE));
  if (!file || !file->GetStream()) return "cannot be opened";
  return KnobFilmstripArt::ReadStrip(*file->GetStream(), false, check, image);
}

void KnobXmlHandler::SetFilmstrip(Knob& knob) {
  wxXmlNode* node = GetParamNode("filmstrip");
  long frames = 0;
  const wxString count = node->GetAttribute("frames");
  // frames must parse as a whole number from 1 to 16384. Otherwise the knob keeps its classic art,
  // and nothing else from the filmstrip is read.
  if (!count.ToLong(&frames) || frames < 1 || frames > 16384) {
    ReportParamError("filmstrip",
                     wxString::Format("frames=\"%s\" is no whole number from "
                                      "1 to 16384, classic art used",
                                      count));
    return;
  }
  const int n = static_cast<int>(frames);
  const auto fail = [&](const wxString& why) {
    ReportParamError("filmstrip", why + ", classic art used");
  };
  // FitStrip may turn this to horizontal when the strip's size shows its frames side by side. The
  // first image decides it for all the others.
  wxOrientation orientation = wxVERTICAL;
  wxString path = GetFilePath(node);
  path.Trim(true).Trim(false);
  wxBitmapBundle strip;
  // Stock art and SVG paths go through the toolkit's bundle reader; any other path is read as
  // files below.
  if (node->HasAttribute("stock_id") || path.Lower().EndsWith(".svg")) {
    // Stock art and SVG documents, drawn by the toolkit at their size.
    strip = GetBitmapBundle("filmstrip");
    if (!strip.IsOk()) return fail("the strip cannot be read");
    const wxString why =
        KnobFilmstripArt::FitStrip(strip.GetDefaultSize(), n, &orientation);
    if (!why.empty()) return fail(why);
  } else {
    // Files, each read through the resource's file system (memory-file
    // resources, archives) with a PNG's size checked from its header
    // before anything is decoded: "knob.png;knob@2x.png" as the toolkit
    // lists a bitmap's sizes, or one file and the "knob@2x.png" beside it
    // when there is one, as KnobFilmstripArt::FromFile finds it.
    std::vector<wxString> files;
    // The escape character '\0' turns escaping off, so each ';' splits the path.
    for (const wxString& f : wxSplit(path, ';', '\0')) files.push_back(f);
    bool sibling = false;
    // A "@2x" file is looked for only when one file is given. The probe's file is closed at once,
    // because only its presence matters here.
    if (files.size() == 1) {
      const wxString twice = TwiceSizeName(files[0]);
      sibling = std::unique_ptr<wxFSFile>(GetCurFileSystem().OpenFile(twice)) !=
                nullptr;
      if (sibling) files.push_back(twice);
    }
    wxVector<wxBitmap> bitmaps;
    wxSize first;
    for (const wxString& file : files) {
      wxImage image;
      const wxString why = ReadStrip(
          file,
          [&](const wxSize& size) -> wxString {
            // The first image's size must hold n frames and fixes the orientation. A found "@2x"
            // file must be exactly twice the first image's size. A further listed file must itself
            // fit n frames, stacked the same way.
            if (bitmaps.empty())
              return KnobFilmstripArt::FitStrip(size, n, &orientation);
            if (sibling)
              return size == first * 2 ? wxString()
                                       : "not twice the size of " + files[0];
            wxOrientation other = orientation;
            const wxString wrong = KnobFilmstripArt::FitStrip(size, n, &other);
            if (!wrong.empty()) return wrong;
            if (other != orientation)
              return "its frames are stacked the other way";
            return wxString();
          },
          &image);
      // Any file that fails drops the whole strip, so the knob never gets a bundle with only some
      // of its sizes.
      if (!why.empty()) return fail(file + ": " + why);
      // Records the first image's size for the twice-the-size check on the "@2x" file.
      if (bitmaps.empty()) first = image.GetSize();
      bitmaps.push_back(wxBitmap(image));
    }
    // Reached when the split yields no file name, so the loop added nothing.
    if (bitmaps.empty()) return fail("no file given");
    strip = wxBitmapBundle::FromBitmaps(bitmaps);
  }
  // Reached only after the whole strip was read and fitted, with the orientation the first image
  // fixed.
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
  // Degrees become radians by this factor, so "45,315" sweeps from 45 to 315 degrees. A text that
  // does not parse, or a sweep that Knob::SetArc refuses, is reported. Because the calls
  // short-circuit, SetArc runs only when both numbers parsed.
  constexpr double kRadiansPerDegree = knob_geometry::kWholeTurn / 360;
  if (!text.Contains(",") || !first.ToCDouble(&from) ||
      !second.ToCDouble(&to) ||
      !knob.SetArc(from * kRadiansPerDegree, to * kRadiansPerDegree))
    ReportParamError(
        "arc", wxString::Format("\"%s\" is no sweep \"min,max\" in degrees "
                                "with 0 < max - min <= 360, 30,330 used",
                                text));
}

void KnobXmlHandler::SetScaleLabels(Knob& knob) {
  // C-locale numbers, as people write them by hand: "20, 100, 1000".
  wxString text = GetParamValue("scalelabels");
  text.Trim(true).Trim(false);
  std::vector<double> values;
  // Empty text and any item that does not parse both make the list unusable, so a single bad entry
  // shows no scale numbers at all.
  bool ok = !text.empty();
  for (wxString item : wxSplit(text, ',', '\0')) {
    item.Trim(true).Trim(false);
    double v = 0;
    if (!item.ToCDouble(&v)) ok = false;
    values.push_back(v);
  }
  if (!ok) {
    ReportParamError("scalelabels",
                     wxString::Format("\"%s\" is no list of numbers "
                                      "\"a,b,...\", no scale numbers used",
                                      text));
    return;
  }
  const wxXmlNode* node = GetParamNode("scalelabels");
  const wxString format = node->GetAttribute("format", wxString());
  // When SetScaleLabels refuses the list with the attribute's format, the message blames that
  // format and the list is set again with the knob's own format.
  if (knob.SetScaleLabels(values, format)) return;
  ReportParamError("scalelabels",
                   wxString::Format("the format \"%s\" takes no one double, "
                                    "the knob's value format used",
                                    format));
  knob.SetScaleLabels(values);
}

wxObject* KnobXmlHandler::DoCreateResource() {
  XRC_MAKE_INSTANCE(knob, Knob)

  double min = GetDouble("min", kDefaultMin);
  double max = GetDouble("max", kDefaultMax);
  // Equal ends pass this check. Ends whose difference overflows, such as -1e308 to 1e308, are
  // refused, and both ends then take the default range.
  if (min > max || !std::isfinite(max - min)) {
    ReportParamError("min",
                     wxString::Format("the range %g to %g is not "
                                      "usable, %g to %g used",
                                      min, max, kDefaultMin, kDefaultMax));
    min = kDefaultMin;
    max = kDefaultMax;
  }
  // The value defaults to the minimum and is passed to Create unchecked against the range.
  const double value = GetDouble("value", min);
  const int radius =
      GetIntIn("radius", kDefaultRadius, Knob::kMinRadius, Knob::kMaxRadius);
  knob->Create(m_parentAsWindow, GetID(), value, min, max, radius,
               GetPosition(), GetSize(), GetStyle("style", wxBORDER_NONE),
               GetName());
  // The division can only be set once Create has made the knob, as can every setting below.
  knob->SetScaleDivision(GetIntIn("division", kDefaultDivision,
                                  Knob::kMinScaleDivision,
                                  Knob::kMaxScaleDivision));

  // Steps given in value units; without them a map's steps stay parts of
  // the arc, and so do they when neither is usable.
  if (HasParam("step") || HasParam("page")) {
    const double step = GetStepParam("step");
    const double page = GetStepParam("page");
    // A missing or refused step comes back as NaN. SetStep runs only if at least one of the two is
    // usable, and passes the other as NaN.
    if (std::isfinite(step) || std::isfinite(page)) knob->SetStep(step, page);
  }
  knob->EnableKeyboard(GetBool("keyboard"));
  knob->EnableWheel(GetBool("wheel"));
  knob->EnableFineTurning(GetBool("fine"));
  if (HasParam("dragmode")) {
    const wxString mode = GetParamValue("dragmode").Trim(true).Trim(false);
    // "circular" needs no call, because a knob made here has not had its drag mode changed yet.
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
    // A default outside the range is reported but still passed to the knob. NaN from malformed
    // text skips this report, since GetDouble already gave one.
    if (v < min || v > max)
      ReportParamError("default", "the default value is outside the range");
    knob->SetDefaultValue(v);
  }

  // <mapping> and <mid> each choose the map: given both, <mapping> wins and
  // <mid> is reported.
  wxString mapping;
  if (HasParam("mapping")) {
    mapping = GetParamValue("mapping").Trim(true).Trim(false);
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
      // Clearing an unknown mapping lets a <mid> given with it still make the power map.
      mapping.clear();
    }
  }
  if (HasParam("mid")) {
    const double mid = GetDouble("mid", std::nan(""));
    // When <mapping> was given and recognised, <mid> is only reported. A NaN mid was already
    // reported by GetDouble and is not passed on.
    if (!mapping.empty())
      ReportParamError("mid", wxString::Format("<mid> makes a power map and "
                                               "<mapping> asks for %s: %s used",
                                               mapping, mapping));
    else if (!std::isnan(mid) && !knob->SetMidValue(mid))
      ReportParamError("mid", "the mid value must lie inside the range");
  }
  if (HasParam("interval")) {
    const double q = GetDouble("interval", 0);
    // The negated test also catches NaN. A negative interval is reported and still passed on.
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
  knob->EnableTouch(GetSwitch("touch"));
  knob->EnableModifierReset(GetSwitch("modifierreset"));
  knob->EnableContextMenu(GetSwitch("contextmenu"));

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
  if (HasParam("modulation")) {
    const double depth = GetDouble("modulation", std::nan(""));
    const wxXmlNode* node = GetParamNode("modulation");
    // The attribute defaults to "0"; only exactly "1" asks for both ways.
    const wxString both =
        node->GetAttribute("bipolar", "0").Trim(true).Trim(false);
    if (both != "0" && both != "1")
      ReportParamError("modulation",
                       wxString::Format("bipolar=\"%s\" is neither 0 nor 1, "
                                        "0 used",
                                        both));
    // A depth outside -1 to 1 is reported and still passed to SetModulation, along with a NaN
    // depth from malformed text.
    if (!std::isnan(depth) && (depth < -1 || depth > 1))
      ReportParamError("modulation",
                       "the depth is beyond -1 to 1, brought to the nearer "
                       "end");
    knob->SetModulation(depth, both == "1");
  }
  if (HasParam("art")) {
    const wxString name = GetParamValue("art").Trim(true).Trim(false);
    // Each arc knob gets its own clone of the handler's arc_look, while a filmstrip given later
    // replaces whichever art was set here.
    if (name == "arc")
      knob->SetArtProvider(arc_look.Clone());
    else if (name != "classic")
      ReportParamError("art",
                       wxString::Format("\"%s\" is neither classic nor arc, "
                                        "classic used",
                                        name));
  }
  if (HasParam("filmstrip")) SetFilmstrip(*knob);
  if (HasParam("label")) ReadLabel(*knob);
  if (HasParam("scalelabels")) SetScaleLabels(*knob);
  // Comes after the label and scale properties, so the toolkit's window properties are applied to
  // a knob that already has them.
  SetupKnob(*knob);
  // The art, the label styles and the font decide the best size: a knob
  // given no size takes theirs, so this comes after them all.
  knob->SetInitialSize(GetSize());
  return knob;
}

double KnobXmlHandler::GetStepParam(const wxString& param) {
  // NaN means "keep the knob's own step". It is returned for a missing property, and after a
  // report for text that does not parse or is not above 0.
  if (!HasParam(param)) return std::nan("");
  wxString text = GetParamValue(param);
  text.Trim(true).Trim(false);
  double v = 0;
  if (text.ToCDouble(&v) && std::isfinite(v) && v > 0) return v;
  ReportParamError(param,
                   wxString::Format("\"%s\" is no number above 0, the %s "
                                    "unchanged",
                                    text, param));
  return std::nan("");
}

void KnobXmlHandler::ReadLabel(Knob& knob) {
  const wxXmlNode* node = GetParamNode("label");
  // Any element inside <label> refuses the whole label, so the knob keeps none from the resource.
  for (const wxXmlNode* c = node->GetChildren(); c; c = c->GetNext())
    if (c->GetType() == wxXML_ELEMENT_NODE) {
      ReportParamError("label",
                       "a label is plain text and holds no elements, no "
                       "label used");
      return;
    }
  // As every control's label is read ("_" marks a mnemonic, "\\n" is a line
  // break); a knob has no mnemonic, so the text shows as a label control
  // would show it.
  wxString text = wxControl::RemoveMnemonics(GetText("label"));
  if (text.find_first_of("\r\n") != wxString::npos) {
    // "\r\n" is replaced first, so a Windows line break becomes one space rather than two.
    text.Replace("\r\n", " ");
    text.Replace("\r", " ");
    text.Replace("\n", " ");
    ReportParamError("label",
                     "a knob's label is one line, its line breaks made "
                     "spaces");
  }
  knob.SetLabel(text);
}

void KnobXmlHandler::SetupKnob(Knob& knob) {
  // The toolkit's own reading of the window properties, less a font whose
  // size would make it assert: read from a copy of the node without it.
  std::unique_ptr<wxXmlNode> without;
  // Each of <font> and <ownfont> is checked on its own. The node is copied only once, on the first
  // bad size, and both bad fonts are removed from that one copy.
  for (const char* param : {"font", "ownfont"}) {
    const wxXmlNode* font = GetParamNode(param);
    const wxString why = font ? FontSizeFault(*font) : wxString();
    if (why.empty()) continue;
    ReportParamError(param, why + ", the font not used");
    if (!without) without = std::make_unique<wxXmlNode>(*m_node);
    for (wxXmlNode* c = without->GetChildren(); c; c = c->GetNext())
      if (c->GetType() == wxXML_ELEMENT_NODE && c->GetName() == param) {
        // RemoveChild only unlinks the child, so it is deleted here. The break stops the walk
        // before it reads the next pointer of a deleted node.
        without->RemoveChild(c);
        delete c;
        break;
      }
  }
  if (!without) {
    SetupWindow(&knob);
    return;
  }
  wxXmlNode* const node = m_node;
  // SetupWindow reads m_node, so it is pointed at the copy for the call. It is restored before
  // `without` frees the copy, which would otherwise leave m_node pointing at freed memory.
  m_node = without.get();
  SetupWindow(&knob);
  m_node = node;
}
