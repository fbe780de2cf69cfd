// Modulation read off the screen: the ring covers the stretch of the arc
// asked for (either way, both ways, clipped, across the seam of a wrapping
// whole circle, through a map and another sweep) in every stock art, follows
// a real drag of the value, and the live mark follows SetModulatedValue
// without an event; the default colour reads 3:1 in the theme; bad depths
// and values are taken safely. Run in the light and the dark theme and at
// a content scale factor of 2 (tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

const double kNaN = std::nan("");
constexpr double kInf = std::numeric_limits<double>::infinity();
const wxColour kMagenta(255, 0, 255);

// Its frames are none of them near magenta.
using gui_test::Strip;

struct Art {
  const char* name;
  std::function<KnobArt*()> make;
  // Where a ray looking for the ring starts, as a part of the radius (of
  // half the frame, for the filmstrip): beyond the ticks, the track, or in
  // the frame's outer part.
  double from;
  bool filmstrip;
};

const std::vector<Art>& Arts() {
  static const std::vector<Art> arts = {
      {"classic", [] { return new KnobClassicArt; }, 1.36, false},
      {"arc", [] { return new KnobArcArt; }, 1.02, false},
      {"filmstrip", [] { return new KnobFilmstripArt(Strip(32, 120), 32); },
       0.6, true},
  };
  return arts;
}

// The knob's pixels on the screen, looked up in its logical coordinates.
class Screen {
 public:
  explicit Screen(Knob* knob)
      : knob(knob),
        scale(knob->GetContentScaleFactor()),
        image(gui_test::GrabScreen(
            wxRect(knob->ClientToScreen(wxPoint(0, 0)) * scale,
                   knob->GetClientSize() * scale))) {}
  wxColour At(double x, double y) const {
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = static_cast<int>(std::floor(y * scale));
    if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
      return wxNullColour;
    return wxColour(image.GetRed(px, py), image.GetGreen(px, py),
                    image.GetBlue(px, py));
  }
  // The angle of `part` of the knob's arc.
  double AngleOf(double part) const {
    return knob->GetMinAngle() +
           part * (knob->GetMaxAngle() - knob->GetMinAngle());
  }
  // The pixels along the ray at `part` of the arc from `from` to `to`
  // (distances from the centre) that `match`.
  int Count(double part, double from, double to,
            const std::function<bool(const wxColour&)>& match) const {
    const double a = AngleOf(part);
    const wxPoint c = knob->GetCentre();
    int n = 0;
    for (double d = from; d <= to; d += 0.5 / scale) {
      const wxColour p =
          At(c.x - d * std::sin(a) + 0.5, c.y + d * std::cos(a) + 0.5);
      if (p.IsOk() && match(p)) ++n;
    }
    return n;
  }

 private:
  Knob* knob;
  double scale;
  wxImage image;
};

bool IsMagenta(const wxColour& c) {
  return c.Red() > 180 && c.Green() < 100 && c.Blue() > 180;
}

