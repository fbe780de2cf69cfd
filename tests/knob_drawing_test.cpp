// What the screen shows where programs meet the knob: the label lines
// follow every change of the font, the theme's included; the range's ends
// stand under their own ends of the arc; a change of the ticks leaves no
// stale ones; the value tip stands beside what the art draws, and the
// toolkit's tooltip stays away while it shows; the arc art's track is as
// smooth as its value arc and its focus ring reads against the accent and
// the background.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

// The pixels of `window`'s client area on the screen, in device pixels.
wxImage Pixels(wxWindow* window) {
  const double scale = window->GetContentScaleFactor();
  return gui_test::GrabScreen(
      wxRect(window->ClientToScreen(wxPoint(0, 0)) * scale,
             window->GetClientSize() * scale));
}

wxColour At(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y),
                  image.GetBlue(x, y));
}

// How far the edges of a band of colour `ink` on `back`, between distances
// `inner` and `outer` from `centre` (logical pixels) and between knob
// angles `from` and `to`, stand from a perfectly smoothed edge: the mean
// difference, over the pixels the edges cross, between the share of `ink`
// each pixel shows and the share of it the band covers. About 0.05 for
// an antialiased edge, 0.25 and more for a stepped one.
double EdgeError(const wxImage& image, double scale, const wxPoint& centre,
                 double inner, double outer, double from, double to,
                 const wxColour& ink, const wxColour& back) {
  const double dr = ink.Red() - back.Red();
  const double dg = ink.Green() - back.Green();
  const double db = ink.Blue() - back.Blue();
  const double norm = dr * dr + dg * dg + db * db;
  double sum = 0;
  int n = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const double px = (x + 0.5) / scale - centre.x;
      const double py = (y + 0.5) / scale - centre.y;
      const double d = std::hypot(px, py);
      const double a = std::atan2(-px, py) + (px > 0 ? 2 * M_PI : 0);
      if (a < from || a > to) continue;
      for (double edge : {inner, outer}) {
        if (std::abs(d - edge) * scale > 1.5) continue;
        // Inside the band grows towards the middle of the band.
        const double into = edge == outer ? edge - d : d - edge;
        const double cover = std::clamp(into * scale + 0.5, 0.0, 1.0);
        const wxColour c = At(image, x, y);
        const double share =
            ((c.Red() - back.Red()) * dr + (c.Green() - back.Green()) * dg +
             (c.Blue() - back.Blue()) * db) /
            norm;
        sum += std::abs(std::clamp(share, 0.0, 1.0) - cover);
        ++n;
      }
    }
  return n ? sum / n : 1;
}

constexpr double kDeg = M_PI / 180;

using gui_test::Differences;

class KnobScreenFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "drawing", wxPoint(0, 0),
                        wxSize(600, 420));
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
  // A knob of `radius` at (x, y) in a window of `size` (its best size
  // unless given), shown and painted.
  Knob* Make(int radius = 60, long style = 0, wxSize size = wxDefaultSize,
             int x = 0, int y = 0) {
    auto* knob = new Knob;
    knob->Create(panel, wxID_ANY, 0, 0, 100, radius, wxPoint(x, y), size,
                 style | wxBORDER_NONE);
    Paint(knob);
    return knob;
  }
  static void Settle() { gui_test::Pump(150); }
  static void Paint(Knob* knob) {
    gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; });
    Settle();
  }
  // A whole repaint, and what it shows.
  static wxImage Whole(Knob* knob) {
    knob->Refresh();
    knob->Update();
    Settle();
    return Pixels(knob);
  }

  wxUIActionSimulator sim;
  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

// The rows of `image` between `top` and `bottom` that hold dark ink, as
// bands of consecutive rows: {first, last} each.
std::vector<std::pair<int, int>> InkBands(const wxImage& image, int top,
                                          int bottom) {
  std::vector<std::pair<int, int>> bands;
  for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y) {
    bool ink = false;
    for (int x = 0; x < image.GetWidth() && !ink; ++x)
      ink = gui_test::Ink(image, x, y);
    if (!ink) continue;
    if (!bands.empty() && bands.back().second == y - 1)
      bands.back().second = y;
    else
      bands.push_back({y, y});
  }
  return bands;
}

