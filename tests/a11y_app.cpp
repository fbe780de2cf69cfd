// A program for the accessibility test: two labelled knobs and buttons that
// an assistive client presses to remove a knob, add one and quit. A label
// tells the client what the program saw: the events of the volume knob and
// where it stands.
#include <wx/wx.h>

#include <cstdio>

#include "knob.h"

class A11yFrame : public wxFrame {
 public:
  A11yFrame() : wxFrame(nullptr, wxID_ANY, "knob a11y") {
    panel = new wxPanel(this);
    volume = new Knob(panel, wxID_ANY, 2.5, 0.0, 10.0, 40);
    volume->SetLabel("Volume");
    volume->SetStep(0.5, 2.0);
    volume->SetValueFormat("%.1f dB");
    volume->EnableKeyboard();
    volume->EnableTextEntry();
    balance = new Knob(panel, wxID_ANY, 0.0, -1.0, 1.0, 30);
    balance->SetLabel("Balance");
    balance->EnableKeyboard();
    status = new wxStaticText(panel, wxID_ANY, "starting");
    auto* remove = new wxButton(panel, wxID_ANY, "Remove balance");
    auto* add = new wxButton(panel, wxID_ANY, "Add knob");
    auto* quit = new wxButton(panel, wxID_ANY, "Quit");
    auto* range = new wxButton(panel, wxID_ANY, "Range 4 to 8");
    range->Bind(wxEVT_BUTTON,
                [this](wxCommandEvent&) { volume->SetRange(4.0, 8.0); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (balance) balance->Destroy();
      balance = nullptr;
    });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      auto* late = new Knob(panel, wxID_ANY, 1.0, 0.0, 2.0, 20);
      late->SetLabel("Late");
      sizer->Add(late);
      panel->Layout();
    });
    // Ends the loop too: the program is done whatever windows remain.
    quit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      Close(true);
      wxTheApp->ExitMainLoop();
    });
    Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      if (e.GetId() == volume->GetId()) ++events;
      ShowStatus();
    });
    sizer = new wxBoxSizer(wxVERTICAL);
    for (wxWindow* w : std::initializer_list<wxWindow*>{volume, balance, status,
                                                        remove, add, quit,
                                                        range})
      sizer->Add(w, 0, wxALL, 4);
    panel->SetSizer(sizer);
    sizer->SetSizeHints(this);
    // The first event, from Create, is no client's.
    CallAfter([this] {
      events = 0;
      ShowStatus();
    });
  }

 private:
  // The status for the client: events of the volume knob, its value and
  // whether its indicator stands where the value says.
  void ShowStatus() {
    const double expected = knob_geometry::AngleForValue(
        volume->GetValue(), volume->GetMinValue(), volume->GetMaxValue());
    status->SetLabel(wxString::Format(
        "events=%d value=%g angle=%s", events, volume->GetValue(),
        std::abs(volume->GetAngle() - expected) < 1e-9 ? "tied" : "untied"));
  }

  wxPanel* panel;
  wxBoxSizer* sizer;
  Knob* volume;
  Knob* balance;
  wxStaticText* status;
  int events = 0;
};

class A11yApp : public wxApp {
 public:
  bool OnInit() override {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    (new A11yFrame)->Show();
    return true;
  }
};

wxIMPLEMENT_APP(A11yApp);
