// The DC's polygon and line calls, straight through cairo where it draws
// with cairo.
#include "knob_cairo.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#ifdef __WXGTK3__
#include <cairo.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace knob_cairo {

#ifdef __WXGTK3__
namespace {

// The DC's cairo context, when it has one and copies what it draws.
cairo_t* CairoOf(wxDC& dc) {
  wxGraphicsContext* gc = dc.GetGraphicsContext();
  if (!gc || dc.GetLogicalFunction() != wxCOPY ||
      gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
    return nullptr;
  return static_cast<cairo_t*>(gc->GetNativeContext());
}

// As the toolkit's pens and brushes set their colour.
void SetSource(cairo_t* cr, const wxColour& c) {
  cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0,
                        c.Blue() / 255.0, c.Alpha() / 255.0);
}

// The points' box, for the DC's own bookkeeping of what was drawn.
void AddToBox(wxDC& dc, int n, const wxPoint* points) {
  int x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (int i = 1; i < n; ++i) {
    x0 = std::min(x0, points[i].x);
    x1 = std::max(x1, points[i].x);
    y0 = std::min(y0, points[i].y);
    y1 = std::max(y1, points[i].y);
  }
  dc.CalcBoundingBox(x0, y0);
  dc.CalcBoundingBox(x1, y1);
}

// Whether the context maps user space to the device by a whole-number
// scale alike both ways and a shift: lines that run on in one direction in
// the user's coordinates then do so in cairo's fixed-point ones.
bool PlainMatrix(cairo_t* cr) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  return m.xy == 0 && m.yx == 0 && m.xx == m.yy && m.xx >= 1 &&
         m.xx == std::floor(m.xx);
}

// cairo keeps a path as the fewest lines: a line to where the last one
// ended is left out, and a line that runs on from the last one in its
// direction only moves the last one's end. The same done here, as cairo
// does it, hands cairo the path it would keep at less cost per point.
class Lines {
 public:
  explicit Lines(std::size_t n) { points.reserve(n); }
  void MoveTo(const wxPoint& p) {
    points.assign(1, p);
    after_move = true;
  }
  void LineTo(const wxPoint& p) {
    const wxPoint current = points.back();
    if (!after_move) {
      if (p == current) return;
      const wxPoint before = points[points.size() - 2];
      const long long dx1 = current.x - before.x, dy1 = current.y - before.y;
      const long long dx2 = p.x - current.x, dy2 = p.y - current.y;
      // A line to nowhere before this one, or this one running on from it
      // (the same slope, neither coordinate turning back).
      if ((dx1 == 0 && dy1 == 0) ||
          (dy1 * dx2 == dy2 * dx1 && ((dx1 ^ dx2) | (dy1 ^ dy2)) >= 0))
        points.pop_back();
    }
    points.push_back(p);
    after_move = false;
  }
  const std::vector<wxPoint>& Points() const { return points; }

 private:
  std::vector<wxPoint> points;
  bool after_move = false;
};

}  // namespace
#endif

#ifdef __WXGTK3__
namespace {

// The toolkit's path of a polygon: the points, back to the first unless the
// last is it, and closed.
void PolygonPath(cairo_t* cr, int n, const wxPoint* points) {
  cairo_new_path(cr);
  if (PlainMatrix(cr)) {
    Lines lines(n + 1);
    lines.MoveTo(points[0]);
    for (int i = 1; i < n; ++i) lines.LineTo(points[i]);
    if (points[n - 1] != points[0]) lines.LineTo(points[0]);
    const std::vector<wxPoint>& kept = lines.Points();
    cairo_move_to(cr, kept[0].x, kept[0].y);
    for (std::size_t i = 1; i < kept.size(); ++i)
      cairo_line_to(cr, kept[i].x, kept[i].y);
  } else {
    cairo_move_to(cr, points[0].x, points[0].y);
    for (int i = 1; i < n; ++i) cairo_line_to(cr, points[i].x, points[i].y);
    if (points[n - 1] != points[0]) cairo_line_to(cr, points[0].x, points[0].y);
  }
  cairo_close_path(cr);
}

// The DC's cairo context when its brush and pen are those of a fill that
// FillPolygon covers.
cairo_t* FillCairo(wxDC& dc, int n) {
  cairo_t* cr = CairoOf(dc);
  const wxBrush& brush = dc.GetBrush();
  const wxPen& pen = dc.GetPen();
  return cr && n >= 3 && brush.IsOk() &&
                 brush.GetStyle() == wxBRUSHSTYLE_SOLID &&
                 (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT)
             ? cr
             : nullptr;
}

// Whether the context moves user space to the device by whole device
// pixels only, with no scale but the surface's own whole-number one (set in
// `scale`): a mask drawn once then lands on the same pixels' grid.
bool WholePixelMoves(cairo_t* cr, double* scale) {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
  *scale = sx;
  return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 &&
         m.x0 == std::floor(m.x0) && m.y0 == std::floor(m.y0) && sx == sy &&
         sx >= 1 && sx == std::floor(sx);
}

}  // namespace
#endif

