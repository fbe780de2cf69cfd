// Benchmarks of the knob against baselines measured in the same run, on a
// real X server. Prints the usual Google Benchmark output, then one table of
// ratios, each against its baseline.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "knob.h"
#include "test_png.h"

namespace {

using Lines = std::vector<std::vector<int>>;

Lines Ticks(int centre, int division) {
  Lines lines;
  knob_geometry::ComputeScale(lines, centre, centre, 60, division);
  return lines;
}

void Ellipse(wxDC& dc, const knob_geometry::Box& b) {
  dc.DrawEllipse(b.x, b.y, b.width, b.height);
}

// The calls DrawKnob makes for a knob of radius 60 at rest, spelled out.
void DrawShapes(wxDC& dc, int centre, const Lines& lines) {
  Ellipse(dc, knob_geometry::CircleBox(centre, centre, 60));
  for (const auto& l : lines) dc.DrawLine(l[0], l[1], l[2], l[3]);
  Ellipse(dc, knob_geometry::IndicatorBox(centre, centre, 60,
                                          knob_geometry::kMinAngle));
}

// A memory DC of a knob's best size for radius 60, centre (83, 83).
struct Canvas {
  static constexpr int kCentre = 83;
  wxBitmap bitmap{167, 167, 24};
  wxMemoryDC dc{bitmap};
};

// A control of the knob's size whose motion handler only repaints, with a
// paint handler that draws nothing: what the toolkit spends on a drag step.
// With `shapes` its paint makes the same drawing calls as a knob at rest,
// which tells the toolkit's cost of drawing from the knob's own.
class BareControl : public wxControl {
 public:
  BareControl(wxWindow* parent, const wxSize& size, bool shapes)
      : wxControl(parent, wxID_ANY, wxPoint(0, 0), size, wxBORDER_NONE),
        lines(Ticks(84, 10)) {
    Bind(wxEVT_PAINT, [this, shapes](wxPaintEvent&) {
      wxPaintDC dc(this);
      if (shapes) DrawShapes(dc, 84, lines);
    });
    Bind(wxEVT_MOTION, [this](wxMouseEvent&) {
      Refresh(false, nullptr);
      Update();
    });
  }

 private:
  Lines lines;
};

struct Scene {
  wxFrame* knob_frame = nullptr;
  Knob* knob = nullptr;
  wxFrame* bare_frame = nullptr;
  BareControl* bare = nullptr;
  wxFrame* shapes_frame = nullptr;
  BareControl* shapes = nullptr;
};
Scene* scene = nullptr;

void Settle(int rounds = 50) {
  for (int i = 0; i < rounds; ++i) {
    wxYield();
    wxMilliSleep(2);
  }
}

void SendMotion(wxWindow* window, int x, int y) {
  wxMouseEvent e(wxEVT_MOTION);
  e.SetPosition(wxPoint(x, y));
  e.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(e);
}

// --- one paint on a memory DC of 167 x 167 -------------------------------

void BM_PaintOuterCircle(benchmark::State& state) {
  Canvas c;
  const auto circle = knob_geometry::CircleBox(c.kCentre, c.kCentre, 60);
  for (auto _ : state) Ellipse(c.dc, circle);
}
BENCHMARK(BM_PaintOuterCircle);

// The two DrawEllipse calls every knob paint makes, without the ticks.
void BM_PaintCircleAndDot(benchmark::State& state) {
  Canvas c;
  for (auto _ : state) DrawShapes(c.dc, c.kCentre, {});
}
BENCHMARK(BM_PaintCircleAndDot);

void BM_PaintKnob(benchmark::State& state) {
  Canvas c;
  const Lines lines = Ticks(c.kCentre, 10);
  double angle = knob_geometry::kMinAngle;
  for (auto _ : state) {
    DrawKnob(c.dc, c.kCentre, c.kCentre, 60, angle, lines);
    angle = angle < 5 ? angle + 0.01 : knob_geometry::kMinAngle;
  }
}
BENCHMARK(BM_PaintKnob);

// --- one paint through each art, on the same memory DC ---------------------

// The art's picture of a knob of radius 60 turning, as the knob hands it.
void PaintArt(benchmark::State& state, KnobArt& art) {
  Canvas c;
  KnobPaint paint = scene->knob->GetPaint();
  paint.rect = wxRect(0, 0, 167, 167);
  paint.centre = wxPoint(c.kCentre, c.kCentre);
  const Lines lines = Ticks(c.kCentre, 10);
  paint.ticks = &lines;
  double angle = knob_geometry::kMinAngle;
  for (auto _ : state) {
    paint.angle = angle;
    paint.part =
        (angle - paint.min_angle) / (paint.max_angle - paint.min_angle);
    art.Draw(c.dc, paint);
    angle = angle < 5 ? angle + 0.01 : knob_geometry::kMinAngle;
  }
}
void BM_PaintArtClassic(benchmark::State& state) {
  KnobClassicArt art;
  PaintArt(state, art);
}
BENCHMARK(BM_PaintArtClassic);
void BM_PaintArtArc(benchmark::State& state) {
  KnobArcArt art;
  PaintArt(state, art);
}
BENCHMARK(BM_PaintArtArc);
// 64 frames of the knob's size, with an alpha channel.
void BM_PaintArtFilmstrip(benchmark::State& state) {
  wxImage strip(167, 167 * 64);
  strip.InitAlpha();
  for (int f = 0; f < 64; ++f)
    strip.SetRGB(wxRect(0, 167 * f, 167, 167), 4 * f, 128, 255 - 4 * f);
  KnobFilmstripArt art(wxBitmapBundle(wxBitmap(strip)), 64);
  PaintArt(state, art);
}
BENCHMARK(BM_PaintArtFilmstrip);

// --- reading a filmstrip file -----------------------------------------------

// `bytes` as a file of the system's temporary folder, made once per name.
wxString TempFile(const char* name, const std::string& bytes) {
  const wxString path = wxFileName::GetTempDir() + "/knob-bench-" + name;
  if (!wxFileName::FileExists(path)) {
    wxFFile out(path, "wb");
    out.Write(bytes.data(), bytes.size());
  }
  return path;
}

// The baseline: a strip of 8 frames of 16 pixels, read and decoded.
void BM_FromFileSmallStrip(benchmark::State& state) {
  const wxString path = TempFile("small.png", test_png::Png(16, 128, 128));
  for (auto _ : state) {
    auto art = KnobFilmstripArt::FromFile(path, 8);
    if (!art) state.SkipWithError("the small strip does not read");
    benchmark::DoNotOptimize(art);
  }
}
BENCHMARK(BM_FromFileSmallStrip);
// 16385 x 16385 pixels of one colour (about 100 KB): refused.
void BM_FromFileRefusedHuge(benchmark::State& state) {
  const wxString path =
      TempFile("huge.png", test_png::Png(16385, 16385, 16385));
  for (auto _ : state) {
    auto art = KnobFilmstripArt::FromFile(path, 1);
    if (art) state.SkipWithError("the huge strip was taken");
    benchmark::DoNotOptimize(art);
  }
}
BENCHMARK(BM_FromFileRefusedHuge);

// --- one drag step on a shown window --------------------------------------

void BM_DragStepBare(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) SendMotion(scene->bare, 24 + (i++ & 1) * 60, 84);
}
BENCHMARK(BM_DragStepBare);

