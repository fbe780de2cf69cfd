// Knobs placed from an XRC resource: every property read, malformed ones
// reported and replaced by their defaults, and the class found by XRCCTRL.
#include "knob_xrc.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#include "knob_test_paths.h"
#include "test_png.h"

namespace {

// One panel for the fixture's tests. "full" sets every property, including a value padded with
// spaces and a maximum written with an exponent. "bare" sets none. "broken" gives every property a
// malformed value. "frequency" and "gain" give a logarithmic map and a midpoint map. "linear-log"
// asks for a logarithmic map over a range that starts at 0. "reversed" puts its minimum above its
// maximum. A plain button stands beside them, so XRCCTRL can be tried on a window that is no knob.
const char kResource[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="panel">
    <object class="Knob" name="full">
      <pos>0,0</pos>
      <value> 2.5 </value><min>-5</min><max>5e0</max>
      <radius>40</radius><division>20</division>
      <step>0.5</step><page>2</page>
      <keyboard>1</keyboard><wheel>1</wheel><fine>1</fine>
      <dragmode>vertical</dragmode><default>1.5</default>
      <touch>1</touch><modifierreset>1</modifierreset>
      <contextmenu>1</contextmenu>
    </object>
    <object class="Knob" name="bare">
      <pos>200,0</pos>
    </object>
    <object class="Knob" name="broken">
      <pos>0,200</pos>
      <value>abc</value><min>1,5</min><max>x</max>
      <radius>99999999</radius><division>1</division>
      <step>-1</step><page>nan</page>
      <dragmode>sideways</dragmode><default>1e999</default>
      <mapping>cubic</mapping><mid>500</mid><interval>-2</interval>
      <format>%d</format><valuetip>yes</valuetip><textentry>2</textentry>
      <touch>yes</touch><modifierreset>2</modifierreset>
      <contextmenu>on</contextmenu>
    </object>
    <object class="Knob" name="frequency">
      <pos>400,200</pos>
      <min>20</min><max>20000</max><value>632.4555320336759</value>
      <mapping>log</mapping><format>%.0f Hz</format>
      <valuetip>1</valuetip><textentry> 1 </textentry>
    </object>
    <object class="Knob" name="gain">
      <pos>600,200</pos>
      <min>-60</min><max>12</max><value>-12</value><mid>-12</mid>
      <interval>0.5</interval>
    </object>
    <object class="Knob" name="linear-log">
      <pos>600,0</pos>
      <min>0</min><max>10</max><mapping>log</mapping>
    </object>
    <object class="Knob" name="reversed">
      <pos>200,200</pos>
      <min>10</min><max>0</max><value>5</value><radius>12.5</radius>
    </object>
    <object class="wxButton" name="button">
      <pos>400,0</pos><label>button</label>
    </object>
  </object>
</resource>)";

// Keeps the XRC errors instead of logging them, each as "object param:
// message".
class RecordingResource : public wxXmlResource {
 public:
  // Each report as "object param: message", in the order the handlers made them. Tests match these
  // by prefix, so the object's name and the property's element name decide which entries a check
  // finds.
  std::vector<std::string> errors;

 protected:
  // Replaces the toolkit's report, so nothing reaches the log. Only the node and the message are
  // used; the first argument is ignored.
  void DoReportError(const wxString&, const wxXmlNode* position,
                     const wxString& message) override {
    // The node is the property's element, and its parent is the <object> whose name attribute
    // names the knob.
    wxString where;
    // With no node, or a node with no parent, `where` stays empty and the entry starts with ": ".
    // No object's prefix can match it, so such a report fails no per-object check but still counts
    // in the totals.
    if (position && position->GetParent())
      where = position->GetParent()->GetAttribute("name") + " " +
              position->GetName();
    // Example: a malformed <min> inside the object named "broken" becomes "broken min: " followed
    // by the handler's message.
    errors.push_back((where + ": " + message).ToStdString());
  }
};

// The resource text `xrc`, read with the knob's handler, and its panel
// `name` in a new frame of `size`, shown; null (and no frame) when either
// does not load. The frame is the panel's parent.
wxPanel* ShowPanel(RecordingResource& resource, const char* xrc,
                   const char* name, const wxSize& size) {
  // The stock handlers come first, then the knob's own. The panel, sizers and buttons in the
  // resource need the stock ones; the Knob class needs KnobXmlHandler.
  resource.InitAllHandlers();
  resource.AddHandler(new KnobXmlHandler);
  // strlen leaves out the terminating NUL, so the stream ends at the document's last character.
  wxMemoryInputStream stream(xrc, std::strlen(xrc));
  // The document is registered under `name`, the same string later passed to LoadPanel as the
  // panel's object name. A document that does not parse returns null before any window is made.
  if (!resource.LoadDocument(new wxXmlDocument(stream), name)) return nullptr;
  // The frame comes first because LoadPanel needs a parent for the panel. Its title is the panel's
  // name.
  auto* frame = new wxFrame(nullptr, wxID_ANY, name, wxPoint(0, 0), size);
  wxPanel* panel = resource.LoadPanel(frame, name);
  // A panel that fails to load leaves no top-level window behind: the frame made for it is
  // destroyed before null is returned.
  if (!panel) {
    frame->Destroy();
    return nullptr;
  }
  // Shown, so the knobs get laid out and painted. Tests that grab the screen still wait for a
  // paint count before reading pixels.
  frame->Show();
  // The caller owns the cleanup, through panel->GetParent()->Destroy().
  return panel;
}

// Loads kResource into a fresh resource object and a 600 by 500 frame for each test. It counts the
// knob update events that reach the frame after loading has settled.
class KnobXrc : public ::testing::Test {
 protected:
  void SetUp() override {
    resource.InitAllHandlers();
    resource.AddHandler(new KnobXmlHandler);
    // sizeof counts the array's closing NUL, which the stream must not include; hence the minus
    // one.
    wxMemoryInputStream stream(kResource, sizeof kResource - 1);
    // Registered as "test.xrc"; an XML parse failure ends the test here.
    ASSERT_TRUE(resource.LoadDocument(new wxXmlDocument(stream), "test.xrc"));
    frame =
        new wxFrame(nullptr, wxID_ANY, "xrc", wxPoint(0, 0), wxSize(600, 500));
    // "panel" is the root object's name in kResource. Every knob is found beneath it.
    panel = resource.LoadPanel(frame, "panel");
    ASSERT_NE(panel, nullptr);
    // Update events propagate up to the frame, so a single handler counts the updates of every
    // knob on the panel.
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ++delivered; });
    frame->Show();
    // The pump and delivery let any events queued while the controls were created arrive now.
    // Resetting `delivered` afterwards means each test counts only the updates it causes itself.
    gui_test::Pump(100);
    gui_test::DeliverQueued();
    delivered = 0;
  }
  void TearDown() override {
    // Destroy is deferred. The pump lets it run, and the queued events are then delivered, so none
    // reach a handler after the test has ended.
    frame->Destroy();
    gui_test::Pump(20);
    gui_test::DeliverQueued();
  }
  // The errors reported for the properties of one object.
  std::vector<std::string> ErrorsOf(const std::string& object) const {
    // Collects every report whose prefix is the object's name followed by a space.
    std::vector<std::string> found;
    // The trailing space keeps a name from matching a longer name that begins with it.
    for (const std::string& e : resource.errors)
      if (e.rfind(object + " ", 0) == 0) found.push_back(e);
    return found;
  }
  // True when some report for `object` names `param` followed by a colon. The colon keeps a
  // property from matching a longer property name that begins with it.
  bool Reported(const std::string& object, const std::string& param) const {
    for (const std::string& e : ErrorsOf(object))
      if (e.rfind(object + " " + param + ":", 0) == 0) return true;
    return false;
  }

  // Declared before the windows, so it is built first. Its handlers and loaded document stay in
  // place for every XRCCTRL lookup in the test.
  RecordingResource resource;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  // Reset to zero at the end of SetUp.
  int delivered = 0;
};

// The knob "full" sets every property. Each one must come back through its getter with no report
// filed for the object.
TEST_F(KnobXrc, EveryPropertyIsRead) {
  // XRCCTRL finds the window by the XRC id of its name, then casts it to Knob.
  Knob* knob = XRCCTRL(*panel, "full", Knob);
  ASSERT_NE(knob, nullptr);
  // " 2.5 " is read despite its surrounding spaces, and "5e0" in <max> is read as 5.
  EXPECT_EQ(knob->GetValue(), 2.5);
  EXPECT_EQ(knob->GetMinValue(), -5.0);
  EXPECT_EQ(knob->GetMaxValue(), 5.0);
  EXPECT_EQ(knob->GetKnobRadius(), 40);
  // With no <size> in the resource, the knob takes its best size for radius 40.
  EXPECT_EQ(knob->GetSize(), wxSize(111, 111)) << "its best size";
  EXPECT_EQ(knob->GetScaleDivision(), 20);
  // 20 divisions are bounded by 21 lines, because both ends of the arc carry a line.
  EXPECT_EQ(knob->GetScaleLines().size(), 21u);
  EXPECT_EQ(knob->GetStep(), 0.5);
  EXPECT_EQ(knob->GetPageStep(), 2.0);
  EXPECT_TRUE(knob->IsKeyboardEnabled());
  EXPECT_TRUE(knob->IsWheelEnabled());
  EXPECT_TRUE(knob->IsFineTurningEnabled());
  EXPECT_EQ(knob->GetDragMode(), Knob::DragMode::Vertical);
  EXPECT_EQ(knob->GetDefaultValue(), 1.5);
  EXPECT_TRUE(knob->IsTouchEnabled());
  EXPECT_TRUE(knob->IsModifierResetEnabled());
  // A knob from XRC has no border unless its style asks for one.
  EXPECT_EQ(knob->GetWindowStyleFlag() & wxBORDER_MASK, wxBORDER_NONE);
  // Turned by a key and by a vertical drag.
  wxKeyEvent key(wxEVT_KEY_DOWN);
  // Up adds one step of 0.5, so 2.5 becomes 3.0. A true return from ProcessEvent means the knob
  // handled the key.
  key.m_keyCode = WXK_UP;
  EXPECT_TRUE(knob->GetEventHandler()->ProcessEvent(key));
  EXPECT_EQ(knob->GetValue(), 3.0);
  // The press starts at the knob's centre (55, 55) in a 111-pixel window.
  gui_test::SendMouse(knob, wxEVT_LEFT_DOWN, 55, 55);
  // Dragging 25 pixels upward in vertical mode turns a tenth of the arc. A tenth of the 10-wide
  // range adds 1, so 3 becomes 4.
  gui_test::SendMouse(knob, wxEVT_MOTION, 55, 55 - 25);  // a tenth of the arc
  EXPECT_NEAR(knob->GetValue(), 4.0, 1e-9);
  // The release ends the drag. Once the queue is delivered, the frame has heard exactly two
  // updates: one from the key and one from the drag.
  gui_test::SendMouse(knob, wxEVT_LEFT_UP, 55, 30);
  gui_test::DeliverQueued();
  EXPECT_EQ(delivered, 2);
  // Its context menu is prepared for a right-click (emptied here, so that
  // it does not show).
  EXPECT_TRUE(knob->IsContextMenuEnabled());
  // Counts the menu events that the right-click raises.
  int prepared = 0;
  // The handler checks that the Reset item is present, then destroys every item. An empty menu
  // does not pop up, so no modal loop can hold up the test.
  frame->Bind(myEVT_KNOB_MENU, [&](KnobEvent& e) {
    ++prepared;
    EXPECT_NE(e.GetMenu()->FindItem(knob->GetMenuItemId(Knob::MenuItem::Reset)),
              nullptr);
    while (e.GetMenu()->GetMenuItemCount() > 0)
      e.GetMenu()->Destroy(e.GetMenu()->FindItemByPosition(0));
  });
  // A context menu event at the knob's centre, in screen coordinates, as a right-click would send
  // it.
  wxContextMenuEvent menu(wxEVT_CONTEXT_MENU, knob->GetId(),
                          knob->ClientToScreen(wxPoint(55, 55)));
  menu.SetEventObject(knob);
  // True means the knob handled the event itself.
  EXPECT_TRUE(knob->HandleWindowEvent(menu));
  EXPECT_EQ(prepared, 1);
  // The streamed message is built only when the check fails. At that point the list is non-empty,
  // so [0] has an element to index.
  EXPECT_TRUE(ErrorsOf("full").empty()) << ErrorsOf("full")[0];
}

// Maps, detents and formats that are set in the resource reach the knob with no report filed.
TEST_F(KnobXrc, MapsDetentsAndFormatsAreRead) {
  Knob* frequency = XRCCTRL(*panel, "frequency", Knob);
  ASSERT_NE(frequency, nullptr);
  EXPECT_EQ(frequency->GetValueMap().kind,
            knob_geometry::ValueMap::Kind::Logarithmic);
  // 632.4555… is √(20 × 20000), the geometric middle of the range. A logarithmic map puts that
  // value at half the arc, which is angle π.
  EXPECT_NEAR(frequency->GetAngle(), M_PI, 1e-12) << "the top of the arc";
  // "%.0f Hz" rounds 632.46 to "632 Hz".
  EXPECT_EQ(frequency->GetValueText(), "632 Hz");
  EXPECT_TRUE(frequency->IsValueTipEnabled());
  // " 1 " is accepted as true despite its spaces.
  EXPECT_TRUE(frequency->IsTextEntryEnabled());
  EXPECT_TRUE(ErrorsOf("frequency").empty()) << ErrorsOf("frequency")[0];
  Knob* gain = XRCCTRL(*panel, "gain", Knob);
  ASSERT_NE(gain, nullptr);
  // A <mid> with no <mapping> produces a power map. It places -12, the given middle, at half the
  // arc, so the angle is π here too.
  EXPECT_EQ(gain->GetValueMap().kind, knob_geometry::ValueMap::Kind::Power);
  EXPECT_NEAR(gain->GetAngle(), M_PI, 1e-12);
  // <interval> is read as the detent spacing of 0.5.
  EXPECT_EQ(gain->GetInterval(), 0.5);
  EXPECT_TRUE(ErrorsOf("gain").empty()) << ErrorsOf("gain")[0];
}

// A knob with nothing but a position takes the test program's defaults for each property. No
// report is filed for it.
TEST_F(KnobXrc, MissingPropertiesTakeTheTestProgramsDefaults) {
  Knob* knob = XRCCTRL(*panel, "bare", Knob);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetValue(), 0.0);
  EXPECT_EQ(knob->GetMinValue(), 0.0);
  EXPECT_EQ(knob->GetMaxValue(), 100.0);
  EXPECT_EQ(knob->GetKnobRadius(), 60);
  EXPECT_EQ(knob->GetScaleDivision(), 10);
  EXPECT_EQ(knob->GetStep(), 1.0);
  EXPECT_EQ(knob->GetPageStep(), 10.0);
  EXPECT_FALSE(knob->IsKeyboardEnabled());
  EXPECT_FALSE(knob->IsWheelEnabled());
  EXPECT_FALSE(knob->IsFineTurningEnabled());
  EXPECT_EQ(knob->GetDragMode(), Knob::DragMode::Circular);
  // No default value is held when <default> is absent.
  EXPECT_FALSE(knob->GetDefaultValue());
  EXPECT_FALSE(knob->IsTouchEnabled());
  EXPECT_FALSE(knob->IsModifierResetEnabled());
  EXPECT_FALSE(knob->IsContextMenuEnabled());
  // Radius 60's best size is 167 pixels square, the same base that the label tests below build on.
  EXPECT_EQ(knob->GetSize(), wxSize(167, 167));
  EXPECT_TRUE(ErrorsOf("bare").empty()) << "a missing property is no error";
}

