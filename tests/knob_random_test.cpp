// A seeded random walk over a real knob in a real window: presses, releases
// and motions anywhere, mixed with setters given hostile arguments, with the
// knob's invariants checked after every step; maps, detents, the value tip,
// typed values, sweeps, wrap-around and turn counts among them. KNOB_SEED and
// KNOB_STEPS choose the walk; a failure names the seed and the step.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "gui_test.h"
#include "knob.h"

namespace {

// Reads the variable as a base-10 unsigned number, or returns the fallback when it is unset; text
// with no leading digits reads as 0.
unsigned long EnvOr(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Each parameter is the knob's minimum and maximum, so every range in the instantiation below gets
// its own window, knob and walk.
class RandomWalk : public ::testing::TestWithParam<std::pair<double, double>> {
 protected:
  // Builds the frame, panel and knob, and counts every myEVT_KNOB_UPDATED that reaches the frame
  // in `delivered`. It then waits for the first paint, delivers what creation queued and zeroes
  // the counter, so the walk counts only events of its own steps.
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "random", wxPoint(0, 0),
                        wxSize(300, 300));
    auto* panel = new wxPanel(frame);
    frame->Bind(wxEventTypeTag<wxCommandEvent>(myEVT_KNOB_UPDATED),
                [this](wxCommandEvent&) { ++delivered; });
    // Create parents the knob to the panel, so destroying the frame in TearDown takes the knob
    // down with it.
    knob = new Knob;
    ASSERT_TRUE(knob->Create(panel, wxID_ANY, 0, GetParam().first,
                             GetParam().second, 60, wxPoint(0, 0),
                             wxSize(168, 168)));
    frame->Show();
    // Later steps judge whether the knob turned by its paint count, which needs a shown window
    // that has painted at least once.
    ASSERT_TRUE(
        gui_test::WaitFor([&] { return gui_test::PaintCount(knob) > 0; }));
    gui_test::DeliverQueued();
    delivered = 0;
  }
  void TearDown() override {
    // wx destroys a top-level frame later rather than at once; delivering what is queued
    // afterwards lets pending work run before the next test builds its own frame.
    frame->Destroy();
    gui_test::DeliverQueued();
  }

  // The angle that shows `v` on the knob's sweep through its map.
  double TiedAngle(double v) const {
    // Runs `v` through the knob's current map and range onto the arc between its minimum and
    // maximum angles, for comparison with GetAngle.
    return knob_geometry::MappedAngle(
        knob->GetValueMap(), v, knob->GetMinValue(), knob->GetMaxValue(),
        {knob->GetMinAngle(), knob->GetMaxAngle()});
  }

  // Where user gestures may leave the value: a detent, if the knob has
  // them.
  bool OnDetent(double v) const {
    // `!(q > 0)` is also true for a NaN interval, so a knob with zero or NaN detents counts every
    // value as one; otherwise the value must equal its own snap exactly.
    const double q = knob->GetInterval();
    return !(q > 0) || knob_geometry::SnapToDetent(v, q, knob->GetMinValue(),
                                                   knob->GetMaxValue()) == v;
  }

  wxFrame* frame = nullptr;
  Knob* knob = nullptr;
  // The number of update events handled since the last reset; it is compared with the step's
  // expectation after each DeliverQueued.
  int delivered = 0;
};

