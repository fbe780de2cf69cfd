// Links the knob through add_subdirectory and checks its geometry.
#include "knob.h"

int main() { return knob_geometry::BestSide(60) == 167 ? 0 : 1; }
