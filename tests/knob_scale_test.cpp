// Scale numbers read off the screen: each text stands where the indicator
// shows its value, through the map and the sweep, outside the ticks or the
// ring and clear of the others; the best size holds them; they follow the
// font, the format, the map and the sweep; partial repaints leave what a
// whole repaint leaves; bad input leaves a sound knob.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

constexpr double kDeg = M_PI / 180;

// The pixels of `window`'s client area on the screen, in device pixels.
wxImage Pixels(wxWindow* window) {
  const double scale = window->GetContentScaleFactor();
  return gui_test::GrabScreen(
      wxRect(window->ClientToScreen(wxPoint(0, 0)) * scale,
             window->GetClientSize() * scale));
}

int Differences(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight() + 1;
  int n = 0;
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
  return n;
}

// The colour most pixels of `image` show: the window's background.
wxColour Backdrop(const wxImage& image) {
  std::map<unsigned long, int> count;
  const unsigned char* p = image.GetData();
  for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
    ++count[(p[0] << 16) | (p[1] << 8) | p[2]];
  const auto most = std::max_element(
      count.begin(), count.end(),
      [](const auto& a, const auto& b) { return a.second < b.second; });
  return wxColour((most->first >> 16) & 255, (most->first >> 8) & 255,
                  most->first & 255);
}

// The radius of the circle that the art's drawn box encloses: the scale
// numbers stand outside it.
double Reach(Knob* knob) {
  const KnobPaint paint = knob->GetPaint();
  const wxRect drawn = knob->GetArtProvider()->GetDrawnBox(paint);
  return std::min(drawn.width, drawn.height) / 2.0;
}

// Where the indicator stands for `v`, read from the knob itself.
double PointerAngle(Knob* knob, double v) {
  const double was = knob->GetValue();
  knob->ChangeValue(v);
  const double angle = knob->GetAngle();
  knob->ChangeValue(was);
  return angle;
}

// The distance of (x, y) from the ray at knob angle `a` from `c`, and how
// far out along it.
double OffRay(double x, double y, const wxPoint& c, double a) {
  return std::abs((x - c.x) * std::cos(a) + (y - c.y) * std::sin(a));
}
double Along(double x, double y, const wxPoint& c, double a) {
  return -(x - c.x) * std::sin(a) + (y - c.y) * std::cos(a);
}

