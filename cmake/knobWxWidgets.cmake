# Gives wxWidgets (3.2 or later, core and base) an interface target of our
# own, knob::wx, since FindwxWidgets defines none. A function, not a macro:
# the find module's results (wxWidgets_LIBRARIES and the rest) stay inside
# it, so a program that finds the toolkit itself with more components,
# before or after the knob, keeps its own. The target is GLOBAL and so seen
# everywhere; its include directories are system ones, so the toolkit's
# headers raise no warnings of ours.
function(knob_wx_target name)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${wxWidgets_INCLUDE_DIRS}"
    INTERFACE_COMPILE_DEFINITIONS "${wxWidgets_DEFINITIONS}"
    INTERFACE_COMPILE_OPTIONS "${wxWidgets_CXX_FLAGS}"
    INTERFACE_LINK_LIBRARIES "${wxWidgets_LIBRARIES}")
endfunction()
if(NOT TARGET knob::wx)
  knob_wx_target(knob::wx core base)
endif()
