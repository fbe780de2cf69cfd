// The stock arts: the classic knob, the flat arc, the filmstrip, and the
// label lines they share.
#include "knob_art.h"

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/wfstream.h>

#ifdef __WXGTK3__
#include <cairo.h>
#include <wx/dcgraph.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// The knob only as the window its label lines are measured in.
#include "knob.h"
#include "knob_cairo.h"
#include "knob_geometry.h"

namespace {

// The largest strip read, either way.
constexpr int kMaxBest = 16384;

// The eight bytes that every PNG file starts with.
constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The gap between label lines, and above the first.
int LineGap(int line_height) { return std::max(1, line_height / 4); }

// The whole of the DC in the logical coordinates that the drawing takes,
// whatever its scale and origin: what a size test compares with.
knob_geometry::Box LogicalArea(const wxDC& dc) {
  const wxSize size = dc.GetSize();
  const wxCoord x0 = dc.DeviceToLogicalX(0);
  const wxCoord x1 = dc.DeviceToLogicalX(size.x);
  const wxCoord y0 = dc.DeviceToLogicalY(0);
  const wxCoord y1 = dc.DeviceToLogicalY(size.y);
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0),
          std::abs(y1 - y0)};
}

// Part `t` of the way from colour `a` to colour `b`.
wxColour Mix(const wxColour& a, const wxColour& b, double t) {
  const auto channel = [t](int x, int y) {
    return static_cast<unsigned char>(std::lround(x + (y - x) * t));
  };
  return wxColour(channel(a.Red(), b.Red()), channel(a.Green(), b.Green()),
                  channel(a.Blue(), b.Blue()));
}

// The value's label line, when its text changed between two paints.
void AddValueLabel(wxRegion& region, const KnobPaint& before,
                   const KnobPaint& after, int square = -1) {
  if ((after.style & KNOB_VALUE_LABEL) &&
      before.value_text != after.value_text) {
    const wxRect box = KnobArt::ValueLabelBox(after, square);
    if (!box.IsEmpty()) region.Union(box);
  }
}

double Luminance(const wxColour& c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.Red()) + 0.7152 * linear(c.Green()) +
         0.0722 * linear(c.Blue());
}

// Where each stock art puts the modulation ring: the classic art's outside
// its ticks (which end at 1.35 radii), the arc art's outside its track and
// the focus ring around it, the filmstrip's inside the edge of its frame.
// The mark stands out of the ring on both sides.
KnobArt::ModulationRing ClassicRing(int radius) {
  const double r = std::max(0, radius);
  const double width = std::max(2.0, 0.05 * r);
  const double inner = 1.35 * r + std::max(1.5, 0.03 * r);
  return {inner, inner + width, 0.9 * width + 1};
}

KnobArt::ModulationRing ArcRing(int radius, int track_width) {
  const double r = std::max(0, radius);
  const double width = std::max(2.0, track_width / 3.0);
  const double inner = r + std::max(3.0, 0.09 * r);
  return {inner, inner + width, 0.9 * width + 1};
}

KnobArt::ModulationRing FilmstripRing(int side) {
  const double half = side / 2.0;
  const double width = std::max(2.0, side / 40.0);
  const double mark = 0.9 * width + 1;
  const double middle = half - 1 - mark;
  return {middle - width / 2, middle + width / 2, mark};
}

// The classic art's square: grown to hold the ring while modulation shows.
int ClassicSquare(const KnobPaint& paint) {
  const int side = knob_geometry::BestSide(paint.radius);
  if (!paint.modulation.shown) return side;
  return std::max(side,
                  2 * KnobArt::ModulationReach(ClassicRing(paint.radius)));
}

// The square the label lines stand under: the ring's and the scale
// numbers' together.
int ClassicLabelSquare(const KnobPaint& paint) {
  return std::max(ClassicSquare(paint), KnobArt::LabelSquare(paint));
}

}  // namespace

// ---------------------------------------------------------------------------
// What every art shares
// ---------------------------------------------------------------------------

int KnobArt::LabelLines(long style) {
  return ((style & KNOB_LABEL) ? 1 : 0) + ((style & KNOB_VALUE_LABEL) ? 1 : 0) +
         ((style & KNOB_MIN_MAX_LABELS) ? 1 : 0);
}

int KnobArt::LabelSpace(long style, int line_height) {
  const int h = std::clamp(line_height, 0, 1000);
  return LabelLines(style) * (h + LineGap(h));
}

int KnobArt::LabelWidth(const KnobPaint& paint) {
  if (!paint.knob || LabelLines(paint.style) == 0) return 0;
  // Wide enough for the texts, within reason: a longer one is cut short
  // with an ellipsis rather than making the window vast.
  const auto text = [&](const wxString& s) {
    int w = 0, h = 0;
    paint.knob->GetTextExtent(s, &w, &h, nullptr, nullptr, &paint.font);
    return w + 2 * LineGap(paint.line_height);
  };
  int wanted = 0;
  if (paint.style & KNOB_LABEL) wanted = std::max(wanted, text(paint.label));
  if (paint.style & KNOB_VALUE_LABEL)
    wanted = std::max({wanted, text(paint.value_text), text(paint.min_text),
                       text(paint.max_text)});
  // The ends, each on its own half.
  if (paint.style & KNOB_MIN_MAX_LABELS)
    wanted = std::max(wanted,
                      2 * std::max(text(paint.min_text), text(paint.max_text)) +
                          2 * LineGap(paint.line_height));
  const int side = knob_geometry::BestSide(paint.radius);
  return std::min(wanted, 4 * std::max(side, 40));
}

wxRect KnobArt::GetDrawnBox(const KnobPaint& paint) const {
  const int reach = std::max(0, knob_geometry::BestSide(paint.radius) / 2);
  return wxRect(paint.centre.x - reach, paint.centre.y - reach, 2 * reach,
                2 * reach);
}

int KnobArt::LabelSquare(const KnobPaint& paint) {
  const int side = knob_geometry::BestSide(paint.radius);
  if (paint.scale_labels.empty()) return side;
  long long extent = 0;
  for (const KnobScaleLabel& l : paint.scale_labels) {
    const long long left = l.box.x - paint.centre.x;
    const long long top = l.box.y - paint.centre.y;
    extent = std::max({extent, std::llabs(left), std::llabs(top),
                       std::llabs(left + l.box.width),
                       std::llabs(top + l.box.height)});
  }
  // As the square of the ticks: its middle at side / 2.
  return static_cast<int>(std::clamp<long long>(
      2 * extent + 1, side, std::numeric_limits<int>::max()));
}

void KnobArt::DrawScaleLabels(wxDC& dc, const KnobPaint& paint) {
  if (paint.scale_labels.empty()) return;
  dc.SetFont(paint.font);
  dc.SetTextForeground(Ink(paint));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  wxRect clip;
  dc.GetClippingBox(clip);
  for (const KnobScaleLabel& l : paint.scale_labels)
    if (clip.IsEmpty() || clip.Intersects(l.box))
      dc.DrawText(l.text, l.box.x, l.box.y);
}

wxSize KnobArt::GetBestSize(const KnobPaint& paint) const {
  const int side = LabelSquare(paint);
  return wxSize(std::max({side, LabelWidth(paint), 1}),
                std::max(side + LabelSpace(paint.style, paint.line_height), 1));
}

bool KnobArt::HitTest(const KnobPaint& paint, const wxPoint& point) const {
  return knob_geometry::IsInside(paint.centre.x, paint.centre.y, paint.radius,
                                 point.x, point.y);
}

wxRegion KnobArt::GetChangedRegion(const KnobPaint&,
                                   const KnobPaint& after) const {
  return wxRegion(after.rect);
}

bool KnobArt::UsesValueText(long) const { return true; }

bool KnobArt::SameButValue(const KnobPaint& a, const KnobPaint& b) {
  return a.rect == b.rect && a.centre == b.centre && a.radius == b.radius &&
         a.min_angle == b.min_angle && a.max_angle == b.max_angle &&
         a.origin_part == b.origin_part && a.label == b.label &&
         a.min_text == b.min_text && a.max_text == b.max_text &&
         a.ticks == b.ticks && a.foreground == b.foreground &&
         a.disc == b.disc && a.accent == b.accent &&
         a.background == b.background && a.enabled == b.enabled &&
         a.focused == b.focused && a.dragging == b.dragging &&
         a.style == b.style && a.scale_factor == b.scale_factor &&
         a.line_height == b.line_height && a.knob == b.knob &&
         a.scale_labels == b.scale_labels &&
         a.modulation.shown == b.modulation.shown &&
         a.modulation.depth == b.modulation.depth &&
         a.modulation.bipolar == b.modulation.bipolar &&
         a.modulation.colour == b.modulation.colour;
}