// What the screen must show of a knob's scale numbers: every piece of ink
// outside the art's circle belongs to one of the texts' boxes; each box
// holds ink, centred on the ray at the angle where the indicator shows its
// value; no two texts' ink meets, and none comes within the circle.
void ExpectLabelsOnScreen(Knob* knob) {
  const KnobPaint paint = knob->GetPaint();
  const wxImage shown = Pixels(knob);
  const double scale = knob->GetContentScaleFactor();
  const wxColour back = Backdrop(shown);
  const double reach = Reach(knob);
  const wxPoint c = paint.centre;
  const auto ink = [&](int x, int y) {
    return std::abs(shown.GetRed(x, y) - back.Red()) +
               std::abs(shown.GetGreen(x, y) - back.Green()) +
               std::abs(shown.GetBlue(x, y) - back.Blue()) >
           120;
  };
  std::vector<wxRect> found(paint.scale_labels.size());
  int strays = 0;
  wxString stray;
  for (int y = 0; y < shown.GetHeight(); ++y)
    for (int x = 0; x < shown.GetWidth(); ++x) {
      if (!ink(x, y)) continue;
      const double lx = (x + 0.5) / scale;
      const double ly = (y + 0.5) / scale;
      // The ticks and the ring, with their pen and its smoothing (a tiny
      // knob's drawn box is whole pixels within its ticks' ends).
      if (std::hypot(lx - c.x, ly - c.y) < reach + 2) continue;
      // Label lines under the square are not scale numbers.
      if (ly >= c.y + KnobArt::LabelSquare(paint) / 2.0 + 1) continue;
      bool in = false;
      for (std::size_t i = 0; i < paint.scale_labels.size(); ++i) {
        const wxRect box = paint.scale_labels[i].box;
        // A glyph's smoothing may reach a pixel or so past its advance.
        if (lx >= box.x - 2 && lx < box.GetRight() + 3 && ly >= box.y - 2 &&
            ly < box.GetBottom() + 3) {
          in = true;
          const wxRect at(static_cast<int>(std::floor(lx)),
                          static_cast<int>(std::floor(ly)), 1, 1);
          found[i] = found[i].IsEmpty() ? at : found[i].Union(at);
        }
      }
      if (!in && strays++ < 5) stray << wxString::Format(" (%g,%g)", lx, ly);
    }
  EXPECT_EQ(strays, 0) << "ink outside every text's box of a knob of "
                       << "radius " << paint.radius << " at " << c.x << ","
                       << c.y << ":" << stray;
  for (std::size_t i = 0; i < paint.scale_labels.size(); ++i) {
    const KnobScaleLabel& l = paint.scale_labels[i];
    SCOPED_TRACE(l.text.utf8_string());
    const double angle = PointerAngle(knob, l.value);
    EXPECT_NEAR(l.angle, angle, 1e-9);
    // The text's box clear of the circle, within the window.
    const double nx = std::clamp<double>(c.x, l.box.x, l.box.GetRight() + 1);
    const double ny = std::clamp<double>(c.y, l.box.y, l.box.GetBottom() + 1);
    EXPECT_GE(std::hypot(nx - c.x, ny - c.y), reach);
    EXPECT_TRUE(paint.rect.Contains(l.box));
    // Its ink, read off the screen, on the value's ray.
    const wxRect& s = found[i];
    if (s.IsEmpty()) {
      ADD_FAILURE() << "no ink in the text's box";
      continue;
    }
    EXPECT_GE(s.width, l.box.width / 3);
    const double mx = s.x + s.width / 2.0;
    const double my = s.y + s.height / 2.0;
    EXPECT_LE(OffRay(mx, my, c, angle), 3.0)
        << "ink at " << mx << "," << my << " for the angle " << angle / kDeg;
    EXPECT_GT(Along(mx, my, c, angle), reach);
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(s.Intersects(found[j]))
          << "meets " << paint.scale_labels[j].text.utf8_string();
  }
}

class KnobScaleLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "scale", wxPoint(0, 0),
                        wxSize(760, 520));
    panel = new wxPanel(frame);
    frame->Show();
    gui_test::Pump(100);
  }
  void TearDown() override {
    frame->Hide();
    frame->Destroy();
    gui_test::Pump(50);
  }
  // A knob of `radius` on `min`..`max`, `setup` applied, at its best size,
  // shown and painted.
  Knob* Make(double min, double max, int radius,
             const std::function<void(Knob*)>& setup, long style = 0) {
    auto* knob = new Knob;
    knob->Create(panel, wxID_ANY, min, min, max, radius, wxPoint(0, 0),
                 wxDefaultSize, style | wxBORDER_NONE);
    setup(knob);
    knob->SetSize(knob->GetBestSize());
    Paint(knob);
    return knob;
  }
  static void Settle() { gui_test::Pump(150); }
  static void Paint(Knob* knob) {
    knob->Refresh();
    knob->Update();
    gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; });
    Settle();
  }
  static wxImage Whole(Knob* knob) {
    knob->Refresh();
    knob->Update();
    Settle();
    return Pixels(knob);
  }
  static void Shoot(Knob* knob, const char* name) {
    // For a reviewer's eyes, where KNOB_SHOTS names a folder.
    if (const char* shots = std::getenv("KNOB_SHOTS"))
      Pixels(knob).SaveFile(
          wxString::Format("%s/scale-%s-%s-x%g.png", shots, name,
                           KnobArt::IsDarkTheme() ? "dark" : "light",
                           knob->GetContentScaleFactor()),
          wxBITMAP_TYPE_PNG);
  }

  wxFrame* frame = nullptr;
  wxPanel* panel = nullptr;
};

