/*
 * Provides the platform-independent test helpers and the test program's main. A TestApp looks at
 * every event before it is dispatched: it counts paints per window, keeps each window's last
 * update box and times mouse presses, and PaintCount, LastUpdateBox and WaitOutDoubleClick read
 * that shared state. WaitFor and Pump run the loop with wxYield in 2 ms steps, and the input
 * helpers pump after each simulated step. The assert handler fails the current test, or only
 * counts the assertion while an AssertCatcher lives. main installs the app and the handler, then
 * runs every test inside an activated event loop.
 */
#include "gui_test.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace gui_test {
namespace {

// Keyed by the paint event's object; entries are only ever added or incremented.
std::map<const wxObject*, int> g_paints;
std::map<const wxObject*, wxRect> g_update_boxes;
// Reset by the AssertCatcher constructor and read through count.
int g_caught_asserts = 0;
// Set while an AssertCatcher lives; it decides whether OnAssert fails the test.
bool g_catching = false;
std::string g_last_assert;
// When the toolkit delivered the last two presses of a mouse button (a
// double-click's second press counts).
std::chrono::steady_clock::time_point g_last_press, g_press_before;

// Counts paint events and notes the times of presses before they are
// dispatched; filters nothing.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  // Returning Event_Skip lets every event go on to its normal handlers, so the filter only
  // observes.
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) {
      wxObject* object = event.GetEventObject();
      ++g_paints[object];
      // wxDynamicCast yields null for objects that are not windows, so only windows get an update
      // box.
      if (auto* window = wxDynamicCast(object, wxWindow))
        g_update_boxes[object] = window->GetUpdateRegion().GetBox();
    }
    if (event.IsKindOf(wxCLASSINFO(wxMouseEvent))) {
      const auto& mouse = static_cast<wxMouseEvent&>(event);
      // A double-click's second press arrives as a double-click event, so it is counted as a press
      // as well.
      if (mouse.ButtonDown() || mouse.ButtonDClick()) {
        // The older time is moved back before the new one is stored, which keeps the last two
        // presses for the triple-click rule.
        g_press_before = g_last_press;
        g_last_press = std::chrono::steady_clock::now();
      }
    }
    return Event_Skip;
  }
};

// The text has the form "file:line func: cond msg".
void OnAssert(const wxString& file, int line, const wxString& func,
              const wxString& cond, const wxString& msg) {
  const std::string text = (file + ":" + wxString::Format("%d", line) + " " +
                            func + ": " + cond + " " + msg)
                               .ToStdString();
  // While catching, the assertion is only counted and remembered, so the test does not fail.
  if (g_catching) {
    ++g_caught_asserts;
    g_last_assert = text;
    return;
  }
  ADD_FAILURE() << "wx assertion: " << text;
}

}  // namespace

// The condition is tested before any yield, so one that already holds returns at once; after the
// deadline one last test decides the result.
bool WaitFor(const std::function<bool()>& done, int timeout_ms) {
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The condition never holds, so this runs the loop until the timeout and then returns.
void Pump(int ms) {
  WaitFor([] { return false; }, ms);
}

// With ms 600 this waits until 600 ms have passed since the last press and 1200 since the one
// before it, and gives up after 4 × 600 + 3000 = 5400 ms.
void WaitOutDoubleClick(int ms) {
  // GTK takes a press within twice the double-click time of the press
  // before the last one for a triple click. A press delivered meanwhile
  // (input still on its way) moves the end on.
  const std::chrono::milliseconds once(ms), twice(2 * ms);
  WaitFor(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        return now - g_last_press > once && now - g_press_before > twice;
      },
      4 * ms + 3000);
}

// Offsets are taken from centre, in screen coordinates.
void RealInput::MoveTo(int dx, int dy) {
  sim.MouseMove(centre.x + dx, centre.y + dy);
  Pump(60);
}

void RealInput::Type(int code, int modifiers) {
  sim.Char(code, modifiers);
  Pump(60);
}

::testing::AssertionResult RealInput::PressAt(
    int dx, int dy, const std::function<bool()>& taken, int double_click_ms) {
  MoveTo(dx, dy);
  WaitOutDoubleClick(double_click_ms);
  // Only presses: the left button is still down when this returns.
  sim.MouseDown();
  if (WaitFor(taken)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the press at (" << dx << ", " << dy << ") started nothing";
}

::testing::AssertionResult RealInput::TypeValue(
    const char* text, const std::function<bool()>& editing) {
  // Return opens the editor, the typed text follows, and a second Return must close it; each step
  // waits on editing.
  Type(WXK_RETURN);
  if (!WaitFor(editing))
    return ::testing::AssertionFailure() << "Return opened no editor";
  sim.Text(text);
  Pump(100);
  Type(WXK_RETURN);
  if (!WaitFor([&] { return !editing(); }))
    return ::testing::AssertionFailure() << "Return left the editor open";
  return ::testing::AssertionSuccess();
}

// Returns tabs + 1 entries, the first taken before any Tab; with tabs 2 the result might be {0, 1,
// 2}.
std::vector<int> FocusOrder(wxWindow* panel,
                            const std::vector<wxWindow*>& stops, wxPoint empty,
                            int tabs) {
  const auto focused = [&] {
    const auto it =
        std::find(stops.begin(), stops.end(), wxWindow::FindFocus());
    // The position is 1-based so that 0 can mean the focus is on none of the stops.
    return it == stops.end() ? 0 : static_cast<int>(it - stops.begin()) + 1;
  };
  wxUIActionSimulator sim;
  sim.MouseMove(panel->ClientToScreen(empty));
  Pump(60);
  sim.MouseClick();
  std::vector<int> order;
  for (int tab = 0; tab <= tabs; ++tab) {
    const int before = order.empty() ? 0 : order.back();
    if (tab > 0) sim.Char(WXK_TAB);
    // This waits until the focus differs from the last entry, so a Tab that leaves the focus where
    // it was costs the full timeout.
    WaitFor([&] { return focused() != before; });
    order.push_back(focused());
  }
  return order;
}

// Red runs evenly from 0 to 255 in integer steps: with 3 frames the reds are 0, 127 and 255.
wxBitmap Strip(int frames, int side) {
  wxImage image(side, side * frames);
  for (int f = 0; f < frames; ++f)
    image.SetRGB(wxRect(0, f * side, side, side),
                 static_cast<unsigned char>(f * 255 / (frames - 1)), 60, 90);
  return wxBitmap(image);
}

int Differences(const wxImage& a, const wxImage& b) {
  // A size mismatch gives one more than the first picture's pixel count, which is more than any
  // pair of same-size pictures can differ by.
  if (a.GetSize() != b.GetSize()) return a.GetWidth() * a.GetHeight() + 1;
  int n = 0;
  const unsigned char* p = a.GetData();
  const unsigned char* q = b.GetData();
  // The data is three bytes per pixel, red, green and blue; alpha is not compared.
  for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
    if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ++n;
  return n;
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y) {
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, y));
  e.SetEventObject(window);
  e.SetId(window->GetId());
  // The event is processed synchronously, and the result tells whether a handler took it without
  // skipping.
  return window->GetEventHandler()->ProcessEvent(e);
}

// Runs the handlers of events queued with AddPendingEvent now, without waiting for idle time.
void DeliverQueued() { wxTheApp->ProcessPendingEvents(); }

bool Ink(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) < 160 && image.GetGreen(x, y) < 160 &&
         image.GetBlue(x, y) < 160;
}

// Checks the 3 × 3 square centred on (x, y).
bool InkNear(const wxImage& image, int x, int y) {
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (Ink(image, x + dx, y + dy)) return true;
  return false;
}

::testing::AssertionResult DotOnScreen(wxWindow* window,
                                       const knob_geometry::Box& dot) {
  const wxImage image = GrabScreen(window->GetScreenRect());
  if (!image.IsOk()) return ::testing::AssertionFailure() << "no screen read";
  // The checks use the middle row of the box: ink near both side edges and no ink at the centre.
  const int cy = dot.y + dot.height / 2;
  if (!InkNear(image, dot.x, cy))
    return ::testing::AssertionFailure() << "no dot's left edge at " << dot.x;
  if (!InkNear(image, dot.x + dot.width, cy))
    return ::testing::AssertionFailure()
           << "no dot's right edge at " << dot.x + dot.width;
  if (Ink(image, dot.x + dot.width / 2, cy))
    return ::testing::AssertionFailure() << "the dot's centre is not white";
  return ::testing::AssertionSuccess();
}

// A window the filter has never seen painted counts 0.
int PaintCount(const wxWindow* window) {
  const auto it = g_paints.find(window);
  return it == g_paints.end() ? 0 : it->second;
}

// An empty rectangle stands for no recorded paint.
wxRect LastUpdateBox(const wxWindow* window) {
  const auto it = g_update_boxes.find(window);
  return it == g_update_boxes.end() ? wxRect() : it->second;
}

// Starting to catch clears the count, so count reports only this catcher's assertions.
AssertCatcher::AssertCatcher() {
  g_catching = true;
  g_caught_asserts = 0;
}
AssertCatcher::~AssertCatcher() { g_catching = false; }
int AssertCatcher::count() const { return g_caught_asserts; }
std::string AssertCatcher::last_message() const { return g_last_assert; }

}  // namespace gui_test

// Sets up the toolkit on the X server, runs the tests inside an active event
// loop, then shuts the toolkit down. Listing the tests needs no display.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests runs none of them, so it returns before any display is needed.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Platform setup comes before the toolkit starts.
  gui_test::SetUpPlatform();
  // The app instance must exist before wxEntryStart so that the toolkit uses TestApp and its
  // filter.
  wxApp::SetInstance(new gui_test::TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets: is there an X server?\n");
    return 2;
  }
  // From here on, any toolkit assertion goes to OnAssert.
  wxSetAssertHandler(gui_test::OnAssert);
  // Log messages go to stderr: a log dialog would wait for a click forever.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  // Runs TestApp::OnInit, which does nothing but allow the start.
  wxTheApp->CallOnInit();
  int rc = 0;
  {
    // An active loop lets wxYield and pending events work in the tests; the block ends the
    // activation before the loop object is freed.
    auto loop = std::make_unique<wxEventLoop>();
    wxEventLoopActivator activate(loop.get());
    rc = RUN_ALL_TESTS();
  }
  // OnExit runs before wxEntryCleanup tears the toolkit down.
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
