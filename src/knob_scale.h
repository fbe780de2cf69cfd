// Where a knob's scale numbers stand: plain functions of the standard
// library, usable without a window. The knob measures each text and gives
// its angle; these say where its box goes and which texts are left out.
#ifndef KNOB_SCALE_H
#define KNOB_SCALE_H

#include <cstddef>
#include <vector>

#include "knob_geometry.h"

namespace knob_geometry {

// One text to place: the angle of its value (radians, 0 down, growing
// clockwise, as everywhere in the knob) and the size of its text.
struct ScaleMark {
  double angle = 0;
  int width = 0;
  int height = 0;
};

// A placed text: which mark (its index in the list given) and its box,
// relative to the knob's centre.
struct PlacedMark {
  std::size_t index = 0;
  Box box{0, 0, 0, 0};
};

// Places the texts around a centre at (0, 0). Each box is centred on the
// ray at its mark's angle, as near the centre as it can stand with none of
// it closer than `reach` (the circle that the ticks, the ring or whatever
// the art draws stays inside). Boxes keep `gap` pixels from each other: a
// text that would come nearer to one placed before it is left out. The
// marks at the two ends (the least and the greatest angle, the first given
// where several share one) are placed first, the least one first, so that
// on a whole circle, where the ends meet, the minimum's text stays; then
// the others in the order given. Marks whose angle is not finite, and
// texts of no width or height, are left out. The result is in the order
// given.
std::vector<PlacedMark> PlaceScaleMarks(const std::vector<ScaleMark>& marks,
                                        double reach, int gap);

// How far from the centre the placed boxes reach, along either axis: the
// half side of the square around the centre that holds them all (0 for
// none).
int ScaleMarksExtent(const std::vector<PlacedMark>& placed);

}  // namespace knob_geometry

#endif  // KNOB_SCALE_H
