// The value tip and typed values, with real pointer, key and wheel input:
// the tip seen on the screen beside the knob and gone after it, the editor
// opened by Enter and by a double-click, typed texts taken, refused and
// dropped (the editor in a dialog is tested with the dialog's other keys).
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"
#include "knob_test_paths.h"

namespace {

// Longer than the toolkits' double-click time.
constexpr int kDoubleClickMs = 600;

// The knob's child window of class T, if it has made one.
template <typename T>
T* ChildOf(Knob* knob) {
  for (wxWindow* child : knob->GetChildren())
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

bool Overlap(const wxRect& a, const wxRect& b) { return a.Intersects(b); }

// Pixels of `a` and `b` that differ.
int Differing(const wxImage& a, const wxImage& b) {
  int n = 0;
  for (int y = 0; y < a.GetHeight(); ++y)
    for (int x = 0; x < a.GetWidth(); ++x)
      n += a.GetRed(x, y) != b.GetRed(x, y) ||
           a.GetGreen(x, y) != b.GetGreen(x, y) ||
           a.GetBlue(x, y) != b.GetBlue(x, y);
  return n;
}

// A keyboard and wheel knob of 20 Hz to 20 kHz, logarithmic, at 440 Hz, in
// a frame with a text box beside it; the frame writes its events down as
// B, U and E.
class KnobEdit : public ::testing::Test {
 protected:
  void SetUp() override { Make(wxPoint(60, 40)); }
  void Make(const wxPoint& where) {
    frame = new wxFrame(nullptr, wxID_ANY, "edit", where, wxSize(400, 260));
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 440, 20, 20000, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    ASSERT_TRUE(knob->SetLogarithmic());
    ASSERT_TRUE(knob->SetValueFormat("%.0f Hz"));
    box = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(250, 10));
    log.Listen(frame);
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    knob->EnableKeyboard();
    knob->EnableWheel();
    centre = knob->ClientToScreen(knob->GetCentre());
    // A click in the disc gives the knob the keyboard (and, under Wine,
    // the window): a drag that turns nothing.
    MoveTo(0, 30);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    Seen();
  }
  // Waits out the double-click time since the last click, before a press.
  void PauseBeforeAPress() { gui_test::WaitOutDoubleClick(kDoubleClickMs); }
  void TearDown() override {
    sim.MouseUp();
    if (frame) {
      frame->Hide();
      frame->Destroy();
    }
    gui_test::Pump(50);
  }
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }
  void Type(int code) {
    sim.Char(code);
    gui_test::Pump(60);
  }
  void TypeText(const char* text) {
    sim.Text(text);
    gui_test::Pump(100);
  }
  // What the frame heard since the last call.
  std::string Seen() { return log.Take(); }
  wxPopupWindow* Tip() { return ChildOf<wxPopupWindow>(knob); }
  bool TipShown() { return Tip() && Tip()->IsShown(); }
  wxString TipText() {
    auto* label = dynamic_cast<wxStaticText*>(Tip()->GetChildren()[0]);
    return label ? label->GetLabel() : wxString();
  }
  // The ticks' square on the screen.
  wxRect Ticks() {
    const int reach = knob->GetKnobRadius() * 135 / 100 + 1;
    return wxRect(centre.x - reach, centre.y - reach, 2 * reach, 2 * reach);
  }
  wxTextCtrl* Editor() { return ChildOf<wxTextCtrl>(knob); }
  // Enter on the focused knob opens the editor.
  void Open() {
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    Type(WXK_RETURN);
    ASSERT_TRUE(gui_test::WaitFor(
        [&] { return knob->IsEditing() && Editor()->HasFocus(); }));
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxTextCtrl* box = nullptr;
  Knob* knob = nullptr;
  wxPoint centre;
  GestureLog log;
};

TEST_F(KnobEdit, WithNeitherEnabledTheKnobMakesNoWindowAndEnterPassesOn) {
  // On GTK a key the knob lets pass becomes a character, which a key it
  // takes never does.
  int enters = 0;
  knob->Bind(wxEVT_CHAR, [&](wxKeyEvent& e) {
    enters += e.GetKeyCode() == WXK_RETURN;
    e.Skip();
  });
  PauseBeforeAPress();
  MoveTo(0, 55);
  sim.MouseDown();
  MoveTo(-55, 0);
  sim.MouseUp();
  Type(WXK_UP);
  Type(WXK_RETURN);
#ifndef __WXMSW__
  EXPECT_TRUE(gui_test::WaitFor([&] { return enters == 1; }))
      << "Enter went on past the knob";
#else
  // On Windows a key the knob does not ask for goes to the dialog manager
  // (the dialog test sees it press the default button) and never becomes
  // a character of the knob's.
  EXPECT_EQ(enters, 0);
#endif
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDblClick();
  gui_test::Pump(100);
  EXPECT_EQ(knob->GetChildren().GetCount(), 0u);
  EXPECT_FALSE(knob->IsEditing());
  EXPECT_FALSE(knob->OpenEditor());
}

TEST_F(KnobEdit, TheTipShowsTheValueBesideTheKnobDuringADragAndGoesAtTheEnd) {
  knob->EnableValueTip();
  PauseBeforeAPress();
  MoveTo(0, 55);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return TipShown(); })) << "at the press";
  EXPECT_EQ(TipText(), "440 Hz");
  const wxRect place = Tip()->GetScreenRect();
  EXPECT_FALSE(Overlap(place, Ticks())) << "beside the disc and its ticks";
  EXPECT_GT(place.x, centre.x) << "to the right";
  EXPECT_TRUE(wxDisplay(0u).GetClientArea().Contains(place));
  gui_test::Pump(200);
  const wxImage shown = gui_test::GrabScreen(place);
  // It follows every change, and the knob keeps the focus.
  for (int dx : {-20, -40, -55}) {
    MoveTo(dx, 55);
    EXPECT_EQ(TipText(), knob->GetValueText());
    EXPECT_TRUE(TipShown());
  }
  EXPECT_NE(TipText(), "440 Hz");
  EXPECT_TRUE(knob->HasFocus());
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !TipShown(); }));
  EXPECT_EQ(Seen(), "BUUUE");
  // On the screen: the tip's pixels, then the frame's again.
  gui_test::Pump(200);
  const wxImage gone = gui_test::GrabScreen(place);
  EXPECT_GT(Differing(shown, gone), place.width * place.height / 2)
      << "the tip was seen and is gone";
}