// Every malformed property is reported by name and replaced by its default. Each one is tried on
// its own object, so that a report can be checked for each.
TEST_F(KnobXrc, MalformedPropertiesAreReportedAndReplaced) {
  Knob* knob = XRCCTRL(*panel, "broken", Knob);
  ASSERT_NE(knob, nullptr);
  // "1,5" is no number in the C locale and "x" is none at all. Both ends fall back to 0 and 100,
  // and "abc" leaves the value at 0.
  EXPECT_EQ(knob->GetMinValue(), 0.0);
  EXPECT_EQ(knob->GetMaxValue(), 100.0);
  EXPECT_EQ(knob->GetValue(), 0.0);
  EXPECT_EQ(knob->GetKnobRadius(), 60);
  EXPECT_EQ(knob->GetScaleDivision(), 10);
  EXPECT_EQ(knob->GetStep(), 1.0);
  EXPECT_EQ(knob->GetPageStep(), 10.0);
  EXPECT_EQ(knob->GetDragMode(), Knob::DragMode::Circular);
  EXPECT_FALSE(knob->GetDefaultValue());
  EXPECT_TRUE(knob->GetValueMap().IsLinear());
  EXPECT_EQ(knob->GetInterval(), 0.0);
  EXPECT_EQ(knob->GetValueFormat(), "%g");
  EXPECT_FALSE(knob->IsValueTipEnabled());
  EXPECT_FALSE(knob->IsTextEntryEnabled());
  EXPECT_FALSE(knob->IsContextMenuEnabled());
  // Each of these property names must appear in some "broken param:" report.
  for (const char* param :
       {"value", "min", "max", "radius", "division", "step", "page", "dragmode",
        "default", "mapping", "mid", "interval", "format", "valuetip",
        "textentry", "touch", "modifierreset", "contextmenu"})
    EXPECT_TRUE(Reported("broken", param)) << param;
  // A logarithmic map over a range from 0: reported, linear kept.
  Knob* linear = XRCCTRL(*panel, "linear-log", Knob);
  // Defaults for value and range apply here, so the minimum is 0 and a logarithmic map cannot be
  // built.
  ASSERT_NE(linear, nullptr);
  EXPECT_TRUE(linear->GetValueMap().IsLinear());
  EXPECT_TRUE(Reported("linear-log", "mapping"));

  // A minimum of 10 above a maximum of 0 is reported against <min>. The range falls back to
  // 0..100.
  Knob* reversed = XRCCTRL(*panel, "reversed", Knob);
  ASSERT_NE(reversed, nullptr);
  EXPECT_EQ(reversed->GetMinValue(), 0.0);
  EXPECT_EQ(reversed->GetMaxValue(), 100.0);
  // The value 5 lies inside the default range, so it is kept.
  EXPECT_EQ(reversed->GetValue(), 5.0);
  EXPECT_EQ(reversed->GetKnobRadius(), 60) << "12.5 is no whole number";
  EXPECT_TRUE(Reported("reversed", "min"));
  EXPECT_TRUE(Reported("reversed", "radius"));
  // Exactly two reports: the value raises none.
  EXPECT_EQ(ErrorsOf("reversed").size(), 2u);
}

// XRCCTRL must yield no knob for a window of another class, and a real knob must pass its check
// silently.
TEST_F(KnobXrc, XrcctrlHandsOutNoOtherControlAsAKnob) {
  // The stock button loads under the stock handler and can be found as a wxButton.
  EXPECT_NE(XRCCTRL(*panel, "button", wxButton), nullptr);
  // The class information that XRCCTRL's cast asks (the cast itself, on a
  // window that is no knob, is a static_cast that UndefinedBehaviorSanitizer
  // rejects).
  wxWindow* button = panel->FindWindow(XRCID("button"));
  ASSERT_NE(button, nullptr);
  // Knob's class information is not in the button's class chain, so the checked cast returns null.
  EXPECT_EQ(wxCheckDynamicCast(button, wxCLASSINFO(Knob)), nullptr);
  // For the knob "full", the same checked cast succeeds.
  EXPECT_NE(
      wxCheckDynamicCast(panel->FindWindow(XRCID("full")), wxCLASSINFO(Knob)),
      nullptr);
  // Counts the toolkit assertions raised while XRCCTRL casts a real knob. None is expected.
  gui_test::AssertCatcher asserts;
  EXPECT_NE(XRCCTRL(*panel, "full", Knob), nullptr);
  EXPECT_EQ(asserts.count(), 0);
}

}  // namespace

