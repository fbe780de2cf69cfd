// Lifetimes: knobs destroyed with events still queued, frames closed in the
// middle of a drag, and a long drag that must not grow the process.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "cframe.h"
#include "gui_test.h"
#include "knob.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

using gui_test::SendMouse;

TEST(KnobLifetime, DestroyedKnobDropsItsQueuedEvents) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "lifetime");
  auto* panel = new wxPanel(frame);
  int delivered = 0;
  frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
              [&](wxCommandEvent&) { ++delivered; });
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 60);
  knob->SetValue(10);
  knob->SetValue(20);
  auto* other = new Knob(panel, wxID_ANY, 5, 0, 10, 20);
  knob->Destroy();
  gui_test::DeliverQueued();
  EXPECT_EQ(delivered, 1) << "only the surviving knob's first event";
  other->Destroy();
  frame->Destroy();
  gui_test::Pump(20);
}

TEST(KnobLifetime, ClosingTheFrameInTheMiddleOfADrag) {
  auto* frame = new cFrame(nullptr, wxID_ANY, wxEmptyString);
  frame->Show();
  Knob* knob = frame->GetKnob();
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  const wxPoint c = knob->GetCentre();
  SendMouse(knob, wxEVT_LEFT_DOWN, c.x, c.y + 60);
  SendMouse(knob, wxEVT_MOTION, c.x - 60, c.y + 60);
  ASSERT_TRUE(knob->IsDragging());
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    if (e.GetEventObject() == frame) destroyed = true;
    e.Skip();
  });
  EXPECT_TRUE(frame->Close(true));
  ASSERT_TRUE(gui_test::WaitFor([&] { return destroyed; }));
  gui_test::Pump(50);
  gui_test::DeliverQueued();
}

TEST(KnobLifetime, FailedKnobTakesEverySetter) {
  Knob knob;
  {
    gui_test::AssertCatcher asserts;
    ASSERT_FALSE(knob.Create(nullptr, wxID_ANY, 5, 0, 10, 30));
  }
  for (int r : {-1, 0, 9, 10, 60, Knob::kMaxRadius, Knob::kMaxRadius + 1})
    knob.SetKnobRadius(r);
  for (int n :
       {-1, 0, 1, 2, 10, Knob::kMaxScaleDivision, Knob::kMaxScaleDivision + 1})
    knob.SetScaleDivision(n);
  for (double v : {-1.0, 0.0, 10.0, 11.0}) knob.SetValue(v);
  knob.UpdateScale();
  EXPECT_EQ(knob.GetKnobRadius(), Knob::kMaxRadius);
  EXPECT_EQ(knob.GetScaleDivision(), Knob::kMaxScaleDivision);
  EXPECT_EQ(knob.GetScaleLines().size(), Knob::kMaxScaleDivision + 1u);
  EXPECT_EQ(knob.GetValue(), 10.0);
  EXPECT_FALSE(knob.IsDragging());
  gui_test::DeliverQueued();
}

// One long drag back and forth over a shown knob, the loop delivering the
// events as it goes to a handler that reads the value, as a frame does.
// KNOB_SOAK_MOTIONS sets its length (100,000 unless told: the 90,000
// measured after the warm-up grow the process by at least 2.8 MiB if each
// leaks a block, since the smallest block glibc hands out takes 32 bytes,
// three times the limit below). KNOB_SOAK_LEAK_BYTES makes the test itself
// leak that much on every motion, to see the measurement catch it.
TEST(KnobSoak, ALongDragDoesNotGrowTheProcess) {
  const char* env = std::getenv("KNOB_SOAK_MOTIONS");
  const long motions = env ? std::atol(env) : 100000;
  const char* leak_env = std::getenv("KNOB_SOAK_LEAK_BYTES");
  const long leak = leak_env ? std::atol(leak_env) : 0;
  auto* frame =
      new wxFrame(nullptr, wxID_ANY, "soak", wxPoint(0, 0), wxSize(300, 300));
  auto* panel = new wxPanel(frame);
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 60);
  knob->SetSize(168, 168);
  long delivered = 0;
  double last_seen = -1;
  frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
              [&](wxCommandEvent&) {
                ++delivered;
                last_seen = knob->GetValue();
              });
  frame->Show();
  ASSERT_TRUE(gui_test::WaitFor([&] {
    return gui_test::PaintCount(knob) > 0 &&
           knob->GetCentre() == wxPoint(84, 84);
  }));
  gui_test::DeliverQueued();
  delivered = 0;
  // Between 75 and 210 degrees and back, clear of the ends: every motion
  // turns the knob by 45 degrees.
  const std::vector<std::pair<int, int>> path{{24, 84}, {24, 24}, {84, 24},
                                              {24, 24}, {24, 84}, {24, 144}};
  if (leak > 0)
    knob->Bind(wxEVT_MOTION, [leak](wxMouseEvent& e) {
      // Through a volatile, so that the compiler keeps the allocation.
      char* volatile lost = new char[leak];
      static_cast<void>(lost);
      e.Skip();
    });
  // The press captures the mouse, and Windows then reports the pointer
  // where it really is: put it at the press point, where it turns nothing.
  wxUIActionSimulator().MouseMove(knob->ClientToScreen(wxPoint(84, 144)));
  gui_test::Pump(100);
  SendMouse(knob, wxEVT_LEFT_DOWN, 84, 144);
  SendMouse(knob, wxEVT_MOTION, 24, 144);
  gui_test::DeliverQueued();
  delivered = 0;
  const int paints_before = gui_test::PaintCount(knob);
  long resident_start = 0;
  const long warm_up = std::min(motions / 10, 20000L);
  for (long i = 0; i < motions; ++i) {
    const auto [x, y] = path[i % path.size()];
    SendMouse(knob, wxEVT_MOTION, x, y);
    if (i % 100 == 99) gui_test::DeliverQueued();
    if (i % 5000 == 4999) wxYield();
    if (i == warm_up) resident_start = gui_test::ResidentKiB();
  }
  gui_test::DeliverQueued();
  wxYield();
  const long resident_end = gui_test::ResidentKiB();
  const long paints = gui_test::PaintCount(knob) - paints_before;
  std::printf(
      "soak: %ld motions, %ld repaints, %ld events; resident %ld KiB after "
      "warm-up, %ld KiB at the end\n",
      motions, paints, delivered, resident_start, resident_end);
  EXPECT_EQ(paints, motions) << "every motion turned and repainted";
  EXPECT_EQ(delivered, motions);
  EXPECT_EQ(last_seen, knob->GetValue());
  // AddressSanitizer keeps freed memory in quarantine, so only a plain build
  // measures growth; under it LeakSanitizer checks for leaks instead.
  if (!kAddressSanitizer) {
    EXPECT_LE(resident_end - resident_start, 1024) << "memory grew";
  }
  frame->Destroy();
  gui_test::Pump(20);
}

}  // namespace