TEST_F(KnobEdit, AfterAKeyOrANotchTheTipStaysASecondThenHides) {
  knob->EnableValueTip();
  wxStopWatch clock;
  // When the tip hid, on the clock, however late the loop gets round to
  // the test.
  long hidden_at = -1;
  for (bool wheel : {false, true}) {
    SCOPED_TRACE(wheel ? "wheel" : "key");
    clock.Start();
    hidden_at = -1;
    if (wheel) {
      MoveTo(0, 0);
      gui_test::TurnWheel(1);
    } else {
      Type(WXK_UP);
    }
    ASSERT_TRUE(gui_test::WaitFor([&] { return TipShown(); }));
    if (!wheel)
      Tip()->Bind(wxEVT_SHOW, [&](wxShowEvent& e) {
        if (!e.IsShown()) hidden_at = clock.Time();
        e.Skip();
      });
    EXPECT_EQ(TipText(), knob->GetValueText());
    // A second change within the second keeps it for a second more.
    gui_test::Pump(600);
    const long second = clock.Time();
    Type(WXK_UP);
    EXPECT_EQ(TipText(), knob->GetValueText());
    EXPECT_TRUE(gui_test::WaitFor([&] { return !TipShown(); }, 3000));
    ASSERT_GE(hidden_at, 0) << "the hide was seen";
    EXPECT_GE(hidden_at - second, Knob::kTipLingerMs - 50)
        << "hid before the second change's linger was over";
    EXPECT_TRUE(knob->HasFocus());
  }
  // A key that changes nothing shows nothing.
  Type(WXK_END);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !TipShown(); }, 3000));
  Type(WXK_END);
  gui_test::Pump(100);
  EXPECT_FALSE(TipShown());
}

