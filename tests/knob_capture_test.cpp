// The mouse capture of a drag and the keys of a knob in a dialog, with real
// input through the X server (SendInput under Wine): a release anywhere ends
// the drag, a lost capture ends it where it stands, nothing ever leaves a
// capture behind, and a dialog keeps Tab, Enter and Escape.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"

namespace {

constexpr double kDeg = M_PI / 180;
// Longer than the toolkits' double-click time: a press that follows a
// release sooner arrives as a double-click.
constexpr int kDoubleClickMs = 600;

// A knob of radius 60 in a panel at the top left of a frame, with room
// around it on the screen, and a second frame that may take the mouse.
class KnobCapture : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "capture", wxPoint(0, 0),
                        wxSize(500, 500));
    panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    log.Listen(frame);
    frame->Show();
    other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(600, 0),
                        wxSize(100, 100));
    other->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    centre = knob->ClientToScreen(knob->GetCentre());
    gui_test::Pump(100);
  }
  void TearDown() override {
    sim.MouseUp();
    gui_test::Pump(50);
    EXPECT_EQ(wxWindow::GetCapture(), nullptr) << "a capture was left behind";
    if (frame) frame->Destroy();
    other->Destroy();
    gui_test::Pump(50);
  }
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }
  // A press, never taken for the second half of a double-click.
  void PressAt(int dx, int dy) {
    MoveTo(dx, dy);
    gui_test::WaitOutDoubleClick(kDoubleClickMs);
    sim.MouseDown();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  }
  void ExpectAtDegrees(double degrees) {
    EXPECT_NEAR(knob->GetAngle(), degrees * kDeg, 1e-9);
    EXPECT_NEAR(knob->GetValue(), (degrees - 30) / 3, 1e-9);
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  wxFrame* other = nullptr;
  Knob* knob = nullptr;
  wxPoint centre;
  // The knob's events as the frame hears them.
  GestureLog log;
};

TEST_F(KnobCapture, ADragTurnsOutsideTheWindowAndEndsAtAReleaseAnywhere) {
  PressAt(0, 55);
  EXPECT_EQ(wxWindow::GetCapture(), knob) << "the press captures the mouse";
  MoveTo(-55, 0);  // left of the centre: 120 degrees
  ExpectAtDegrees(120);
  MoveTo(0, -80);
  ExpectAtDegrees(210);
  // Beyond the knob's window, right of the centre, then past the end.
  MoveTo(300, 0);
  ExpectAtDegrees(300);
  MoveTo(300, 300);
  ExpectAtDegrees(330);
  // Released far outside the window and the frame.
  MoveTo(400, 400);
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }))
      << "the release outside reaches the knob";
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  const double angle = knob->GetAngle();
  // The pointer with no button held turns nothing, over the knob or not.
  MoveTo(0, -55);
  MoveTo(-55, 0);
  MoveTo(0, 55);
  EXPECT_EQ(knob->GetAngle(), angle);
}

TEST_F(KnobCapture, ALostCaptureEndsTheDragWhereItStandsAtEveryPoint) {
  // Lost right after the press, after one turn, after several.
  const std::vector<std::vector<wxPoint>> drags = {
      {}, {{-55, 0}}, {{-55, 55}, {-55, 0}, {0, -55}, {55, 0}}};
  double start = 30;
  for (const std::vector<wxPoint>& moves : drags) {
    SCOPED_TRACE(moves.size());
    // Each drag starts where the previous one ended: press at the bottom.
    PressAt(0, 55);
    for (const wxPoint& p : moves) MoveTo(p.x, p.y);
    const double degrees = knob->GetAngle() / kDeg;
    if (moves.empty()) {
      EXPECT_NEAR(degrees, start, 1e-9);
    }
    gui_test::StealCapture(other);
    ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }))
        << "the lost capture ends the drag";
    EXPECT_NE(wxWindow::GetCapture(), knob);
    EXPECT_NEAR(knob->GetAngle() / kDeg, degrees, 1e-9) << "where it stands";
    // With the button still held, motion turns nothing any more.
    MoveTo(-55, 55);
    MoveTo(-55, -55);
    EXPECT_NEAR(knob->GetAngle() / kDeg, degrees, 1e-9);
    sim.MouseUp();
    gui_test::Pump(60);
    EXPECT_FALSE(knob->IsDragging());
    start = degrees;
  }
  // The knob still turns afterwards, with the mouse captured again.
  const double before = knob->GetAngle();
  PressAt(0, 55);
  EXPECT_EQ(wxWindow::GetCapture(), knob);
  MoveTo(55, 55);
  EXPECT_NEAR(knob->GetAngle(), before - 45 * kDeg, 1e-9);
}