struct Look {
  const char* name;
  std::function<KnobArt*()> make;
};
const Look kLooks[] = {
    {"classic", [] { return new KnobClassicArt; }},
    {"arc", [] { return new KnobArcArt; }},
};

TEST_F(KnobScaleLabels, EachNumberStandsWhereThePointerShowsItsValue) {
  struct Case {
    const char* name;
    double min, max;
    int radius;
    std::function<void(Knob*)> setup;
    std::vector<double> values;
    // The part of the arc each value stands at, worked out here.
    std::function<double(double)> part;
  };
  const double decades = std::log(1000.0);
  const Case cases[] = {
      {"linear",
       0,
       100,
       60,
       [](Knob*) {},
       {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
       [](double v) { return v / 100; }},
      {"log",
       20,
       20000,
       70,
       [](Knob* k) { ASSERT_TRUE(k->SetLogarithmic()); },
       {20, 100, 1000, 10000, 20000},
       [=](double v) { return std::log(v / 20) / decades; }},
      {"270 degrees, -60 to 12 dB at -12",
       -60,
       12,
       60,
       [](Knob* k) {
         ASSERT_TRUE(k->SetArc(M_PI / 4, 7 * M_PI / 4));
         ASSERT_TRUE(k->SetMidValue(-12));
       },
       {-60, -36, -24, -12, 0, 12},
       [](double v) {
         // -12 at the top: p^k with (1/2)^k = 48 / 72.
         const double k = std::log(48.0 / 72) / std::log(0.5);
         return std::pow((v + 60) / 72, 1 / k);
       }},
      {"a whole circle from the top",
       0,
       360,
       60,
       [](Knob* k) { ASSERT_TRUE(k->SetArc(M_PI, 3 * M_PI)); },
       {0, 90, 180, 270},
       [](double v) { return v / 360; }},
  };
  for (const Look& look : kLooks)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(look.name) + ", " + c.name);
      Knob* knob = Make(c.min, c.max, c.radius, [&](Knob* k) {
        k->SetArtProvider(look.make());
        c.setup(k);
        ASSERT_TRUE(k->SetScaleLabels(c.values, "%g"));
      });
      const KnobPaint paint = knob->GetPaint();
      // All of them find room here, in the order given.
      ASSERT_EQ(paint.scale_labels.size(), c.values.size());
      for (std::size_t i = 0; i < c.values.size(); ++i) {
        const KnobScaleLabel& l = paint.scale_labels[i];
        EXPECT_EQ(l.value, c.values[i]);
        EXPECT_EQ(l.text, wxString::Format("%g", c.values[i]));
        EXPECT_NEAR(l.angle,
                    paint.min_angle + c.part(c.values[i]) *
                                          (paint.max_angle - paint.min_angle),
                    1e-9)
            << c.values[i];
      }
      ExpectLabelsOnScreen(knob);
      if (c.name == cases[1].name) Shoot(knob, look.name);
      knob->Destroy();
      Settle();
    }
}

