#include "cframe.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "knob.h"

cFrame::cFrame(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& pos, const wxSize& size, long /*style*/)
    : wxFrame(parent, id, title, pos, size, wxDEFAULT_FRAME_STYLE) {
  text_ctrl = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  knob = new Knob(this, wxID_ANY, 0.0, 0.0, 100.0, 60, wxBORDER_NONE);
  // The knob queued its first event already; it is delivered only once the
  // loop runs, so this handler still receives it.
  Connect(wxID_ANY, wxID_ANY, myEVT_KNOB_UPDATED,
          wxCommandEventHandler(cFrame::OnKnob));
  set_properties();
  do_layout();
}

void cFrame::set_properties() {
  SetTitle("knob test");
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
}

void cFrame::do_layout() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  const int flags = wxALL | wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL;
  sizer->Add(text_ctrl, 0, flags, 5);
  sizer->Add(knob, 0, flags, 5);
  SetSizer(sizer);
  Fit();
  Layout();
}

void cFrame::OnKnob(wxCommandEvent&) {
  const wxString text = wxString::Format("%f\n", knob->GetValue());
  text_ctrl->Clear();
  text_ctrl->AppendText(text);
  // With the caret after the line feed, the box scrolls the first digit out
  // of sight; show the text from its start.
  text_ctrl->ShowPosition(0);
}