namespace {

// Art, origin, accent, style and label on "pan"; "dial" is a second arc knob. "strip" loads four
// frames from the memory file system. "bad" has an unknown art name, a non-numeric origin and zero
// frames. "uneven" has an origin beyond its range and three frames, which the 80-pixel strip does
// not divide evenly.
const char kLooks[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="looks">
    <object class="Knob" name="pan">
      <pos>0,0</pos><min>-1</min><max>1</max><value>0.5</value>
      <art>arc</art><origin>0</origin><accent>#ff8800</accent>
      <style>KNOB_LABEL|KNOB_VALUE_LABEL|KNOB_MIN_MAX_LABELS</style>
      <label>Pan</label>
    </object>
    <object class="Knob" name="dial">
      <pos>300,0</pos><radius>30</radius><art>arc</art>
    </object>
    <object class="Knob" name="strip">
      <pos>200,0</pos>
      <filmstrip frames="4">memory:knob-xrc-strip.png</filmstrip>
    </object>
    <object class="Knob" name="bad">
      <pos>0,200</pos>
      <art>fancy</art><origin>abc</origin>
      <filmstrip frames="0">memory:knob-xrc-strip.png</filmstrip>
    </object>
    <object class="Knob" name="uneven">
      <pos>200,200</pos>
      <origin>500</origin>
      <filmstrip frames="3">memory:knob-xrc-strip.png</filmstrip>
    </object>
  </object>
</resource>)";

TEST(KnobXrcLooks, ArtsOriginsAccentsStylesAndNamesAreRead) {
  // Registers the handler that lets "memory:" paths in the resource resolve to files added below.
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  // Four frames of 20 pixels, read through the toolkit's bitmap handling.
  wxImage strip(20, 80);
  for (int f = 0; f < 4; ++f)
    strip.SetRGB(wxRect(0, 20 * f, 20, 20), static_cast<unsigned char>(60 * f),
                 0, 0);
  // The image is stored as PNG, so the filmstrip is decoded the same way a file on disk would be.
  wxMemoryFSHandler::AddFile("knob-xrc-strip.png", strip, wxBITMAP_TYPE_PNG);
  RecordingResource resource;
  // A null panel means either the document or the panel failed to load.
  wxPanel* panel = ShowPanel(resource, kLooks, "looks", wxSize(500, 500));
  ASSERT_NE(panel, nullptr);
  wxWindow* frame = panel->GetParent();
  // Lets the frame lay out and paint before any sizes are read.
  gui_test::Pump(100);
  // Named after the resource, as every control is.
  auto* pan = dynamic_cast<Knob*>(panel->FindWindow("pan"));
  ASSERT_NE(pan, nullptr);
  // The window name comes from the resource, so a global lookup by name finds the same knob.
  EXPECT_EQ(wxWindow::FindWindowByName("pan"), pan);
  EXPECT_NE(dynamic_cast<KnobArcArt*>(pan->GetArtProvider()), nullptr);
  EXPECT_EQ(pan->GetOrigin(), 0);
  // "#ff8800" parses as red 255, green 136, blue 0.
  EXPECT_EQ(pan->GetAccentColour(), wxColour(255, 136, 0));
  EXPECT_EQ(pan->GetWindowStyleFlag() &
                (KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS),
            KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
  // The three label styles add height beyond the 167-pixel square that radius 60 gives.
  EXPECT_GT(pan->GetSize().y, 167) << "room for the labels";
  // The arc knobs of one handler share their tracks: each art keeps both.
  auto* dial = dynamic_cast<Knob*>(panel->FindWindow("dial"));
  ASSERT_NE(dial, nullptr);
  auto* pan_art = dynamic_cast<KnobArcArt*>(pan->GetArtProvider());
  auto* dial_art = dynamic_cast<KnobArcArt*>(dial->GetArtProvider());
  ASSERT_NE(dial_art, nullptr);
  // The two knobs have distinct art objects.
  EXPECT_NE(pan_art, dial_art);
  // Tracks are counted once both knobs have painted.
  gui_test::WaitFor([&] {
    return gui_test::PaintCount(pan) > 0 && gui_test::PaintCount(dial) > 0;
  });
  // Each art counts the tracks of both arc knobs that the handler made.
  EXPECT_EQ(pan_art->GetTrackCount(), 2u);
  EXPECT_EQ(dial_art->GetTrackCount(), 2u);
  auto* film = dynamic_cast<Knob*>(panel->FindWindow("strip"));
  ASSERT_NE(film, nullptr);
  auto* art = dynamic_cast<KnobFilmstripArt*>(film->GetArtProvider());
  ASSERT_NE(art, nullptr);
  EXPECT_TRUE(art->IsOk());
  EXPECT_EQ(art->GetFrameCount(), 4);
  // A filmstrip knob takes the size of a single frame, 20 by 20, whatever radius is in effect.
  EXPECT_EQ(film->GetSize(), wxSize(20, 20)) << "one frame";
  // Malformed: reported, and the defaults taken.
  auto* bad = dynamic_cast<Knob*>(panel->FindWindow("bad"));
  ASSERT_NE(bad, nullptr);
  // An unknown art name and a zero frame count leave the classic art in place.
  EXPECT_NE(dynamic_cast<KnobClassicArt*>(bad->GetArtProvider()), nullptr);
  EXPECT_EQ(bad->GetOrigin(), 0);
  auto* uneven = dynamic_cast<Knob*>(panel->FindWindow("uneven"));
  ASSERT_NE(uneven, nullptr);
  EXPECT_NE(dynamic_cast<KnobClassicArt*>(uneven->GetArtProvider()), nullptr);
  // An origin of 500 is clamped to the range's maximum, 100.
  EXPECT_EQ(uneven->GetOrigin(), 100) << "brought into the range";
  // Reports are joined into one string, so that each expected prefix can be searched for as a
  // substring.
  std::string all;
  for (const std::string& e : resource.errors) all += e + "\n";
  for (const char* expected : {"bad art:", "bad origin:", "bad filmstrip:",
                               "uneven filmstrip:", "uneven origin:"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  // The well-formed knobs "pan" and "strip" raise no report.
  for (const std::string& e : resource.errors)
    EXPECT_TRUE(e.rfind("pan ", 0) != 0 && e.rfind("strip ", 0) != 0) << e;
  frame->Destroy();
  gui_test::Pump(20);
  wxMemoryFSHandler::RemoveFile("knob-xrc-strip.png");
}

}  // namespace

namespace {

// "lfo" is bipolar at 0.25. "down" is unipolar at -0.5, padded with spaces. "plain" has none.
// "bad-text" has a depth that is no number, "bad-far" a depth of 3, and "bad-switch" a bipolar
// attribute of "yes".
const char kModulations[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="modulations">
    <object class="Knob" name="lfo">
      <pos>0,0</pos><modulation bipolar="1">0.25</modulation>
    </object>
    <object class="Knob" name="down">
      <pos>200,0</pos><modulation> -0.5 </modulation>
    </object>
    <object class="Knob" name="plain">
      <pos>400,0</pos>
    </object>
    <object class="Knob" name="bad-text">
      <pos>0,200</pos><modulation>deep</modulation>
    </object>
    <object class="Knob" name="bad-far">
      <pos>200,200</pos><modulation>3</modulation>
    </object>
    <object class="Knob" name="bad-switch">
      <pos>400,200</pos><modulation bipolar="yes">0.2</modulation>
    </object>
  </object>
</resource>)";

TEST(KnobXrcLooks, ModulationIsReadAndMalformedOnesReported) {
  RecordingResource resource;
  wxPanel* panel =
      ShowPanel(resource, kModulations, "modulations", wxSize(600, 400));
  ASSERT_NE(panel, nullptr);
  // Returns null for a name that finds no window, or one that is no knob; the ASSERT in the loop
  // catches that.
  const auto knob = [&](const char* name) {
    return dynamic_cast<Knob*>(panel->FindWindow(name));
  };
  // The state each knob must show after loading: whether it holds a modulation, its depth, and
  // whether it is bipolar.
  struct Case {
    const char* name;
    bool has;
    double depth;
    bool bipolar;
  };
  // "bad-far" keeps a modulation, clamped to depth 1. "bad-switch" keeps its depth but is
  // unipolar. "bad-text" holds no modulation at all.
  const Case cases[] = {
      {"lfo", true, 0.25, true},   {"down", true, -0.5, false},
      {"plain", false, 0, false},  {"bad-text", false, 0, false},
      {"bad-far", true, 1, false}, {"bad-switch", true, 0.2, false},
  };
  for (const Case& c : cases) {
    // Failures name the knob they concern.
    SCOPED_TRACE(c.name);
    Knob* k = knob(c.name);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->HasModulation(), c.has);
    EXPECT_EQ(k->GetModulationDepth(), c.depth);
    EXPECT_EQ(k->IsModulationBipolar(), c.bipolar);
  }
  // The ring's room: the classic knob grows beyond its plain square.
  EXPECT_GT(knob("lfo")->GetSize().x, knob("plain")->GetSize().x);
  std::string all;
  for (const std::string& e : resource.errors) all += e + "\n";
  for (const char* expected : {"bad-text modulation:", "bad-far modulation:",
                               "bad-switch modulation:"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected << "\n" << all;
  // Each report comes from a "bad-" knob, so the well-formed ones raised none.
  for (const std::string& e : resource.errors)
    EXPECT_TRUE(e.rfind("bad-", 0) == 0) << e;
  // The frame is the panel's parent, as ShowPanel made it.
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
}

}  // namespace

namespace {

// Arcs are given in degrees; spaces around the numbers are allowed. "phase" spans a full turn and
// wraps. The "bad-" knobs carry an empty arc, one wider than a turn, a single number, a reversed
// pair, and a pair that is no number. Two of them also carry a zero or fractional sensitivity, and
// one a wrap of "yes".
const char kSweeps[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="sweeps">
    <object class="Knob" name="gain">
      <pos>0,0</pos><arc> 45 , 315 </arc>
      <dragmode>horizontal</dragmode><sensitivity>100</sensitivity>
    </object>
    <object class="Knob" name="phase">
      <pos>200,0</pos><arc>0,360</arc><wrap>1</wrap><dragmode>both</dragmode>
    </object>
    <object class="Knob" name="plain">
      <pos>0,200</pos>
    </object>
    <object class="Knob" name="bad-empty">
      <pos>200,200</pos><arc>90,90</arc><wrap>yes</wrap>
      <sensitivity>0</sensitivity>
    </object>
    <object class="Knob" name="bad-wide">
      <pos>400,0</pos><arc>0,361</arc><sensitivity>2.5</sensitivity>
    </object>
    <object class="Knob" name="bad-text">
      <pos>400,200</pos><arc>45</arc>
    </object>
    <object class="Knob" name="bad-reversed">
      <pos>600,0</pos><arc>315,45</arc>
    </object>
    <object class="Knob" name="bad-nan">
      <pos>600,200</pos><arc>nan,inf</arc>
    </object>
  </object>
</resource>)";

TEST(KnobXrcSweeps, SweepsWrapAndLinearDragsAreReadAndMalformedOnesReported) {
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, kSweeps, "sweeps", wxSize(800, 500));
  ASSERT_NE(panel, nullptr);
  wxWindow* frame = panel->GetParent();
  const auto knob = [&](const char* name) {
    Knob* k = XRCCTRL(*panel, name, Knob);
    EXPECT_NE(k, nullptr) << name;
    return k;
  };
  // Written out, so the checks do not depend on M_PI being defined.
  constexpr double kPi = 3.141592653589793;
  Knob* gain = knob("gain");
  ASSERT_TRUE(gain);
  // 45 degrees is π/4 and 315 degrees is 7π/4.
  EXPECT_DOUBLE_EQ(gain->GetMinAngle(), kPi / 4);
  EXPECT_DOUBLE_EQ(gain->GetMaxAngle(), 7 * kPi / 4);
  EXPECT_EQ(gain->GetDragMode(), Knob::DragMode::Horizontal);
  // <sensitivity> is read as the whole number 100.
  EXPECT_EQ(gain->GetDragSensitivity(), 100);
  EXPECT_FALSE(gain->IsWrapping());
  Knob* phase = knob("phase");
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->GetMinAngle(), 0);
  EXPECT_DOUBLE_EQ(phase->GetMaxAngle(), 2 * kPi);
  EXPECT_TRUE(phase->IsWrapping());
  EXPECT_EQ(phase->GetDragMode(), Knob::DragMode::HorizontalVertical);
  // On a full circle the line for 360 degrees coincides with the line at 0 degrees. Ten divisions
  // therefore give 10 lines, not 11.
  EXPECT_EQ(phase->GetScaleLines().size(), 10u);  // none drawn twice
  Knob* plain = knob("plain");
  ASSERT_TRUE(plain);
  // Without <arc> or <sensitivity>, the knob takes knob_geometry's defaults. The malformed knobs
  // must match these.
  EXPECT_EQ(plain->GetMinAngle(), knob_geometry::kMinAngle);
  EXPECT_EQ(plain->GetDragSensitivity(), knob_geometry::kVerticalTravel);
  // Each malformed one: reported, and the default kept.
  for (const char* name :
       {"bad-empty", "bad-wide", "bad-text", "bad-reversed", "bad-nan"}) {
    Knob* bad = knob(name);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->GetMinAngle(), knob_geometry::kMinAngle) << name;
    EXPECT_EQ(bad->GetMaxAngle(), knob_geometry::kMaxAngle) << name;
    EXPECT_EQ(bad->GetDragSensitivity(), knob_geometry::kVerticalTravel);
    EXPECT_FALSE(bad->IsWrapping());
  }
  // Eight reports: "bad-empty" raises three (arc, wrap, sensitivity), "bad-wide" two, and each
  // remaining knob one for its arc.
  std::vector<std::string> expected = {
      "bad-empty arc",    "bad-empty wrap",       "bad-empty sensitivity",
      "bad-wide arc",     "bad-wide sensitivity", "bad-text arc",
      "bad-reversed arc", "bad-nan arc"};
  for (const std::string& e : expected) {
    bool found = false;
    for (const std::string& r : resource.errors)
      found = found || r.rfind(e + ":", 0) == 0;
    EXPECT_TRUE(found) << e;
  }
  // The counts must agree, so every report is one of those expected and none is raised twice.
  EXPECT_EQ(resource.errors.size(), expected.size());
  frame->Destroy();
  gui_test::Pump(20);
}

// A step or a page that is no number is reported and leaves its stepping
// as it was: a logarithmic knob still steps by parts of its arc.
const char kBadSteps[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="steps">
    <object class="Knob" name="bad-step">
      <pos>0,0</pos><keyboard>1</keyboard>
      <min>20</min><max>20000</max><value>632.4555320336759</value>
      <mapping>log</mapping><step>abc</step>
    </object>
    <object class="Knob" name="bad-page">
      <pos>200,0</pos><keyboard>1</keyboard>
      <min>20</min><max>20000</max><value>632.4555320336759</value>
      <mapping>log</mapping><step>2</step><page>abc</page>
    </object>
  </object>
</resource>)";

// A malformed step or page is reported, and the knob's own stepping stays in force.
TEST(KnobXrcSteps, AStepThatIsNoNumberIsReportedAndChangesNothing) {
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, kBadSteps, "steps", wxSize(500, 300));
  ASSERT_NE(panel, nullptr);
  // Sends a key-down with the given code to the knob's event handler and returns the value that
  // results.
  const auto press = [](Knob* knob, int code) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetEventObject(knob);
    knob->GetEventHandler()->ProcessEvent(e);
    return knob->GetValue();
  };
  // top = √400000 ≈ 632.456, the geometric middle that the logarithmic map places at half the arc.
  const double top = std::sqrt(20.0 * 20000);
  Knob* bad_step = XRCCTRL(*panel, "bad-step", Knob);
  ASSERT_NE(bad_step, nullptr);
  // The map's own step is a hundredth of the arc, taking the fraction from 0.50 to 0.51. Since
  // 20000 / 20 = 1000, the value is 20 × 1000^0.51 ≈ 677.69.
  EXPECT_NEAR(press(bad_step, WXK_UP), 20 * std::pow(1000.0, 0.51), 1e-9)
      << "a hundredth of the arc";
  Knob* bad_page = XRCCTRL(*panel, "bad-page", Knob);
  ASSERT_NE(bad_page, nullptr);
  // The well-formed <step> of 2 is used, and Up adds it to the value: top + 2 ≈ 634.456.
  EXPECT_NEAR(press(bad_page, WXK_UP), top + 2, 1e-9) << "the step is taken";
  // Returns to the middle, so the page key starts from half the arc.
  bad_page->ChangeValue(top);
  // The page falls back to a tenth of the arc: 20 × 1000^0.6 ≈ 1261.9.
  EXPECT_NEAR(press(bad_page, WXK_PAGEUP), 20 * std::pow(1000.0, 0.6), 1e-9)
      << "a tenth of the arc";
  // One report each, which claims no value was used.
  ASSERT_EQ(resource.errors.size(), 2u);
  EXPECT_EQ(resource.errors[0].rfind("bad-step step:", 0), 0u)
      << resource.errors[0];
  EXPECT_EQ(resource.errors[1].rfind("bad-page page:", 0), 0u)
      << resource.errors[1];
  // No report may say a value was used.
  for (const std::string& e : resource.errors)
    EXPECT_EQ(e.find("used"), std::string::npos) << e;
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
}

}  // namespace

