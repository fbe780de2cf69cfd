// Real input for the Wayland tests: a virtual pointer and a virtual keyboard
// on the compositor's seat, kept for the whole run, driven by commands read
// one a line from standard input. Each command is answered on standard
// output with "ok" once the compositor has taken it (after a round trip), or
// with "error ..." when it was not understood.
//
// Commands (positions in the output layout's logical pixels):
//   extent W H        the layout's size, for the absolute motions below
//   move X Y          the pointer to (X, Y)
//   down | up         the left button pressed or released
//   wheel N           N notches of a wheel, as libinput reports a click:
//                     15 on the vertical axis with one discrete step each,
//                     positive N away from the user (up)
//   smooth V          a finger's scroll of V on the vertical axis (no
//                     discrete steps; positive V away from the user)
//   stop              the finger's scroll ends (axis stop)
//   key NAME          an xkb key symbol (Tab, Return, Escape, Up, ...)
//                     pressed and released
//   press NAME | release NAME   the same in two halves (Shift_L, say)
//   type TEXT         the characters of TEXT typed one by one
//   quit              removes both devices and ends
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

#include "virtual-keyboard-unstable-v1-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

// Linux input codes and Wayland's enumerations, as the protocols define
// them.
constexpr uint32_t kButtonLeft = 0x110;
constexpr uint32_t kPressed = 1;
constexpr uint32_t kReleased = 0;
constexpr uint32_t kVerticalAxis = 0;
constexpr uint32_t kSourceWheel = 0;
constexpr uint32_t kSourceFinger = 1;
constexpr uint32_t kKeymapXkbV1 = 1;
// libinput's scroll distance of one wheel click.
constexpr double kNotch = 15;

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name,
              const char* interface, uint32_t) {
  auto* g = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g->seat)
    g->seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (std::strcmp(interface,
                       zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    g->pointers =
        static_cast<zwlr_virtual_pointer_manager_v1*>(wl_registry_bind(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  else if (std::strcmp(interface,
                       zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    g->keyboards =
        static_cast<zwp_virtual_keyboard_manager_v1*>(wl_registry_bind(
            registry, name, &zwp_virtual_keyboard_manager_v1_interface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

uint32_t Now() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch())
          .count());
}

class Keyboard {
 public:
  Keyboard(zwp_virtual_keyboard_v1* device, xkb_keymap* keymap)
      : device(device), keymap(keymap), state(xkb_state_new(keymap)) {}
  ~Keyboard() { xkb_state_unref(state); }

  // The evdev code of the key that gives `sym` at the first or the second
  // level of the first group, and whether it needs Shift; 0 when none does.
  uint32_t Find(xkb_keysym_t sym, bool& shift) const {
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap);
         code <= xkb_keymap_max_keycode(keymap); ++code) {
      for (xkb_level_index_t level = 0; level < 2; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int n =
            xkb_keymap_key_get_syms_by_level(keymap, code, 0, level, &syms);
        for (int i = 0; i < n; ++i) {
          if (syms[i] == sym) {
            shift = level == 1;
            return code - 8;
          }
        }
      }
    }
    return 0;
  }

  void Send(uint32_t key, uint32_t pressed) {
    zwp_virtual_keyboard_v1_key(device, Now(), key, pressed);
    // The compositor is told the modifiers that follow, as a real
    // keyboard's driver state would give them.
    xkb_state_update_key(state, key + 8, pressed ? XKB_KEY_DOWN : XKB_KEY_UP);
    zwp_virtual_keyboard_v1_modifiers(
        device, xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
  }

  bool Tap(xkb_keysym_t sym) {
    bool shift = false;
    const uint32_t key = Find(sym, shift);
    if (!key) return false;
    bool ignored = false;
    const uint32_t shift_key = Find(XKB_KEY_Shift_L, ignored);
    if (shift) Send(shift_key, kPressed);
    Send(key, kPressed);
    Send(key, kReleased);
    if (shift) Send(shift_key, kReleased);
    return true;
  }

 private:
  zwp_virtual_keyboard_v1* device;
  xkb_keymap* keymap;
  xkb_state* state;
};

// Hands the keymap to the compositor through a file in memory.
bool GiveKeymap(zwp_virtual_keyboard_v1* device, xkb_keymap* keymap) {
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  if (!text) return false;
  const size_t size = std::strlen(text) + 1;
  const int fd = memfd_create("knob-keymap", MFD_CLOEXEC);
  bool ok = fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size);
  if (ok) zwp_virtual_keyboard_v1_keymap(device, kKeymapXkbV1, fd, size);
  if (fd >= 0) close(fd);
  std::free(text);
  return ok;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wl_input: no Wayland display\n");
    return 1;
  }
  Globals g;
  const wl_registry_listener listener = {OnGlobal, OnGlobalRemove};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &g);
  wl_display_roundtrip(display);
  if (!g.seat || !g.pointers || !g.keyboards) {
    std::fprintf(stderr,
                 "wl_input: the compositor lacks a seat or a virtual "
                 "device manager\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers,
                                                             g.seat);
  zwp_virtual_keyboard_v1* keyboard_device =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards,
                                                              g.seat);
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = context
                           ? xkb_keymap_new_from_names(
                                 context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS)
                           : nullptr;
  if (!keymap || !GiveKeymap(keyboard_device, keymap)) {
    std::fprintf(stderr, "wl_input: no keymap\n");
    return 1;
  }
  Keyboard keyboard(keyboard_device, keymap);
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ready" << std::endl;

  uint32_t width = 1, height = 1;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    bool ok = true;
    if (command == "extent") {
      in >> width >> height;
      ok = !in.fail() && width > 0 && height > 0;
    } else if (command == "move") {
      double x = 0, y = 0;
      in >> x >> y;
      ok = !in.fail() && x >= 0 && y >= 0;
      // The absolute motion's unit is 1/extent of the layout: a finer
      // extent keeps fractions of a logical pixel.
      if (ok) {
        zwlr_virtual_pointer_v1_motion_absolute(
            pointer, Now(), static_cast<uint32_t>(x * 16 + 0.5),
            static_cast<uint32_t>(y * 16 + 0.5), width * 16, height * 16);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else if (command == "down" || command == "up") {
      zwlr_virtual_pointer_v1_button(pointer, Now(), kButtonLeft,
                                     command == "down" ? kPressed : kReleased);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (command == "wheel") {
      int notches = 0;
      in >> notches;
      ok = !in.fail();
      // One frame a click, as a wheel mouse sends them; Wayland's axis
      // grows downwards.
      const int step = notches > 0 ? -1 : 1;
      for (int i = 0; ok && i != notches; i -= step) {
        zwlr_virtual_pointer_v1_axis_source(pointer, kSourceWheel);
        zwlr_virtual_pointer_v1_axis_discrete(
            pointer, Now(), kVerticalAxis, wl_fixed_from_double(step * kNotch),
            step);
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
      }
    } else if (command == "smooth") {
      double value = 0;
      in >> value;
      ok = !in.fail();
      if (ok) {
        zwlr_virtual_pointer_v1_axis_source(pointer, kSourceFinger);
        zwlr_virtual_pointer_v1_axis(pointer, Now(), kVerticalAxis,
                                     wl_fixed_from_double(-value));
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else if (command == "stop") {
      zwlr_virtual_pointer_v1_axis_source(pointer, kSourceFinger);
      zwlr_virtual_pointer_v1_axis_stop(pointer, Now(), kVerticalAxis);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (command == "key" || command == "press" || command == "release") {
      std::string name;
      in >> name;
      const xkb_keysym_t sym =
          xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
      bool shift = false;
      const uint32_t key =
          sym == XKB_KEY_NoSymbol ? 0 : keyboard.Find(sym, shift);
      ok = key != 0;
      if (ok && command == "key")
        ok = keyboard.Tap(sym);
      else if (ok)
        keyboard.Send(key, command == "press" ? kPressed : kReleased);
    } else if (command == "type") {
      std::string text;
      std::getline(in >> std::ws, text);
      for (const char c : text) {
        ok = ok &&
             keyboard.Tap(xkb_utf32_to_keysym(static_cast<unsigned char>(c)));
        wl_display_roundtrip(display);
      }
    } else if (command == "quit") {
      break;
    } else {
      ok = false;
    }
    if (wl_display_roundtrip(display) < 0) {
      std::fprintf(stderr, "wl_input: the compositor went away\n");
      return 1;
    }
    std::cout << (ok ? "ok" : "error: " + line) << std::endl;
  }
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwp_virtual_keyboard_v1_destroy(keyboard_device);
  wl_display_roundtrip(display);
  xkb_keymap_unref(keymap);
  xkb_context_unref(context);
  wl_display_disconnect(display);
  return 0;
}