wxRect KnobArt::ValueLabelBox(const KnobPaint& paint, int square) {
  if (!(paint.style & KNOB_VALUE_LABEL)) return wxRect();
  const int h = paint.line_height;
  const int gap = LineGap(h);
  const int side = square >= 0 ? square : LabelSquare(paint);
  // As DrawLabels places it: the last line, under the square.
  const int lines_above = LabelLines(paint.style) - 1;
  const int y =
      paint.centre.y + side - side / 2 + gap + lines_above * (h + gap);
  return wxRect(paint.rect.x, y - gap, paint.rect.width, h + 2 * gap)
      .Intersect(paint.rect);
}

void KnobArt::DrawCircleIn(wxDC& dc, int x, int y, int diameter) {
  const knob_geometry::Box all = LogicalArea(dc);
  const int radius = diameter / 2;
  if (radius > 4LL * std::max(all.width, all.height) && all.width > 0 &&
      all.height > 0) {
    const int cx = x + radius;
    const int cy = y + radius;
    if (!knob_geometry::RingMeetsBox(cx, cy, 0, radius, all)) return;
    if (!knob_geometry::RingMeetsBox(cx, cy, radius - 2.0, radius + 2.0, all)) {
      const wxPen pen = dc.GetPen();
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(all.x, all.y, all.width, all.height);
      dc.SetPen(pen);
      return;
    }
  }
  dc.DrawEllipse(x, y, diameter, diameter);
}

bool KnobArt::IsDarkTheme() {
  return wxSystemSettings::GetAppearance().IsDark();
}

double KnobArt::Contrast(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

wxColour KnobArt::Ink(const KnobPaint& paint) {
  if (!paint.enabled) return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  if (paint.foreground.IsOk()) return paint.foreground;
  return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
}

void KnobArt::DrawLabels(wxDC& dc, const KnobPaint& paint, int square) {
  if (LabelLines(paint.style) == 0) return;
  const int h = paint.line_height;
  const int gap = LineGap(h);
  const int side = square >= 0 ? square : LabelSquare(paint);
  // Lines start under the square of the disc and its ticks.
  int y = paint.centre.y + side - side / 2 + gap;
  wxDCClipper clip(dc, paint.rect);
  dc.SetFont(paint.font);
  dc.SetTextForeground(Ink(paint));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  // A font too small to give the ellipsis a width (1 point) cannot
  // ellipsize; the clipping cuts its texts.
  const bool ellipsize = dc.GetTextExtent("...").x > 0;
  // A line centred on `x` as far as it fits between `from` and `to`, cut
  // to that room.
  const auto line = [&](const wxString& text, int x, int from, int to) {
    const wxString shown = ellipsize
                               ? wxControl::Ellipsize(text, dc, wxELLIPSIZE_END,
                                                      std::max(0, to - from))
                               : text;
    const int w = dc.GetTextExtent(shown).x;
    dc.DrawText(shown, std::clamp(x - w / 2, from, std::max(from, to - w)), y);
  };
  const int left = paint.rect.x + gap;
  const int right = paint.rect.GetRight() + 1 - gap;
  if (paint.style & KNOB_MIN_MAX_LABELS) {
    // Below the ends of the arc, each on its own side of the centre.
    const double reach = side / 2.0;
    const int min_x =
        paint.centre.x - static_cast<int>(reach * std::sin(paint.min_angle));
    const int max_x =
        paint.centre.x - static_cast<int>(reach * std::sin(paint.max_angle));
    const bool min_left = min_x <= max_x;
    const int middle = paint.centre.x;
    line(paint.min_text, min_x, min_left ? left : middle + gap,
         min_left ? middle - gap : right);
    line(paint.max_text, max_x, min_left ? middle + gap : left,
         min_left ? right : middle - gap);
    y += h + gap;
  }
  if (paint.style & KNOB_LABEL) {
    line(paint.label, paint.centre.x, left, right);
    y += h + gap;
  }
  if (paint.style & KNOB_VALUE_LABEL)
    line(paint.value_text, paint.centre.x, left, right);
}

// ---------------------------------------------------------------------------
// The classic knob
// ---------------------------------------------------------------------------

// The kept picture of a knob (DrawKept).
struct KnobClassicArt::Kept {
  // What GetChangedRegion asked to repaint since the last paint.
  wxRect pending;
  // Whether the last paint was on a window whose drawing can be kept, and
  // whether changes from code asked for a picture.
  bool can_keep = false;
  bool wanted = false;
  // The surface holds what lay under the knob at its last whole repaint,
  // and, once `built`, the disc and ticks of `look` over it.
  bool captured = false;
  bool built = false;
  struct Look {
    wxRect rect;
    wxPoint centre;
    int radius = 0;
    std::vector<std::vector<int>> ticks;
    wxColour pen, brush, tick;
    int pen_width = 0;
    wxPenStyle pen_style = wxPENSTYLE_SOLID;
    wxBrushStyle brush_style = wxBRUSHSTYLE_SOLID;
    double scale = 1;
    bool operator==(const Look& o) const {
      return rect == o.rect && centre == o.centre && radius == o.radius &&
             ticks == o.ticks && pen == o.pen && brush == o.brush &&
             tick == o.tick && pen_width == o.pen_width &&
             pen_style == o.pen_style && brush_style == o.brush_style &&
             scale == o.scale;
    }
  };
  Look look;
#ifdef __WXGTK3__
  std::shared_ptr<cairo_surface_t> surface;
  // The target it was made for: its kind, content and device scale.
  cairo_surface_type_t type = CAIRO_SURFACE_TYPE_IMAGE;
  cairo_content_t content = CAIRO_CONTENT_COLOR;
  double device_scale = 1;
#endif
  // The dot, kept as masks of its fill and its outline.
  knob_cairo::EllipseMasks dots;
};

void DrawKnob(wxDC& dc, int centre_x, int centre_y, int radius, double angle,
              const std::vector<std::vector<int>>& scale_lines) {
  using knob_geometry::Box;
  const Box dot =
      knob_geometry::IndicatorBox(centre_x, centre_y, radius, angle);
  const Box circle = knob_geometry::CircleBox(centre_x, centre_y, radius);
  KnobArt::DrawCircleIn(dc, circle.x, circle.y, circle.width);
  for (const std::vector<int>& line : scale_lines)
    dc.DrawLine(line[0], line[1], line[2], line[3]);
  // Drawn last, over the disc that covered the previous dot.
  KnobArt::DrawCircleIn(dc, dot.x, dot.y, dot.width);
}

void DrawFocusRing(wxDC& dc, int centre_x, int centre_y, int radius,
                   const wxColour& colour) {
  // In the gap between the disc (1 radius) and the ticks (from 1.1 radii):
  // a window's native focus rectangle would run into the ends of the side
  // ticks, which come within 0.05 radii of the edge of a best-size window.
  const int width = std::max(1, radius / 30);
  const int ring = radius + radius / 20;
  // A ring wholly outside the DC (a knob far larger than its window) is
  // not drawn: a wide pen's circle costs GDI its whole area.
  if (!knob_geometry::RingMeetsBox(centre_x, centre_y, ring - width,
                                   ring + width, LogicalArea(dc)))
    return;
  dc.SetPen(wxPen(colour, width));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(centre_x, centre_y, ring);
}

void KnobClassicArt::Draw(wxDC& dc, const KnobPaint& paint) {
  // A knob given no colours draws with the DC's own pen and brush.
  const bool ink = paint.foreground.IsOk() || !paint.enabled;
  if (ink || paint.disc.IsOk()) {
    const wxColour line =
        !paint.enabled ? wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)
        : ink          ? paint.foreground
                       : *wxBLACK;
    dc.SetPen(wxPen(line, 1));
    dc.SetBrush(wxBrush(paint.disc.IsOk() ? paint.disc : *wxWHITE));
  }
  // In a dark theme the ticks, which stand on the window's background,
  // take the theme's text colour; the outline and the dot, on the disc,
  // stay as they are.
  const bool dark = !ink && IsDarkTheme();
  if (DrawKept(dc, paint, dark)) {
    // The disc, the ticks and the dot are there.
  } else if (!dark) {
    DrawKnob(dc, paint.centre.x, paint.centre.y, paint.radius, paint.angle,
             *paint.ticks);
  } else {
    using knob_geometry::Box;
    const Box circle =
        knob_geometry::CircleBox(paint.centre.x, paint.centre.y, paint.radius);
    const Box dot = knob_geometry::IndicatorBox(paint.centre.x, paint.centre.y,
                                                paint.radius, paint.angle);
    DrawCircleIn(dc, circle.x, circle.y, circle.width);
    const wxPen disc_pen = dc.GetPen();
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1));
    for (const std::vector<int>& l : *paint.ticks)
      dc.DrawLine(l[0], l[1], l[2], l[3]);
    dc.SetPen(disc_pen);
    DrawCircleIn(dc, dot.x, dot.y, dot.width);
  }
  if (paint.modulation.shown)
    DrawModulation(dc, paint, ClassicRing(paint.radius),
                   ModulationColourOf(paint, paint.background, Ink(paint)));
  if (paint.focused)
    DrawFocusRing(dc, paint.centre.x, paint.centre.y, paint.radius,
                  dark || (IsDarkTheme() && !paint.foreground.IsOk())
                      ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)
                      : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  DrawScaleLabels(dc, paint);
  DrawLabels(dc, paint, ClassicLabelSquare(paint));
}

