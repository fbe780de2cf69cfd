// Changes from code, read off the screen: they are painted by the toolkit's
// next pass (a flood paints once, with the last value), a change that moves
// nothing paints nothing, a change repaints only its region and leaves the
// picture a whole repaint would, and the pictures an art keeps follow every
// colour, size and theme change, shared between knobs of one look.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#include "knob_cairo.h"

namespace {

using gui_test::Strip;

struct Look {
  const char* name;
  std::function<KnobArt*()> make;
  long style;
};

const std::vector<Look>& Looks() {
  static const std::vector<Look> looks = {
      {"classic", [] { return new KnobClassicArt; }, 0},
      {"arc", [] { return new KnobArcArt; }, 0},
      {"filmstrip", [] { return new KnobFilmstripArt(Strip(32, 40), 32); }, 0},
      {"classic with its value", [] { return new KnobClassicArt; },
       KNOB_VALUE_LABEL},
      {"arc with its value and label", [] { return new KnobArcArt; },
       KNOB_VALUE_LABEL | KNOB_LABEL},
  };
  return looks;
}

// The pixels of `window`'s client area on the screen.
wxImage Pixels(wxWindow* window) {
  const double scale = window->GetContentScaleFactor();
  return gui_test::GrabScreen(
      wxRect(window->ClientToScreen(wxPoint(0, 0)) * scale,
             window->GetClientSize() * scale));
}

using gui_test::Differences;

class KnobMany : public ::testing::Test {
 protected:
  void SetUp() override {
    frame =
        new wxFrame(nullptr, wxID_ANY, "many", wxPoint(0, 0), wxSize(700, 300));
    panel = new wxPanel(frame);
    frame->Show();
    gui_test::Pump(100);
  }
  void TearDown() override {
    frame->Hide();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // A knob of radius 60 at `x`, its best size, shown and painted; `setup`
  // comes before its first paint.
  Knob* Make(KnobArt* art, long style = 0, int x = 0, int radius = 60,
             const std::function<void(Knob*)>& setup = {}) {
    auto* knob = new Knob;
    knob->Create(panel, wxID_ANY, 0, 0, 100, radius, wxPoint(x, 0),
                 wxDefaultSize, style | wxBORDER_NONE);
    knob->SetLabel("Gain");
    knob->SetValueFormat("%.1f");
    knob->SetArtProvider(art);
    knob->SetSize(knob->GetBestSize());
    if (setup) setup(knob);
    Paint(knob);
    return knob;
  }
  // Lets the toolkit make the paints that are due.
  static void Settle() { gui_test::Pump(150); }
  // A whole repaint, and what it shows.
  static wxImage Whole(Knob* knob) {
    knob->Refresh();
    knob->Update();
    Settle();
    return Pixels(knob);
  }
  static void Paint(Knob* knob) {
    gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; });
    Settle();
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

TEST_F(KnobMany, AFloodOfChangesPaintsOnceWithTheLastValue) {
  // The plain arts, and one with its labels.
  for (const Look& look : {Looks()[0], Looks()[2], Looks()[4]}) {
    SCOPED_TRACE(look.name);
    Knob* knob = Make(look.make(), look.style);
    const int before = gui_test::PaintCount(knob);
    for (int i = 0; i < 10000; ++i) knob->ChangeValue((i * 37) % 101);
    knob->ChangeValue(73);
    // Nothing is painted inside the calls: the toolkit's next pass does it.
    EXPECT_EQ(gui_test::PaintCount(knob), before);
    Settle();
    EXPECT_EQ(gui_test::PaintCount(knob), before + 1);
    EXPECT_EQ(knob->GetValue(), 73);
    const wxImage shown = Pixels(knob);
    EXPECT_EQ(Differences(shown, Whole(knob)), 0);
    knob->Destroy();
  }
}

TEST_F(KnobMany, TheShownValueIsTheLastOneChangedOnTheScreen) {
  // The indicator itself, read off the screen: where the last value puts it.
  Knob* knob = Make(new KnobClassicArt);
  for (double v : {10.0, 90.0, 35.0, 64.0}) knob->ChangeValue(v);
  Settle();
  const wxPoint c = knob->GetCentre();
  EXPECT_TRUE(gui_test::DotOnScreen(
      knob, knob_geometry::IndicatorBox(c.x, c.y, 60, knob->GetAngle())));
  for (double v : {10.0, 90.0, 35.0})
    EXPECT_FALSE(gui_test::DotOnScreen(
        knob, knob_geometry::IndicatorBox(
                  c.x, c.y, 60, knob_geometry::AngleForValue(v, 0, 100))))
        << v;
}

TEST_F(KnobMany, AChangeThatMovesNothingPaintsNothing) {
  struct Case {
    const char* what;
    KnobArt* art;
    long style;
    double from, to;
  };
  const Case cases[] = {
      // A thousandth of a unit turns the dot by a thousandth of a pixel.
      {"classic", new KnobClassicArt, 0, 37, 37.001},
      {"arc", new KnobArcArt, 0, 37, 37.001},
      // Frame 15 of 32 shows for parts from 14.5 / 31 to 15.5 / 31.
      {"filmstrip", new KnobFilmstripArt(Strip(32, 40), 32), 0, 48.5, 49.5},
      // "37.0" both ways.
      {"value label", new KnobClassicArt, KNOB_VALUE_LABEL, 37, 37.001},
      {"the same value", new KnobArcArt, KNOB_VALUE_LABEL, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Knob* knob = Make(c.art, c.style);
    knob->ChangeValue(c.from);
    Settle();
    const wxImage before = Pixels(knob);
    const int paints = gui_test::PaintCount(knob);
    knob->ChangeValue(c.to);
    Settle();
    EXPECT_EQ(knob->GetValue(), c.to);
    EXPECT_EQ(gui_test::PaintCount(knob), paints);
    // And it was right to: a whole repaint shows the same picture.
    EXPECT_EQ(Differences(before, Whole(knob)), 0);
    knob->Destroy();
  }
}

TEST_F(KnobMany, AChangeRepaintsOnlyItsRegion) {
  struct Case {
    const char* what;
    KnobArt* art;
    long style;
    // The box a change from 20 to 30 may repaint, from the paint's geometry.
    std::function<wxRect(const KnobPaint&)> allowed;
    wxSize size = wxDefaultSize;
  };
  const auto dots = [](const KnobPaint& p) {
    wxRect box;
    for (double v : {20.0, 30.0}) {
      const auto d =
          knob_geometry::IndicatorBox(p.centre.x, p.centre.y, p.radius,
                                      knob_geometry::AngleForValue(v, 0, 100));
      box.Union(wxRect(d.x, d.y, d.width, d.height));
    }
    // Across the disc's rows.
    box.Inflate(2);
    return wxRect(box.x, p.centre.y - p.radius - 2, box.width,
                  2 * p.radius + 5);
  };
  const auto ring = [](const KnobPaint& p) {
    return wxRect(p.centre.x - p.radius - 2, p.centre.y - p.radius - 2,
                  2 * p.radius + 5, 2 * p.radius + 5);
  };
  const Case cases[] = {
      {"classic: the old and the new dot's columns", new KnobClassicArt, 0,
       dots},
      {"arc: the ring", new KnobArcArt, 0, ring},
      // In a window wider than the frame.
      {"filmstrip: the frame", new KnobFilmstripArt(Strip(32, 40), 32), 0,
       [](const KnobPaint& p) {
         return wxRect(p.centre.x - 21, p.centre.y - 21, 42, 42);
       },
       wxSize(120, 40)},
      {"classic: the dots and the value's line", new KnobClassicArt,
       KNOB_VALUE_LABEL,
       [&](const KnobPaint& p) {
         return dots(p).Union(KnobArt::ValueLabelBox(p));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Knob* knob = Make(c.art, c.style);
    if (c.size != wxDefaultSize) knob->SetSize(c.size);
    knob->ChangeValue(20);
    Settle();
    const int paints = gui_test::PaintCount(knob);
    knob->ChangeValue(30);
    Settle();
    ASSERT_EQ(gui_test::PaintCount(knob), paints + 1);
    const wxRect repainted = gui_test::LastUpdateBox(knob);
    const wxRect allowed = c.allowed(knob->GetPaint());
    EXPECT_TRUE(allowed.Contains(repainted))
        << repainted.x << "," << repainted.y << " " << repainted.width << "x"
        << repainted.height;
    EXPECT_LT(repainted.width * repainted.height,
              knob->GetClientSize().x * knob->GetClientSize().y);
    // What the partial repaint left is what a whole one paints.
    const wxImage partial = Pixels(knob);
    EXPECT_EQ(Differences(partial, Whole(knob)), 0);
    knob->Destroy();
  }
}

TEST_F(KnobMany, EveryChangeFromCodeLeavesThePictureAWholeRepaintWould) {
  // Jumps across the arc, to the ends and back, an origin in the middle.
  for (const Look& look : Looks()) {
    SCOPED_TRACE(look.name);
    Knob* knob = Make(look.make(), look.style);
    knob->SetOrigin(50);
    Settle();
    for (double v : {100.0, 0.0, 49.9, 50.1}) {
      knob->ChangeValue(v);
      Settle();
      const wxImage shown = Pixels(knob);
      EXPECT_EQ(Differences(shown, Whole(knob)), 0) << v;
    }
    knob->Destroy();
  }
}

TEST_F(KnobMany, PartialRepaintsLeaveWhatAWholeRepaintLeavesAfterEveryChange) {
  // Each art, after each kind of change that its kept pictures depend on,
  // then changed from code in steps small and large: what the columns'
  // repaints leave is what a whole repaint paints. Run at scale factors 1
  // and 2, in a light and a dark theme (tests/CMakeLists.txt).
  struct Kind {
    const char* name;
    std::function<KnobArt*()> make;
    // Whether its repaints after the first are smaller than the window (a
    // filmstrip's frame fills it).
    bool partial;
  };
  const Kind looks[] = {
      {"classic", [] { return new KnobClassicArt; }, true},
      {"arc, round caps",
       [] {
         auto* arc = new KnobArcArt;
         arc->SetRoundCaps();
         arc->SetThickness(0.3);
         return arc;
       },
       true},
      {"filmstrip", [] { return new KnobFilmstripArt(Strip(32, 40), 32); },
       false},
  };
  const std::vector<std::pair<const char*, std::function<void(Knob*)>>>
      changes = {
          {"as made", [](Knob*) {}},
          {"window size",
           [](Knob* k) { k->SetSize(k->GetSize() + wxSize(14, 6)); }},
          {"radius", [](Knob* k) { k->SetKnobRadius(45); }},
          {"colours",
           [](Knob* k) {
             k->SetForegroundColour(wxColour(30, 60, 160));
             k->SetDiscColour(wxColour(250, 230, 90));
             k->SetAccentColour(wxColour(200, 0, 40));
           }},
          // A new division shows at the next whole repaint.
          {"division",
           [](Knob* k) {
             k->SetScaleDivision(7);
             k->Refresh();
           }},
          {"sweep", [](Knob* k) { k->SetArc(M_PI / 4, 7 * M_PI / 4); }},
          // A new background shows at the next whole repaint, as wx asks
          // of a program (GTK repaints by itself, Windows does not).
          {"background",
           [](Knob* k) {
             k->SetBackgroundColour(wxColour(200, 220, 200));
             k->Refresh();
           }},
      };
  for (const Kind& look : looks) {
    for (long style : {0L, static_cast<long>(KNOB_VALUE_LABEL)}) {
      SCOPED_TRACE(std::string(look.name) + (style ? " with its value" : ""));
      Knob* knob = Make(look.make(), style);
      knob->SetOrigin(40);
      for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(knob);
        Settle();
        int step = 0;
        // The last one comes again: its band from the mask kept for it.
        for (double v : {23.0, 61.5, 97.0, 61.5}) {
          knob->ChangeValue(v);
          Settle();
          const wxRect box = gui_test::LastUpdateBox(knob);
          const wxImage shown = Pixels(knob);
          EXPECT_EQ(Differences(shown, Whole(knob)), 0) << v;
          // After the first change the repaints are partial ones.
          if (step++ > 0 && look.partial) {
            EXPECT_LT(box.width * box.height,
                      knob->GetClientSize().x * knob->GetClientSize().y)
                << v;
          }
        }
      }
      knob->Destroy();
      Settle();
    }
  }
}

// A window that paints the same shapes through the DC's own calls or
// through knob_cairo's, its lines straight or through kept masks.
class Shapes : public wxWindow {
 public:
  enum Way { kOwn, kDirect, kMasks };
  Shapes(wxWindow* parent, int x, Way way)
      : wxWindow(parent, wxID_ANY, wxPoint(x, 0), wxSize(190, 185),
                 wxBORDER_NONE),
        way(way) {
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxPaintDC dc(this);
      Draw(dc);
    });
  }

  // The shapes, on any DC.
  void Draw(wxDC& dc) {
    // Polygons with what a band's corners on whole pixels give: points
    // repeated, runs along one line, a point that turns straight back, a
    // last point on the first, and an edge across the others.
    const std::vector<std::vector<wxPoint>> polygons = {
        {{10, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 12}, {40, 30}, {10, 30}},
        {{50, 10}, {60, 20}, {70, 30}, {80, 40}, {70, 30}, {90, 15}, {50, 10}},
        {{5, 40}, {5, 40}, {5, 40}, {25, 45}, {45, 50}, {45, 80}, {5, 80}},
        {{60, 50}, {100, 85}, {100, 50}, {60, 85}},
        {{103, 5}, {118, 5}, {118, 20}, {110, 20}, {110, 30}, {118, 30}},
    };
    dc.SetPen(*wxTRANSPARENT_PEN);
    int shade = 0;
    for (const auto& p : polygons) {
      dc.SetBrush(wxBrush(wxColour(200 - shade, 40 + shade, 90)));
      shade += 30;
      // Each twice, the second time lower down and a pixel across: through
      // its mask, made at its second coming, when kept.
      for (const wxPoint& by : {wxPoint(0, 0), wxPoint(1, 92)}) {
        std::vector<wxPoint> moved = p;
        for (wxPoint& point : moved) point += by;
        const int n = static_cast<int>(moved.size());
        if (way == kOwn)
          dc.DrawPolygon(n, moved.data());
        else if (way == kDirect || !bands.FillPolygon(dc, n, moved.data()))
          knob_cairo::FillPolygon(dc, n, moved.data());
      }
    }
    // Lines of even and odd widths, with each cap, each drawn twice, the
    // second time elsewhere (from its mask, when kept).
    int y = 84;
    for (int width : {2, 3, 5}) {
      for (wxPenCap cap : {wxCAP_ROUND, wxCAP_BUTT, wxCAP_PROJECTING}) {
        wxPen pen(wxColour(20, 30 * width, 160), width);
        pen.SetCap(cap);
        dc.SetPen(pen);
        for (int again : {0, 1}) {
          const wxPoint from(8 + 12 * width + 9 * again, y - 20 * again);
          const wxPoint to(from.x + 22 + 13 * width - 4 * cap, from.y - 40);
          if (way == kMasks)
            masks.StrokeLine(dc, from, to);
          else if (way == kDirect)
            knob_cairo::StrokeLine(dc, from, to);
          else
            dc.DrawLine(from, to);
        }
        y -= 3;
      }
    }
    // Ellipses of even and odd sizes with pens of each parity, as the
    // classic art's dot, each twice (through its masks, when kept).
    int top = 4;
    for (int size : {12, 7, 13, 20}) {
      for (int width : {1, 2, 3}) {
        dc.SetPen(wxPen(wxColour(10, 20 * width, 40 + 10 * size), width));
        dc.SetBrush(wxBrush(wxColour(250 - 5 * size, 200, 30 * width)));
        for (const wxPoint& at : {wxPoint(124, top), wxPoint(157, top + 1)}) {
          if (way != kMasks || !dots.DrawEllipse(dc, at.x, at.y, size, size))
            dc.DrawEllipse(at.x, at.y, size, size);
        }
        top += size / 3 + 4;
      }
    }
  }
  knob_cairo::PolygonMasks bands;
  knob_cairo::EllipseMasks dots;

 private:
  Way way;
  knob_cairo::LineMasks masks;
};

TEST_F(KnobMany, TheArcArtsDirectDrawingCallsPaintWhatTheToolkitsOwnPaint) {
  // The arc art fills its band and strokes its pointer through cairo
  // itself, in the toolkit's stead, and the classic art's dot comes from
  // masks: the same pixels as the DC's calls.
  auto* own = new Shapes(panel, 0, Shapes::kOwn);
  auto* direct = new Shapes(panel, 200, Shapes::kDirect);
  auto* masks = new Shapes(panel, 400, Shapes::kMasks);
  gui_test::Pump(200);
  // Twice: the second paint draws every line and polygon from its kept
  // mask.
  for (int paint = 0; paint < 2; ++paint) {
    SCOPED_TRACE(paint);
    for (Shapes* s : {own, direct, masks}) {
      s->Refresh();
      s->Update();
    }
    Settle();
    const wxImage a = Pixels(own);
    EXPECT_EQ(Differences(a, Pixels(direct)), 0);
    EXPECT_EQ(Differences(a, Pixels(masks)), 0);
  }
  // One mask for each polygon's shape, two for each ellipse's, where the
  // DC draws with cairo; other ports' DCs take their own calls.
#ifdef __WXGTK3__
  constexpr bool kept = true;
#else
  constexpr bool kept = false;
#endif
  EXPECT_EQ(masks->bands.GetCount(), kept ? 5u : 0u);
  EXPECT_EQ(masks->dots.GetCount(), kept ? 12u : 0u);
  // And into a picture, whose surface cairo draws in the program itself,
  // as on Wayland: the masks of such a surface are its own.
  const auto picture = [](Shapes* s) {
    wxBitmap bitmap(s->GetClientSize(), 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      s->Draw(dc);
    }
    return bitmap.ConvertToImage();
  };
  for (int paint = 0; paint < 2; ++paint) {
    SCOPED_TRACE(paint);
    const wxImage a = picture(own);
    EXPECT_EQ(Differences(a, picture(direct)), 0);
    EXPECT_EQ(Differences(a, picture(masks)), 0);
  }
  EXPECT_EQ(masks->bands.GetCount(), kept ? 10u : 0u);
  EXPECT_EQ(masks->dots.GetCount(), kept ? 16u : 0u);
  const wxImage a = Pixels(own);
  // And they drew something: the shapes' colours are there.
  int painted = 0;
  const unsigned char* p = a.GetData();
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3)
    if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++painted;
  EXPECT_GT(painted, 2000);
}

TEST_F(KnobMany, ModulationChangesLeaveWhatAWholeRepaintLeaves) {
  // Each look with a bipolar ring, its mark moved by SetModulatedValue as a
  // host's engine moves it, and its value by ChangeValue: what the partial
  // repaints leave is what a whole repaint paints, and the mark's repaints
  // are smaller than the window. Run at scale factors 1 and 2, in a light
  // and a dark theme (tests/CMakeLists.txt).
  struct Step {
    const char* what;
    std::function<void(Knob*)> change;
    // A move of the mark alone, repainted in its columns.
    bool mark;
  };
  const auto live = [](double v) {
    return [v](Knob* k) { k->SetModulatedValue(v); };
  };
  // The first change from code may repaint the whole classic knob (which
  // then keeps a picture of what lies under it), and a jump across the arc
  // may span a small frame's width: neither is asked to be partial.
  const Step steps[] = {
      {"mark at 10", live(10), false},
      {"mark a little further", live(11.5), true},
      {"mark across the arc", live(85), false},
      {"mark to the top end", live(100), true},
      {"value from code", [](Knob* k) { k->ChangeValue(30); }, false},
      {"mark gone", live(std::nan("")), true},
      {"mark back", live(50), true},
      {"another depth", [](Knob* k) { k->SetModulation(-0.4); }, false},
      {"value to the top", [](Knob* k) { k->ChangeValue(97); }, false},
      {"mark beside the value", live(96), true},
      {"mark out of the range", live(120), true},
  };
  for (const Look& look : Looks()) {
    SCOPED_TRACE(look.name);
    Knob* knob = Make(look.make(), look.style, 0, 60, [](Knob* k) {
      k->SetModulation(0.2, true);
      k->SetOrigin(40);
    });
    knob->SetSize(knob->GetBestSize());
    Settle();
    Whole(knob);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(knob);
      Settle();
      const wxRect box = gui_test::LastUpdateBox(knob);
      const wxImage shown = Pixels(knob);
      EXPECT_EQ(Differences(shown, Whole(knob)), 0);
      if (step.mark) {
        EXPECT_LT(box.width * box.height,
                  knob->GetClientSize().x * knob->GetClientSize().y)
            << box.x << "," << box.y << " " << box.width << "x" << box.height;
      }
    }
    knob->Destroy();
    Settle();
  }
}

