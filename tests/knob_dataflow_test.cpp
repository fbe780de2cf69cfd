// The knob in a program's data flow: the values an edit's BEGIN and END
// carry, with real input, through every road a handler is attached by; the
// validator, alone and in a dialog moved by real input; persistence of the
// value and turns through a config of the test's own.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#include "knob_persist.h"
#include "knob_test_paths.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");
// Longer than the toolkits' double-click time.
constexpr int kDoubleClickMs = 600;

// What one edit event said.
struct Heard {
  char kind;  // 'B' or 'E'
  double value;
  long turns;
  wxObject* object;
  bool operator==(const Heard& o) const {
    return kind == o.kind && value == o.value && turns == o.turns &&
           object == o.object;
  }
};
std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << h.kind << "(" << h.value << ", " << h.turns << ", " << h.object
             << ")";
}

// A frame that hears the knobs' edits by an event table, with a handler
// of each kind.
class TableFrame : public wxFrame {
 public:
  TableFrame()
      : wxFrame(nullptr, wxID_ANY, "data flow", wxPoint(0, 0),
                wxSize(400, 300)) {}
  std::vector<Heard> by_knob_event;
  int by_command_event = 0;

 private:
  void OnKnobEvent(KnobEvent& e) {
    by_knob_event.push_back({e.GetEventType() == myEVT_KNOB_BEGIN ? 'B' : 'E',
                             e.GetValue(), e.GetTurns(), e.GetEventObject()});
    e.Skip();
  }
  void OnCommandEvent(wxCommandEvent& e) {
    ++by_command_event;
    e.Skip();
  }
  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(TableFrame, wxFrame)
    EVT_KNOB_BEGIN(wxID_ANY, TableFrame::OnKnobEvent)
        EVT_KNOB_END(wxID_ANY, TableFrame::OnKnobEvent)
            EVT_KNOB_BEGIN(wxID_ANY, TableFrame::OnCommandEvent)
                EVT_KNOB_END(wxID_ANY, TableFrame::OnCommandEvent)
                    wxEND_EVENT_TABLE()

    // Handlers attached by Connect, of each kind.
    class Listener : public wxEvtHandler {
 public:
  std::vector<Heard> by_knob_event;
  int by_command_event = 0;
  void OnKnobEvent(KnobEvent& e) {
    by_knob_event.push_back({e.GetEventType() == myEVT_KNOB_BEGIN ? 'B' : 'E',
                             e.GetValue(), e.GetTurns(), e.GetEventObject()});
    e.Skip();
  }
  void OnCommandEvent(wxCommandEvent& e) {
    ++by_command_event;
    e.Skip();
  }
};

// A keyboard and wheel knob, centre (84, 84), radius 60, range 0 to 100 at
// 50, whose edits every road writes down.
class KnobEdits : public ::testing::Test, protected gui_test::RealInput {
 protected:
  void SetUp() override {
    frame = new TableFrame;
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    // Bind: a method and a lambda taking a KnobEvent, and one taking the
    // command event.
    for (wxEventType type : {myEVT_KNOB_BEGIN, myEVT_KNOB_END}) {
      const char kind = type == myEVT_KNOB_BEGIN ? 'B' : 'E';
      frame->Bind(wxEventTypeTag<KnobEvent>(type), [this, kind](KnobEvent& e) {
        heard.push_back({kind, e.GetValue(), e.GetTurns(), e.GetEventObject()});
        e.Skip();
      });
      frame->Bind(wxEventTypeTag<KnobEvent>(type), [this](wxCommandEvent& e) {
        EXPECT_TRUE(e.IsKindOf(wxCLASSINFO(KnobEvent)));
        ++bound_commands;
        e.Skip();
      });
      frame->Bind(wxEventTypeTag<KnobEvent>(type), &Listener::OnKnobEvent,
                  &bound);
      frame->Bind(wxEventTypeTag<KnobEvent>(type), &Listener::OnCommandEvent,
                  &bound_method);
      // Connect, with the command event's handler macro and with the
      // knob's own.
      frame->Connect(wxID_ANY, type,
                     wxCommandEventHandler(Listener::OnCommandEvent), nullptr,
                     &connected);
      frame->Connect(wxID_ANY, type, KnobEventHandler(&Listener::OnKnobEvent),
                     nullptr, &connected);
    }
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      ++updates;
      updates_plain &= typeid(e) == typeid(wxCommandEvent) &&
                       !e.GetEventObject() &&
                       !e.IsKindOf(wxCLASSINFO(KnobEvent));
      e.Skip();
    });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    knob->EnableKeyboard();
    knob->EnableWheel();
    knob->EnableTextEntry();
    centre = knob->ClientToScreen(knob->GetCentre());
    // A click in the disc gives the knob the keyboard: an edit that
    // changes nothing.
    MoveTo(0, 30);
    gui_test::WaitOutDoubleClick(kDoubleClickMs);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    EXPECT_EQ(Take(), (std::vector<Heard>{B(50), E(50)}));
  }
  void TearDown() override {
    sim.MouseUp();
    if (frame) frame->Destroy();
    gui_test::Pump(50);
  }
  Heard B(double v, long t = 0) { return {'B', v, t, knob}; }
  Heard E(double v, long t = 0) { return {'E', v, t, knob}; }
  // What the Bind lambda heard since the last call; every other road must
  // have heard the same.
  std::vector<Heard> Take() {
    gui_test::Pump(60);
    gui_test::DeliverQueued();
    std::vector<Heard> got;
    got.swap(heard);
    EXPECT_EQ(bound.by_knob_event, got) << "Bind with a method";
    EXPECT_EQ(connected.by_knob_event, got) << "Connect";
    EXPECT_EQ(frame->by_knob_event, got) << "an event table";
    const int n = static_cast<int>(got.size());
    EXPECT_EQ(bound_commands, n) << "Bind, a lambda of wxCommandEvent";
    EXPECT_EQ(bound_method.by_command_event, n)
        << "Bind, a method of wxCommandEvent";
    EXPECT_EQ(connected.by_command_event, n) << "Connect, wxCommandEvent";
    EXPECT_EQ(frame->by_command_event, n) << "an event table, wxCommandEvent";
    bound.by_knob_event.clear();
    connected.by_knob_event.clear();
    frame->by_knob_event.clear();
    bound_commands = bound_method.by_command_event =
        connected.by_command_event = frame->by_command_event = 0;
    return got;
  }

  TableFrame* frame = nullptr;
  Knob* knob = nullptr;
  std::vector<Heard> heard;
  int bound_commands = 0;
  Listener bound, bound_method, connected;
  int updates = 0;
  bool updates_plain = true;
};

