// What the knob needs of GTK alone: the clicks of a wheel on Wayland.
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif

#include "knob.h"

void Knob::WatchWheelClicks() {
  // GTK emits "event" before the signal of the event's own kind, to which
  // wx's wheel handling is connected: the clicks are known when OnWheel
  // runs.
  g_signal_connect(GetConnectWidget(), "event", G_CALLBACK(OnGtkEvent), this);
}

int Knob::OnGtkEvent(GtkWidget*, void* gdk_event, void* knob) {
  const auto* event = static_cast<const GdkEvent*>(gdk_event);
  if (event->type != GDK_SCROLL) return FALSE;
  int clicks = 0;
#ifdef GDK_WINDOWING_WAYLAND
  // A wheel's scroll on Wayland comes as a smooth one of 1.5 units a click
  // from GDK's wheel device; a touchpad's or a trackpoint's comes from a
  // device of its own kind and keeps its fractions.
  GdkDevice* source = gdk_event_get_source_device(event);
  if (event->scroll.direction == GDK_SCROLL_SMOOTH && source &&
      gdk_device_get_source(source) == GDK_SOURCE_MOUSE &&
      GDK_IS_WAYLAND_DISPLAY(gdk_device_get_display(source)))
    clicks = knob_geometry::WheelClicks(-event->scroll.delta_y);
#endif
  static_cast<Knob*>(knob)->wheel_clicks = clicks;
  return FALSE;
}
