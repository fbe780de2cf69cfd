// Art providers, read off the screen: the arc art's value arc covers the
// ring from the origin to the indicator and follows a real drag, the
// filmstrip shows the frame of the part (and the 2x frames at scale 2), a
// program's own art decides what is drawn and where a press starts a drag,
// labels follow the value and the best size holds them, every theme reads
// at 3:1, and bad input leaves a knob that still turns.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gesture_log.h"
#include "gui_test.h"
#include "knob.h"
#include "test_png.h"

namespace {

constexpr double kDeg = M_PI / 180;

// Pixels of the screen around `knob`, in the knob's logical coordinates at
// the window's scale factor.
class Screen {
 public:
  explicit Screen(Knob* knob)
      : scale(knob->GetContentScaleFactor()),
        origin(knob->ClientToScreen(wxPoint(0, 0))),
        image(gui_test::GrabScreen(
            wxRect(origin * scale, knob->GetClientSize() * scale))) {}
  wxColour At(double x, double y) const {
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = static_cast<int>(std::floor(y * scale));
    if (px < 0 || py < 0 || px >= image.GetWidth() || py >= image.GetHeight())
      return wxNullColour;
    return wxColour(image.GetRed(px, py), image.GetGreen(px, py),
                    image.GetBlue(px, py));
  }
  // The pixel at distance r and knob angle a from `centre`.
  wxColour Polar(const wxPoint& centre, double r, double a) const {
    return At(centre.x - r * std::sin(a) + 0.5,
              centre.y + r * std::cos(a) + 0.5);
  }

 private:
  double scale;
  wxPoint origin;
  wxImage image;
};

int Distance(const wxColour& a, const wxColour& b) {
  return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
         std::abs(a.Blue() - b.Blue());
}
bool Near(const wxColour& a, const wxColour& b, int within = 24) {
  return a.IsOk() && b.IsOk() && Distance(a, b) <= within;
}

// A strip of `frames` square frames of `side` pixels, each one solid colour
// that names it: red is the frame's number, green `tag`.
wxBitmap Strip(int frames, int side, unsigned char tag,
               wxOrientation orientation = wxVERTICAL) {
  const bool vertical = orientation == wxVERTICAL;
  wxImage image(vertical ? side : side * frames,
                vertical ? side * frames : side);
  for (int f = 0; f < frames; ++f)
    image.SetRGB(vertical ? wxRect(0, f * side, side, side)
                          : wxRect(f * side, 0, side, side),
                 static_cast<unsigned char>(f * 255 / std::max(1, frames - 1)),
                 tag, 90);
  return wxBitmap(image);
}
int FrameOf(const wxColour& c, int frames) {
  return static_cast<int>(std::lround(c.Red() * (frames - 1) / 255.0));
}

// A knob of radius 60 in a 168 x 168 window at the top left of a frame.
class KnobArtScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    frame =
        new wxFrame(nullptr, wxID_ANY, "art", wxPoint(0, 0), wxSize(420, 320));
    panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    log.Listen(frame);
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    gui_test::Pump(100);
  }
  void TearDown() override {
    sim.MouseUp();
    frame->Hide();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // Lets the toolkit paint what changed.
  void Settle() {
    knob->Refresh();
    knob->Update();
    gui_test::Pump(120);
  }
  void Press(int dx, int dy) {
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x + dx, c.y + dy);
    gui_test::WaitOutDoubleClick(600);
    sim.MouseDown();
    gui_test::Pump(60);
  }
  void MoveTo(int dx, int dy) {
    const wxPoint c = knob->ClientToScreen(knob->GetCentre());
    sim.MouseMove(c.x + dx, c.y + dy);
    gui_test::Pump(80);
  }
  // Where along the ring the value arc shows, sampled every degree of the
  // arc: 'v' the value's colour, 't' the track's, '?' anything else.
  std::string Ring(const wxColour& value, const wxColour& track) {
    Screen screen(knob);
    const int r = knob->GetKnobRadius() - 6;  // the middle of a 0.2 ring
    std::string seen;
    for (int d = 30; d <= 330; ++d) {
      const wxColour c = screen.Polar(knob->GetCentre(), r, d * kDeg);
      seen += Near(c, value) ? 'v' : Near(c, track) ? 't' : '?';
    }
    return seen;
  }
  // What Ring should read for a value arc from `from` to `to` degrees,
  // with a degree of leeway at each edge (the ring's own ends included).
  static bool Matches(const std::string& seen, double from, double to) {
    for (int d = 32; d <= 328; ++d) {
      const char c = seen[d - 30];
      if (d > from + 1.5 && d < to - 1.5 && c != 'v') return false;
      if ((d < from - 1.5 || d > to + 1.5) && c != 't') return false;
    }
    return true;
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
  Knob* knob = nullptr;
  GestureLog log;
};

