// Every knob as an MSAA slider on Windows, for screen readers (NVDA,
// Narrator, JAWS): wxMSW serves a window's wxAccessible to clients that ask
// for the window's client object.
#include <wx/access.h>

#include "knob_access.h"

namespace {

class KnobAccessible : public wxAccessible {
 public:
  explicit KnobAccessible(Knob* knob) : wxAccessible(knob), knob(knob) {}

  wxAccStatus GetRole(int child, wxAccRole* role) override {
    if (child != wxACC_SELF) return wxACC_INVALID_ARG;
    *role = wxROLE_SYSTEM_SLIDER;
    return wxACC_OK;
  }
  wxAccStatus GetName(int child, wxString* name) override {
    if (child != wxACC_SELF) return wxACC_INVALID_ARG;
    *name = knob->GetLabel();
    return wxACC_OK;
  }
  wxAccStatus GetValue(int child, wxString* text) override {
    if (child != wxACC_SELF) return wxACC_INVALID_ARG;
    *text = knob->GetValueText();
    return wxACC_OK;
  }
  wxAccStatus GetState(int child, long* state) override {
    if (child != wxACC_SELF) return wxACC_INVALID_ARG;
    long s = 0;
    if (!knob->IsEnabled()) s |= wxACC_STATE_SYSTEM_UNAVAILABLE;
    if (!knob->IsShownOnScreen()) s |= wxACC_STATE_SYSTEM_INVISIBLE;
    if (knob->IsKeyboardEnabled() && knob->IsEnabled()) {
      s |= wxACC_STATE_SYSTEM_FOCUSABLE;
      if (knob->HasFocus()) s |= wxACC_STATE_SYSTEM_FOCUSED;
    }
    *state = s;
    return wxACC_OK;
  }
  wxAccStatus GetLocation(wxRect& rect, int element) override {
    if (element != wxACC_SELF) return wxACC_INVALID_ARG;
    rect = knob->GetScreenRect();
    return wxACC_OK;
  }
  // The open editor is the knob's one child: a window of its own, whose
  // object the toolkit serves (Windows' edit control behind it).
  wxAccStatus GetChildCount(int* count) override {
    *count = KnobAccess::Editor(*knob) ? 1 : 0;
    return wxACC_OK;
  }
  wxAccStatus GetChild(int child, wxAccessible** object) override {
    *object = nullptr;
    if (child == wxACC_SELF) {
      *object = this;
      return wxACC_OK;
    }
    wxWindow* editor = KnobAccess::Editor(*knob);
    if (child != 1 || !editor) return wxACC_INVALID_ARG;
    *object = editor->GetOrCreateAccessible();
    return *object ? wxACC_OK : wxACC_FAIL;
  }
  // The object itself, for the toolkit, is this object handed back.
  wxAccStatus HitTest(const wxPoint& point, int* child,
                      wxAccessible** object) override {
    *child = wxACC_SELF;
    *object = nullptr;
    wxWindow* editor = KnobAccess::Editor(*knob);
    if (editor && editor->GetScreenRect().Contains(point))
      *object = editor->GetOrCreateAccessible();
    else if (knob->GetScreenRect().Contains(point))
      *object = this;
    return *object ? wxACC_OK : wxACC_FALSE;
  }
  wxAccStatus GetFocus(int* child, wxAccessible** object) override {
    *child = wxACC_SELF;
    *object = nullptr;
    wxWindow* editor = KnobAccess::Editor(*knob);
    if (editor && editor->HasFocus())
      *object = editor->GetOrCreateAccessible();
    else if (knob->HasFocus())
      *object = this;
    return *object ? wxACC_OK : wxACC_FALSE;
  }

 private:
  Knob* knob;
};

void Notify(Knob& knob, int event) {
  if (knob.GetHandle())
    wxAccessible::NotifyEvent(event, &knob, wxOBJID_CLIENT, wxACC_SELF);
}

}  // namespace

// The window owns its accessible and deletes it when it is destroyed.
void KnobAccess::Attach(Knob& knob) {
  knob.SetAccessible(new KnobAccessible(&knob));
}
void KnobAccess::Detach(Knob&) {}
void KnobAccess::ValueChanged(Knob& knob) {
  Notify(knob, wxACC_EVENT_OBJECT_VALUECHANGE);
}
void KnobAccess::NameChanged(Knob& knob) {
  Notify(knob, wxACC_EVENT_OBJECT_NAMECHANGE);
}
// The toolkit makes no accessible object for a native control: the editor
// gets the toolkit's window object, which hands every question it does not
// answer itself to Windows' own object for the edit control.
void KnobAccess::EditorMade(Knob&, wxWindow& editor) {
  editor.SetAccessible(new wxWindowAccessible(&editor));
}
void KnobAccess::FocusChanged(Knob& knob) {
  if (knob.HasFocus()) Notify(knob, wxACC_EVENT_OBJECT_FOCUS);
}