namespace {

// The lines of `file` (under the source tree) from the first that is
// `first` after `prefix` to the next that is `last` after it, without the
// prefix: an example exactly as the documentation shows it.
std::string Example(const char* file, const std::string& prefix,
                    const std::string& first, const std::string& last) {
  // The path is relative to the source tree. A missing file reads as empty and leads to an empty
  // result.
  std::ifstream in(std::string(KNOB_SOURCE_DIR) + "/" + file);
  std::string line, text;
  bool inside = false;
  while (std::getline(in, line)) {
    // The block starts only at a line that is exactly the prefix followed by `first`.
    if (!inside && line == prefix + first) inside = true;
    if (!inside) continue;
    // A line without the prefix ends the block. Reaching the break before `last` yields the empty
    // string, as does never finding `first`.
    if (line.rfind(prefix, 0) != 0) break;
    text += line.substr(prefix.size()) + "\n";
    // The closing line is kept, and the text is returned as soon as it is read.
    if (line == prefix + last) return text;
  }
  return std::string();
}

// Wraps `objects` in a resource whose root panel is named "panel", the name that callers pass to
// ShowPanel.
std::string InPanel(const std::string& objects) {
  return "<?xml version=\"1.0\"?>\n"
         "<resource xmlns=\"http://www.wxwidgets.org/wxxrc\" "
         "version=\"2.5.3.0\">\n<object class=\"wxPanel\" name=\"panel\">\n" +
         objects + "</object>\n</resource>\n";
}

// The band of the label's line (KNOB_LABEL, drawn above the value's line)
// in `knob`'s client coordinates.
wxRect LabelBand(const Knob* knob) {
  // The value line's box comes from the art's layout. The label's line is one line height tall,
  // directly above it, and spans the full width.
  const KnobPaint paint = knob->GetPaint();
  const wxRect value = KnobArt::ValueLabelBox(paint);
  const int h = paint.line_height;
  return wxRect(0, value.y - h, paint.rect.width, h);
}

int InkIn(Knob* knob, const wxRect& band) {
  // The screen grab is taken in device pixels, so both position and size are multiplied by the
  // window's content scale.
  const double scale = knob->GetContentScaleFactor();
  const wxImage image = gui_test::GrabScreen(wxRect(
      knob->ClientToScreen(band.GetTopLeft()) * scale, band.GetSize() * scale));
  int ink = 0;
  // Every pixel that gui_test::Ink accepts counts as one.
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      ink += gui_test::Ink(image, x, y) ? 1 : 0;
  return ink;
}

// The examples of the header and of the README, loaded exactly as they
// stand: no error, the label given, and the label's line drawn.
TEST(KnobXrcExamples, TheDocumentedExamplesLoadCleanlyAsTheyStand) {
  // A file under the source tree, and the indentation its example carries there.
  struct Doc {
    const char* file;
    const char* prefix;
  };
  for (const Doc& doc :
       {Doc{"src/knob_xrc.h", "//     "}, Doc{"README.md", "    "}}) {
    SCOPED_TRACE(doc.file);
    // From the "volume" object's opening line to the first closing "</object>" line after it.
    const std::string example =
        Example(doc.file, doc.prefix, "<object class=\"Knob\" name=\"volume\">",
                "</object>");
    // An empty result means the example is no longer found in the form this test expects.
    ASSERT_FALSE(example.empty());
    const std::string xrc = InPanel(example);
    RecordingResource resource;
    wxPanel* panel =
        ShowPanel(resource, xrc.c_str(), "panel", wxSize(400, 400));
    ASSERT_NE(panel, nullptr);
    Knob* knob = XRCCTRL(*panel, "volume", Knob);
    ASSERT_NE(knob, nullptr);
    // Any report at all fails the test, since a documented example must load cleanly.
    for (const std::string& e : resource.errors) ADD_FAILURE() << e;
    EXPECT_EQ(knob->GetLabel(), "Volume");
    EXPECT_EQ(knob->GetValue(), 2.5);
    EXPECT_TRUE(knob->IsKeyboardEnabled());
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    gui_test::Pump(100);
    // More than 20 inked pixels in the band show that the label line was drawn.
    EXPECT_GT(InkIn(knob, LabelBand(knob)), 20) << "the label's line shows";
    panel->GetParent()->Destroy();
    gui_test::Pump(20);
  }
}

// "volume" carries every standard window property. "off" is disabled and hidden. "big" has all
// three label styles with a 20-point font.
const char kDressed[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="dressed">
    <object class="Knob" name="volume">
      <pos>0,0</pos><style>KNOB_LABEL|KNOB_VALUE_LABEL</style>
      <label>Vol_ume &amp;&amp; more</label><tooltip>Turn me</tooltip>
      <font><size>15</size><weight>bold</weight></font>
      <fg>#102030</fg><bg>#f0e0d0</bg><help>What it does</help>
    </object>
    <object class="Knob" name="off">
      <pos>200,0</pos><enabled>0</enabled><hidden>1</hidden>
      <label>Off</label>
    </object>
    <object class="Knob" name="big">
      <pos>0,250</pos><style>KNOB_LABEL|KNOB_VALUE_LABEL|KNOB_MIN_MAX_LABELS</style>
      <label>Volume</label><font><size>20</size></font>
    </object>
  </object>
</resource>)";

// Every window property a stock control takes from XRC reaches the knob.
TEST(KnobXrcWindow, StandardPropertiesReachTheKnob) {
  // A help provider must be installed for help text to be stored. The one it replaces is kept, to
  // be restored at the end.
  wxHelpProvider* previous = wxHelpProvider::Set(new wxSimpleHelpProvider);
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, kDressed, "dressed", wxSize(600, 600));
  ASSERT_NE(panel, nullptr);
  // Each report, if any, fails the test.
  for (const std::string& e : resource.errors) ADD_FAILURE() << e;
  Knob* volume = XRCCTRL(*panel, "volume", Knob);
  ASSERT_NE(volume, nullptr);
  // As a label control shows it: "_" marks a mnemonic, which a knob has
  // none of.
  EXPECT_EQ(volume->GetLabel(), "Volume & more");
  // <tooltip> sets the tooltip text.
  EXPECT_EQ(volume->GetToolTipText(), "Turn me");
  EXPECT_EQ(volume->GetFont().GetPointSize(), 15);
  EXPECT_EQ(volume->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  // "#102030" parses as 0x10, 0x20, 0x30.
  EXPECT_EQ(volume->GetForegroundColour(), wxColour(0x10, 0x20, 0x30));
  EXPECT_EQ(volume->GetBackgroundColour(), wxColour(0xf0, 0xe0, 0xd0));
  EXPECT_EQ(volume->GetHelpText(), "What it does");
  Knob* off = XRCCTRL(*panel, "off", Knob);
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->IsEnabled());
  // <hidden> leaves the knob unshown even though its frame is shown.
  EXPECT_FALSE(off->IsShown());
  EXPECT_EQ(off->GetLabel(), "Off");
  // Placed by <pos>: the size holds the labels in the resource's font.
  Knob* big = XRCCTRL(*panel, "big", Knob);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->GetFont().GetPointSize(), 20);
  // The size placed by <pos> is the best size computed in the resource's font. It must at least
  // hold the 167-pixel square plus the room the labels take.
  EXPECT_EQ(big->GetSize(), big->GetBestSize());
  EXPECT_GE(big->GetSize().y,
            167 + KnobArt::LabelSpace(big->GetWindowStyleFlag(),
                                      big->GetCharHeight()));
  ASSERT_TRUE(gui_test::WaitFor([&] { return gui_test::PaintCount(big) > 0; }));
  gui_test::Pump(100);
  // The disc stands whole in the window: its outline at the top.
  const KnobPaint paint = big->GetPaint();
  // The top of the disc, at centre minus radius, lies inside the window.
  EXPECT_GE(paint.centre.y - paint.radius, 0);
  EXPECT_GT(InkIn(big, LabelBand(big)), 20) << "the label's line shows";
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
  // Set returns the provider it replaces, here the simple one made above. That one is deleted, and
  // the previous provider is restored.
  delete wxHelpProvider::Set(previous);
}