class KnobModulation : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "modulation", wxPoint(0, 0),
                        wxSize(700, 400));
    panel = new wxPanel(frame);
    frame->Show();
    gui_test::Pump(100);
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Hide();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // A knob of 0 to 100 at `value`, radius 60, of `art`, at its best size
  // once `setup` (which sets the modulation) has run, and painted.
  Knob* Make(const Art& art, double value,
             const std::function<void(Knob*)>& setup) {
    auto* knob = new Knob(panel, wxID_ANY, value, 0, 100, 60, wxPoint(10, 10));
    knob->SetArtProvider(art.make());
    setup(knob);
    knob->SetSize(knob->GetBestSize());
    knob->Refresh();
    gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; });
    gui_test::Pump(150);
    return knob;
  }
  // The ray's extent for `art` on `knob`.
  static double RayFrom(const Art& art, Knob* knob) {
    return art.from * Half(art, knob);
  }
  static double RayTo(const Art& art, Knob* knob) {
    return art.filmstrip
               ? Half(art, knob)
               : knob->GetArtProvider()->GetDrawnBox(knob->GetPaint()).width /
                     2.0;
  }
  static double Half(const Art& art, Knob* knob) {
    return art.filmstrip
               ? std::min(knob->GetClientSize().x, knob->GetClientSize().y) /
                     2.0
               : knob->GetKnobRadius();
  }
  // Whether the magenta ring stands exactly over parts `from` to `to` of
  // the arc (on a whole circle, `to` may pass 1): present well inside,
  // absent well outside, at every hundredth of the arc and in the gap
  // beyond its ends.
  static void ExpectRing(const Art& art, Knob* knob, double from, double to,
                         bool whole_circle = false) {
    const Screen screen(knob);
    const double margin = 0.02;
    for (int i = whole_circle ? 0 : -12; i <= (whole_circle ? 99 : 112); ++i) {
      const double p = i / 100.0;
      double at = p;
      if (whole_circle && at < from) at += 1;
      const bool inside = at > from + margin && at < to - margin;
      const bool outside = at < from - margin || at > to + margin;
      const int n =
          screen.Count(p, RayFrom(art, knob), RayTo(art, knob), IsMagenta);
      if (inside) {
        EXPECT_GT(n, 0) << "no ring at part " << p;
      } else if (outside) {
        EXPECT_EQ(n, 0) << "ring at part " << p;
      }
    }
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

TEST_F(KnobModulation, TheRingCoversExactlyTheStretchAsked) {
  struct Case {
    const char* what;
    double value;
    std::function<void(Knob*)> setup;
    double from, to;
    bool whole_circle = false;
  };
  const Case cases[] = {
      {"upwards", 40, [](Knob* k) { k->SetModulation(0.25); }, 0.4, 0.65},
      {"downwards", 40, [](Knob* k) { k->SetModulation(-0.3); }, 0.1, 0.4},
      {"both ways", 40, [](Knob* k) { k->SetModulation(0.2, true); }, 0.2, 0.6},
      {"clipped at the top", 90, [](Knob* k) { k->SetModulation(0.5); }, 0.9,
       1},
      {"both ways, clipped at the bottom", 10,
       [](Knob* k) { k->SetModulation(0.3, true); }, 0, 0.4},
      {"through a map: 20 stands at the top", 20,
       [](Knob* k) {
         k->SetMidValue(20);
         k->SetModulation(0.25);
       },
       0.5, 0.75},
      {"on another sweep", 40,
       [](Knob* k) {
         k->SetArc(M_PI / 4, 7 * M_PI / 4);
         k->SetModulation(0.25);
       },
       0.4, 0.65},
      {"a whole circle that wraps: across the seam", 90,
       [](Knob* k) {
         k->SetArc(0, 2 * M_PI);
         k->SetWrap();
         k->SetModulation(0.3);
       },
       0.9, 1.2, true},
      {"a whole circle that wraps, both ways across the seam", 5,
       [](Knob* k) {
         k->SetArc(0, 2 * M_PI);
         k->SetWrap();
         k->SetModulation(0.15, true);
       },
       0.9, 1.2, true},
      {"a whole circle that does not wrap: clipped", 90,
       [](Knob* k) {
         k->SetArc(0, 2 * M_PI);
         k->SetModulation(0.3);
       },
       0.9, 1.0, true},
      {"a depth beyond 1 is the whole arc", 0,
       [](Knob* k) { k->SetModulation(kInf); }, 0, 1},
  };
  for (const Art& art : Arts()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(art.name) + ": " + c.what);
      Knob* knob = Make(art, c.value, [&](Knob* k) {
        k->SetModulationColour(kMagenta);
        c.setup(k);
      });
      ExpectRing(art, knob, c.from, c.to, c.whole_circle);
      knob->Destroy();
    }
  }
}

TEST_F(KnobModulation, TheRingFollowsEveryChangeOfTheValueMapAndSweep) {
  for (const Art& art : Arts()) {
    SCOPED_TRACE(art.name);
    Knob* knob = Make(art, 40, [](Knob* k) {
      k->SetModulationColour(kMagenta);
      k->SetModulation(0.2);
    });
    knob->ChangeValue(70);
    gui_test::Pump(150);
    ExpectRing(art, knob, 0.7, 0.9);
    knob->SetLogarithmic();  // refused on 0..100: nothing moves
    knob->SetMidValue(10);   // 70 now stands higher
    gui_test::Pump(150);
    const double part = (knob->GetAngle() - knob->GetMinAngle()) /
                        (knob->GetMaxAngle() - knob->GetMinAngle());
    EXPECT_GT(part, 0.8);
    ExpectRing(art, knob, part, std::min(1.0, part + 0.2));
    knob->SetLinear();
    knob->SetModulation(-0.5, true);
    gui_test::Pump(150);
    ExpectRing(art, knob, 0.2, 1);
    knob->Destroy();
  }
}

