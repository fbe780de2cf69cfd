// Undo and redo of knob edits through wx's command processor, as the undo
// example builds them from the edit events' values: real drags, keys and
// typed values, taken back with Ctrl+Z and made again with Ctrl+Y through
// the frame's menu, checked value by value.
#include "knob_undo.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

// Two keyboard knobs (0 to 100 at 50; a wrapping 0 to 100 at 0, step 10)
// in a frame whose Edit menu undoes and redoes, as the example's does.
class KnobUndo : public ::testing::Test, protected gui_test::RealInput {
 protected:
  void SetUp() override {
    frame =
        new wxFrame(nullptr, wxID_ANY, "undo", wxPoint(0, 0), wxSize(420, 300));
    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO);
    edit->Append(wxID_REDO);
    auto* menus = new wxMenuBar;
    menus->Append(edit, "&Edit");
    frame->SetMenuBar(menus);
    history = std::make_unique<wxCommandProcessor>();
    history->SetEditMenu(edit);
    history->Initialize();
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { history->Undo(); }, wxID_UNDO);
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { history->Redo(); }, wxID_REDO);
    recorder = std::make_unique<KnobEditRecorder>(frame, history.get());
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    knob->SetLabel("gain");
    wrapping = new Knob;
    ASSERT_TRUE(wrapping->Create(panel, wxID_ANY, 0, 0, 100, 40,
                                 wxPoint(200, 0), wxSize(112, 112)));
    ASSERT_TRUE(wrapping->SetArc(0, 2 * M_PI));
    wrapping->SetWrap();
    wrapping->SetStep(10, 30);
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      ++updates;
      e.Skip();
    });
    for (Knob* k : {knob, wrapping}) k->EnableKeyboard();
    knob->EnableTextEntry();
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(wrapping) > 0; }));
    centre = knob->ClientToScreen(knob->GetCentre());
    // A click that gives the knob the keyboard changes nothing: no command.
    MoveTo(0, 30);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    Settle();
    EXPECT_FALSE(history->CanUndo());
  }
  void TearDown() override {
    sim.MouseUp();
    recorder.reset();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // Lets the queued edit events arrive.
  void Settle() {
    gui_test::Pump(60);
    gui_test::DeliverQueued();
  }
  void Undo() {
    Type('z', wxMOD_CONTROL);
    Settle();
  }
  void Redo() {
    Type('y', wxMOD_CONTROL);
    Settle();
  }
  // Pastes `text` through the focused knob's context menu: the Menu key,
  // then the menu's P, from the menu's own loop (Escape closes a menu that
  // P left open).
  void Paste(const char* text) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    bool chosen = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      sim.Char('p');
      sim.Char(WXK_ESCAPE);
      chosen = true;
    });
    timer.StartOnce(400);
    Type(gui_test::kMenuKey);
    ASSERT_TRUE(gui_test::WaitFor([&] { return chosen; }));
    Settle();
  }
  // The knob stands at `v` with its indicator there too.
  ::testing::AssertionResult At(Knob* k, double v, long turns = 0) {
    const double angle =
        knob_geometry::AngleForValue(v, k->GetMinValue(), k->GetMaxValue(),
                                     {k->GetMinAngle(), k->GetMaxAngle()});
    if (k->GetValue() == v && k->GetTurns() == turns &&
        std::fabs(k->GetAngle() - angle) < 1e-9)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at " << k->GetValue() << " turns " << k->GetTurns() << " angle "
           << k->GetAngle() << ", not " << v << " turns " << turns << " angle "
           << angle;
  }

  wxFrame* frame = nullptr;
  std::unique_ptr<wxCommandProcessor> history;
  std::unique_ptr<KnobEditRecorder> recorder;
  Knob* knob = nullptr;
  Knob* wrapping = nullptr;
  int updates = 0;
};

