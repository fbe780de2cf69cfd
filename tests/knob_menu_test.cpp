// The knob's context menu under real input: opened by a right-click, the
// Menu key and Shift+F10, its items chosen with the menu's own keys or a
// click, the value, the edit events and the clipboard read afterwards.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#include "knob_test_paths.h"

namespace {

// Longer than the toolkits' double-click time.
constexpr int kDoubleClickMs = 600;
constexpr int kLearnId = wxID_HIGHEST + 1;

// How a user opens the menu.
enum class Opening { RightClick, MenuKey, ShiftF10 };

const char* Name(Opening how) {
  switch (how) {
    case Opening::RightClick:
      return "a right-click";
    case Opening::MenuKey:
      return "the Menu key";
    case Opening::ShiftF10:
      return "Shift+F10";
  }
  return "";
}

// A keyboard knob of 0 to 100 at 50, "%.1f dB", default 25, with text
// entry and the context menu, in a frame that logs its edits.
class KnobContextMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    frame =
        new wxFrame(nullptr, wxID_ANY, "menu", wxPoint(0, 0), wxSize(420, 320));
    panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 50, 0, 100, 60, wxPoint(20, 20),
                             wxSize(168, 168)));
    ASSERT_TRUE(knob->SetValueFormat("%.1f dB"));
    knob->SetDefaultValue(25);
    knob->EnableKeyboard();
    knob->EnableTextEntry();
    knob->EnableContextMenu();
    frame->Bind(myEVT_KNOB_BEGIN, [this](KnobEvent& e) {
      Log('B', e.GetValue());
      e.Skip();
    });
    frame->Bind(myEVT_KNOB_END, [this](KnobEvent& e) {
      Log('E', e.GetValue());
      e.Skip();
    });
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      Log('U', knob ? knob->GetValue() : std::nan(""));
      e.Skip();
    });
    frame->Bind(myEVT_KNOB_MENU, [this](KnobEvent& e) {
      ++prepared;
      menu = e.GetMenu();
      menu->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& m) {
        shown = true;
        m.Skip();
      });
      menu->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& m) {
        closed = true;
        m.Skip();
      });
      e.Skip();
      if (prepare) prepare(e);
    });
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    centre = knob->ClientToScreen(knob->GetCentre());
    // A click that gives the knob the keyboard and turns nothing.
    sim.MouseMove(centre.x, centre.y + 30);
    gui_test::Pump(60);
    sim.MouseClick();
    ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
    Settle();
    seen.clear();
    values.clear();
  }
  void TearDown() override {
    sim.MouseUp();
    if (wxTheClipboard->Open()) {
      wxTheClipboard->Clear();
      wxTheClipboard->Close();
    }
    frame->Destroy();
    gui_test::Pump(50);
  }

  void Log(char what, double v) {
    seen += what;
    values.push_back(v);
  }
  void Settle() {
    gui_test::Pump(80);
    gui_test::DeliverQueued();
  }
  void Open(Opening how) {
    switch (how) {
      case Opening::RightClick:
        sim.MouseMove(centre.x + 20, centre.y - 10);
        gui_test::Pump(60);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        break;
      case Opening::MenuKey:
        sim.Char(gui_test::kMenuKey);
        break;
      case Opening::ShiftF10:
        sim.Char(WXK_F10, wxMOD_SHIFT);
        break;
    }
  }
  // Opens the menu with `open`, runs `inside` once it shows (from the
  // menu's own loop), and waits for it to go; tells whether it showed. A
  // menu that stays open is a failure, closed after a while.
  bool Run(const std::function<void()>& open,
           const std::function<void()>& inside, bool expect_shown = true) {
    shown = closed = false;
    bool ran = false;
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!shown || closed) return;
      // A moment for the menu to draw, and its inside once.
      if (++ticks == 4) {
        ran = true;
        if (inside) inside();
      } else if (ticks == 150) {
        ADD_FAILURE() << "the menu stayed open";
        if (menu) gui_test::ClosePopup(*menu);
      }
    });
    timer.Start(30);
    open();
    gui_test::WaitFor([&] { return closed && ran; },
                      expect_shown ? 8000 : 1000);
    timer.Stop();
    menu = nullptr;
    Settle();
    return shown;
  }
  int Id(Knob::MenuItem item) const { return knob->GetMenuItemId(item); }
  // The labels of the menu's items, "-" for a separator.
  static std::vector<std::string> Labels(const wxMenu& m) {
    std::vector<std::string> labels;
    for (const wxMenuItem* item : m.GetMenuItems())
      labels.push_back(
          item->IsSeparator() ? "-" : item->GetItemLabelText().utf8_string());
    return labels;
  }
  void SetClipboard(wxDataObject* data) {
    ASSERT_TRUE(wxTheClipboard->Open());
    if (data)
      wxTheClipboard->SetData(data);
    else
      wxTheClipboard->Clear();
    wxTheClipboard->Close();
  }
  std::string ClipboardText() {
    wxString text;
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText();
      wxTheClipboard->Close();
    }
    return text.utf8_string();
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  wxWeakRef<Knob> knob;
  wxPoint centre;
  // The menu while it is prepared and shows; what the program does to it.
  wxMenu* menu = nullptr;
  std::function<void(KnobEvent&)> prepare;
  int prepared = 0;
  bool shown = false;
  bool closed = false;
  std::string seen;
  std::vector<double> values;
};