void BM_DragStepBareShapes(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) SendMotion(scene->shapes, 24 + (i++ & 1) * 60, 84);
}
BENCHMARK(BM_DragStepBareShapes);

void DragSteps(benchmark::State& state) {
  // Back and forth between 75 and 210 degrees: every motion turns.
  static const std::pair<int, int> path[] = {{24, 84}, {24, 24}, {84, 24},
                                             {24, 24}, {24, 84}, {24, 144}};
  Knob* knob = scene->knob;
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetPosition(wxPoint(84, 144));
  knob->GetEventHandler()->ProcessEvent(press);
  SendMotion(knob, 24, 144);
  size_t i = 0;
  for (auto _ : state) {
    SendMotion(knob, path[i % 6].first, path[i % 6].second);
    // The loop delivers the queued value events as it goes.
    if (++i % 256 == 0) wxTheApp->ProcessPendingEvents();
  }
  wxTheApp->ProcessPendingEvents();
}

void BM_DragStepKnob(benchmark::State& state) { DragSteps(state); }
BENCHMARK(BM_DragStepKnob);

// The same knob through a power map (0 to 100 has no logarithmic one).
void BM_DragStepMappedKnob(benchmark::State& state) {
  scene->knob->SetMidValue(10);
  DragSteps(state);
  scene->knob->SetLinear();
}
BENCHMARK(BM_DragStepMappedKnob);

// A turn's arithmetic alone, linear and logarithmic (20 Hz to 20 kHz).
void Turns(benchmark::State& state, const knob_geometry::ValueMap& map) {
  double angle = 2.0;
  double sum = 0;
  for (auto _ : state) {
    const auto p = knob_geometry::Turn(angle, 0.001, 20, 20000, map);
    angle = p && p->angle < 5.5 ? p->angle : 1.0;
    sum += p ? p->value : 0;
    benchmark::DoNotOptimize(sum);
  }
}
void BM_TurnLinear(benchmark::State& state) { Turns(state, {}); }
BENCHMARK(BM_TurnLinear);
void BM_TurnLogarithmic(benchmark::State& state) {
  Turns(state, {knob_geometry::ValueMap::Kind::Logarithmic, 1});
}
BENCHMARK(BM_TurnLogarithmic);

// --- the scale --------------------------------------------------------------

void BM_UpdateScale(benchmark::State& state) {
  Lines lines;
  const int division = static_cast<int>(state.range(0));
  for (auto _ : state) {
    knob_geometry::ComputeScale(lines, 83, 83, 60, division);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations() * (division + 1));
}
BENCHMARK(BM_UpdateScale)->Arg(10)->Arg(1000);