void FillPolygon(wxDC& dc, int n, const wxPoint* points) {
#ifdef __WXGTK3__
  if (cairo_t* cr = FillCairo(dc, n)) {
    // With no pen there is no half-pixel offset.
    PolygonPath(cr, n, points);
    SetSource(cr, dc.GetBrush().GetColour());
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    AddToBox(dc, n, points);
    return;
  }
#endif
  dc.DrawPolygon(n, points);
}

#ifdef __WXGTK3__
namespace {

// The toolkit moves a line of an odd width by half a device pixel where a
// logical pixel is an odd number of device pixels, so that it covers whole
// pixels.
double LineOffset(wxGraphicsContext* gc, cairo_t* cr, double width) {
  if (!gc->OffsetEnabled()) return 0;
  double x = gc->GetContentScaleFactor(), y = x;
  cairo_user_to_device_distance(cr, &x, &y);
  const double device = std::min(std::fabs(x), std::fabs(y));
  if (wxIsSameDouble(std::fmod(device, 2.0), 1.0) &&
      wxIsSameDouble(std::fmod(width, 2.0), 1.0))
    return 0.5 / device;
  return 0;
}

// The pen of a line as the toolkit's pen sets it.
void ApplyPen(cairo_t* cr, const wxPen& pen) {
  cairo_set_line_width(cr, pen.GetWidth());
  cairo_set_line_cap(cr, pen.GetCap() == wxCAP_ROUND ? CAIRO_LINE_CAP_ROUND
                         : pen.GetCap() == wxCAP_PROJECTING
                             ? CAIRO_LINE_CAP_SQUARE
                             : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, pen.GetJoin() == wxJOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                          : pen.GetJoin() == wxJOIN_ROUND
                              ? CAIRO_LINE_JOIN_ROUND
                              : CAIRO_LINE_JOIN_MITER);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The DC's cairo context when its pen is one a line's stroke here covers.
cairo_t* LineCairo(wxDC& dc) {
  cairo_t* cr = CairoOf(dc);
  const wxPen& pen = dc.GetPen();
  return cr && pen.IsOk() && pen.GetStyle() == wxPENSTYLE_SOLID &&
                 pen.GetWidth() > 0
             ? cr
             : nullptr;
}

}  // namespace
#endif

void StrokeLine(wxDC& dc, const wxPoint& from, const wxPoint& to) {
#ifdef __WXGTK3__
  if (cairo_t* cr = LineCairo(dc)) {
    const wxPen& pen = dc.GetPen();
    const double offset =
        LineOffset(dc.GetGraphicsContext(), cr, pen.GetWidth());
    if (offset > 0) cairo_translate(cr, offset, offset);
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    SetSource(cr, pen.GetColour());
    ApplyPen(cr, pen);
    cairo_stroke(cr);
    if (offset > 0) cairo_translate(cr, -offset, -offset);
    dc.CalcBoundingBox(from.x, from.y);
    dc.CalcBoundingBox(to.x, to.y);
    return;
  }
#endif
  dc.DrawLine(from, to);
}

namespace {

// How a context draws, which a kept mask must share to cover the pixels
// that the context's own drawing covers: the surface's device scale, the
// antialiasing, the tolerance and the kind of surface.
struct Rendering {
  double scale = 1;
  int antialias = 0;
  double tolerance = 0;
  int type = 0;
};

#ifdef __WXGTK3__
bool operator==(const Rendering& a, const Rendering& b) {
  return a.scale == b.scale && a.antialias == b.antialias &&
         a.tolerance == b.tolerance && a.type == b.type;
}

Rendering RenderingOf(cairo_t* cr, double scale) {
  Rendering r;
  r.scale = scale;
  r.antialias = cairo_get_antialias(cr);
  r.tolerance = cairo_get_tolerance(cr);
  r.type = cairo_surface_get_type(cairo_get_target(cr));
  return r;
}

// The entry of a mask cache drawn least recently.
template <typename Entry>
typename std::vector<Entry>::iterator LeastRecent(std::vector<Entry>& entries) {
  return std::min_element(
      entries.begin(), entries.end(),
      [](const Entry& a, const Entry& b) { return a.used < b.used; });
}

// Keeps `made` in a cache of at most `most` entries, in place of the one
// drawn least recently when it is full.
template <typename Entry>
Entry* Keep(std::vector<Entry>& entries, Entry made, std::size_t most) {
  if (entries.size() >= most) entries.erase(LeastRecent(entries));
  entries.push_back(std::move(made));
  return &entries.back();
}

// A context on `mask` that draws as `r` says.
cairo_t* MaskCairo(cairo_surface_t* mask, const Rendering& r) {
  cairo_t* mcr = cairo_create(mask);
  cairo_set_antialias(mcr, static_cast<cairo_antialias_t>(r.antialias));
  cairo_set_tolerance(mcr, r.tolerance);
  return mcr;
}
#endif

}  // namespace

struct LineMasks::Entry {
  int dx = 0, dy = 0, width = 0;
  wxPenCap cap = wxCAP_ROUND;
  wxPenJoin join = wxJOIN_ROUND;
  double offset = 0;
  Rendering rendering;
  // Where the mask's corner stands from the line's start.
  wxPoint corner;
#ifdef __WXGTK3__
  std::shared_ptr<cairo_surface_t> mask;
#endif
  unsigned long used = 0;
};

// The longest run kept as a mask, either way, in logical pixels: a longer
// line (a knob far larger than its window) is stroked, clipped to the
// window, rather than made a mask of its whole length.
constexpr int kMaskReach = 256;

LineMasks::LineMasks() = default;
LineMasks::~LineMasks() = default;
std::size_t LineMasks::GetCount() const { return entries.size(); }

void LineMasks::StrokeLine(wxDC& dc, const wxPoint& from, const wxPoint& to) {
#ifdef __WXGTK3__
  cairo_t* cr = LineCairo(dc);
  if (!cr) {
    knob_cairo::StrokeLine(dc, from, to);
    return;
  }
  cairo_surface_t* target = cairo_get_target(cr);
  double sx = 1;
  if (!WholePixelMoves(cr, &sx) || std::abs(to.x - from.x) > kMaskReach ||
      std::abs(to.y - from.y) > kMaskReach) {
    knob_cairo::StrokeLine(dc, from, to);
    return;
  }
  const wxPen& pen = dc.GetPen();
  Entry key;
  key.dx = to.x - from.x;
  key.dy = to.y - from.y;
  key.width = pen.GetWidth();
  key.cap = pen.GetCap();
  key.join = pen.GetJoin();
  key.offset = LineOffset(dc.GetGraphicsContext(), cr, key.width);
  key.rendering = RenderingOf(cr, sx);
  ++clock;
  Entry* entry = nullptr;
  for (Entry& e : entries)
    if (e.dx == key.dx && e.dy == key.dy && e.width == key.width &&
        e.cap == key.cap && e.join == key.join && e.offset == key.offset &&
        e.rendering == key.rendering) {
      entry = &e;
      break;
    }
  if (!entry) {
    // The stroke, as StrokeLine makes it, into a mask with room for its
    // caps and its antialiased edge.
    const int margin = key.width + 2;
    key.corner =
        wxPoint(std::min(0, key.dx) - margin, std::min(0, key.dy) - margin);
    const int w = std::abs(key.dx) + 2 * margin;
    const int h = std::abs(key.dy) + 2 * margin;
    cairo_surface_t* mask =
        cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, w, h);
    cairo_t* mcr = MaskCairo(mask, key.rendering);
    cairo_translate(mcr, -key.corner.x + key.offset,
                    -key.corner.y + key.offset);
    cairo_move_to(mcr, 0, 0);
    cairo_line_to(mcr, key.dx, key.dy);
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    ApplyPen(mcr, pen);
    cairo_stroke(mcr);
    cairo_destroy(mcr);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(mask);
      knob_cairo::StrokeLine(dc, from, to);
      return;
    }
    key.mask.reset(mask, cairo_surface_destroy);
    entry = Keep(entries, key, kKept);
  }
  entry->used = clock;
  cairo_new_path(cr);
  SetSource(cr, pen.GetColour());
  cairo_mask_surface(cr, entry->mask.get(), from.x + entry->corner.x,
                     from.y + entry->corner.y);
  dc.CalcBoundingBox(from.x, from.y);
  dc.CalcBoundingBox(to.x, to.y);