TEST_F(KnobContextMenu, EachWayOfOpeningShowsTheValueAndTheItemsAtItsPlace) {
  for (Opening how :
       {Opening::RightClick, Opening::MenuKey, Opening::ShiftF10}) {
    SCOPED_TRACE(Name(how));
    std::vector<std::string> labels;
    bool value_enabled = true;
    wxRect first;
    ASSERT_TRUE(Run([&] { Open(how); },
                    [&] {
                      labels = Labels(*menu);
                      value_enabled = menu->FindItemByPosition(0)->IsEnabled();
                      first = gui_test::PopupItemRect(
                          *menu, menu->FindItemByPosition(0)->GetId());
                      if (how == Opening::RightClick) {
                        const wxImage shot = gui_test::GrabScreen(wxRect(
                            frame->GetScreenPosition(), wxSize(420, 320)));
                        shot.SaveFile("context-menu.png", wxBITMAP_TYPE_PNG);
                      }
                      sim.Char(WXK_ESCAPE);
                    }));
    EXPECT_EQ(labels, (std::vector<std::string>{"50.0 dB", "-", "Reset",
                                                "Type a value\xE2\x80\xA6",
                                                "Copy", "Paste"}));
    EXPECT_FALSE(value_enabled) << "the value's text is no choice";
    // At the pointer for a click, at the knob's centre from the keyboard.
    const wxPoint at = how == Opening::RightClick
                           ? wxPoint(centre.x + 20, centre.y - 10)
                           : centre;
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_LE(std::abs(first.x - at.x), 30) << first.x << " " << at.x;
    EXPECT_LE(std::abs(first.y - at.y), 30) << first.y << " " << at.y;
    EXPECT_EQ(seen, "") << "opening and closing the menu changes nothing";
    EXPECT_TRUE(knob->HasFocus()) << "the focus comes back to the knob";
  }
  EXPECT_EQ(prepared, 3);
}

