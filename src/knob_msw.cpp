// What the knob needs of Windows alone: the dialog manager's key handling.
#include <wx/msw/wrapwin.h>

#include "knob.h"

WXLRESULT Knob::MSWWindowProc(WXUINT message, WXWPARAM wparam,
                              WXLPARAM lparam) {
  // Windows' dialog navigation, which wx runs in every panel and dialog,
  // moves the focus on arrow and page keys unless the focused control says
  // it wants them. Tab, Enter and Escape stay the dialog's.
  if (message == WM_GETDLGCODE && keyboard_enabled)
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  return wxControl::MSWWindowProc(message, wparam, lparam);
}
