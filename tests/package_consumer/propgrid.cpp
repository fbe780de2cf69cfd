// A knob beside the toolkit's property grid, both docked by wxAuiManager:
// the grid's "Value" follows the knob. Exits 0 when, after a change of the
// knob, the grid shows its value.
#include <knob/knob.h>
#include <wx/aui/aui.h>
#include <wx/evtloop.h>
#include <wx/propgrid/propgrid.h>
#include <wx/wx.h>

#include <cstdio>

class GridFrame : public wxFrame {
 public:
  GridFrame() : wxFrame(nullptr, wxID_ANY, "knob and property grid") {
    manager.SetManagedWindow(this);
    knob = new Knob(this, wxID_ANY, 25.0, 0.0, 100.0, 40);
    grid = new wxPropertyGrid(this);
    grid->Append(new wxFloatProperty("Value", wxPG_LABEL, knob->GetValue()));
    manager.AddPane(knob, wxAuiPaneInfo().Left().Caption("Knob"));
    manager.AddPane(grid, wxAuiPaneInfo().CenterPane());
    manager.Update();
    knob->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) {
      grid->SetPropertyValue("Value", knob->GetValue());
    });
  }
  ~GridFrame() override { manager.UnInit(); }

  wxAuiManager manager;
  Knob* knob;
  wxPropertyGrid* grid;
};

class GridApp : public wxApp {
 public:
  bool OnInit() override {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    frame = new GridFrame;
    frame->Show();
    frame->knob->SetValue(75.0);
    CallAfter([this] { Check(); });
    return true;
  }
  // The check's result, not the loop's code: the loop also ends, with
  // status 0, when its last frame goes.
  int OnRun() override {
    wxApp::OnRun();
    return status;
  }

 private:
  void Check() {
    const double shown = frame->grid->GetPropertyValue("Value").GetDouble();
    std::printf("propgrid consumer: the grid shows %g for the knob's %g\n",
                shown, frame->knob->GetValue());
    const bool right = shown == 75.0 && frame->knob->GetValue() == 75.0;
    status = right ? 0 : 1;
    frame->Destroy();
    wxEventLoopBase::GetActive()->Exit(status);
  }

  GridFrame* frame = nullptr;
  // Failure until the check has run and passed.
  int status = 1;
};

wxIMPLEMENT_APP(GridApp);
