# Sourced, from the root of the tree, by the scripts that build: compile
# through ccache where it is installed, so that a fresh clone rebuilds from
# the cache outside it (${XDG_CACHE_HOME:-$HOME/.cache}/ccache). CMake takes
# these as the default compiler launchers of every build it configures. A
# clone in any other folder hits the same entries: paths below the base
# folder are hashed relative to it, and the working folder, which ccache
# otherwise hashes into every compilation with debug information, is left
# out.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
  KNOB_CCACHE=ccache
else
  KNOB_CCACHE=""
fi
export KNOB_CCACHE
