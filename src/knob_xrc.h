// KnobXmlHandler: places Knob controls from XRC resources.
//
// Add it once, before loading resources:
//
//     #include <knob_xrc.h>
//     wxXmlResource::Get()->AddHandler(new KnobXmlHandler);
//
// and describe a knob as
//
//     <object class="Knob" name="volume">
//       <value>2.5</value> <min>0</min> <max>10</max>
//       <radius>60</radius> <division>10</division>
//       <step>0.1</step> <page>1</page>
//       <keyboard>1</keyboard> <wheel>1</wheel> <fine>1</fine>
//       <dragmode>vertical</dragmode> <sensitivity>250</sensitivity>
//       <arc>45,315</arc> <wrap>1</wrap> <default>5</default>
//       <mid>2</mid> <interval>0.5</interval>
//       <format>%.1f dB</format> <valuetip>1</valuetip>
//       <textentry>1</textentry> <touch>1</touch>
//       <modifierreset>1</modifierreset>
//       <contextmenu>1</contextmenu>
//       <art>arc</art> <origin>0</origin> <accent>#ff8800</accent>
//       <modulation bipolar="1">0.25</modulation>
//       <style>KNOB_LABEL|KNOB_VALUE_LABEL</style> <label>Volume</label>
//     </object>
//
// or, drawn from frames of an image (read through the resource's file
// system, so memory-file resources work; a "knob@2x.png" beside it gives
// the frames at scale 2, as KnobFilmstripArt::FromFile finds it, or list
// both as "knob.png;knob@2x.png"; a PNG's size is checked from its header
// before it is decoded),
//
//     <filmstrip frames="64">knob.png</filmstrip>
//
// Every property may be left out; the knob then gets the test program's
// defaults: range 0 to 100, value at the minimum, radius 60, ten divisions,
// steps of a hundredth and a tenth of the arc, circular drag, the linear
// map, no detents, "%g", no value tip, no text entry, no context menu,
// nothing else switched on. <mapping> is linear or
// log; <mid> instead puts a value at the top of the arc (a power map), and
// given with <mapping> it is reported and <mapping> used. Numbers are read
// in the C locale ("2.5" whatever the user's language). A malformed property is
// reported through the toolkit's XRC error report and replaced by its default,
// and so is a range whose min is above its max (both ends then take the default
// range). <label> is the knob's label (one line; "_" marks a mnemonic, as
// in every XRC label, and a knob shows none). The usual window properties
// (pos, size, style, tooltip, font, fg, bg, enabled, hidden, help, ...)
// apply as to any control, the size following the font; a <font> whose size
// is not above 0 is reported and not used. The style defaults to
// wxBORDER_NONE and takes the
// knob's label styles too. The resource's name is the window's name, as for
// every control: FindWindow("volume") finds the knob. <art> is classic (the
// default) or arc (the arc knobs of one handler share their drawn tracks);
// <origin> is where the arc's value fill starts (the
// minimum unless given). <modulation> is Knob::SetModulation's depth, a
// part of the arc from -1 to 1, with bipolar="1" for both ways. <arc> is the sweep "min,max" in degrees (0 down,
// growing clockwise; 30,330 unless given), <wrap> 0 or 1, <dragmode>
// circular, vertical, horizontal or both, <sensitivity> the pixels of a
// linear drag over the whole arc. <scalelabels>20,100,1000</scalelabels>
// prints those values' texts around the knob (Knob::SetScaleLabels), in
// the format of its attribute format="%.0f Hz" if given, else the knob's;
// a list that holds anything but numbers is reported and none shown.
//
// Built as the library knob::xrc, so that programs that do not use XRC link
// neither the toolkit's xrc nor its xml library.
#ifndef KNOB_XRC_H
#define KNOB_XRC_H

#include <wx/xrc/xmlres.h>

#include <functional>

#include "knob_art.h"

class Knob;

class KnobXmlHandler : public wxXmlResourceHandler {
 public:
  KnobXmlHandler();
  wxObject* DoCreateResource() override;
  bool CanHandle(wxXmlNode* node) override;

 private:
  // A property as a finite C-locale double; `fallback` when it is missing,
  // and reported when it is malformed.
  double GetDouble(const wxString& param, double fallback);
  // A switch, 0 or 1; off when missing, and reported when it is anything
  // else.
  bool GetSwitch(const wxString& param);
  // A property as an int in [lo, hi]; as GetDouble otherwise.
  int GetIntIn(const wxString& param, int fallback, int lo, int hi);
  // <step> or <page>: above 0, or reported and NaN (the knob's own kept).
  double GetStepParam(const wxString& param);
  // <label>: one line of plain text, or a report.
  void ReadLabel(Knob& knob);
  // The toolkit's window properties (tooltip, font, colours, enabled,
  // hidden, help text, ...), a font the toolkit cannot take reported and
  // left out.
  void SetupKnob(Knob& knob);
  // <filmstrip frames="N">: a filmstrip art, or a report and the classic.
  void SetFilmstrip(Knob& knob);
  // The strip image `path` of the resource's file system, as
  // KnobFilmstripArt::ReadStrip reads it.
  wxString ReadStrip(const wxString& path,
                     const std::function<wxString(const wxSize&)>& check,
                     wxImage* image);
  // <arc>min,max</arc> in degrees: the sweep, or a report and the default.
  void SetArc(Knob& knob);
  // <scalelabels format="...">a,b,...</scalelabels>: the scale numbers, or
  // a report and none; a format that is no value format is reported and
  // the knob's own used.
  void SetScaleLabels(Knob& knob);

  // The arc look that every arc knob made here gets a clone of.
  KnobArcArt arc_look;

  wxDECLARE_DYNAMIC_CLASS(KnobXmlHandler);
};

#endif  // KNOB_XRC_H