#else
  knob_cairo::StrokeLine(dc, from, to);
#endif
}

struct PolygonMasks::Entry {
  // What names the shape, and a hash of it.
  std::vector<long long> key;
  std::size_t hash = 0;
  Rendering rendering;
  // Where the mask's corner and the points' box stand from the shape's
  // origin.
  wxPoint corner, from, to;
  long pixels = 0;
#ifdef __WXGTK3__
  std::shared_ptr<cairo_surface_t> mask;
#endif
  unsigned long used = 0;
};

// The shapes met once that are remembered, and the largest side of a kept
// mask in logical pixels (a larger polygon is filled).
constexpr std::size_t kSeen = 512;
constexpr int kPolygonReach = 1024;

PolygonMasks::PolygonMasks() = default;
PolygonMasks::~PolygonMasks() = default;
std::size_t PolygonMasks::GetCount() const { return entries.size(); }

bool PolygonMasks::FillPolygon(wxDC& dc, int n, const wxPoint* points) {
  if (n < 3) return false;
  // The shape is its points from their box's corner.
  wxPoint origin = points[0];
  for (int i = 1; i < n; ++i) {
    origin.x = std::min(origin.x, points[i].x);
    origin.y = std::min(origin.y, points[i].y);
  }
  std::vector<long long> key;
  key.reserve(2 * n);
  for (int i = 0; i < n; ++i) {
    key.push_back(points[i].x - origin.x);
    key.push_back(points[i].y - origin.y);
  }
  return FillShape(dc, key, origin,
                   [&] { return std::vector<wxPoint>(points, points + n); });
}