TEST_F(KnobArtScreen, TheArcCoversTheRingFromTheOriginToTheIndicator) {
  auto* art = new KnobArcArt;
  knob->SetArtProvider(art);
  EXPECT_EQ(knob->GetArtProvider(), art);
  const wxColour accent(200, 0, 40);
  knob->SetAccentColour(accent);
  const wxColour track = KnobArcArt::ColoursFor(knob->GetPaint()).track;
  EXPECT_GE(KnobArt::Contrast(accent, track), 3) << "the track reads";
  struct Case {
    double lo, hi, origin, value;
  };
  for (const Case& c : std::vector<Case>{{0, 100, 0, 0},
                                         {0, 100, 0, 25},
                                         {0, 100, 0, 100},
                                         {0, 100, 0, 50},
                                         {-1, 1, 0, -0.5},
                                         {-1, 1, 0, 0.7},
                                         {-1, 1, 0, 0},
                                         {-1, 1, 0.5, -1}}) {
    SCOPED_TRACE(
        wxString::Format("%g..%g from %g at %g", c.lo, c.hi, c.origin, c.value)
            .ToStdString());
    if (knob->GetMinValue() != c.lo) {
      knob->Destroy();
      knob = new Knob;
      ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, c.lo, c.hi, 60,
                               wxPoint(0, 0), wxSize(168, 168)));
      knob->SetArtProvider(new KnobArcArt);
      knob->SetAccentColour(accent);
    }
    knob->SetOrigin(c.origin);
    EXPECT_EQ(knob->GetOrigin(), c.origin);
    knob->ChangeValue(c.value);
    Settle();
    const double at = 30 + 300 * (c.value - c.lo) / (c.hi - c.lo);
    const double from = 30 + 300 * (c.origin - c.lo) / (c.hi - c.lo);
    const std::string seen = Ring(accent, track);
    EXPECT_TRUE(Matches(seen, std::min(at, from), std::max(at, from))) << seen;
  }
  // The gap at the bottom shows the window.
  Screen screen(knob);
  EXPECT_FALSE(Near(screen.Polar(knob->GetCentre(), 54, 0), accent));
  EXPECT_FALSE(Near(screen.Polar(knob->GetCentre(), 54, 0), track));
}

TEST_F(KnobArtScreen, TheArcFollowsARealDrag) {
  knob->SetArtProvider(new KnobArcArt);
  const wxColour accent(0, 120, 220);
  knob->SetAccentColour(accent);
  const wxColour track = KnobArcArt::ColoursFor(knob->GetPaint()).track;
  Press(0, 50);
  ASSERT_TRUE(knob->IsDragging());
  for (const wxPoint& p :
       {wxPoint(-50, 0), wxPoint(0, -50), wxPoint(50, 0), wxPoint(35, -35)}) {
    MoveTo(p.x, p.y);
    gui_test::Pump(60);
    const double at = knob->GetAngle() / kDeg;
    const std::string seen = Ring(accent, track);
    EXPECT_TRUE(Matches(seen, 30, at)) << at << " " << seen;
  }
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_NE(log.Take().find("BU"), std::string::npos);
}

