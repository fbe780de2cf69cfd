// A value's text: the printf formats a knob takes, a value printed with one,
// and the number a user typed read back. Plain functions of the standard
// library, usable without a window.
#ifndef KNOB_VALUE_TEXT_H
#define KNOB_VALUE_TEXT_H

#include <optional>
#include <string>

namespace knob_geometry {

// True when `format` is a printf format that takes exactly one double:
// text, "%%", and one conversion of f, F, e, E, g, G, a or A with flags
// (-+ #0), a width and a precision of at most two digits, and nothing else (no
// '*', no positional or length modifiers, no other conversion, no NUL).
bool IsValueFormat(const std::string& format);

// `v` printed with a format that IsValueFormat accepts.
std::string FormatValue(const std::string& format, double v);

// The number a user typed for a knob showing its value with `format` (one
// that IsValueFormat accepts): the format's own text around the number may
// stand around it too, in any case and with any spaces ("440 hz" for
// "%.0f Hz"). The number is a decimal one with an optional sign (+, - or
// the minus sign U+2212), digits with '.' or `decimal_point` (the user's
// locale's separator, "," in German) before the fraction, and an optional
// exponent; hexadecimal ("0x1.b8p+8", as %a prints) is read too. No
// grouping of thousands. Empty when the text holds anything else, or a
// number beyond a double's reach either way ("1e999", "1e-999"), or one
// that is not finite ("nan", "-inf"). A zero is +0, whatever its sign.
std::optional<double> ParseValue(const std::string& text,
                                 const std::string& format,
                                 const std::string& decimal_point = ".");

}  // namespace knob_geometry

#endif  // KNOB_VALUE_TEXT_H
