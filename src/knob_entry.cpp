// Typed values: a one-line editor over the knob.
#include <wx/eventfilter.h>
#include <wx/textctrl.h>
#include <wx/uilocale.h>

#include <algorithm>
#include <clocale>

#include "knob.h"
#include "knob_access.h"

// Sees every event of the program while the editor is open: a press of
// any button anywhere but in the editor takes the text, as the focus
// leaving it would (a click on a panel's background moves no focus).
class Knob::EditorClicks : public wxEventFilter {
 public:
  explicit EditorClicks(Knob& knob) : knob(knob) {}
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (knob.editing && event.GetEventObject() != knob.editor &&
        (type == wxEVT_LEFT_DOWN || type == wxEVT_MIDDLE_DOWN ||
         type == wxEVT_RIGHT_DOWN || type == wxEVT_AUX1_DOWN ||
         type == wxEVT_AUX2_DOWN || type == wxEVT_LEFT_DCLICK ||
         type == wxEVT_MIDDLE_DCLICK || type == wxEVT_RIGHT_DCLICK))
      knob.CloseEditor(true);
    return Event_Skip;
  }

 private:
  Knob& knob;
};

void Knob::ListenForClicks(bool listen) {
  if (listen && !clicks) {
    clicks = std::make_unique<EditorClicks>(*this);
    wxEvtHandler::AddFilter(clicks.get());
  } else if (!listen && clicks) {
    wxEvtHandler::RemoveFilter(clicks.get());
    clicks.reset();
  }
}

void Knob::EnableTextEntry(bool enable) {
  text_entry_enabled = enable;
  if (!enable) CloseEditor(false);
}

bool Knob::OpenEditor() {
  if (!text_entry_enabled || !GetHandle() || !IsEnabled() ||
      !IsShownOnScreen() || !model.HasRange())
    return false;
  if (editing) return true;
  // The text replaces the drag that a double-click's press began.
  if (IsDragging()) EndDrag();
  HideTip();
  if (!editor) {
    editor = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition,
                            wxDefaultSize, wxTE_PROCESS_ENTER);
    editor->Hide();
    // The hook sees Enter and Escape before a dialog's default and cancel
    // buttons can.
    editor->Bind(wxEVT_CHAR_HOOK, &Knob::OnEditorKey, this);
    editor->Bind(wxEVT_KILL_FOCUS, &Knob::OnEditorFocusLost, this);
    KnobAccess::EditorMade(*this, *editor);
  }
  // Over the middle of the knob, as wide as the disc and the window allow.
  const wxSize window = GetClientSize();
  const int width = std::min(window.x, std::max(FromDIP(60), 2 * knob_radius));
  const int height = std::min(window.y, editor->GetBestSize().y);
  editor->SetSize(centre_x - width / 2, centre_y - height / 2, width, height);
  editor->ChangeValue(GetValueText());
  editor->SetModified(false);
  focus_before = FindFocus();
  editing = true;
  ListenForClicks(true);
  editor->Show();
  editor->SetFocus();
  editor->SelectAll();
  return true;
}

void Knob::CloseEditor(bool take, bool keep_bad) {
  if (!editing) return;
  std::optional<knob_geometry::Position> typed;
  // The text as it was opened is the value as it stands, rounded to the
  // format: taking it back would move the knob though nothing was typed.
  if (take && editor->IsModified()) {
    typed = TypedValue(editor->GetValue());
    if (!typed && keep_bad) {
      editor->SelectAll();
      return;
    }
  }
  // Cleared first: the focus leaving the editor below must not close it a
  // second time.
  editing = false;
  // The click filter may be what is closing the editor, in the middle of
  // the toolkit's walk through the filters: it leaves the list only after
  // the walk, unless the editor has opened again by then.
  CallAfter([this] {
    if (!editing) ListenForClicks(false);
  });
  if (editor->HasFocus()) {
    if (keyboard_enabled)
      SetFocus();
    else if (focus_before && focus_before != editor)
      focus_before->SetFocus();
  }
  editor->Hide();
  if (typed) Gesture(*typed);
}

std::optional<knob_geometry::Position> Knob::TypedValue(
    const wxString& text) const {
  const std::string typed = text.utf8_string();
  const std::string format = value_format.utf8_string();
  // The C library's decimal point (the one GetValueText prints), then the
  // one of wxUILocale's current locale, which may differ on Windows.
  const std::string points[] = {
      std::localeconv()->decimal_point,
      wxUILocale::GetCurrent()
          .GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER)
          .utf8_string()};
  for (const std::string& point : points) {
    const std::optional<double> v =
        knob_geometry::ParseValue(typed, format, point);
    if (v) return model.Setting(*v);
  }
  return std::nullopt;
}

void Knob::OnEditorKey(wxKeyEvent& event) {
  if (event.HasModifiers()) {
    event.Skip();
    return;
  }
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      CloseEditor(true, true);
      break;
    case WXK_ESCAPE:
      CloseEditor(false);
      break;
    case WXK_TAB:
      // Taken, then on from the knob: the editor is no stop of its own
      // (and on Windows no dialog navigation reaches inside the knob).
      CloseEditor(true);
      Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward
                                 : wxNavigationKeyEvent::IsForward);
      break;
    default:
      event.Skip();
  }
}

void Knob::OnEditorFocusLost(wxFocusEvent& event) {
  CloseEditor(true);
  event.Skip();
}