TEST_F(KnobMany, AUsersGestureStillShowsAtOnce) {
  Knob* knob = Make(new KnobClassicArt);
  knob->EnableKeyboard();
  const int before = gui_test::PaintCount(knob);
  wxKeyEvent up(wxEVT_KEY_DOWN);
  up.m_keyCode = WXK_UP;
  up.SetEventObject(knob);
  knob->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(knob->GetValue(), 1);
  EXPECT_EQ(gui_test::PaintCount(knob), before + 1);
}

// Two knobs' pictures, side by side: `knob`, and a fresh one made the same
// way with an art of its own, which has nothing cached.
int AgainstFresh(Knob* knob, Knob* fresh) {
  fresh->SetSize(knob->GetSize());
  fresh->ChangeValue(knob->GetValue());
  knob->Refresh();
  fresh->Refresh();
  gui_test::Pump(200);
  return Differences(Pixels(knob), Pixels(fresh));
}

TEST_F(KnobMany, KeptPicturesFollowColourAndSizeChanges) {
  Knob* knob = Make(new KnobArcArt, 0, 0);
  Knob* fresh = nullptr;
  // One that has never drawn anything else.
  const auto remake = [&](const std::function<void(Knob*)>& set) {
    if (fresh) fresh->Destroy();
    fresh = Make(new KnobArcArt, 0, 250, 60, set);
  };
  knob->ChangeValue(40);
  const std::vector<std::pair<const char*, std::function<void(Knob*)>>>
      changes = {
          {"disc", [](Knob* k) { k->SetDiscColour(wxColour(250, 230, 90)); }},
          {"accent", [](Knob* k) { k->SetAccentColour(wxColour(200, 0, 40)); }},
          {"background",
           [](Knob* k) { k->SetBackgroundColour(wxColour(40, 40, 60)); }},
          {"disabled", [](Knob* k) { k->Disable(); }},
          {"radius", [](Knob* k) { k->SetKnobRadius(35); }},
      };
  std::vector<std::function<void(Knob*)>> so_far;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    change(knob);
    so_far.push_back(change);
    remake([&](Knob* k) {
      for (const auto& c : so_far) c(k);
    });
    EXPECT_EQ(AgainstFresh(knob, fresh), 0);
  }
  // One picture for each look the art has drawn.
  EXPECT_GE(static_cast<KnobArcArt*>(knob->GetArtProvider())->GetTrackCount(),
            4u);
}

