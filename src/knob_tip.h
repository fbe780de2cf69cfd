// Where the value tip stands: beside the knob and on the screen that shows
// it. Plain arithmetic of boxes, usable without a window; the tip itself is
// the knob's (knob_tip.cpp).
#ifndef KNOB_TIP_H
#define KNOB_TIP_H

#include "knob_geometry.h"

namespace knob_geometry {

// Where a tip of `width` x `height` stands beside a disc whose bounding box
// on the screen is `disc`: `gap` pixels to its right, centred on it, else to
// its left, above or below it, the first of these that lies wholly in
// `screen`; when none does, the right-hand place moved into the screen.
Box TipBox(const Box& disc, int width, int height, const Box& screen, int gap);

}  // namespace knob_geometry

#endif  // KNOB_TIP_H
