// Art providers: everything a Knob draws, in the way of wxAuiTabArt.
//
// A knob keeps its behaviour and hands its picture to an art: the best
// size, where a press starts a drag, and every paint. A program gives a
// knob a look of its own with Knob::SetArtProvider, passing one of the
// stock arts below or a class of its own derived from KnobArt; the knob
// owns it. Every call gets a KnobPaint, a plain description of the knob as
// it stands, so that an art never needs to reach into the knob.
//
//     class LedRing : public KnobArt {
//      public:
//       KnobArt* Clone() const override { return new LedRing(*this); }
//       void Draw(wxDC& dc, const KnobPaint& paint) override { ... }
//     };
//     knob->SetArtProvider(new LedRing);
#ifndef KNOB_ART_H
#define KNOB_ART_H

#include <wx/bmpbndl.h>
#include <wx/colour.h>
#include <wx/defs.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/string.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "knob_modulation.h"

class Knob;
class wxDC;
class wxInputStream;
namespace knob_cairo {
class LineMasks;
class PolygonMasks;
}  // namespace knob_cairo

// Window styles of a knob that ask its art to draw labels with it, in the
// way of wxSlider's wxSL_VALUE_LABEL and wxSL_MIN_MAX_LABELS. The best size
// grows to hold them and the disc moves up to make room; without them the
// centre is the middle of the window.
enum : long {
  // The knob's label (SetLabel), on a line under the disc.
  KNOB_LABEL = 0x0010,
  // GetValueText(), on a line under the disc (under the label, if shown),
  // following every change.
  KNOB_VALUE_LABEL = 0x0020,
  // The ends of the range through the value format, on a line under the
  // disc, below the ends of the arc.
  KNOB_MIN_MAX_LABELS = 0x0040,
};

// One of a knob's scale numbers (Knob::SetScaleLabels) as placed for a
// paint: its value, the angle the indicator shows it at, its text and the
// text's box in the window, outside what the art draws and clear of the
// others.
struct KnobScaleLabel {
  double value = 0;
  double angle = 0;
  wxString text;
  wxRect box;
  bool operator==(const KnobScaleLabel& o) const {
    return value == o.value && angle == o.angle && text == o.text &&
           box == o.box;
  }
};

// Everything an art needs for one picture of a knob.
struct KnobPaint {
  // The knob's client rectangle, and its disc's centre and radius in it.
  wxRect rect;
  wxPoint centre;
  int radius = 0;
  // The indicator's angle and the arc's ends, in radians: 0 points down
  // from the centre and angles grow clockwise; the point at distance r and
  // angle a is (centre.x - r sin a, centre.y + r cos a).
  double angle = 0;
  double min_angle = 0;
  double max_angle = 0;
  // Where the indicator stands along the arc, 0 (its start, min_angle) to
  // 1 (its end), through the knob's map (the maximum at 0 on an inverse
  // knob); where a value arc starts (the origin's part).
  double part = 0;
  double origin_part = 0;
  double value = 0;
  // The value through the knob's format; in a paint handed to an art, only
  // when the art shows it (KnobArt::UsesValueText), else empty.
  wxString value_text;
  wxString label;
  // The texts of the values at the arc's start and end: the range's
  // minimum and maximum, the other way round on an inverse knob.
  wxString min_text;
  wxString max_text;
  // The tick segments, four ints each (x1, y1, x2, y2); never null.
  const std::vector<std::vector<int>>* ticks = nullptr;
  // The program's colours: each is wxNullColour where the program set
  // none, and the art picks its own. `background` is always set: what the
  // window shows around the disc.
  wxColour foreground;
  wxColour disc;
  wxColour accent;
  wxColour background;
  bool enabled = true;
  // Keyboard turning is on and the knob has the focus.
  bool focused = false;
  bool dragging = false;
  // The knob's window style (the label styles above among its bits).
  long style = 0;
  // The window's content scale factor: device pixels per logical pixel.
  double scale_factor = 1;
  // The knob's font and the height of one line of text in it.
  wxFont font;
  int line_height = 0;
  // The scale numbers that stand clear, in the order the program gave
  // them; empty unless the knob was given some.
  std::vector<KnobScaleLabel> scale_labels;
  // The knob itself, for an art that needs more; may be null for a paint
  // made without a window.
  const Knob* knob = nullptr;
  // Modulation (Knob::SetModulation), shown while `shown`: its depth, a
  // part of the arc from -1 to 1, both ways when `bipolar`; the stretch of
  // the arc it reaches from the indicator (parts, as `part`; past 1 only
  // on a whole circle whose ends meet, see knob_modulation.h); the
  // modulated value where the host last put it and its part, NaN when
  // there is none to draw; and the program's colour for it (wxNullColour:
  // the art picks its own).
  struct Modulation {
    bool shown = false;
    double depth = 0;
    bool bipolar = false;
    knob_geometry::PartSpan span;
    double value = std::numeric_limits<double>::quiet_NaN();
    double part = std::numeric_limits<double>::quiet_NaN();
    wxColour colour;
  };
  Modulation modulation;
};