TEST_F(KnobMany, SharedPicturesFollowAThemeChange) {
  // Two knobs of one look, sharing their pictures, while the theme changes.
  KnobArcArt look;
  Knob* knob = Make(look.Clone());
  Knob* sibling = Make(look.Clone(), 0, 170);
  knob->ChangeValue(40);
  sibling->ChangeValue(40);
  Settle();
  const wxImage light = Pixels(knob);
  const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  if (!gui_test::SwitchTheme("HighContrastInverse"))
    GTEST_SKIP() << "the platform's theme cannot be switched here";
  gui_test::Pump(300);
  ASSERT_NE(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW), window);
  Knob* fresh = Make(new KnobArcArt, 0, 400);
  EXPECT_EQ(AgainstFresh(knob, fresh), 0);
  EXPECT_EQ(AgainstFresh(sibling, fresh), 0);
  EXPECT_GT(Differences(light, Pixels(knob)), 100);
  gui_test::SwitchTheme("Adwaita");
  gui_test::Pump(300);
}

TEST_F(KnobMany, AnotherScaleFactorHasPicturesOfItsOwn) {
  // As a window moved to a screen of another scale would be painted.
  KnobArcArt look;
  Knob* knob = Make(look.Clone());
  ASSERT_EQ(look.GetTrackCount(), 1u);
  wxBitmap canvas(400, 400, 24);
  wxMemoryDC dc(canvas);
  KnobPaint paint = knob->GetPaint();
  for (double scale : {2.0, 1.5, 2.0}) {
    paint.scale_factor = scale;
    look.Draw(dc, paint);
  }
  EXPECT_EQ(look.GetTrackCount(), 3u);
  // The window's own scale is still kept: a whole repaint makes none.
  const wxImage shown = Pixels(knob);
  EXPECT_EQ(Differences(shown, Whole(knob)), 0);
  EXPECT_EQ(look.GetTrackCount(), 3u);
}