TEST_F(KnobArtScreen, TheFilmstripShowsTheFrameOfThePart) {
  constexpr int kFrames = 11;
  auto* art =
      new KnobFilmstripArt(wxBitmapBundle(Strip(kFrames, 40, 10)), kFrames);
  ASSERT_TRUE(art->IsOk());
  knob->SetMinSize(wxDefaultSize);  // the size given at creation no longer
  knob->SetArtProvider(art);
  EXPECT_EQ(knob->GetBestSize(), wxSize(40, 40)) << "one frame";
  struct Case {
    double value;
    int frame;
  };
  for (const Case& c : std::vector<Case>{
           {0, 0}, {50, 5}, {100, 10}, {54, 5}, {56, 6}, {4.9, 0}, {5.1, 1}}) {
    SCOPED_TRACE(c.value);
    knob->ChangeValue(c.value);
    Settle();
    const wxColour shown = Screen(knob).At(84, 84);
    EXPECT_EQ(shown.Green(), 10) << "a frame of the strip";
    EXPECT_EQ(FrameOf(shown, kFrames), c.frame);
    // Scaled to fill the window's 168 pixels, centred.
    EXPECT_EQ(FrameOf(Screen(knob).At(2, 165), kFrames), c.frame);
  }
  // Through a logarithmic map: the top of a 20 Hz to 20 kHz arc.
  knob->Destroy();
  knob = new Knob(panel, wxID_ANY, 632.4555320336759, 20, 20000, 60);
  ASSERT_TRUE(knob->SetLogarithmic());
  knob->SetArtProvider(new KnobFilmstripArt(Strip(kFrames, 40, 10), kFrames));
  knob->SetSize(168, 168);
  Settle();
  EXPECT_EQ(FrameOf(Screen(knob).At(84, 84), kFrames), 5);
  knob->ChangeValue(20000);
  Settle();
  EXPECT_EQ(FrameOf(Screen(knob).At(84, 84), kFrames), 10);
}

// Run with GDK_SCALE=2 (its own CTest entry): the 2x frames, whose green is
// 20, show; at scale 1, the 1x frames.
TEST_F(KnobArtScreen, TheFilmstripTakesTheBitmapOfTheScaleFactor) {
  constexpr int kFrames = 5;
  wxVector<wxBitmap> both;
  both.push_back(Strip(kFrames, 30, 10));
  both.push_back(Strip(kFrames, 60, 20));
  knob->SetMinSize(wxDefaultSize);
  knob->SetArtProvider(
      new KnobFilmstripArt(wxBitmapBundle::FromBitmaps(both), kFrames));
  EXPECT_EQ(knob->GetBestSize(), wxSize(30, 30)) << "in device-independent "
                                                    "pixels";
  knob->SetSize(30, 30);
  knob->ChangeValue(75);
  Settle();
  const double scale = knob->GetContentScaleFactor();
  const wxColour shown = Screen(knob).At(15, 15);
  EXPECT_EQ(shown.Green(), scale >= 2 ? 20 : 10) << "scale " << scale;
  EXPECT_EQ(FrameOf(shown, kFrames), 3);
  if (scale >= 2) {
    // Sharp: the device pixels at the frame's edge are the 2x frame's own,
    // with no blur of a 1x frame scaled up.
    EXPECT_EQ(Screen(knob).At(0.25, 0.25).Green(), 20);
  }
}

// A program's own art: it gets the knob's state in every paint, and its
// hit test decides where a press starts a drag.
class CornerArt : public KnobArt {
 public:
  struct Seen {
    double value = -1, part = -1;
    bool dragging = false, focused = false, enabled = true;
    int paints = 0;
  };
  explicit CornerArt(Seen* seen) : seen(seen) {}
  KnobArt* Clone() const override { return new CornerArt(*this); }
  void Draw(wxDC& dc, const KnobPaint& paint) override {
    seen->value = paint.value;
    seen->part = paint.part;
    seen->dragging = paint.dragging;
    seen->focused = paint.focused;
    seen->enabled = paint.enabled;
    ++seen->paints;
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawRectangle(0, 0, 30, 30);
  }
  bool HitTest(const KnobPaint&, const wxPoint& point) const override {
    return wxRect(0, 0, 30, 30).Contains(point);
  }
  wxSize GetBestSize(const KnobPaint&) const override { return {50, 40}; }

 private:
  Seen* seen;
};