wxSize KnobClassicArt::GetBestSize(const KnobPaint& paint) const {
  const int side = ClassicLabelSquare(paint);
  return wxSize(std::max({side, LabelWidth(paint), 1}),
                std::max(side + LabelSpace(paint.style, paint.line_height), 1));
}

wxRect KnobClassicArt::GetDrawnBox(const KnobPaint& paint) const {
  const int reach = std::max(0, ClassicSquare(paint) / 2);
  return wxRect(paint.centre.x - reach, paint.centre.y - reach, 2 * reach,
                2 * reach);
}

wxRegion KnobClassicArt::GetChangedRegion(const KnobPaint& before,
                                          const KnobPaint& after) const {
  if (!SameButValue(before, after)) return wxRegion(after.rect);
  wxRegion region;
  const wxRect ring =
      ModulationChange(before, after, ClassicRing(after.radius));
  if (!ring.IsEmpty()) region.Union(ring);
  const auto dot = [](const KnobPaint& p) {
    return knob_geometry::IndicatorBox(p.centre.x, p.centre.y, p.radius,
                                       p.angle);
  };
  const knob_geometry::Box a = dot(before);
  const knob_geometry::Box b = dot(after);
  if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) {
    // Both dots, each with its outline's pen and the edge's antialiasing:
    // the disc, painted again there, covers the old one. As one box that
    // spans the disc's rows: the toolkit keeps one update region for a
    // whole top-level window, in bands of rows, and merges every box into
    // it at a cost that grows with the boxes already there. Boxes of many
    // knobs that share their rows share bands; boxes at every height split
    // them (1024 knobs changing at once spent half their time there).
    const wxRect dots = wxRect(a.x, a.y, a.width, a.height)
                            .Union(wxRect(b.x, b.y, b.width, b.height))
                            .Inflate(2);
    region.Union(wxRect(dots.x, after.centre.y - after.radius - 2, dots.width,
                        2 * after.radius + 5));
  }
  AddValueLabel(region, before, after, ClassicLabelSquare(after));
  if (region.IsEmpty()) return region;
  Kept& k = kept.Get();
  // The first change from code on a window that can keep a picture repaints
  // the whole knob, which takes what lies under it for the picture.
  if (k.can_keep && !k.captured) {
    k.wanted = true;
    return wxRegion(after.rect);
  }
  k.pending.Union(region.GetBox());
  return region;
}

bool KnobClassicArt::UsesValueText(long style) const {
  return (style & KNOB_VALUE_LABEL) != 0;
}

// ---------------------------------------------------------------------------
// The classic knob's kept picture
// ---------------------------------------------------------------------------

KnobClassicArt::KeptPicture::KeptPicture() : kept(std::make_unique<Kept>()) {}
KnobClassicArt::KeptPicture::KeptPicture(const KeptPicture&)
    : kept(std::make_unique<Kept>()) {}
KnobClassicArt::KeptPicture& KnobClassicArt::KeptPicture::operator=(
    const KeptPicture&) {
  kept = std::make_unique<Kept>();
  return *this;
}
KnobClassicArt::KeptPicture::~KeptPicture() = default;

bool KnobClassicArt::DrawKept(wxDC& dc, const KnobPaint& paint, bool dark) {
  Kept& k = kept.Get();
  const wxRect pending = k.pending;
  k.pending = wxRect();
  k.can_keep = false;
#ifdef __WXGTK3__
  // Only the knob's own window, painted through cairo, keeps a picture,
  // and one whose disc fits it (DrawCircleIn draws it as an ellipse) and
  // whose drawing is only moved, not scaled or mirrored.
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!paint.knob || dc.GetWindow() != paint.knob || !gc) return false;
  cairo_t* cr = static_cast<cairo_t*>(gc->GetNativeContext());
  if (!cr || paint.rect.IsEmpty() || paint.radius < 1 ||
      paint.radius > std::max(paint.rect.width, paint.rect.height) ||
      paint.rect.width * paint.rect.height * paint.scale_factor *
              paint.scale_factor >
          4096.0 * 4096.0)
    return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 ||
      m.x0 != std::floor(m.x0) || m.y0 != std::floor(m.y0))
    return false;
  cairo_surface_t* target = cairo_get_target(cr);
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (sx != sy) return false;
  k.can_keep = true;
  wxRect clip;
  dc.GetClippingBox(clip);
  const bool same_target =
      k.surface && cairo_surface_get_type(target) == k.type &&
      cairo_surface_get_content(target) == k.content && sx == k.device_scale &&
      k.look.rect.GetSize() == paint.rect.GetSize();
  if (!clip.IsEmpty() && !pending.IsEmpty() && pending.Contains(clip) &&
      k.captured && same_target) {
    // A repaint of what a change from code asked for alone.
    Kept::Look look;
    look.rect = paint.rect;
    look.centre = paint.centre;
    look.radius = paint.radius;
    look.ticks = *paint.ticks;
    look.pen = dc.GetPen().GetColour();
    look.pen_width = dc.GetPen().GetWidth();
    look.pen_style = dc.GetPen().GetStyle();
    look.brush = dc.GetBrush().GetColour();
    look.brush_style = dc.GetBrush().GetStyle();
    look.tick =
        dark ? wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT) : look.pen;
    look.scale = sx;
    if (!k.built) {
      // The disc and the ticks over what lay under the knob, with the
      // calls and the pen and brush of a whole repaint.
      cairo_t* pcr = cairo_create(k.surface.get());
      wxGCDC picture(wxGraphicsContext::CreateFromNative(pcr));
      cairo_destroy(pcr);
      picture.GetGraphicsContext()->SetContentScaleFactor(
          dc.GetContentScaleFactor());
      picture.SetPen(dc.GetPen());
      picture.SetBrush(dc.GetBrush());
      const knob_geometry::Box circle = knob_geometry::CircleBox(
          paint.centre.x, paint.centre.y, paint.radius);
      picture.DrawEllipse(circle.x, circle.y, circle.width, circle.height);
      if (dark) picture.SetPen(wxPen(look.tick, 1));
      for (const std::vector<int>& l : *paint.ticks)
        picture.DrawLine(l[0], l[1], l[2], l[3]);
      k.look = look;
      k.built = true;
    }
    if (k.look == look) {
      cairo_save(cr);
      cairo_set_source_surface(cr, k.surface.get(), 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
      const knob_geometry::Box dot = knob_geometry::IndicatorBox(
          paint.centre.x, paint.centre.y, paint.radius, paint.angle);
      // From its masks where DrawCircleIn would draw it whole.
      const knob_geometry::Box all = LogicalArea(dc);
      if (dot.width / 2 > 4LL * std::max(all.width, all.height) ||
          !k.dots.DrawEllipse(dc, dot.x, dot.y, dot.width, dot.width))
        DrawCircleIn(dc, dot.x, dot.y, dot.width);
      return true;
    }
    // The look changed without a whole repaint: drawn as a whole repaint
    // draws, and the next change from code asks for one.
    k.captured = false;
    return false;
  }
  if (!k.wanted || !clip.Contains(paint.rect)) return false;
  // A whole repaint: what the toolkit painted under the knob, for the
  // picture.
  if (!same_target) {
    k.surface.reset(
        cairo_surface_create_similar(target, cairo_surface_get_content(target),
                                     paint.rect.width, paint.rect.height),
        cairo_surface_destroy);
    k.type = cairo_surface_get_type(target);
    k.content = cairo_surface_get_content(target);
    k.device_scale = sx;
    k.look.rect = paint.rect;
  }
  cairo_t* copy = cairo_create(k.surface.get());
  cairo_set_operator(copy, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(copy, target, -m.x0, -m.y0);
  cairo_pattern_set_filter(cairo_get_source(copy), CAIRO_FILTER_NEAREST);
  cairo_paint(copy);
  cairo_destroy(copy);
  k.captured = cairo_surface_status(k.surface.get()) == CAIRO_STATUS_SUCCESS;
  k.built = false;
#else
  (void)dc;
  (void)paint;
  (void)dark;
  (void)pending;
#endif
  return false;
}