TEST_F(KnobCapture, DestroyedInMidDragTheKnobLeavesNoCaptureAndEndsTheEdit) {
  log.Take();
  PressAt(0, 55);
  MoveTo(-55, 0);
  EXPECT_EQ(log.Take(), "BU");
  knob->Destroy();
  knob = nullptr;
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  EXPECT_EQ(log.Take(), "E") << "the edit's end reaches the knob's parents";
  MoveTo(0, -55);
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_EQ(log.Take(), "");
}

// Disabled in mid-drag, itself or through the panel around it, the knob
// hears no release: the drag ends where it stands, with the edit's end,
// the mouse is let go, and a click in the window reaches its target.
TEST_F(KnobCapture, DisabledInMidDragTheDragEndsWhereItStands) {
  auto* button = new wxButton(panel, wxID_ANY, "button", wxPoint(300, 20));
  int clicks = 0;
  button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
  gui_test::Pump(100);
  const wxRect button_rect = button->GetScreenRect();
  for (bool parent : {false, true}) {
    SCOPED_TRACE(parent ? "the panel disabled" : "the knob disabled");
    log.Take();
    PressAt(0, 55);
    MoveTo(-55, 0);
    const double angle = knob->GetAngle();
    (parent ? static_cast<wxWindow*>(panel) : knob)->Disable();
    EXPECT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
    EXPECT_NE(wxWindow::GetCapture(), knob);
    EXPECT_EQ(log.Take(), "BUE");
    // Still held, the button turns nothing.
    MoveTo(0, -55);
    EXPECT_EQ(knob->GetAngle(), angle);
    sim.MouseUp();
    gui_test::Pump(60);
    panel->Enable();
    knob->Enable();
    gui_test::WaitOutDoubleClick(kDoubleClickMs);
    sim.MouseMove(button_rect.GetPosition() + wxPoint(10, 10));
    gui_test::Pump(60);
    sim.MouseClick();
    EXPECT_TRUE(gui_test::WaitFor([&] { return clicks == (parent ? 2 : 1); }))
        << "the click on the button reached it";
    EXPECT_EQ(log.Take(), "");
  }
  // The knob turns again.
  const double before = knob->GetAngle();
  PressAt(0, 55);
  MoveTo(55, 55);
  EXPECT_NEAR(knob->GetAngle(), before - 45 * kDeg, 1e-9);
}

TEST_F(KnobCapture, AReleaseWithNoPressChangesNothing) {
  MoveTo(0, 0);
  sim.MouseUp();
  gui_test::Pump(60);
  gui_test::SendMouse(knob, wxEVT_LEFT_UP, 84, 84);
  gui_test::SendMouse(knob, wxEVT_LEFT_UP, 84, 84);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  ExpectAtDegrees(30);
  // A press outside the disc starts nothing and captures nothing.
  MoveTo(80, 80);
  sim.MouseDown();
  gui_test::Pump(60);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_NE(wxWindow::GetCapture(), knob);
}

TEST_F(KnobCapture, EscapeCancelsTheDragAndReleasesTheMouse) {
  knob->EnableKeyboard();
  PressAt(0, 55);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  MoveTo(-55, 0);
  ExpectAtDegrees(120);
  sim.Char(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  ExpectAtDegrees(30);
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  MoveTo(0, -55);
  ExpectAtDegrees(30);
}

TEST_F(KnobCapture, ADialogClosedWhileItsKnobIsDraggingLeavesNoCapture) {
  auto* dialog = new wxDialog(frame, wxID_ANY, "dialog", wxPoint(0, 200),
                              wxSize(200, 200));
  auto* inner = new Knob(dialog, wxID_ANY, 50, 0, 100, 40);
  inner->Move(10, 10);
  dialog->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(inner) > 0; }));
  const wxPoint c = inner->ClientToScreen(inner->GetCentre());
  sim.MouseMove(c.x, c.y + 30);
  gui_test::Pump(60);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return inner->IsDragging(); }));
  EXPECT_EQ(wxWindow::GetCapture(), inner);
  dialog->Destroy();
  gui_test::Pump(60);
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  sim.MouseUp();
  gui_test::Pump(60);
}

