// Two knobs with their own ranges and radii, each reported in a label of
// its own. One handler on the frame serves both: it tells them apart by the
// event's window id and reads the value from the knob.
#include <knob.h>
#include <wx/wx.h>

class EmbedFrame : public wxFrame {
 public:
  EmbedFrame() : wxFrame(nullptr, wxID_ANY, "knob embed") {
    auto* panel = new wxPanel(this);
    balance = new Knob(panel, wxID_ANY, 0.0, -1.0, 1.0, 40);
    volume = new Knob(panel, wxID_ANY, 0.0, 0.0, 10.0, 80);
    balance_label = new wxStaticText(panel, wxID_ANY, "balance");
    volume_label = new wxStaticText(panel, wxID_ANY, "volume");

    // Knob events are command events: they rise to the frame.
    Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
         &EmbedFrame::OnKnob, this);
    // A setter used from code: it queues an event like a turn does, but
    // leaves the indicator where it is.
    volume->SetValue(2.5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    for (auto [knob, label] :
         {std::make_pair<wxWindow*, wxWindow*>(balance, balance_label),
          std::make_pair<wxWindow*, wxWindow*>(volume, volume_label)}) {
      auto* column = new wxBoxSizer(wxVERTICAL);
      column->Add(knob, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
      column->Add(label, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
      columns->Add(column, 0, wxALL, 5);
    }
    panel->SetSizer(columns);
    columns->SetSizeHints(this);
  }

 private:
  void OnKnob(wxCommandEvent& event) {
    if (event.GetId() == balance->GetId())
      balance_label->SetLabel(
          wxString::Format("balance %+.2f", balance->GetValue()));
    else if (event.GetId() == volume->GetId())
      volume_label->SetLabel(
          wxString::Format("volume %.1f", volume->GetValue()));
    // The labels' widths changed.
    balance_label->GetParent()->Layout();
  }

  Knob* balance;
  Knob* volume;
  wxStaticText* balance_label;
  wxStaticText* volume_label;
};

class EmbedApp : public wxApp {
 public:
  bool OnInit() override {
    (new EmbedFrame)->Show();
    return true;
  }
};

wxIMPLEMENT_APP(EmbedApp);