class KnobArt {
 public:
  virtual ~KnobArt() = default;
  virtual KnobArt* Clone() const = 0;
  virtual void Draw(wxDC& dc, const KnobPaint& paint) = 0;
  // The square of the disc and its ticks (2.8 radii, as the knob has
  // always been, or LabelSquare with scale numbers), grown by the label
  // lines that the style asks for.
  virtual wxSize GetBestSize(const KnobPaint& paint) const;
  // Whether a press at `point` starts a drag: inside the disc.
  virtual bool HitTest(const KnobPaint& paint, const wxPoint& point) const;
  // The box, in the window, of what the art draws around the centre, its
  // label lines left out: the square of the disc and its ticks unless
  // overridden. The value tip stands beside it.
  virtual wxRect GetDrawnBox(const KnobPaint& paint) const;
  // The part of the window that a change of the value from `before` to
  // `after` repaints, when the change comes from code (ChangeValue, an
  // assistive client) and its paint is left to the toolkit's next pass. An
  // empty region repaints nothing: the picture stays as it was, so a change
  // that moves nothing on the screen costs no paint. The default is the
  // whole window, which is right for any art.
  virtual wxRegion GetChangedRegion(const KnobPaint& before,
                                    const KnobPaint& after) const;
  // Whether the art shows the value's text (KnobPaint::value_text) for a
  // knob of window style `style`: the knob formats it for a paint only
  // when the art says so. The default is yes, so an art of a program's own
  // always gets it; the stock arts show it with KNOB_VALUE_LABEL alone.
  virtual bool UsesValueText(long style) const;

  // For arts: the label lines that the style asks for, in the knob's font
  // and ink, under the square of `square` pixels (LabelSquare unless
  // given) around the centre; clipped to the window, a text too long for
  // it ends in an ellipsis.
  static void DrawLabels(wxDC& dc, const KnobPaint& paint, int square = -1);
  // The scale numbers in their boxes, in the knob's font and ink.
  static void DrawScaleLabels(wxDC& dc, const KnobPaint& paint);
  // The square around the centre that holds the disc and its ticks (2.8
  // radii) and the scale numbers; the label lines stand under it.
  static int LabelSquare(const KnobPaint& paint);
  // The box of the value's label line (KNOB_VALUE_LABEL), as DrawLabels
  // places it under `square`; empty without that style.
  static wxRect ValueLabelBox(const KnobPaint& paint, int square = -1);
  // Whether two paints of a knob differ in nothing but the value and what
  // follows it (the angle, the part, the value's text): the case in which
  // an art may repaint less than the whole window.
  static bool SameButValue(const KnobPaint& a, const KnobPaint& b);
  // How many label lines the style asks for, and the height they take.
  static int LabelLines(long style);
  static int LabelSpace(long style, int line_height);
  // The width the label lines want (0 without them), at most four times
  // the disc's square.
  static int LabelWidth(const KnobPaint& paint);
  // The ink of text and lines on the window's background: the program's
  // foreground colour, else the system's text colour; grey when disabled.
  static wxColour Ink(const KnobPaint& paint);
  // A circle as DrawEllipse draws it in the square at (x, y), unless it is
  // far larger than the DC: one wholly outside is left out and one that
  // covers all of the DC becomes its fill, since GDI's cost of an ellipse
  // grows with its size (a knob of the largest radius took it minutes).
  static void DrawCircleIn(wxDC& dc, int x, int y, int diameter);
  // Whether the system's theme is a dark one.
  static bool IsDarkTheme();
  // The contrast ratio of two colours, 1 to 21, as WCAG 2.1 measures it.
  static double Contrast(const wxColour& a, const wxColour& b);

