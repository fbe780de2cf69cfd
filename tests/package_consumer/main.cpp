// Receives one knob's events by Bind with a lambda and with a method, by an
// event-table entry and by Connect, and places a second knob from XRC.
// Exits 0 when every road received every event and the XRC knob is right.
#include <knob.h>
#include <knob_xrc.h>
#include <wx/evtloop.h>
#include <wx/mstream.h>
#include <wx/wx.h>
#include <wx/xml/xml.h>

#include <cstdio>

namespace {

const char kResource[] = R"(<?xml version="1.0"?>
<resource xmlns="http://www.wxwidgets.org/wxxrc" version="2.5.3.0">
  <object class="wxPanel" name="panel">
    <object class="Knob" name="from_xrc">
      <value>2.5</value><min>0</min><max>10</max><radius>30</radius>
    </object>
  </object>
</resource>)";

}  // namespace

class ConsumerFrame : public wxFrame {
 public:
  ConsumerFrame() : wxFrame(nullptr, wxID_ANY, "knob consumer") {
    knob = new Knob(this, wxID_ANY, 0.0, 0.0, 100.0, 40);
    knob->Bind(myEVT_KNOB_UPDATED, [this](wxCommandEvent& e) {
      ++by_lambda;
      e.Skip();
    });
    knob->Bind(myEVT_KNOB_UPDATED, &ConsumerFrame::OnBound, this);
    Connect(wxID_ANY, wxID_ANY, myEVT_KNOB_UPDATED,
            wxCommandEventHandler(ConsumerFrame::OnConnected));
  }

  int by_lambda = 0, by_method = 0, by_table = 0, by_connect = 0;
  Knob* knob;

 private:
  void OnBound(wxCommandEvent& e) {
    ++by_method;
    e.Skip();
  }
  // The frame also hears the XRC knob's first event; count this knob's.
  void OnConnected(wxCommandEvent& e) {
    by_connect += e.GetId() == knob->GetId();
    e.Skip();
  }
  void OnTable(wxCommandEvent& e) {
    by_table += e.GetId() == knob->GetId();
    e.Skip();
  }
  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(ConsumerFrame, wxFrame)
    EVT_KNOB_UPDATED(wxID_ANY, ConsumerFrame::OnTable) wxEND_EVENT_TABLE()

        class ConsumerApp : public wxApp {
 public:
  bool OnInit() override {
    frame = new ConsumerFrame;
    frame->Show();
    // The first event, queued by Create, and three more.
    frame->knob->SetValue(10);
    frame->knob->SetValue(20);
    frame->knob->SetValue(30);

    // Errors on stderr: a dialog would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxXmlResource::Get()->InitAllHandlers();
    wxXmlResource::Get()->AddHandler(new KnobXmlHandler);
    wxMemoryInputStream stream(kResource, sizeof kResource - 1);
    auto* doc = new wxXmlDocument(stream);
    if (!wxXmlResource::Get()->LoadDocument(doc, "consumer.xrc")) return false;
    wxPanel* panel = wxXmlResource::Get()->LoadPanel(frame, "panel");
    xrc_knob = panel ? XRCCTRL(*panel, "from_xrc", Knob) : nullptr;
    CallAfter([this] { Check(); });
    return true;
  }

 private:
  void Check() {
    const bool events = frame->by_lambda == 4 && frame->by_method == 4 &&
                        frame->by_table == 4 && frame->by_connect == 4;
    const bool xrc = xrc_knob && xrc_knob->GetValue() == 2.5 &&
                     xrc_knob->GetMaxValue() == 10 &&
                     xrc_knob->GetKnobRadius() == 30;
    std::printf(
        "consumer: lambda %d, method %d, event table %d, Connect %d of 4 "
        "events; XRC knob %s\n",
        frame->by_lambda, frame->by_method, frame->by_table, frame->by_connect,
        xrc ? "right" : "WRONG");
    frame->Destroy();
    // The loop's exit code is the program's.
    wxEventLoopBase::GetActive()->Exit(events && xrc ? 0 : 1);
  }

  ConsumerFrame* frame = nullptr;
  Knob* xrc_knob = nullptr;
};

wxIMPLEMENT_APP(ConsumerApp);
