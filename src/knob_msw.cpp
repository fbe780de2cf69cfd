// What the knob needs of Windows alone: the dialog manager's key handling.
#include <wx/msw/wrapwin.h>

#include "knob.h"

WXLRESULT Knob::MSWWindowProc(WXUINT message, WXWPARAM wparam,
                              WXLPARAM lparam) {
  // Windows' dialog navigation, which wx runs in every panel and dialog,
  // moves the focus on arrow and page keys unless the focused control says
  // it wants them. Tab and Escape stay the dialog's, and so does Enter
  // unless it opens the knob's editor.
  if (message == WM_GETDLGCODE && keyboard_enabled) {
    WXLRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // wx asks with no message at all; Windows' own dialog manager names it.
    const MSG* msg = reinterpret_cast<const MSG*>(lparam);
    if (text_entry_enabled &&
        (!msg || (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)))
      code |= DLGC_WANTMESSAGE;
    return code;
  }
  return wxControl::MSWWindowProc(message, wparam, lparam);
}
