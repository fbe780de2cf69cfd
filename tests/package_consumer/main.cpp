// Receives one knob's events by Bind with a lambda and with a method, by an
// event-table entry and by Connect, and places a second knob from XRC.
// An edit's BEGIN and END reach handlers of KnobEvent and of wxCommandEvent
// by every road too; knobs are made by every constructor and Create, with
// and without a validator, and one is registered for persistence.
// Exits 0 when every road received every event and the XRC knob is right.
#include <knob.h>
#include <knob_persist.h>
#include <knob_xrc.h>
#include <wx/evtloop.h>
#include <wx/mstream.h>
#include <wx/wx.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <vector>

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

    // The edits' events, to handlers of either class by every road.
    knob->Bind(myEVT_KNOB_BEGIN, [this](KnobEvent& e) {
      edits += e.GetValue() == 1.5 && e.GetTurns() == 2;
      e.Skip();
    });
    knob->Bind(myEVT_KNOB_END, [this](wxCommandEvent& e) {
      edits += e.GetEventObject() == knob;
      e.Skip();
    });
    knob->Bind(myEVT_KNOB_BEGIN, &ConsumerFrame::OnEdit, this);
    knob->Bind(myEVT_KNOB_END, &ConsumerFrame::OnEditCommand, this);
    Connect(wxID_ANY, myEVT_KNOB_BEGIN,
            KnobEventHandler(&ConsumerFrame::OnEdit));
    Connect(wxID_ANY, wxID_ANY, myEVT_KNOB_END,
            wxCommandEventHandler(ConsumerFrame::OnEditCommand));

    // Every way of making a knob that compiled before, and the ones with a
    // validator.
    const long style = wxBORDER_NONE;
    const wxString name = "made";
    made = {
        new Knob(this, wxID_ANY, 1, 0, 10, 20),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, style),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxBORDER_SIMPLE),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, 0),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, style, name),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, style, "made"),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, style, KnobValidator(&gain)),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, style, KnobValidator(&pan),
                 "made"),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxPoint(0, 0), wxSize(50, 50)),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition, wxDefaultSize,
                 style),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition, wxDefaultSize,
                 style, KnobValidator(&mode)),
        new Knob(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition, wxDefaultSize,
                 style, wxDefaultValidator, name)};
    for (int args = 0; args < 6; ++args) {
      auto* k = new Knob;
      switch (args) {
        case 0:
          k->Create(this, wxID_ANY, 1, 0, 10, 20);
          break;
        case 1:
          k->Create(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition);
          break;
        case 2:
          k->Create(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition,
                    wxDefaultSize);
          break;
        case 3:
          k->Create(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition,
                    wxDefaultSize, style);
          break;
        case 4:
          k->Create(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition,
                    wxDefaultSize, style, name);
          break;
        default:
          k->Create(this, wxID_ANY, 1, 0, 10, 20, wxDefaultPosition,
                    wxDefaultSize, style, KnobValidator(&gain), name);
      }
      made.push_back(k);
    }
    made.back()->SetValidator(KnobValidator(&gain));
    // Registered, with the user's own settings left alone.
    wxPersistenceManager::Get().DisableSaving();
    wxPersistenceManager::Get().DisableRestoring();
    wxPersistentRegisterAndRestore(made.front(), "consumer");
  }

  int by_lambda = 0, by_method = 0, by_table = 0, by_connect = 0;
  int edits = 0;
  Knob* knob;
  std::vector<Knob*> made;
  double gain = 2;
  float pan = 3;
  int mode = 4;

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
  // An edit's events, as a KnobEvent and as a command event.
  void OnEdit(KnobEvent& e) {
    edits += e.GetValue() == 1.5;
    e.Skip();
  }
  void OnEditCommand(wxCommandEvent& e) {
    edits += e.GetId() == knob->GetId();
    e.Skip();
  }
  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(ConsumerFrame, wxFrame)
    EVT_KNOB_UPDATED(wxID_ANY, ConsumerFrame::OnTable)
        EVT_KNOB_BEGIN(wxID_ANY, ConsumerFrame::OnEdit)
            EVT_KNOB_END(wxID_ANY, ConsumerFrame::OnEditCommand)
                wxEND_EVENT_TABLE()

                    class ConsumerApp : public wxApp {
 public:
  bool OnInit() override {
    frame = new ConsumerFrame;
    frame->Show();
    // The first event, queued by Create, and three more.
    frame->knob->SetValue(10);
    frame->knob->SetValue(20);
    frame->knob->SetValue(30);
    // An edit's two events, as the knob makes them.
    for (wxEventType type : {myEVT_KNOB_BEGIN, myEVT_KNOB_END}) {
      KnobEvent edit(type, frame->knob->GetId(), 1.5, 2);
      edit.SetEventObject(frame->knob);
      frame->knob->GetEventHandler()->ProcessEvent(edit);
    }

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
  // The check's result, not the loop's code: the loop also ends, with
  // status 0, when its last frame goes.
  int OnRun() override {
    wxApp::OnRun();
    return status;
  }

 private:
  void Check() {
    // Each edit event by a lambda, a method, Connect and the table.
    bool made = frame->made.size() == 19;
    for (Knob* k : frame->made) made &= k->GetValue() == 1;
    made &= frame->made[6]->GetValidator() && frame->made[11]->GetValidator() &&
            !frame->made[0]->GetValidator() &&
            frame->made[4]->GetName() == "made";
    made &= frame->TransferDataToWindow();
    made &= frame->made[6]->GetValue() == 2 &&
            frame->made[7]->GetValue() == 3 && frame->made[11]->GetValue() == 4;
    const bool events = frame->by_lambda == 4 && frame->by_method == 4 &&
                        frame->by_table == 4 && frame->by_connect == 4 &&
                        frame->edits == 8 && made;
    const bool xrc = xrc_knob && xrc_knob->GetValue() == 2.5 &&
                     xrc_knob->GetMaxValue() == 10 &&
                     xrc_knob->GetKnobRadius() == 30;
    std::printf(
        "consumer: lambda %d, method %d, event table %d, Connect %d of 4 "
        "events; %d of 8 edit events; knobs made every way %s; XRC knob %s\n",
        frame->by_lambda, frame->by_method, frame->by_table, frame->by_connect,
        frame->edits, made ? "right" : "WRONG", xrc ? "right" : "WRONG");
    status = events && xrc ? 0 : 1;
    frame->Destroy();
    wxEventLoopBase::GetActive()->Exit(status);
  }

  ConsumerFrame* frame = nullptr;
  Knob* xrc_knob = nullptr;
  // Failure until the check has run and passed.
  int status = 1;
};

wxIMPLEMENT_APP(ConsumerApp);
