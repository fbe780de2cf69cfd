// The knob's drawing: the exact calls on a recording DC, and the pixels of
// a real window on the X server.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>

#include <cmath>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"
#include "recording_dc.h"

namespace {

using gui_test::Ink;
using gui_test::InkNear;

using Lines = std::vector<std::vector<int>>;

Lines Ticks(int cx, int cy, int radius) {
  Lines lines;
  knob_geometry::ComputeScale(lines, cx, cy, radius, 10);
  return lines;
}

std::string Ellipse(int x, int y, int w, int h) {
  return "ellipse " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(w) + " " + std::to_string(h);
}

TEST(KnobDrawing, CircleThenTicksInOrderThenDotWithNothingSet) {
  const Lines lines = Ticks(84, 84, 60);
  ASSERT_EQ(lines.size(), 11u);
  struct Case {
    const char* name;
    double angle;
    std::string dot;
  };
  for (const Case& c : std::vector<Case>{
           {"min_angle", knob_geometry::kMinAngle, Ellipse(54, 119, 12, 12)},
           {"max_angle", knob_geometry::kMaxAngle, Ellipse(102, 119, 12, 12)},
           {"pi", M_PI, Ellipse(78, 30, 12, 12)},
           {"pi/2", M_PI / 2, Ellipse(30, 78, 12, 12)},
           {"3pi/2", 3 * M_PI / 2, Ellipse(126, 77, 12, 12)}}) {
    RecordingDC dc;
    DrawKnob(dc, 84, 84, 60, c.angle, lines);
    std::vector<std::string> expected{Ellipse(24, 24, 120, 120)};
    for (const auto& l : lines)
      expected.push_back("line " + std::to_string(l[0]) + " " +
                         std::to_string(l[1]) + " " + std::to_string(l[2]) +
                         " " + std::to_string(l[3]));
    expected.push_back(c.dot);
    EXPECT_EQ(dc.calls(), expected) << c.name;
  }
}

TEST(KnobDrawing, WithoutTicksOnlyTheCircleAndTheDot) {
  RecordingDC dc;
  DrawKnob(dc, 84, 84, 60, knob_geometry::kMinAngle, {});
  EXPECT_EQ(dc.calls(), (std::vector<std::string>{Ellipse(24, 24, 120, 120),
                                                  Ellipse(54, 119, 12, 12)}));
}

TEST(KnobDrawing, DotRadiusIsATenthOfTheRadiusTruncated) {
  for (const auto& [radius, d] : std::vector<std::pair<int, int>>{
           {10, 1}, {19, 1}, {20, 2}, {60, 6}, {9, 0}, {5, 0}, {0, 0}}) {
    const knob_geometry::Box box =
        knob_geometry::IndicatorBox(84, 84, radius, M_PI);
    EXPECT_EQ(box.width, 2 * d) << radius;
    EXPECT_EQ(box.height, 2 * d) << radius;
  }
}

TEST(KnobDrawing, DotStaysInsideTheCircleAtEveryAngle) {
  // From radius 11 on wholly inside; at 10 within the outline's pixel.
  for (int radius : {10, 11, 12, 20, 60, 997}) {
    const double slack = radius == 10 ? 0.22 : 0.0;
    for (int i = 0; i <= 3600; ++i) {
      const double a =
          knob_geometry::kMinAngle +
          i * (knob_geometry::kMaxAngle - knob_geometry::kMinAngle) / 3600;
      const knob_geometry::Box b = knob_geometry::IndicatorBox(0, 0, radius, a);
      const double cx = b.x + b.width / 2.0, cy = b.y + b.height / 2.0;
      ASSERT_LE(std::hypot(cx, cy) + b.width / 2.0, radius + slack + 1e-9)
          << "radius " << radius << " angle " << a;
    }
  }
}

// The disc and the focus ring on a DC whose logical coordinates are not its
// pixels: a user scale, or a device origin far from the drawing. On a
// 100 x 100 bitmap cleared black, a knob of radius 450 drawn with a white
// brush fills the disc's pixels, and its focus ring crosses the bitmap.
TEST(KnobDrawing, DiscAndFocusRingShowOnAScaledOrMovedDC) {
  struct Case {
    const char* name;
    double scale;
    wxPoint origin;  // the device origin
    wxPoint disc;    // the disc's centre, logical
    int spread;      // device pixels between the disc's samples
    wxPoint ring;    // the focus ring's centre, logical
  };
  const Case cases[] = {
      // The disc stands 45 pixels wide around (50, 50), the ring 47 out.
      {"user scale 0.1", 0.1, {0, 0}, {500, 500}, 12, {500, 500}},
      // The disc covers the bitmap; the ring passes through its middle.
      {"device origin at -3000, -3000",
       1,
       {-3000, -3000},
       {3050, 3050},
       22,
       {3050, 3050 + 472}},
  };
  const auto draw = [](const Case& c, wxBitmap& bitmap, auto paint) {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetUserScale(c.scale, c.scale);
    dc.SetDeviceOrigin(c.origin.x, c.origin.y);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    paint(dc);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxBitmap bitmap(100, 100, 24);
    draw(c, bitmap, [&](wxDC& dc) {
      DrawKnob(dc, c.disc.x, c.disc.y, 450, knob_geometry::kMinAngle, {});
    });
    wxImage image = bitmap.ConvertToImage();
    const int mx = static_cast<int>(c.disc.x * c.scale) + c.origin.x;
    const int my = static_cast<int>(c.disc.y * c.scale) + c.origin.y;
    int white = 0;
    for (int i = -2; i <= 2; ++i)
      for (int j = -2; j <= 2; ++j)
        white += image.GetRed(mx + i * c.spread, my + j * c.spread) > 200;
    EXPECT_EQ(white, 25) << "of 25 points in the disc";

    draw(c, bitmap,
         [&](wxDC& dc) { DrawFocusRing(dc, c.ring.x, c.ring.y, 450, *wxRED); });
    image = bitmap.ConvertToImage();
    int red = 0;
    for (int x = 0; x < 100; ++x)
      for (int y = 0; y < 100; ++y)
        red += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60;
    EXPECT_GT(red, 60) << "pixels of the ring";
  }
}

// A shown knob of 168 x 168 with radius 60 and its centre at (84, 84).
class KnobPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "pixels", wxPoint(0, 0),
                        wxSize(300, 300));
    auto* panel = new wxPanel(frame);
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, 0, 100, 60, wxPoint(0, 0),
                             wxSize(168, 168), wxBORDER_NONE));
    frame->Show();
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    gui_test::Pump(200);
  }
  void TearDown() override {
    frame->Destroy();
    gui_test::DeliverQueued();
  }

  wxImage Grab() {
    wxBitmap bitmap(168, 168, 24);
    wxMemoryDC memory(bitmap);
    wxClientDC client(knob);
    memory.Blit(0, 0, 168, 168, &client, 0, 0);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
  }
  static bool White(const wxImage& image, int x, int y) {
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
           image.GetBlue(x, y) == 255;
  }
  // The dark pixels strictly inside the disc, away from its outline.
  static std::vector<wxPoint> InkInsideDisc(const wxImage& image) {
    std::vector<wxPoint> ink;
    for (int y = 0; y < 168; ++y)
      for (int x = 0; x < 168; ++x)
        if (std::hypot(x - 84, y - 84) < 57 && Ink(image, x, y))
          ink.emplace_back(x, y);
    return ink;
  }

  wxFrame* frame = nullptr;
  Knob* knob = nullptr;
};