TEST_F(KnobEdits, EveryEditCarriesItsValuesBeforeAndAfter) {
  // A drag: one edit, whatever it turned through; BEGIN holds the start
  // though it is delivered after the turns.
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  MoveTo(-55, 55);
  MoveTo(-55, 0);
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  const double dragged = knob->GetValue();
  EXPECT_GT(dragged, 50) << "clockwise from the bottom turns up";
  EXPECT_EQ(Take(), (std::vector<Heard>{B(50), E(dragged)}));
  // Escape's cancel: the END holds the start again.
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  MoveTo(55, 55);
  MoveTo(55, 0);
  ASSERT_NE(knob->GetValue(), dragged);
  Type(WXK_ESCAPE);
  sim.MouseUp();
  EXPECT_EQ(Take(), (std::vector<Heard>{B(dragged), E(dragged)}));
  // A key, one a press; two keys are two edits.
  knob->ChangeValue(50);
  Type(WXK_UP);
  Type(WXK_PAGEUP);
  EXPECT_EQ(Take(), (std::vector<Heard>{B(50), E(51), B(51), E(61)}));
  // A notch.
  MoveTo(0, 0);
  gui_test::TurnWheel(-1);
  EXPECT_EQ(Take(), (std::vector<Heard>{B(61), E(60)}));
  // A typed value.
  ASSERT_TRUE(TypeValue("12.5", [&] { return knob->IsEditing(); }));
  EXPECT_EQ(Take(), (std::vector<Heard>{B(60), E(12.5)}));
  // A double-click back to the default: its first click is an edit that
  // changes nothing, the second the reset.
  knob->SetDefaultValue(30);
  MoveTo(0, 30);
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 30; }));
  EXPECT_EQ(Take(), (std::vector<Heard>{B(12.5), E(12.5), B(12.5), E(30)}));
  // Code makes no edit; the updates stay plain command events throughout.
  knob->SetValue(40);
  knob->ChangeValue(45);
  EXPECT_EQ(Take(), std::vector<Heard>{});
  EXPECT_GT(updates, 5);
  EXPECT_TRUE(updates_plain)
      << "myEVT_KNOB_UPDATED has no event object and no payload";
}