// "markup" has a label holding an element and a font of -5 points. "lines" has a two-line label
// and a font size that is no number. "step" has a step that is no number on a logarithmic knob.
// "tiny" and "huge" have fonts of 1 and 200 points. "log-mid" and "linear-mid" pair a <mapping>
// with a <mid>.
const char kMalformed[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="malformed">
    <object class="Knob" name="markup">
      <pos>0,0</pos><label><b>Vol</b>ume</label>
      <font><size>-5</size></font>
    </object>
    <object class="Knob" name="lines">
      <pos>200,0</pos><style>KNOB_LABEL</style>
      <label>Two\nlines</label><font><size>nan</size></font>
    </object>
    <object class="Knob" name="step">
      <pos>400,0</pos><min>20</min><max>20000</max>
      <value>632.4555320336759</value><mapping>log</mapping>
      <step>abc</step><keyboard>1</keyboard>
    </object>
    <object class="Knob" name="tiny">
      <pos>0,200</pos><style>KNOB_LABEL|KNOB_VALUE_LABEL</style>
      <label>Tiny</label><font><size>1</size></font>
    </object>
    <object class="Knob" name="huge">
      <pos>200,200</pos><style>KNOB_LABEL|KNOB_VALUE_LABEL</style>
      <label>Huge</label><font><size>200</size></font>
    </object>
    <object class="Knob" name="log-mid">
      <pos>0,400</pos><min>20</min><max>20000</max>
      <mapping>log</mapping><mid>1000</mid>
    </object>
    <object class="Knob" name="linear-mid">
      <pos>200,400</pos><mapping>linear</mapping><mid>20</mid>
    </object>
  </object>
</resource>)";

// Malformed labels, fonts and steps, fonts at the ends of what people
// use, and map properties that contradict each other: each reported, with
// what was used instead, and no toolkit assertion.
TEST(KnobXrcWindow, MalformedLabelsFontsStepsAndMapsAreReported) {
  // Counts the toolkit assertions raised during the whole load.
  gui_test::AssertCatcher asserts;
  RecordingResource resource;
  wxPanel* panel =
      ShowPanel(resource, kMalformed, "malformed", wxSize(800, 800));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(asserts.count(), 0) << asserts.last_message();
  // Returns the last report beginning with `start`, or an empty string if there is none.
  const auto said = [&](const std::string& start) {
    std::string found;
    for (const std::string& e : resource.errors)
      if (e.rfind(start, 0) == 0) found = e;
    return found;
  };
  const auto knob = [&](const char* name) {
    Knob* k = XRCCTRL(*panel, name, Knob);
    EXPECT_NE(k, nullptr) << name;
    return k;
  };
  Knob* markup = knob("markup");
  ASSERT_TRUE(markup);
  EXPECT_NE(said("markup label:"), "");
  // A label holding markup is reported and dropped entirely.
  EXPECT_EQ(markup->GetLabel(), "");
  EXPECT_NE(said("markup font:"), "");
  // A malformed size drops the whole <font>, so the knob keeps its parent's font.
  EXPECT_EQ(markup->GetFont(), panel->GetFont()) << "the font is not used";
  Knob* lines = knob("lines");
  ASSERT_TRUE(lines);
  EXPECT_NE(said("lines label:"), "");
  // The line break is replaced by a space, so the label becomes one line.
  EXPECT_EQ(lines->GetLabel(), "Two lines") << "one line";
  EXPECT_NE(said("lines font:"), "");
  // A malformed step leaves the map's own steps: a hundredth of the arc.
  Knob* step = knob("step");
  ASSERT_TRUE(step);
  const std::string why = said("step step:");
  // The report says the step is left unchanged.
  EXPECT_NE(why.find("unchanged"), std::string::npos) << why;
  wxKeyEvent up(wxEVT_KEY_DOWN);
  up.m_keyCode = WXK_UP;
  step->GetEventHandler()->ProcessEvent(up);
  // As on the "bad-step" knob above: a hundredth of the arc from the middle gives 20 × 1000^0.51 ≈
  // 677.688.
  EXPECT_NEAR(step->GetValue(), 677.688, 1e-3);
  // Fonts of 1 and 200 points: the size holds the labels.
  for (const char* name : {"tiny", "huge"}) {
    Knob* k = knob(name);
    ASSERT_TRUE(k);
    // At either extreme of font size, the knob takes its best size.
    EXPECT_EQ(k->GetSize(), k->GetBestSize()) << name;
    // The prefix is the name plus a space, so no report for the object is expected.
    EXPECT_TRUE(said(std::string(name) + " ").empty()) << said(name);
  }
  // More than 567 pixels, the 167-pixel square plus 400.
  EXPECT_GT(knob("huge")->GetSize().y, 167 + 2 * 200);
  // Two map properties that contradict each other: reported, <mapping>
  // kept.
  Knob* log_mid = knob("log-mid");
  ASSERT_TRUE(log_mid);
  // A <mid> contradicts a logarithmic <mapping>: it is reported and the logarithmic map is kept.
  EXPECT_NE(said("log-mid mid:"), "");
  EXPECT_EQ(log_mid->GetValueMap().kind,
            knob_geometry::ValueMap::Kind::Logarithmic);
  Knob* linear_mid = knob("linear-mid");
  ASSERT_TRUE(linear_mid);
  // An explicit linear <mapping> also wins over <mid>.
  EXPECT_NE(said("linear-mid mid:"), "");
  EXPECT_TRUE(linear_mid->GetValueMap().IsLinear());
  EXPECT_EQ(asserts.count(), 0) << asserts.last_message();
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
}