// A keyboard knob between a text box and the OK and Cancel buttons of a
// dialog, OK being the default.
class KnobDialogKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = new wxDialog(nullptr, wxID_ANY, "keys", wxPoint(0, 0));
    text = new wxTextCtrl(dialog, wxID_ANY, "");
    knob = new Knob(dialog, wxID_ANY, 50, 0, 100, 60);
    knob->EnableKeyboard();
    auto* ok = new wxButton(dialog, wxID_OK, "OK");
    auto* cancel = new wxButton(dialog, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(text, 0, wxALL, 5);
    column->Add(knob, 0, wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(cancel, 0, wxALL, 5);
    column->Add(buttons);
    dialog->SetSizerAndFit(column);
    // The buttons report here and the dialog stays open.
    dialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
      ++(e.GetId() == wxID_OK ? oks : cancels);
    });
    dialog->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    // A click in the disc (a drag that turns nothing) focuses the knob and
    // gives the dialog the keyboard.
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x, c.y + 30);
    gui_test::Pump(60);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    gui_test::Pump(60);
  }
  void TearDown() override {
    sim.MouseUp();
    dialog->Destroy();
    gui_test::Pump(50);
  }
  void Type(int code, int modifiers = wxMOD_NONE) {
    sim.Char(code, modifiers);
    gui_test::Pump(60);
  }

  wxUIActionSimulator sim;
  wxDialog* dialog = nullptr;
  wxTextCtrl* text = nullptr;
  Knob* knob = nullptr;
  int oks = 0;
  int cancels = 0;
};

TEST_F(KnobDialogKeys, TurningKeysReachTheKnobAndTheDialogKeepsItsOwn) {
  ASSERT_DOUBLE_EQ(knob->GetValue(), 50);
  struct Case {
    int code;
    double value;
  };
  for (const Case& c : std::vector<Case>{{WXK_UP, 51},
                                         {WXK_RIGHT, 52},
                                         {WXK_DOWN, 51},
                                         {WXK_LEFT, 50},
                                         {WXK_PAGEUP, 60},
                                         {WXK_PAGEDOWN, 50},
                                         {WXK_END, 100},
                                         {WXK_HOME, 0}}) {
    Type(c.code);
    EXPECT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == c.value; }))
        << "key " << c.code << ": " << knob->GetValue();
    EXPECT_TRUE(knob->HasFocus()) << "key " << c.code << " kept the focus";
  }
  EXPECT_EQ(oks + cancels, 0);
  // Enter presses the default button; Escape outside a drag cancels.
  Type(WXK_RETURN);
  EXPECT_TRUE(gui_test::WaitFor([&] { return oks == 1; })) << "Enter";
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  Type(WXK_ESCAPE);
  EXPECT_TRUE(gui_test::WaitFor([&] { return cancels == 1; })) << "Escape";
  // Tab moves on to OK, Shift+Tab comes back.
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  Type(WXK_TAB);
  EXPECT_TRUE(gui_test::WaitFor([&] { return !knob->HasFocus(); }));
  EXPECT_FALSE(text->HasFocus()) << "Tab goes forwards";
  Type(WXK_TAB, wxMOD_SHIFT);
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 0);
}

TEST_F(KnobDialogKeys, EscapeDuringADragCancelsTheDragNotTheDialog) {
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  sim.MouseMove(c.x, c.y + 30);
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  sim.MouseMove(c.x - 30, c.y + 30);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() != 50; }));
  Type(WXK_ESCAPE);
  EXPECT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  EXPECT_DOUBLE_EQ(knob->GetValue(), 50);
  EXPECT_EQ(cancels, 0) << "the dialog stays";
  EXPECT_EQ(wxWindow::GetCapture(), nullptr);
  sim.MouseUp();
}

// With typed values on, Enter opens the editor instead of pressing the
// default button, and the editor's Enter and Escape stay the editor's.
TEST_F(KnobDialogKeys, TheEditorKeepsEnterAndEscapeFromTheDialog) {
  knob->EnableTextEntry();
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  sim.Text("75");
  gui_test::Pump(100);
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 75);
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  Type(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(oks + cancels, 0) << "neither OK nor Cancel";
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
}

