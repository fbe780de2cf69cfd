// A program for the persistence test, run twice over the same config file:
// "save" sets its knobs (one by a real key), prints where they stand and
// closes, saving them; "restore" restores them and prints where they
// stand, and how many myEVT_KNOB_UPDATED the restore queued. Each line:
// name, the value in hexadecimal (every bit shown), the turn count. Runs
// in the user's locale, so that a decimal comma is tried too.
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <vector>

#include "knob.h"
#include "knob_persist.h"

namespace {

struct Entry {
  const char* name;
  double min, max, saved;
  bool wrap;
  long turns;
};

// What the first run sets: exact doubles of every kind, an endless knob's
// turns, and a knob whose range the second run shrinks.
const Entry kEntries[] = {
    {"gain", 0, 1, 0.123456789, false, 0},
    {"tiny", 0, 1, 1e-300, false, 0},
    {"zero", -1, 1, -0.0, false, 0},
    {"largest", 0, DBL_MAX, DBL_MAX, false, 0},
    {"third", 0, 1, 1.0 / 3, false, 0},
    {"tuning", 0, 100, 37.0625, true, -4242},
    {"level", 0, 100, 50, false, 0},
    {"spoiled", 0, 100, 25, false, 0},
    // Turned by a real key from 440 on a logarithmic map: a value of all
    // 53 bits.
    {"frequency", 20, 20000, 440, false, 0},
};

}  // namespace

class PersistApp : public wxApp {
 public:
  bool OnInit() override {
    std::setlocale(LC_ALL, "");
    SetAppName("knob-persist-test");
    saving = argc > 1 && wxString(argv[1]) == "save";
    frame = new wxFrame(nullptr, wxID_ANY, "knob persist");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (const Entry& s : kEntries) {
      // The second run's level knob has a smaller range than the stored
      // value.
      const double max =
          !saving && std::strcmp(s.name, "level") == 0 ? 10 : s.max;
      auto* knob = new Knob(frame, wxID_ANY, s.min, s.min, max, 20);
      knob->SetWrap(s.wrap);
      if (std::strcmp(s.name, "frequency") == 0) {
        knob->SetLogarithmic();
        knob->EnableKeyboard();
      }
      sizer->Add(knob);
      knobs.push_back(knob);
    }
    frame->SetSizerAndFit(sizer);
    frame->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent&) { ++updates; });
    // The first events, of the knobs' creation, before counting.
    ProcessPendingEvents();
    updates = 0;
    for (size_t i = 0; i < knobs.size(); ++i)
      restored += wxPersistentRegisterAndRestore(knobs[i], kEntries[i].name);
    if (saving) {
      for (size_t i = 0; i < knobs.size(); ++i) {
        knobs[i]->ChangeValue(kEntries[i].saved);
        knobs[i]->SetTurns(kEntries[i].turns);
      }
    }
    frame->Show();
    timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
    timer.Start(300);
    return true;
  }

 private:
  void Step() {
    Knob* frequency = knobs.back();
    if (saving && step == 0) {
      frequency->SetFocus();
    } else if (saving && step == 1) {
      wxUIActionSimulator().Char(WXK_UP);
    } else {
      timer.Stop();
      if (saving && frequency->GetValue() == 440)
        std::fprintf(stderr, "persist_app: the key did not turn the knob\n");
      std::printf("restored %d updates %d\n", restored, saving ? 0 : updates);
      for (size_t i = 0; i < knobs.size(); ++i)
        std::printf("%s %a %ld\n", kEntries[i].name, knobs[i]->GetValue(),
                    knobs[i]->GetTurns());
      std::fflush(stdout);
      // Destroyed, the knobs save; the config is written at the exit.
      frame->Destroy();
    }
    ++step;
  }

  bool saving = false;
  wxFrame* frame = nullptr;
  std::vector<Knob*> knobs;
  wxTimer timer;
  int step = 0;
  int restored = 0;
  int updates = 0;
};

wxIMPLEMENT_APP_CONSOLE(PersistApp);