TEST_F(KnobMany, ClonesShareTheirPicturesAtEverySizeAndOutliveEachOther) {
  const std::vector<std::function<KnobArt*()>> looks = {
      [] { return new KnobArcArt; },
      [] { return new KnobFilmstripArt(Strip(16, 40), 16); }};
  for (const auto& make : looks) {
    const std::unique_ptr<KnobArt> look(make());
    // Three knobs of one look, two of one size and one of another.
    std::vector<Knob*> knobs = {Make(look->Clone(), 0, 0, 60),
                                Make(look->Clone(), 0, 170, 30),
                                Make(look->Clone(), 0, 260, 60)};
    for (Knob* k : knobs) k->ChangeValue(70);
    Settle();
    if (auto* arc = dynamic_cast<KnobArcArt*>(look.get())) {
      EXPECT_EQ(arc->GetTrackCount(), 2u);
    } else if (auto* film = dynamic_cast<KnobFilmstripArt*>(look.get())) {
      // A filmstrip's frame fills its window, whatever the radius.
      EXPECT_EQ(film->GetFrameSetCount(), 1u);
      knobs[1]->SetSize(70, 70);
      knobs[1]->ChangeValue(71);
      Settle();
      EXPECT_EQ(film->GetFrameSetCount(), 2u);
    }
    // Each shows what a knob with an art of its own shows.
    Knob* own = Make(make(), 0, 440, 30);
    EXPECT_EQ(AgainstFresh(knobs[1], own), 0);
    own->Destroy();
    // The knobs that made the pictures go; the last one still draws them.
    knobs[0]->Destroy();
    knobs[1]->Destroy();
    Settle();
    knobs[2]->ChangeValue(20);
    Settle();
    const wxImage shown = Pixels(knobs[2]);
    EXPECT_EQ(Differences(shown, Whole(knobs[2])), 0);
    knobs[2]->Destroy();
    Settle();
  }
}

