// The knob as Windows screen readers see it: an MSAA client asks the knob's
// window for its client object and reads role, name, value, state and
// location, and a WinEvent hook hears its value, name and focus changes.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msw/wrapwin.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
// Needs windows.h first.
#include <oleacc.h>

#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

// One WinEvent as the hook delivered it; HeardFromKnob matches on all four fields, so an event
// from another window, object id or child id does not count.
struct Heard {
  DWORD event;
  HWND window;
  LONG object;
  LONG child;
};
// Shared by the hook callback and the tests. SetUp clears it after hooking, so events from
// building the window are dropped. Tests clear it again before each step, so an earlier event
// cannot satisfy a later check.
std::vector<Heard> heard;

// The hook is out of context, so Windows queues these calls to the installing thread, and they run
// only while its message loop runs. That is why each check waits with WaitFor instead of reading
// `heard` at once.
void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object,
                         LONG child, DWORD, DWORD) {
  heard.push_back({event, window, object, child});
}

// The child argument that makes an IAccessible call speak of the object itself. It is a plain
// VT_I4 with nothing to free.
VARIANT Self() {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

// Takes ownership of the BSTR: it copies SysStringLen characters, so embedded nulls survive, then
// frees the string. A null BSTR reads as an empty string.
std::wstring Take(BSTR text) {
  std::wstring s = text ? std::wstring(text, SysStringLen(text)) : L"";
  SysFreeString(text);
  return s;
}

class KnobMsaa : public ::testing::Test {
 protected:
  // The steps run in this order on purpose. The knob must paint before its window is used. Focus
  // then moves to the text control, so the knob starts unfocused, which the FOCUSED and
  // focus-event checks rely on. The hook comes last, and the list is cleared so no setup events
  // remain.
  void SetUp() override {
    frame =
        new wxFrame(nullptr, wxID_ANY, "msaa", wxPoint(0, 0), wxSize(300, 300));
    auto* panel = new wxPanel(frame);
    text = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(180, 10));
    knob = new Knob(panel, wxID_ANY, 2.5, 0, 10, 60);
    knob->SetLabel("Volume");
    // With this format the starting value 2.5 reads as "2.5 dB".
    ASSERT_TRUE(knob->SetValueFormat("%.1f dB"));
    // The tests show this decides focusability: after EnableKeyboard(false) the state loses
    // STATE_SYSTEM_FOCUSABLE.
    knob->EnableKeyboard();
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    text->SetFocus();
    ASSERT_TRUE(gui_test::WaitFor([&] { return text->HasFocus(); }));
    window = static_cast<HWND>(knob->GetHandle());
    // The knob's client object; this reference is released in TearDown.
    ASSERT_EQ(AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    // Process id with thread 0 hooks every thread of this process for every event id.
    hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent,
                           GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    heard.clear();
  }
  void TearDown() override {
    // The hook and the object go before the frame, so no callback or call reaches a window being
    // destroyed. The null checks cover a SetUp that stopped early.
    if (hook) UnhookWinEvent(hook);
    if (object) object->Release();
    frame->Destroy();
    // wx deletes a destroyed top-level frame later, from the loop; pumping lets that happen before
    // the next test.
    gui_test::Pump(50);
  }
  // Uses EXPECT rather than ASSERT because gtest's ASSERT macros may only be used in functions
  // returning void.
  long State() {
    VARIANT state;
    VariantInit(&state);
    EXPECT_EQ(object->get_accState(Self(), &state), S_OK);
    EXPECT_EQ(state.vt, VT_I4);
    return state.lVal;
  }
  std::wstring Value() {
    BSTR text = nullptr;
    EXPECT_EQ(object->get_accValue(Self(), &text), S_OK);
    return Take(text);
  }
  // Lets the loop deliver the hook's calls; tells whether `event` came from
  // the knob's client object.
  bool HeardFromKnob(DWORD event) {
    return gui_test::WaitFor([&] {
      for (const Heard& h : heard)
        if (h.event == event && h.window == window &&
            h.object == OBJID_CLIENT && h.child == CHILDID_SELF)
          return true;
      return false;
    });
  }

  wxFrame* frame = nullptr;
  wxTextCtrl* text = nullptr;
  Knob* knob = nullptr;
  HWND window = nullptr;
  IAccessible* object = nullptr;
  HWINEVENTHOOK hook = nullptr;
};

TEST_F(KnobMsaa, ASliderWithTheLabelTheValueTextTheStatesAndTheLocation) {
  VARIANT role;
  VariantInit(&role);
  ASSERT_EQ(object->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.vt, VT_I4);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_SLIDER);
  BSTR name = nullptr;
  ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
  EXPECT_EQ(Take(name), L"Volume");
  EXPECT_EQ(Value(), L"2.5 dB");

  EXPECT_TRUE(State() & STATE_SYSTEM_FOCUSABLE);
  EXPECT_FALSE(State() & STATE_SYSTEM_FOCUSED);
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  EXPECT_TRUE(State() & STATE_SYSTEM_FOCUSED);
  VARIANT focus;
  VariantInit(&focus);
  // With the knob itself focused, the focus is reported as CHILDID_SELF rather than as a child
  // object.
  ASSERT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, CHILDID_SELF);
  // Disabled, the knob reports unavailable and is no longer focusable; enabling clears
  // unavailable.
  knob->Disable();
  EXPECT_TRUE(State() & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(State() & STATE_SYSTEM_FOCUSABLE);
  knob->Enable();
  EXPECT_FALSE(State() & STATE_SYSTEM_UNAVAILABLE);
  knob->EnableKeyboard(false);
  EXPECT_FALSE(State() & STATE_SYSTEM_FOCUSABLE);

  long left = 0, top = 0, width = 0, height = 0;
  // accLocation gives screen left, top, width and height, so they must match GetScreenRect
  // exactly.
  ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Self()), S_OK);
  const wxRect rect = knob->GetScreenRect();
  EXPECT_EQ(wxRect(left, top, width, height), rect);
  // The client object at the knob's centre is the knob.
  VARIANT hit;
  VariantInit(&hit);
  // GetCentre is in the knob's client coordinates (83, 83 for a 167 by 167 knob in the paint
  // tests), so it is converted for the screen-based hit test.
  const wxPoint centre = knob->ClientToScreen(knob->GetCentre());
  ASSERT_EQ(object->accHitTest(centre.x, centre.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
}

TEST_F(KnobMsaa, EveryValueChangeNameChangeAndFocusIsAnnounced) {
  knob->ChangeValue(5);
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_VALUECHANGE)) << "ChangeValue";
  EXPECT_EQ(Value(), L"5.0 dB");
  heard.clear();
  knob->SetLabel("Gain");
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_NAMECHANGE));
  BSTR name = nullptr;
  ASSERT_EQ(object->get_accName(Self(), &name), S_OK);
  EXPECT_EQ(Take(name), L"Gain");
  heard.clear();
  // Real input: a click focuses the knob, a key turns it.
  wxUIActionSimulator sim;
  const wxPoint centre = knob->ClientToScreen(knob->GetCentre());
  // The pointer moves before the click, and the pump lets the move settle so the click lands
  // there.
  sim.MouseMove(centre.x, centre.y + 30);
  gui_test::Pump(60);
  sim.MouseClick();
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_FOCUS)) << "focus";
  heard.clear();
  sim.Char(WXK_UP);
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_VALUECHANGE)) << "a key";
  // One up key raises 5.0 to 5.1, a step of 0.1 with the default line size.
  EXPECT_EQ(Value(), L"5.1 dB");
}

