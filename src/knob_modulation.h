// Where a knob's modulation reaches along its arc, as plain arithmetic on
// parts of the arc (0 at the arc's minimum, 1 at its maximum), without a
// window or any toolkit. The knob hands these parts to its art, which
// turns them into angles as it does the indicator's part.
#ifndef KNOB_MODULATION_H
#define KNOB_MODULATION_H

namespace knob_geometry {

// A stretch of the arc from part `from` to part `to`, from <= to.
struct PartSpan {
  double from = 0;
  double to = 0;
  bool operator==(const PartSpan& o) const {
    return from == o.from && to == o.to;
  }
};

// The stretch that modulation of `depth` (a part of the arc, brought into
// -1 to 1) reaches from the indicator's `part`: from `part` to `part` +
// `depth`, or with `bipolar` that far either way. Clipped to the arc,
// unless `seamless` (a knob whose ends meet on a whole circle): then it
// runs on past the seam, `from` lies in [0, 1) and `to` at most one whole
// arc beyond it. A depth that is not a number reaches nowhere (from == to
// == part).
PartSpan ModulationSpan(double part, double depth, bool bipolar, bool seamless);

// The stretch's pieces that lie on the arc, in [0, 1]: one, or two where
// it runs past the seam (the second from 0). Returns how many.
int SpanPieces(const PartSpan& span, PartSpan pieces[2]);

}  // namespace knob_geometry

#endif  // KNOB_MODULATION_H
