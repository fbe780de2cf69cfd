// An MSAA client in a process of its own, as a screen reader is: finds the
// top-level window titled ARGV[1], asks each of its child windows for its
// client object and prints every slider it finds, one line each:
//   slider name="..." value="..." state=0x...
// Exits 1 when the window or no slider is found.
#include <windows.h>
// Needs windows.h first.
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Narrow(BSTR text) {
  std::string s;
  if (text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, SysStringLen(text),
                                      nullptr, 0, nullptr, nullptr);
    s.resize(n);
    WideCharToMultiByte(CP_UTF8, 0, text, SysStringLen(text), s.data(), n,
                        nullptr, nullptr);
  }
  SysFreeString(text);
  return s;
}

BOOL CALLBACK Collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s WINDOW-TITLE\n", argv[0]);
    return 2;
  }
  CoInitialize(nullptr);
  HWND top = FindWindowA(nullptr, argv[1]);
  if (!top) {
    std::printf("no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  std::vector<HWND> children;
  EnumChildWindows(top, Collect, reinterpret_cast<LPARAM>(&children));
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  int sliders = 0;
  for (HWND child : children) {
    IAccessible* object = nullptr;
    if (AccessibleObjectFromWindow(child, OBJID_CLIENT, IID_IAccessible,
                                   reinterpret_cast<void**>(&object)) != S_OK ||
        !object)
      continue;
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4 &&
        role.lVal == ROLE_SYSTEM_SLIDER) {
      BSTR name = nullptr, value = nullptr;
      VARIANT state;
      VariantInit(&state);
      object->get_accName(self, &name);
      object->get_accValue(self, &value);
      object->get_accState(self, &state);
      std::printf(
          "slider name=\"%s\" value=\"%s\" state=0x%lx\n", Narrow(name).c_str(),
          Narrow(value).c_str(),
          state.vt == VT_I4 ? static_cast<unsigned long>(state.lVal) : 0ul);
      ++sliders;
    }
    object->Release();
  }
  std::fflush(stdout);
  CoUninitialize();
  return sliders > 0 ? 0 : 1;
}