TEST_F(KnobMany, HiddenKnobsShowTheirLastValueWhenShown) {
  // A hidden knob, and one on the hidden page of a notebook.
  Knob* hidden = Make(new KnobArcArt);
  hidden->Hide();
  auto* book =
      new wxNotebook(panel, wxID_ANY, wxPoint(200, 0), wxSize(300, 260));
  auto* first = new wxPanel(book);
  auto* second = new wxPanel(book);
  book->AddPage(first, "one");
  book->AddPage(second, "two");
  auto* paged = new Knob(second, wxID_ANY, 0, 0, 100, 60);
  Settle();
  const int hidden_paints = gui_test::PaintCount(hidden);
  const int paged_paints = gui_test::PaintCount(paged);
  for (int i = 0; i <= 100; ++i) {
    hidden->ChangeValue(i);
    paged->ChangeValue(100 - i);
  }
  hidden->ChangeValue(66);
  paged->ChangeValue(12);
  Settle();
  EXPECT_EQ(gui_test::PaintCount(hidden), hidden_paints);
  EXPECT_EQ(gui_test::PaintCount(paged), paged_paints);
  hidden->Show();
  book->SetSelection(1);
  Settle();
  const wxImage shown = Pixels(hidden);
  EXPECT_EQ(Differences(shown, Whole(hidden)), 0);
  EXPECT_TRUE(gui_test::DotOnScreen(
      paged, knob_geometry::IndicatorBox(
                 paged->GetCentre().x, paged->GetCentre().y, 60,
                 knob_geometry::AngleForValue(12, 0, 100))));
}

TEST_F(KnobMany, KnobsBeingDestroyedAreNotPaintedAfterwards) {
  // A knob whose frame is being destroyed (at the next idle time), changed
  // in between, as a host's model may still do.
  auto* other = new wxFrame(nullptr, wxID_ANY, "going", wxPoint(0, 320),
                            wxSize(200, 200));
  auto* going = new Knob(new wxPanel(other), wxID_ANY, 0, 0, 100, 60);
  other->Show();
  Paint(going);
  // A knob destroyed with a change not yet painted. No window is made
  // after it goes, so that no other one can take its address.
  Knob* knob = Make(new KnobArcArt);
  knob->ChangeValue(30);
  const int paints = gui_test::PaintCount(knob);
  knob->Destroy();
  const int going_paints = gui_test::PaintCount(going);
  other->Destroy();
  going->ChangeValue(60);
  going->SetAccentColour(*wxRED);
  Settle();
  EXPECT_EQ(gui_test::PaintCount(knob), paints);
  EXPECT_EQ(gui_test::PaintCount(going), going_paints);
}

}  // namespace
