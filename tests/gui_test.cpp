#include "gui_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace gui_test {
namespace {

std::map<const wxObject*, int> g_paints;
int g_caught_asserts = 0;
bool g_catching = false;
std::string g_last_assert;

// Counts paint events before they are dispatched; filters nothing.
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_PAINT) ++g_paints[event.GetEventObject()];
    return Event_Skip;
  }
};

void OnAssert(const wxString& file, int line, const wxString& func,
              const wxString& cond, const wxString& msg) {
  const std::string text = (file + ":" + wxString::Format("%d", line) + " " +
                            func + ": " + cond + " " + msg)
                               .ToStdString();
  if (g_catching) {
    ++g_caught_asserts;
    g_last_assert = text;
    return;
  }
  ADD_FAILURE() << "wx assertion: " << text;
}

}  // namespace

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

void Pump(int ms) {
  WaitFor([] { return false; }, ms);
}

bool SendMouse(wxWindow* window, wxEventType type, int x, int y) {
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, y));
  e.SetEventObject(window);
  e.SetId(window->GetId());
  return window->GetEventHandler()->ProcessEvent(e);
}

wxImage GrabScreen(const wxRect& rect) {
  wxImage image(rect.width, rect.height);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return wxImage();
  XImage* x = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                        rect.width, rect.height, AllPlanes, ZPixmap);
  if (x) {
    for (int row = 0; row < rect.height; ++row)
      for (int col = 0; col < rect.width; ++col) {
        const unsigned long p = XGetPixel(x, col, row);
        image.SetRGB(col, row, (p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
      }
    XDestroyImage(x);
  }
  XCloseDisplay(display);
  return x ? image : wxImage();
}

void TurnWheel(int notches) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  const unsigned int button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(display, button, True, CurrentTime);
    XTestFakeButtonEvent(display, button, False, CurrentTime);
  }
  XFlush(display);
  XCloseDisplay(display);
}

void DeliverQueued() { wxTheApp->ProcessPendingEvents(); }

int PaintCount(const wxWindow* window) {
  const auto it = g_paints.find(window);
  return it == g_paints.end() ? 0 : it->second;
}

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
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // A caret that does not blink keeps screenshots of the text box repeatable.
  char config[] = "/tmp/knob-tests-XXXXXX";
  if (mkdtemp(config)) {
    const std::string dir = std::string(config) + "/gtk-3.0";
    mkdir(dir.c_str(), 0700);
    if (FILE* f = fopen((dir + "/settings.ini").c_str(), "w")) {
      fputs("[Settings]\ngtk-cursor-blink = false\n", f);
      fclose(f);
    }
    setenv("XDG_CONFIG_HOME", config, 1);
  }
  wxApp::SetInstance(new gui_test::TestApp);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start wxWidgets: is there an X server?\n");
    return 2;
  }
  wxSetAssertHandler(gui_test::OnAssert);
  // Log messages go to stderr: a log dialog would wait for a click forever.
  delete wxLog::SetActiveTarget(new wxLogStderr);
  wxInitAllImageHandlers();
  wxTheApp->CallOnInit();
  int rc = 0;
  {
    auto loop = std::make_unique<wxEventLoop>();
    wxEventLoopActivator activate(loop.get());
    rc = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
