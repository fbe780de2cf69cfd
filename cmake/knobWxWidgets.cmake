# Gives wxWidgets (core and base, 3.2 or later) an interface target of our
# own, knob::wx, since FindwxWidgets defines none. Its include directories
# are system ones, so the toolkit's headers raise no warnings of ours.
if(NOT TARGET knob::wx)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base)
  add_library(knob::wx INTERFACE IMPORTED GLOBAL)
  set_target_properties(knob::wx PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${wxWidgets_INCLUDE_DIRS}"
    INTERFACE_COMPILE_DEFINITIONS "${wxWidgets_DEFINITIONS}"
    INTERFACE_COMPILE_OPTIONS "${wxWidgets_CXX_FLAGS}"
    INTERFACE_LINK_LIBRARIES "${wxWidgets_LIBRARIES}")
endif()