bool PolygonMasks::FillShape(
    wxDC& dc, const std::vector<long long>& key, const wxPoint& origin,
    const std::function<std::vector<wxPoint>()>& points) {
#ifdef __WXGTK3__
  cairo_t* cr = FillCairo(dc, 3);
  double scale = 1;
  if (!cr || !WholePixelMoves(cr, &scale)) return false;
  std::size_t hash = 14695981039346656037ull;
  for (long long k : key)
    hash = (hash ^ static_cast<std::size_t>(k)) * 1099511628211ull;
  cairo_surface_t* target = cairo_get_target(cr);
  const Rendering rendering = RenderingOf(cr, scale);
  ++clock;
  Entry* entry = nullptr;
  for (Entry& e : entries)
    if (e.hash == hash && e.rendering == rendering && e.key == key) {
      entry = &e;
      break;
    }
  if (!entry) {
    // The first time a shape comes it is only remembered.
    if (std::find(seen.begin(), seen.end(), hash) == seen.end()) {
      if (seen.size() < kSeen) {
        seen.push_back(hash);
      } else {
        seen[next_seen] = hash;
        next_seen = (next_seen + 1) % kSeen;
      }
      return false;
    }
    const std::vector<wxPoint> shape = points();
    const int n = static_cast<int>(shape.size());
    if (n < 3) return false;
    int x0 = shape[0].x, y0 = shape[0].y, x1 = x0, y1 = y0;
    for (const wxPoint& p : shape) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    // The fill covers pixels within the points' box; one more all round.
    constexpr int margin = 1;
    const int w = x1 - x0 + 2 * margin, h = y1 - y0 + 2 * margin;
    Entry made;
    made.pixels = static_cast<long>(std::lround(w * scale * h * scale));
    if (x1 - x0 > kPolygonReach || y1 - y0 > kPolygonReach ||
        made.pixels > kKeptPixels / 8)
      return false;
    // The fill, as FillPolygon makes it, into a mask of the points' box.
    const wxPoint corner(x0 - margin, y0 - margin);
    cairo_surface_t* mask =
        cairo_surface_create_similar(target, CAIRO_CONTENT_ALPHA, w, h);
    cairo_t* mcr = MaskCairo(mask, rendering);
    cairo_translate(mcr, -corner.x, -corner.y);
    PolygonPath(mcr, n, shape.data());
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    cairo_set_fill_rule(mcr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(mcr);
    cairo_destroy(mcr);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(mask);
      return false;
    }
    made.mask.reset(mask, cairo_surface_destroy);
    made.key = key;
    made.hash = hash;
    made.rendering = rendering;
    made.corner = corner - origin;
    made.from = wxPoint(x0, y0) - origin;
    made.to = wxPoint(x1, y1) - origin;
    while (!entries.empty() &&
           (entries.size() >= kKept || pixels + made.pixels > kKeptPixels)) {
      const auto oldest = LeastRecent(entries);
      pixels -= oldest->pixels;
      entries.erase(oldest);
    }
    pixels += made.pixels;
    entries.push_back(std::move(made));
    entry = &entries.back();
  }
  entry->used = clock;
  const wxPoint at = origin + entry->corner;
  cairo_new_path(cr);
  SetSource(cr, dc.GetBrush().GetColour());
  cairo_mask_surface(cr, entry->mask.get(), at.x, at.y);
  // The DC's own bookkeeping of what was drawn: the points' box.
  dc.CalcBoundingBox(origin.x + entry->from.x, origin.y + entry->from.y);
  dc.CalcBoundingBox(origin.x + entry->to.x, origin.y + entry->to.y);
  return true;
#else
  (void)dc;
  (void)key;
  (void)origin;
  (void)points;
  return false;
#endif
}