TEST_P(RandomWalk, InvariantsHoldAfterEveryStep) {
  // The seed and step count are printed below, so a failing walk can be repeated by setting
  // KNOB_SEED and KNOB_STEPS.
  const unsigned long seed = EnvOr("KNOB_SEED", 20261215);
  const unsigned long steps = EnvOr("KNOB_STEPS", 20000);
  std::printf("random walk: seed %lu, %lu steps, range [%g, %g]\n", seed, steps,
              GetParam().first, GetParam().second);
  // The engine's sequence is fixed by the standard, but the distributions' algorithms are not, so
  // the same seed may walk differently under another standard library.
  std::mt19937_64 random(seed);
  // Draws a uniform index into any container with size() and operator[].
  auto pick = [&](auto const& options) {
    return options[std::uniform_int_distribution<size_t>(
        0, options.size() - 1)(random)];
  };
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  constexpr int kMinInt = std::numeric_limits<int>::min();
  constexpr double kMaxDouble = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The integer extremes, small values around 0 and 10, and each radius and scale-division limit
  // together with one past it, so setters meet both sides of their bounds.
  const std::vector<int> hostile_ints{kMinInt,
                                      kMaxInt,
                                      -1,
                                      0,
                                      1,
                                      2,
                                      9,
                                      10,
                                      11,
                                      60,
                                      Knob::kMaxRadius,
                                      Knob::kMaxRadius + 1,
                                      Knob::kMaxScaleDivision,
                                      Knob::kMaxScaleDivision + 1};
  // NaN, both infinities, the largest finite magnitudes, both signed zeros and a tiny positive
  // number.
  const std::vector<double> hostile_doubles{
      std::nan(""), kInf, -kInf, kMaxDouble, -kMaxDouble, 0, -0.0, 1e-300};
  // The walk calls no range setter, so these ends hold for every step and bound every accepted
  // value.
  const double lo = knob->GetMinValue(), hi = knob->GetMaxValue();

  auto coin = [&] { return std::uniform_int_distribution<int>(0, 1)(random); };
  // Arrows, pages, Home, End, Escape, Tab, Return, a letter and two numpad keys.
  const std::vector<int> keys{
      WXK_UP,       WXK_DOWN, WXK_LEFT,      WXK_RIGHT,     WXK_PAGEUP,
      WXK_PAGEDOWN, WXK_HOME, WXK_END,       WXK_ESCAPE,    WXK_TAB,
      WXK_RETURN,   'a',      WXK_NUMPAD_UP, WXK_NUMPAD_END};

  // Gives one coordinate; it is called once for x and once for y. Case 0 lands within two pixels
  // beyond the radius of the centre's x, case 1 on it, case 2 at integer extremes, case 3 far
  // outside the window, and cases 4 and 5 anywhere in the 168-pixel window.
  auto position = [&]() -> int {
    const wxPoint c = knob->GetCentre();
    const int r = knob->GetKnobRadius();
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
      case 0:  // inside or near the circle
        return std::uniform_int_distribution<int>(-r - 2, r + 2)(random) + c.x;
      case 1:
        return c.x;  // the centre
      case 2:
        return pick(
            std::vector<int>{kMinInt, kMaxInt, kMinInt + 1, kMaxInt - 1});
      case 3:
        return std::uniform_int_distribution<int>(-100000, 100000)(random);
      default:
        return std::uniform_int_distribution<int>(0, 168)(random);
    }
  };

  // Counters for the closing summary: drag steps that turned the knob, events expected over the
  // walk, and steps outside the settings branch that changed the turn count.
  unsigned long turns = 0, accepted_values = 0, crossings = 0;
  unsigned long editor_sessions = 0;
  unsigned long typed_moves = 0;
  // A strip of 64 frames of 8 pixels for the filmstrip art.
  const wxBitmap strip(wxImage(8, 8 * 64));
  for (unsigned long step = 0; step < steps; ++step) {
    const std::string where =
        "seed " + std::to_string(seed) + " step " + std::to_string(step);
    // Actions 0–1 press, 2 releases, 3–6 move the mouse, 7 calls SetValue, 8 sets the radius, 9
    // the scale division, 10–12 send a key, wheel or double-click, 13 calls ChangeValue, 14
    // changes a setting and 15 types a value.
    const int action = std::uniform_int_distribution<int>(0, 15)(random);
    const double value_before = knob->GetValue();
    const int paints = gui_test::PaintCount(knob);
    const double angle_before = knob->GetAngle();
    const long turns_before = knob->GetTurns();
    // Escape returns to where the drag started, which SetValue may have
    // left untied, and with the turns of that moment.
    bool escape = false;
    // How many update events this step must queue; checked against `delivered` once the queue is
    // delivered at the end of the step.
    int expected_events = 0;
    bool drag_step = false;
    // Presses and releases may start or end a drag but must never turn the indicator; only motion
    // may, and whether it did is judged later by the paint count.
    if (action <= 6) {
      const wxEventType type = action <= 1   ? wxEVT_LEFT_DOWN
                               : action == 2 ? wxEVT_LEFT_UP
                                             : wxEVT_MOTION;
      const int x = position();
      const int y = position();
      gui_test::SendMouse(knob, type, x, y);
      drag_step = type == wxEVT_MOTION;
      if (type != wxEVT_MOTION) {
        ASSERT_EQ(knob->GetAngle(), angle_before) << where;
      }
    } else if (action == 7) {
      // Half of the values are hostile, half uniform over one past each end; on 0..100 the draw
      // spans -1 to 101, so out-of-range values are common.
      const double v =
          std::uniform_int_distribution<int>(0, 1)(random)
              ? pick(hostile_doubles)
              : std::uniform_real_distribution<double>(lo - 1, hi + 1)(random);
      const double before = knob->GetValue();
      knob->SetValue(v);
      // NaN fails both comparisons and is refused. An accepted SetValue queues one event even when
      // the value is unchanged, and must leave the angle where it was.
      const bool accepted = lo <= v && v <= hi;
      expected_events = accepted ? 1 : 0;
      ASSERT_EQ(knob->GetValue(), accepted ? v : before) << where << " " << v;
      ASSERT_EQ(knob->GetAngle(), angle_before) << where;
    } else if (action == 8) {
      // Radii that keep pixel tests meaningful most of the time.
      const int r = std::uniform_int_distribution<int>(0, 3)(random)
                        ? std::uniform_int_distribution<int>(5, 80)(random)
                        : pick(hostile_ints);
      const int before = knob->GetKnobRadius();
      knob->SetKnobRadius(r);
      // Both radius limits are inclusive; a refused radius keeps the old one.
      const bool accepted = r >= Knob::kMinRadius && r <= Knob::kMaxRadius;
      ASSERT_EQ(knob->GetKnobRadius(), accepted ? r : before) << where;
    } else if (action >= 10 && action <= 12) {
      // A key, a wheel turn or a double-click: one event exactly when the
      // knob moved, and the value and angle tied afterwards.
      bool moved = false;
      // Shift is down half the time and Control one time in ten; Escape is remembered because it
      // may undo a drag.
      if (action == 10) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = pick(keys);
        escape = e.m_keyCode == WXK_ESCAPE;
        e.m_shiftDown = coin();
        e.m_controlDown = std::uniform_int_distribution<int>(0, 9)(random) == 0;
        knob->GetEventHandler()->ProcessEvent(e);
      } else if (action == 11) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        // Both the rotation and the delta may be hostile, so a zero, negative or INT_MIN delta
        // reaches the knob.
        e.m_wheelRotation =
            coin() ? pick(hostile_ints)
                   : std::uniform_int_distribution<int>(-400, 400)(random);
        e.m_wheelDelta = coin() ? 120 : pick(hostile_ints);
        e.m_shiftDown = coin();
        knob->GetEventHandler()->ProcessEvent(e);
      } else {
        gui_test::SendMouse(knob, wxEVT_LEFT_DCLICK, position(), position());
      }
      // Any change of value, angle or turn count counts as a move; a move must queue exactly one
      // event and must already have raised the paint count.
      moved = knob->GetValue() != value_before ||
              knob->GetAngle() != angle_before ||
              knob->GetTurns() != turns_before;
      expected_events = moved ? 1 : 0;
      if (moved) {
        ASSERT_GT(gui_test::PaintCount(knob), paints) << where;
      }
      // Escape returns to the drag's start, which SetValue may have left off the detents and off
      // its tied angle, so only other moves are checked for both.
      if (moved && !escape) {
        ASSERT_TRUE(OnDetent(knob->GetValue())) << where;
        ASSERT_NEAR(knob->GetAngle(), TiedAngle(knob->GetValue()), 1e-12)
            << where;
      }
    } else if (action == 13) {
      const double v = coin() ? pick(hostile_doubles)
                              : std::uniform_real_distribution<double>(
                                    lo - 1, hi + 1)(random);
      // `expected_events` stays 0 here: unlike SetValue, ChangeValue must queue no event, and an
      // accepted value must bring the indicator with it.
      knob->ChangeValue(v);
      const bool accepted = lo <= v && v <= hi;
      ASSERT_EQ(knob->GetValue(), accepted ? v : value_before) << where;
      if (accepted) {
        ASSERT_NEAR(knob->GetAngle(), TiedAngle(v), 1e-12) << where;
      }
    } else if (action == 14) {
      // Cleared by the settings that may move the indicator (a map or an arc); those are then
      // checked by value alone.
      bool continue_checks = true;
      // The settings of the further inputs, with hostile arguments.
      switch (std::uniform_int_distribution<int>(0, 10)(random)) {
        case 0: {
          const double step_before = knob->GetStep();
          const double page_before = knob->GetPageStep();
          // Each is half hostile, half a fixed share of the range (on 0..100 a step of about 2.70
          // and a page of about 14.29); each is refused on its own unless positive and finite.
          const double step = coin() ? pick(hostile_doubles) : (hi - lo) / 37;
          const double page = coin() ? pick(hostile_doubles) : (hi - lo) / 7;
          knob->SetStep(step, page);
          auto fine = [](double d) { return d > 0 && std::isfinite(d); };
          ASSERT_EQ(knob->GetStep(), fine(step) ? step : step_before) << where;
          ASSERT_EQ(knob->GetPageStep(), fine(page) ? page : page_before)
              << where;
          break;
        }
        case 1: {
          const double v = coin() ? pick(hostile_doubles)
                                  : std::uniform_real_distribution<double>(
                                        lo - 1, hi + 1)(random);
          knob->SetDefaultValue(v);
          // Only an in-range default is checked; what an out-of-range one leaves is not asserted.
          if (lo <= v && v <= hi) {
            ASSERT_EQ(knob->GetDefaultValue(), v) << where;
          }
          break;
        }
        case 2:
          knob->EnableKeyboard(coin());
          break;
        case 3:
          knob->EnableWheel(coin());
          break;
        case 4:
          knob->EnableFineTurning(coin());
          break;
        case 5: {
          // A map: the value stays and the indicator follows it.
          const int which = std::uniform_int_distribution<int>(0, 2)(random);
          bool taken = true;
          if (which == 0) {
            knob->SetLinear();
          } else if (which == 1) {
            // Accepted exactly when 0 < lo < hi, which among the ranges below holds only for
            // 20..20000.
            taken = knob->SetLogarithmic();
            ASSERT_EQ(taken, 0 < lo && lo < hi) << where;
          } else {
            const double mid = coin() ? pick(hostile_doubles)
                                      : std::uniform_real_distribution<double>(
                                            lo - 1, hi + 1)(random);
            taken = knob->SetMidValue(mid);
            // A mid value on or outside an end must be refused; one strictly inside may still be
            // refused, which is not asserted.
            if (!(lo < mid && mid < hi)) {
              ASSERT_FALSE(taken) << where << " " << mid;
            }
          }
          ASSERT_EQ(knob->GetValue(), value_before) << where;
          if (taken) {
            ASSERT_NEAR(knob->GetAngle(), TiedAngle(value_before), 1e-12)
                << where;
          }
          continue_checks = false;
          break;
        }
        case 6: {
          // Detents, from none to more than the range holds.
          const double before = knob->GetInterval();
          const double q =
              coin() ? pick(hostile_doubles)
                     : pick(std::vector<double>{(hi - lo) / 7, (hi - lo) / 1000,
                                                1, (hi - lo) * 2, 0});
          // NaN and both infinities are refused, while -0.0, 0, 1e-300 and twice the range are all
          // taken.
          knob->SetInterval(q);
          ASSERT_EQ(knob->GetInterval(),
                    q >= 0 && std::isfinite(q) ? q : before)
              << where;
          break;
        }
        case 7:
          knob->EnableValueTip(coin());
          break;
        case 8: {
          // Sweeps, wrap, turn counts, linear drags and their distance.
          switch (std::uniform_int_distribution<int>(0, 4)(random)) {
            case 0: {
              const double from =
                  coin()
                      ? pick(hostile_doubles)
                      : std::uniform_real_distribution<double>(-7, 7)(random);
              const double to = coin()
                                    ? pick(hostile_doubles)
                                    : from + pick(std::vector<double>{
                                                 knob_geometry::kWholeTurn,
                                                 4.71238898, 1e-3, 0, -1, 7});
              const double min_before = knob->GetMinAngle();
              // The knob must agree with IsArc on every pair, and a taken arc keeps the value
              // while the indicator moves to that value's angle on the new arc.
              const bool taken = knob->SetArc(from, to);
              ASSERT_EQ(taken, knob_geometry::IsArc(from, to)) << where;
              ASSERT_EQ(knob->GetMinAngle(), taken ? from : min_before)
                  << where;
              if (taken) {
                ASSERT_NEAR(knob->GetAngle(), TiedAngle(value_before), 1e-12)
                    << where;
              }
              continue_checks = false;
              break;
            }
            case 1:
              knob->SetWrap(coin());
              break;
            case 2:
              // The extremes of long reach SetTurns; only the value and angle are checked
              // afterwards.
              knob->SetTurns(pick(
                  std::vector<long>{0, 1, -1, std::numeric_limits<long>::max(),
                                    std::numeric_limits<long>::min()}));
              break;
            case 3: {
              const int before = knob->GetDragSensitivity();
              const int pixels =
                  coin() ? pick(hostile_ints)
                         : std::uniform_int_distribution<int>(1, 400)(random);
              knob->SetDragSensitivity(pixels);
              // Any sensitivity of at least one pixel is taken; zero and negatives keep the old
              // one.
              ASSERT_EQ(knob->GetDragSensitivity(),
                        pixels >= 1 ? pixels : before)
                  << where;
              break;
            }
            default:
              knob->SetDragMode(pick(std::vector<Knob::DragMode>{
                  Knob::DragMode::Circular, Knob::DragMode::Vertical,
                  Knob::DragMode::Horizontal,
                  Knob::DragMode::HorizontalVertical}));
          }
          break;
        }
        case 9: {
          // Looks: an art, label styles, an origin; none moves the knob.
          switch (std::uniform_int_distribution<int>(0, 3)(random)) {
            case 0: {
              const int frames = pick(std::vector<int>{1, 2, 64, 4096, 0});
              // The filmstrip is built with frame counts that fit the strip and counts that do
              // not, including 0.
              knob->SetArtProvider(coin()
                                       ? static_cast<KnobArt*>(new KnobArcArt)
                                       : new KnobFilmstripArt(strip, frames));
              break;
            }
            case 1:
              // A null provider is allowed as an argument; the check below requires some art to be
              // in place afterwards.
              knob->SetArtProvider(coin() ? nullptr : new KnobClassicArt);
              break;
            case 2:
              knob->SetWindowStyleFlag(
                  wxBORDER_NONE | (coin() ? KNOB_LABEL | KNOB_VALUE_LABEL : 0) |
                  (coin() ? long{KNOB_MIN_MAX_LABELS} : 0L));
              break;
            default: {
              const double before = knob->GetOrigin();
              const double v = coin() ? pick(hostile_doubles)
                                      : std::uniform_real_distribution<double>(
                                            lo - 1, hi + 1)(random);
              knob->SetOrigin(v);
              // NaN is refused; every other value, infinities included, is clamped into the range,
              // so -inf on 0..100 gives an origin of 0.
              ASSERT_EQ(knob->GetOrigin(),
                        std::isnan(v) ? before : std::clamp(v, lo, hi))
                  << where;
            }
          }
          // Whatever art or style was set, the paint parts stay within [0, 1] and the best size is
          // at least one pixel each way.
          ASSERT_NE(knob->GetArtProvider(), nullptr) << where;
          const KnobPaint paint = knob->GetPaint();
          ASSERT_GE(paint.part, 0) << where;
          ASSERT_LE(paint.part, 1) << where;
          ASSERT_GE(paint.origin_part, 0) << where;
          ASSERT_LE(paint.origin_part, 1) << where;
          const wxSize best = knob->GetBestSize();
          ASSERT_GE(best.x, 1) << where;
          ASSERT_GE(best.y, 1) << where;
          break;
        }
        default:
          if (coin()) {
            knob->EnableTextEntry(coin());
          } else {
            knob->SetDragMode(coin() ? Knob::DragMode::Vertical
                                     : Knob::DragMode::Circular);
          }
      }
      // No setting may change the value; the angle must also stay unless a map or arc was just
      // set.
      ASSERT_EQ(knob->GetValue(), value_before) << where;
      if (continue_checks) {
        ASSERT_EQ(knob->GetAngle(), angle_before) << where;
      }
    } else if (action == 15) {
      // A typed value: texts of every kind taken with Enter or dropped with
      // Escape, one event exactly when the knob moved.
      const std::vector<std::string> texts{"",
                                           "abc",
                                           "1e999",
                                           "nan",
                                           "-inf",
                                           "4,4e2",
                                           "1,5",
                                           "0x1p3",
                                           std::to_string(lo),
                                           std::to_string(hi),
                                           "-1e308",
                                           "1e308"};
      // std::to_string prints with "%f" and six decimals, so on the huge range std::to_string(lo)
      // writes all 301 digits of -1e300.
      const std::string text =
          coin() ? pick(texts)
                 : std::to_string(std::uniform_real_distribution<double>(
                       lo - 1, hi + 1)(random));
      // The editor opens exactly when text entry is enabled and the window is enabled.
      const bool opened = knob->OpenEditor();
      ASSERT_EQ(opened, knob->IsTextEntryEnabled() && knob->IsEnabled())
          << where;
      if (opened) {
        wxTextCtrl* editor = nullptr;
        // The editor is found among the knob's children as a wxTextCtrl; if several are present,
        // the last one is used.
        for (wxWindow* child : knob->GetChildren())
          if (auto* t = dynamic_cast<wxTextCtrl*>(child)) editor = t;
        ASSERT_NE(editor, nullptr) << where;
        // As typed: a text set from code is not taken for one the user
        // typed, and would never be read.
        editor->ChangeValue(wxString::FromUTF8(text));
        editor->MarkDirty();
        ++editor_sessions;
        // Return or Escape is sent straight to the editor's handler as a char-hook key.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = coin() ? WXK_RETURN : WXK_ESCAPE;
        editor->GetEventHandler()->ProcessEvent(key);
        // Only Return can leave the editor open, when its text holds no number; Escape must close
        // it in every case.
        if (knob->IsEditing()) {
          // A text with no number: still open; Escape closes it.
          ASSERT_EQ(key.m_keyCode, WXK_RETURN) << where;
          key.m_keyCode = WXK_ESCAPE;
          editor->GetEventHandler()->ProcessEvent(key);
        }
        ASSERT_FALSE(knob->IsEditing()) << where;
      }
      // Turn counts are not compared here; only sessions that opened the editor count as typed
      // moves for the summary.
      const bool moved =
          knob->GetValue() != value_before || knob->GetAngle() != angle_before;
      expected_events = moved ? 1 : 0;
      if (moved && opened) ++typed_moves;
      if (moved) {
        ASSERT_TRUE(OnDetent(knob->GetValue())) << where << " " << text;
        ASSERT_NEAR(knob->GetAngle(), TiedAngle(knob->GetValue()), 1e-12)
            << where;
      }
    } else {
      // Half of the divisions come from -3..40, the rest hostile; both limits are inclusive.
      const int n = std::uniform_int_distribution<int>(0, 1)(random)
                        ? std::uniform_int_distribution<int>(-3, 40)(random)
                        : pick(hostile_ints);
      const int before = knob->GetScaleDivision();
      knob->SetScaleDivision(n);
      const bool accepted =
          n >= Knob::kMinScaleDivision && n <= Knob::kMaxScaleDivision;
      ASSERT_EQ(knob->GetScaleDivision(), accepted ? n : before) << where;
    }
    // A drag step that turned the knob repainted it at once and set a value
    // tied to the new angle.
    const bool turned = drag_step && gui_test::PaintCount(knob) > paints;
    // Only a wrapping knob counts crossings, and only in its own sense.
    if (!knob->IsWrapping() && action != 14 && !escape) {
      // A non-wrapping knob keeps its turn count except through settings, such as SetTurns, and
      // Escape, which restores the turns of the drag's start.
      ASSERT_EQ(knob->GetTurns(), turns_before) << where;
    }
    // A changed turn count must come with a changed value, an announced event or a turning drag.
    if (knob->GetTurns() != turns_before && action != 14) {
      ++crossings;
      ASSERT_TRUE(knob->GetValue() != value_before || expected_events == 1 ||
                  turned)
          << where << ": a crossing unannounced";
    }
    // A turning drag must queue exactly one event, whatever the action's own expectation was.
    if (turned) expected_events = 1;
    turns += turned;
    accepted_values += expected_events;
    // A motion that caused no paint must leave the indicator where it was.
    if (drag_step && !turned) {
      ASSERT_EQ(knob->GetAngle(), angle_before) << where;
    }

    // After every step the angle lies on the sweep and the value in the range.
    const double a = knob->GetAngle();
    const double v = knob->GetValue();
    ASSERT_GE(a, knob->GetMinAngle()) << where;
    ASSERT_LE(a, knob->GetMaxAngle()) << where;
    ASSERT_GE(v, lo) << where;
    ASSERT_LE(v, hi) << where;
    if (turned) {
      ASSERT_TRUE(OnDetent(v)) << where;
      // Tied to the angle through the knob's map (the linear one: exactly
      // the linear formula).
      const double mapped = knob_geometry::MapValue(
          knob->GetValueMap(),
          (a - knob->GetMinAngle()) /
              (knob->GetMaxAngle() - knob->GetMinAngle()),
          lo, hi);
      // Within the rounding of the angle, which a tiny sweep far from 0
      // holds to fewer parts of itself (and a map's slope may multiply).
      const double sweep = knob->GetMaxAngle() - knob->GetMinAngle();
      // Rounding grows with the magnitude of the ends and shrinks with the sweep: a sweep of 1e-3
      // near angle 7 gives 8·2.2e-16·7/1e-3 ≈ 1.2e-11, eight times that about 1e-10 of the range.
      const double rounding = 8 * std::numeric_limits<double>::epsilon() *
                              std::max({std::fabs(knob->GetMinAngle()),
                                        std::fabs(knob->GetMaxAngle()), 1.0}) /
                              sweep;
      // The tolerance is a share of the range, at least 1e-12 of it; on ±1e300 that is 2e288 in
      // absolute terms.
      ASSERT_NEAR(v, mapped, std::max(1e-12, 8 * rounding) * (hi - lo))
          << where;
    }
    const auto& lines = knob->GetScaleLines();
    const bool whole =
        knob_geometry::Arc{knob->GetMinAngle(), knob->GetMaxAngle()}
            .IsWholeCircle();
    // A partial arc has one more line than the division, since both ends get one; on a whole
    // circle the ends coincide and share a line.
    ASSERT_EQ(lines.size(), knob->GetScaleDivision() + (whole ? 0u : 1u))
        << where;
    for (const auto& line : lines) ASSERT_EQ(line.size(), 4u) << where;

    // Updates must be queued rather than handled during the call, so nothing may have arrived
    // before the queue is delivered.
    ASSERT_EQ(delivered, 0) << where << ": an event was sent, not queued";
    gui_test::DeliverQueued();
    ASSERT_EQ(delivered, expected_events) << where;
    delivered = 0;
    // Every 500 steps the toolkit gets to run its pending work, so it does not pile up over a long
    // walk.
    if (step % 500 == 0) wxYield();
  }
  std::printf(
      "random walk: %lu turns, %lu values announced, %lu seam "
      "crossings\n",
      turns, accepted_values, crossings);
  std::printf("random walk: %lu editor sessions, %lu typed values moved it\n",
              editor_sessions, typed_moves);
  // At least one turning drag per 50 steps; the typed-value check only applies once there are 50
  // editor sessions to judge.
  EXPECT_GT(turns, steps / 50) << "the walk hardly turned the knob";
  if (editor_sessions >= 50) {
    EXPECT_GT(typed_moves, editor_sessions / 20) << "typed values are read";
  }
}

// A plain range, a small symmetric one, a huge one where hi - lo is 2e300, and the only range with
// both ends above zero, where SetLogarithmic can be taken.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomWalk,
                         ::testing::Values(std::make_pair(0.0, 100.0),
                                           std::make_pair(-1.0, 1.0),
                                           std::make_pair(-1e300, 1e300),
                                           // Where a logarithmic map fits.
                                           std::make_pair(20.0, 20000.0)));

}  // namespace
