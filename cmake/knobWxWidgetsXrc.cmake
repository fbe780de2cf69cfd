# knob::wx_xrc: the toolkit's xrc and xml libraries with core and base, for
# the XRC handler alone.
include(${CMAKE_CURRENT_LIST_DIR}/knobWxWidgets.cmake)
if(NOT TARGET knob::wx_xrc)
  knob_wx_target(knob::wx_xrc xrc xml core base)
endif()