// ---------------------------------------------------------------------------
// The flat arc
// ---------------------------------------------------------------------------

// The pictures of the track, kept by an art and shared with its clones.
struct KnobArcArt::TrackCache {
  struct Entry {
    int radius = 0;
    int width = 0;
    double min_angle = 0;
    double max_angle = 0;
    double scale = 1;
    wxColour track, disc;
    // A picture for a DC that draws without a graphics context (GDI) is
    // opaque, made on the background; one for a graphics context keeps its
    // alpha and stands on whatever the window shows.
    bool opaque = false;
    wxColour background;
    wxBitmap bitmap;
    unsigned long used = 0;
  };
  std::vector<Entry> entries;
  unsigned long clock = 0;
  // The last track colour chosen, and what it was chosen for.
  wxColour track_for, track_text, track_value, track_colour;
};

void KnobArcArt::SetThickness(double part_of_radius) {
  if (part_of_radius >= 0.02 && part_of_radius <= 1) thickness = part_of_radius;
}

KnobArcArt::Colours KnobArcArt::ColoursFor(const KnobPaint& paint) {
  return ColoursFor(paint, nullptr);
}

KnobArcArt::Colours KnobArcArt::ColoursFor(const KnobPaint& paint,
                                           TrackCache* memo) {
  Colours c;
  const wxColour back = paint.background.IsOk()
                            ? paint.background
                            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
  c.disc = paint.disc;
  if (!paint.enabled) {
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    c.value = grey;
    c.pointer = grey;
    c.track = Mix(back, grey, 0.35);
    return c;
  }
  c.value = paint.accent.IsOk()
                ? paint.accent
                : wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  c.pointer = paint.foreground.IsOk() ? paint.foreground : text;
  // The search below costs more than the rest of a paint: the last one is
  // kept, as knobs of one look ask for the same track again and again.
  if (memo && memo->track_for.IsOk() && memo->track_for == back &&
      memo->track_text == text && memo->track_value == c.value) {
    c.track = memo->track_colour;
    return c;
  }
  c.track = TrackColour(back, text, c.value);
  if (memo) {
    memo->track_for = back;
    memo->track_text = text;
    memo->track_value = c.value;
    memo->track_colour = c.track;
  }
  return c;
}

wxColour KnobArcArt::TrackColour(const wxColour& back, const wxColour& text,
                                 const wxColour& value) {
  // The track: the grey nearest to the background that shows on it (1.3:1)
  // and stands 3:1 from the value arc, so that the arc reads against it in
  // any theme: beside a mid-tone accent that is a dark grey in a light
  // theme and a light one in a dark theme.
  double best = 0;
  wxColour track;
  for (const wxColour& towards : {text, *wxWHITE, *wxBLACK}) {
    for (int i = 1; i <= 40; ++i) {
      const wxColour t = Mix(back, towards, i / 40.0);
      const double from_back = Contrast(t, back);
      if (from_back < 1.3 || Contrast(t, value) < 3) continue;
      if (best == 0 || from_back < best) {
        best = from_back;
        track = t;
      }
      break;
    }
  }
  // No grey does: the one that stands furthest from the arc.
  if (best == 0)
    track = Contrast(*wxBLACK, value) > Contrast(*wxWHITE, value) ? *wxBLACK
                                                                  : *wxWHITE;
  return track;
}

namespace {

// The largest side, in device pixels, of a cached picture: beyond it a knob
// draws its track each time, as a huge one is mostly outside its window.
constexpr int kMaxCachedSide = 2048;

// The band between distances `inner` and `outer` from the centre, from
// angle `from` to `to`: chords within a quarter of a pixel of the circle,
// so that it ends exactly at its angles on every port (GDI's wide pens
// ignore the cap). Its corners exactly, for a graphics context, which
// smooths the edges between them.
std::vector<wxPoint2DDouble> ExactBand(const wxPoint& centre, double outer,
                                       double inner, double from, double to) {
  const auto at = [&](double distance, double a) {
    return wxPoint2DDouble(centre.x - distance * std::sin(a),
                           centre.y + distance * std::cos(a));
  };
  const double step = std::min(0.05, std::sqrt(0.5 / std::max(1.0, outer)));
  const int n =
      std::clamp(static_cast<int>(std::ceil((to - from) / step)), 2, 4000);
  std::vector<wxPoint2DDouble> band;
  band.reserve(2 * (n + 1));
  for (int i = 0; i <= n; ++i)
    band.push_back(at(outer, from + (to - from) * i / n));
  for (int i = n; i >= 0; --i)
    band.push_back(at(inner, from + (to - from) * i / n));
  return band;
}

// The same band with its corners on whole pixels, for a DC.
std::vector<wxPoint> Band(const wxPoint& centre, double outer, double inner,
                          double from, double to) {
  std::vector<wxPoint> band;
  band.reserve(2 * 4001);
  for (const wxPoint2DDouble& p : ExactBand(centre, outer, inner, from, to))
    band.emplace_back(static_cast<int>(std::lround(p.m_x)),
                      static_cast<int>(std::lround(p.m_y)));
  return band;
}

// The value band as a DC draws it: its corners stand at the band's ends and at
// the angles anchor + k * step between them, the same for every band of a knob,
// so that a band whose end moves changes only next to that end.
double BandStep(double outer, double span) {
  return std::max(std::min(0.05, std::sqrt(0.5 / std::max(1.0, outer))),
                  span / 4000);
}

// The grid's corners kept at hand, beyond which they are worked out each
// time (a sweep of many turns).
constexpr long kGridKept = 8192;

// A corner's angle, as its sine and cosine.
struct Corner {
  double sin, cos;
};

wxPoint CornerPoint(const wxPoint& centre, double distance, const Corner& c) {
  return wxPoint(centre.x - static_cast<int>(std::lround(distance * c.sin)),
                 centre.y + static_cast<int>(std::lround(distance * c.cos)));
}

// The grid's corners strictly between `from` and `to`: k from `first` to
// `last` (none when last < first).
void GridRange(double from, double to, double anchor, double step, long* first,
               long* last) {
  const auto at = [&](long k) {
    return anchor + static_cast<double>(k) * step;
  };
  long k = static_cast<long>(std::floor((from - anchor) / step)) + 1;
  while (at(k) < to && !(at(k) > from)) ++k;
  *first = k;
  // The first corner at or beyond `to` ends the range.
  long end = static_cast<long>(std::ceil((to - anchor) / step));
  while (at(end) < to) ++end;
  while (end > k && !(at(end - 1) < to)) --end;
  *last = end - 1;
}

// The band from `from` to `to` on the grid, every corner worked out (the
// track, drawn so only when it is too large to keep as a picture).
std::vector<wxPoint> GridBand(const wxPoint& centre, double outer, double inner,
                              double from, double to, double anchor,
                              double span) {
  const double step = BandStep(outer, span);
  long first = 0, last = -1;
  GridRange(from, to, anchor, step, &first, &last);
  std::vector<Corner> corners{{std::sin(from), std::cos(from)}};
  for (long k = first; k <= last; ++k) {
    const double a = anchor + static_cast<double>(k) * step;
    corners.push_back({std::sin(a), std::cos(a)});
  }
  corners.push_back({std::sin(to), std::cos(to)});
  std::vector<wxPoint> band;
  band.reserve(2 * corners.size());
  for (const Corner& c : corners) band.push_back(CornerPoint(centre, outer, c));
  for (auto c = corners.rbegin(); c != corners.rend(); ++c)
    band.push_back(CornerPoint(centre, inner, *c));
  return band;
}

}  // namespace

KnobArcArt::KnobArcArt()
    : tracks(std::make_shared<TrackCache>()),
      pointers(std::make_shared<knob_cairo::LineMasks>()),
      bands(std::make_shared<knob_cairo::PolygonMasks>()) {}

std::size_t KnobArcArt::GetTrackCount() const { return tracks->entries.size(); }

bool KnobArcArt::Moving::operator==(const Moving& o) const {
  // On one grid, equal ends and an equal range of the grid's corners are
  // an equal band.
  return band == o.band && start_outer == o.start_outer &&
         start_inner == o.start_inner && end_outer == o.end_outer &&
         end_inner == o.end_inner && first == o.first && last == o.last &&
         caps == o.caps && pointer_from == o.pointer_from &&
         pointer_to == o.pointer_to;
}

