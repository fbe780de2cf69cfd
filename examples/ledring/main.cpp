// A knob with a look of its own: a ring of LEDs that light up to the value,
// from the origin, in a program's own KnobArt. The knob keeps all of its
// behaviour (drag, keys, wheel); the art only draws and says where a press
// takes hold (anywhere on the ring or inside it).
#include <knob.h>
#include <wx/wx.h>

#include <cmath>

class LedRingArt : public KnobArt {
 public:
  KnobArt* Clone() const override { return new LedRingArt(*this); }

  void Draw(wxDC& dc, const KnobPaint& paint) override {
    const wxColour lit = paint.accent.IsOk() ? paint.accent : *wxGREEN;
    const wxColour dark =
        KnobArt::IsDarkTheme() ? wxColour(70, 70, 70) : wxColour(200, 200, 200);
    const double lo = std::min(paint.origin_part, paint.part);
    const double hi = std::max(paint.origin_part, paint.part);
    const int led = std::max(2, paint.radius / 8);
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < kLeds; ++i) {
      const double part = i / (kLeds - 1.0);
      const double a =
          paint.min_angle + part * (paint.max_angle - paint.min_angle);
      const bool on = paint.enabled && part >= lo - 1e-9 && part <= hi + 1e-9;
      dc.SetBrush(wxBrush(on ? lit : dark));
      dc.DrawCircle(
          paint.centre.x - static_cast<int>(paint.radius * std::sin(a)),
          paint.centre.y + static_cast<int>(paint.radius * std::cos(a)), led);
    }
    // The value in the middle, in the knob's font and ink.
    dc.SetFont(paint.font);
    dc.SetTextForeground(KnobArt::Ink(paint));
    const wxSize text = dc.GetTextExtent(paint.value_text);
    dc.DrawText(paint.value_text, paint.centre.x - text.x / 2,
                paint.centre.y - text.y / 2);
    if (paint.focused)
      DrawFocusRing(dc, paint.centre.x, paint.centre.y, paint.radius + led,
                    wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
  }

  bool HitTest(const KnobPaint& paint, const wxPoint& p) const override {
    const int reach = paint.radius + paint.radius / 8;
    return std::hypot(p.x - paint.centre.x, p.y - paint.centre.y) <= reach;
  }

 private:
  static constexpr int kLeds = 21;
};

class LedFrame : public wxFrame {
 public:
  LedFrame() : wxFrame(nullptr, wxID_ANY, "knob led ring") {
    auto* panel = new wxPanel(this);
    auto* knob = new Knob(panel, wxID_ANY, 0.25, -1.0, 1.0, 60);
    knob->SetArtProvider(new LedRingArt);
    knob->SetOrigin(0.0);  // a pan knob: lit from the top towards either side
    knob->SetValueFormat("%+.2f");
    knob->EnableKeyboard();
    knob->EnableWheel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(knob, 0, wxALL, 10);
    panel->SetSizer(sizer);
    sizer->SetSizeHints(this);
  }
};

class LedApp : public wxApp {
 public:
  bool OnInit() override {
    (new LedFrame)->Show();
    return true;
  }
};

wxIMPLEMENT_APP(LedApp);
