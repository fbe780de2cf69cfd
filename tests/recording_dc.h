// A wxDC that draws nothing and records every drawing call and every change
// of its pen, brush, font or background, in order, as text.
#ifndef RECORDING_DC_H
#define RECORDING_DC_H

#include <wx/dc.h>

#include <string>
#include <vector>

class RecordingDCImpl : public wxDCImpl {
 public:
  explicit RecordingDCImpl(wxDC* owner) : wxDCImpl(owner) { m_ok = true; }
  std::vector<std::string> calls;

  bool CanDrawBitmap() const override { return false; }
  bool CanGetTextExtent() const override { return false; }
  void DoGetSize(int* w, int* h) const override {
    if (w) *w = 200;
    if (h) *h = 200;
  }
  void DoGetSizeMM(int* w, int* h) const override { DoGetSize(w, h); }
  int GetDepth() const override { return 24; }
  wxSize GetPPI() const override { return wxSize(96, 96); }
  void SetFont(const wxFont&) override { Note("font"); }
  void SetPen(const wxPen&) override { Note("pen"); }
  void SetBrush(const wxBrush&) override { Note("brush"); }
  void SetBackground(const wxBrush&) override { Note("background"); }
  void SetBackgroundMode(int) override { Note("background mode"); }
  void SetPalette(const wxPalette&) override { Note("palette"); }
  void SetLogicalFunction(wxRasterOperationMode) override { Note("function"); }
  wxCoord GetCharHeight() const override { return 10; }
  wxCoord GetCharWidth() const override { return 6; }
  void DoGetTextExtent(const wxString&, wxCoord* x, wxCoord* y,
                       wxCoord* descent, wxCoord* external,
                       const wxFont*) const override {
    if (x) *x = 0;
    if (y) *y = 0;
    if (descent) *descent = 0;
    if (external) *external = 0;
  }
  void Clear() override { Note("clear"); }
  void DoSetClippingRegion(wxCoord, wxCoord, wxCoord, wxCoord) override {
    Note("clip");
  }
  void DoSetDeviceClippingRegion(const wxRegion&) override { Note("clip"); }
  bool DoFloodFill(wxCoord, wxCoord, const wxColour&,
                   wxFloodFillStyle) override {
    Note("flood");
    return false;
  }
  bool DoGetPixel(wxCoord, wxCoord, wxColour*) const override { return false; }
  void DoDrawPoint(wxCoord x, wxCoord y) override { Note("point", x, y); }
  void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
    Note("line", x1, y1, x2, y2);
  }
  void DoDrawArc(wxCoord, wxCoord, wxCoord, wxCoord, wxCoord,
                 wxCoord) override {
    Note("arc");
  }
  void DoDrawEllipticArc(wxCoord, wxCoord, wxCoord, wxCoord, double,
                         double) override {
    Note("elliptic arc");
  }
  void DoDrawRectangle(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
    Note("rectangle", x, y, w, h);
  }
  void DoDrawRoundedRectangle(wxCoord, wxCoord, wxCoord, wxCoord,
                              double) override {
    Note("rounded rectangle");
  }
  void DoDrawEllipse(wxCoord x, wxCoord y, wxCoord w, wxCoord h) override {
    Note("ellipse", x, y, w, h);
  }
  void DoCrossHair(wxCoord, wxCoord) override { Note("cross hair"); }
  void DoDrawIcon(const wxIcon&, wxCoord, wxCoord) override { Note("icon"); }
  void DoDrawBitmap(const wxBitmap&, wxCoord, wxCoord, bool) override {
    Note("bitmap");
  }
  void DoDrawText(const wxString&, wxCoord, wxCoord) override { Note("text"); }
  void DoDrawRotatedText(const wxString&, wxCoord, wxCoord, double) override {
    Note("text");
  }
  bool DoBlit(wxCoord, wxCoord, wxCoord, wxCoord, wxDC*, wxCoord, wxCoord,
              wxRasterOperationMode, bool, wxCoord, wxCoord) override {
    Note("blit");
    return false;
  }
  void DoDrawLines(int, const wxPoint*, wxCoord, wxCoord) override {
    Note("lines");
  }
  void DoDrawPolygon(int, const wxPoint*, wxCoord, wxCoord,
                     wxPolygonFillMode) override {
    Note("polygon");
  }

 private:
  void Note(const char* what) { calls.emplace_back(what); }
  void Note(const char* what, int a, int b) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " +
                    std::to_string(b));
  }
  void Note(const char* what, int a, int b, int c, int d) {
    calls.push_back(std::string(what) + " " + std::to_string(a) + " " +
                    std::to_string(b) + " " + std::to_string(c) + " " +
                    std::to_string(d));
  }
};

class RecordingDC : public wxDC {
 public:
  RecordingDC() : wxDC(new RecordingDCImpl(this)) {}
  const std::vector<std::string>& calls() const {
    return static_cast<const RecordingDCImpl*>(GetImpl())->calls;
  }
};

#endif  // RECORDING_DC_H