TEST_F(KnobPixels, WhiteDiscBlackOutlineTicksAndDot) {
  const wxImage image = Grab();
  ASSERT_TRUE(image.IsOk());
  EXPECT_TRUE(White(image, 84, 84));
  EXPECT_TRUE(White(image, 84, 40));
  EXPECT_TRUE(White(image, 120, 84));
  // Outline: ink on the circle at the four compass points and between.
  for (int deg = 0; deg < 360; deg += 15) {
    const double a = deg * M_PI / 180;
    EXPECT_TRUE(InkNear(image, static_cast<int>(84 - 60 * std::sin(a)),
                        static_cast<int>(84 + 60 * std::cos(a))))
        << "outline at " << deg;
  }
  // Each tick where the table puts it, nothing halfway between two ticks,
  // and nothing in the gap at the bottom.
  const Lines& ticks = knob->GetScaleLines();
  for (size_t i = 0; i < ticks.size(); ++i) {
    const auto& t = ticks[i];
    EXPECT_TRUE(InkNear(image, (t[0] + t[2]) / 2, (t[1] + t[3]) / 2))
        << "tick " << i;
    EXPECT_TRUE(InkNear(image, t[0], t[1])) << "tick " << i << " inner end";
  }
  for (int i = 0; i < 11; ++i) {
    const double a = knob_geometry::kMinAngle + (i + 0.5) * M_PI / 6;
    for (double r = 64; r <= 83; r += 1) {
      const int x = static_cast<int>(84 - r * std::sin(a));
      const int y = static_cast<int>(84 + r * std::cos(a));
      EXPECT_FALSE(Ink(image, x, y)) << "ink between ticks " << i << " and "
                                     << i + 1 << " at " << x << "," << y;
    }
  }
  // The dot: box (54, 119, 12, 12), outlined, white inside, and the only
  // ink within the disc.
  EXPECT_TRUE(White(image, 60, 125));
  EXPECT_TRUE(InkNear(image, 54, 125));
  EXPECT_TRUE(InkNear(image, 66, 125));
  EXPECT_TRUE(InkNear(image, 60, 119));
  EXPECT_TRUE(InkNear(image, 60, 131));
  for (const wxPoint& p : InkInsideDisc(image))
    EXPECT_TRUE(p.x >= 53 && p.x <= 67 && p.y >= 118 && p.y <= 132)
        << "stray ink at " << p.x << "," << p.y;
}

