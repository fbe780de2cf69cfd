/*
 * Starts the wx application: registers the image handlers, then creates one frame and shows it as
 * the top window.
 */
#include "main.h"

#include <wx/image.h>

#include "cframe.h"

wxIMPLEMENT_APP(myApp);

bool myApp::OnInit() {
  wxInitAllImageHandlers();
  auto* frame = new cFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition,
                           wxDefaultSize, wxDEFAULT_FRAME_STYLE);
  SetTopWindow(frame);
  frame->Show(true);
  return true;
}
