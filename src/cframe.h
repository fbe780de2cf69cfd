// The demonstration frame: a single-line text box above one knob. Each value
// the knob reports is written into the text box as "%f\n".
#ifndef CFRAME_H
#define CFRAME_H

#include <wx/frame.h>

class Knob;
class wxTextCtrl;

class cFrame : public wxFrame {
 public:
  // The style argument is not used: the frame always has the standard
  // decorations, and its title is always "knob test".
  cFrame(wxWindow* parent, wxWindowID id, const wxString& title,
         const wxPoint& pos = wxDefaultPosition,
         const wxSize& size = wxDefaultSize,
         long style = wxDEFAULT_FRAME_STYLE);
  ~cFrame() override = default;

  Knob* GetKnob() const { return knob; }
  wxTextCtrl* GetTextCtrl() const { return text_ctrl; }

 private:
  void set_properties();
  void do_layout();
  // Shows the knob's value at delivery; the event itself carries nothing.
  void OnKnob(wxCommandEvent& event);

  Knob* knob = nullptr;
  wxTextCtrl* text_ctrl = nullptr;
};

#endif  // CFRAME_H
