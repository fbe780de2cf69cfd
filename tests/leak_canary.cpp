// Leaks 4242 bytes on purpose from a handler that the toolkit's main loop
// dispatches, then quits. Run under a leak checker with the project's
// suppressions, it must be reported: the suppressions hide nothing of ours.
#include <wx/app.h>
#include <wx/frame.h>

#include "knob.h"

class CanaryApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "canary");
    new Knob(frame, wxID_ANY, 0, 0, 100, 60);
    frame->Show();
    CallAfter([frame] {
      static char* volatile leaked;
      leaked = new char[4242];
      leaked = nullptr;
      frame->Close(true);
    });
    return true;
  }
};

wxIMPLEMENT_APP(CanaryApp);