  // For arts: where the modulation ring stands, as distances from the
  // centre (the ring between `inner` and `outer`, the modulated value's
  // mark a dot of radius `mark` on the ring's middle).
  struct ModulationRing {
    double inner = 0;
    double outer = 0;
    double mark = 0;
  };
  // Draws the ring along paint.modulation's stretch and the mark at its
  // part, in `colour`, when the paint shows modulation.
  static void DrawModulation(wxDC& dc, const KnobPaint& paint,
                             const ModulationRing& ring,
                             const wxColour& colour);
  // The part of the window a change of the modulation's stretch or mark
  // from `before` to `after` repaints: the columns of the old and the new
  // ring and mark that moved, across the ring's rows; empty when neither
  // moved on the screen.
  static wxRect ModulationChange(const KnobPaint& before,
                                 const KnobPaint& after,
                                 const ModulationRing& ring);
  // The square around the centre that holds the ring and its mark.
  static int ModulationReach(const ModulationRing& ring);
  // The modulation's colour for `paint`: the program's, else one that
  // stands 3:1 from `behind` (what the ring stands on) and from `value`
  // (the value arc, or the art's accent), an amber darkened or lightened
  // as far as it takes; grey when disabled.
  static wxColour ModulationColour(const KnobPaint& paint,
                                   const wxColour& behind,
                                   const wxColour& value);

 protected:
  // ModulationColour, keeping the last one picked: knobs of one look ask
  // for the same at every paint.
  wxColour ModulationColourOf(const KnobPaint& paint, const wxColour& behind,
                              const wxColour& value) const;

 private:
  struct ModulationMemo {
    wxColour behind, value, colour;
  };
  mutable ModulationMemo modulation_memo;
};

// The classic art's drawing, public for programs that draw a knob
// themselves. DrawKnob draws on any DC, whatever its scale and origin,
// with the DC's current pen and brush (a paint DC starts with a black
// one-pixel pen and a white brush): the outer circle, one line per entry of
// `scale_lines` in order, then the indicator dot.
void DrawKnob(wxDC& dc, int centre_x, int centre_y, int radius, double angle,
              const std::vector<std::vector<int>>& scale_lines);

// Draws the keyboard focus indicator: a ring of `colour` in the gap between
// the disc and its ticks, 1.05 radii from the centre.
void DrawFocusRing(wxDC& dc, int centre_x, int centre_y, int radius,
                   const wxColour& colour);

// Today's knob: a disc with an outline, a ring of ticks and a dot, drawn
// with the DC's own pen and brush unless the program set colours; a focus
// ring while focused; grey ink while disabled. In a dark theme what stands
// on the window's background (the ticks, the focus ring) takes the theme's
// text colour unless the program set a foreground colour.
class KnobClassicArt : public KnobArt {
 public:
  KnobArt* Clone() const override { return new KnobClassicArt(*this); }
  void Draw(wxDC& dc, const KnobPaint& paint) override;
  // The square of the disc and its ticks, grown by the modulation ring
  // outside the ticks while modulation shows.
  wxSize GetBestSize(const KnobPaint& paint) const override;
  wxRect GetDrawnBox(const KnobPaint& paint) const override;
  // The columns of the old and the new dot across the disc's rows
  // (nothing when the dot stands on the same pixels), and the value's
  // label line when its text changed.
  wxRegion GetChangedRegion(const KnobPaint& before,
                            const KnobPaint& after) const override;
  bool UsesValueText(long style) const override;