// Run with GDK_SCALE=2 too (its own CTest entry): "knob@2x.png" beside
// "knob.png" gives the frames at scale 2, as KnobFilmstripArt::FromFile
// finds it; a sibling of the wrong size is reported.
TEST(KnobXrcWindow, TheInverseStyleTurnsTheScaleAround) {
  // Two knobs on 0..10 at the value 2. They share the default arc and differ only in KNOB_INVERSE.
  static const char xrc[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="inverse">
    <object class="Knob" name="knob">
      <style>KNOB_INVERSE|KNOB_MIN_MAX_LABELS</style>
      <min>0</min><max>10</max><value>2</value>
    </object>
    <object class="Knob" name="plain">
      <pos>200,0</pos><min>0</min><max>10</max><value>2</value>
    </object>
  </object>
</resource>)";
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, xrc, "inverse", wxSize(400, 300));
  ASSERT_NE(panel, nullptr);
  for (const std::string& e : resource.errors) ADD_FAILURE() << e;
  Knob* knob = XRCCTRL(*panel, "knob", Knob);
  Knob* plain = XRCCTRL(*panel, "plain", Knob);
  ASSERT_NE(knob, nullptr);
  ASSERT_NE(plain, nullptr);
  // Both style names are read from the <style> list.
  EXPECT_TRUE(knob->GetWindowStyleFlag() & KNOB_INVERSE);
  EXPECT_TRUE(knob->GetWindowStyleFlag() & KNOB_MIN_MAX_LABELS);
  EXPECT_FALSE(plain->GetWindowStyleFlag() & KNOB_INVERSE);
  // 2 of 0..10 stands a fifth of the arc from its end, the plain knob's a
  // fifth from its start.
  EXPECT_NEAR(knob->GetAngle() - knob->GetMinAngle(),
              knob->GetMaxAngle() - plain->GetAngle(), 1e-9);
  // On the inverse knob, the label at the start of the arc shows the maximum and the label at the
  // end shows the minimum.
  EXPECT_EQ(knob->GetPaint().min_text, "10");
  EXPECT_EQ(knob->GetPaint().max_text, "0");
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
}

TEST(KnobXrcLooks, TheFilmstripFindsItsTwiceSizeSibling) {
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  // A strip `side` pixels wide holding five square frames. Their red levels are f × 255 / 4, which
  // gives 0, 63, 127, 191 and 255. Blue is 90 throughout, and green carries `tag`, which tells the
  // 1x strip (10) from the 2x strip (20).
  const auto strip = [](int side, unsigned char tag) {
    wxImage image(side, 5 * side);
    for (int f = 0; f < 5; ++f)
      image.SetRGB(wxRect(0, f * side, side, side),
                   static_cast<unsigned char>(f * 255 / 4), tag, 90);
    return image;
  };
  wxMemoryFSHandler::AddFile("knob-xrc-2x.png", strip(30, 10),
                             wxBITMAP_TYPE_PNG);
  // The "@2x" sibling has frames of 60 pixels, twice the base's 30.
  wxMemoryFSHandler::AddFile("knob-xrc-2x@2x.png", strip(60, 20),
                             wxBITMAP_TYPE_PNG);
  wxMemoryFSHandler::AddFile("knob-xrc-odd.png", strip(30, 10),
                             wxBITMAP_TYPE_PNG);
  // This sibling's 50-pixel frames are not twice 30, so it is of the wrong size.
  wxMemoryFSHandler::AddFile("knob-xrc-odd@2x.png", strip(50, 20),
                             wxBITMAP_TYPE_PNG);
  // The value 75 of the default 0..100 range maps to frame 75 / 100 × 4 = 3 of frames 0 to 4.
  const std::string xrc = InPanel(
      "<object class=\"Knob\" name=\"two\"><pos>0,0</pos><value>75</value>"
      "<filmstrip frames=\"5\">memory:knob-xrc-2x.png</filmstrip></object>"
      "<object class=\"Knob\" name=\"odd\"><pos>100,0</pos>"
      "<filmstrip frames=\"5\">memory:knob-xrc-odd.png</filmstrip></object>");
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, xrc.c_str(), "panel", wxSize(300, 300));
  ASSERT_NE(panel, nullptr);
  Knob* two = XRCCTRL(*panel, "two", Knob);
  ASSERT_NE(two, nullptr);
  // The window takes the size of one 1x frame, whatever the display's scale.
  EXPECT_EQ(two->GetSize(), wxSize(30, 30)) << "one 1x frame";
  ASSERT_TRUE(gui_test::WaitFor([&] { return gui_test::PaintCount(two) > 0; }));
  gui_test::Pump(100);
  // At scale 1 the device pixel and the logical pixel coincide. At scale 2 the grab covers 60 by
  // 60.
  const double scale = two->GetContentScaleFactor();
  const wxImage shown = gui_test::GrabScreen(wxRect(
      two->ClientToScreen(wxPoint(0, 0)) * scale, wxSize(30, 30) * scale));
  // The centre of the frame, in device pixels.
  const int middle = static_cast<int>(15 * scale);
  // Green tells which strip was drawn: the 2x sibling at scale 2 or more, the base strip
  // otherwise.
  EXPECT_EQ(shown.GetGreen(middle, middle), scale >= 2 ? 20 : 10)
      << "scale " << scale;
  // Red 3 × 255 / 4 = 191 identifies frame 3 in both strips.
  EXPECT_EQ(shown.GetRed(middle, middle), 3 * 255 / 4) << "frame 3";
  // Sharp: the corner's device pixel is the 2x frame's own.
  if (scale >= 2) {
    EXPECT_EQ(shown.GetGreen(0, 0), 20);
  }
  std::string all;
  for (const std::string& e : resource.errors) all += e + "\n";
  // The well-formed pair raises no report.
  EXPECT_EQ(all.find("two "), std::string::npos) << all;
  EXPECT_NE(all.find("odd filmstrip:"), std::string::npos) << all;
  Knob* odd = XRCCTRL(*panel, "odd", Knob);
  ASSERT_NE(odd, nullptr);
  // A sibling of the wrong size refuses the whole filmstrip, not just the 2x frames, and the knob
  // stays classic.
  EXPECT_NE(dynamic_cast<KnobClassicArt*>(odd->GetArtProvider()), nullptr);
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
  // The files are removed, so they do not linger in the memory file system for later tests.
  for (const char* name : {"knob-xrc-2x.png", "knob-xrc-2x@2x.png",
                           "knob-xrc-odd.png", "knob-xrc-odd@2x.png"})
    wxMemoryFSHandler::RemoveFile(name);
}