TEST_F(KnobArtScreen, AProgramsArtDrawsTheStateAndDecidesWhereADragStarts) {
  CornerArt::Seen seen;
  knob->SetMinSize(wxDefaultSize);
  knob->SetArtProvider(new CornerArt(&seen));
  knob->EnableKeyboard();
  EXPECT_EQ(knob->GetBestSize(), wxSize(50, 40));
  knob->ChangeValue(40);
  Settle();
  EXPECT_EQ(seen.value, 40);
  EXPECT_NEAR(seen.part, 0.4, 1e-12);
  EXPECT_TRUE(Near(Screen(knob).At(10, 10), *wxRED));
  // The middle of the disc is no place to start a drag for this art ...
  Press(0, 0);
  EXPECT_FALSE(knob->IsDragging());
  sim.MouseUp();
  gui_test::Pump(60);
  EXPECT_TRUE(seen.focused) << "the press focused the knob";
  // ... its corner is.
  const wxPoint corner = knob->ClientToScreen(wxPoint(10, 10));
  sim.MouseMove(corner);
  gui_test::WaitOutDoubleClick(600);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  gui_test::Pump(60);
  EXPECT_TRUE(seen.dragging);
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !seen.dragging; }));
  knob->Disable();
  gui_test::Pump(60);
  EXPECT_FALSE(seen.enabled);
  knob->Enable();
  // Null gives the classic art back.
  knob->SetArtProvider(nullptr);
  ASSERT_NE(knob->GetArtProvider(), nullptr);
  EXPECT_NE(dynamic_cast<KnobClassicArt*>(knob->GetArtProvider()), nullptr);
  EXPECT_EQ(knob->GetBestSize(), wxSize(167, 167));
}