// A range changed by the program reaches a screen reader as the value's
// new text; on an inverse knob a key turns the indicator clockwise and the
// value it reads goes down.
TEST_F(KnobMsaa, ARangeChangeAndAnInverseKnobReadTheValueAsItStands) {
  // Narrowing the range to 4..8 pulls 2.5 up to 4, and that change is announced. The reversed
  // range on the next check is refused and leaves the value alone.
  ASSERT_TRUE(knob->SetRange(4, 8));
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_VALUECHANGE)) << "SetRange";
  EXPECT_EQ(Value(), L"4.0 dB") << "2.5 brought into 4 to 8";
  EXPECT_FALSE(knob->SetRange(8, 4));
  EXPECT_EQ(Value(), L"4.0 dB");
  knob->ChangeValue(6);
  knob->SetLineSize(0.5);
  knob->SetWindowStyleFlag(knob->GetWindowStyleFlag() | KNOB_INVERSE);
  EXPECT_EQ(Value(), L"6.0 dB");
  wxUIActionSimulator sim;
  const wxPoint centre = knob->ClientToScreen(knob->GetCentre());
  sim.MouseMove(centre.x, centre.y + 30);
  gui_test::Pump(60);
  sim.MouseClick();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  heard.clear();
  // With a line size of 0.5 on an inverse knob, up lowers 6.0 to 5.5.
  sim.Char(WXK_UP);
  EXPECT_TRUE(HeardFromKnob(EVENT_OBJECT_VALUECHANGE)) << "a key";
  EXPECT_EQ(Value(), L"5.5 dB");
  // 5.5 is (5.5 - 4) / 4 = 0.375 of the range. The check expects the angle past half the arc,
  // where an inverse knob puts 0.625.
  EXPECT_GT(knob->GetAngle(), knob->GetMinAngle() + 0.5 * (knob->GetMaxAngle() -
                                                           knob->GetMinAngle()))
      << "5.5 of 4 to 8 stands past the top of an inverse arc";
}