TEST_F(KnobUndo, EachDragKeyAndTypedValueUndoesAndRedoesAsOneCommand) {
  // A drag, through several values: one command.
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  MoveTo(-55, 55);
  MoveTo(-55, 0);
  MoveTo(-40, -40);
  sim.MouseUp();
  Settle();
  const double dragged = knob->GetValue();
  ASSERT_GT(dragged, 60);
  // Two keys: two commands.
  Type(WXK_UP);
  Settle();
  const double up = knob->GetValue();
  Type(WXK_PAGEDOWN);
  Settle();
  const double down = knob->GetValue();
  ASSERT_NEAR(up, dragged + 1, 1e-9);
  ASSERT_NEAR(down, up - 10, 1e-9);
  // A typed value.
  ASSERT_TRUE(TypeValue("12.5", [&] { return knob->IsEditing(); }));
  Settle();
  ASSERT_TRUE(At(knob, 12.5));
  // An Escaped drag and a press that turns nothing make no command.
  ASSERT_TRUE(PressAt(0, 55, [&] { return knob->IsDragging(); }));
  MoveTo(55, 55);
  Type(WXK_ESCAPE);
  sim.MouseUp();
  Settle();
  ASSERT_TRUE(At(knob, 12.5));
  EXPECT_EQ(history->GetCommands().GetCount(), 4u);
  EXPECT_EQ(history->GetUndoMenuLabel(), "&Undo Change gain\tCtrl+Z");

  // Back, value by value, each heard as a change; then forward again.
  const std::vector<double> before = {down, up, dragged, 50};
  for (double v : before) {
    const int heard = updates;
    Undo();
    EXPECT_TRUE(At(knob, v));
    EXPECT_EQ(updates, heard + 1) << "an undo is heard as any change";
  }
  EXPECT_FALSE(history->CanUndo());
  Undo();
  EXPECT_TRUE(At(knob, 50)) << "nothing more to undo";
  for (double v : {dragged, up, down, 12.5}) {
    Redo();
    EXPECT_TRUE(At(knob, v));
  }
  EXPECT_FALSE(history->CanRedo());
  // Undone halfway, a new edit drops the rest of what could be redone.
  Undo();
  Undo();
  EXPECT_TRUE(At(knob, up));
  Type(WXK_HOME);
  Settle();
  EXPECT_FALSE(history->CanRedo());
  Undo();
  EXPECT_TRUE(At(knob, up));
  Undo();
  EXPECT_TRUE(At(knob, dragged));
}

TEST_F(KnobUndo, AnEndlessKnobsTurnsUndoWithItsValue) {
  wrapping->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return wrapping->HasFocus(); }));
  wrapping->ChangeValue(90);
  // Up to the end, then across it twice.
  for (int i = 0; i < 3; ++i) Type(WXK_UP);
  Settle();
  ASSERT_TRUE(At(wrapping, 20, 1));
  Undo();
  EXPECT_TRUE(At(wrapping, 10, 1));
  Undo();
  EXPECT_TRUE(At(wrapping, 100, 0));
  Undo();
  EXPECT_TRUE(At(wrapping, 90, 0));
  Redo();
  Redo();
  EXPECT_TRUE(At(wrapping, 10, 1));
  // Edits of two knobs share one history, in the order they were made.
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  Type(WXK_END);
  Settle();
  Undo();
  EXPECT_TRUE(At(knob, 50));
  EXPECT_TRUE(At(wrapping, 10, 1));
  Undo();
  EXPECT_TRUE(At(wrapping, 100, 0));
}

TEST_F(KnobUndo, AKnobDestroyedSinceItsEditLeavesTheRestOfTheHistory) {
  Type(WXK_UP);
  wrapping->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return wrapping->HasFocus(); }));
  Type(WXK_UP);
  Settle();
  ASSERT_TRUE(At(wrapping, 10));
  ASSERT_EQ(history->GetCommands().GetCount(), 2u);
  wrapping->Destroy();
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  Undo();
  Undo();
  EXPECT_TRUE(At(knob, 50)) << "the destroyed knob's command is passed over";
  Redo();
  EXPECT_TRUE(At(knob, 51));
}

TEST_F(KnobUndo, EachPasteUndoesAndRedoesAsOneCommand) {
  knob->EnableContextMenu();
  wrapping->EnableContextMenu();
  Paste("72.5");
  ASSERT_TRUE(At(knob, 72.5));
  Paste(" 20\n");
  ASSERT_TRUE(At(knob, 20));
  // A paste of what holds no number, or of the value as it stands, makes
  // no command.
  Paste("1e999");
  Paste("20");
  ASSERT_TRUE(At(knob, 20));
  // On the endless knob, from its last turn's end: the value alone moves.
  wrapping->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return wrapping->HasFocus(); }));
  wrapping->SetTurns(2);
  Paste("35");
  ASSERT_TRUE(At(wrapping, 35, 2));
  EXPECT_EQ(history->GetCommands().GetCount(), 3u);

  Undo();
  EXPECT_TRUE(At(wrapping, 0, 2));
  Undo();
  EXPECT_TRUE(At(knob, 72.5));
  Undo();
  EXPECT_TRUE(At(knob, 50));
  EXPECT_FALSE(history->CanUndo());
  Redo();
  EXPECT_TRUE(At(knob, 72.5));
  Redo();
  EXPECT_TRUE(At(knob, 20));
  Redo();
  EXPECT_TRUE(At(wrapping, 35, 2));
  EXPECT_FALSE(history->CanRedo());
}

}  // namespace