TEST_F(KnobModulation, TheRingFollowsARealDrag) {
  for (const Art& art : Arts()) {
    if (art.filmstrip) continue;
    SCOPED_TRACE(art.name);
    Knob* knob = Make(art, 0, [](Knob* k) {
      k->SetModulationColour(kMagenta);
      k->SetModulation(0.2, true);
    });
    const wxPoint centre = knob->ClientToScreen(knob->GetCentre());
    const auto move = [&](int dx, int dy) {
      sim.MouseMove(centre.x + dx, centre.y + dy);
      gui_test::Pump(80);
    };
    // From straight down round to the left: a quarter turn, 90 of 300
    // degrees, then on to the top.
    move(0, 30);
    sim.MouseDown();
    gui_test::Pump(80);
    ASSERT_TRUE(knob->IsDragging());
    move(-30, 30);
    move(-30, 0);
    gui_test::Pump(150);
    EXPECT_NEAR(knob->GetValue(), 30, 0.5);
    ExpectRing(art, knob, 0.1, 0.5);
    move(-30, -30);
    move(0, -30);
    sim.MouseUp();
    ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
    gui_test::Pump(150);
    EXPECT_NEAR(knob->GetValue(), 60, 0.5);
    ExpectRing(art, knob, 0.4, 0.8);
    knob->Destroy();
    // Two drags stay apart: wait out the double-click time.
    gui_test::Pump(500);
  }
}

TEST_F(KnobModulation, TheMarkFollowsTheModulatedValueWithoutAnEvent) {
  for (const Art& art : Arts()) {
    SCOPED_TRACE(art.name);
    // No depth: the ring reaches nowhere, and the mark is all there is.
    Knob* knob = Make(art, 50, [](Knob* k) {
      k->SetModulationColour(kMagenta);
      k->SetModulation(0);
    });
    int updates = 0;
    knob->Bind(myEVT_KNOB_UPDATED, [&](wxCommandEvent&) { ++updates; });
    gui_test::Pump(100);
    updates = 0;
    const wxSize window = knob->GetClientSize();
    for (double v : {10.0, 55.0, 90.0, 0.0, 100.0}) {
      SCOPED_TRACE(v);
      const int paints = gui_test::PaintCount(knob);
      knob->SetModulatedValue(v);
      EXPECT_EQ(gui_test::PaintCount(knob), paints) << "painted at once";
      gui_test::Pump(150);
      EXPECT_EQ(gui_test::PaintCount(knob), paints + 1);
      // Less than the whole window, after the classic art's first change
      // (a whole repaint that keeps a picture of what lies under the knob).
      const wxRect box = gui_test::LastUpdateBox(knob);
      if (v != 10.0) {
        EXPECT_LT(box.width * box.height, window.x * window.y);
      }
      const Screen screen(knob);
      const double from = RayFrom(art, knob), to = RayTo(art, knob);
      EXPECT_GT(screen.Count(v / 100, from, to, IsMagenta), 0);
      for (double away : {v / 100 - 0.1, v / 100 + 0.1})
        EXPECT_EQ(screen.Count(away, from, to, IsMagenta), 0) << away;
      EXPECT_EQ(*knob->GetModulatedValue(), v);
    }
    // A step of the mark repaints a narrow column.
    knob->SetModulatedValue(99);
    gui_test::Pump(150);
    const wxRect step = gui_test::LastUpdateBox(knob);
    EXPECT_LT(step.width * 4, window.x) << step.width;
    // A value that puts the mark where it stands repaints nothing.
    knob->SetModulatedValue(100);
    gui_test::Pump(150);
    int paints = gui_test::PaintCount(knob);
    knob->SetModulatedValue(100 - 1e-9);
    gui_test::Pump(150);
    EXPECT_EQ(gui_test::PaintCount(knob), paints);
    // Outside the range, or not a number: no mark.
    for (double bad : {-1.0, 101.0, kNaN, kInf}) {
      knob->SetModulatedValue(50);
      gui_test::Pump(150);
      knob->SetModulatedValue(bad);
      gui_test::Pump(150);
      EXPECT_FALSE(knob->GetModulatedValue().has_value()) << bad;
      const Screen screen(knob);
      EXPECT_EQ(
          screen.Count(0.5, RayFrom(art, knob), RayTo(art, knob), IsMagenta), 0)
          << bad;
    }
    gui_test::DeliverQueued();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(knob->GetValue(), 50);
    EXPECT_EQ(knob->GetValueText(), "50");
    knob->Destroy();
  }
}