TEST_F(KnobDialogKeys, AFloodOfKeysKeepsTheValueInRangeAndTheFocus) {
  const int codes[] = {WXK_UP,     WXK_DOWN,     WXK_LEFT, WXK_RIGHT,
                       WXK_PAGEUP, WXK_PAGEDOWN, WXK_HOME, WXK_END};
  std::mt19937 random(7);
  for (int i = 0; i < 60; ++i) {
    sim.Char(codes[random() % 8], random() % 4 == 0 ? wxMOD_SHIFT : 0);
    if (i % 10 == 0) gui_test::Pump(5);
  }
  gui_test::Pump(300);
  EXPECT_TRUE(knob->HasFocus());
  EXPECT_GE(knob->GetValue(), 0);
  EXPECT_LE(knob->GetValue(), 100);
  EXPECT_DOUBLE_EQ(knob->GetAngle(),
                   knob_geometry::AngleForValue(knob->GetValue(), 0, 100));
  EXPECT_EQ(oks + cancels, 0);
}

}  // namespace

namespace {

TEST(KnobTabStop, KeyboardSwitchedOnBeforeTheWindowIsMadeIsATabStop) {
  auto* frame =
      new wxFrame(nullptr, wxID_ANY, "tab", wxPoint(0, 0), wxSize(400, 300));
  auto* panel = new wxPanel(frame);
  auto* before = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(200, 10));
  auto* knob = new Knob;
  knob->EnableKeyboard();
  ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 40, wxPoint(0, 0)));
  auto* plain = new Knob(panel, wxID_ANY, 0, 0, 100, 40);
  plain->Move(0, 120);
  auto* after = new wxButton(panel, wxID_ANY, "after", wxPoint(200, 60));
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  wxUIActionSimulator sim;
  // A click in the text box gives the frame the keyboard (Wine needs one).
  sim.MouseMove(before->GetScreenRect().GetPosition() + wxPoint(5, 5));
  gui_test::Pump(60);
  sim.MouseClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return before->HasFocus(); }));
  sim.Char(WXK_TAB);
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  // The knob without the keyboard is passed over.
  sim.Char(WXK_TAB);
  EXPECT_TRUE(gui_test::WaitFor([&] { return after->HasFocus(); }));
  EXPECT_FALSE(plain->HasFocus());
  frame->Destroy();
  gui_test::Pump(50);
}

}  // namespace

namespace {

// A channel strip: a panel of eight keyboard knobs made in order, the fifth
// standing out (another art, another size). The panel's first focus, which
// GTK gives when the frame shows, and every Tab after it (real key presses)
// take the knobs in the order they were made.
TEST(KnobTabStop, FocusAndTabFollowTheOrderMadeWhateverTheArt) {
  struct Case {
    const char* name;
    // What makes the fifth knob stand out.
    std::function<void(Knob&)> fifth;
    // Keyboard switched on before Create rather than after.
    bool before_create;
    int radius = 30;
  };
  const auto filmstrip = [](int side) {
    return [side](Knob& knob) {
      wxImage strip(side, side * 10);
      strip.SetRGB(wxRect(0, 0, side, side * 10), 200, 90, 90);
      knob.SetArtProvider(new KnobFilmstripArt(wxBitmap(strip), 10));
    };
  };
  const std::vector<Case> cases{
      {"all alike", [](Knob&) {}, false},
      {"a smaller filmstrip", filmstrip(40), false},
      {"a smaller filmstrip, keyboard before Create", filmstrip(40), true},
      {"a larger filmstrip", filmstrip(120), false},
      {"the arc art with labels",
       [](Knob& knob) {
         knob.SetArtProvider(new KnobArcArt);
         knob.SetWindowStyleFlag(KNOB_LABEL);
       },
       false},
      {"a smaller radius", [](Knob&) {}, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "strip", wxPoint(0, 0),
                              wxSize(900, 300));
    auto* panel = new wxPanel(frame);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    std::vector<Knob*> knobs;
    for (int i = 0; i < 8; ++i) {
      auto* knob = new Knob;
      if (c.before_create) knob->EnableKeyboard();
      ASSERT_TRUE(
          knob->Create(panel, wxID_ANY, 50, 0, 100, i == 4 ? c.radius : 30));
      knob->EnableKeyboard();
      if (i == 4) c.fifth(*knob);
      row->Add(knob);
      knobs.push_back(knob);
    }
    panel->SetSizer(row);
    frame->Show();
    // Where the focus stands first, then after each Tab.
    const std::vector<int> order = gui_test::FocusOrder(
        panel, std::vector<wxWindow*>(knobs.begin(), knobs.end()),
        wxPoint(450, 250), 8);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
    frame->Destroy();
    gui_test::Pump(50);
  }
}

}  // namespace
