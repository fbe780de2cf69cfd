// Start-up probe. "knob" builds the real knob test frame and quits at the
// knob's first paint; "bare" builds a frame with only a text box and quits
// at the frame's first paint. Before quitting it prints its resident memory.
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cframe.h"
#include "knob.h"
#include "resident.h"

namespace {

class ProbeApp : public wxApp {
 public:
  bool OnInit() override {
    knob_mode = argc > 1 && wxString(argv[1]) == "knob";
    wxInitAllImageHandlers();
    if (knob_mode) {
      watched = new cFrame(nullptr, wxID_ANY, wxEmptyString);
      watched = static_cast<cFrame*>(watched)->GetKnob();
      frame = watched->GetParent();
    } else {
      frame = new wxFrame(nullptr, wxID_ANY, "knob test");
      new wxTextCtrl(frame, wxID_ANY, wxEmptyString);
      watched = frame;
    }
    SetTopWindow(frame);
    frame->Show(true);
    return true;
  }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT &&
        event.GetEventObject() == watched) {
      std::printf("rss_kib %ld\n", ResidentKiB());
      std::fflush(stdout);
      _exit(0);
    }
    return Event_Skip;
  }

 private:
  bool knob_mode = false;
  wxWindow* frame = nullptr;
  wxWindow* watched = nullptr;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ProbeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