struct EllipseMasks::Entry {
  int width = 0, height = 0, pen = 0;
  wxPenJoin join = wxJOIN_ROUND;
  double content_scale = 1;
  Rendering rendering;
#ifdef __WXGTK3__
  std::shared_ptr<cairo_surface_t> fill, stroke;
#endif
  unsigned long used = 0;
};

// The largest ellipse kept, either way, in logical pixels.
constexpr int kEllipseReach = 256;

EllipseMasks::EllipseMasks() = default;
EllipseMasks::~EllipseMasks() = default;
std::size_t EllipseMasks::GetCount() const { return entries.size(); }

bool EllipseMasks::DrawEllipse(wxDC& dc, int x, int y, int width, int height) {
#ifdef __WXGTK3__
  cairo_t* cr = CairoOf(dc);
  double scale = 1;
  const wxPen& pen = dc.GetPen();
  const wxBrush& brush = dc.GetBrush();
  if (!cr || !WholePixelMoves(cr, &scale) || !pen.IsOk() ||
      pen.GetStyle() != wxPENSTYLE_SOLID || pen.GetWidth() < 1 ||
      !brush.IsOk() || brush.GetStyle() != wxBRUSHSTYLE_SOLID || width < 1 ||
      height < 1 || width > kEllipseReach || height > kEllipseReach)
    return false;
  Entry key;
  key.width = width;
  key.height = height;
  key.pen = pen.GetWidth();
  key.join = pen.GetJoin();
  key.content_scale = dc.GetContentScaleFactor();
  key.rendering = RenderingOf(cr, scale);
  cairo_surface_t* target = cairo_get_target(cr);
  // Room for the pen's half width and the antialiased edge all round.
  const int margin = key.pen + 2;
  ++clock;
  Entry* entry = nullptr;
  for (Entry& e : entries)
    if (e.width == key.width && e.height == key.height && e.pen == key.pen &&
        e.join == key.join && e.content_scale == key.content_scale &&
        e.rendering == key.rendering) {
      entry = &e;
      break;
    }
  if (!entry) {
    // Each mask drawn by the toolkit's own call, as the DC draws: the fill
    // with the pen there but invisible (the pen decides the half-pixel
    // offset of both), the stroke with no brush.
    const auto draw = [&](const wxPen& p, const wxBrush& b) {
      cairo_surface_t* mask = cairo_surface_create_similar(
          target, CAIRO_CONTENT_ALPHA, width + 2 * margin, height + 2 * margin);
      cairo_t* mcr = MaskCairo(mask, key.rendering);
      {
        wxGCDC mdc(wxGraphicsContext::CreateFromNative(mcr));
        mdc.GetGraphicsContext()->SetContentScaleFactor(key.content_scale);
        mdc.SetPen(p);
        mdc.SetBrush(b);
        mdc.DrawEllipse(margin, margin, width, height);
      }
      cairo_destroy(mcr);
      if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return std::shared_ptr<cairo_surface_t>();
      }
      return std::shared_ptr<cairo_surface_t>(mask, cairo_surface_destroy);
    };
    wxPen unseen(pen);
    unseen.SetColour(wxColour(0, 0, 0, wxALPHA_TRANSPARENT));
    wxPen black(pen);
    black.SetColour(*wxBLACK);
    key.fill = draw(unseen, *wxBLACK_BRUSH);
    key.stroke = draw(black, *wxTRANSPARENT_BRUSH);
    if (!key.fill || !key.stroke) return false;
    entry = Keep(entries, key, kKept);
  }
  entry->used = clock;
  cairo_new_path(cr);
  SetSource(cr, brush.GetColour());
  cairo_mask_surface(cr, entry->fill.get(), x - margin, y - margin);
  SetSource(cr, pen.GetColour());
  cairo_mask_surface(cr, entry->stroke.get(), x - margin, y - margin);
  dc.CalcBoundingBox(x, y);
  dc.CalcBoundingBox(x + width, y + height);
  return true;
#else
  (void)dc;
  (void)x;
  (void)y;
  (void)width;
  (void)height;
  return false;
#endif
}

}  // namespace knob_cairo
