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
//
// The second row shows the looks: a pan knob in the flat arc art, filled
// from its centre; a drive knob drawn from the frames of knob-strip.png
// (beside the program; scripts/make-filmstrip.py draws it); and a level
// knob in the arc art with the range's ends under it. Each draws its label
// and value under the disc itself.
//
// The third row shows sweeps: a gain knob on 270 degrees; a phase knob on
// the whole circle that wraps round; and a tuning knob that wraps and
// counts its turns, an endless encoder whose frequency is the base plus
// the turns times the span plus the value.
#include <knob.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/wx.h>

#include <cstdio>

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

    // The looks, with their labels and values drawn by the art.
    const long labels = wxBORDER_NONE | KNOB_LABEL | KNOB_VALUE_LABEL;
    auto* pan = new Knob(panel, wxID_ANY, -0.3, -1.0, 1.0, 32, labels);
    pan->SetArtProvider(new KnobArcArt);
    pan->SetOrigin(0.0);
    pan->SetLabel("Pan");
    pan->SetValueFormat("%+.2f");
    pan->EnableKeyboard();
    auto* drive = new Knob(panel, wxID_ANY, 6.0, 0.0, 10.0, 32, labels);
    drive->SetLabel("Drive");
    drive->SetValueFormat("%.1f");
    const wxString strip =
        wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
        "/knob-strip.png";
    wxString error;
    if (auto art = KnobFilmstripArt::FromFile(strip, 64, &error))
      drive->SetArtProvider(art.release());
    else
      std::fprintf(stderr, "%s\n", error.utf8_str().data());
    auto* level =
        new Knob(panel, wxID_ANY, -6.0, -60.0, 12.0, 32,
                 wxBORDER_NONE | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
    auto* arc = new KnobArcArt;
    arc->SetThickness(0.3);
    arc->SetRoundCaps();
    level->SetArtProvider(arc);
    level->SetMidValue(-12.0);
    level->SetValueFormat("%+.0f dB");
    level->SetAccentColour(wxColour(230, 120, 20));
    auto* looks = new wxBoxSizer(wxHORIZONTAL);
    for (Knob* knob : {pan, drive, level})
      looks->Add(knob, 0, wxALL | wxALIGN_BOTTOM, 10);

    // Sweeps: 270 degrees open at the bottom, the whole circle, and an
    // endless tuning knob that counts turns.
    constexpr double kPi = 3.141592653589793;
    auto* gain = new Knob(panel, wxID_ANY, -6.0, -60.0, 12.0, 32, labels);
    gain->SetArc(kPi / 4, 7 * kPi / 4);
    gain->SetLabel("Gain");
    gain->SetValueFormat("%+.0f dB");
    gain->SetMidValue(-12.0);
    auto* phase = new Knob(panel, wxID_ANY, 90.0, 0.0, 360.0, 32, labels);
    phase->SetArc(0, 2 * kPi);
    phase->SetWrap();
    phase->SetLabel("Phase");
    phase->SetValueFormat(wxString::FromUTF8("%.0f\xc2\xb0"));
    phase->SetScaleDivision(12);
    phase->SetArtProvider(new KnobArcArt);
    phase->EnableKeyboard();
    tuning = new Knob(panel, wxID_ANY, 0.0, 0.0, kTuningSpan, 32,
                      wxBORDER_NONE | KNOB_LABEL);
    tuning->SetArc(0, 2 * kPi);
    tuning->SetWrap();
    tuning->SetLabel("Tuning");
    tuning->SetScaleDivision(20);
    tuning->EnableKeyboard();
    tuning->EnableWheel();
    tuning->SetStep(1.0, 10.0);  // kHz
    tuning_label = new wxStaticText(panel, wxID_ANY, "");
    ShowTuning();
    auto* sweeps = new wxBoxSizer(wxHORIZONTAL);
    for (Knob* knob : {gain, phase})
      sweeps->Add(knob, 0, wxALL | wxALIGN_BOTTOM, 10);
    auto* tuner = new wxBoxSizer(wxVERTICAL);
    tuner->Add(tuning, 0, wxALIGN_CENTER_HORIZONTAL);
    tuner->Add(tuning_label, 0, wxTOP | wxALIGN_CENTER_HORIZONTAL, 4);
    sweeps->Add(tuner, 0, wxALL | wxALIGN_BOTTOM, 10);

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
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(columns);
    rows->Add(looks, 0, wxALIGN_CENTER_HORIZONTAL);
    rows->Add(sweeps, 0, wxALIGN_CENTER_HORIZONTAL);
    panel->SetSizer(rows);
    rows->SetSizeHints(this);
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
    else if (event.GetId() == tuning->GetId())
      ShowTuning();
    // The labels' widths changed.
    balance_label->GetParent()->Layout();
  }

  // The tuning knob's frequency: each turn of the knob is 100 kHz.
  static constexpr double kTuningBase = 87500.0;  // kHz
  static constexpr double kTuningSpan = 100.0;
  void ShowTuning() {
    const double khz = kTuningBase +
                       static_cast<double>(tuning->GetTurns()) * kTuningSpan +
                       tuning->GetValue();
    tuning_label->SetLabel(wxString::Format("%.2f MHz", khz / 1000));
  }

  Knob* balance;
  Knob* volume;
  Knob* tuning;
  wxStaticText* tuning_label;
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