TEST_F(KnobPixels, RepaintWithoutEraseShowsExactlyOneDot) {
  // Turn the knob by a quarter and an eighth turn: press at the bottom, then
  // move to the left of the centre (angle 30 + 90 = 120 degrees).
  using gui_test::SendMouse;
  SendMouse(knob, wxEVT_LEFT_DOWN, 84, 144);
  const int paints = gui_test::PaintCount(knob);
  SendMouse(knob, wxEVT_MOTION, 24, 84);
  SendMouse(knob, wxEVT_LEFT_UP, 24, 84);
  ASSERT_GT(gui_test::PaintCount(knob), paints) << "repainted at once";
  const knob_geometry::Box box =
      knob_geometry::IndicatorBox(84, 84, 60, knob->GetAngle());
  const wxImage image = Grab();
  // The old dot is covered by the disc.
  EXPECT_TRUE(White(image, 54, 125));
  EXPECT_TRUE(White(image, 60, 131));
  const std::vector<wxPoint> ink = InkInsideDisc(image);
  EXPECT_FALSE(ink.empty());
  for (const wxPoint& p : ink)
    EXPECT_TRUE(p.x >= box.x - 1 && p.x <= box.x + box.width + 1 &&
                p.y >= box.y - 1 && p.y <= box.y + box.height + 1)
        << "ink outside the new dot at " << p.x << "," << p.y;
}

}  // namespace

