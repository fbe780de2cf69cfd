# Sourced, from the root of the tree, by the scripts that build: compile
# through ccache where it is installed, so that a fresh clone rebuilds from
# the cache outside it (${XDG_CACHE_HOME:-$HOME/.cache}/ccache). CMake takes
# these as the default compiler launchers of every build it configures; the
# base folder makes the cache serve a clone in any other folder too.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$PWD
fi