int KnobArcArt::RingWidth(const KnobPaint& paint) const {
  return std::max(1, static_cast<int>(std::lround(thickness * paint.radius)));
}

bool KnobArcArt::RingShows(const KnobPaint& paint) const {
  const int r = paint.radius;
  return knob_geometry::RingMeetsBox(
      paint.centre.x, paint.centre.y, r - RingWidth(paint), r,
      {paint.rect.x, paint.rect.y, paint.rect.width, paint.rect.height});
}

KnobArcArt::Moving KnobArcArt::MovingFor(const KnobPaint& paint) const {
  Moving m;
  const int r = paint.radius;
  const int width = RingWidth(paint);
  const wxPoint c = paint.centre;
  if (RingShows(paint)) {
    const double span = paint.max_angle - paint.min_angle;
    const double lo = std::min(paint.origin_part, paint.part);
    const double hi = std::max(paint.origin_part, paint.part);
    const double from = paint.min_angle + lo * span;
    const double to = paint.min_angle + hi * span;
    if (to > from) {
      const double inner = std::max(0, r - width);
      m.band = true;
      const Corner start{std::sin(from), std::cos(from)};
      const Corner end{std::sin(to), std::cos(to)};
      m.start_outer = CornerPoint(c, r, start);
      m.start_inner = CornerPoint(c, inner, start);
      m.end_outer = CornerPoint(c, r, end);
      m.end_inner = CornerPoint(c, inner, end);
      GridRange(from, to, paint.min_angle, BandStep(r, span), &m.first,
                &m.last);
      if (round_caps) {
        const double middle = (r + inner) / 2;
        for (double a : {from, to})
          m.caps.emplace_back(
              c.x - static_cast<int>(std::lround(middle * std::sin(a))),
              c.y + static_cast<int>(std::lround(middle * std::cos(a))));
      }
    }
  }
  // The pointer, from near the centre to the ring's inner edge.
  const double s = std::sin(paint.angle);
  const double co = std::cos(paint.angle);
  const double inner = 0.25 * r;
  const double outer = std::max(inner, static_cast<double>(r - width) - 1);
  m.pointer_from = wxPoint(c.x - static_cast<int>(std::lround(inner * s)),
                           c.y + static_cast<int>(std::lround(inner * co)));
  m.pointer_to = wxPoint(c.x - static_cast<int>(std::lround(outer * s)),
                         c.y + static_cast<int>(std::lround(outer * co)));
  return m;
}

const wxBitmap* KnobArcArt::Track(const wxDC& dc, const KnobPaint& paint,
                                  const Colours& colours, wxPoint* at) {
  const int r = paint.radius;
  const int width = RingWidth(paint);
  const double scale = paint.scale_factor > 0 ? paint.scale_factor : 1;
  // The ring's box with a pixel around it for the edges' antialiasing.
  const int side = 2 * r + 3;
  const int device = static_cast<int>(std::ceil(side * scale));
  if (r < 1 || device > kMaxCachedSide) return nullptr;
  *at = wxPoint(paint.centre.x - r - 1, paint.centre.y - r - 1);
  // Only a DC that draws through a graphics context (GTK's, macOS') can
  // show a picture's alpha as its own drawing would be; GDI's picture is
  // made on the background, which a knob there paints first.
  const bool opaque = dc.GetGraphicsContext() == nullptr;
  TrackCache& cache = *tracks;
  ++cache.clock;
  for (TrackCache::Entry& e : cache.entries) {
    if (e.radius == r && e.width == width && e.min_angle == paint.min_angle &&
        e.max_angle == paint.max_angle && e.scale == scale &&
        e.track == colours.track && e.disc == colours.disc &&
        e.opaque == opaque && (!opaque || e.background == paint.background)) {
      e.used = cache.clock;
      return &e.bitmap;
    }
  }
  TrackCache::Entry entry;
  entry.radius = r;
  entry.width = width;
  entry.min_angle = paint.min_angle;
  entry.max_angle = paint.max_angle;
  entry.scale = scale;
  entry.track = colours.track;
  entry.disc = colours.disc;
  entry.opaque = opaque;
  entry.background = paint.background;
  entry.used = cache.clock;
  // The same shapes as a paint would draw, moved to the picture's corner.
  const wxPoint centre(r + 1, r + 1);
  const int disc = std::max(0, r - width);
  if (opaque) {
    const std::vector<wxPoint> band =
        Band(centre, r, disc, paint.min_angle, paint.max_angle);
    wxBitmap bitmap(device, device, 24);
    wxMemoryDC memory(bitmap);
    memory.SetBackground(wxBrush(paint.background));
    memory.Clear();
    memory.SetUserScale(scale, scale);
    memory.SetPen(*wxTRANSPARENT_PEN);
    if (colours.disc.IsOk()) {
      memory.SetBrush(wxBrush(colours.disc));
      memory.DrawCircle(centre.x, centre.y, disc);
    }
    memory.SetBrush(wxBrush(colours.track));
    memory.DrawPolygon(static_cast<int>(band.size()), band.data());
    memory.SelectObject(wxNullBitmap);
    entry.bitmap = bitmap;
  } else {
    wxImage image(device, device);
    image.InitAlpha();
    std::fill_n(image.GetData(), 3 * device * device, 0);
    std::fill_n(image.GetAlpha(), device * device, 0);
    {
      const std::unique_ptr<wxGraphicsContext> gc(
          wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromImage(
              image));
      gc->Scale(scale, scale);
      gc->SetPen(*wxTRANSPARENT_PEN);
      if (colours.disc.IsOk()) {
        gc->SetBrush(wxBrush(colours.disc));
        gc->DrawEllipse(centre.x - disc, centre.y - disc, 2 * disc, 2 * disc);
      }
      // As a DC fills a polygon (closed, odd-even), but with its corners
      // where the circle has them, not on whole pixels: the edges come out
      // smooth at every scale.
      std::vector<wxPoint2DDouble> points =
          ExactBand(centre, r, disc, paint.min_angle, paint.max_angle);
      points.push_back(points.front());
      gc->SetBrush(wxBrush(colours.track));
      gc->DrawLines(points.size(), points.data(), wxODDEVEN_RULE);
    }
    entry.bitmap = wxBitmap(image);
  }
  entry.bitmap.SetScaleFactor(scale);
  if (cache.entries.size() >= kTracksKept)
    cache.entries.erase(std::min_element(
        cache.entries.begin(), cache.entries.end(),
        [](const auto& a, const auto& b) { return a.used < b.used; }));
  cache.entries.push_back(entry);
  return &cache.entries.back().bitmap;
}

void KnobArcArt::Draw(wxDC& dc, const KnobPaint& paint) {
  const Colours colours = ColoursFor(paint, tracks.get());
  const int r = paint.radius;
  const int cx = paint.centre.x;
  const int cy = paint.centre.y;
  const int width = RingWidth(paint);
  const double inner = std::max(0, r - width);
  const bool ring = RingShows(paint);
  wxPoint at;
  const wxBitmap* track = ring ? Track(dc, paint, colours, &at) : nullptr;
  if (track) {
    dc.DrawBitmap(*track, at.x, at.y, true);
  } else {
    if (colours.disc.IsOk()) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(colours.disc));
      dc.DrawCircle(cx, cy, std::max(0, r - width));
    }
    // A ring that passes wholly outside the window (a knob far larger than
    // it) is not drawn: a wide pen's arc costs GDI its whole area.
    if (ring) {
      std::vector<wxPoint> band =
          GridBand(paint.centre, r, inner, paint.min_angle, paint.max_angle,
                   paint.min_angle, paint.max_angle - paint.min_angle);
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(colours.track));
      dc.DrawPolygon(static_cast<int>(band.size()), band.data());
    }
  }
  const Moving& moving = MovingOf(paint);
  if (moving.band) {
    // A repaint of part of the ring fills the band only where it shows.
    wxRect clip;
    dc.GetClippingBox(clip);
    const wxRect ring_box(cx - r - 2, cy - r - 2, 2 * r + 5, 2 * r + 5);
    DrawValueBand(dc, paint, moving, clip.Contains(ring_box) ? wxRect() : clip,
                  colours.value);
  }
  DrawPointer(dc, paint, moving, colours.pointer);
  if (paint.modulation.shown)
    DrawModulation(dc, paint, ArcRing(r, width),
                   ModulationColourOf(paint, paint.background, colours.value));
  if (paint.focused)
    DrawFocusRing(dc, cx, cy, r, FocusColour(paint, colours.value));
  DrawScaleLabels(dc, paint);
  DrawLabels(dc, paint);
}