// The road through XRC refuses a PNG by its header as FromFile does: each
// bad file reported, the knob left classic, the process no bigger.
TEST(KnobXrcLooks, AFilmstripIsRefusedFromItsPngHeader) {
  // Each case installs raw bytes as a PNG, loads a filmstrip from them, and expects a report
  // containing `says`.
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  struct Case {
    const char* file;
    std::string bytes;
    const char* says;
  };
  // For the first four cases the report must say "beyond 16384", for the empty one "0 x 0", and
  // for the last two "cannot be read".
  const std::vector<Case> cases = {
      {"knob-xrc-huge.png", test_png::Png(16385, 16385, 16385), "beyond 16384"},
      {"knob-xrc-tall.png", test_png::Png(1, 16385, 16385), "beyond 16384"},
      {"knob-xrc-wide.png", test_png::Png(16385, 1, 1), "beyond 16384"},
      {"knob-xrc-vast.png", test_png::Png(65535, 65535, 1), "beyond 16384"},
      {"knob-xrc-empty.png", test_png::Png(0, 0, 0), "0 x 0"},
      {"knob-xrc-header.png", test_png::Png(16, 64, 0, true), "cannot be read"},
      {"knob-xrc-lying.png", test_png::Png(16, 64, 8), "cannot be read"}};
  {
    // The first frame of the process costs the toolkit memory of its own:
    // paid before anything is measured.
    RecordingResource resource;
    // A knob loaded and destroyed before any case, so the first case's measurement does not
    // include that cost.
    wxPanel* panel = ShowPanel(
        resource, InPanel("<object class=\"Knob\" name=\"k\"/>").c_str(),
        "panel", wxSize(300, 300));
    ASSERT_NE(panel, nullptr);
    gui_test::Pump(50);
    panel->GetParent()->Destroy();
    gui_test::Pump(20);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Raw bytes with an explicit MIME type, since they are no wxImage that AddFile could encode.
    wxMemoryFSHandler::AddFileWithMimeType(c.file, c.bytes.data(),
                                           c.bytes.size(), "image/png");
    const std::string xrc =
        InPanel(std::string("<object class=\"Knob\" name=\"strip\">"
                            "<filmstrip frames=\"4\">memory:") +
                c.file + "</filmstrip></object>");
    RecordingResource resource;
    gui_test::AssertCatcher asserts;
    wxLogNull quiet;  // the toolkit's own log of a damaged image, if any
    // The peak is reset just before loading, so the peak read afterwards reflects only this load.
    gui_test::ResetPeakResident();
    const long before = gui_test::PeakResidentKiB();
    wxPanel* panel =
        ShowPanel(resource, xrc.c_str(), "panel", wxSize(300, 300));
    const long peak = gui_test::PeakResidentKiB();
    ASSERT_NE(panel, nullptr);
    // A reading of 0 or less means the peak could not be measured, and the memory check is
    // skipped.
    if (before > 0) {
      // The peak may grow by less than 4096 KiB while a refused strip is loading.
      EXPECT_LT(peak - before, 4096) << "KiB grown";
    }
    Knob* knob = XRCCTRL(*panel, "strip", Knob);
    ASSERT_NE(knob, nullptr);
    // A refused strip leaves the classic art in place.
    EXPECT_NE(dynamic_cast<KnobClassicArt*>(knob->GetArtProvider()), nullptr);
    std::string all;
    for (const std::string& e : resource.errors) all += e + "\n";
    EXPECT_NE(all.find("strip filmstrip:"), std::string::npos) << all;
    EXPECT_NE(all.find(c.says), std::string::npos) << all;
    // No toolkit assertion may fire, even for the images that cannot be read.
    EXPECT_EQ(asserts.count(), 0) << asserts.last_message();
    panel->GetParent()->Destroy();
    gui_test::Pump(20);
    wxMemoryFSHandler::RemoveFile(c.file);
  }
}

}  // namespace

namespace {

// A channel strip of eight keyboard knobs in a row, the fifth a filmstrip
// smaller than the others.
const char kStrip[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="strip">
    <object class="wxBoxSizer">
      <orient>wxHORIZONTAL</orient>
      <object class="sizeritem"><object class="Knob" name="k1">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k2">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k3">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k4">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k5">
        <radius>30</radius><keyboard>1</keyboard>
        <filmstrip frames="4">memory:knob-xrc-channel.png</filmstrip>
      </object></object>
      <object class="sizeritem"><object class="Knob" name="k6">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k7">
        <radius>30</radius><keyboard>1</keyboard></object></object>
      <object class="sizeritem"><object class="Knob" name="k8">
        <radius>30</radius><keyboard>1</keyboard></object></object>
    </object>
  </object>
</resource>)";

// The art a knob uses must not change focus order. Tab has to follow the order of the sizer items.
TEST(KnobXrcFocus, FocusAndTabFollowTheResourcesOrderWhateverTheArt) {
  wxFileSystem::AddHandler(new wxMemoryFSHandler);
  // A single colour fills all four 20-pixel frames; only the strip's presence matters here.
  wxImage strip(20, 80);
  strip.SetRGB(wxRect(0, 0, 20, 80), 200, 90, 90);
  wxMemoryFSHandler::AddFile("knob-xrc-channel.png", strip, wxBITMAP_TYPE_PNG);
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, kStrip, "strip", wxSize(900, 300));
  ASSERT_NE(panel, nullptr);
  // Every knob loads without a report.
  EXPECT_TRUE(resource.errors.empty());
  std::vector<Knob*> knobs;
  for (const char* name : {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8"})
    knobs.push_back(XRCCTRL(*panel, name, Knob));
  // k5 holds the filmstrip art while the others keep the classic art.
  ASSERT_NE(dynamic_cast<KnobFilmstripArt*>(knobs[4]->GetArtProvider()),
            nullptr);
  // Where the focus stands when the frame shows, then after each real Tab.
  const std::vector<int> order = gui_test::FocusOrder(
      panel, std::vector<wxWindow*>(knobs.begin(), knobs.end()),
      wxPoint(450, 250), 8);
  // Positions follow k1 through k8; the Tab after k8 returns to k1.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
  panel->GetParent()->Destroy();
  // Destroying the frame before the file is removed.
  gui_test::Pump(20);
  wxMemoryFSHandler::RemoveFile("knob-xrc-channel.png");
}

}  // namespace

// Scale numbers from a resource: the list in the C locale, in the format
// of its attribute or the knob's; a malformed list or format reported.
const char kScales[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="scales">
    <object class="Knob" name="freq">
      <pos>0,0</pos><min>20</min><max>20000</max><radius>70</radius>
      <mapping>log</mapping>
      <scalelabels>20,100,1000,10000,20000</scalelabels>
    </object>
    <object class="Knob" name="hz">
      <pos>260,0</pos><min>20</min><max>20000</max><format>%.0f Hz</format>
      <scalelabels format="%.1fk"> 20 , 20000 </scalelabels>
    </object>
    <object class="Knob" name="bad-text">
      <pos>0,260</pos><scalelabels>20,abc</scalelabels>
    </object>
    <object class="Knob" name="bad-empty">
      <pos>200,260</pos><scalelabels></scalelabels>
    </object>
    <object class="Knob" name="bad-format">
      <pos>400,260</pos><format>%.0f dB</format>
      <scalelabels format="%d">0,100</scalelabels>
    </object>
  </object>
</resource>)";

// Reads <scalelabels> and checks the numbers stored and the texts painted for each knob, plus the
// report for each malformed list or format.
TEST(KnobXrcScales, ScaleNumbersAreReadAndMalformedOnesReported) {
  RecordingResource resource;
  wxPanel* panel = ShowPanel(resource, kScales, "scales", wxSize(700, 560));
  ASSERT_NE(panel, nullptr);
  const auto knob = [&](const char* name) {
    Knob* k = XRCCTRL(*panel, name, Knob);
    EXPECT_NE(k, nullptr) << name;
    return k;
  };
  // The painted texts of the knob's scale labels, as UTF-8.
  const auto texts = [](Knob* k) {
    std::vector<std::string> t;
    for (const KnobScaleLabel& l : k->GetPaint().scale_labels)
      t.push_back(l.text.utf8_string());
    return t;
  };
  Knob* freq = knob("freq");
  ASSERT_TRUE(freq);
  // The list is read in the C locale, with commas separating the numbers.
  EXPECT_EQ(freq->GetScaleLabels(),
            (std::vector<double>{20, 100, 1000, 10000, 20000}));
  EXPECT_EQ(texts(freq),
            (std::vector<std::string>{"20", "100", "1000", "10000", "20000"}));
  // The best size took them: the knob is larger than its disc's square.
  EXPECT_GT(freq->GetSize().x, knob_geometry::BestSide(70));
  Knob* hz = knob("hz");
  ASSERT_TRUE(hz);
  // The attribute's format takes precedence over the knob's <format>. It is applied to the value
  // itself, so 20000 shows as "20000.0k". Spaces around the numbers are allowed.
  EXPECT_EQ(texts(hz), (std::vector<std::string>{"20.0k", "20000.0k"}));
  for (const char* name : {"bad-text", "bad-empty"}) {
    Knob* bad = knob(name);
    ASSERT_TRUE(bad);
    // A list with a non-number, or an empty list, is reported and leaves no scale labels.
    EXPECT_TRUE(bad->GetScaleLabels().empty()) << name;
  }
  Knob* format = knob("bad-format");
  ASSERT_TRUE(format);
  // The attribute's "%d" is reported, and the knob's own "%.0f dB" formats the labels in its
  // place.
  EXPECT_EQ(texts(format), (std::vector<std::string>{"0 dB", "100 dB"}));
  const std::vector<std::string> expected = {"bad-text scalelabels",
                                             "bad-empty scalelabels",
                                             "bad-format scalelabels"};
  for (const std::string& e : expected) {
    bool found = false;
    for (const std::string& r : resource.errors)
      found = found || r.rfind(e + ":", 0) == 0;
    EXPECT_TRUE(found) << e;
  }
  // Exactly the three reports expected: the well-formed knobs raise none.
  EXPECT_EQ(resource.errors.size(), expected.size());
  panel->GetParent()->Destroy();
  gui_test::Pump(20);
}