TEST_F(KnobScaleLabels, TheBestSizeHoldsThemAndTheLabelLinesStandUnder) {
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    const long lines = KNOB_LABEL | KNOB_VALUE_LABEL | KNOB_MIN_MAX_LABELS;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* knob =
        new Knob(panel, wxID_ANY, 0, 0, 100, 50, lines | wxBORDER_NONE);
    knob->SetArtProvider(look.make());
    knob->SetLabel("Drive");
    sizer->Add(knob, 0, wxALL, 0);
    panel->Layout();
    const wxSize before = knob->GetBestSize();
    const std::vector<double> values = {0, 25, 50, 75, 100};
    ASSERT_TRUE(knob->SetScaleLabels(values, "%.0f%%"));
    Paint(knob);
    const wxSize best = knob->GetBestSize();
    // Grown, and the sizer gave it that size.
    EXPECT_GT(best.x, before.x);
    EXPECT_GT(best.y, before.y);
    EXPECT_EQ(knob->GetSize(), best);
    KnobPaint paint = knob->GetPaint();
    ASSERT_EQ(paint.scale_labels.size(), values.size());
    // The label lines under the grown square, below every number.
    const wxRect value_line = KnobArt::ValueLabelBox(paint);
    for (const KnobScaleLabel& l : paint.scale_labels) {
      EXPECT_TRUE(paint.rect.Contains(l.box)) << l.text;
      EXPECT_LE(l.box.GetBottom(),
                paint.centre.y + KnobArt::LabelSquare(paint) / 2)
          << l.text;
      EXPECT_FALSE(l.box.Intersects(value_line)) << l.text;
    }
    EXPECT_EQ(paint.scale_labels[2].text, "50%");
    ExpectLabelsOnScreen(knob);
    Shoot(knob, (std::string(look.name) + "-lines").c_str());
    // A larger font grows it again; no numbers give back the old size.
    wxFont font = knob->GetFont();
    font.SetPointSize(font.GetPointSize() * 2);
    knob->SetFont(font);
    Paint(knob);
    EXPECT_GT(knob->GetBestSize().x, best.x);
    EXPECT_EQ(knob->GetSize(), knob->GetBestSize());
    ExpectLabelsOnScreen(knob);
    knob->SetFont(wxNullFont);
    ASSERT_TRUE(knob->SetScaleLabels({}));
    Paint(knob);
    EXPECT_TRUE(knob->GetPaint().scale_labels.empty());
    knob->SetFont(font);
    knob->SetFont(knob->GetClassDefaultAttributes().font);
    EXPECT_EQ(knob->GetBestSize(), before);
    panel->SetSizer(nullptr);
    knob->Destroy();
    Settle();
  }
}

TEST_F(KnobScaleLabels, TheyFollowTheMapTheSweepTheFormatAndTheFont) {
  Knob* knob = Make(20, 20000, 60, [](Knob* k) {
    ASSERT_TRUE(k->SetScaleLabels({20, 2000, 20000}));
  });
  const auto angles = [&] {
    std::vector<double> a;
    for (const KnobScaleLabel& l : knob->GetPaint().scale_labels)
      a.push_back(l.angle);
    return a;
  };
  const auto texts = [&] {
    std::vector<std::string> t;
    for (const KnobScaleLabel& l : knob->GetPaint().scale_labels)
      t.push_back(l.text.utf8_string());
    return t;
  };
  const std::vector<double> linear = angles();
  ASSERT_EQ(linear.size(), 3u);
  EXPECT_EQ(texts(), (std::vector<std::string>{"20", "2000", "20000"}));
  ASSERT_TRUE(knob->SetLogarithmic());
  Paint(knob);
  EXPECT_GT(angles()[1], linear[1] + 60 * kDeg);
  ExpectLabelsOnScreen(knob);
  ASSERT_TRUE(knob->SetArc(M_PI / 2, 3 * M_PI / 2));
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  EXPECT_NEAR(angles()[0], M_PI / 2, 1e-12);
  EXPECT_NEAR(angles()[2], 3 * M_PI / 2, 1e-12);
  ExpectLabelsOnScreen(knob);
  // The knob's value format, until the numbers have one of their own.
  ASSERT_TRUE(knob->SetValueFormat("%.0f Hz"));
  EXPECT_EQ(texts()[0], "20 Hz");
  ASSERT_TRUE(knob->SetScaleLabels({20, 2000, 20000}, "%.1fk"));
  ASSERT_TRUE(knob->SetValueFormat("%g"));
  EXPECT_EQ(texts()[0], "20.0k");
  EXPECT_EQ(knob->GetScaleLabelFormat(), "%.1fk");
  // A larger font: larger boxes, further out, and a larger best size.
  const wxSize best = knob->GetBestSize();
  const wxRect box = knob->GetPaint().scale_labels[0].box;
  wxFont font = knob->GetFont();
  font.SetPointSize(font.GetPointSize() + 6);
  knob->SetFont(font);
  const KnobPaint paint = knob->GetPaint();
  ASSERT_FALSE(paint.scale_labels.empty());
  EXPECT_GT(paint.scale_labels[0].box.height, box.height);
  EXPECT_GT(knob->GetBestSize().x, best.x);
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  ExpectLabelsOnScreen(knob);
  Shoot(knob, "log-big-font");
}