TEST_F(KnobEdit, TheTipHidesWhenTheKnobLosesTheFocusIsDisabledHiddenOrGoes) {
  knob->EnableValueTip();
  const auto show = [&] {
    knob->SetFocus();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    Type(knob->GetValue() < 1000 ? WXK_UP : WXK_DOWN);
    ASSERT_TRUE(gui_test::WaitFor([&] { return TipShown(); }));
  };
  show();
  box->SetFocus();
  EXPECT_TRUE(gui_test::WaitFor([&] { return !TipShown(); })) << "focus";
  show();
  knob->Disable();
  EXPECT_FALSE(TipShown()) << "disabled";
  knob->Enable();
  show();
  knob->Hide();
  EXPECT_FALSE(TipShown()) << "hidden";
  knob->Show();
  show();
  knob->EnableValueTip(false);
  EXPECT_FALSE(TipShown()) << "switched off";
  knob->EnableValueTip();
  show();
  // Destroyed by the knob's own destructor, while the knob that the tip's
  // timer reaches is whole: the toolkit would destroy it later, once the
  // knob's part of the window is gone.
  wxString destroyed_in;
  Tip()->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    destroyed_in = e.GetWindow()->GetParent()->GetClassInfo()->GetClassName();
    e.Skip();
  });
  delete knob;
  knob = nullptr;
  EXPECT_EQ(destroyed_in, "Knob");
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
}

TEST(KnobTip, AtTheRightEdgeOfTheScreenTheTipStandsLeftOfTheKnob) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  auto* frame =
      new wxFrame(nullptr, wxID_ANY, "edge",
                  wxPoint(screen.GetRight() - 200, 100), wxSize(200, 200));
  auto* knob = new Knob(frame, wxID_ANY, 50, 0, 100, 60);
  knob->EnableKeyboard();
  knob->EnableValueTip();
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  wxUIActionSimulator sim;
  const wxPoint centre = knob->ClientToScreen(knob->GetCentre());
  sim.MouseMove(centre.x, centre.y + 40);
  gui_test::Pump(60);
  sim.MouseDown();
  wxPopupWindow* tip = nullptr;
  ASSERT_TRUE(gui_test::WaitFor([&] {
    tip = ChildOf<wxPopupWindow>(knob);
    return tip && tip->IsShown();
  }));
  const wxRect place = tip->GetScreenRect();
  EXPECT_LT(place.GetRight(), centre.x - 60) << "left of the disc";
  EXPECT_TRUE(screen.Contains(place));
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !tip->IsShown(); }));
  frame->Hide();
  frame->Destroy();
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
}

TEST_F(KnobEdit, EnterOpensTheEditorAndATypedValueIsOneGesture) {
  knob->EnableTextEntry();
  Open();
  wxTextCtrl* editor = Editor();
  EXPECT_EQ(editor->GetValue(), "440 Hz");
  long from = -1, to = -1;
  editor->GetSelection(&from, &to);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, editor->GetLastPosition()) << "all of it selected";
  // Over the knob's middle, inside its window.
  const wxRect over = editor->GetScreenRect();
  EXPECT_TRUE(over.Contains(centre));
  EXPECT_TRUE(knob->GetScreenRect().Contains(over));
  EXPECT_EQ(Seen(), "") << "opening is no change";
  struct Case {
    const char* text;
    double value;
  };
  for (const Case& c : std::vector<Case>{{"1000", 1000},
                                         {"440 Hz", 440},
                                         {"4.4e2", 440},
                                         {"  2500hz ", 2500},
                                         {"5", 20},
                                         {"1e300", 20000}}) {
    SCOPED_TRACE(c.text);
    if (!knob->IsEditing()) Open();
    TypeText(c.text);
    Type(WXK_RETURN);
    ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
    EXPECT_EQ(knob->GetValue(), c.value);
    EXPECT_DOUBLE_EQ(
        knob->GetAngle(),
        knob_geometry::MappedAngle(knob->GetValueMap(), c.value, 20, 20000));
    // Typing over the selection replaced it all; 440 twice is no change.
    EXPECT_EQ(Seen(), std::string(c.text) == "4.4e2" ? "" : "BUE");
    EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }))
        << "the knob has the focus back";
    EXPECT_FALSE(editor->IsShown());
  }
}

