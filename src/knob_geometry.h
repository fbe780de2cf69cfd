// The knob's drawing geometry as plain functions, usable without a window or
// any toolkit: the best size, the ticks, the boxes of what is drawn and the
// hit tests. The arithmetic of values and angles, with the plain types it
// needs (the sweep, the map, positions), is the value model's
// (knob_model.h, included here); a value's text has a module of its own
// (knob_value_text.h) and the tip's placement goes with the tip
// (knob_tip.h). This header includes both, for programs that call them
// through it.
#ifndef KNOB_GEOMETRY_H
#define KNOB_GEOMETRY_H

#include <vector>

#include "knob_model.h"

// Pixel coordinates are ints in the knob's window; every conversion from a
// computed double to a pixel truncates toward zero.
namespace knob_geometry {

// A box as DrawEllipse takes it: left, top, width, height.
struct Box {
  int x;
  int y;
  int width;
  int height;
};

// Side of the knob's preferred square: trunc of the exact product of the
// radius and the double 2.8 (radius 60 gives 167, not 168).
int BestSide(int radius);

// Recomputes the tick segments into `lines`: division + 1 entries of four
// ints (inner x, inner y, outer x, outer y) from the arc's minimum in steps
// of its span / division, each running radially from 1.1 to 1.35 times the
// radius. The angles are accumulated by repeated addition. On a whole
// circle the last tick, which would fall on the first, is left out. A
// division below 1 leaves no ticks.
void ComputeScale(std::vector<std::vector<int>>& lines, int centre_x,
                  int centre_y, int radius, int division, const Arc& arc = {});

// True when (x, y) lies inside or on the circle of `radius` about the centre.
bool IsInside(int centre_x, int centre_y, int radius, int x, int y);

// The outer circle's box.
Box CircleBox(int centre_x, int centre_y, int radius);

// Whether any of the ring between radii `inner` and `outer` around the
// centre lies in `box`: a ring wholly outside it need not be drawn.
bool RingMeetsBox(int centre_x, int centre_y, double inner, double outer,
                  const Box& box);

// The indicator dot's box: a disc of radius / 10 centred 0.8 radius from the
// centre in the direction of `angle`.
Box IndicatorBox(int centre_x, int centre_y, int radius, double angle);

}  // namespace knob_geometry

#include "knob_tip.h"
#include "knob_value_text.h"

#endif  // KNOB_GEOMETRY_H
