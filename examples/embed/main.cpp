// Three knobs with their own ranges and radii, each reported in a label of
// its own. One handler on the frame serves them all: it tells them apart by
// the event's window id and reads the value from the knob.
//
// The balance knob takes the keyboard (Tab to it, arrows, Page Up/Down,
// Home/End), the wheel, fine turning with Shift, and returns to the centre
// on a double-click. The volume knob turns by a vertical drag. The
// frequency knob runs from 20 Hz to 20 kHz on a logarithmic scale, shows
// its value in a tip while it turns, and takes a typed value on Enter or a
// double-click ("440", "440 Hz", "1e3").
#include <knob.h>
#include <wx/wx.h>

class EmbedFrame : public wxFrame {
 public:
  EmbedFrame() : wxFrame(nullptr, wxID_ANY, "knob embed") {
    auto* panel = new wxPanel(this);
    balance = new Knob(panel, wxID_ANY, 0.0, -1.0, 1.0, 40);
    volume = new Knob(panel, wxID_ANY, 0.0, 0.0, 10.0, 80);
    balance_label = new wxStaticText(panel, wxID_ANY, "balance");
    volume_label = new wxStaticText(panel, wxID_ANY, "volume 2.5");
    frequency = new Knob(panel, wxID_ANY, 440.0, 20.0, 20000.0, 40);
    frequency_label = new wxStaticText(panel, wxID_ANY, "440 Hz");

    balance->EnableKeyboard();
    balance->EnableWheel();
    balance->EnableFineTurning();
    balance->SetDefaultValue(0.0);
    volume->SetDragMode(Knob::DragMode::Vertical);
    volume->SetStep(0.5, 2.0);
    frequency->SetLogarithmic();
    frequency->SetValueFormat("%.0f Hz");
    frequency->EnableKeyboard();
    frequency->EnableWheel();
    frequency->EnableValueTip();
    frequency->EnableTextEntry();

    // Knob events are command events: they rise to the frame.
    Bind(myEVT_KNOB_UPDATED, &EmbedFrame::OnKnob, this);
    // The start value from the program's own settings: the indicator
    // follows, and no event echoes back, so the label is set here.
    volume->ChangeValue(2.5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    for (auto [knob, label] :
         {std::make_pair<wxWindow*, wxWindow*>(balance, balance_label),
          std::make_pair<wxWindow*, wxWindow*>(volume, volume_label),
          std::make_pair<wxWindow*, wxWindow*>(frequency, frequency_label)}) {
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
          wxString::Format("balance %+.3f", balance->GetValue()));
    else if (event.GetId() == volume->GetId())
      volume_label->SetLabel(
          wxString::Format("volume %.1f", volume->GetValue()));
    else if (event.GetId() == frequency->GetId())
      frequency_label->SetLabel(frequency->GetValueText());
    // The labels' widths changed.
    balance_label->GetParent()->Layout();
  }

  Knob* balance;
  Knob* volume;
  Knob* frequency;
  wxStaticText* balance_label;
  wxStaticText* volume_label;
  wxStaticText* frequency_label;
};

class EmbedApp : public wxApp {
 public:
  bool OnInit() override {
    (new EmbedFrame)->Show();
    return true;
  }
};

wxIMPLEMENT_APP(EmbedApp);