TEST_F(KnobEdit, EscapeDropsTheTextAndMovingTheFocusAwayTakesIt) {
  knob->EnableTextEntry();
  Open();
  TypeText("999");
  Type(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 440);
  EXPECT_EQ(Seen(), "");
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  // The focus moves on with Tab: the text is taken.
  Open();
  TypeText("999");
  Type(WXK_TAB);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 999);
  EXPECT_EQ(Seen(), "BUE");
  // A text taken as it was opened leaves the value as it stands, though
  // the text shows it rounded.
  knob->ChangeValue(440.4);
  knob->SetFocus();
  Open();
  EXPECT_EQ(Editor()->GetValue(), "440 Hz");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 440.4);
  EXPECT_EQ(Seen(), "");
  // A click on the knob beside the editor takes it too, then drags.
  knob->SetFocus();
  Open();
  TypeText("700");
  PauseBeforeAPress();
  MoveTo(0, 56);
  sim.MouseClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 700);
  EXPECT_EQ(Seen(), "BUEBE") << "the text, then a drag that turned nothing";
}

// A click anywhere outside the open editor takes the text, even where it
// moves no focus: a panel's background, another window of the program.
TEST_F(KnobEdit, AClickBesideTheEditorTakesTheText) {
  knob->EnableTextEntry();
  auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(600, 40),
                            wxSize(150, 150));
  auto* other_panel = new wxPanel(other);
  other->Show();
  ASSERT_TRUE(gui_test::WaitFor([&] { return other->IsShownOnScreen(); }));
  gui_test::Pump(100);
  struct Case {
    const char* where;
    wxPoint point;
    const char* text;
    double value;
  };
  // A click inside the editor leaves it open.
  knob->SetFocus();
  Open();
  const wxRect over = Editor()->GetScreenRect();
  PauseBeforeAPress();
  sim.MouseMove(over.GetPosition() + wxPoint(over.width / 2, over.height / 2));
  gui_test::Pump(60);
  sim.MouseClick();
  gui_test::Pump(100);
  EXPECT_TRUE(knob->IsEditing());
  Type(WXK_ESCAPE);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(Seen(), "");
  // Then elsewhere, the other window last: it takes the keyboard.
  const wxPoint background =
      knob->GetParent()->ClientToScreen(wxPoint(300, 200));
  const wxPoint elsewhere = other_panel->ClientToScreen(wxPoint(75, 75));
  for (const Case& c :
       std::vector<Case>{{"the panel's background", background, "700", 700},
                         {"another window", elsewhere, "800", 800}}) {
    SCOPED_TRACE(c.where);
    knob->SetFocus();
    Open();
    TypeText(c.text);
    PauseBeforeAPress();
    sim.MouseMove(c.point);
    gui_test::Pump(60);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
    EXPECT_EQ(knob->GetValue(), c.value);
    EXPECT_EQ(Seen(), "BUE");
  }
  other->Destroy();
  gui_test::Pump(50);
}

// A typed minus zero is zero, shown with the format's own sign.
TEST_F(KnobEdit, ATypedMinusZeroIsZero) {
  auto* pan = new Knob(knob->GetParent(), wxID_ANY, 5, -10, 10, 30);
  pan->Move(200, 60);
  ASSERT_TRUE(pan->SetValueFormat("%+.1f dB"));
  pan->EnableKeyboard();
  pan->EnableTextEntry();
  gui_test::Pump(100);
  ASSERT_TRUE(pan->OpenEditor());
  ASSERT_TRUE(gui_test::WaitFor([&] { return pan->IsEditing(); }));
  gui_test::Pump(60);
  TypeText("-0");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !pan->IsEditing(); }));
  EXPECT_EQ(pan->GetValue(), 0);
  EXPECT_FALSE(std::signbit(pan->GetValue()));
  EXPECT_EQ(pan->GetValueText(), "+0.0 dB");
}

TEST_F(KnobEdit, TextsWithNoNumberKeepTheEditorOpenAndChangeNothing) {
  knob->EnableTextEntry();
  knob->SetInterval(10);
  Open();
  for (const char* text : {"", "abc", "1e999", "nan", "-inf", "4,4e2", "Hz",
                           "440 kHz", "9e99999"}) {
    SCOPED_TRACE(text);
    Type(WXK_BACK);  // the selection goes
    TypeText(text);
    Type(WXK_RETURN);
    gui_test::Pump(100);
    EXPECT_TRUE(knob->IsEditing());
    EXPECT_TRUE(Editor()->HasFocus());
    long from = -1, to = -1;
    Editor()->GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, Editor()->GetLastPosition()) << "the text marked";
    EXPECT_EQ(knob->GetValue(), 440);
  }
  // The focus leaving a text with no number: closed, nothing changed.
  box->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 440);
  EXPECT_EQ(Seen(), "");
  // On the detents: 440 is on them (20 + 42 * 10); 447 comes to 450.
  knob->SetFocus();
  Open();
  TypeText("447");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 450);
  EXPECT_EQ(Seen(), "BUE");
}

