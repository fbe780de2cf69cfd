// Undo and redo of knob edits with wx's command processor: each edit a
// user makes (a drag, a key, a notch, a reset, a typed or pasted value,
// from the keys or the context menu) becomes one command, built from the
// values its myEVT_KNOB_BEGIN and myEVT_KNOB_END carry, so the program
// keeps no copy of any knob's value.
#ifndef KNOB_UNDO_H
#define KNOB_UNDO_H

#include <knob.h>
#include <wx/cmdproc.h>
#include <wx/weakref.h>

#include <map>

// One edit of one knob: from where it stood before to where it stood after.
class KnobEditCommand : public wxCommand {
 public:
  KnobEditCommand(Knob* knob, const KnobEvent& begin, const KnobEvent& end)
      : wxCommand(true, "Change " + Name(knob)),
        knob(knob),
        before{begin.GetValue(), begin.GetTurns()},
        after{end.GetValue(), end.GetTurns()} {}

  // The first Do comes at Submit, when the user has already made the edit.
  bool Do() override {
    if (submitted) {
      submitted = false;
      return true;
    }
    return MoveTo(after);
  }
  bool Undo() override { return MoveTo(before); }

 private:
  struct Place {
    double value;
    long turns;
  };
  static wxString Name(Knob* knob) {
    return knob->GetLabel().empty() ? knob->GetName() : knob->GetLabel();
  }
  bool MoveTo(const Place& place) {
    // A knob destroyed since the edit has nothing to undo or redo; the
    // history goes on past it to the edits of the others.
    if (!knob) return true;
    knob->ChangeValue(place.value);
    knob->SetTurns(place.turns);
    // The indicator moved without an event; the program's handlers hear
    // the change as they hear a user's.
    knob->SetValue(place.value);
    return true;
  }

  wxWeakRef<Knob> knob;
  Place before;
  Place after;
  bool submitted = true;
};

// Listens to the edits of every knob under `window` and submits one
// command to `processor` for each edit that changed something.
class KnobEditRecorder {
 public:
  KnobEditRecorder(wxWindow* window, wxCommandProcessor* processor)
      : window(window), processor(processor) {
    window->Bind(myEVT_KNOB_BEGIN, &KnobEditRecorder::OnBegin, this);
    window->Bind(myEVT_KNOB_END, &KnobEditRecorder::OnEnd, this);
  }
  ~KnobEditRecorder() {
    if (!window) return;
    window->Unbind(myEVT_KNOB_BEGIN, &KnobEditRecorder::OnBegin, this);
    window->Unbind(myEVT_KNOB_END, &KnobEditRecorder::OnEnd, this);
  }
  KnobEditRecorder(const KnobEditRecorder&) = delete;
  KnobEditRecorder& operator=(const KnobEditRecorder&) = delete;

 private:
  void OnBegin(KnobEvent& event) {
    // The BEGIN event itself holds the start until its END arrives.
    begins.erase(event.GetId());
    begins.emplace(event.GetId(), event);
    event.Skip();
  }
  void OnEnd(KnobEvent& event) {
    event.Skip();
    const auto begin = begins.find(event.GetId());
    if (begin == begins.end()) return;
    const KnobEvent start = begin->second;
    begins.erase(begin);
    // An edit cut short by the knob's destruction carries no knob.
    auto* knob = dynamic_cast<Knob*>(event.GetEventObject());
    if (!knob || (start.GetValue() == event.GetValue() &&
                  start.GetTurns() == event.GetTurns()))
      return;
    processor->Submit(new KnobEditCommand(knob, start, event));
  }

  wxWeakRef<wxWindow> window;
  wxCommandProcessor* processor;
  std::map<int, KnobEvent> begins;
};

#endif  // KNOB_UNDO_H