// How many columns of `image` between `left` and `right` hold dark ink in
// rows `top` to `bottom`.
int InkColumns(const wxImage& image, int left, int right, int top, int bottom) {
  int n = 0;
  for (int x = std::max(0, left); x < std::min(right, image.GetWidth()); ++x)
    for (int y = std::max(0, top); y < std::min(bottom, image.GetHeight()); ++y)
      if (gui_test::Ink(image, x, y)) {
        ++n;
        break;
      }
  return n;
}

// The label and the value lines of a knob sized by a sizer, read off the
// screen: two bands of text under the disc, apart, the last one whole.
::testing::AssertionResult TwoWholeLines(Knob* knob) {
  const KnobPaint paint = knob->GetPaint();
  if (paint.line_height != knob->GetCharHeight())
    return ::testing::AssertionFailure()
           << "lines of " << paint.line_height << " pixels in a font of "
           << knob->GetCharHeight();
  const int side = knob_geometry::BestSide(knob->GetKnobRadius());
  const wxSize best = knob->GetBestSize();
  if (best.y < side + 2 * knob->GetCharHeight())
    return ::testing::AssertionFailure() << "a best height of " << best.y;
  if (knob->GetSize() != best)
    return ::testing::AssertionFailure()
           << "the sizer gave " << knob->GetSize().x << "x" << knob->GetSize().y
           << " for a best size of " << best.x << "x" << best.y;
  const wxImage shown = Pixels(knob);
  const double scale = knob->GetContentScaleFactor();
  const int top = static_cast<int>((paint.centre.y + side - side / 2) * scale);
  const auto bands = InkBands(shown, top, shown.GetHeight());
  if (bands.size() != 2)
    return ::testing::AssertionFailure()
           << bands.size() << " bands of text under the disc";
  if (bands.back().second >= shown.GetHeight() - 1)
    return ::testing::AssertionFailure() << "the last line is cut off";
  return ::testing::AssertionSuccess();
}

TEST_F(KnobScreenFaults, TheLabelLinesFollowEveryChangeOfTheFont) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 40,
                        KNOB_LABEL | KNOB_VALUE_LABEL | wxBORDER_NONE);
  knob->SetLabel("Volume");
  sizer->Add(knob);
  panel->SetSize(frame->GetClientSize());
  panel->Layout();
  Paint(knob);
  EXPECT_TRUE(TwoWholeLines(knob)) << "at the start";
  // The theme's font, changed while the program runs.
  std::string before;
  if (gui_test::SwitchFont("Sans 20", &before)) {
    const int small = knob->GetPaint().line_height;
    ASSERT_TRUE(gui_test::WaitFor(
        [&] { return knob->GetCharHeight() > small + 5; }, 2000));
    Settle();
    EXPECT_TRUE(TwoWholeLines(knob)) << "after the theme's font grew";
    gui_test::SwitchFont(before.c_str());
    ASSERT_TRUE(gui_test::WaitFor(
        [&] { return knob->GetCharHeight() == small; }, 2000));
    Settle();
    EXPECT_TRUE(TwoWholeLines(knob)) << "after it came back";
  }
  // A font set while no label shows, then the labels again.
  knob->SetWindowStyleFlag(wxBORDER_NONE);
  knob->SetFont(wxFontInfo(20).Family(wxFONTFAMILY_SWISS));
  knob->SetWindowStyleFlag(KNOB_LABEL | KNOB_VALUE_LABEL | wxBORDER_NONE);
  Settle();
  EXPECT_TRUE(TwoWholeLines(knob)) << "a font set while the labels were off";
  // The smallest and a huge font: lines of their own height, a best size
  // that holds them.
  for (int points : {1, 200}) {
    SCOPED_TRACE(points);
    knob->SetFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS));
    const KnobPaint paint = knob->GetPaint();
    EXPECT_EQ(paint.line_height, knob->GetCharHeight());
    EXPECT_GE(knob->GetBestSize().y,
              knob_geometry::BestSide(40) + 2 * knob->GetCharHeight());
    Settle();
  }
  knob->SetFont(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
  Settle();
  EXPECT_TRUE(TwoWholeLines(knob)) << "back to a usual font";
}

