// KnobEvent: the event of the beginning and the end of a user's edit of a
// knob (myEVT_KNOB_BEGIN, myEVT_KNOB_END, declared in knob.h), carrying
// where the knob stood when the event was made.
#ifndef KNOB_EVENT_H
#define KNOB_EVENT_H

#include <wx/event.h>

class wxMenu;

// A command event, so that it rises through the knob's parents and a
// handler taking wxCommandEvent& hears it through Bind, Connect and event
// tables as before. Its event object is the knob (none for the END of an
// edit cut short by the knob's destruction: the knob is gone when it is
// delivered). GetValue() and GetTurns() are the knob's value and turn
// count at the moment the event was made, though it is delivered later:
// a BEGIN holds them as they were before the edit changed anything, an
// END as the edit left them (after Escape's cancel of a drag, the drag's
// start). A myEVT_KNOB_MENU event also holds the context menu about to
// show (GetMenu), which lives only while the event is handled.
class KnobEvent : public wxCommandEvent {
 public:
  explicit KnobEvent(wxEventType type = wxEVT_NULL, int id = 0,
                     double value = 0.0, long turns = 0)
      : wxCommandEvent(type, id), value(value), turns(turns) {}

  double GetValue() const { return value; }
  long GetTurns() const { return turns; }
  void SetValue(double v) { value = v; }
  void SetTurns(long count) { turns = count; }
  // The menu of a myEVT_KNOB_MENU event; null for every other event.
  wxMenu* GetMenu() const { return menu; }
  void SetMenu(wxMenu* m) { menu = m; }

  wxEvent* Clone() const override { return new KnobEvent(*this); }

 private:
  double value;
  long turns;
  wxMenu* menu = nullptr;

  wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(KnobEvent);
};

// A KnobEvent handler for Connect or an event-table entry:
//     Connect(wxID_ANY, myEVT_KNOB_END, KnobEventHandler(&MyFrame::OnEnd));
typedef void (wxEvtHandler::*KnobEventFunction)(KnobEvent&);
template <typename Class>
wxObjectEventFunction KnobEventHandler(void (Class::*handler)(KnobEvent&)) {
  return wxEventFunctionCast(static_cast<KnobEventFunction>(handler));
}
// A handler taking the command event, as before KnobEvent, in the same
// entries (EVT_KNOB_BEGIN, EVT_KNOB_END take either).
template <typename Class>
wxObjectEventFunction KnobEventHandler(
    void (Class::*handler)(wxCommandEvent&)) {
  return wxEventFunctionCast(static_cast<wxCommandEventFunction>(handler));
}

#endif  // KNOB_EVENT_H
