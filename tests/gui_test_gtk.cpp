// The helpers that reach GTK and the X server directly: the screen's pixels
// and the wheel, which wxUIActionSimulator does not turn, and a grab that
// takes the pointer from the toolkit.
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/window.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "gui_test.h"

// Last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace gui_test {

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

wxRect PopupItemRect(const wxMenu& menu, int id) {
  const wxMenuItem* item = menu.FindItem(id);
  if (!item) return wxRect();
  GtkWidget* widget = item->GetMenuItem();
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !gtk_widget_get_mapped(widget)) return wxRect();
  // A menu item has no window of its own: its allocation is in the one of
  // the menu it is drawn on.
  GtkAllocation box;
  gtk_widget_get_allocation(widget, &box);
  int x = 0;
  int y = 0;
  gdk_window_get_origin(window, &x, &y);
  return wxRect(x + box.x, y + box.y, box.width, box.height);
}

void ClosePopup(wxMenu& menu) { gtk_menu_popdown(GTK_MENU(menu.m_menu)); }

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

bool SwitchTheme(const char* name) {
  g_object_set(gtk_settings_get_default(), "gtk-theme-name", name, nullptr);
  return true;
}

bool SwitchFont(const char* name, std::string* previous) {
  GtkSettings* settings = gtk_settings_get_default();
  if (previous) {
    gchar* old = nullptr;
    g_object_get(settings, "gtk-font-name", &old, nullptr);
    *previous = old ? old : "";
    g_free(old);
  }
  g_object_set(settings, "gtk-font-name", name, nullptr);
  return true;
}

bool ToolTipShown() {
  bool shown = false;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_WIDGET(w->data) &&
        std::string(G_OBJECT_TYPE_NAME(w->data)) == "GtkTooltipWindow" &&
        gtk_widget_get_mapped(GTK_WIDGET(w->data)))
      shown = true;
  g_list_free(windows);
  return shown;
}

void SetUpPlatform() {
  // A caret that does not blink keeps screenshots of the text box repeatable.
  char config[] = "/tmp/knob-tests-XXXXXX";
  if (!mkdtemp(config)) return;
  const std::string dir = std::string(config) + "/gtk-3.0";
  mkdir(dir.c_str(), 0700);
  if (FILE* f = fopen((dir + "/settings.ini").c_str(), "w")) {
    fputs("[Settings]\ngtk-cursor-blink = false\n", f);
    fclose(f);
  }
  setenv("XDG_CONFIG_HOME", config, 1);
}

void StealCapture(wxWindow* other) {
  // A second grab by the same program breaks the first one, which GTK
  // reports to the window that held it as a broken grab.
  GdkWindow* window =
      gtk_widget_get_window(static_cast<GtkWidget*>(other->GetHandle()));
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  if (window &&
      gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE,
                    nullptr, nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS)
    gdk_seat_ungrab(seat);
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void ResetPeakResident() {
  // Linux forgets the peak (VmHWM) when told 5 here.
  std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace gui_test