wxColour KnobArcArt::FocusColour(const KnobPaint& paint,
                                 const wxColour& value) {
  // Right beside the value arc: it must read against the arc as well as
  // against the window, 3:1 from each. The theme's text colour where it
  // does, else black or white, else the one that stands furthest from the
  // nearer of the two.
  const wxColour back = paint.background.IsOk()
                            ? paint.background
                            : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
  wxColour best;
  double best_contrast = 0;
  for (const wxColour& c :
       {wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), *wxBLACK,
        *wxWHITE}) {
    const double least = std::min(Contrast(c, back), Contrast(c, value));
    if (least >= 3) return c;
    if (least > best_contrast) {
      best_contrast = least;
      best = c;
    }
  }
  return best;
}

wxRect KnobArcArt::GetDrawnBox(const KnobPaint& paint) const {
  // The ring and the focus ring around it, with its antialiasing, and the
  // modulation ring while it shows.
  const int r = std::max(0, paint.radius);
  int reach = r + r / 20 + std::max(1, r / 30) + 1;
  if (paint.modulation.shown)
    reach = std::max(reach, ModulationReach(ArcRing(r, RingWidth(paint))));
  return wxRect(paint.centre.x - reach, paint.centre.y - reach, 2 * reach,
                2 * reach);
}

wxRegion KnobArcArt::GetChangedRegion(const KnobPaint& before,
                                      const KnobPaint& after) const {
  if (!SameButValue(before, after)) return wxRegion(after.rect);
  wxRegion region;
  if (!(MovingOf(before) == MovingOf(after))) {
    const int r = after.radius;
    const wxRect ring(after.centre.x - r - 2, after.centre.y - r - 2, 2 * r + 5,
                      2 * r + 5);
    // The columns of the band between the two ends that moved (a corner
    // further each way, where the band's corners stand) and of both
    // pointers, across the ring's rows, as the classic art's dot.
    const double span = after.max_angle - after.min_angle;
    const int width = RingWidth(after);
    const double inner = std::max(0, r - width);
    const double step = BandStep(r, span);
    const double lo =
        after.min_angle + std::min(before.part, after.part) * span - step;
    const double hi =
        after.min_angle + std::max(before.part, after.part) * span + step;
    double left = after.centre.x, right = after.centre.x;
    const auto take = [&](double distance, double a) {
      const double x = after.centre.x - distance * std::sin(a);
      left = std::min(left, x);
      right = std::max(right, x);
    };
    for (double d : {inner, static_cast<double>(r)}) {
      take(d, lo);
      take(d, hi);
      // Where the ring is widest between them.
      constexpr double half = knob_geometry::kWholeTurn / 2;
      for (double a = std::ceil((lo - half / 2) / half) * half + half / 2;
           a < hi; a += half)
        take(d, a);
    }
    for (const KnobPaint* p : {&before, &after}) {
      const Moving& m = MovingOf(*p);
      left = std::min({left, static_cast<double>(m.pointer_from.x),
                       static_cast<double>(m.pointer_to.x)});
      right = std::max({right, static_cast<double>(m.pointer_from.x),
                        static_cast<double>(m.pointer_to.x)});
    }
    // The pointer's round cap and the band's caps, and the edges'
    // antialiasing.
    const int margin = std::max(2, width / 2) + 3;
    const int x = static_cast<int>(std::floor(left)) - margin;
    const int x2 = static_cast<int>(std::ceil(right)) + margin;
    region.Union(wxRect(x, ring.y, x2 - x, ring.height).Intersect(ring));
  }
  const wxRect modulation =
      ModulationChange(before, after, ArcRing(after.radius, RingWidth(after)));
  if (!modulation.IsEmpty()) region.Union(modulation);
  AddValueLabel(region, before, after);
  return region;
}

bool KnobArcArt::MovingKey::operator==(const MovingKey& o) const {
  return rect == o.rect && centre == o.centre && radius == o.radius &&
         angle == o.angle && min_angle == o.min_angle &&
         max_angle == o.max_angle && part == o.part &&
         origin_part == o.origin_part && thickness == o.thickness &&
         round_caps == o.round_caps;
}

const KnobArcArt::Moving& KnobArcArt::MovingOf(const KnobPaint& paint) const {
  MovingKey key;
  key.rect = paint.rect;
  key.centre = paint.centre;
  key.radius = paint.radius;
  key.angle = paint.angle;
  key.min_angle = paint.min_angle;
  key.max_angle = paint.max_angle;
  key.part = paint.part;
  key.origin_part = paint.origin_part;
  key.thickness = thickness;
  key.round_caps = round_caps;
  for (const Recent& r : recent)
    if (r.set && r.key == key) return r.moving;
  Recent& slot = recent[next_recent];
  next_recent = 1 - next_recent;
  slot.set = true;
  slot.key = key;
  slot.moving = MovingFor(paint);
  return slot.moving;
}

const KnobArcArt::Grid& KnobArcArt::GridFor(const KnobPaint& paint,
                                            long upto) const {
  const int r = paint.radius;
  const double inner = std::max(0, r - RingWidth(paint));
  const double step = BandStep(r, paint.max_angle - paint.min_angle);
  if (grid.anchor != paint.min_angle || grid.step != step || grid.outer != r ||
      grid.inner != inner) {
    grid = Grid();
    grid.anchor = paint.min_angle;
    grid.step = step;
    grid.outer = r;
    grid.inner = inner;
  }
  const long want = std::min(upto, kGridKept);
  while (static_cast<long>(grid.outer_at.size()) <= want) {
    const double a =
        grid.anchor + static_cast<double>(grid.outer_at.size()) * step;
    const Corner c{std::sin(a), std::cos(a)};
    grid.outer_at.push_back(CornerPoint(wxPoint(0, 0), r, c));
    grid.inner_at.push_back(CornerPoint(wxPoint(0, 0), inner, c));
  }
  return grid;
}

void KnobArcArt::CornersOf(const Grid& grid, const Moving& moving,
                           const wxPoint& centre, std::vector<wxPoint>* outer,
                           std::vector<wxPoint>* inner) {
  const std::size_t count = 2 + static_cast<std::size_t>(std::max(
                                    0L, moving.last - moving.first + 1));
  outer->clear();
  inner->clear();
  outer->reserve(count);
  inner->reserve(count);
  outer->push_back(moving.start_outer);
  inner->push_back(moving.start_inner);
  for (long k = moving.first; k <= moving.last; ++k) {
    if (k >= 0 && k < static_cast<long>(grid.outer_at.size())) {
      outer->push_back(centre + grid.outer_at[k]);
      inner->push_back(centre + grid.inner_at[k]);
      continue;
    }
    const double a = grid.anchor + static_cast<double>(k) * grid.step;
    const Corner c{std::sin(a), std::cos(a)};
    outer->push_back(CornerPoint(centre, grid.outer, c));
    inner->push_back(CornerPoint(centre, grid.inner, c));
  }
  outer->push_back(moving.end_outer);
  inner->push_back(moving.end_inner);
}

