// The knob's context menu: the value's text, Reset, Type a value…, Copy and
// Paste, which the program may change before it shows.
#include "knob_menu.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include "knob.h"

wxDEFINE_EVENT(myEVT_KNOB_MENU, KnobEvent);

namespace knob_menu {

std::string ItemLabel(const std::string& text) {
  std::string label;
  for (char c : text) {
    if (c == '&')
      label += "&&";
    else
      label += c == '\t' ? ' ' : c;
  }
  return label;
}

std::string PastedText(const std::string& text) {
  const char* const space = " \t\r\n\f\v";
  const std::size_t begin = text.find_first_not_of(space);
  if (begin == std::string::npos) return std::string();
  const std::size_t end = text.find_last_not_of(space);
  return text.substr(begin, end - begin + 1);
}

}  // namespace knob_menu

// ---------------------------------------------------------------------------
// The knob's part
// ---------------------------------------------------------------------------

void Knob::EnableContextMenu(bool enable) {
  if (enable == context_menu_enabled) return;
  context_menu_enabled = enable;
  for (wxWindowIDRef& id : menu_ids)
    if (id == wxID_NONE) id = NewControlId();
  if (enable)
    Bind(wxEVT_CONTEXT_MENU, &Knob::OnContextMenu, this);
  else
    Unbind(wxEVT_CONTEXT_MENU, &Knob::OnContextMenu, this);
}

void Knob::OnContextMenu(wxContextMenuEvent& event) {
  KnobMenu::Show(*this, event);
}

// ---------------------------------------------------------------------------
// The menu
// ---------------------------------------------------------------------------

std::optional<wxString> KnobMenu::ClipboardText() {
  wxClipboardLocker lock;
  if (!lock || !(wxTheClipboard->IsSupported(wxDF_UNICODETEXT) ||
                 wxTheClipboard->IsSupported(wxDF_TEXT)))
    return std::nullopt;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return std::nullopt;
  return data.GetText();
}

std::optional<knob_geometry::Position> KnobMenu::Pasted(const Knob& knob) {
  const std::optional<wxString> text = ClipboardText();
  if (!text || !knob.model.HasRange()) return std::nullopt;
  return knob.TypedValue(
      wxString::FromUTF8(knob_menu::PastedText(text->utf8_string())));
}

void KnobMenu::Fill(Knob& knob, wxMenu& menu) {
  const bool settable = knob.model.HasRange();
  const auto id = [&knob](Knob::MenuItem item) {
    return knob.GetMenuItemId(item);
  };
  menu.Append(id(Knob::MenuItem::Value), wxString::FromUTF8(knob_menu::ItemLabel(
                            knob.GetValueText().utf8_string())))
      ->Enable(false);
  menu.AppendSeparator();
  if (knob.model.DefaultValue()) {
    const auto reset = knob.model.Reset();
    menu.Append(id(Knob::MenuItem::Reset), _("&Reset"))
        ->Enable(settable && reset && knob.model.Changes(*reset));
  }
  if (knob.text_entry_enabled)
    menu.Append(id(Knob::MenuItem::TypeValue), wxGetTranslation(
                               wxString::FromUTF8("&Type a value\xE2\x80\xA6")))
        ->Enable(settable);
  menu.Append(id(Knob::MenuItem::Copy), _("&Copy"));
  // Greyed unless the clipboard holds a number now; read again when chosen,
  // since another program may change it while the menu shows.
  menu.Append(id(Knob::MenuItem::Paste), _("&Paste"))->Enable(Pasted(knob).has_value());
}

void KnobMenu::Choose(Knob& knob, Knob::MenuItem item) {
  switch (item) {
    case Knob::MenuItem::Value:
      break;
    case Knob::MenuItem::Reset:
      if (const auto reset = knob.model.Reset()) knob.Gesture(*reset);
      break;
    case Knob::MenuItem::TypeValue:
      // Once the menu has gone, so that the editor keeps the focus it
      // takes.
      knob.CallAfter([&knob] { knob.OpenEditor(); });
      break;
    case Knob::MenuItem::Copy: {
      const wxClipboardLocker lock;
      if (!!lock)
        wxTheClipboard->SetData(new wxTextDataObject(knob.GetValueText()));
      break;
    }
    case Knob::MenuItem::Paste:
      if (const auto pasted = Pasted(knob)) knob.Gesture(*pasted);
      break;
  }
}

void KnobMenu::Show(Knob& knob, wxContextMenuEvent& event) {
  // A disabled knob takes no input; the editor's own menu (a text box's
  // cut and paste) is the editor's.
  const wxObject* from = event.GetEventObject();
  if (!knob.IsEnabled() || !knob.GetHandle() || (from && from != &knob)) {
    event.Skip();
    return;
  }
  if (knob.menu_shown) return;
  // The menu takes the mouse: a drag ends here rather than under it, and a
  // typed text is taken as a click would take it.
  if (knob.IsDragging()) knob.EndDrag();
  knob.CloseEditor(true);
  const wxPoint at = event.GetPosition() == wxDefaultPosition
                         ? knob.GetCentre()
                         : knob.ScreenToClient(event.GetPosition());

  wxMenu menu;
  Fill(knob, menu);
  // Bound on the menu, which hears its items first: the program's own
  // items go on to the knob and its parents.
  for (Knob::MenuItem item :
       {Knob::MenuItem::Reset, Knob::MenuItem::TypeValue,
        Knob::MenuItem::Copy, Knob::MenuItem::Paste})
    menu.Bind(
        wxEVT_MENU, [&knob, item](wxCommandEvent&) { Choose(knob, item); },
        knob.GetMenuItemId(item));

  // A handler may destroy the knob, here or while the menu shows: nothing
  // of it is touched once it has gone.
  const wxWeakRef<Knob> alive(&knob);
  KnobEvent prepare(myEVT_KNOB_MENU, knob.GetId(), knob.GetValue(),
                    knob.GetTurns());
  prepare.SetEventObject(&knob);
  prepare.SetMenu(&menu);
  knob.HandleWindowEvent(prepare);
  if (!alive || menu.GetMenuItemCount() == 0) return;
  knob.menu_shown = true;
  knob.PopupMenu(&menu, at);
  if (alive) knob.menu_shown = false;
}
