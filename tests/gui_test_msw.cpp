// The helpers that reach Windows directly: the screen's pixels and the
// wheel, which wxUIActionSimulator does not turn, and a capture taken
// behind the toolkit's back. Under Wine both end up at
// the X server: SendInput becomes X input and the screen DC reads X.
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/msw/wrapwin.h>
// Needs windows.h first.
#include <psapi.h>

#include <cstdlib>
#include <string>

#include "gui_test.h"

namespace gui_test {

wxRect PopupItemRect(const wxMenu& menu, int id) {
  int position = 0;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    if (item->GetId() == id) {
      RECT box;
      if (!GetMenuItemRect(nullptr, static_cast<HMENU>(menu.GetHMenu()),
                           position, &box))
        return wxRect();
      return wxRect(box.left, box.top, box.right - box.left,
                    box.bottom - box.top);
    }
    ++position;
  }
  return wxRect();
}

void ClosePopup(wxMenu&) { EndMenu(); }

wxImage GrabScreen(const wxRect& rect) {
  wxBitmap bitmap(rect.width, rect.height, 24);
  wxMemoryDC memory(bitmap);
  wxScreenDC screen;
  memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  memory.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

void TurnWheel(int notches) {
  for (int i = 0; i < std::abs(notches); ++i) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData =
        static_cast<DWORD>(notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
  }
}

bool SwitchTheme(const char*) { return false; }

bool SwitchFont(const char*, std::string*) { return false; }

bool ToolTipShown() {
  bool shown = false;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM found) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) == L"tooltips_class32" &&
            IsWindowVisible(window)) {
          *reinterpret_cast<bool*>(found) = true;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&shown));
  return shown;
}

void SetUpPlatform() {}

void StealCapture(wxWindow* other) {
  // Windows tells the window that held the capture that it changed hands.
  ::SetCapture(static_cast<HWND>(other->GetHandle()));
  ::ReleaseCapture();
}

long ResidentKiB() {
  PROCESS_MEMORY_COUNTERS counters = {};
  counters.cb = sizeof counters;
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
    return 0;
  return static_cast<long>(counters.WorkingSetSize / 1024);
}

// Windows keeps the peak working set for the process's whole life.
void ResetPeakResident() {}
long PeakResidentKiB() { return -1; }

}  // namespace gui_test