TEST_F(KnobModulation, TheDefaultColourReadsThreeToOneInTheTheme) {
  // Behind the ring and beside the value arc (the arc art), or the ticks'
  // ink (the classic art), read off the screen.
  for (const Art& art : Arts()) {
    if (art.filmstrip) continue;
    SCOPED_TRACE(art.name);
    Knob* knob = Make(art, 50, [](Knob* k) { k->SetModulation(0.3, true); });
    const Screen screen(knob);
    const wxColour back = screen.At(1, 1);
    // The ring's pixel: the one that stands furthest from the background
    // along the ray inside the ring's stretch, away from the mark.
    wxColour ring;
    double best = 0;
    screen.Count(0.35, RayFrom(art, knob), RayTo(art, knob),
                 [&](const wxColour& c) {
                   const double k = KnobArt::Contrast(c, back);
                   if (k > best) {
                     best = k;
                     ring = c;
                   }
                   return false;
                 });
    ASSERT_TRUE(ring.IsOk());
    EXPECT_GE(KnobArt::Contrast(ring, back), 3) << ring.GetAsString();
    wxColour value = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    if (!art.filmstrip && std::string(art.name) == "arc") {
      // The value band, from the minimum to 50, in the middle of its width.
      const double a = screen.AngleOf(0.35);
      const wxPoint c = knob->GetCentre();
      const double d = knob->GetKnobRadius() * 0.9;
      value =
          screen.At(c.x - d * std::sin(a) + 0.5, c.y + d * std::cos(a) + 0.5);
    }
    EXPECT_GE(KnobArt::Contrast(ring, value), 3)
        << ring.GetAsString() << " beside " << value.GetAsString();
    knob->Destroy();
  }
}

TEST_F(KnobModulation, EveryArtShowsItsRingAndMarkInItsOwnColour) {
  // The three arts side by side in the theme's own colours, a bipolar ring
  // around 40 and the mark at 75: the ring and the mark stand out of the
  // window's background where they are, and nothing does beyond them. With
  // KNOB_SHOTS set, the panel's picture is saved there as a PNG.
  std::vector<Knob*> knobs;
  int x = 10;
  for (const Art& art : Arts()) {
    Knob* knob = Make(art, 40, [](Knob* k) {
      k->SetModulation(0.15, true);
      k->SetModulatedValue(75);
    });
    knob->Move(x, 10);
    x += knob->GetSize().x + 10;
    knobs.push_back(knob);
  }
  gui_test::Pump(200);
  for (std::size_t i = 0; i < knobs.size(); ++i) {
    const Art& art = Arts()[i];
    SCOPED_TRACE(art.name);
    Knob* knob = knobs[i];
    const Screen screen(knob);
    const wxColour back = screen.At(1, 1);
    const auto stands_out = [&](const wxColour& c) {
      return KnobArt::Contrast(c, back) >= 3;
    };
    const double from = RayFrom(art, knob), to = RayTo(art, knob);
    for (double p : {0.3, 0.4, 0.5, 0.75})
      EXPECT_GT(screen.Count(p, from, to, stands_out), 0) << p;
    if (!art.filmstrip) {
      for (double p : {0.15, 0.62, 0.88})
        EXPECT_EQ(screen.Count(p, from, to, stands_out), 0) << p;
    }
  }
  if (const char* dir = std::getenv("KNOB_SHOTS")) {
    const double scale = panel->GetContentScaleFactor();
    const wxImage shot = gui_test::GrabScreen(
        wxRect(panel->ClientToScreen(wxPoint(0, 0)) * scale,
               wxSize(x, knobs[0]->GetSize().y + 20) * scale));
    EXPECT_TRUE(
        shot.SaveFile(wxString(dir) + "/modulation.png", wxBITMAP_TYPE_PNG));
  }
  for (Knob* knob : knobs) knob->Destroy();
}

