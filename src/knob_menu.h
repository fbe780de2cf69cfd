// The knob's context menu (Knob::EnableContextMenu): what it holds, how it
// shows and what its items do. Internal to the library.
#ifndef KNOB_MENU_H
#define KNOB_MENU_H

#include <optional>
#include <string>

#include "knob.h"

class wxContextMenuEvent;
class wxMenu;
class wxString;

struct KnobMenu {
  // Builds the menu for the knob as it stands, lets the program change it
  // (myEVT_KNOB_MENU) and shows it; safe against a handler that destroys
  // the knob.
  static void Show(Knob& knob, wxContextMenuEvent& event);

  // The knob's own items, in their order, for the knob as it stands.
  static void Fill(Knob& knob, wxMenu& menu);
  // An item of the knob's own chosen.
  static void Choose(Knob& knob, Knob::MenuItem item);
  // The clipboard's text, if it holds any.
  static std::optional<wxString> ClipboardText();
  // Where the clipboard's text takes the knob, if it holds a number.
  static std::optional<knob_geometry::Position> Pasted(const Knob& knob);
};

namespace knob_menu {

// `text` as a menu item's label shows it: '&' doubled (no mnemonic) and
// tabs made spaces (no accelerator).
std::string ItemLabel(const std::string& text);
// A pasted text as a typed one: the white space and line ends around it
// left out, as a text copied with its line's end still means the number.
std::string PastedText(const std::string& text);

}  // namespace knob_menu

#endif  // KNOB_MENU_H