void KnobArcArt::DrawValueBand(wxDC& dc, const KnobPaint& paint,
                               const Moving& moving, const wxRect& clip,
                               const wxColour& colour) const {
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  std::vector<wxPoint> outer, inner;
  const auto corners = [&] {
    if (outer.empty())
      CornersOf(GridFor(paint, moving.last), moving, paint.centre, &outer,
                &inner);
  };
  // The band over corners `first` to `last`: along the outer edge, back
  // along the inner one.
  std::vector<wxPoint> band;
  const auto over = [&](std::size_t first, std::size_t last) {
    band.assign(outer.begin() + first, outer.begin() + last + 1);
    band.insert(band.end(), inner.rend() - last - 1, inner.rend() - first);
  };
  // A repaint of part of the ring takes a band drawn before from its mask,
  // as the clip allows; on one grid its ends' corners and its range of the
  // grid name it. A whole repaint fills it: where cairo draws in the
  // program itself, a mask's composite costs its whole box, and a fill only
  // the band's pixels.
  bool kept = false;
  if (!clip.IsEmpty()) {
    const wxPoint c = paint.centre;
    const int r = paint.radius;
    const auto bits = [](double d) {
      long long b = 0;
      static_assert(sizeof b == sizeof d, "a double in a key's number");
      std::memcpy(&b, &d, sizeof b);
      return b;
    };
    const std::vector<long long> key = {
        moving.start_outer.x - c.x,
        moving.start_outer.y - c.y,
        moving.start_inner.x - c.x,
        moving.start_inner.y - c.y,
        moving.end_outer.x - c.x,
        moving.end_outer.y - c.y,
        moving.end_inner.x - c.x,
        moving.end_inner.y - c.y,
        moving.first,
        moving.last,
        bits(paint.min_angle),
        bits(BandStep(r, paint.max_angle - paint.min_angle)),
        r,
        std::max(0, r - RingWidth(paint))};
    kept = bands->FillShape(dc, key, c, [&] {
      corners();
      over(0, outer.size() - 1);
      return band;
    });
  }
  if (!kept) {
    corners();
    const std::size_t count = outer.size();
    const auto fill = [&](std::size_t first, std::size_t last) {
      over(first, last);
      knob_cairo::FillPolygon(dc, static_cast<int>(band.size()), band.data());
    };
    if (clip.IsEmpty()) {
      fill(0, count - 1);
    } else {
      // A piece of the band between two corners meets the clip when its
      // corners' columns do, with a pixel each way for the edges: the band
      // is drawn in runs of such pieces, each ending on a corner whose edge
      // stands outside the clip, so that inside it the edges are the whole
      // band's.
      const auto meets = [&](std::size_t i) {
        const int left =
            std::min({outer[i].x, inner[i].x, outer[i + 1].x, inner[i + 1].x});
        const int right =
            std::max({outer[i].x, inner[i].x, outer[i + 1].x, inner[i + 1].x});
        return right + 2 >= clip.x && left - 2 <= clip.GetRight();
      };
      for (std::size_t i = 0; i + 1 < count;) {
        if (!meets(i)) {
          ++i;
          continue;
        }
        std::size_t last = i + 1;
        while (last + 1 < count && meets(last)) ++last;
        fill(i, last);
        i = last;
      }
    }
  }
  const int cap = std::max(1, RingWidth(paint) / 2);
  for (const wxPoint& p : moving.caps)
    if (clip.IsEmpty() ||
        wxRect(p.x - cap - 2, p.y - cap - 2, 2 * cap + 5, 2 * cap + 5)
            .Intersects(clip))
      dc.DrawCircle(p.x, p.y, cap);
}

void KnobArcArt::DrawPointer(wxDC& dc, const KnobPaint& paint,
                             const Moving& moving,
                             const wxColour& colour) const {
  wxPen pointer(colour, std::max(2, RingWidth(paint) / 2));
  pointer.SetCap(wxCAP_ROUND);
  dc.SetPen(pointer);
  pointers->StrokeLine(dc, moving.pointer_from, moving.pointer_to);
}

bool KnobArcArt::UsesValueText(long style) const {
  return (style & KNOB_VALUE_LABEL) != 0;
}

// ---------------------------------------------------------------------------
// The filmstrip
// ---------------------------------------------------------------------------

struct KnobFilmstripArt::FrameCache {
  struct Strip {
    double scale;
    wxImage image;
  };
  struct Set {
    double scale;
    int side;
    std::vector<wxBitmap> bitmaps;
    unsigned long used;
  };
  std::vector<Strip> strips;
  std::vector<Set> sets;
  unsigned long clock = 0;
  // The mean colour each frame shows where the modulation ring stands,
  // made when first asked for (invalid until then).
  std::vector<wxColour> under_ring;
};

KnobFilmstripArt::KnobFilmstripArt(const wxBitmapBundle& strip, int frames,
                                   wxOrientation orientation)
    : strip(strip),
      frames(frames),
      orientation(orientation),
      cache(std::make_shared<FrameCache>()) {
  ok = strip.IsOk() &&
       CheckStrip(strip.GetDefaultSize(), frames, orientation).empty();
}

wxString KnobFilmstripArt::CheckStrip(const wxSize& size, int frames,
                                      wxOrientation orientation) {
  if (frames < 1) return "the frame count is below 1";
  if (size.x < 1 || size.y < 1) return "the strip is empty";
  if (size.x > kMaxBest || size.y > kMaxBest)
    return wxString::Format("the strip is %d x %d pixels, beyond %d either way",
                            size.x, size.y, kMaxBest);
  const int along = orientation == wxHORIZONTAL ? size.x : size.y;
  const int across = orientation == wxHORIZONTAL ? size.y : size.x;
  if (along % frames != 0)
    return wxString::Format("%d frames do not divide a strip %d pixels long",
                            frames, along);
  if (along / frames != across)
    return wxString::Format(
        "the frames are not square: %d frames of %d x %d pixels", frames,
        orientation == wxHORIZONTAL ? along / frames : across,
        orientation == wxHORIZONTAL ? across : along / frames);
  return wxString();
}

wxString KnobFilmstripArt::FitStrip(const wxSize& size, int frames,
                                    wxOrientation* orientation) {
  *orientation = wxVERTICAL;
  const wxString why = CheckStrip(size, frames, wxVERTICAL);
  if (!why.empty() && CheckStrip(size, frames, wxHORIZONTAL).empty()) {
    *orientation = wxHORIZONTAL;
    return wxString();
  }
  return why;
}

int KnobFilmstripArt::FrameAt(double part) const {
  if (frames <= 1 || !(part > 0)) return 0;
  if (part >= 1) return frames - 1;
  return static_cast<int>(std::lround(part * (frames - 1)));
}

wxSize KnobFilmstripArt::GetBestSize(const KnobPaint& paint) const {
  if (!ok) return KnobArt::GetBestSize(paint);
  const wxSize strip_size = strip.GetDefaultSize();
  const int side = orientation == wxHORIZONTAL ? strip_size.y : strip_size.x;
  return wxSize(std::max(side, LabelWidth(paint)),
                side + LabelSpace(paint.style, paint.line_height));
}

wxRect KnobFilmstripArt::GetDrawnBox(const KnobPaint& paint) const {
  if (!ok) return KnobArt::GetDrawnBox(paint);
  const int side = Side(paint);
  return wxRect(paint.centre.x - side / 2, paint.centre.y - side / 2, side,
                side);
}

int KnobFilmstripArt::Side(const KnobPaint& paint) {
  const int labels = LabelSpace(paint.style, paint.line_height);
  return std::max(1, std::min(paint.rect.width, paint.rect.height - labels));
}

bool KnobFilmstripArt::HitTest(const KnobPaint& paint,
                               const wxPoint& point) const {
  if (!ok) return KnobArt::HitTest(paint, point);
  return knob_geometry::IsInside(paint.centre.x, paint.centre.y,
                                 Side(paint) / 2, point.x, point.y);
}

std::size_t KnobFilmstripArt::GetFrameSetCount() const {
  return cache->sets.size();
}

const wxBitmap& KnobFilmstripArt::Frame(const KnobPaint& paint, int side) {
  const double scale = paint.scale_factor > 0 ? paint.scale_factor : 1;
  const int frame = FrameAt(paint.part);
  FrameCache& c = *cache;
  ++c.clock;
  auto strip_at = std::find_if(c.strips.begin(), c.strips.end(),
                               [&](const auto& s) { return s.scale == scale; });
  if (strip_at == c.strips.end()) {
    // The bundle's bitmap for the window's scale factor, in device pixels
    // whatever scale the bitmap says it has. Few scales are ever in use at
    // once; a new one beyond four replaces the oldest.
    if (c.strips.size() >= kFrameSetsKept) c.strips.erase(c.strips.begin());
    c.strips.push_back(
        {scale,
         strip.GetBitmap(strip.GetDefaultSize() * scale).ConvertToImage()});
    strip_at = c.strips.end() - 1;
  }
  const wxImage& image = strip_at->image;
  auto set = std::find_if(c.sets.begin(), c.sets.end(), [&](const auto& s) {
    return s.scale == scale && s.side == side;
  });
  if (set == c.sets.end()) {
    if (c.sets.size() >= kFrameSetsKept)
      c.sets.erase(std::min_element(
          c.sets.begin(), c.sets.end(),
          [](const auto& a, const auto& b) { return a.used < b.used; }));
    c.sets.push_back({scale, side, std::vector<wxBitmap>(frames), 0});
    set = c.sets.end() - 1;
  }
  set->used = c.clock;
  wxBitmap& shown = set->bitmaps[frame];
  if (!shown.IsOk()) {
    // Cut out and scaled to the frame's side in device pixels.
    const int along =
        orientation == wxHORIZONTAL ? image.GetWidth() : image.GetHeight();
    const int cell = std::max(1, along / frames);
    const wxRect cut = orientation == wxHORIZONTAL
                           ? wxRect(frame * cell, 0, cell, image.GetHeight())
                           : wxRect(0, frame * cell, image.GetWidth(), cell);
    wxImage piece = image.GetSubImage(cut);
    const int device = std::max(1, static_cast<int>(std::lround(side * scale)));
    if (piece.GetWidth() != device || piece.GetHeight() != device)
      piece.Rescale(device, device, wxIMAGE_QUALITY_HIGH);
    shown = wxBitmap(piece);
    shown.SetScaleFactor(scale);
  }
  return shown;
}