// Painting 1000 ticks through DrawKnob against the same 1000 DrawLine calls
// alone: equal costs mean painting adds no trigonometry per tick.
void BM_TicksDrawLineOnly(benchmark::State& state) {
  Canvas c;
  const Lines lines = Ticks(c.kCentre, 1000);
  for (auto _ : state) DrawShapes(c.dc, c.kCentre, lines);
}
BENCHMARK(BM_TicksDrawLineOnly);

void BM_TicksDrawKnob(benchmark::State& state) {
  Canvas c;
  const Lines lines = Ticks(c.kCentre, 1000);
  for (auto _ : state)
    DrawKnob(c.dc, c.kCentre, c.kCentre, 60, knob_geometry::kMinAngle, lines);
}
BENCHMARK(BM_TicksDrawKnob);

// Collects the median of each benchmark while the console shows them all.
class Collector : public benchmark::ConsoleReporter {
 public:
  Collector() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const bool median =
          run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single =
          run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single)
        times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
  }
  std::map<std::string, double> times;
};

void Row(const Collector& c, const char* what, const std::string& measured,
         const std::string& baseline, const char* goal) {
  const auto m = c.times.find(measured), b = c.times.find(baseline);
  if (m == c.times.end() || b == c.times.end()) return;
  std::printf("| %-48s | %8.2fx | %s\n", what, m->second / b->second, goal);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot start wxWidgets: is there an X server?\n");
    return 2;
  }
  wxTheApp->CallOnInit();
  auto loop = std::make_unique<wxEventLoop>();
  wxEventLoopActivator activate(loop.get());

  Scene s;
  s.knob_frame = new wxFrame(nullptr, wxID_ANY, "knob bench", wxPoint(0, 0),
                             wxSize(200, 200));
  s.knob = new Knob;
  s.knob->Create(new wxPanel(s.knob_frame), wxID_ANY, 0, 0, 100, 60,
                 wxPoint(0, 0), wxSize(168, 168));
  s.bare_frame = new wxFrame(nullptr, wxID_ANY, "bare bench", wxPoint(0, 0),
                             wxSize(200, 200));
  s.bare = new BareControl(new wxPanel(s.bare_frame), wxSize(168, 168), false);
  s.shapes_frame = new wxFrame(nullptr, wxID_ANY, "shapes bench", wxPoint(0, 0),
                               wxSize(200, 200));
  s.shapes =
      new BareControl(new wxPanel(s.shapes_frame), wxSize(168, 168), true);
  s.knob_frame->Show();
  s.bare_frame->Show();
  s.shapes_frame->Show();
  Settle();
  scene = &s;

  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf("\n| %-48s | %9s | %s\n", "measured against its baseline",
              "ratio", "goal");
  Row(collector, "paint: whole knob / outer circle only", "BM_PaintKnob",
      "BM_PaintOuterCircle", "at most 1.50x");
  Row(collector, "paint: circle and dot only / outer circle only",
      "BM_PaintCircleAndDot", "BM_PaintOuterCircle", "(the toolkit's floor)");
  Row(collector, "paint: classic art / DrawKnob", "BM_PaintArtClassic",
      "BM_PaintKnob", "about 1.00x (as before the arts)");
  Row(collector, "paint: arc art / classic art", "BM_PaintArtArc",
      "BM_PaintArtClassic", "at most 1.50x");
  Row(collector, "paint: filmstrip art / classic art", "BM_PaintArtFilmstrip",
      "BM_PaintArtClassic", "at most 1.00x");
  Row(collector, "file: refused 16385x16385 PNG / small strip",
      "BM_FromFileRefusedHuge", "BM_FromFileSmallStrip",
      "at most 1.00x (its header alone is read)");
  Row(collector, "drag step: knob / bare control", "BM_DragStepKnob",
      "BM_DragStepBare", "at most 1.25x");
  Row(collector, "drag step: knob / bare control, same shapes",
      "BM_DragStepKnob", "BM_DragStepBareShapes", "about 1.00x (floor)");
  Row(collector, "drag step: mapped knob / linear knob",
      "BM_DragStepMappedKnob", "BM_DragStepKnob", "at most 1.05x");
  Row(collector, "turn alone: logarithmic / linear", "BM_TurnLogarithmic",
      "BM_TurnLinear", "(the map's own cost)");
  Row(collector, "UpdateScale: 1000 / 10 divisions", "BM_UpdateScale/1000",
      "BM_UpdateScale/10", "about 91x (1001 / 11 ticks)");
  Row(collector, "1000 ticks: DrawKnob / the bare DrawLine calls",
      "BM_TicksDrawKnob", "BM_TicksDrawLineOnly", "about 1.00x");

  s.knob_frame->Destroy();
  s.bare_frame->Destroy();
  s.shapes_frame->Destroy();
  wxTheApp->ProcessPendingEvents();
  wxEntryCleanup();
  return 0;
}
