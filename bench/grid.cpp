// Many controls at once: a square grid of one kind of control in one panel,
// every control given a new value at every tick of a 60 Hz clock, as a host
// moves a panel of parameters from recorded automation. CPU time comes from
// getrusage over a few seconds after a second of warm-up.
//
//     knob_grid automate KIND SIDE SECONDS   CPU per tick, ticks and paints
//     knob_grid startup KIND SIDE            start-up to the first complete
//                                            paint, and resident memory
//
// KIND is classic or arc (knobs of that art, moved by ChangeValue), slider
// (wxSlider, moved by SetValue), floor (controls whose paint draws nothing,
// refreshed whole: what the toolkit spends on a repaint at the least),
// floor-system (the same, taking the system's font and colours as the knob
// does), repaint (the repaint floor: the system floor refreshing only the
// column that a classic knob's dot repaints when it moves, the toolkit's own
// cost of the knob's repaint) or none (the frame without controls, for the
// memory baseline). classic-mod and arc-mod are those knobs with a bipolar
// modulation ring, moved by ChangeValue; classic-live and arc-live the same
// knobs standing still while SetModulatedValue moves their marks, as a
// host shows its engine's modulation at every frame. SIDE is
// the grid's side: 16 gives 256 controls. Each control has the cell of a knob
// of radius 20.
#include <sys/resource.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/timer.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "knob.h"
#include "resident.h"

namespace {

constexpr int kRadius = 20;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The value of control `i` at tick `t`: a triangle wave over 0 to 100 that
// moves three units a tick, each control at its own phase, so that every
// control changes at every tick and its indicator moves.
int ValueAt(long t, int i) {
  const int x = static_cast<int>((3 * t + 7L * i) % 200);
  return x <= 100 ? x : 200 - x;
}

// A control whose paint draws nothing. With `system` it takes the system's
// font and colours as the knob does, instead of asking GTK's style
// machinery at every call, as a wxControl does by default.
class Floor : public wxControl {
 public:
  Floor(wxWindow* parent, const wxSize& size, bool system = false)
      : wxControl(parent, wxID_ANY, wxDefaultPosition, size, wxBORDER_NONE),
        system(system) {
    Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
      wxPaintDC dc(static_cast<wxWindow*>(event.GetEventObject()));
    });
  }
  wxVisualAttributes GetDefaultAttributes() const override {
    return system ? GetClassDefaultAttributes(GetWindowVariant())
                  : wxControl::GetDefaultAttributes();
  }

 private:
  bool system;
};

// The column that the dot of a classic knob of radius kRadius in a cell of
// its best size repaints when control `i` moves from its value at the last
// tick to this one: both dots' boxes, two pixels round, across the disc's
// rows (as KnobClassicArt::GetChangedRegion gives it).
wxRect DotColumnAt(long t, int i) {
  const int centre = knob_geometry::BestSide(kRadius) / 2;
  wxRect dots;
  for (long at : {t - 1, t}) {
    const knob_geometry::Box b = knob_geometry::IndicatorBox(
        centre, centre, kRadius,
        knob_geometry::AngleForValue(ValueAt(at, i), 0, 100));
    dots.Union(wxRect(b.x, b.y, b.width, b.height));
  }
  dots.Inflate(2);
  return wxRect(dots.x, centre - kRadius - 2, dots.width, 2 * kRadius + 5);
}

class GridApp : public wxApp {
 public:
  bool OnInit() override {
    if (argc < 4) {
      std::fprintf(stderr, "usage: knob_grid automate|startup KIND SIDE [S]\n");
      return false;
    }
    automate = wxString(argv[1]) == "automate";
    kind = argv[2].utf8_string();
    side = std::atoi(argv[3].utf8_str());
    seconds = argc > 4 ? std::atof(argv[4].utf8_str()) : 3.0;
    const int cell = knob_geometry::BestSide(kRadius);
    frame = new wxFrame(nullptr, wxID_ANY, "knob grid", wxPoint(0, 0));
    auto* panel = new wxPanel(frame);
    auto* grid = new wxGridSizer(side, 0, 0);
    KnobArcArt arc;
    const int count = kind == "none" ? 0 : side * side;
    live = kind.size() > 5 && kind.compare(kind.size() - 5, 5, "-live") == 0;
    modulated = live || (kind.size() > 4 &&
                         kind.compare(kind.size() - 4, 4, "-mod") == 0);
    for (int i = 0; i < count; ++i) {
      wxWindow* control = nullptr;
      if (kind == "slider") {
        auto* slider = new wxSlider(panel, wxID_ANY, ValueAt(0, i), 0, 100,
                                    wxDefaultPosition, wxSize(cell, cell));
        sliders.push_back(slider);
        control = slider;
      } else if (kind == "floor" || kind == "floor-system" ||
                 kind == "repaint") {
        control = new Floor(panel, wxSize(cell, cell), kind != "floor");
      } else {
        auto* knob = new Knob(panel, wxID_ANY, live ? 50 : ValueAt(0, i), 0,
                              100, kRadius);
        if (kind.rfind("arc", 0) == 0) knob->SetArtProvider(arc.Clone());
        if (modulated) {
          knob->SetModulation(0.25, true);
          knob->SetModulatedValue(ValueAt(0, i));
        }
        knobs.push_back(knob);
        control = knob;
      }
      controls.push_back(control);
      control_set.insert(control);
      grid->Add(control, 0);
#ifdef __WXGTK__
      // Native controls send no paint event: GTK's own draw signal counts.
      if (kind == "slider")
        g_signal_connect(control->GetHandle(), "draw", G_CALLBACK(OnDraw),
                         this);
#endif
    }
    // Painted after every control in the grid, in the same pass: its first
    // paint is the grid's first complete one.
    sentinel = new Floor(panel, wxSize(cell, cell));
    grid->Add(sentinel, 0);
    panel->SetSizer(grid);
    frame->SetClientSize(panel->GetBestSize());
    frame->Show();
    if (automate) {
#ifdef __WXGTK__
      // GTK's frame clock ticks at the screen's 60 Hz and paints after
      // each tick. A GLib timer would starve the paint once a tick takes
      // longer than its interval (it is due again at once, and outranks
      // the redraw), and the grid would stop showing anything.
      gtk_widget_add_tick_callback(frame->GetHandle(), OnFrame, this, nullptr);
#else
      timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Tick(); });
      timer.Start(16);
#endif
    }
    return true;
  }

  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    if (event.GetEventObject() == sentinel) {
      if (!automate) {
        // Start-up: the grid has shown whole; the script times the run.
        std::printf("rss_kib %ld\npainted %zu of %zu\n", ResidentKiB(),
                    painted.size() + painted_natively, controls.size());
        std::fflush(stdout);
        _exit(0);
      }
      return Event_Skip;
    }
    if (control_set.count(event.GetEventObject())) {
      ++paints;
      painted.insert(event.GetEventObject());
    }
    return Event_Skip;
  }

 private:
#ifdef __WXGTK__
  static gboolean OnDraw(GtkWidget* widget, cairo_t*, gpointer data) {
    auto* app = static_cast<GridApp*>(data);
    ++app->paints;
    if (!g_object_get_data(G_OBJECT(widget), "knob-grid-drawn")) {
      g_object_set_data(G_OBJECT(widget), "knob-grid-drawn", widget);
      ++app->painted_natively;
    }
    return FALSE;
  }
#endif

#ifdef __WXGTK__
  static gboolean OnFrame(GtkWidget*, GdkFrameClock*, gpointer app) {
    return static_cast<GridApp*>(app)->Tick() ? G_SOURCE_CONTINUE
                                              : G_SOURCE_REMOVE;
  }
#endif

  bool Tick() {
    ++tick;
    for (std::size_t i = 0; i < knobs.size(); ++i) {
      if (live)
        knobs[i]->SetModulatedValue(ValueAt(tick, static_cast<int>(i)));
      else
        knobs[i]->ChangeValue(ValueAt(tick, static_cast<int>(i)));
    }
    for (std::size_t i = 0; i < sliders.size(); ++i)
      sliders[i]->SetValue(ValueAt(tick, static_cast<int>(i)));
    if (kind.rfind("floor", 0) == 0)
      for (wxWindow* control : controls) control->Refresh(false);
    if (kind == "repaint")
      for (std::size_t i = 0; i < controls.size(); ++i)
        controls[i]->RefreshRect(DotColumnAt(tick, static_cast<int>(i)), false);
    // A second of warm-up, then the measured stretch; a stretch shorter
    // than a second (a smoke run, whose figures mean nothing) has a
    // warm-up as short.
    const double now = wxGetLocalTimeMillis().ToDouble() / 1000;
    if (start_time == 0) start_time = now;
    if (measuring == 0 && now - start_time >= std::min(1.0, seconds)) {
      measuring = now;
      first_tick = tick;
      first_cpu = CpuSeconds();
      first_paints = paints;
    } else if (measuring > 0 && now - measuring >= seconds) {
      const double elapsed = now - measuring;
      const double ticks = static_cast<double>(tick - first_tick);
      std::printf("cpu_us_per_tick %.1f\nticks_per_s %.2f\npaints_per_s %.0f\n",
                  1e6 * (CpuSeconds() - first_cpu) / ticks, ticks / elapsed,
                  (paints - first_paints) / elapsed);
      std::fflush(stdout);
      if (timer.IsRunning()) timer.Stop();
      frame->Destroy();
      ExitMainLoop();
      return false;
    }
    return true;
  }

  bool automate = false;
  std::string kind;
  // Knobs with modulation; moved by SetModulatedValue instead of
  // ChangeValue.
  bool modulated = false;
  bool live = false;
  int side = 16;
  double seconds = 3;
  wxFrame* frame = nullptr;
  wxWindow* sentinel = nullptr;
  std::vector<wxWindow*> controls;
  std::unordered_set<const wxObject*> control_set;
  // The controls that have painted, and how many native ones first drew.
  std::unordered_set<const wxObject*> painted;
  std::size_t painted_natively = 0;
  std::vector<Knob*> knobs;
  std::vector<wxSlider*> sliders;
  wxTimer timer;
  long tick = 0;
  long paints = 0;
  double start_time = 0;
  double measuring = 0;
  long first_tick = 0;
  double first_cpu = 0;
  long first_paints = 0;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GridApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }
