// The knob test frame: its decorations, layout and the text it shows.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "cframe.h"
#include "gui_test.h"
#include "knob.h"

namespace {

// Each test gets a fresh cFrame that is not yet shown, with its knob and text box, and a record of
// every non-empty text the box takes.
class Frame : public ::testing::Test {
 protected:
  // The text handler is bound before any queued event is delivered, so the first value the frame
  // writes is recorded too.
  void SetUp() override {
    frame = new cFrame(nullptr, wxID_ANY, wxEmptyString);
    knob = frame->GetKnob();
    text = frame->GetTextCtrl();
    // Every non-empty text the box takes, at the moment it takes it.
    text->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
      // The value is read inside the handler, so each entry is the text at that moment. Skip lets
      // the box's other handlers still run.
      if (!text->GetValue().empty()) shown.push_back(text->GetValue());
      e.Skip();
    });
  }
  // Destroy of a top-level window is deferred, so the pump lets the loop delete the frame before
  // the next test builds its own.
  void TearDown() override {
    frame->Destroy();
    gui_test::Pump(20);
  }
  // The knob's update event is queued rather than handled at once, so the value shows only after
  // the delivery; for 12.5 this returns "12.500000\n".
  wxString ShowAfterSet(double v) {
    knob->SetValue(v);
    gui_test::DeliverQueued();
    return text->GetValue();
  }

  cFrame* frame = nullptr;
  Knob* knob = nullptr;
  wxTextCtrl* text = nullptr;
  std::vector<wxString> shown;
};

// Whatever title, position, size and style are passed, the frame ends with its own title and the
// default frame style.
TEST(FrameStyle, TitleAndStyleWhateverWasPassed) {
  for (long style : {0L, static_cast<long>(wxDEFAULT_FRAME_STYLE),
                     static_cast<long>(wxCAPTION)}) {
    auto* frame = new cFrame(nullptr, wxID_ANY, "another title",
                             wxPoint(10, 10), wxSize(500, 500), style);
    EXPECT_EQ(frame->GetTitle(), "knob test");
    EXPECT_EQ(frame->GetWindowStyleFlag(), wxDEFAULT_FRAME_STYLE);
    EXPECT_EQ(wxDEFAULT_FRAME_STYLE, 0x20401E40);
    EXPECT_TRUE(frame->GetWindowStyleFlag() & wxCLOSE_BOX);
    // Fit replaced the size that was passed.
    EXPECT_NE(frame->GetSize(), wxSize(500, 500));
    // Each frame is destroyed inside the loop, so the three styles never share a window.
    frame->Destroy();
  }
}

TEST_F(Frame, BackgroundIsThe3DLightColour) {
  EXPECT_EQ(frame->GetBackgroundColour(),
            wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
}

// The text sits above the knob, each centred, with 5 pixels above and below each child: a text 30
// high gives a client height of 30 + 167 + 20 = 217 and puts the knob at y 45. The knob's centre
// (83, 83) is 167 / 2 rounded down.
TEST_F(Frame, ChildrenAreCentredWithAFiveMarginAndTheFrameFitsThem) {
  frame->Show();
  gui_test::Pump(100);
  const wxSize t = text->GetSize();
  const wxSize k = knob->GetSize();
  EXPECT_EQ(k, wxSize(167, 167));
  const wxSize client = frame->GetClientSize();
  EXPECT_EQ(client, wxSize(std::max(t.x, k.x) + 10, t.y + k.y + 20));
  EXPECT_EQ(text->GetPosition(), wxPoint((client.x - t.x) / 2, 5));
  EXPECT_EQ(knob->GetPosition(), wxPoint((client.x - k.x) / 2, t.y + 15));
  // The knob's centre follows its real size.
  EXPECT_TRUE(
      gui_test::WaitFor([&] { return knob->GetCentre() == wxPoint(83, 83); }));

  // A larger window keeps both children at their size, at the top, centred.
  frame->SetClientSize(client.x + 100, client.y + 60);
  // The new client size may arrive through the loop, so this waits for it; the pump then lets the
  // layout follow.
  ASSERT_TRUE(gui_test::WaitFor(
      [&] { return frame->GetClientSize().x == client.x + 100; }));
  gui_test::Pump(50);
  EXPECT_EQ(knob->GetSize(), k);
  EXPECT_EQ(text->GetPosition(), wxPoint((client.x + 100 - t.x) / 2, 5));
  EXPECT_EQ(knob->GetPosition(), wxPoint((client.x + 100 - k.x) / 2, t.y + 15));
}

// Right after construction the first update event is still queued, so the box is empty until the
// delivery writes the knob's starting value.
TEST_F(Frame, TextIsEmptyUntilTheLoopDeliversTheFirstValue) {
  EXPECT_EQ(text->GetValue(), "");
  gui_test::DeliverQueued();
  EXPECT_EQ(text->GetValue(), "0.000000\n");
}

// Values are rounded to six decimals, not cut: 99.9999996 shows as 100.000000, 0.0000004 as
// 0.000000 and 33.3333333333 as 33.333333.
TEST_F(Frame, ShowsEachValueAsFixedSixDecimalsAndALineFeed) {
  gui_test::DeliverQueued();
  for (const auto& [v, expected] :
       std::vector<std::pair<double, wxString>>{{12.5, "12.500000\n"},
                                                {100, "100.000000\n"},
                                                {99.9999996, "100.000000\n"},
                                                {0.0000004, "0.000000\n"},
                                                {33.3333333333, "33.333333\n"}})
    EXPECT_EQ(ShowAfterSet(v), expected) << v;
}

// Each delivery replaces the whole text instead of appending, and even text typed into the box is
// overwritten by the next value.
TEST_F(Frame, OnlyTheLatestValueIsShown) {
  gui_test::DeliverQueued();
  ShowAfterSet(10);
  ShowAfterSet(20);
  EXPECT_EQ(ShowAfterSet(30), "30.000000\n");
  text->SetValue("typed by the user");
  EXPECT_EQ(ShowAfterSet(40), "40.000000\n");
}

// Two SetValue calls queue two events and show nothing yet; each delivered event reads the knob's
// current value, so both write 20 and none writes 10.
TEST_F(Frame, EachDeliveryShowsTheValueAtDelivery) {
  gui_test::DeliverQueued();
  shown.clear();
  knob->SetValue(10);
  knob->SetValue(20);
  EXPECT_TRUE(shown.empty());
  gui_test::DeliverQueued();
  EXPECT_EQ(shown, (std::vector<wxString>{"20.000000\n", "20.000000\n"}));
}

// An update event carrying another window's id still makes the frame write the knob's value, 42,
// so the frame's handler does not check the id.
TEST_F(Frame, AnEventFromAnotherWindowAlsoRewritesTheText) {
  gui_test::DeliverQueued();
  knob->SetValue(42);
  gui_test::DeliverQueued();
  text->SetValue("something else");
  wxCommandEvent other(myEVT_KNOB_UPDATED, knob->GetId() + 1000);
  frame->GetEventHandler()->ProcessEvent(other);
  EXPECT_EQ(text->GetValue(), "42.000000\n");
}

// The box is pictured once showing "3" and once showing "30", and the columns up to the first
// digit must match in both pictures.
TEST_F(Frame, TheWholeNumberIsVisible) {
  // "3.000000" fits the box. If "30.000000" were scrolled to its end, its
  // first digit would be cut at the left edge; shown from its start, it
  // begins with the same "3" at the same place.
  frame->Show();
  gui_test::Pump(200);
  const wxRect rect = text->GetScreenRect();
  auto picture = [&](double v) {
    knob->SetValue(v);
    gui_test::DeliverQueued();
    gui_test::Pump(300);
    return gui_test::GrabScreen(rect);
  };
  const wxImage three = picture(3);
  const wxImage thirty = picture(30);
  ASSERT_TRUE(three.IsOk() && thirty.IsOk());
  EXPECT_EQ(text->GetValue(), "30.000000\n");

  auto dark = [](const wxImage& image, int x, int y) {
    return image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128 &&
           image.GetBlue(x, y) < 128;
  };
  int left = -1;  // the first column with the ink of the "3"
  // Columns are scanned from the left, and the scan stops at the first column holding any pixel
  // darker than 128 in all channels.
  for (int x = 0; x < three.GetWidth() && left < 0; ++x)
    for (int y = 0; y < three.GetHeight(); ++y)
      if (dark(three, x, y)) {
        left = x;
        break;
      }
  ASSERT_GE(left, 0) << "no text on the screen";
  wxClientDC dc(text);
  dc.SetFont(text->GetFont());
  // The digit's width is measured with the box's own font.
  const int digit = dc.GetTextExtent("3").x;
  int differing = 0;
  // The comparison stops 2 columns short of the digit's right edge, keeping the next character
  // ('.' in one picture, '0' in the other) out of it; with left 4 and digit 9, columns 0 to 10 are
  // compared.
  for (int x = 0; x < left + digit - 2; ++x)
    for (int y = 0; y < three.GetHeight(); ++y)
      if (three.GetRed(x, y) != thirty.GetRed(x, y) ||
          three.GetGreen(x, y) != thirty.GetGreen(x, y) ||
          three.GetBlue(x, y) != thirty.GetBlue(x, y))
        ++differing;
  EXPECT_EQ(differing, 0) << "the first digit is not shown whole";
}

// Erase events on the knob are counted; Skip keeps the default erasing, so any erase that happens
// would show.
TEST_F(Frame, AroundTheDiscTheFrameShowsAndNothingErasesTheKnob) {
  int erases = 0;
  knob->Bind(wxEVT_ERASE_BACKGROUND, [&](wxEraseEvent& e) {
    ++erases;
    e.Skip();
  });
  frame->Show();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  // A repaint with the background erased, as a resize asks for.
  const int paints = gui_test::PaintCount(knob);
  erases = 0;
  // Refresh(true) asks for the background to be erased, and Update paints at once instead of
  // waiting for the loop.
  knob->Refresh(true);
  knob->Update();
  gui_test::Pump(150);
  EXPECT_GT(gui_test::PaintCount(knob), paints);
  // Only a knob painting straight onto the screen could flicker between an erase and a paint, so
  // only then are its style and the erase count checked.
  if (!knob->IsDoubleBuffered()) {
    // Painting straight onto the screen, the knob paints its background
    // with the picture, in one piece: nothing erases it in between.
    EXPECT_EQ(knob->GetBackgroundStyle(), wxBG_STYLE_PAINT);
    EXPECT_EQ(erases, 0);
  }
  const wxImage image = gui_test::GrabScreen(knob->GetScreenRect());
  ASSERT_TRUE(image.IsOk());
  const wxColour expected = frame->GetBackgroundColour();
  const int w = image.GetWidth(), h = image.GetHeight();
  // Five points, two pixels in from the corners and from the bottom middle, lie outside the disc
  // and must show the frame's background.
  for (const wxPoint& p : {wxPoint(2, 2), wxPoint(w - 3, 2), wxPoint(2, h - 3),
                           wxPoint(w - 3, h - 3), wxPoint(w / 2, h - 3)})
    EXPECT_EQ(wxColour(image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y),
                       image.GetBlue(p.x, p.y)),
              expected)
        << "at " << p.x << "," << p.y;
}

}  // namespace