 private:
  // A knob's picture of its disc and ticks without the dot, in the
  // window's own kind of surface over what the toolkit painted under the
  // knob at its last whole repaint (GTK): a change from code then repaints
  // its columns by copying them from it and drawing the dot, which leaves
  // the pixels a whole repaint leaves. Kept by each art, as each knob has
  // one; a clone starts without.
  struct Kept;
  class KeptPicture {
   public:
    KeptPicture();
    KeptPicture(const KeptPicture&);
    KeptPicture& operator=(const KeptPicture&);
    ~KeptPicture();
    Kept& Get() const { return *kept; }

   private:
    std::unique_ptr<Kept> kept;
  };
  // Paints the disc, the ticks and the dot from the kept picture when the
  // paint repaints only what GetChangedRegion asked for and the picture
  // serves it; otherwise takes what the toolkit painted under the knob for
  // the picture (once changes from code come) and returns false, for the
  // drawing calls of a whole repaint.
  bool DrawKept(wxDC& dc, const KnobPaint& paint, bool dark);
  KeptPicture kept;
};

// A flat look: a track ring along the whole arc, a value arc along it from
// the origin to the indicator in the accent colour, and a pointer from near
// the centre towards the value. Its colours follow the system (the accent
// is the selection colour; the track is chosen to stand 3:1 or more from
// the accent) unless the program set them: SetForegroundColour (pointer),
// SetDiscColour (the disc inside the ring), Knob::SetAccentColour. The
// focus ring stands 3:1 from the accent and from the background.
//
// The parts that do not follow the value (the disc and the track) are drawn
// once into a bitmap at the knob's size, scale factor and colours, and a
// paint draws that bitmap, the value arc and the pointer. An art and its
// clones share those bitmaps: knobs given clones of one art
// (knob->SetArtProvider(look.Clone())) draw the same track once for all.
class KnobArcArt : public KnobArt {
 public:
  KnobArcArt();
  KnobArt* Clone() const override { return new KnobArcArt(*this); }
  void Draw(wxDC& dc, const KnobPaint& paint) override;
  // The ring's box, unless the value arc and the pointer stand on the same
  // pixels; and the value's label line when its text changed.
  wxRegion GetChangedRegion(const KnobPaint& before,
                            const KnobPaint& after) const override;
  bool UsesValueText(long style) const override;
  // The ring and the focus ring around it.
  wxRect GetDrawnBox(const KnobPaint& paint) const override;
  // The ring's width as a part of the radius, 0.02 to 1 (0.2 unless set);
  // other values are ignored.
  void SetThickness(double part_of_radius);
  double GetThickness() const { return thickness; }
  // Round ends on the value arc (square unless set).
  void SetRoundCaps(bool round = true) { round_caps = round; }
  bool HasRoundCaps() const { return round_caps; }

  // The colours it draws with for `paint`, for tests and for arts that
  // build on it.
  struct Colours {
    wxColour track, value, pointer, disc;
  };
  static Colours ColoursFor(const KnobPaint& paint);

  // How many pictures of the track the art and its clones keep (one per
  // size, scale factor and colours in use, the least recently drawn
  // dropped beyond kTracksKept), for tests.
  std::size_t GetTrackCount() const;
  static constexpr std::size_t kTracksKept = 8;

