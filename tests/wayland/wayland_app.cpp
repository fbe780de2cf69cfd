// A program for the Wayland tests: a text box, a knob with keys, wheel,
// value tip and text entry, and a native slider beside it, in a frame of a
// fixed size. The knob stands at the frame's edge named by --edge (left,
// right, top, bottom or centre) and draws with the arc art given --art arc.
//
// It tells the test what it sees on standard output: "value V" at every
// change of the knob, "slider V" at every change of the slider, and on the
// line "state" read from standard input one line of the knob's value, the
// editor, the focus and where the knob stands in the frame (logical pixels
// from the frame's top left corner). "quit" closes the frame.
#include <fcntl.h>
#include <unistd.h>
#include <wx/wx.h>

#include <cstdio>
#include <string>

#include "knob.h"
#include "knob_art.h"

class WaylandFrame : public wxFrame {
 public:
  WaylandFrame(const wxString& edge, const wxString& art)
      : wxFrame(nullptr, wxID_ANY, "knob wayland", wxDefaultPosition,
                wxDefaultSize, wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER) {
    auto* panel = new wxPanel(this);
    entry = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(8, 8), wxSize(120, -1));
    knob = new Knob(panel, wxID_ANY, 50.0, 0.0, 100.0, 40);
    knob->SetStep(1.0, 10.0);
    knob->EnableKeyboard();
    knob->EnableWheel();
    knob->EnableValueTip();
    knob->EnableTextEntry();
    if (art == "arc") knob->SetArtProvider(new KnobArcArt);
    slider = new wxSlider(panel, wxID_ANY, 50, 0, 100, wxDefaultPosition,
                          wxSize(120, -1));
    const wxSize area(400, 260);
    SetClientSize(area);
    const wxSize k = knob->GetBestSize();
    const int margin = 4;
    wxPoint at((area.x - k.x) / 2, (area.y - k.y) / 2);
    if (edge == "left") at.x = margin;
    if (edge == "right") at.x = area.x - k.x - margin;
    if (edge == "top") at.y = margin;
    if (edge == "bottom") at.y = area.y - k.y - margin;
    knob->SetSize(wxRect(at, k));
    // The slider stays clear of the knob: at the bottom left, or the top
    // right when the knob stands at the bottom.
    const int slider_h = slider->GetBestSize().y;
    slider->SetPosition(edge == "bottom" ? wxPoint(area.x - 128, 8)
                                         : wxPoint(8, area.y - slider_h - 8));
    knob->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) {
      std::printf("value %g\n", knob->GetValue());
      std::fflush(stdout);
    });
    slider->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
      std::printf("slider %d\n", slider->GetValue());
      std::fflush(stdout);
    });
    // The knob starts with the focus: a text box with it would blink its
    // caret between two screenshots.
    knob->SetFocus();
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
    input.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { ReadCommands(); });
    input.Start(20);
  }

 private:
  void ReadCommands() {
    char buffer[256];
    ssize_t n;
    while ((n = read(0, buffer, sizeof buffer)) > 0) pending.append(buffer, n);
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (line == "state") PrintState();
      if (line == "quit") Close(true);
    }
    if (n == 0) Close(true);  // the test went away
  }

  void PrintState() {
    const wxWindow* focus = wxWindow::FindFocus();
    const char* name = focus == knob     ? "knob"
                       : focus == entry  ? "entry"
                       : focus == slider ? "slider"
                       : focus           ? "other"
                                         : "none";
    // On Wayland the frame stands at (0, 0) for the program: positions
    // relative to it are what the compositor's rectangle is added to.
    const wxPoint centre =
        knob->ClientToScreen(knob->GetCentre()) - GetScreenPosition();
    std::printf(
        "state value=%g editing=%d focus=%s slider=%d centre=%d,%d "
        "radius=%d scale=%g\n",
        knob->GetValue(), knob->IsEditing() ? 1 : 0, name, slider->GetValue(),
        centre.x, centre.y, knob->GetKnobRadius(),
        knob->GetContentScaleFactor());
    std::fflush(stdout);
  }

  wxTextCtrl* entry = nullptr;
  Knob* knob = nullptr;
  wxSlider* slider = nullptr;
  wxTimer input;
  std::string pending;
};

class WaylandApp : public wxApp {
 public:
  bool OnInit() override {
    wxString edge = "centre", art = "classic";
    for (int i = 1; i + 1 < argc; i += 2) {
      if (argv[i] == "--edge") edge = argv[i + 1];
      if (argv[i] == "--art") art = argv[i + 1];
    }
    auto* frame = new WaylandFrame(edge, art);
    frame->Show();
    std::printf("ready\n");
    std::fflush(stdout);
    return true;
  }
};

wxIMPLEMENT_APP(WaylandApp);
