// Two drawing calls of a DC, made straight through cairo where the DC draws
// with it (GTK 3): the same path, source, pen and fill rule as the DC's own
// call, so the same pixels, without the toolkit building a path object of
// its own for each call (a copy of the path twice over, and a context made
// for it). Any other DC, and a pen or brush these do not cover, gets the
// DC's own call.
#ifndef KNOB_CAIRO_H
#define KNOB_CAIRO_H

#include <wx/gdicmn.h>

#include <cstddef>
#include <functional>
#include <vector>

class wxDC;

namespace knob_cairo {

// dc.DrawPolygon(n, points) with the DC's brush and a transparent pen.
void FillPolygon(wxDC& dc, int n, const wxPoint* points);

// dc.DrawLine(from, to) with the DC's pen.
void StrokeLine(wxDC& dc, const wxPoint& from, const wxPoint& to);

// Lines kept as masks of what their stroke covers, one for each run
// (to - from), pen width and cap, and kind of surface: a line drawn again
// elsewhere, moved by whole device pixels, costs one composite of its
// colour through the mask instead of a stroke, and covers the same pixels
// by the same amounts. The least recently drawn beyond kKept are dropped.
class LineMasks {
 public:
  LineMasks();
  ~LineMasks();
  LineMasks(const LineMasks&) = delete;
  LineMasks& operator=(const LineMasks&) = delete;
  // StrokeLine, through a kept mask where the DC draws with cairo at a
  // whole-number scale, else StrokeLine itself.
  void StrokeLine(wxDC& dc, const wxPoint& from, const wxPoint& to);
  std::size_t GetCount() const;
  static constexpr std::size_t kKept = 256;

 private:
  struct Entry;
  std::vector<Entry> entries;
  unsigned long clock = 0;
};

// Polygons kept as masks of what their fill covers, one for each shape (its
// points from their box's corner) and kind of surface: a polygon filled
// again, moved by whole device pixels, costs one composite of the brush's
// colour through its mask instead of a fill, and covers the same pixels by
// the same amounts. A shape is kept the second time it comes, so that shapes
// met once (a drag through new values) cost no mask; the least recently
// drawn beyond kKept, or beyond kKeptPixels device pixels in all, are
// dropped.
class PolygonMasks {
 public:
  PolygonMasks();
  ~PolygonMasks();
  PolygonMasks(const PolygonMasks&) = delete;
  PolygonMasks& operator=(const PolygonMasks&) = delete;
  // FillPolygon through a kept mask, where the DC draws with cairo at a
  // whole-number scale and the shape has come before. Otherwise it draws
  // nothing and returns false, and the caller fills as it would.
  bool FillPolygon(wxDC& dc, int n, const wxPoint* points);
  // The same for a shape that the caller names by `key` (equal keys name
  // equal shapes, moved by `origin`), whose points are asked for only when
  // its mask is made: a caller that knows its shapes spares building them.
  bool FillShape(wxDC& dc, const std::vector<long long>& key,
                 const wxPoint& origin,
                 const std::function<std::vector<wxPoint>()>& points);
  std::size_t GetCount() const;
  static constexpr std::size_t kKept = 256;
  static constexpr long kKeptPixels = 4L << 20;

 private:
  struct Entry;
  std::vector<Entry> entries;
  // The hashes of the last shapes met once.
  std::vector<std::size_t> seen;
  std::size_t next_seen = 0;
  unsigned long clock = 0;
  long pixels = 0;
};

// An ellipse as the DC draws it (its brush's fill, then its pen's stroke)
// kept as two masks of what each covers, drawn by the toolkit's own call
// once, for each size, pen and kind of surface: drawn again, moved by whole
// device pixels, it costs two composites of the colours through the masks
// instead of a path filled and stroked, and covers the same pixels by the
// same amounts.
class EllipseMasks {
 public:
  EllipseMasks();
  ~EllipseMasks();
  EllipseMasks(const EllipseMasks&) = delete;
  EllipseMasks& operator=(const EllipseMasks&) = delete;
  // dc.DrawEllipse(x, y, width, height) through kept masks, where the DC
  // draws with cairo at a whole-number scale with a solid pen and brush.
  // Otherwise it draws nothing and returns false.
  bool DrawEllipse(wxDC& dc, int x, int y, int width, int height);
  std::size_t GetCount() const;
  static constexpr std::size_t kKept = 16;

 private:
  struct Entry;
  std::vector<Entry> entries;
  unsigned long clock = 0;
};

}  // namespace knob_cairo

#endif  // KNOB_CAIRO_H