TEST_F(KnobEdits, AWrappingKnobsEditsCarryItsTurns) {
  ASSERT_TRUE(knob->SetArc(0, 2 * M_PI));
  knob->SetWrap();
  knob->SetStep(10, 30);
  knob->ChangeValue(95);
  Type(WXK_UP);
  EXPECT_EQ(knob->GetTurns(), 1);
  Type(WXK_DOWN);
  Type(WXK_DOWN);
  EXPECT_EQ(Take(), (std::vector<Heard>{B(95, 0), E(5, 1), B(5, 1), E(95, 0),
                                        B(95, 0), E(85, 0)}));
  // A drag across the seam and back out with Escape: the END is the
  // start's own value and count.
  knob->SetTurns(-7);
  knob->ChangeValue(90);
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  for (auto [dx, dy] : {std::pair{-55, 20},
                        {-55, -40},
                        {0, -55},
                        {55, -40},
                        {55, 20},
                        {10, 55}})
    MoveTo(dx, dy);
  EXPECT_EQ(knob->GetTurns(), -6) << knob->GetValue();
  Type(WXK_ESCAPE);
  sim.MouseUp();
  EXPECT_EQ(Take(), (std::vector<Heard>{B(90, -7), E(90, -7)}));
}

TEST_F(KnobEdits, AKnobDestroyedMidDragEndsItsEditWithoutAnEventObject) {
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  MoveTo(-55, 55);
  const double value = knob->GetValue();
  knob->Destroy();
  const std::vector<Heard> got = Take();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], B(50));
  EXPECT_EQ(got[1], (Heard{'E', value, 0, nullptr}));
}

// ---------------------------------------------------------------------------
// The validator
// ---------------------------------------------------------------------------

class KnobValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "validator");
    panel = new wxPanel(frame);
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      ++updates;
      e.Skip();
    });
  }
  void TearDown() override {
    frame->Destroy();
    gui_test::Pump(20);
  }
  // A knob of `min` to `max` at `value` holding `validator`, the events of
  // its creation delivered.
  Knob* Make(double value, double min, double max,
             const wxValidator& validator) {
    auto* knob = new Knob(panel, wxID_ANY, value, min, max, 30, wxBORDER_NONE,
                          validator);
    gui_test::DeliverQueued();
    updates = 0;
    return knob;
  }
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  int updates = 0;
};

TEST_F(KnobValidatorTest, VariablesMoveTheKnobAndTakeItsValue) {
  struct Case {
    double variable;  // as given to TransferToWindow
    double min, max;
    double shown;  // the knob after it
  };
  const std::vector<Case> cases = {
      {0.123456789, 0, 1, 0.123456789},
      {7, 0, 10, 7},
      {-3, 0, 10, 0},  // brought into the range, to the nearer end
      {12, 0, 10, 10},
      {kInf, 0, 10, 10},
      {-kInf, 0, 10, 0},
      {-DBL_MAX, -1, 1, -1},
      {5, 5, 5, 5},  // a fixed knob
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.variable << " in [" << c.min << ", " << c.max << "]");
    double d = c.variable;
    Knob* knob = Make(c.min, c.min, c.max, KnobValidator(&d));
    const double angle = knob->GetAngle();
    ASSERT_TRUE(knob->GetValidator()->TransferToWindow());
    EXPECT_EQ(knob->GetValue(), c.shown);
    if (c.shown != c.min) {
      EXPECT_NE(knob->GetAngle(), angle);
    }
    EXPECT_TRUE(knob->GetValidator()->Validate(panel));
    gui_test::DeliverQueued();
    EXPECT_EQ(updates, 0) << "as ChangeValue: no event";
    d = kNaN;
    ASSERT_TRUE(knob->GetValidator()->TransferFromWindow());
    EXPECT_EQ(d, c.shown);
    // A float and an int the same, as near as they hold it.
    float f = static_cast<float>(c.variable);
    knob->SetValidator(KnobValidator(&f));
    ASSERT_TRUE(knob->GetValidator()->TransferToWindow());
    EXPECT_EQ(knob->GetValue(), std::clamp<double>(f, c.min, c.max));
    f = 0;
    ASSERT_TRUE(knob->GetValidator()->TransferFromWindow());
    EXPECT_EQ(f, static_cast<float>(knob->GetValue()));
    knob->Destroy();
  }
  // An int: rounded to the nearest, halves away from zero, within int.
  for (auto [value, min, max, expected] : {std::tuple{2.5, 0.0, 10.0, 3},
                                           {-2.5, -10.0, 0.0, -3},
                                           {0.4, 0.0, 1.0, 0},
                                           {-1e300, -1e300, 1e300, INT_MIN},
                                           {1e300, -1e300, 1e300, INT_MAX}}) {
    int i = 42;
    Knob* knob = Make(value, min, max, KnobValidator(&i));
    ASSERT_TRUE(knob->GetValidator()->TransferFromWindow());
    EXPECT_EQ(i, expected) << value;
    knob->Destroy();
  }
  // A float from the largest doubles: float's largest, not infinity.
  float f = 0;
  Knob* knob = Make(DBL_MAX, 0, DBL_MAX, KnobValidator(&f));
  ASSERT_TRUE(knob->GetValidator()->TransferFromWindow());
  EXPECT_EQ(f, FLT_MAX);
  int i = 7;
  knob->SetValidator(KnobValidator(&i));
  ASSERT_TRUE(knob->GetValidator()->TransferToWindow());
  EXPECT_EQ(knob->GetValue(), 7);
}

