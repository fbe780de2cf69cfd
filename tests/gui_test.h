// Shared fixture of the GUI tests: a real wx application on a real X server,
// with helpers that let the toolkit's own loop deliver events.
#ifndef GUI_TEST_H
#define GUI_TEST_H

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/uiaction.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "knob_geometry.h"

namespace gui_test {

// The Menu key: wx names it WXK_MENU on GTK, but on Windows WXK_MENU is
// VK_MENU, the Alt key, and the Menu key is VK_APPS.
#ifdef __WXMSW__
constexpr int kMenuKey = WXK_WINDOWS_MENU;
#else
constexpr int kMenuKey = WXK_MENU;
#endif

// Lets the event loop run until `done` holds or `timeout_ms` passes.
bool WaitFor(const std::function<bool()>& done, int timeout_ms = 3000);

// Lets the event loop run for about `ms` milliseconds.
void Pump(int ms = 50);

// Lets the event loop run until `ms` milliseconds have passed since the
// last press of a mouse button the toolkit delivered, and twice that since
// the press before it, so that a press then is never taken for a
// double-click's or a triple-click's later press. `ms` is longer than the
// toolkit's double-click time.
void WaitOutDoubleClick(int ms);

// Real input through the X server (SendInput under Wine) at points given
// from `centre` (a knob's centre on the screen), each step followed by time
// for the toolkit to deliver it. Test fixtures that drive one knob take it
// as a base.
class RealInput {
 protected:
  void MoveTo(int dx, int dy);
  void Type(int code, int modifiers = wxMOD_NONE);
  // Waits out the double-click time (`double_click_ms`), presses the left
  // button at (dx, dy) and waits until `taken` holds: whether the press
  // started what it should.
  ::testing::AssertionResult PressAt(int dx, int dy,
                                     const std::function<bool()>& taken,
                                     int double_click_ms = 600);
  // Opens the knob's editor with Return, types `text` and closes it with
  // Return; `editing` tells whether the editor is open.
  ::testing::AssertionResult TypeValue(const char* text,
                                       const std::function<bool()>& editing);

  wxUIActionSimulator sim;
  wxPoint centre;
};

// Where the keyboard focus stands among `stops` (1 for the first, 0 for
// none of them) once `panel`'s frame has the keyboard, then after each of
// `tabs` real Tabs. A click at `empty`, a point of the panel where nothing
// takes the focus, gives the frame the keyboard (Wine needs one).
std::vector<int> FocusOrder(wxWindow* panel,
                            const std::vector<wxWindow*>& stops, wxPoint empty,
                            int tabs);

// How many pixels differ between two pictures of one size (all of them
// when the sizes differ).
int Differences(const wxImage& a, const wxImage& b);

// A filmstrip of `frames` square frames of `side` pixels, each one solid
// colour whose red names it (0 to 255), green 60 and blue 90.
wxBitmap Strip(int frames, int side);

// Dispatches a mouse event of `type` at (x, y) to `window` through the
// toolkit's event handling, as the X server's input would; returns whether
// a handler took it.
bool SendMouse(wxWindow* window, wxEventType type, int x, int y);

// Delivers the events queued with AddPendingEvent, as an idle loop does.
void DeliverQueued();

// Number of paint events the toolkit has dispatched to `window` so far.
int PaintCount(const wxWindow* window);
// The box of the update region of the last paint the toolkit dispatched to
// `window`: what it asked the window to repaint.
wxRect LastUpdateBox(const wxWindow* window);

// Switches the toolkit's theme while the program runs, as a user's change
// in the desktop's settings would (GTK's theme name); false where the
// platform cannot.
bool SwitchTheme(const char* name);
// Switches the toolkit's default font the same way (GTK's font name, "Sans
// 20"), telling the one it replaces in `previous`; false where the platform
// cannot.
bool SwitchFont(const char* name, std::string* previous = nullptr);
// Whether a toolkit's tooltip window of the program shows on the screen.
bool ToolTipShown();

// Turns the wheel by `notches` where the pointer is, as real input: up
// (away) for positive counts, down for negative ones. X buttons 4 and 5 on
// GTK, SendInput on Windows.
void TurnWheel(int notches);

// The pixels of a rectangle of the screen, read from the X server itself
// (through Wine's screen DC on Windows).
wxImage GrabScreen(const wxRect& rect);

// Whether the pixel at (x, y) is dark ink (every channel below 160), and
// whether it or one of its eight neighbours is.
bool Ink(const wxImage& image, int x, int y);
bool InkNear(const wxImage& image, int x, int y);

// Whether an indicator dot whose box is `dot`, in `window`'s client
// coordinates, shows on the screen: its outline at the left and the right
// of the box, white in its middle.
::testing::AssertionResult DotOnScreen(wxWindow* window,
                                       const knob_geometry::Box& dot);

// Takes the mouse from whichever window holds it, as another program or a
// message box would: the toolkit reports a lost capture to that window.
void StealCapture(wxWindow* other);

// The process's resident memory in KiB.
long ResidentKiB();
// The most resident memory the process held (KiB) since the last
// ResetPeakResident; -1 where the platform cannot forget its peak
// (Windows), and the caller then has no figure.
void ResetPeakResident();
long PeakResidentKiB();

// Where the item `id` of a popup menu that shows stands on the screen; an
// empty rectangle when the menu or the item does not show.
wxRect PopupItemRect(const wxMenu& menu, int id);
// Closes a popup menu that shows, as a test's last resort.
void ClosePopup(wxMenu& menu);

// Settles what the platform needs before the toolkit starts.
void SetUpPlatform();

// Assertions raised by the toolkit while an AssertCatcher lives are counted
// instead of failing the test.
class AssertCatcher {
 public:
  AssertCatcher();
  ~AssertCatcher();
  int count() const;
  std::string last_message() const;
};

}  // namespace gui_test

#endif  // GUI_TEST_H
