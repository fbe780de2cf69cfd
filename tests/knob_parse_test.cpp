// Reading a typed value and placing the value tip: the arithmetic of the
// knob's editor and tip, without a window.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "knob_geometry.h"

namespace {

using knob_geometry::Box;
using knob_geometry::ParseValue;

struct Typed {
  const char* text;
  const char* format;
  const char* decimal_point;
  std::optional<double> value;
};

TEST(KnobParse, NumbersWithTheFormatsTextAndTheUsersDecimalPoint) {
  const Typed cases[] = {
      {"440", "%g", ".", 440},
      {"  440\t", "%g", ".", 440},
      {"440 Hz", "%.0f Hz", ".", 440},
      {"440Hz", "%.0f Hz", ".", 440},
      {"440 hz", "%.0f Hz", ".", 440},
      {"440", "%.0f Hz", ".", 440},
      {"gain -12.5 dB", "gain %.1f dB", ".", -12.5},
      {"50 %", "%.0f %%", ".", 50},
      {"+3", "%+.1f", ".", 3},
      {"\xE2\x88\x92"
       "12",
       "%g", ".", -12},
      {"-.5", "%g", ".", -0.5},
      {"5.", "%#g", ".", 5},
      {"4.4e2", "%g", ".", 440},
      {"4.4E+2", "%g", ".", 440},
      {"44000e-2", "%g", ".", 440},
      {"-1e308", "%g", ".", -1e308},
      {"1.7976931348623157e308", "%g", ".", 1.7976931348623157e308},
      {"0x1.b8p+8", "%a", ".", 440},
      {"-0X1B8P0", "%A", ".", -440},
      // A German user: the comma, and the C locale's point as well.
      {"4,4e2", "%g", ",", 440},
      {"4.4e2", "%g", ",", 440},
      {"0,5 Hz", "%.1f Hz", ",", 0.5},
      // A comma where the locale has none, and grouping, are no numbers.
      {"4,4e2", "%g", ".", std::nullopt},
      {"1,000.5", "%g", ",", std::nullopt},
      {"", "%g", ".", std::nullopt},
      {"   ", "%g", ".", std::nullopt},
      {"Hz", "%.0f Hz", ".", std::nullopt},
      {"abc", "%g", ".", std::nullopt},
      {"440 kHz", "%.0f Hz", ".", std::nullopt},
      {"440 Hz Hz", "%.0f Hz", ".", std::nullopt},
      {"4 40", "%g", ".", std::nullopt},
      {"1e999", "%g", ".", std::nullopt},
      {"-1e999", "%g", ".", std::nullopt},
      {"nan", "%g", ".", std::nullopt},
      {"inf", "%g", ".", std::nullopt},
      {"-inf", "%g", ".", std::nullopt},
      {"infinity", "%g", ".", std::nullopt},
      {"1e", "%g", ".", std::nullopt},
      {"1e+", "%g", ".", std::nullopt},
      {".", "%g", ".", std::nullopt},
      {"-", "%g", ".", std::nullopt},
      {"--1", "%g", ".", std::nullopt},
      {"0x", "%a", ".", std::nullopt},
      {"1.2.3", "%g", ".", std::nullopt},
      {"12\n", "%g", ".", std::nullopt},
      {"1e-999", "%g", ".", std::nullopt},
  };
  for (const Typed& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\" as " + c.format + " with " +
                 c.decimal_point);
    EXPECT_EQ(ParseValue(c.text, c.format, c.decimal_point), c.value);
  }
  // A NUL inside the text ends no number early.
  EXPECT_EQ(ParseValue(std::string("4\0"
                                   "40",
                                   4),
                       "%g"),
            std::nullopt);
  // Texts far longer than any number are read whole, not cut off.
  EXPECT_EQ(ParseValue(std::string(100000, '9'), "%g"), std::nullopt);
  EXPECT_EQ(ParseValue("0." + std::string(100000, '0') + "1", "%g"),
            std::nullopt);
  EXPECT_EQ(ParseValue(std::string(1000, '0') + "440", "%g"), 440);
  EXPECT_EQ(ParseValue(std::string(300, '1'), "%g"),
            std::stod(std::string(300, '1')));
  // Zero is zero, whatever sign it is typed with: a negative zero would
  // print as "-0" or "-0.0 dB".
  for (const char* zero : {"-0", "-0.0",
                           "\xE2\x88\x92"
                           "0",
                           "-0e5", "-0x0p0", "+0", "0"}) {
    SCOPED_TRACE(zero);
    const std::optional<double> v = ParseValue(zero, "%+.1f dB");
    ASSERT_EQ(v, 0.0);
    EXPECT_FALSE(std::signbit(*v));
  }
  // A format the knob would refuse has no text to strip.
  EXPECT_EQ(ParseValue("440 Hz", "%d Hz"), std::nullopt);
  EXPECT_EQ(ParseValue("440", "%d Hz"), 440);
}

bool Within(const Box& inner, const Box& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
         b.y < a.y + a.height;
}

TEST(KnobTipPlace, BesideTheDiscAndOnTheScreen) {
  const Box screen{0, 0, 1280, 1024};
  struct Place {
    const char* where;
    Box disc;
    Box tip;
  };
  const Place places[] = {
      {"right", {100, 100, 120, 120}, {224, 150, 60, 20}},
      {"left at the right edge", {1150, 100, 120, 120}, {1086, 150, 60, 20}},
      {"above, the screen too narrow for the sides",
       {0, 500, 1270, 120},
       {605, 476, 60, 20}},
      {"below at the top", {0, 0, 1270, 120}, {605, 124, 60, 20}},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.where);
    const Box tip = knob_geometry::TipBox(p.disc, 60, 20, screen, 4);
    EXPECT_EQ(tip.x, p.tip.x);
    EXPECT_EQ(tip.y, p.tip.y);
    EXPECT_EQ(tip.width, 60);
    EXPECT_EQ(tip.height, 20);
    EXPECT_TRUE(Within(tip, screen));
    EXPECT_FALSE(Overlap(tip, p.disc));
  }
  // A disc that fills the screen: the tip still stands on the screen.
  const Box tip = knob_geometry::TipBox({-2000000, -2000000, 4000000, 4000000},
                                        60, 20, screen, 4);
  EXPECT_TRUE(Within(tip, screen));
  // A second screen to the left of the first.
  const Box left_screen{-1280, 0, 1280, 1024};
  EXPECT_TRUE(Within(
      knob_geometry::TipBox({-130, 10, 120, 120}, 60, 20, left_screen, 4),
      left_screen));
}

}  // namespace