TEST_F(KnobValidatorTest, BadInputIsRefusedAndChangesNothing) {
  // Not a number: the knob stays where it stands.
  double d = kNaN;
  Knob* knob = Make(4, 0, 10, KnobValidator(&d));
  EXPECT_FALSE(knob->GetValidator()->TransferToWindow());
  EXPECT_EQ(knob->GetValue(), 4);
  float f = std::nanf("");
  knob->SetValidator(KnobValidator(&f));
  EXPECT_FALSE(knob->GetValidator()->TransferToWindow());
  EXPECT_EQ(knob->GetValue(), 4);
  // A null pointer, of each type.
  for (const KnobValidator& v : {KnobValidator(static_cast<double*>(nullptr)),
                                 KnobValidator(static_cast<float*>(nullptr)),
                                 KnobValidator(static_cast<int*>(nullptr))}) {
    knob->SetValidator(v);
    EXPECT_FALSE(knob->GetValidator()->TransferToWindow());
    EXPECT_FALSE(knob->GetValidator()->TransferFromWindow());
    EXPECT_FALSE(knob->GetValidator()->Validate(panel));
    EXPECT_EQ(knob->GetValue(), 4);
  }
  // On a window that is not a knob, and on no window at all.
  d = 3;
  auto* text = new wxTextCtrl(panel, wxID_ANY, "x");
  text->SetValidator(KnobValidator(&d));
  EXPECT_FALSE(text->GetValidator()->TransferToWindow());
  EXPECT_FALSE(text->GetValidator()->TransferFromWindow());
  EXPECT_FALSE(text->GetValidator()->Validate(panel));
  EXPECT_EQ(text->GetValue(), "x");
  KnobValidator alone(&d);
  EXPECT_FALSE(alone.TransferToWindow());
  EXPECT_FALSE(alone.TransferFromWindow());
  EXPECT_EQ(d, 3);
  // A knob whose Create failed: no window to move, no value to take.
  auto failed = std::make_unique<Knob>();
  {
    gui_test::AssertCatcher asserts;
    EXPECT_FALSE(failed->Create(nullptr, wxID_ANY, 5, 0, 10, 30,
                                wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                                KnobValidator(&d)));
  }
  failed->SetValidator(KnobValidator(&d));
  ASSERT_TRUE(failed->GetValidator());
  EXPECT_FALSE(failed->GetValidator()->TransferToWindow());
  EXPECT_FALSE(failed->GetValidator()->TransferFromWindow());
  EXPECT_FALSE(failed->GetValidator()->Validate(nullptr));
  EXPECT_EQ(d, 3);
  EXPECT_EQ(failed->GetValue(), 5);
  // A knob that accepts no value.
  Knob* empty = Make(5, 10, 0, KnobValidator(&d));
  const double stands = empty->GetValue();
  EXPECT_FALSE(empty->GetValidator()->TransferToWindow());
  EXPECT_FALSE(empty->GetValidator()->TransferFromWindow());
  EXPECT_FALSE(empty->GetValidator()->Validate(panel));
  EXPECT_EQ(d, 3);
  EXPECT_EQ(empty->GetValue(), stands);
}