namespace {

// A pixel of the 3 x 3 block around (x, y) that `is` accepts.
template <typename Pred>
bool Near(const wxImage& image, int x, int y, Pred is) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (is(image.GetRed(x + dx, y + dy), image.GetGreen(x + dx, y + dy),
             image.GetBlue(x + dx, y + dy)))
        return true;
  return false;
}
bool Reddish(int r, int g, int b) { return r > 150 && g < 100 && b < 100; }
bool Blueish(int r, int g, int b) { return b > 150 && r < 100 && g < 100; }
bool Dark(int r, int g, int b) { return r < 90 && g < 90 && b < 90; }

TEST_F(KnobPixels, ColoursWhereTheyAreSetAndTheDefaultLookWithout) {
  knob->SetForegroundColour(*wxRED);
  knob->SetDiscColour(*wxBLUE);
  gui_test::Pump(150);
  wxImage image = Grab();
  // Outline, top tick and the dot's outline red; disc and dot filled blue.
  EXPECT_TRUE(Near(image, 84, 24, Reddish)) << "outline";
  EXPECT_TRUE(Near(image, 84, 10, Reddish)) << "top tick";
  EXPECT_TRUE(Near(image, 54, 125, Reddish)) << "dot outline";
  EXPECT_TRUE(Blueish(image.GetRed(84, 84), image.GetGreen(84, 84),
                      image.GetBlue(84, 84)))
      << "disc";
  EXPECT_TRUE(Blueish(image.GetRed(60, 125), image.GetGreen(60, 125),
                      image.GetBlue(60, 125)))
      << "dot";
  EXPECT_FALSE(Near(image, 84, 10, Dark)) << "no black ink left";
  // Taken back, the knob looks as it did.
  knob->SetForegroundColour(wxNullColour);
  knob->SetDiscColour(wxNullColour);
  gui_test::Pump(150);
  image = Grab();
  EXPECT_TRUE(Near(image, 84, 10, Dark));
  EXPECT_TRUE(White(image, 84, 84));
  EXPECT_FALSE(Near(image, 84, 24, Reddish));
}

TEST_F(KnobPixels, ADisabledKnobDrawsItsInkInGrey) {
  const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
  knob->Disable();
  gui_test::Pump(150);
  wxImage image = Grab();
  auto greyish = [&](int r, int g, int b) {
    return std::abs(r - grey.Red()) < 40 && std::abs(g - grey.Green()) < 40 &&
           std::abs(b - grey.Blue()) < 40;
  };
  EXPECT_TRUE(Near(image, 84, 10, greyish)) << "top tick";
  EXPECT_TRUE(Near(image, 84, 24, greyish)) << "outline";
  EXPECT_TRUE(White(image, 84, 84)) << "the disc keeps its fill";
  int dark = 0;
  for (int y = 0; y < 168; ++y)
    for (int x = 0; x < 168; ++x)
      dark +=
          Dark(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
  EXPECT_EQ(dark, 0) << "no black ink on a disabled knob";
  knob->Enable();
  gui_test::Pump(150);
  EXPECT_TRUE(Near(Grab(), 84, 10, Dark)) << "enabled again, black again";
}

TEST(KnobSize, AKnobWithoutASizerShowsWhole) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "no sizer", wxPoint(0, 0),
                            wxSize(400, 400));
  auto* panel = new wxPanel(frame);
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 60);
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  gui_test::Pump(150);
  EXPECT_EQ(knob->GetSize(), wxSize(167, 167));
  EXPECT_EQ(knob->GetCentre(), wxPoint(83, 83));
  const wxImage image = gui_test::GrabScreen(knob->GetScreenRect());
  ASSERT_TRUE(image.IsOk());
  // The whole ring: the ends of the top, left, right and lowest ticks.
  for (const auto& tick : knob->GetScaleLines())
    EXPECT_TRUE(Near(image, tick[2], tick[3], Dark))
        << "tick end at " << tick[2] << "," << tick[3];
  EXPECT_TRUE(Near(image, 83, 143, Dark)) << "the bottom of the disc";
  frame->Destroy();
  gui_test::Pump(20);
}

}  // namespace
