// Two drawing calls of a DC, made straight through cairo where the DC draws
// with it (GTK 3): the same path, source, pen and fill rule as the DC's own
// call, so the same pixels, without the toolkit building a path object of
// its own for each call (a copy of the path twice over, and a context made
// for it). Any other DC, and a pen or brush these do not cover, gets the
// DC's own call.
#ifndef KNOB_CAIRO_H
#define KNOB_CAIRO_H

#include <wx/gdicmn.h>

class wxDC;

namespace knob_cairo {

// dc.DrawPolygon(n, points) with the DC's brush and a transparent pen.
void FillPolygon(wxDC& dc, int n, const wxPoint* points);

// dc.DrawLine(from, to) with the DC's pen.
void StrokeLine(wxDC& dc, const wxPoint& from, const wxPoint& to);

}  // namespace knob_cairo

#endif  // KNOB_CAIRO_H