 private:
  // What a paint draws that follows the value, in window coordinates. The
  // value band is a polygon along the ring: its corners stand at its two
  // ends and at the corners of the knob's grid between them (kept in
  // `grid`), so that its ends' corners and the grid's range say all of it
  // and it is built only where a paint fills it.
  struct Moving {
    bool band = false;
    // The ends' corners, outer and inner: at the band's start, then at its
    // end.
    wxPoint start_outer, start_inner, end_outer, end_inner;
    // The grid's corners between them, first to last (none when last <
    // first).
    long first = 0, last = -1;
    std::vector<wxPoint> caps;
    wxPoint pointer_from, pointer_to;
    bool operator==(const Moving& other) const;
  };
  Moving MovingFor(const KnobPaint& paint) const;
  // MovingFor, kept for the last two paints it was asked for: a change
  // asks for the paints before and after it, and its paint for the one
  // after.
  const Moving& MovingOf(const KnobPaint& paint) const;
  struct MovingKey {
    wxRect rect;
    wxPoint centre;
    int radius = 0;
    double angle = 0, min_angle = 0, max_angle = 0, part = 0, origin_part = 0,
           thickness = 0;
    bool round_caps = false;
    bool operator==(const MovingKey& other) const;
  };
  // Two slots, each replaced in turn, so that the other one's result stays
  // where it is.
  struct Recent {
    bool set = false;
    MovingKey key;
    Moving moving;
  };
  mutable Recent recent[2];
  mutable int next_recent = 0;
  // The corners of the band's grid, anchor + k * step, for the last grid
  // and ring asked for: each corner's outer and inner point from the
  // centre, made once and then only looked up.
  struct Grid {
    double anchor = 0, step = 0, outer = 0, inner = 0;
    std::vector<wxPoint> outer_at, inner_at;
  };
  mutable Grid grid;
  // The grid of `paint`'s ring, made when it is another one, with its
  // corners up to `upto` at hand.
  const Grid& GridFor(const KnobPaint& paint, long upto) const;
  // The corners of `moving`'s band at its outer and its inner edge, from
  // its start through the grid's to its end.
  static void CornersOf(const Grid& grid, const Moving& moving,
                        const wxPoint& centre, std::vector<wxPoint>* outer,
                        std::vector<wxPoint>* inner);
  // The value band's polygons, and the caps, only where they meet the
  // box `clip` (all of it for an empty clip): a repaint of a column needs
  // no more.
  void DrawValueBand(wxDC& dc, const KnobPaint& paint, const Moving& moving,
                     const wxRect& clip, const wxColour& colour) const;
  // The pointer, with the pen of `colour` at the ring's width.
  void DrawPointer(wxDC& dc, const KnobPaint& paint, const Moving& moving,
                   const wxColour& colour) const;
  int RingWidth(const KnobPaint& paint) const;
  // Whether any of the ring stands in the window: one far larger than it
  // may pass wholly outside, and then is not drawn (a wide pen's arc costs
  // GDI its whole area).
  bool RingShows(const KnobPaint& paint) const;
  // The disc and the track of `paint`, from the shared pictures, made if
  // missing; null when there is nothing to draw.
  const wxBitmap* Track(const wxDC& dc, const KnobPaint& paint,
                        const Colours& colours, wxPoint* at);

  struct TrackCache;
  // ColoursFor, keeping the last track colour in `memo`.
  static Colours ColoursFor(const KnobPaint& paint, TrackCache* memo);
  // The focus ring's colour beside the value arc's `value`.
  static wxColour FocusColour(const KnobPaint& paint, const wxColour& value);
  // The track's colour on `back` beside the value arc's `value`.
  static wxColour TrackColour(const wxColour& back, const wxColour& text,
                              const wxColour& value);
  double thickness = 0.2;
  bool round_caps = false;
  std::shared_ptr<TrackCache> tracks;
  // The pointer's strokes, kept as masks and shared with the clones: a
  // knob's pointer takes few runs, and knobs of one size share them.
  std::shared_ptr<knob_cairo::LineMasks> pointers;
  // The value bands of partial repaints, kept as masks once they come
  // again (automation that moves through the same values) and shared with
  // the clones.
  std::shared_ptr<knob_cairo::PolygonMasks> bands;
};