TEST_F(KnobArtScreen, LabelsFollowTheValueAndTheBestSizeHoldsThem) {
  knob->SetMinSize(wxDefaultSize);
  knob->SetLabel("Gain");
  ASSERT_TRUE(knob->SetValueFormat("%+.1f dB"));
  const wxSize plain = knob->GetBestSize();
  const wxPoint middle = knob->GetCentre();
  knob->SetWindowStyleFlag(knob->GetWindowStyleFlag() | KNOB_LABEL |
                           KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
  const wxSize best = knob->GetBestSize();
  const int line = knob->GetCharHeight();
  EXPECT_EQ(best.x, plain.x);
  EXPECT_GE(best.y, plain.y + 3 * line) << "three lines under the disc";
  knob->SetSize(best);
  gui_test::Pump(60);
  EXPECT_EQ(knob->GetCentre().x, best.x / 2);
  EXPECT_LT(knob->GetCentre().y, middle.y + (best.y - 168) / 2)
      << "the disc moved up to make room";
  EXPECT_EQ(
      knob->GetCentre().y,
      (best.y - KnobArt::LabelSpace(knob->GetWindowStyleFlag(), line)) / 2);
  // The lines are below the ticks, inside the window, and change with the
  // value, by code and by a real key.
  const wxRect lines(0, best.y - 3 * line, best.x, 3 * line);
  const auto grab = [&] {
    Settle();
    return gui_test::GrabScreen(
        wxRect(knob->ClientToScreen(lines.GetPosition()), lines.GetSize()));
  };
  const wxImage before = grab();
  const auto differs = [](const wxImage& a, const wxImage& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
      for (int x = 0; x < a.GetWidth(); ++x)
        n += a.GetRed(x, y) != b.GetRed(x, y);
    return n;
  };
  knob->ChangeValue(42);
  const wxImage after = grab();
  EXPECT_GT(differs(before, after), 10) << "ChangeValue";
  knob->SetValue(77);  // the indicator stays; the value line follows
  const wxImage set = grab();
  EXPECT_GT(differs(after, set), 10) << "SetValue";
  // Without the styles the centre is the middle again.
  knob->SetWindowStyleFlag(wxBORDER_NONE);
  EXPECT_EQ(knob->GetBestSize(), plain);
  knob->SetSize(168, 168);
  gui_test::Pump(60);
  EXPECT_EQ(knob->GetCentre(), wxPoint(84, 84));
}

// Run under GTK_THEME=Adwaita:dark (its own CTest entry): the ticks of the
// classic art and the arc art's value arc and pointer stand 3:1 from what
// lies behind them, read off the screen. In a light theme too.
TEST_F(KnobArtScreen, EveryArtReadsAtThreeToOneInTheTheme) {
  const wxColour back = Screen(knob).At(2, 2);
  const bool dark = KnobArt::IsDarkTheme();
  SCOPED_TRACE(dark ? "dark theme" : "light theme");
  // The classic art: the ink of the first tick, against the window.
  knob->ChangeValue(50);
  Settle();
  const std::vector<int>& tick = knob->GetScaleLines()[0];
  wxColour ink = back;
  {
    Screen screen(knob);
    for (int i = 0; i <= 10; ++i) {
      const wxColour c = screen.At(tick[0] + (tick[2] - tick[0]) * i / 10.0,
                                   tick[1] + (tick[3] - tick[1]) * i / 10.0);
      if (KnobArt::Contrast(c, back) > KnobArt::Contrast(ink, back)) ink = c;
    }
  }
  EXPECT_GE(KnobArt::Contrast(ink, back), 3)
      << "ticks " << ink.GetAsString().ToStdString() << " on "
      << back.GetAsString().ToStdString();
  // The arc art, in the system's own colours.
  knob->SetArtProvider(new KnobArcArt);
  Settle();
  Screen screen(knob);
  const wxColour value = screen.Polar(knob->GetCentre(), 54, 100 * kDeg);
  const wxColour track = screen.Polar(knob->GetCentre(), 54, 260 * kDeg);
  const wxColour pointer = screen.Polar(knob->GetCentre(), 30, 180 * kDeg);
  const wxColour behind = screen.Polar(knob->GetCentre(), 30, 120 * kDeg);
  EXPECT_GE(KnobArt::Contrast(value, track), 3)
      << value.GetAsString().ToStdString() << " on "
      << track.GetAsString().ToStdString();
  EXPECT_GE(KnobArt::Contrast(pointer, behind), 3)
      << pointer.GetAsString().ToStdString() << " on "
      << behind.GetAsString().ToStdString();
}

// Bad input of every kind: nothing breaks and the knob keeps turning.
TEST_F(KnobArtScreen, BadInputLeavesAKnobThatTurns) {
  KnobArt* arc = new KnobArcArt;
  knob->SetArtProvider(arc);
  knob->SetArtProvider(arc);  // the art it has: kept, not deleted
  EXPECT_EQ(knob->GetArtProvider(), arc);
  knob->SetArtProvider(arc->Clone());
  static_cast<KnobArcArt*>(knob->GetArtProvider())->SetThickness(std::nan(""));
  // Replaced in mid-drag, and in another knob's paint handler.
  Press(0, 50);
  ASSERT_TRUE(knob->IsDragging());
  knob->SetArtProvider(new KnobClassicArt);
  MoveTo(-50, 0);
  EXPECT_NEAR(knob->GetAngle(), 120 * kDeg, 1e-9) << "the drag went on";
  sim.MouseUp();
  gui_test::Pump(60);
  auto* other = new Knob(panel, wxID_ANY, 0, 0, 1, 20);
  other->Move(200, 0);
  other->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    knob->SetArtProvider(new KnobArcArt);
    e.Skip();
  });
  other->Refresh();
  gui_test::Pump(100);
  // Best sizes of nothing and of far too much.
  struct Sized : KnobClassicArt {
    wxSize size;
    KnobArt* Clone() const override { return new Sized(*this); }
    wxSize GetBestSize(const KnobPaint&) const override { return size; }
  };
  for (const wxSize& s : {wxSize(0, 0), wxSize(-5, -5),
                          wxSize(std::numeric_limits<int>::max(),
                                 std::numeric_limits<int>::max())}) {
    auto* sized = new Sized;
    sized->size = s;
    knob->SetArtProvider(sized);
    const wxSize best = knob->GetBestSize();
    EXPECT_GE(best.x, 1);
    EXPECT_LE(best.x, knob_geometry::BestSide(Knob::kMaxRadius));
  }
  // Filmstrips of 1 frame, 4096 frames, frames that do not divide, empty.
  EXPECT_TRUE(KnobFilmstripArt(Strip(1, 20, 0), 1).IsOk());
  EXPECT_TRUE(KnobFilmstripArt(Strip(4096, 4, 0), 4096).IsOk());
  EXPECT_FALSE(KnobFilmstripArt(Strip(7, 20, 0), 6).IsOk());
  EXPECT_FALSE(KnobFilmstripArt(wxBitmapBundle(), 3).IsOk());
  EXPECT_FALSE(KnobFilmstripArt(Strip(3, 20, 0), 0).IsOk());
  for (int frames : {1, 4096}) {
    knob->SetArtProvider(
        new KnobFilmstripArt(Strip(frames, frames == 1 ? 20 : 4, 0), frames));
    knob->ChangeValue(frames == 1 ? 50 : 100);
    Settle();
  }
  knob->SetArtProvider(new KnobFilmstripArt(wxBitmapBundle(), 3));
  Settle();
  // Origins of NaN, infinities and beyond the ends.
  knob->SetArtProvider(new KnobArcArt);
  knob->SetOrigin(50);
  knob->SetOrigin(std::nan(""));
  EXPECT_EQ(knob->GetOrigin(), 50) << "NaN ignored";
  knob->SetOrigin(std::numeric_limits<double>::infinity());
  EXPECT_EQ(knob->GetOrigin(), 100);
  knob->SetOrigin(-1e300);
  EXPECT_EQ(knob->GetOrigin(), 0);
  // Labels: empty, 10,000 characters, a format of 300.
  knob->SetWindowStyleFlag(KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS);
  knob->SetLabel("");
  Settle();
  knob->SetLabel(wxString(10000, 'W'));
  ASSERT_TRUE(knob->SetValueFormat(wxString(297, 'x') + "%g"));
  const wxSize best = knob->GetBestSize();
  EXPECT_LE(best.x, 4 * 168) << "a long text is cut, not given the width";
  knob->SetSize(best);
  Settle();
  // Every art at the smallest and a huge radius, disabled.
  for (KnobArt* a : std::vector<KnobArt*>{new KnobClassicArt, new KnobArcArt}) {
    knob->SetArtProvider(a);
    for (int r : {Knob::kMinRadius, 5000}) {
      knob->SetKnobRadius(r);
      knob->Disable();
      Settle();
      knob->Enable();
      Settle();
    }
  }
  knob->SetKnobRadius(60);
  knob->SetWindowStyleFlag(wxBORDER_NONE);
  knob->SetSize(168, 168);
  knob->ChangeValue(0);
  gui_test::Pump(60);
  // Still turns.
  Press(0, 50);
  ASSERT_TRUE(knob->IsDragging());
  MoveTo(-50, 0);
  EXPECT_NEAR(knob->GetAngle(), 120 * kDeg, 1e-9);
  sim.MouseUp();
}