// Each of the knob's items, chosen with its underlined letter in a menu
// opened each way, or with the arrows.
TEST_F(KnobContextMenu, EachItemMakesItsChangeAsOneEdit) {
  struct Case {
    const char* what;
    Opening how;
    std::vector<int> keys;
    const char* clipboard;  // before; null for the knob's own Copy
    double value;
    const char* events;
    std::string copied;  // the clipboard's text after, "" unchecked
  };
  const Case cases[] = {
      {"Reset", Opening::RightClick, {'r'}, nullptr, 25, "BUE", ""},
      {"Copy", Opening::MenuKey, {'c'}, nullptr, 50, "", "50.0 dB"},
      {"Paste", Opening::ShiftF10, {'p'}, " 72.5 dB\n", 72.5, "BUE", ""},
      {"Paste in the format's own text in any case",
       Opening::RightClick,
       {'p'},
       "33.25DB",
       33.25,
       "BUE",
       ""},
      // GTK's Home goes to the first item that can be chosen; Windows has no
      // Home in menus, and its arrows stop on greyed items too.
      {"Copy with the arrows",
       Opening::MenuKey,
#ifdef __WXMSW__
       {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN},
#else
       {WXK_HOME, WXK_DOWN, WXK_DOWN, WXK_RETURN},
#endif
       nullptr,
       50,
       "",
       "50.0 dB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knob->ChangeValue(50);
    if (c.clipboard) SetClipboard(new wxTextDataObject(c.clipboard));
    if (!c.copied.empty()) SetClipboard(new wxTextDataObject("nothing yet"));
    seen.clear();
    values.clear();
    ASSERT_TRUE(Run([&] { Open(c.how); },
                    [&] {
                      for (int key : c.keys) sim.Char(key);
                    }));
    EXPECT_EQ(knob->GetValue(), c.value);
    EXPECT_EQ(seen, c.events);
    if (seen == "BUE") {
      EXPECT_EQ(values, (std::vector<double>{50, c.value, c.value}))
          << "BEGIN carries the value before, END the one after";
    }
    if (!c.copied.empty()) {
      EXPECT_EQ(ClipboardText(), c.copied);
    }
  }
}

TEST_F(KnobContextMenu, TypeAValueOpensTheEditor) {
  ASSERT_TRUE(Run([&] { Open(Opening::RightClick); }, [&] { sim.Char('t'); }));
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  sim.Text("12");
  gui_test::Pump(100);
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsEditing(); }));
  Settle();
  EXPECT_EQ(knob->GetValue(), 12);
  EXPECT_EQ(seen, "BUE");
  // At the default already, Reset is greyed; without a default or text
  // entry their items are left out.
  knob->ChangeValue(25);
  bool reset_enabled = true;
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); },
                  [&] {
                    reset_enabled =
                        menu->FindItem(Id(Knob::MenuItem::Reset))->IsEnabled();
                    sim.Char('r');
                    sim.Char(WXK_ESCAPE);
                  }));
  EXPECT_FALSE(reset_enabled);
  EXPECT_EQ(seen, "BUE") << "nothing more";
  Knob* plain = new Knob(panel, wxID_ANY, 0, 0, 10, 30);
  plain->EnableKeyboard();
  plain->EnableContextMenu();
  plain->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return plain->HasFocus(); }));
  std::vector<std::string> labels;
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); },
                  [&] {
                    labels = Labels(*menu);
                    sim.Char(WXK_ESCAPE);
                  }));
  EXPECT_EQ(labels, (std::vector<std::string>{"0", "-", "Copy", "Paste"}));
}

TEST_F(KnobContextMenu, AProgramsOwnItemIsAddedAndHeard) {
  int heard = 0;
  frame->Bind(
      wxEVT_MENU, [&](wxCommandEvent&) { ++heard; }, kLearnId);
  prepare = [this](KnobEvent& e) {
    EXPECT_EQ(e.GetEventObject(), knob.get());
    EXPECT_EQ(e.GetValue(), 50);
    e.GetMenu()->AppendSeparator();
    e.GetMenu()->Append(kLearnId, "MIDI &learn");
    e.GetMenu()->Destroy(knob->GetMenuItemId(Knob::MenuItem::Copy));
  };
  bool copy_left = true;
  ASSERT_TRUE(
      Run([&] { Open(Opening::RightClick); },
          [&] {
            copy_left = menu->FindItem(Id(Knob::MenuItem::Copy)) != nullptr;
            // Chosen with a real click on it.
            const wxRect item = gui_test::PopupItemRect(*menu, kLearnId);
            ASSERT_FALSE(item.IsEmpty());
            sim.MouseMove(item.x + item.width / 2, item.y + item.height / 2);
            sim.MouseClick();
          }));
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(copy_left);
  EXPECT_EQ(knob->GetValue(), 50);
  EXPECT_EQ(seen, "");
}

