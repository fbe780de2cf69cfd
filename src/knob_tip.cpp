// The value tip: a popup beside the knob that shows its value while the
// user turns it.
#include "knob_tip.h"

#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <algorithm>
#include <limits>

#include "knob.h"

namespace {

// Where the tip may stand, in screen coordinates: the work area of the
// screen that shows the knob. On Wayland no program knows where its windows
// stand (each top-level window is at 0, 0 for it) and the tip is drawn as a
// part of the knob's top-level window, so that the compositor never moves
// it: there it keeps within that window's own area, which is on the output
// wherever the window is.
wxRect TipArea(wxWindow* knob) {
#if defined(__WXGTK__) && defined(__UNIX__)
  if (wxGetDisplayInfo().type == wxDisplayWayland) {
    if (const wxWindow* top = wxGetTopLevelParent(knob))
      return wxRect(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
  }
#endif
  const int display = wxDisplay::GetFromWindow(knob);
  return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
      .GetClientArea();
}

}  // namespace

namespace knob_geometry {

Box TipBox(const Box& disc, int width, int height, const Box& screen, int gap) {
  // In 64 bits: a disc near the largest radius puts its sides far out.
  using Wide = long long;
  const auto box = [](Wide x, Wide y, Wide w, Wide h) {
    constexpr Wide kLow = std::numeric_limits<int>::min();
    constexpr Wide kHigh = std::numeric_limits<int>::max();
    return Box{static_cast<int>(std::clamp(x, kLow, kHigh)),
               static_cast<int>(std::clamp(y, kLow, kHigh)),
               static_cast<int>(std::clamp(w, Wide{0}, kHigh)),
               static_cast<int>(std::clamp(h, Wide{0}, kHigh))};
  };
  const Wide w = std::max(width, 0);
  const Wide h = std::max(height, 0);
  const Wide middle_x = Wide{disc.x} + disc.width / 2;
  const Wide middle_y = Wide{disc.y} + disc.height / 2;
  const Wide places[4][2] = {
      {Wide{disc.x} + disc.width + gap, middle_y - h / 2},
      {Wide{disc.x} - gap - w, middle_y - h / 2},
      {middle_x - w / 2, Wide{disc.y} - gap - h},
      {middle_x - w / 2, Wide{disc.y} + disc.height + gap},
  };
  const Wide left = screen.x;
  const Wide top = screen.y;
  const Wide right = left + screen.width;
  const Wide bottom = top + screen.height;
  for (const auto& place : places)
    if (place[0] >= left && place[0] + w <= right && place[1] >= top &&
        place[1] + h <= bottom)
      return box(place[0], place[1], w, h);
  const Wide x = std::clamp(places[0][0], left, std::max(left, right - w));
  const Wide y = std::clamp(places[0][1], top, std::max(top, bottom - h));
  return box(x, y, w, h);
}

}  // namespace knob_geometry

void Knob::EnableValueTip(bool enable) {
  tip_enabled = enable;
  if (!enable) HideTip();
}

void Knob::ShowTip(bool linger) {
  if (!tip_enabled || !GetHandle() || !IsShownOnScreen()) return;
  if (!tip) {
    // A child of the knob, so that it goes with it, but a window of the
    // system of its own, so that it may stand outside the parent.
    tip = new wxPopupWindow(this, wxBORDER_SIMPLE);
    tip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
    tip_text = new wxStaticText(tip, wxID_ANY, wxString());
    tip_text->SetForegroundColour(
        wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    tip_timer = std::make_unique<wxTimer>(this);
    Bind(wxEVT_TIMER, &Knob::OnTipTimer, this, tip_timer->GetId());
  }
  UpdateTip();
  QuietToolTip(true);
  if (!tip->IsShown()) tip->Show();
  if (linger)
    tip_timer->StartOnce(kTipLingerMs);
  else
    tip_timer->Stop();
}

void Knob::FollowTip() {
  // A drag changes the value at every motion, the shown text far less
  // often: only a new text needs measuring and placing.
  if (tip && tip->IsShown() && tip_text->GetLabel() != GetValueText())
    UpdateTip();
}

void Knob::UpdateTip() {
  if (!tip) return;
  const wxString text = GetValueText();
  if (tip_text->GetLabel() != text) tip_text->SetLabel(text);
  // A few pixels of the tip's colour around the text.
  const int pad = FromDIP(3);
  const wxSize text_size = tip_text->GetBestSize();
  tip_text->SetPosition(wxPoint(pad, pad));
  tip_text->SetSize(text_size);
  const wxSize size = tip->GetSize() - tip->GetClientSize() + text_size +
                      wxSize(2 * pad, 2 * pad);
  // Beside what the art draws, not over it, where the tip may stand.
  const wxRect screen = TipArea(this);
  const wxRect drawn = art->GetDrawnBox(GetPaint());
  const wxPoint corner = ClientToScreen(drawn.GetPosition());
  const knob_geometry::Box place = knob_geometry::TipBox(
      {corner.x, corner.y, drawn.width, drawn.height}, size.x, size.y,
      {screen.x, screen.y, screen.width, screen.height}, FromDIP(4));
  tip->SetSize(place.x, place.y, place.width, place.height);
}

void Knob::HideTip() {
  if (tip_timer) tip_timer->Stop();
  if (tip && tip->IsShown()) tip->Hide();
  QuietToolTip(false);
}

void Knob::QuietToolTip(bool quiet) {
#if wxUSE_TOOLTIPS
  if (!quiet && (IsDragging() || (tip && tip->IsShown()))) return;
  if (quiet == tooltip_quiet) return;
  tooltip_quiet = quiet;
  wxToolTip* tooltip = GetToolTip();
  if (!tooltip) return;
  if (quiet) {
    quiet_tooltip = tooltip->GetTip();
#ifdef __WXGTK__
    // GTK's tooltip goes, while wx's keeps its text.
    GTKApplyToolTip(nullptr);
#else
    tooltip->SetTip(wxString());
#endif
  } else {
    // Back, unless the program gave it another text meanwhile.
    tooltip->SetTip(tooltip->GetTip().empty() ? quiet_tooltip
                                              : tooltip->GetTip());
  }
#else
  (void)quiet;
#endif
}

void Knob::OnTipTimer(wxTimerEvent&) {
  if (!IsDragging()) HideTip();
}