// The editor of typed values is the system's own edit control: a screen
// reader finds it as the knob's one child, focused, under the pointer over
// it, and reads it as text holding the value's text.
TEST_F(KnobMsaa, TheOpenEditorIsTheKnobsChildAndTakesTheFocus) {
  knob->EnableTextEntry();
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  long count = -1;
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0) << "no child while the editor is closed";
  heard.clear();
  ASSERT_TRUE(knob->OpenEditor());
  wxTextCtrl* editor = nullptr;
  for (wxWindow* child : knob->GetChildren())
    if (auto* t = dynamic_cast<wxTextCtrl*>(child)) editor = t;
  ASSERT_NE(editor, nullptr);
  const HWND edit = static_cast<HWND>(editor->GetHandle());
  // Win32 GetFocus names this thread's focused window, so the editor's own HWND must hold it, not
  // the knob's.
  ASSERT_TRUE(gui_test::WaitFor([&] { return GetFocus() == edit; }));
  // What a client makes of an object the knob's object hands out.
  const auto expect_editor = [&](const VARIANT& v, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(v.vt, VT_DISPATCH) << "an object of its own, not the knob";
    IAccessible* child = nullptr;
    ASSERT_EQ(v.pdispVal->QueryInterface(IID_IAccessible,
                                         reinterpret_cast<void**>(&child)),
              S_OK);
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(child->get_accRole(Self(), &role), S_OK);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
    BSTR value = nullptr;
    EXPECT_EQ(child->get_accValue(Self(), &value), S_OK);
    EXPECT_EQ(Take(value), L"2.5 dB");
    child->Release();
  };
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 1);
  VARIANT first;
  VariantInit(&first);
  first.vt = VT_I4;
  // MSAA child ids count from 1; 0 is CHILDID_SELF.
  first.lVal = 1;
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(object->get_accChild(first, &dispatch), S_OK);
  ASSERT_NE(dispatch, nullptr);
  VARIANT child;
  VariantInit(&child);
  child.vt = VT_DISPATCH;
  child.pdispVal = dispatch;
  expect_editor(child, "the first child");
  // `child` borrows this same pointer, so it is released once here and never cleared as a VARIANT.
  dispatch->Release();
  VARIANT focus;
  VariantInit(&focus);
  ASSERT_EQ(object->get_accFocus(&focus), S_OK);
  expect_editor(focus, "the focus");
  // VariantClear releases the dispatch that get_accFocus handed over.
  VariantClear(&focus);
  VARIANT hit;
  VariantInit(&hit);
  const wxRect over = editor->GetScreenRect();
  ASSERT_EQ(object->accHitTest(over.x + over.width / 2,
                               over.y + over.height / 2, &hit),
            S_OK);
  expect_editor(hit, "the hit test over the editor");
  VariantClear(&hit);
  // Beside the editor, still on the knob: the knob itself.
  const wxPoint below =
      knob->ClientToScreen(knob->GetCentre()) + wxPoint(0, 45);
  // 45 pixels below the centre must lie outside the editor for this to test the knob's own area.
  ASSERT_FALSE(over.Contains(below));
  ASSERT_EQ(object->accHitTest(below.x, below.y, &hit), S_OK);
  EXPECT_EQ(hit.vt, VT_I4);
  EXPECT_EQ(hit.lVal, CHILDID_SELF);
  // The edit control itself, as Windows serves it.
  IAccessible* text_object = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(edit, OBJID_CLIENT, IID_IAccessible,
                                       reinterpret_cast<void**>(&text_object)),
            S_OK);
  VARIANT role;
  VariantInit(&role);
  EXPECT_EQ(text_object->get_accRole(Self(), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
  text_object->Release();
  EXPECT_TRUE(gui_test::WaitFor([&] {
    // Any object id from the edit window counts, since Windows itself raises the editor's focus
    // event.
    for (const Heard& h : heard)
      if (h.event == EVENT_OBJECT_FOCUS && h.window == edit) return true;
    return false;
  })) << "the focus moving to the editor is announced";
  // Closed again: no child, the focus the knob's own.
  knob->EnableTextEntry(false);
  ASSERT_FALSE(knob->IsEditing());
  ASSERT_EQ(object->get_accChildCount(&count), S_OK);
  EXPECT_EQ(count, 0);
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  ASSERT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_I4);
  EXPECT_EQ(focus.lVal, CHILDID_SELF);
}

}  // namespace