// The range's ends stand below their own ends of the arc: a narrow minimum
// and a wide maximum tell which is where.
TEST_F(KnobScreenFaults, EachEndOfTheRangeStandsBelowItsEndOfTheArc) {
  struct Case {
    const char* what;
    double min_angle, max_angle;
    bool max_on_the_left;
  };
  const Case cases[] = {
      {"the usual sweep", M_PI / 6, 11 * M_PI / 6, false},
      {"a sweep whose minimum stands right", -5 * M_PI / 6, 5 * M_PI / 6, true},
      {"a 270-degree sweep", M_PI / 4, 7 * M_PI / 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100000, 40, wxPoint(0, 0),
                             wxDefaultSize,
                             KNOB_MIN_MAX_LABELS | wxBORDER_NONE));
    ASSERT_TRUE(knob->SetArc(c.min_angle, c.max_angle));
    knob->SetSize(knob->GetBestSize());
    Paint(knob);
    const wxImage shown = Whole(knob);
    const KnobPaint paint = knob->GetPaint();
    const int side = knob_geometry::BestSide(40);
    const double scale = knob->GetContentScaleFactor();
    const int top =
        static_cast<int>((paint.centre.y + side - side / 2) * scale);
    const int middle = static_cast<int>(paint.centre.x * scale);
    const int left = InkColumns(shown, 0, middle, top, shown.GetHeight());
    const int right =
        InkColumns(shown, middle, shown.GetWidth(), top, shown.GetHeight());
    // "0" is a few columns wide, "100000" several times as many.
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    if (c.max_on_the_left)
      EXPECT_GT(left, 2 * right) << left << " columns left, " << right;
    else
      EXPECT_GT(right, 2 * left) << left << " columns left, " << right;
    knob->Destroy();
  }
}

// A change of the ticks repaints them: no old tick stays on the screen,
// and the next partial repaint leaves what a whole one paints.
TEST_F(KnobScreenFaults, AChangeOfTheTicksLeavesNoOldOnes) {
  for (int radius : {10, 60}) {
    SCOPED_TRACE(radius);
    Knob* knob = Make(radius);
    for (int n : {3, 7, 2}) {
      SCOPED_TRACE(n);
      knob->SetScaleDivision(n);
      Settle();
      const wxImage after = Pixels(knob);
      EXPECT_EQ(Differences(after, Whole(knob)), 0) << "the new ticks show";
      knob->SetScaleDivision(n + 2);
      knob->ChangeValue(n * 10);  // a partial repaint of the dot's columns
      Settle();
      const wxImage partial = Pixels(knob);
      EXPECT_EQ(Differences(partial, Whole(knob)), 0)
          << "after a partial repaint";
    }
    // A division refused, or the one it has, asks for no paint.
    const int paints = gui_test::PaintCount(knob);
    knob->SetScaleDivision(1);
    knob->SetScaleDivision(knob->GetScaleDivision());
    knob->UpdateScale();
    Settle();
    EXPECT_EQ(gui_test::PaintCount(knob), paints);
    knob->Destroy();
  }
}

// A strip of `frames` square frames of `side` pixels, each one solid colour.
wxBitmap Strip(int frames, int side) {
  wxImage image(side, side * frames);
  for (int f = 0; f < frames; ++f)
    image.SetRGB(wxRect(0, f * side, side, side),
                 static_cast<unsigned char>(f * 255 / (frames - 1)), 60, 90);
  return wxBitmap(image);
}