wxColour KnobFilmstripArt::UnderRing(const KnobPaint& paint) {
  FrameCache& c = *cache;
  if (c.strips.empty()) return paint.background;
  const int frame = FrameAt(paint.part);
  if (c.under_ring.size() != static_cast<std::size_t>(frames))
    c.under_ring.assign(frames, wxColour());
  wxColour& under = c.under_ring[frame];
  if (under.IsOk()) return under;
  // Along the ring's middle in the frame's own pixels, the window's
  // background where the frame is transparent.
  const wxImage& image = c.strips.front().image;
  const int along =
      orientation == wxHORIZONTAL ? image.GetWidth() : image.GetHeight();
  const int cell = std::max(1, along / frames);
  const int x0 = orientation == wxHORIZONTAL ? frame * cell : 0;
  const int y0 = orientation == wxHORIZONTAL ? 0 : frame * cell;
  const ModulationRing ring = FilmstripRing(cell);
  const double middle = (ring.inner + ring.outer) / 2;
  double r = 0, g = 0, b = 0;
  constexpr int kSamples = 24;
  for (int i = 0; i < kSamples; ++i) {
    const double a = knob_geometry::kWholeTurn * i / kSamples;
    const int x =
        std::clamp(x0 + static_cast<int>(cell / 2.0 - middle * std::sin(a)), x0,
                   x0 + cell - 1);
    const int y =
        std::clamp(y0 + static_cast<int>(cell / 2.0 + middle * std::cos(a)), y0,
                   y0 + cell - 1);
    const double alpha = image.HasAlpha() ? image.GetAlpha(x, y) / 255.0 : 1;
    r += alpha * image.GetRed(x, y) + (1 - alpha) * paint.background.Red();
    g += alpha * image.GetGreen(x, y) + (1 - alpha) * paint.background.Green();
    b += alpha * image.GetBlue(x, y) + (1 - alpha) * paint.background.Blue();
  }
  under = wxColour(static_cast<unsigned char>(std::lround(r / kSamples)),
                   static_cast<unsigned char>(std::lround(g / kSamples)),
                   static_cast<unsigned char>(std::lround(b / kSamples)));
  return under;
}

void KnobFilmstripArt::Draw(wxDC& dc, const KnobPaint& paint) {
  // The frame fills the square the disc stands in: the window's width, and
  // its height less the label lines, centred on the knob's centre.
  const int side = ok ? Side(paint) : knob_geometry::BestSide(paint.radius);
  if (ok)
    dc.DrawBitmap(Frame(paint, side), paint.centre.x - side / 2,
                  paint.centre.y - side / 2, true);
  if (paint.modulation.shown)
    DrawModulation(
        dc, paint, FilmstripRing(side),
        ModulationColourOf(paint, UnderRing(paint),
                           paint.accent.IsOk() ? paint.accent
                                               : wxSystemSettings::GetColour(
                                                     wxSYS_COLOUR_HIGHLIGHT)));
  // Around the frame's middle, within it.
  if (paint.focused)
    DrawFocusRing(dc, paint.centre.x, paint.centre.y, side * 9 / 20,
                  wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  DrawLabels(dc, paint, side);
}

wxRegion KnobFilmstripArt::GetChangedRegion(const KnobPaint& before,
                                            const KnobPaint& after) const {
  if (!SameButValue(before, after)) return wxRegion(after.rect);
  wxRegion region;
  const int side = ok ? Side(after) : knob_geometry::BestSide(after.radius);
  if (ok && FrameAt(before.part) != FrameAt(after.part))
    region.Union(
        wxRect(after.centre.x - side / 2, after.centre.y - side / 2, side, side)
            .Inflate(1));
  const wxRect modulation =
      ModulationChange(before, after, FilmstripRing(side));
  if (!modulation.IsEmpty()) region.Union(modulation);
  AddValueLabel(region, before, after, side);
  return region;
}

bool KnobFilmstripArt::UsesValueText(long style) const {
  return (style & KNOB_VALUE_LABEL) != 0;
}

wxString KnobFilmstripArt::ReadPngSize(wxInputStream& in, wxSize* size) {
  // The signature, then the IHDR chunk: its length (13), its type, then
  // width and height as big-endian 32-bit numbers.
  unsigned char head[8 + 4 + 4 + 8] = {};
  in.Read(head, sizeof head);
  const std::size_t got = in.LastRead();
  if (got < 8 || std::memcmp(head, kPngSignature, 8) != 0)
    return "not a PNG image";
  if (got < sizeof head) return "a PNG image cut short in its header";
  const auto be32 = [&](int at) {
    return static_cast<unsigned long>(head[at]) << 24 |
           static_cast<unsigned long>(head[at + 1]) << 16 |
           static_cast<unsigned long>(head[at + 2]) << 8 | head[at + 3];
  };
  const unsigned long width = be32(16);
  const unsigned long height = be32(20);
  // The format allows at most 2^31 - 1 either way.
  if (be32(8) != 13 || std::memcmp(head + 12, "IHDR", 4) != 0 ||
      width > 0x7fffffffUL || height > 0x7fffffffUL)
    return "a PNG image whose header is damaged";
  if (width == 0 || height == 0)
    return wxString::Format("a PNG image whose header gives %lu x %lu pixels",
                            width, height);
  *size = wxSize(static_cast<int>(width), static_cast<int>(height));
  return wxString();
}

wxString KnobFilmstripArt::ReadStrip(
    wxInputStream& in, bool png_only,
    const std::function<wxString(const wxSize&)>& check, wxImage* image) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
    wxImage::AddHandler(new wxPNGHandler);
  const wxFileOffset start = in.TellI();
  char signature[8] = {};
  in.Read(signature, sizeof signature);
  const bool png = in.LastRead() == sizeof signature &&
                   std::memcmp(signature, kPngSignature, 8) == 0;
  if (in.SeekI(start) == wxInvalidOffset) return "cannot be read";
  if (!png && png_only) return "not a PNG image";
  wxSize size;
  // A PNG's size is known before its pixels are: refused sizes cost no
  // more than the header. The toolkit decodes the rest.
  if (png) {
    wxString why = ReadPngSize(in, &size);
    if (why.empty()) why = check(size);
    if (!why.empty()) return why;
  }
  if (in.SeekI(start) == wxInvalidOffset) return "cannot be read";
  wxLogNull quiet;
  if (!image->LoadFile(in, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_ANY) ||
      !image->IsOk())
    return png ? "a PNG image that cannot be read (truncated or damaged)"
               : "an image that cannot be read";
  if (png && image->GetSize() != size)
    return "a PNG image that cannot be read (truncated or damaged)";
  return png ? wxString() : check(image->GetSize());
}

std::unique_ptr<KnobFilmstripArt> KnobFilmstripArt::FromFile(
    const wxString& path, int frames, wxString* error) {
  const auto fail = [&](const wxString& why) {
    if (error) *error = path + ": " + why;
    return std::unique_ptr<KnobFilmstripArt>();
  };
  if (frames < 1) return fail("the frame count is below 1");
  // Read as a PNG or not at all, its size checked from its header.
  const auto load = [&](const wxString& file,
                        const std::function<wxString(const wxSize&)>& check,
                        wxImage& image) -> wxString {
    if (!wxFileName::FileExists(file)) return "no such file";
    wxFile in;
    {
      wxLogNull quiet;
      if (!in.Open(file)) return "cannot be read";
    }
    wxFileInputStream stream(in);
    return ReadStrip(stream, true, check, &image);
  };
  wxOrientation orientation = wxVERTICAL;
  wxImage one;
  wxString why = load(
      path,
      [&](const wxSize& size) { return FitStrip(size, frames, &orientation); },
      one);
  if (!why.empty()) return fail(why);
  wxVector<wxBitmap> bitmaps;
  bitmaps.push_back(wxBitmap(one));
  // "knob.png" has its double-size frames in "knob@2x.png", if anywhere.
  wxFileName twice(path);
  twice.SetName(twice.GetName() + "@2x");
  if (twice.FileExists()) {
    wxImage two;
    why = load(
        twice.GetFullPath(),
        [&](const wxSize& size) {
          return size == one.GetSize() * 2 ? wxString()
                                           : "not twice the size of " +
                                                 wxFileName(path).GetFullName();
        },
        two);
    if (!why.empty()) return fail(twice.GetFullName() + ": " + why);
    bitmaps.push_back(wxBitmap(two));
  }
  return std::make_unique<KnobFilmstripArt>(
      wxBitmapBundle::FromBitmaps(bitmaps), frames, orientation);
}