TEST_F(KnobValidatorTest, TheKnobTakesAValidatorAsWxsControlsDo) {
  double a = 1, b = 2, c = 3;
  // The constructor with a style, the constructor in wx's order, Create in
  // wx's order, and SetValidator: each holds a clone bound to its knob.
  auto* by_style = new Knob(panel, wxID_ANY, 0, 0, 10, 30, wxBORDER_NONE,
                            KnobValidator(&a), "by_style");
  auto* by_order =
      new Knob(panel, wxID_ANY, 0, 0, 10, 30, wxPoint(10, 20), wxSize(90, 80),
               wxBORDER_NONE, KnobValidator(&b), "by_order");
  auto* created = new Knob;
  ASSERT_TRUE(created->Create(panel, wxID_ANY, 0, 0, 10, 30, wxDefaultPosition,
                              wxDefaultSize, wxBORDER_NONE, KnobValidator(&c),
                              "created"));
  EXPECT_EQ(by_style->GetName(), "by_style");
  EXPECT_EQ(by_order->GetName(), "by_order");
  EXPECT_EQ(by_order->GetPosition(), wxPoint(10, 20));
  EXPECT_EQ(by_order->GetSize(), wxSize(90, 80));
  EXPECT_EQ(created->GetName(), "created");
  for (Knob* knob : {by_style, by_order, created}) {
    ASSERT_NE(knob->GetValidator(), nullptr) << knob->GetName();
    EXPECT_EQ(knob->GetValidator()->GetWindow(), knob);
  }
  // The parent moves all of them at once, and takes them back.
  ASSERT_TRUE(panel->TransferDataToWindow());
  EXPECT_EQ(by_style->GetValue(), 1);
  EXPECT_EQ(by_order->GetValue(), 2);
  EXPECT_EQ(created->GetValue(), 3);
  by_style->ChangeValue(4.25);
  by_order->ChangeValue(5.5);
  created->ChangeValue(6.75);
  EXPECT_TRUE(panel->Validate());
  ASSERT_TRUE(panel->TransferDataFromWindow());
  EXPECT_EQ(a, 4.25);
  EXPECT_EQ(b, 5.5);
  EXPECT_EQ(c, 6.75);
  // A clone serves the same variable, and a validator set anew replaces
  // the knob's.
  std::unique_ptr<wxObject> copy(by_style->GetValidator()->Clone());
  auto* clone = dynamic_cast<KnobValidator*>(copy.get());
  ASSERT_NE(clone, nullptr);
  clone->SetWindow(created);
  ASSERT_TRUE(clone->TransferFromWindow());
  EXPECT_EQ(a, 6.75);
  // The calls of before, without a validator, still make knobs without one.
  auto* plain = new Knob(panel, wxID_ANY, 1, 0, 10, 30);
  auto* styled = new Knob(panel, wxID_ANY, 1, 0, 10, 30, wxBORDER_SIMPLE);
  auto* named = new Knob(panel, wxID_ANY, 1, 0, 10, 30, wxBORDER_NONE, "n");
  EXPECT_EQ(named->GetName(), "n");
  for (Knob* knob : {plain, styled, named})
    EXPECT_EQ(knob->GetValidator(), nullptr);
  EXPECT_TRUE(styled->HasFlag(wxBORDER_SIMPLE));
}

// A dialog of three knobs bound to a program's settings: the dialog moves
// them when it opens, the user turns them by real keys and a real drag,
// and OK stores them; Cancel stores nothing.
class KnobDialog : public ::testing::Test {
 protected:
  struct Settings {
    double gain = -6.5;
    float pan = 0.25f;
    int mode = 3;
  };
  void Open() {
    dialog = new wxDialog(nullptr, wxID_ANY, "settings", wxPoint(0, 0));
    gain = new Knob(dialog, wxID_ANY, 0, -60, 12, 40, wxBORDER_NONE,
                    KnobValidator(&settings.gain));
    pan = new Knob(dialog, wxID_ANY, 0, -1, 1, 40, wxBORDER_NONE,
                   KnobValidator(&settings.pan));
    mode = new Knob(dialog, wxID_ANY, 0, 0, 7, 40, wxBORDER_NONE,
                    KnobValidator(&settings.mode));
    mode->SetInterval(1);
    for (Knob* knob : {gain, pan, mode}) knob->EnableKeyboard();
    gain->SetStep(0.5, 6);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (Knob* knob : {gain, pan, mode}) row->Add(knob, 0, wxALL, 5);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(row);
    rows->Add(dialog->CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0,
              wxALL | wxEXPAND, 5);
    dialog->SetSizerAndFit(rows);
  }
  // Runs the dialog modally, `user` acting once it shows; its result.
  int Run(const std::function<void()>& user) {
    dialog->CallAfter([this, user] {
      EXPECT_TRUE(
          gui_test::WaitFor([&] { return gui_test::PaintCount(mode) > 0; }));
      // As it opened: the settings' values, each knob's indicator with it.
      EXPECT_EQ(gain->GetValue(), settings.gain);
      EXPECT_EQ(gain->GetAngle(),
                knob_geometry::AngleForValue(
                    settings.gain, -60, 12,
                    {gain->GetMinAngle(), gain->GetMaxAngle()}));
      EXPECT_EQ(pan->GetValue(), static_cast<double>(settings.pan));
      EXPECT_EQ(mode->GetValue(), settings.mode);
      user();
    });
    const int result = dialog->ShowModal();
    dialog->Destroy();
    gui_test::Pump(50);
    return result;
  }
  void ClickOn(wxWindow* window, const wxPoint& at) {
    sim.MouseMove(window->ClientToScreen(at));
    gui_test::Pump(60);
    sim.MouseClick();
    gui_test::Pump(60);
  }
  void Type(int code) {
    sim.Char(code);
    gui_test::Pump(60);
  }
  void TearDown() override { sim.MouseUp(); }

