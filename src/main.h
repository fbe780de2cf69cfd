// The knob test application: one frame showing a knob and its value.
#ifndef MAIN_H
#define MAIN_H

#include <wx/app.h>

class myApp : public wxApp {
 public:
  bool OnInit() override;
};

wxDECLARE_APP(myApp);

#endif  // MAIN_H