TEST(KnobFilmstripFile, FromFileReadsPngStripsAndRefusesTheRest) {
  const wxString dir = wxFileName::CreateTempFileName("knob-strip");
  wxRemoveFile(dir);
  ASSERT_TRUE(wxFileName::Mkdir(dir));
  const auto path = [&](const char* name) { return dir + "/" + name; };
  ASSERT_TRUE(Strip(8, 16, 1).ConvertToImage().SaveFile(path("strip.png"),
                                                        wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(Strip(8, 32, 2).ConvertToImage().SaveFile(path("strip@2x.png"),
                                                        wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(Strip(6, 16, 1, wxHORIZONTAL)
                  .ConvertToImage()
                  .SaveFile(path("wide.png"), wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(Strip(4, 16, 1).ConvertToImage().SaveFile(path("strip.bmp"),
                                                        wxBITMAP_TYPE_BMP));
  ASSERT_TRUE(wxImage(1, 16385).SaveFile(path("long.png"), wxBITMAP_TYPE_PNG));
  {
    // The first half of a real PNG file.
    wxFFileInputStream in(path("strip.png"));
    std::vector<char> bytes(in.GetLength() / 2);
    in.Read(bytes.data(), bytes.size());
    wxFFileOutputStream out(path("cut.png"));
    out.Write(bytes.data(), bytes.size());
  }
  wxString error;
  auto art = KnobFilmstripArt::FromFile(path("strip.png"), 8, &error);
  ASSERT_TRUE(art) << error;
  EXPECT_EQ(art->GetFrameCount(), 8);
  EXPECT_EQ(art->GetBestSize(KnobPaint()), wxSize(16, 16));
  EXPECT_TRUE(KnobFilmstripArt::FromFile(path("wide.png"), 6, &error)) << error;
  struct Bad {
    const char* file;
    int frames;
    const char* says;
  };
  for (const Bad& b : std::vector<Bad>{{"missing.png", 8, "no such file"},
                                       {"cut.png", 8, "cannot be read"},
                                       {"strip.bmp", 4, "not a PNG"},
                                       {"strip.png", 0, "below 1"},
                                       {"strip.png", -3, "below 1"},
                                       {"strip.png", 5, "do not divide"},
                                       {"strip.png", 16, "not square"},
                                       {"long.png", 1, "beyond 16384"}}) {
    SCOPED_TRACE(b.file);
    error.clear();
    EXPECT_FALSE(KnobFilmstripArt::FromFile(path(b.file), b.frames, &error));
    EXPECT_NE(error.find(b.says), wxString::npos) << error;
  }
  wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

// Sizes come from the PNG's header: a file refused for its size costs no
// more than reading the header, however many pixels it says it holds, and
// damage after the header is a clear refusal too.
TEST(KnobFilmstripFile, SizesAreReadFromThePngHeaderBeforeAnyPixel) {
  const wxString dir = wxFileName::CreateTempFileName("knob-huge");
  wxRemoveFile(dir);
  ASSERT_TRUE(wxFileName::Mkdir(dir));
  const auto path = [&](const std::string& name) { return dir + "/" + name; };
  const auto write = [&](const std::string& name, const std::string& bytes) {
    wxFFile out(path(name), "wb");
    ASSERT_TRUE(out.IsOpened());
    ASSERT_EQ(out.Write(bytes.data(), bytes.size()), bytes.size());
  };
  struct Case {
    std::string file;
    std::string bytes;
    int frames;
    const char* says;
  };
  const std::vector<Case> cases = {
      // 16385 rows of one colour: about 100 KB on disc, 800 MB decoded.
      {"huge.png", test_png::Png(16385, 16385, 16385), 1, "beyond 16384"},
      {"tall.png", test_png::Png(1, 16385, 16385), 1, "beyond 16384"},
      {"wide.png", test_png::Png(16385, 1, 1), 1, "beyond 16384"},
      // A header that promises 65535 x 65535 over one row of data.
      {"vast.png", test_png::Png(65535, 65535, 1), 1, "beyond 16384"},
      {"empty.png", test_png::Png(0, 0, 0), 1, "0 x 0"},
      {"header.png", test_png::Png(16, 128, 0, true), 8, "cannot be read"},
      // A header of 16 x 128 over 8 rows.
      {"lying.png", test_png::Png(16, 128, 8), 8, "cannot be read"},
      // Cut by the header, as a lying size cannot be.
      {"uneven.png", test_png::Png(16, 16384, 1), 3, "do not divide"}};
  for (const Case& c : cases) write(c.file, c.bytes);
  write("strip.png", test_png::Png(16, 128, 128));
  wxString error;
  auto good = KnobFilmstripArt::FromFile(path("strip.png"), 8, &error);
  ASSERT_TRUE(good) << "the writer's own PNG reads: " << error;
  EXPECT_EQ(good->GetBestSize(KnobPaint()), wxSize(16, 16));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_LT(c.bytes.size(), 300000u) << "a small file";
    error.clear();
    gui_test::ResetPeakResident();
    const long before = gui_test::PeakResidentKiB();
    EXPECT_FALSE(KnobFilmstripArt::FromFile(path(c.file), c.frames, &error));
    const long peak = gui_test::PeakResidentKiB();
    EXPECT_NE(error.find(c.says), wxString::npos) << error;
    if (before > 0) {
      EXPECT_LT(peak - before, 4096) << "KiB grown while refusing it";
    }
  }
  // A strip whose 2x sibling lies about its size: the sibling is refused
  // from its header, the 1x strip alone is no reason to decode it.
  write("two.png", test_png::Png(16, 128, 128));
  write("two@2x.png", test_png::Png(16385, 16385, 16385));
  gui_test::ResetPeakResident();
  const long before = gui_test::PeakResidentKiB();
  EXPECT_FALSE(KnobFilmstripArt::FromFile(path("two.png"), 8, &error));
  if (before > 0) {
    EXPECT_LT(gui_test::PeakResidentKiB() - before, 4096);
  }
  EXPECT_NE(error.find("two@2x.png"), wxString::npos) << error;
  wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
}

}  // namespace