  wxUIActionSimulator sim;
  Settings settings;
  wxDialog* dialog = nullptr;
  Knob* gain = nullptr;
  Knob* pan = nullptr;
  Knob* mode = nullptr;
};

TEST_F(KnobDialog, TheDialogMovesItsKnobsAndOkStoresWhatTheUserTurned) {
  Open();
  const int result = Run([this] {
    // The gain by keys, the pan by a drag from its top to the right, the
    // mode by End.
    ClickOn(gain, gain->GetCentre() + wxPoint(0, 20));
    ASSERT_TRUE(gui_test::WaitFor([&] { return gain->HasFocus(); }));
    Type(WXK_UP);
    Type(WXK_PAGEUP);
    const wxPoint top = pan->ClientToScreen(pan->GetCentre() + wxPoint(0, -30));
    sim.MouseMove(top);
    gui_test::WaitOutDoubleClick(600);
    sim.MouseDown();
    gui_test::Pump(60);
    sim.MouseMove(top + wxPoint(30, 30));
    gui_test::Pump(60);
    sim.MouseUp();
    gui_test::Pump(60);
    ClickOn(mode, mode->GetCentre() + wxPoint(0, 20));
    ASSERT_TRUE(gui_test::WaitFor([&] { return mode->HasFocus(); }));
    Type(WXK_END);
    // Not yet stored.
    EXPECT_EQ(settings.gain, -6.5);
    wxWindow* ok = dialog->FindWindow(wxID_OK);
    ClickOn(ok, wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
  });
  EXPECT_EQ(result, wxID_OK);
  EXPECT_EQ(settings.gain, -6.5 + 0.5 + 6);
  EXPECT_GT(settings.pan, 0.4f) << "a quarter turn clockwise from the top";
  EXPECT_EQ(settings.mode, 7);
  // Opened again, it shows what was stored; Cancel stores nothing.
  const Settings stored = settings;
  Open();
  EXPECT_EQ(Run([this] {
              ClickOn(mode, mode->GetCentre() + wxPoint(0, 20));
              ASSERT_TRUE(gui_test::WaitFor([&] { return mode->HasFocus(); }));
              Type(WXK_HOME);
              EXPECT_EQ(mode->GetValue(), 0);
              wxWindow* cancel = dialog->FindWindow(wxID_CANCEL);
              ClickOn(cancel, wxPoint(cancel->GetSize().x / 2,
                                      cancel->GetSize().y / 2));
            }),
            wxID_CANCEL);
  EXPECT_EQ(settings.gain, stored.gain);
  EXPECT_EQ(settings.pan, stored.pan);
  EXPECT_EQ(settings.mode, stored.mode);
}

// ---------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------

TEST(KnobPersistText, EveryFiniteDoubleComesBackExactly) {
  for (double v :
       {0.123456789, 1e-300, 0.0, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, 0.1,
        1.0 / 3, -2.5, 440.0, 20000.0, std::nextafter(1.0, 2.0)}) {
    const std::string text = KnobPersistence::ValueText(v);
    const std::optional<double> back = KnobPersistence::ReadValue(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(*back, v) << text;
    EXPECT_EQ(std::signbit(*back), std::signbit(v)) << text;
  }
  EXPECT_EQ(KnobPersistence::ValueText(0.123456789), "0.123456789");
  EXPECT_EQ(KnobPersistence::ValueText(-0.0), "0") << "-0 is stored as 0";
  // Under a locale whose decimal separator is a comma, still a point.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
#ifdef KNOB_TEST_LOCALES
  setenv("LOCPATH", KNOB_TEST_LOCALES, 1);
#endif
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(KnobPersistence::ValueText(2.5), "2.5");
    EXPECT_EQ(KnobPersistence::ReadValue("2.5"), 2.5);
    EXPECT_FALSE(KnobPersistence::ReadValue("2,5"));
  }
  std::setlocale(LC_NUMERIC, before.c_str());
  // Only the whole text of a finite number.
  for (const char* bad : {"", "abc", "1e999", "-1e999", "nan", "inf", "-inf",
                          "0,5", " 1", "1 ", "1x", "+1", "0x10"})
    EXPECT_FALSE(KnobPersistence::ReadValue(bad)) << '"' << bad << '"';
  EXPECT_EQ(KnobPersistence::ReadTurns("-12"), -12L);
  EXPECT_EQ(KnobPersistence::ReadTurns(std::to_string(LONG_MIN)), LONG_MIN);
  for (const char* bad : {"", "abc", "1.5", "99999999999999999999",
                          "-99999999999999999999", "1e3", "nan"})
    EXPECT_FALSE(KnobPersistence::ReadTurns(bad)) << '"' << bad << '"';
}

// Knobs registered with the persistence manager, over a config file of the
// test's own.
class KnobPersist : public ::testing::Test {
 protected:
  void SetUp() override {
    path = wxFileName::CreateTempFileName("knob-persist");
    Reopen();
    frame = new wxFrame(nullptr, wxID_ANY, "persist");
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      ++updates;
      e.Skip();
    });
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    gui_test::Pump(20);
    delete wxConfigBase::Set(nullptr);
    wxRemoveFile(path);
  }
  // Reads the file anew, as the next run of a program would.
  void Reopen() {
    delete wxConfigBase::Set(nullptr);
    config = new wxFileConfig(wxString(), wxString(), path, wxString(),
                              wxCONFIG_USE_LOCAL_FILE);
    wxConfigBase::Set(config);
  }
  wxString Entry(const wxString& name, const wxString& key) {
    return config->Read("/Persistent_Options/Knob/" + name + "/" + key,
                        "(none)");
  }
  void Store(const wxString& name, const wxString& key, const wxString& text) {
    config->Write("/Persistent_Options/Knob/" + name + "/" + key, text);
    config->Flush();
  }
  Knob* Make(double value, double min, double max) {
    auto* knob = new Knob(frame, wxID_ANY, value, min, max, 30);
    gui_test::DeliverQueued();
    updates = 0;
    return knob;
  }

  wxString path;
  wxFileConfig* config = nullptr;
  wxFrame* frame = nullptr;
  int updates = 0;
};