// The value tip, shown by a real key, stands beside what the art draws and
// covers none of it on the screen.
TEST_F(KnobScreenFaults, TheValueTipStandsBesideWhatTheArtDraws) {
  struct Case {
    const char* what;
    KnobArt* art;
    wxSize size;
    // What the art draws, in the knob's window.
    std::function<wxRect(const KnobPaint&)> drawn;
  };
  const auto around = [](const KnobPaint& p, int reach) {
    return wxRect(p.centre.x - reach, p.centre.y - reach, 2 * reach, 2 * reach);
  };
  const Case cases[] = {
      {"a filmstrip of 240-pixel frames on a radius of 40",
       new KnobFilmstripArt(Strip(5, 240), 5), wxSize(240, 240),
       [&](const KnobPaint& p) { return around(p, 120); }},
      {"the classic knob: the disc and its ticks", new KnobClassicArt,
       wxDefaultSize, [&](const KnobPaint& p) { return around(p, 54); }},
      {"the arc: its ring and focus ring", new KnobArcArt, wxDefaultSize,
       [&](const KnobPaint& p) { return around(p, 43); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 40, wxPoint(0, 0),
                             wxDefaultSize, wxBORDER_NONE));
    knob->SetArtProvider(c.art);
    knob->SetSize(c.size == wxDefaultSize ? knob->GetBestSize() : c.size);
    knob->EnableKeyboard();
    knob->EnableValueTip();
    Paint(knob);
    knob->SetFocus();
    gui_test::Pump(100);
    sim.Char(WXK_UP);
    wxWindow* tip = nullptr;
    ASSERT_TRUE(gui_test::WaitFor([&] {
      for (wxWindow* child : knob->GetChildren())
        if (child->IsTopLevel() && child->IsShown()) tip = child;
      return tip != nullptr;
    }));
    Settle();
    const wxRect drawn = c.drawn(knob->GetPaint());
    const wxRect on_screen(knob->ClientToScreen(drawn.GetPosition()),
                           drawn.GetSize());
    EXPECT_FALSE(tip->GetScreenRect().Intersects(on_screen))
        << "the tip at " << tip->GetScreenPosition().x << ","
        << tip->GetScreenPosition().y;
    // What the screen shows of the art with the tip and without it.
    const double scale = knob->GetContentScaleFactor();
    const wxRect device(drawn.GetPosition() * scale, drawn.GetSize() * scale);
    const wxImage with_tip = Pixels(knob).GetSubImage(device);
    knob->EnableValueTip(false);
    ASSERT_TRUE(gui_test::WaitFor([&] { return !tip->IsShown(); }));
    Settle();
    const wxImage without = Pixels(knob).GetSubImage(device);
    EXPECT_EQ(Differences(with_tip, without), 0) << "the tip covers the art";
    knob->Destroy();
  }
}

// The toolkit's tooltip stays away during a drag, while the value tip
// shows, and comes back afterwards.
TEST_F(KnobScreenFaults, TheToolkitsTooltipWaitsForTheDragToEnd) {
  Knob* knob = Make(60, 0, wxSize(168, 168), 100, 60);
  knob->SetToolTip("Volume");
  knob->EnableValueTip();
  const wxPoint c = knob->ClientToScreen(knob->GetCentre());
  // Resting over the knob shows the tooltip: the toolkit's own.
  sim.MouseMove(c.x, c.y + 30);
  ASSERT_TRUE(gui_test::WaitFor(gui_test::ToolTipShown, 4000))
      << "no tooltip at rest";
  // Away, and a drag: no tooltip while it lasts, though the pointer rests.
  sim.MouseMove(c.x + 300, c.y + 200);
  ASSERT_TRUE(gui_test::WaitFor([] { return !gui_test::ToolTipShown(); }));
  sim.MouseMove(c.x, c.y + 30);
  gui_test::Pump(100);
  sim.MouseDown();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->IsDragging(); }));
  for (const wxPoint& p : {wxPoint(-30, 0), wxPoint(-20, -20)}) {
    sim.MouseMove(c.x + p.x, c.y + p.y);
    gui_test::Pump(60);
  }
  EXPECT_FALSE(gui_test::WaitFor(gui_test::ToolTipShown, 2500))
      << "a tooltip during the drag";
#ifdef __WXGTK__
  // GTK's tooltip is taken away while wx keeps its text.
  EXPECT_EQ(knob->GetToolTipText(), "Volume");
#else
  // Elsewhere the text is what keeps the tooltip away.
  EXPECT_EQ(knob->GetToolTipText(), "");
