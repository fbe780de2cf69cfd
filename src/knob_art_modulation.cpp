// The modulation ring and its mark, as every stock art draws them.
#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "knob_art.h"
#include "knob_geometry.h"

namespace {

constexpr double kQuarter = knob_geometry::kWholeTurn / 4;

wxColour Towards(const wxColour& a, const wxColour& b, double t) {
  const auto channel = [t](int x, int y) {
    return static_cast<unsigned char>(std::lround(x + (y - x) * t));
  };
  return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()),
                  channel(a.Blue(), b.Blue()));
}

// The angles of the ring's stretch; equal ends when it reaches nowhere.
struct Angles {
  double from, to;
};
Angles RingAngles(const KnobPaint& p) {
  const double span = p.max_angle - p.min_angle;
  return {p.min_angle + p.modulation.span.from * span,
          p.min_angle + p.modulation.span.to * span};
}

wxPoint At(const wxPoint& centre, double distance, double a) {
  return wxPoint(
      centre.x - static_cast<int>(std::lround(distance * std::sin(a))),
      centre.y + static_cast<int>(std::lround(distance * std::cos(a))));
}

bool MarkShows(const KnobPaint& p) {
  return p.modulation.shown && !std::isnan(p.modulation.part);
}

wxPoint MarkCentre(const KnobPaint& p, const KnobArt::ModulationRing& ring) {
  const double span = p.max_angle - p.min_angle;
  return At(p.centre, (ring.inner + ring.outer) / 2,
            p.min_angle + p.modulation.part * span);
}

// The box of the band between the ring's distances over `a`, with the
// edges' antialiasing.
wxRect BandBox(const wxPoint& centre, const KnobArt::ModulationRing& ring,
               const Angles& a) {
  double left = 1e18, right = -1e18, top = 1e18, bottom = -1e18;
  const auto take = [&](double d, double angle) {
    const double x = centre.x - d * std::sin(angle);
    const double y = centre.y + d * std::cos(angle);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  };
  for (double d : {ring.inner, ring.outer}) {
    take(d, a.from);
    take(d, a.to);
  }
  // Where the band reaches furthest out between its ends.
  for (double k = std::ceil(a.from / kQuarter); k * kQuarter < a.to; ++k)
    take(ring.outer, k * kQuarter);
  const int x = static_cast<int>(std::floor(left)) - 2;
  const int y = static_cast<int>(std::floor(top)) - 2;
  return wxRect(x, y, static_cast<int>(std::ceil(right)) + 3 - x,
                static_cast<int>(std::ceil(bottom)) + 3 - y);
}

}  // namespace

int KnobArt::ModulationReach(const ModulationRing& ring) {
  return static_cast<int>(
             std::ceil((ring.inner + ring.outer) / 2 + ring.mark)) +
         2;
}

void KnobArt::DrawModulation(wxDC& dc, const KnobPaint& paint,
                             const ModulationRing& ring,
                             const wxColour& colour) {
  if (!paint.modulation.shown || !(ring.outer > ring.inner)) return;
  // A ring wholly outside the window (a knob far larger than it) is not
  // drawn: GDI's cost of a shape grows with its size.
  if (!knob_geometry::RingMeetsBox(
          paint.centre.x, paint.centre.y, ring.inner - ring.mark,
          ring.outer + ring.mark,
          {paint.rect.x, paint.rect.y, paint.rect.width, paint.rect.height}))
    return;
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  const Angles a = RingAngles(paint);
  if (a.to > a.from) {
    // Chords within a quarter of a pixel of the circle, as the arc art's
    // track.
    const double step =
        std::min(0.05, std::sqrt(0.5 / std::max(1.0, ring.outer)));
    const int n = std::clamp(
        static_cast<int>(std::ceil((a.to - a.from) / step)), 2, 4000);
    const auto corner = [&](double distance, int i) {
      const double angle = a.from + (a.to - a.from) * i / n;
      return wxPoint2DDouble(paint.centre.x - distance * std::sin(angle),
                             paint.centre.y + distance * std::cos(angle));
    };
    if (wxGraphicsContext* gc = dc.GetGraphicsContext()) {
      // Corners where the circle has them, not on whole pixels: a thin ring
      // on whole pixels shows its steps, at a scale factor of 2 above all.
      wxGraphicsPath path = gc->CreatePath();
      path.MoveToPoint(corner(ring.outer, 0));
      for (int i = 1; i <= n; ++i) path.AddLineToPoint(corner(ring.outer, i));
      for (int i = n; i >= 0; --i) path.AddLineToPoint(corner(ring.inner, i));
      path.CloseSubpath();
      gc->SetPen(*wxTRANSPARENT_PEN);
      gc->SetBrush(wxBrush(colour));
      gc->FillPath(path);
    } else {
      std::vector<wxPoint> band;
      band.reserve(2 * (n + 1));
      for (int i = 0; i <= n; ++i)
        band.push_back(
            At(paint.centre, ring.outer, a.from + (a.to - a.from) * i / n));
      for (int i = n; i >= 0; --i)
        band.push_back(
            At(paint.centre, ring.inner, a.from + (a.to - a.from) * i / n));
      dc.DrawPolygon(static_cast<int>(band.size()), band.data());
    }
  }
  if (MarkShows(paint)) {
    const wxPoint m = MarkCentre(paint, ring);
    dc.DrawCircle(m.x, m.y,
                  std::max(1, static_cast<int>(std::lround(ring.mark))));
  }
}