TEST_F(KnobPersist, AValueSavedWhenTheKnobGoesIsRestoredExactlyAndSilently) {
  struct Case {
    const char* name;
    double min, max, value;
  };
  const std::vector<Case> cases = {{"gain", 0, 1, 0.123456789},
                                   {"tiny", 0, 1, 1e-300},
                                   {"zero", -1, 1, -0.0},
                                   {"largest", 0, DBL_MAX, DBL_MAX},
                                   {"lowest", -DBL_MAX, 0, -DBL_MAX},
                                   {"third", 0, 1, 1.0 / 3}};
  std::vector<Knob*> knobs;
  for (const Case& c : cases) {
    Knob* knob = Make(c.min, c.min, c.max);
    EXPECT_FALSE(wxPersistentRegisterAndRestore(knob, c.name))
        << "nothing stored yet";
    knob->ChangeValue(c.value);
    knobs.push_back(knob);
  }
  // Destroyed with their parent, and the one deleted on its own: each
  // saves its value first.
  delete knobs.back();
  frame->DestroyChildren();
  config->Flush();
  EXPECT_EQ(Entry("gain", "Value"), "0.123456789");
  EXPECT_EQ(Entry("zero", "Value"), "0");
  EXPECT_EQ(Entry("third", "Value"), KnobPersistence::ValueText(1.0 / 3))
      << "the knob deleted outright saved too";
  EXPECT_EQ(Entry("gain", "Turns"), "(none)") << "a knob that does not wrap";
  Reopen();
  for (const Case& c : cases) {
    Knob* knob = Make(c.min, c.min, c.max);
    EXPECT_TRUE(wxPersistentRegisterAndRestore(knob, c.name)) << c.name;
    EXPECT_EQ(knob->GetValue(), c.value == 0 ? 0.0 : c.value) << c.name;
    EXPECT_FALSE(std::signbit(knob->GetValue()) && c.value == 0) << c.name;
    EXPECT_EQ(knob->GetAngle(), knob_geometry::AngleForValue(
                                    knob->GetValue(), c.min, c.max,
                                    {knob->GetMinAngle(), knob->GetMaxAngle()}))
        << c.name;
  }
  gui_test::DeliverQueued();
  EXPECT_EQ(updates, 0) << "a restore sends no myEVT_KNOB_UPDATED";
}