TEST_F(KnobEdit, ADoubleClickOpensTheEditorUnlessADefaultIsSet) {
  knob->EnableTextEntry();
  PauseBeforeAPress();
  MoveTo(0, 30);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  EXPECT_FALSE(knob->IsDragging());
  TypeText("30");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 30);
  // The first click a drag that turned nothing, then the typed value.
  EXPECT_EQ(Seen().substr(0, 2), "BE");
  // A knob without the keyboard hands the focus back to where it was.
  knob->EnableKeyboard(false);
  box->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return box->HasFocus(); }));
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  TypeText("31");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 31);
  EXPECT_TRUE(gui_test::WaitFor([&] { return box->HasFocus(); }));
  EXPECT_NE(knob->GetValue(), 100);
  knob->SetDefaultValue(100);
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDblClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 100; }));
  gui_test::Pump(100);
  EXPECT_FALSE(knob->IsEditing()) << "the default wins";
}

TEST_F(KnobEdit, DisablingHidingOrDestroyingTheKnobDropsTheText) {
  knob->EnableTextEntry();
  knob->EnableValueTip();
  Open();
  TypeText("999");
  knob->Disable();
  EXPECT_FALSE(knob->IsEditing());
  EXPECT_FALSE(knob->OpenEditor()) << "not while disabled";
  knob->Enable();
  knob->SetFocus();
  Open();
  TypeText("999");
  knob->Hide();
  EXPECT_FALSE(knob->IsEditing());
  knob->Show();
  knob->SetFocus();
  Open();
  TypeText("999");
  knob->EnableTextEntry(false);
  EXPECT_FALSE(knob->IsEditing());
  gui_test::Pump(100);
  EXPECT_EQ(knob->GetValue(), 440);
  EXPECT_EQ(Seen(), "");
  knob->EnableTextEntry();
  knob->SetFocus();
  Open();
  TypeText("999");
  // The editor, focused and holding a typed text, goes in the knob's own
  // destructor, with no change: its focus handler reaches a whole knob.
  wxString destroyed_in;
  Editor()->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    destroyed_in = e.GetWindow()->GetParent()->GetClassInfo()->GetClassName();
    e.Skip();
  });
  delete knob;
  knob = nullptr;
  EXPECT_EQ(destroyed_in, "Knob");
  gui_test::Pump(100);
  EXPECT_EQ(Seen(), "");
}

// A German user: the decimal comma, as the C library's locale gives it.
TEST_F(KnobEdit, UnderAGermanLocaleADecimalCommaIsRead) {
#ifdef __WXMSW__
  const char* german = "German_Germany.1252";
#else
  const char* german = "de_DE.UTF-8";
#endif
#ifdef KNOB_TEST_LOCALES
  // The build made one where the machine may have none.
  setenv("LOCPATH", KNOB_TEST_LOCALES, 1);
#endif
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, german)) << german;
  knob->EnableTextEntry();
  Open();
  TypeText("4,4e2");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(Seen(), "") << "440 already";
  ASSERT_TRUE(knob->SetValueFormat("%.1f Hz"));
  knob->ChangeValue(1000);
  Open();
  EXPECT_EQ(Editor()->GetValue(), "1000,0 Hz");
  TypeText("4,4e2 Hz");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 440);
  EXPECT_EQ(Seen(), "BUE");
  // The C locale's point still reads, and the knob's own text, typed as
  // it shows it, reads back.
  Open();
  TypeText("2.5e3");
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 2500);
  knob->ChangeValue(1234.5);
  const wxString shown = knob->GetValueText();
  EXPECT_EQ(shown, "1234,5 Hz");
  knob->ChangeValue(3000);
  Open();
  TypeText(shown.utf8_str());
  Type(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  EXPECT_EQ(knob->GetValue(), 1234.5);
  std::setlocale(LC_ALL, before.c_str());
#ifdef KNOB_TEST_LOCALES
  unsetenv("LOCPATH");
#endif
}

}  // namespace