wxRect KnobArt::ModulationChange(const KnobPaint& before,
                                 const KnobPaint& after,
                                 const ModulationRing& ring) {
  wxRect changed;
  const bool both = before.modulation.shown && after.modulation.shown;
  // The ring: the boxes of both when its ends moved.
  const Angles a = RingAngles(before);
  const Angles b = RingAngles(after);
  const bool ring_moved =
      before.modulation.shown != after.modulation.shown ||
      (both && !(before.modulation.span == after.modulation.span));
  if (ring_moved) {
    for (const KnobPaint* p : {&before, &after}) {
      const Angles x = p == &before ? a : b;
      if (p->modulation.shown && x.to > x.from)
        changed.Union(BandBox(p->centre, ring, x));
    }
  }
  // The mark: both places when it moved on the screen.
  const int mark = std::max(1, static_cast<int>(std::lround(ring.mark))) + 2;
  const bool had = MarkShows(before), has = MarkShows(after);
  if (had != has ||
      (had && has && MarkCentre(before, ring) != MarkCentre(after, ring))) {
    for (const KnobPaint* p : {&before, &after})
      if (MarkShows(*p)) {
        const wxPoint m = MarkCentre(*p, ring);
        changed.Union(
            wxRect(m.x - mark, m.y - mark, 2 * mark + 1, 2 * mark + 1));
      }
  }
  if (changed.IsEmpty()) return changed;
  // Across the ring's rows, as the classic art's dot: boxes of many knobs
  // that share their rows share the toolkit's bands of its update region.
  const int reach = ModulationReach(ring) + 2;
  return wxRect(changed.x, after.centre.y - reach, changed.width,
                2 * reach + 1);
}

wxColour KnobArt::ModulationColour(const KnobPaint& paint,
                                   const wxColour& behind,
                                   const wxColour& value) {
  if (!paint.enabled) return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  if (paint.modulation.colour.IsOk()) return paint.modulation.colour;
  // An amber, as little darkened or lightened as reads 3:1 from both.
  const wxColour amber(240, 150, 0);
  for (int i = 0; i <= 40; ++i)
    for (const wxColour& towards : {*wxBLACK, *wxWHITE}) {
      const wxColour c = Towards(amber, towards, i / 40.0);
      if (Contrast(c, behind) >= 3 && Contrast(c, value) >= 3) return c;
    }
  // None does: black or white, whichever stands further from the nearer.
  const auto least = [&](const wxColour& c) {
    return std::min(Contrast(c, behind), Contrast(c, value));
  };
  return least(*wxBLACK) >= least(*wxWHITE) ? *wxBLACK : *wxWHITE;
}

wxColour KnobArt::ModulationColourOf(const KnobPaint& paint,
                                     const wxColour& behind,
                                     const wxColour& value) const {
  if (!paint.enabled || paint.modulation.colour.IsOk())
    return ModulationColour(paint, behind, value);
  ModulationMemo& m = modulation_memo;
  if (!m.colour.IsOk() || m.behind != behind || m.value != value) {
    m.behind = behind;
    m.value = value;
    m.colour = ModulationColour(paint, behind, value);
  }
  return m.colour;
}
