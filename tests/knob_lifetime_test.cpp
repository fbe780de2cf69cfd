// Lifetimes: knobs destroyed with events still queued, frames closed in the
// middle of a drag, and a long drag that must not grow the process.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cframe.h"
#include "gui_test.h"
#include "knob.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// True when AddressSanitizer is compiled in, found through GCC's __SANITIZE_ADDRESS__ or Clang's
// __has_feature; the soak test reads it to decide whether to check resident memory growth.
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

// The first knob queues two updates through SetValue and is destroyed before DeliverQueued drains
// the queue. The count of 1 asserts that neither of its events reaches the frame's handler, and
// that only one comes from the knob that survives.
TEST(KnobLifetime, DestroyedKnobDropsItsQueuedEvents) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "lifetime");
  auto* panel = new wxPanel(frame);
  int delivered = 0;
  // The handler is bound on the frame, not on the knobs, so it sees the knobs' command events only
  // after they propagate up through the panel.
  frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
              [&](wxCommandEvent&) { ++delivered; });
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 60);
  knob->SetValue(10);
  knob->SetValue(20);
  auto* other = new Knob(panel, wxID_ANY, 5, 0, 10, 20);
  // Destroy runs here, before the queue is drained, so the queued events outlive the window that
  // sent them.
  knob->Destroy();
  gui_test::DeliverQueued();
  EXPECT_EQ(delivered, 1) << "only the surviving knob's first event";
  other->Destroy();
  frame->Destroy();
  // The frame's Destroy is deferred to idle time; pumping lets the toolkit actually delete it
  // before the next test.
  gui_test::Pump(20);
}

TEST(KnobLifetime, ClosingTheFrameInTheMiddleOfADrag) {
  auto* frame = new cFrame(nullptr, wxID_ANY, wxEmptyString);
  frame->Show();
  Knob* knob = frame->GetKnob();
  // Waiting for a first paint makes sure the knob has its final size before GetCentre is read.
  ASSERT_TRUE(
      gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
  const wxPoint c = knob->GetCentre();
  // The press lands 60 pixels below the centre and the motion moves 60 pixels left; together they
  // start a drag, which the next assertion requires before the frame is closed.
  SendMouse(knob, wxEVT_LEFT_DOWN, c.x, c.y + 60);
  SendMouse(knob, wxEVT_MOTION, c.x - 60, c.y + 60);
  ASSERT_TRUE(knob->IsDragging());
  bool destroyed = false;
  frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    // The comparison keeps only the frame's own destruction. Skip leaves the event to the
    // toolkit's default handling.
    if (e.GetEventObject() == frame) destroyed = true;
    e.Skip();
  });
  // Close(true) forces the close even though the knob is still dragging.
  EXPECT_TRUE(frame->Close(true));
  ASSERT_TRUE(gui_test::WaitFor([&] { return destroyed; }));
  // After the frame is gone, pumping and draining the queue runs anything the drag left queued for
  // the knob; the test passes only if none of it touches the freed knob.
  gui_test::Pump(50);
  gui_test::DeliverQueued();
}

TEST(KnobLifetime, FailedKnobTakesEverySetter) {
  Knob knob;
  {
    gui_test::AssertCatcher asserts;
    // A null parent makes Create fail. The catcher's scope keeps the toolkit assertions it raises
    // from failing the test.
    ASSERT_FALSE(knob.Create(nullptr, wxID_ANY, 5, 0, 10, 30));
  }
  // The radii run past both ends. The last value, kMaxRadius + 1, must come out clamped to
  // kMaxRadius, as the check after the loops requires.
  for (int r : {-1, 0, 9, 10, 60, Knob::kMaxRadius, Knob::kMaxRadius + 1})
    knob.SetKnobRadius(r);
  for (int n :
       {-1, 0, 1, 2, 10, Knob::kMaxScaleDivision, Knob::kMaxScaleDivision + 1})
    knob.SetScaleDivision(n);
  // Create was given the range 0 to 10. The last value, 11, must leave the value clamped to 10.
  for (double v : {-1.0, 0.0, 10.0, 11.0}) knob.SetValue(v);
  knob.UpdateScale();
  EXPECT_EQ(knob.GetKnobRadius(), Knob::kMaxRadius);
  EXPECT_EQ(knob.GetScaleDivision(), Knob::kMaxScaleDivision);
  // A scale of n divisions has n + 1 lines; for example, 4 divisions give 5 lines.
  EXPECT_EQ(knob.GetScaleLines().size(), Knob::kMaxScaleDivision + 1u);
  EXPECT_EQ(knob.GetValue(), 10.0);
  EXPECT_FALSE(knob.IsDragging());
  gui_test::DeliverQueued();
}

// Every public call of the knob's header on a knob whose Create failed, made
// both ways (two steps, and the constructor that creates): none raises a
// toolkit assertion (the tests' handler fails the test on one), none
// crashes, and the knob's own state still takes what the setters give.
TEST(KnobLifetime, EveryPublicCallIsHarmlessOnAFailedKnob) {
  // The name feeds SCOPED_TRACE so that a failure names the call; make applies the call to one
  // knob.
  struct Call {
    const char* name;
    std::function<void(Knob&)> make;
  };
  // An 8 by 8 bitmap selected into a memory DC gives the "GetPaint, drawn" entry a real DC to draw
  // on.
  wxBitmap frame(8, 8);
  wxMemoryDC dc(frame);
  // The calls run in order on one knob, and many checks depend on earlier entries. GetValueText
  // expects "30.0" from ChangeValue(30) and the "%.1f" format. GetStep * 10 == GetPageStep follows
  // from SetStep(2, 20). The later GetValue of 30 requires ChangeValue(-1) to leave the value at
  // 30. Reordering the entries breaks these checks.
  const std::vector<Call> calls{
      {"SetValue", [](Knob& k) { k.SetValue(25); }},
      {"SetValue(NaN)", [](Knob& k) { k.SetValue(std::nan("")); }},
      {"ChangeValue", [](Knob& k) { k.ChangeValue(30); }},
      {"ChangeValue(out of range)", [](Knob& k) { k.ChangeValue(-1); }},
      {"SetStep", [](Knob& k) { k.SetStep(2, 20); }},
      {"GetStep, GetPageStep",
       [](Knob& k) { EXPECT_EQ(k.GetStep() * 10, k.GetPageStep()); }},
      {"EnableKeyboard", [](Knob& k) { k.EnableKeyboard(); }},
      {"IsKeyboardEnabled",
       [](Knob& k) { EXPECT_TRUE(k.IsKeyboardEnabled()); }},
      {"EnableWheel", [](Knob& k) { k.EnableWheel(); }},
      {"IsWheelEnabled", [](Knob& k) { EXPECT_TRUE(k.IsWheelEnabled()); }},
      {"EnableFineTurning", [](Knob& k) { k.EnableFineTurning(); }},
      {"IsFineTurningEnabled",
       [](Knob& k) { EXPECT_TRUE(k.IsFineTurningEnabled()); }},
      {"SetLogarithmic", [](Knob& k) { EXPECT_FALSE(k.SetLogarithmic()); }},
      {"SetMidValue", [](Knob& k) { EXPECT_TRUE(k.SetMidValue(20)); }},
      {"GetValueMap",
       [](Knob& k) { EXPECT_FALSE(k.GetValueMap().IsLinear()); }},
      {"SetLinear", [](Knob& k) { k.SetLinear(); }},
      {"SetInterval", [](Knob& k) { k.SetInterval(5); }},
      {"GetInterval", [](Knob& k) { EXPECT_EQ(k.GetInterval(), 5); }},
      {"SetDragMode", [](Knob& k) { k.SetDragMode(Knob::DragMode::Vertical); }},
      {"GetDragMode",
       [](Knob& k) { EXPECT_EQ(k.GetDragMode(), Knob::DragMode::Vertical); }},
      {"SetDragSensitivity", [](Knob& k) { k.SetDragSensitivity(100); }},
      {"GetDragSensitivity",
       [](Knob& k) { EXPECT_EQ(k.GetDragSensitivity(), 100); }},
      {"SetArc", [](Knob& k) { EXPECT_TRUE(k.SetArc(0.5, 5.5)); }},
      {"SetWrap", [](Knob& k) { k.SetWrap(); }},
      {"IsWrapping", [](Knob& k) { EXPECT_TRUE(k.IsWrapping()); }},
      {"SetTurns", [](Knob& k) { k.SetTurns(3); }},
      {"GetTurns", [](Knob& k) { EXPECT_EQ(k.GetTurns(), 3); }},
      {"SetDefaultValue", [](Knob& k) { k.SetDefaultValue(40); }},
      {"GetDefaultValue", [](Knob& k) { EXPECT_EQ(k.GetDefaultValue(), 40); }},
      {"SetValueFormat",
       [](Knob& k) { EXPECT_TRUE(k.SetValueFormat("%.1f")); }},
      {"GetValueFormat",
       [](Knob& k) { EXPECT_EQ(k.GetValueFormat(), "%.1f"); }},
      {"GetValueText", [](Knob& k) { EXPECT_EQ(k.GetValueText(), "30.0"); }},
      {"SetLabel", [](Knob& k) { k.SetLabel("Gain"); }},
      {"GetLabel", [](Knob& k) { EXPECT_EQ(k.GetLabel(), "Gain"); }},
      {"EnableValueTip", [](Knob& k) { k.EnableValueTip(); }},
      {"IsValueTipEnabled",
       [](Knob& k) { EXPECT_TRUE(k.IsValueTipEnabled()); }},
      {"EnableTextEntry", [](Knob& k) { k.EnableTextEntry(); }},
      {"IsTextEntryEnabled",
       [](Knob& k) { EXPECT_TRUE(k.IsTextEntryEnabled()); }},
      {"OpenEditor", [](Knob& k) { EXPECT_FALSE(k.OpenEditor()); }},
      {"IsEditing", [](Knob& k) { EXPECT_FALSE(k.IsEditing()); }},
      {"Show(false)", [](Knob& k) { k.Show(false); }},
      {"Show", [](Knob& k) { k.Show(); }},
      {"Enable(false)", [](Knob& k) { k.Enable(false); }},
      {"Enable", [](Knob& k) { k.Enable(); }},
      {"SetDiscColour", [](Knob& k) { k.SetDiscColour(*wxRED); }},
      {"GetDiscColour", [](Knob& k) { EXPECT_EQ(k.GetDiscColour(), *wxRED); }},
      {"SetAccentColour", [](Knob& k) { k.SetAccentColour(*wxBLUE); }},
      {"GetAccentColour",
       [](Knob& k) { EXPECT_EQ(k.GetAccentColour(), *wxBLUE); }},
      {"SetOrigin", [](Knob& k) { k.SetOrigin(50); }},
      {"GetOrigin", [](Knob& k) { EXPECT_EQ(k.GetOrigin(), 50); }},
      {"SetModulation", [](Knob& k) { k.SetModulation(0.25, true); }},
      {"GetModulationDepth",
       [](Knob& k) {
         EXPECT_TRUE(k.HasModulation());
         EXPECT_EQ(k.GetModulationDepth(), 0.25);
         EXPECT_TRUE(k.IsModulationBipolar());
       }},
      {"SetModulatedValue", [](Knob& k) { k.SetModulatedValue(0); }},
      {"SetModulationColour",
       [](Knob& k) { k.SetModulationColour(*wxGREEN); }},
      {"GetModulationColour",
       [](Knob& k) { EXPECT_EQ(k.GetModulationColour(), *wxGREEN); }},
      {"ClearModulation", [](Knob& k) { k.ClearModulation(); }},
      {"SetArtProvider", [](Knob& k) { k.SetArtProvider(new KnobArcArt); }},
      {"GetArtProvider",
       [](Knob& k) {
         // The cast checks that the art set by the entry before is the one returned.
         EXPECT_NE(dynamic_cast<KnobArcArt*>(k.GetArtProvider()), nullptr);
       }},
      {"GetPaint, drawn",
       [&](Knob& k) { k.GetArtProvider()->Draw(dc, k.GetPaint()); }},
      {"SetArtProvider(null)", [](Knob& k) { k.SetArtProvider(nullptr); }},
      {"SetWindowStyleFlag",
       [](Knob& k) { k.SetWindowStyleFlag(KNOB_LABEL | KNOB_VALUE_LABEL); }},
      {"SetFont", [](Knob& k) { k.SetFont(*wxITALIC_FONT); }},
      {"SetForegroundColour", [](Knob& k) { k.SetForegroundColour(*wxGREEN); }},
      {"SetKnobRadius", [](Knob& k) { k.SetKnobRadius(20); }},
      {"SetScaleDivision", [](Knob& k) { k.SetScaleDivision(4); }},
      {"UpdateScale", [](Knob& k) { k.UpdateScale(); }},
      {"GetScaleLines",
       [](Knob& k) { EXPECT_EQ(k.GetScaleLines().size(), 5u); }},
      {"GetValue, the range",
       [](Knob& k) {
         EXPECT_EQ(k.GetValue(), 30);
         EXPECT_EQ(k.GetMinValue(), 0);
         EXPECT_EQ(k.GetMaxValue(), 100);
       }},
      {"GetAngle, the sweep",
       [](Knob& k) {
         // The minimum and maximum angles come from the earlier SetArc(0.5, 5.5). With the value
         // at 30 in a range of 0 to 100, the angle lies past the start.
         EXPECT_GT(k.GetAngle(), k.GetMinAngle());
         EXPECT_EQ(k.GetMinAngle(), 0.5);
         EXPECT_EQ(k.GetMaxAngle(), 5.5);
       }},
      {"GetKnobRadius, GetScaleDivision",
       [](Knob& k) {
         EXPECT_EQ(k.GetKnobRadius(), 20);
         EXPECT_EQ(k.GetScaleDivision(), 4);
       }},
      {"GetCentre", [](Knob& k) { k.GetCentre(); }},
      {"IsDragging", [](Knob& k) { EXPECT_FALSE(k.IsDragging()); }},
      {"AcceptsFocusFromKeyboard",
       [](Knob& k) { k.AcceptsFocusFromKeyboard(); }},
      {"GetDefaultAttributes", [](Knob& k) { k.GetDefaultAttributes(); }},
      {"GetBestSize", [](Knob& k) { k.GetBestSize(); }},
  };
  // A failed knob has no parent to delete it, so the vector owns both knobs and frees them at
  // clear().
  std::vector<std::unique_ptr<Knob>> knobs;
  {
    gui_test::AssertCatcher asserts;
    knobs.push_back(std::make_unique<Knob>());
    ASSERT_FALSE(knobs.back()->Create(nullptr, wxID_ANY, 5, 0, 100, 30));
    knobs.push_back(std::make_unique<Knob>(nullptr, wxID_ANY, 5, 0, 100, 30));
    // One assertion per way of creating is expected, and each is counted only while the catcher is
    // in scope.
    ASSERT_GE(asserts.count(), 2) << "the toolkit refuses a null parent";
  }
  for (std::size_t i = 0; i < knobs.size(); ++i) {
    // Index 0 is the knob made in two steps and index 1 the knob made by the constructor, matching
    // the push order above.
    SCOPED_TRACE(i == 0 ? "two steps" : "the constructor");
    for (const Call& call : calls) {
      SCOPED_TRACE(call.name);
      call.make(*knobs[i]);
    }
  }
  // The knobs are deleted before the queue is drained, so events queued by the calls arrive after
  // their sender is gone.
  knobs.clear();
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
  // atol gives 0 for text that is not a number, and a motion count of 0 runs no loop at all.
  const long motions = env ? std::atol(env) : 100000;
  const char* leak_env = std::getenv("KNOB_SOAK_LEAK_BYTES");
  // Leaking stays off unless the value is positive, as the check further down requires.
  const long leak = leak_env ? std::atol(leak_env) : 0;
  auto* frame =
      new wxFrame(nullptr, wxID_ANY, "soak", wxPoint(0, 0), wxSize(300, 300));
  auto* panel = new wxPanel(frame);
  auto* knob = new Knob(panel, wxID_ANY, 0, 0, 100, 60);
  // A 168 by 168 client puts the centre at (84, 84). The wait below checks that centre, and the
  // path's points are placed around it.
  knob->SetSize(168, 168);
  long delivered = 0;
  double last_seen = -1;
  frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
              [&](wxCommandEvent&) {
                ++delivered;
                // Recording the value read in the handler lets the end of the test compare it with
                // the knob's final value.
                last_seen = knob->GetValue();
              });
  frame->Show();
  ASSERT_TRUE(gui_test::WaitFor([&] {
    return gui_test::PaintCount(knob) > 0 &&
           knob->GetCentre() == wxPoint(84, 84);
  }));
  gui_test::DeliverQueued();
  // Events from creation and the first show are drained and forgotten, so only the drag's events
  // are counted.
  delivered = 0;
  // Between 75 and 210 degrees and back, clear of the ends: every motion
  // turns the knob by 45 degrees.
  const std::vector<std::pair<int, int>> path{{24, 84}, {24, 24}, {84, 24},
                                              {24, 24}, {24, 84}, {24, 144}};
  if (leak > 0)
    knob->Bind(wxEVT_MOTION, [leak](wxMouseEvent& e) {
      // Through a volatile, so that the compiler keeps the allocation.
      char* volatile lost = new char[leak];
      // The cast to void silences the unused-variable warning.
      static_cast<void>(lost);
      e.Skip();
    });
  // The press captures the mouse, and Windows then reports the pointer
  // where it really is: put it at the press point, where it turns nothing.
  wxUIActionSimulator().MouseMove(knob->ClientToScreen(wxPoint(84, 144)));
  // Pumping lets the toolkit process the pointer move before the press is sent.
  gui_test::Pump(100);
  SendMouse(knob, wxEVT_LEFT_DOWN, 84, 144);
  // The press sits 60 pixels below the centre, and this motion moves to the lower left. That
  // starts the drag before counting begins, and the path's first point, (24, 84), is 45 degrees on
  // from here.
  SendMouse(knob, wxEVT_MOTION, 24, 144);
  gui_test::DeliverQueued();
  delivered = 0;
  // The baseline makes the final repaint count cover only the measured loop.
  const int paints_before = gui_test::PaintCount(knob);
  long resident_start = 0;
  // A tenth of the motions, capped at 20,000. With the default 100,000 the warm-up is 10,000,
  // leaving 90,000 measured motions.
  const long warm_up = std::min(motions / 10, 20000L);
  for (long i = 0; i < motions; ++i) {
    // The path repeats every six motions, and its last point, (24, 144), is 45 degrees from its
    // first, (24, 84), so the wrap also turns the knob.
    const auto [x, y] = path[i % path.size()];
    SendMouse(knob, wxEVT_MOTION, x, y);
    // Draining every 100 motions keeps the event queue from growing, which would otherwise show up
    // as resident growth.
    if (i % 100 == 99) gui_test::DeliverQueued();
    if (i % 5000 == 4999) wxYield();
    // The sample is taken once, at the warm-up index. If motions is at most the warm-up, as with
    // 0, it stays 0.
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
  // Every step of the path turns the knob, so each motion must produce exactly one repaint.
  EXPECT_EQ(paints, motions) << "every motion turned and repainted";
  EXPECT_EQ(delivered, motions);
  EXPECT_EQ(last_seen, knob->GetValue());
  // AddressSanitizer keeps freed memory in quarantine, so only a plain build
  // measures growth; under it LeakSanitizer checks for leaks instead.
  if (!kAddressSanitizer) {
    // The limit is 1024 KiB. A leak of one 32-byte block per measured motion, 90,000 times 32
    // bytes, is about 2.75 MiB, enough to fail this check.
    EXPECT_LE(resident_end - resident_start, 1024) << "memory grew";
  }
  frame->Destroy();
  // Pumping lets the deferred Destroy of the frame complete.
  gui_test::Pump(20);
}

}  // namespace