TEST_F(KnobScaleLabels, PartialRepaintsLeaveWhatAWholeRepaintLeaves) {
  // Run at scale factors 1 and 2, light and dark (tests/CMakeLists.txt).
  for (const Look& look : kLooks) {
    SCOPED_TRACE(look.name);
    Knob* knob = Make(
        0, 100, 60,
        [&](Knob* k) {
          k->SetArtProvider(look.make());
          ASSERT_TRUE(k->SetScaleLabels({0, 20, 40, 50, 60, 80, 100}));
        },
        KNOB_VALUE_LABEL);
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { ASSERT_TRUE(knob->SetArc(M_PI / 4, 7 * M_PI / 4)); },
        [&] { knob->SetSize(knob->GetSize() + wxSize(12, 8)); },
    };
    for (std::size_t n = 0; n < changes.size(); ++n) {
      SCOPED_TRACE(n);
      changes[n]();
      Settle();
      for (double v : {23.0, 61.5, 97.0, 50.0}) {
        knob->ChangeValue(v);
        Settle();
        const wxImage shown = Pixels(knob);
        EXPECT_EQ(Differences(shown, Whole(knob)), 0) << v;
      }
      ExpectLabelsOnScreen(knob);
    }
    Shoot(knob, (std::string(look.name) + "-repaint").c_str());
    knob->Destroy();
    Settle();
  }
}