// What Paste makes of a clipboard that holds no number a typed value
// would give: its item greyed, the knob left as it was.
TEST_F(KnobContextMenu, PasteTakesOnlyWhatATypedValueWouldGive) {
  struct Case {
    const char* what;
    std::function<wxDataObject*()> data;  // null: an empty clipboard
    bool enabled;
    double value;
  };
  const Case cases[] = {
      {"nothing", [] { return nullptr; }, false, 50},
      {"an image",
       [] { return new wxBitmapDataObject(wxBitmap(wxImage(16, 16))); }, false,
       50},
      {"100,000 digits",
       [] { return new wxTextDataObject(std::string(100000, '7')); }, false,
       50},
      {"100,000 characters of text",
       [] { return new wxTextDataObject(std::string(100000, 'x')); }, false,
       50},
      {"1e999", [] { return new wxTextDataObject("1e999"); }, false, 50},
      {"nan", [] { return new wxTextDataObject("nan"); }, false, 50},
      {"a decimal comma outside its locale",
       [] { return new wxTextDataObject("4,4e1"); }, false, 50},
      {"two lines", [] { return new wxTextDataObject("12\n13"); }, false, 50},
      {"beyond the range, brought into it",
       [] { return new wxTextDataObject("250"); }, true, 100},
      {"a hundred thousand characters' number",
       [] { return new wxTextDataObject("0." + std::string(99998, '2')); },
       true, 0.2222222222222222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knob->ChangeValue(50);
    SetClipboard(c.data());
    seen.clear();
    bool enabled = !c.enabled;
    ASSERT_TRUE(
        Run([&] { Open(Opening::MenuKey); },
            [&] {
              enabled = menu->FindItem(Id(Knob::MenuItem::Paste))->IsEnabled();
              sim.Char('p');
              // Closes a menu whose greyed item did nothing.
              sim.Char(WXK_ESCAPE);
            }));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_DOUBLE_EQ(knob->GetValue(), c.value);
    EXPECT_EQ(seen, c.enabled ? "BUE" : "");
  }
}

TEST_F(KnobContextMenu, PasteReadsTheUsersLocaleAndLandsOnADetent) {
  knob->SetInterval(5);
  for (const auto& [text, value] :
       std::vector<std::pair<const char*, double>>{{"72.4", 70}, {"73", 75}}) {
    SCOPED_TRACE(text);
    SetClipboard(new wxTextDataObject(text));
    ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); }, [&] { sim.Char('p'); }));
    EXPECT_EQ(knob->GetValue(), value);
  }
  knob->SetInterval(0);
#ifdef __WXMSW__
  const char* german = "German_Germany.1252";
#else
  const char* german = "de_DE.UTF-8";
#endif
#ifdef KNOB_TEST_LOCALES
  setenv("LOCPATH", KNOB_TEST_LOCALES, 1);
#endif
  const std::string before = std::setlocale(LC_ALL, nullptr);
  ASSERT_TRUE(std::setlocale(LC_ALL, german)) << german;
  SetClipboard(new wxTextDataObject("4,4e1 dB"));
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); }, [&] { sim.Char('p'); }));
  EXPECT_EQ(knob->GetValue(), 44);
  // The knob's own text copies and pastes back in the same locale.
  knob->ChangeValue(12.5);
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); }, [&] { sim.Char('c'); }));
  EXPECT_EQ(ClipboardText(), "12,5 dB");
  knob->ChangeValue(90);
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); }, [&] { sim.Char('p'); }));
  EXPECT_EQ(knob->GetValue(), 12.5);
  std::setlocale(LC_ALL, before.c_str());