// A strip of equal square frames, one per position, as audio programs draw
// knobs: frame round(part * (frames - 1)) of the strip, so that maps and
// detents show right. The best size is one frame (in device-independent
// pixels: a 2x bitmap's frames count at half); in a window of another size
// the frame is scaled to fit and centred. The bundle's bitmap for the
// window's scale factor is used, so a 1x and a 2x strip give sharp frames
// at both. Frames keep their alpha; the focus ring is drawn over them.
class KnobFilmstripArt : public KnobArt {
 public:
  KnobFilmstripArt(const wxBitmapBundle& strip, int frames,
                   wxOrientation orientation = wxVERTICAL);
  KnobArt* Clone() const override { return new KnobFilmstripArt(*this); }
  void Draw(wxDC& dc, const KnobPaint& paint) override;
  // The frame's square when another frame shows; the value's label line
  // when its text changed.
  wxRegion GetChangedRegion(const KnobPaint& before,
                            const KnobPaint& after) const override;
  bool UsesValueText(long style) const override;
  wxSize GetBestSize(const KnobPaint& paint) const override;
  // The frame's square.
  wxRect GetDrawnBox(const KnobPaint& paint) const override;
  // Inside the frame's circle.
  bool HitTest(const KnobPaint& paint, const wxPoint& point) const override;

  // Loads a PNG strip (and its "@2x" sibling, "knob@2x.png" beside
  // "knob.png", when there is one). Null, with a message in `error`, for a
  // missing or unreadable file, an image that is not a PNG, frames below 1
  // or not dividing the strip, or a strip beyond 16384 pixels either way.
  // Sizes are checked from the files' headers before any pixel is decoded.
  static std::unique_ptr<KnobFilmstripArt> FromFile(const wxString& path,
                                                    int frames,
                                                    wxString* error = nullptr);
  // The width and height in the header of the PNG image at the start of
  // `in` (its signature and IHDR chunk), read without decoding a pixel:
  // empty when there is one, else why not ("not a PNG image" when the
  // signature is another's).
  static wxString ReadPngSize(wxInputStream& in, wxSize* size);
  // Reads a strip from the seekable `in` into `image`. A PNG's size is
  // taken from its header and handed to `check` (which says why it will
  // not do, or nothing) before a pixel is decoded, so a refused size costs
  // no more than the header; another format, unless `png_only`, is decoded
  // by the toolkit's image handlers and then checked. Empty when `image`
  // holds the strip, else why not.
  static wxString ReadStrip(wxInputStream& in, bool png_only,
                            const std::function<wxString(const wxSize&)>& check,
                            wxImage* image);
  // Checks a strip's size in pixels against a frame count: empty when it
  // can be cut into that many square frames, else why not.
  static wxString CheckStrip(const wxSize& size, int frames,
                             wxOrientation orientation);
  // CheckStrip for a strip stacked either way: vertical if it cuts so,
  // else horizontal, which `orientation` then says; the vertical reason
  // when it cuts neither way.
  static wxString FitStrip(const wxSize& size, int frames,
                           wxOrientation* orientation);

  // The frame shown at `part` of the arc, 0 to frames - 1.
  int FrameAt(double part) const;
  int GetFrameCount() const { return frames; }
  // How many sets of scaled frames the art and its clones keep (one per
  // side and scale factor in use, the least recently drawn dropped beyond
  // kFrameSetsKept), for tests.
  std::size_t GetFrameSetCount() const;
  static constexpr std::size_t kFrameSetsKept = 4;
  // Whether the art has a strip it can draw (an empty bundle or a frame
  // count that does not divide it gives none: the art then draws nothing
  // but the labels and the focus ring).
  bool IsOk() const { return ok; }

 private:
  // The side of the square a frame is drawn in.
  static int Side(const KnobPaint& paint);

  wxBitmapBundle strip;
  int frames;
  wxOrientation orientation;
  bool ok = false;
  // The frame shown for `paint`, cut and scaled when first shown.
  const wxBitmap& Frame(const KnobPaint& paint, int side);
  // What the frame shown for `paint` shows under the modulation ring, on
  // average: the colour the ring must stand out of.
  wxColour UnderRing(const KnobPaint& paint);

  // The strip in device pixels at each scale drawn, and each frame as
  // drawn at each side and scale, made when first shown: a paint then only
  // draws a bitmap. Shared with the art's clones, so that knobs given
  // clones of one art cut and scale each frame once.
  struct FrameCache;
  std::shared_ptr<FrameCache> cache;
};

#endif  // KNOB_ART_H