TEST_F(KnobScaleLabels, BadInputLeavesASoundKnob) {
  Knob* knob = Make(0, 100, 60, [](Knob*) {});
  const wxSize plain = knob->GetBestSize();
  const KnobPaint none = knob->GetPaint();
  EXPECT_TRUE(none.scale_labels.empty());
  // A format that is not a value format is refused, nothing changed.
  ASSERT_TRUE(knob->SetScaleLabels({0, 50, 100}));
  for (const char* bad : {"%d", "%s", "%g %g", "no number", "%.123f", "%n"})
    EXPECT_FALSE(knob->SetScaleLabels({10}, bad)) << bad;
  EXPECT_EQ(knob->GetScaleLabels(), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(knob->GetPaint().scale_labels.size(), 3u);
  // Values outside the range or not numbers are ignored; equal ones show
  // once; a single one shows.
  const double inf = std::numeric_limits<double>::infinity();
  ASSERT_TRUE(knob->SetScaleLabels(
      {std::nan(""), -1, 50, inf, -inf, 50, 50, 100.000001, 1e308}));
  KnobPaint paint = knob->GetPaint();
  ASSERT_EQ(paint.scale_labels.size(), 1u);
  EXPECT_EQ(paint.scale_labels[0].value, 50);
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  ExpectLabelsOnScreen(knob);
  // Ten thousand: those that fit, none overlapping, and the ends.
  std::vector<double> many;
  for (int i = 0; i < 10000; ++i) many.push_back(i / 100.0);
  many.push_back(100);
  ASSERT_TRUE(knob->SetScaleLabels(many, "%.2f"));
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  paint = knob->GetPaint();
  EXPECT_GT(paint.scale_labels.size(), 5u);
  EXPECT_LT(paint.scale_labels.size(), 60u);
  EXPECT_EQ(paint.scale_labels.front().value, 0);
  EXPECT_EQ(paint.scale_labels.back().value, 100);
  ExpectLabelsOnScreen(knob);
  // Texts of 300 characters are cut short with an ellipsis; the knob
  // stays within reason.
  const std::string long_format = "%.0f" + std::string(296, 'x');
  ASSERT_TRUE(knob->SetScaleLabels({0, 100}, long_format));
  paint = knob->GetPaint();
  ASSERT_FALSE(paint.scale_labels.empty());
  EXPECT_TRUE(
      paint.scale_labels[0].text.EndsWith(wxString::FromUTF8("\u2026")));
  EXPECT_LE(paint.scale_labels[0].box.width, 16 * knob->GetCharHeight());
  EXPECT_LT(knob->GetBestSize().x, 3 * 16 * knob->GetCharHeight() + plain.x);
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  ExpectLabelsOnScreen(knob);
  // A whole circle: the end labels would coincide, the minimum's stays.
  ASSERT_TRUE(knob->SetArc(0, 2 * M_PI));
  ASSERT_TRUE(knob->SetScaleLabels({0, 25, 50, 75, 100}));
  paint = knob->GetPaint();
  ASSERT_EQ(paint.scale_labels.size(), 4u);
  EXPECT_EQ(paint.scale_labels[0].value, 0);
  EXPECT_EQ(paint.scale_labels[3].value, 75);
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  ExpectLabelsOnScreen(knob);
  // The smallest and the largest radius.
  knob->SetKnobRadius(Knob::kMinRadius);
  knob->SetSize(knob->GetBestSize());
  Paint(knob);
  paint = knob->GetPaint();
  EXPECT_FALSE(paint.scale_labels.empty());
  ExpectLabelsOnScreen(knob);
  knob->SetKnobRadius(Knob::kMaxRadius);
  paint = knob->GetPaint();
  EXPECT_EQ(paint.scale_labels.size(), 4u);
  const wxSize huge = knob->GetBestSize();
  EXPECT_GE(huge.x, knob_geometry::BestSide(Knob::kMaxRadius));
  EXPECT_GE(huge.y, 1);
  Paint(knob);  // a window much smaller than the knob paints
  // Taking them away gives back the plain knob.
  knob->SetKnobRadius(60);
  ASSERT_TRUE(knob->SetArc(knob_geometry::kMinAngle, knob_geometry::kMaxAngle));
  ASSERT_TRUE(knob->SetScaleLabels({}));
  EXPECT_TRUE(knob->GetPaint().scale_labels.empty());
  EXPECT_EQ(knob->GetBestSize(), plain);
  // An empty range shows its one value; a knob with no range none.
  Knob* fixed = Make(5, 5, 40, [](Knob* k) {
    ASSERT_TRUE(k->SetScaleLabels({5, 6}));
  });
  ASSERT_EQ(fixed->GetPaint().scale_labels.size(), 1u);
  EXPECT_NEAR(fixed->GetPaint().scale_labels[0].angle, knob_geometry::kMinAngle,
              1e-12);
  Knob* empty = new Knob;
  empty->Create(panel, wxID_ANY, 0, 10, 0, 40);
  ASSERT_TRUE(empty->SetScaleLabels({0, 5, 10}));
  EXPECT_TRUE(empty->GetPaint().scale_labels.empty());
  // Before Create, kept and shown once the window is made.
  Knob* later = new Knob;
  ASSERT_TRUE(later->SetScaleLabels({0, 100}));
  later->Create(panel, wxID_ANY, 0, 0, 100, 40, wxPoint(300, 0));
  EXPECT_EQ(later->GetPaint().scale_labels.size(), 2u);
  EXPECT_GT(later->GetSize().x, knob_geometry::BestSide(40));
}

}  // namespace