#ifdef KNOB_TEST_LOCALES
  unsetenv("LOCPATH");
#endif
}

TEST_F(KnobContextMenu, AMenuOpenedMidDragEndsTheDragFirst) {
  sim.MouseMove(centre.x, centre.y + 55);
  gui_test::Pump(kDoubleClickMs);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  sim.MouseMove(centre.x - 55, centre.y + 20);
  gui_test::Pump(60);
  sim.MouseMove(centre.x - 55, centre.y - 20);
  gui_test::Pump(60);
  Settle();
  const double dragged = knob->GetValue();
  ASSERT_GT(dragged, 50) << "the drag turned the knob";
  bool dragging_under_menu = true;
  bool dragging_when_prepared = true;
  prepare = [&](KnobEvent&) { dragging_when_prepared = knob->IsDragging(); };
  ASSERT_TRUE(Run([&] { sim.MouseClick(wxMOUSE_BTN_RIGHT); },
                  [&] {
                    dragging_under_menu = knob->IsDragging();
                    sim.Char(WXK_ESCAPE);
                  }));
  EXPECT_FALSE(dragging_when_prepared) << "the drag ends before the menu";
  EXPECT_FALSE(dragging_under_menu);
  sim.MouseMove(centre.x + 40, centre.y + 40);
  gui_test::Pump(60);
  sim.MouseUp();
  Settle();
  EXPECT_EQ(knob->GetValue(), dragged) << "no turning after the drag's end";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 'B');
  EXPECT_EQ(seen.back(), 'E');
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 'E'), 1) << seen;
  EXPECT_FALSE(knob->IsDragging());
}

// Handlers that empty the menu or destroy the knob, while it is prepared
// or from one of its items: no menu over nothing, nothing touched after.
TEST_F(KnobContextMenu, HandlersThatEmptyTheMenuOrDestroyTheKnobAreSafe) {
  prepare = [](KnobEvent& e) {
    while (e.GetMenu()->GetMenuItemCount() > 0)
      e.GetMenu()->Destroy(e.GetMenu()->FindItemByPosition(0));
  };
  EXPECT_FALSE(Run([&] { Open(Opening::MenuKey); }, nullptr, false));
  EXPECT_EQ(prepared, 1);
  // Some of them deleted: the rest shows.
  prepare = [this](KnobEvent& e) {
    e.GetMenu()->Delete(Id(Knob::MenuItem::Reset));
    e.GetMenu()->Delete(Id(Knob::MenuItem::Paste));
  };
  std::vector<std::string> labels;
  ASSERT_TRUE(Run([&] { Open(Opening::MenuKey); },
                  [&] {
                    labels = Labels(*menu);
                    sim.Char('r');
                    sim.Char(WXK_ESCAPE);
                  }));
  EXPECT_EQ(labels, (std::vector<std::string>{
                        "50.0 dB", "-", "Type a value\xE2\x80\xA6", "Copy"}));
  EXPECT_EQ(knob->GetValue(), 50) << "Reset is gone";
  // The knob destroyed from its own item's handler.
  prepare = [](KnobEvent& e) { e.GetMenu()->Append(kLearnId, "Re&move"); };
  frame->Bind(
      wxEVT_MENU, [&](wxCommandEvent&) { knob->Destroy(); }, kLearnId);
  ASSERT_TRUE(Run([&] { Open(Opening::RightClick); }, [&] { sim.Char('m'); }));
  EXPECT_FALSE(knob);
  // A second knob destroyed while its menu is prepared.
  knob = new Knob(panel, wxID_ANY, 0, 0, 10, 30);
  knob->EnableKeyboard();
  knob->EnableContextMenu();
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  prepare = [this](KnobEvent&) { knob->Destroy(); };
  EXPECT_FALSE(Run([&] { Open(Opening::MenuKey); }, nullptr, false));
  EXPECT_FALSE(knob);
  gui_test::Pump(100);
}

