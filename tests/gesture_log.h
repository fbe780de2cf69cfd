// The knob events that reach a window, written down as B (myEVT_KNOB_BEGIN),
// U (myEVT_KNOB_UPDATED) and E (myEVT_KNOB_END) in the order the event loop
// delivers them. Each handler skips the event, so others still see it.
#ifndef GESTURE_LOG_H
#define GESTURE_LOG_H

#include <string>

#include "gui_test.h"
#include "knob.h"

class GestureLog {
 public:
  // Starts listening on `window`, which must outlive the log's use.
  void Listen(wxWindow* window) {
    const auto note = [this](char c) {
      return [this, c](wxCommandEvent& e) {
        seen += c;
        e.Skip();
      };
    };
    window->Bind(myEVT_KNOB_BEGIN, note('B'));
    window->Bind(myEVT_KNOB_UPDATED, note('U'));
    window->Bind(myEVT_KNOB_END, note('E'));
  }
  // What was heard since the last call, once the loop has delivered what
  // is queued.
  std::string Take() {
    gui_test::Pump(60);
    gui_test::DeliverQueued();
    std::string s;
    s.swap(seen);
    return s;
  }

 private:
  std::string seen;
};

#endif  // GESTURE_LOG_H
