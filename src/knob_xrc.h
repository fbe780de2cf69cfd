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
//       <mapping>log</mapping> <mid>2</mid> <interval>0.5</interval>
//       <format>%.1f dB</format> <valuetip>1</valuetip>
//       <textentry>1</textentry>
//       <art>arc</art> <origin>0</origin> <accent>#ff8800</accent>
//       <style>KNOB_LABEL|KNOB_VALUE_LABEL</style> <label>Volume</label>
//     </object>
//
// or, drawn from frames of an image (read through the toolkit's bitmap
// handling: a "knob@2x.png" beside it, memory-file resources),
//
//     <filmstrip frames="64">knob.png</filmstrip>
//
// Every property may be left out; the knob then gets the test program's
// defaults: range 0 to 100, value at the minimum, radius 60, ten divisions,
// steps of a hundredth and a tenth of the arc, circular drag, the linear
// map, no detents, "%g", no value tip, no text entry, nothing else switched
// on. <mapping> is linear or
// log, <mid> puts a value at the top of the arc (a power map). Numbers are read
// in the C locale ("2.5" whatever the user's language). A malformed property is
// reported through the toolkit's XRC error report and replaced by its default,
// and so is a range whose min is above its max (both ends then take the default
// range). The usual window properties (pos, size, style, tooltip, hidden, ...)
// apply as to any control; the style defaults to wxBORDER_NONE and takes the
// knob's label styles too. The resource's name is the window's name, as for
// every control: FindWindow("volume") finds the knob. <art> is classic (the
// default) or arc (the arc knobs of one handler share their drawn tracks);
// <origin> is where the arc's value fill starts (the
// minimum unless given). <arc> is the sweep "min,max" in degrees (0 down,
// growing clockwise; 30,330 unless given), <wrap> 0 or 1, <dragmode>
// circular, vertical, horizontal or both, <sensitivity> the pixels of a
// linear drag over the whole arc.
//
// Built as the library knob::xrc, so that programs that do not use XRC link
// neither the toolkit's xrc nor its xml library.
#ifndef KNOB_XRC_H
#define KNOB_XRC_H

#include <wx/xrc/xmlres.h>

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
  // <filmstrip frames="N">: a filmstrip art, or a report and the classic.
  void SetFilmstrip(Knob& knob);
  // <arc>min,max</arc> in degrees: the sweep, or a report and the default.
  void SetArc(Knob& knob);

  // The arc look that every arc knob made here gets a clone of.
  KnobArcArt arc_look;

  wxDECLARE_DYNAMIC_CLASS(KnobXmlHandler);
};

#endif  // KNOB_XRC_H
