// Edit gestures: the order of myEVT_KNOB_BEGIN, myEVT_KNOB_UPDATED and
// myEVT_KNOB_END for every kind of user's change, with real pointer, key,
// wheel and typed input, and none for changes made by code.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/uiaction.h>

#include <random>
#include <string>

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"

namespace {

// Longer than the toolkits' double-click time.
constexpr int kDoubleClickMs = 600;

// A keyboard and wheel knob, centre (84, 84), radius 60, range 0 to 100 at
// 50, whose events the frame writes down as B, U and E.
class KnobGesture : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "gestures", wxPoint(0, 0),
                        wxSize(400, 300));
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(500, 0),
                        wxSize(100, 100));
    log.Listen(frame);
    frame->Bind(myEVT_KNOB_END, [this](wxCommandEvent& e) {
      EXPECT_EQ(e.GetId(), knob->GetId());
      e.Skip();
    });
    frame->Show();
    other->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    knob->EnableKeyboard();
    knob->EnableWheel();
    centre = knob->ClientToScreen(knob->GetCentre());
    // A click in the disc gives the knob the keyboard: a gesture that
    // turns nothing.
    MoveTo(0, 30);
    gui_test::WaitOutDoubleClick(kDoubleClickMs);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    EXPECT_EQ(Seen(), "UBE") << "the first value, then the click";
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Destroy();
    other->Destroy();
    gui_test::Pump(50);
  }
  void MoveTo(int dx, int dy) {
    sim.MouseMove(centre.x + dx, centre.y + dy);
    gui_test::Pump(60);
  }
  void Press(int dx, int dy) {
    MoveTo(dx, dy);
    gui_test::WaitOutDoubleClick(kDoubleClickMs);
    sim.MouseDown();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  }
  void Type(int code) {
    sim.Char(code);
    gui_test::Pump(60);
  }
  // What the frame heard since the last call.
  std::string Seen() { return log.Take(); }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxFrame* other = nullptr;
  Knob* knob = nullptr;
  wxPoint centre;
  GestureLog log;
};

TEST_F(KnobGesture, ADragIsOneGestureEndedByTheReleaseEscapeOrALostCapture) {
  // Released: two turns.
  Press(0, 55);
  EXPECT_EQ(Seen(), "B") << "at the press, before any turn";
  MoveTo(-55, 55);
  MoveTo(-55, 0);
  EXPECT_TRUE(knob->IsDragging());
  sim.MouseUp();
  EXPECT_EQ(Seen(), "UUE");
  EXPECT_FALSE(knob->IsDragging());
  // Cancelled with Escape: the way back is the last update.
  Press(0, 55);
  MoveTo(-55, 55);
  Type(WXK_ESCAPE);
  EXPECT_FALSE(knob->IsDragging());
  EXPECT_EQ(Seen(), "BUUE");
  sim.MouseUp();
  EXPECT_EQ(Seen(), "") << "the release after the end sends nothing";
  // Lost to another window.
  Press(0, 55);
  MoveTo(-55, 55);
  gui_test::StealCapture(other);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  EXPECT_EQ(Seen(), "BUE");
  sim.MouseUp();
  EXPECT_EQ(Seen(), "");
  // A press outside the disc is no gesture.
  MoveTo(80, 80);
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseClick();
  EXPECT_EQ(Seen(), "");
}

TEST_F(KnobGesture,
       KeysWheelAndResetAreGesturesOfTheirOwnWhenTheyChangeSomething) {
  Type(WXK_UP);
  EXPECT_EQ(Seen(), "BUE");
  Type(WXK_END);
  EXPECT_EQ(Seen(), "BUE");
  Type(WXK_END);
  EXPECT_EQ(Seen(), "") << "at the end already";
  Type(WXK_PAGEDOWN);
  EXPECT_EQ(Seen(), "BUE");
  MoveTo(0, 0);
  gui_test::TurnWheel(1);
  EXPECT_EQ(Seen(), "BUE");
  gui_test::TurnWheel(-2);
  EXPECT_EQ(Seen(), "BUEBUE") << "one gesture a notch";
  // A double-click back to the default: its first click is a drag that
  // turns nothing, the second the reset.
  knob->SetDefaultValue(50);
  gui_test::WaitOutDoubleClick(kDoubleClickMs);
  sim.MouseDblClick();
  EXPECT_TRUE(gui_test::WaitFor([&] { return knob->GetValue() == 50; }));
  EXPECT_EQ(Seen(), "BEBUE");
  // A key during a drag belongs to the drag.
  Press(0, 55);
  Type(WXK_UP);
  sim.MouseUp();
  EXPECT_EQ(Seen(), "BUE");
}

TEST_F(KnobGesture, CodeSendsNoGestures) {
  knob->SetValue(10);
  knob->ChangeValue(20);
  knob->SetValue(30);
  EXPECT_EQ(Seen(), "UU");
  // A map change moves the indicator, and is no user's edit.
  const double angle = knob->GetAngle();
  ASSERT_TRUE(knob->SetMidValue(10));
  EXPECT_NE(knob->GetAngle(), angle);
  knob->SetLinear();
  EXPECT_EQ(Seen(), "");
}

TEST_F(KnobGesture, BeginAndEndPairUpThroughAFloodOfGestures) {
  std::mt19937 random(11);
  const int keys[] = {WXK_UP, WXK_DOWN, WXK_PAGEUP, WXK_HOME, WXK_END};
  knob->EnableTextEntry();
  for (int i = 0; i < 40; ++i) {
    switch (random() % 5) {
      case 0:
        sim.Char(keys[random() % 5]);
        break;
      case 1:
        MoveTo(0, 0);
        gui_test::TurnWheel(random() % 2 ? 1 : -1);
        break;
      case 2:
        MoveTo(0, 55);
        sim.MouseDown();
        MoveTo(-55, 0);
        sim.MouseUp();
        gui_test::WaitOutDoubleClick(kDoubleClickMs);
        break;
      case 3:
        // A typed value, or Escape.
        sim.Char(WXK_RETURN);
        gui_test::Pump(60);
        sim.Text(std::to_string(random() % 100).c_str());
        sim.Char(random() % 4 ? WXK_RETURN : WXK_ESCAPE);
        gui_test::Pump(60);
        break;
      default:
        knob->SetValue(random() % 100);
    }
  }
  EXPECT_FALSE(knob->IsEditing());
  const std::string all = Seen();
  int depth = 0;
  for (char c : all) {
    if (c == 'B') {
      ASSERT_EQ(depth++, 0) << all;
    }
    if (c == 'E') {
      ASSERT_EQ(--depth, 0) << all;
    }
  }
  EXPECT_EQ(depth, 0) << all;
  EXPECT_NE(all.find('B'), std::string::npos);
}

}  // namespace
