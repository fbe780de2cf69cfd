# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which std::thread needs), and runs what it builds under
# Wine. Give it the toolkit's wx-config:
#   cmake -S . -B build/windows \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DwxWidgets_CONFIG_EXECUTABLE=/path/to/wxmsw/bin/wx-config
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(knob_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${knob_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${knob_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${knob_mingw}-windres)
# Programs are the build machine's; libraries, headers and packages may be
# in the MinGW root or anywhere a wxMSW build was installed.
set(CMAKE_FIND_ROOT_PATH /usr/${knob_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Whole programs, so that they start without MinGW's DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
find_program(KNOB_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(KNOB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KNOB_WINE})
endif()