TEST_F(KnobModulation, BadInputIsTakenSafely) {
  const Art& classic = Arts()[0];
  Knob* knob = Make(classic, 50, [](Knob* k) {
    k->SetModulationColour(kMagenta);
    k->SetModulation(0.25);
  });
  // NaN is ignored; infinities and beyond ±1 come to the nearer end.
  knob->SetModulation(kNaN);
  EXPECT_EQ(knob->GetModulationDepth(), 0.25);
  for (const auto& [depth, taken] : std::vector<std::pair<double, double>>{
           {kInf, 1}, {-kInf, -1}, {3, 1}, {-1.5, -1}, {-0.5, -0.5}}) {
    knob->SetModulation(depth);
    EXPECT_EQ(knob->GetModulationDepth(), taken) << depth;
  }
  knob->ClearModulation();
  EXPECT_FALSE(knob->HasModulation());
  EXPECT_EQ(knob->GetModulationDepth(), 0);
  EXPECT_FALSE(knob->GetModulatedValue().has_value());
  knob->Destroy();

  // An empty range: the indicator at the minimum, the ring from there.
  for (const Art& art : Arts()) {
    SCOPED_TRACE(art.name);
    auto* empty = new Knob(panel, wxID_ANY, 5, 5, 5, 60, wxPoint(10, 10));
    empty->SetArtProvider(art.make());
    empty->SetModulationColour(kMagenta);
    empty->SetModulation(0.3, true);
    empty->SetModulatedValue(5);
    empty->SetSize(empty->GetBestSize());
    empty->Refresh();
    gui_test::Pump(200);
    ExpectRing(art, empty, 0, 0.3);
    EXPECT_EQ(*empty->GetModulatedValue(), 5);
    empty->SetModulatedValue(6);
    EXPECT_FALSE(empty->GetModulatedValue().has_value());
    empty->Destroy();
  }

  // The smallest and a huge radius paint, and promptly.
  for (int radius : {Knob::kMinRadius, Knob::kMaxRadius}) {
    for (const Art& art : Arts()) {
      SCOPED_TRACE(std::string(art.name) + " " + std::to_string(radius));
      auto* k = new Knob(panel, wxID_ANY, 50, 0, 100, radius, wxPoint(10, 10),
                         wxSize(120, 120));
      k->SetArtProvider(art.make());
      k->SetModulation(1, true);
      k->SetModulatedValue(20);
      const wxLongLong start = wxGetLocalTimeMillis();
      k->Refresh();
      k->Update();
      k->SetModulatedValue(80);
      k->ChangeValue(10);
      gui_test::Pump(100);
      EXPECT_LT((wxGetLocalTimeMillis() - start).ToLong(), 3000);
      EXPECT_GT(gui_test::PaintCount(k), 0);
      k->Destroy();
    }
  }
}

TEST_F(KnobModulation, ClearingItGivesBackThePlainKnob) {
  for (const Art& art : Arts()) {
    SCOPED_TRACE(art.name);
    auto* plain = new Knob(panel, wxID_ANY, 40, 0, 100, 60, wxPoint(10, 10));
    plain->SetArtProvider(art.make());
    const wxSize best = plain->GetBestSize();
    plain->SetSize(best);
    gui_test::Pump(200);
    const Screen was(plain);
    plain->SetModulation(0.4, true);
    plain->SetModulatedValue(70);
    gui_test::Pump(150);
    plain->ClearModulation();
    EXPECT_EQ(plain->GetBestSize(), best);
    plain->SetSize(best);
    gui_test::Pump(200);
    const Screen now(plain);
    int differing = 0;
    for (int y = 0; y < best.y; ++y)
      for (int x = 0; x < best.x; ++x)
        if (was.At(x, y) != now.At(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
    plain->Destroy();
  }
}

}  // namespace