TEST_F(KnobPersist, AnEndlessKnobsTurnsComeBackWithItsValue) {
  Knob* knob = Make(0, 0, 100);
  knob->SetWrap();
  wxPersistentRegisterAndRestore(knob, "tuning");
  knob->ChangeValue(37.25);
  knob->SetTurns(-123456);
  knob->Destroy();
  Reopen();
  knob = Make(0, 0, 100);
  knob->SetWrap();
  ASSERT_TRUE(wxPersistentRegisterAndRestore(knob, "tuning"));
  EXPECT_EQ(knob->GetValue(), 37.25);
  EXPECT_EQ(knob->GetTurns(), -123456);
  // The largest counts too.
  knob->SetTurns(LONG_MIN);
  knob->Destroy();
  Reopen();
  knob = Make(0, 0, 100);
  knob->SetWrap();
  ASSERT_TRUE(wxPersistentRegisterAndRestore(knob, "tuning"));
  EXPECT_EQ(knob->GetTurns(), LONG_MIN);
  // A value stored without a count, as before it counted turns, keeps the
  // knob's own count.
  Store("older", "Value", "12.5");
  Knob* older = Make(0, 0, 100);
  older->SetWrap();
  older->SetTurns(4);
  ASSERT_TRUE(wxPersistentRegisterAndRestore(older, "older"));
  EXPECT_EQ(older->GetValue(), 12.5);
  EXPECT_EQ(older->GetTurns(), 4);
}

TEST_F(KnobPersist, ABadEntryLeavesTheKnobAsItIsAndLosesNothingElse) {
  struct Case {
    const char* value;
    const char* turns;  // null: none stored
  };
  const std::vector<Case> cases = {
      {"", nullptr},      {"abc", nullptr},
      {"1e999", nullptr}, {"nan", nullptr},
      {"inf", nullptr},   {"0,5", nullptr},
      {"150", nullptr},  // outside today's range
      {"-0.5", nullptr},  {"50", "99999999999999999999"},
      {"50", "abc"},      {"50", ""},
      {"50", "1.5"},
  };
  Store("good", "Value", "42.5");
  int i = 0;
  for (const Case& c : cases) {
    const wxString name = wxString::Format("bad%d", i++);
    SCOPED_TRACE(testing::Message() << '"' << c.value << "\" turns "
                                    << (c.turns ? c.turns : "(none)"));
    Store(name, "Value", c.value);
    if (c.turns) Store(name, "Turns", c.turns);
    Knob* knob = Make(7, 0, 100);
    knob->SetWrap();
    knob->SetTurns(3);
    const double angle = knob->GetAngle();
    EXPECT_FALSE(wxPersistentRegisterAndRestore(knob, name));
    EXPECT_EQ(knob->GetValue(), 7);
    EXPECT_EQ(knob->GetAngle(), angle);
    EXPECT_EQ(knob->GetTurns(), 3);
    EXPECT_EQ(Entry(name, "Value"), c.value) << "the entry stays";
    EXPECT_EQ(Entry("good", "Value"), "42.5");
  }
  Knob* good = Make(0, 0, 100);
  EXPECT_TRUE(wxPersistentRegisterAndRestore(good, "good"));
  EXPECT_EQ(good->GetValue(), 42.5);
  gui_test::DeliverQueued();
  EXPECT_EQ(updates, 0);
  // A knob whose Create failed restores nothing, and at its end saves
  // nothing over what is stored.
  {
    Knob failed;
    {
      gui_test::AssertCatcher asserts;
      ASSERT_FALSE(failed.Create(nullptr, wxID_ANY, 5, 0, 10, 30));
    }
    EXPECT_FALSE(wxPersistentRegisterAndRestore(&failed, "good"));
    EXPECT_EQ(failed.GetValue(), 5);
  }
  config->Flush();
  EXPECT_EQ(Entry("good", "Value"), "42.5");
}

}  // namespace