TEST_F(KnobContextMenu, WithoutItTheEventPassesOnAsBefore) {
  Knob* plain =
      new Knob(panel, wxID_ANY, 0, 0, 10, 30, wxPoint(250, 20), wxDefaultSize);
  plain->EnableKeyboard();
  std::vector<wxObject*> passed;
  panel->Bind(wxEVT_CONTEXT_MENU, [&](wxContextMenuEvent& e) {
    passed.push_back(e.GetEventObject());
  });
  gui_test::Pump(100);
  const wxPoint plain_centre = plain->ClientToScreen(plain->GetCentre());
  sim.MouseMove(plain_centre.x, plain_centre.y);
  gui_test::Pump(60);
  sim.MouseClick(wxMOUSE_BTN_RIGHT);
  gui_test::Pump(200);
  plain->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return plain->HasFocus(); }));
  sim.Char(gui_test::kMenuKey);
  gui_test::Pump(200);
  EXPECT_EQ(passed, (std::vector<wxObject*>{plain, plain}));
  EXPECT_EQ(prepared, 0);
  // Switched off again, or on a disabled knob, the same.
  knob->EnableContextMenu(false);
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  sim.Char(gui_test::kMenuKey);
  gui_test::Pump(200);
  knob->EnableContextMenu();
  knob->Disable();
  wxContextMenuEvent sent(wxEVT_CONTEXT_MENU, knob->GetId());
  sent.SetEventObject(knob);
  knob->HandleWindowEvent(sent);
  EXPECT_EQ(passed, (std::vector<wxObject*>{plain, plain, knob, knob}));
  EXPECT_EQ(prepared, 0);
  // A program's own event (a long press, say) opens it, at its point.
  knob->Enable();
  const wxPoint point(centre.x - 30, centre.y + 10);
  wxRect first;
  ASSERT_TRUE(Run(
      [&] {
        wxContextMenuEvent press(wxEVT_CONTEXT_MENU, knob->GetId(), point);
        press.SetEventObject(knob);
        knob->HandleWindowEvent(press);
      },
      [&] {
        first = gui_test::PopupItemRect(*menu,
                                        menu->FindItemByPosition(0)->GetId());
        sim.Char(WXK_ESCAPE);
      }));
  EXPECT_LE(std::abs(first.x - point.x), 30);
  EXPECT_LE(std::abs(first.y - point.y), 30);
  EXPECT_EQ(passed.size(), 4u);
  // With the editor open: its own context menu passes on; the knob's takes
  // the typed text first, as a click would.
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  sim.Char(WXK_RETURN);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsEditing(); }));
  sim.Text("33");
  gui_test::Pump(100);
  wxWindow* editor = wxWindow::FindFocus();
  ASSERT_NE(editor, knob.get());
  wxContextMenuEvent own(wxEVT_CONTEXT_MENU, editor->GetId());
  own.SetEventObject(editor);
  editor->HandleWindowEvent(own);
  EXPECT_EQ(passed.size(), 5u);
  EXPECT_TRUE(knob->IsEditing());
  seen.clear();
  ASSERT_TRUE(Run(
      [&] {
        wxContextMenuEvent press(wxEVT_CONTEXT_MENU, knob->GetId(), point);
        press.SetEventObject(knob);
        knob->HandleWindowEvent(press);
      },
      [&] { sim.Char(WXK_ESCAPE); }));
  EXPECT_FALSE(knob->IsEditing());
  EXPECT_EQ(knob->GetValue(), 33);
  EXPECT_EQ(seen, "BUE");
}

}  // namespace
