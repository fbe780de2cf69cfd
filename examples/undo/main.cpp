// A channel strip whose knob edits undo and redo: Ctrl+Z takes back the
// last edit (a whole drag, a key, a notch, a reset, a typed or a pasted
// value), and Ctrl+Y makes it again. wx's command processor keeps the history;
// the commands are built from the values the knobs' edit events carry
// (knob_undo.h), so the program holds no copy of a knob's value: its
// labels read the knobs.
//
// Every knob takes the keyboard (Tab, arrows, Page Up/Down, Home/End) and
// the wheel, and has a context menu (right-click, the Menu key or
// Shift+F10: reset, type a value, copy, paste); the gain returns to 0 dB
// on a double-click, the frequency and Q take a typed value on Enter, the
// tuning knob turns endlessly, the mix sweeps 270 degrees and the mode
// stands on one of four steps.
#include <knob.h>
#include <wx/cmdproc.h>
#include <wx/wx.h>

#include "knob_undo.h"

class UndoFrame : public wxFrame {
 public:
  UndoFrame() : wxFrame(nullptr, wxID_ANY, "knob undo") {
    auto* edit = new wxMenu;
    edit->Append(wxID_UNDO);
    edit->Append(wxID_REDO);
    auto* menus = new wxMenuBar;
    menus->Append(edit, "&Edit");
    SetMenuBar(menus);
    // The processor names the items after the command they would take
    // back or make again, with their keys (Ctrl+Z, Ctrl+Y).
    history.SetEditMenu(edit);
    history.Initialize();
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { history.Undo(); }, wxID_UNDO);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { history.Redo(); }, wxID_REDO);

    auto* panel = new wxPanel(this);
    const long labels = wxBORDER_NONE | KNOB_LABEL | KNOB_VALUE_LABEL;
    gain = new Knob(panel, wxID_ANY, 0.0, -60.0, 12.0, 32, labels);
    gain->SetLabel("Gain");
    gain->SetValueFormat("%+.1f dB");
    gain->SetMidValue(-12.0);
    gain->SetDefaultValue(0.0);
    pan = new Knob(panel, wxID_ANY, 0.0, -1.0, 1.0, 32, labels);
    pan->SetLabel("Pan");
    pan->SetValueFormat("%+.2f");
    pan->SetArtProvider(new KnobArcArt);
    pan->SetOrigin(0.0);
    frequency = new Knob(panel, wxID_ANY, 1000.0, 20.0, 20000.0, 32, labels);
    frequency->SetLabel("Frequency");
    frequency->SetLogarithmic();
    frequency->SetValueFormat("%.0f Hz");
    q = new Knob(panel, wxID_ANY, 0.7, 0.1, 10.0, 32, labels);
    q->SetLabel("Q");
    q->SetLogarithmic();
    q->SetValueFormat("%.2f");
    q->SetDefaultValue(0.7);
    drive = new Knob(panel, wxID_ANY, 0.0, 0.0, 100.0, 32, labels);
    drive->SetLabel("Drive");
    drive->SetValueFormat("%.0f %%");
    drive->SetDefaultValue(0.0);
    for (Knob* knob : {frequency, q}) knob->EnableTextEntry();
    constexpr double kPi = 3.141592653589793;
    mix = new Knob(panel, wxID_ANY, 100.0, 0.0, 100.0, 32, labels);
    mix->SetLabel("Mix");
    mix->SetArc(kPi / 4, 7 * kPi / 4);
    mix->SetValueFormat("%.0f %%");
    mode = new Knob(panel, wxID_ANY, 0.0, 0.0, 3.0, 32, labels);
    mode->SetLabel("Mode");
    mode->SetInterval(1.0);
    mode->SetScaleDivision(3);
    mode->SetStep(1.0, 1.0);
    mode->SetValueFormat("%.0f");
    tuning = new Knob(panel, wxID_ANY, 0.0, 0.0, 100.0, 32,
                      wxBORDER_NONE | KNOB_LABEL);
    tuning->SetLabel("Tuning");
    tuning->SetArc(0, 2 * kPi);
    tuning->SetWrap();
    tuning->SetStep(1.0, 10.0);
    tuning_label = new wxStaticText(panel, wxID_ANY, "");

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (Knob* knob : {gain, pan, frequency, q, drive, tuning, mix, mode}) {
      knob->EnableKeyboard();
      knob->EnableWheel();
      knob->EnableContextMenu();
      row->Add(knob, 0, wxALL | wxALIGN_BOTTOM, 8);
    }
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(row);
    rows->Add(tuning_label, 0, wxALL | wxALIGN_RIGHT, 8);
    ShowTuning();
    panel->SetSizer(rows);
    rows->SetSizeHints(this);
    Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ShowTuning(); });
  }

 private:
  // The tuning knob's place counted in turns: 100 units a turn.
  void ShowTuning() {
    tuning_label->SetLabel(wxString::Format(
        "tuning %.1f",
        static_cast<double>(tuning->GetTurns()) * 100 + tuning->GetValue()));
    // The text's width changed.
    tuning_label->GetParent()->Layout();
  }

  wxCommandProcessor history;
  // Declared after the history it submits to, so that it goes first.
  KnobEditRecorder recorder{this, &history};
  Knob* gain;
  Knob* pan;
  Knob* frequency;
  Knob* q;
  Knob* drive;
  Knob* tuning;
  Knob* mix;
  Knob* mode;
  wxStaticText* tuning_label;
};

class UndoApp : public wxApp {
 public:
  bool OnInit() override {
    (new UndoFrame)->Show();
    return true;
  }
};

wxIMPLEMENT_APP(UndoApp);