#endif
  sim.MouseUp();
  ASSERT_TRUE(gui_test::WaitFor([&] { return !knob->IsDragging(); }));
  // Afterwards, resting over the knob shows it again.
  sim.MouseMove(c.x + 5, c.y + 30);
  EXPECT_TRUE(gui_test::WaitFor(gui_test::ToolTipShown, 4000))
      << "the tooltip did not come back";
  EXPECT_EQ(knob->GetToolTipText(), "Volume");
}

// The arc art's focus ring stands 3:1 from the value arc beside it and
// from the background, read off the screen (in the light theme, and in
// the dark and the high-contrast ones through their own CTest entries).
TEST_F(KnobScreenFaults, TheArcArtsFocusRingReadsAgainstTheAccent) {
  Knob* knob = Make(60, 0, wxSize(168, 168));
  knob->SetArtProvider(new KnobArcArt);
  knob->EnableKeyboard();
  knob->ChangeValue(100);  // the value arc along all of the ring
  knob->SetFocus();
  ASSERT_TRUE(gui_test::WaitFor([&] { return knob->HasFocus(); }));
  const wxImage shown = Whole(knob);
  // For a reviewer's eyes: the picture read, where KNOB_SHOTS names a folder.
  if (const char* shots = std::getenv("KNOB_SHOTS"))
    shown.SaveFile(wxString::Format("%s/arc-focus-%s.png", shots,
                                    KnobArt::IsDarkTheme() ? "dark" : "light"),
                   wxBITMAP_TYPE_PNG);
  const double scale = knob->GetContentScaleFactor();
  const wxPoint c = knob->GetCentre();
  const auto at = [&](double r, double a) {
    return At(shown, static_cast<int>((c.x - r * std::sin(a)) * scale),
              static_cast<int>((c.y + r * std::cos(a)) * scale));
  };
  for (int d : {90, 180, 270}) {
    SCOPED_TRACE(d);
    const double a = d * kDeg;
    const wxColour accent = at(54, a);  // the middle of the ring
    const wxColour back = at(80, a);
    const wxColour ring = at(63, a);  // 1.05 radii
    EXPECT_GE(KnobArt::Contrast(ring, accent), 3)
        << ring.GetAsString().ToStdString() << " beside "
        << accent.GetAsString().ToStdString();
    EXPECT_GE(KnobArt::Contrast(ring, back), 3)
        << ring.GetAsString().ToStdString() << " on "
        << back.GetAsString().ToStdString();
  }
}

// The track, drawn once into a kept picture, has edges as smooth as a
// perfectly antialiased circle's, in every colour.
TEST_F(KnobScreenFaults, TheArcArtsTrackHasSmoothEdges) {
#ifndef __WXGTK__
  // GDI draws the track and the value arc alike, without antialiasing.
  GTEST_SKIP() << "antialiasing is cairo's";
#endif
  Knob* knob = Make(60, 0, wxSize(168, 168));
  knob->SetArtProvider(new KnobArcArt);
  for (const wxColour& accent : {wxColour(), wxColour(0, 90, 200)}) {
    knob->SetAccentColour(accent);
    knob->ChangeValue(40);  // the value arc from 30 to 150 degrees
    const wxImage shown = Whole(knob);
    if (const char* shots = std::getenv("KNOB_SHOTS"))
      shown.SaveFile(wxString::Format("%s/arc-track-%s-%s.png", shots,
                                      KnobArt::IsDarkTheme() ? "dark" : "light",
                                      accent.IsOk() ? "blue" : "system"),
                     wxBITMAP_TYPE_PNG);
    const KnobPaint paint = knob->GetPaint();
    const wxColour track = KnobArcArt::ColoursFor(paint).track;
    const int r = paint.radius;
    const double error =
        EdgeError(shown, knob->GetContentScaleFactor(), paint.centre, r - 12, r,
                  195 * kDeg, 315 * kDeg, track, paint.background);
    EXPECT_LT(error, 0.04) << track.GetAsString().ToStdString();
  }
}

}  // namespace
