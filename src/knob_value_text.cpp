/*
 * Checks that a printf format takes exactly one floating conversion, prints a double with such a
 * format, and reads a typed number back. FormatValue and ParseValue both run IsValueFormat first.
 * ParseValue also uses the format's literal text, split around the conversion, to strip a matching
 * prefix and suffix. It then rebuilds the number in the C form std::from_chars reads, so the
 * result does not depend on the locale.
 */
#include "knob_value_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace knob_geometry {

bool IsValueFormat(const std::string& format) {
  // printf would stop at a NUL and never see the rest.
  if (format.find('\0') != std::string::npos) return false;
  // Advances i past a run of decimal digits and returns how many it passed; 0 is allowed, so a
  // width or precision may be left out.
  const auto digits = [&](std::size_t& i) {
    const std::size_t start = i;
    while (i < format.size() &&
           std::isdigit(static_cast<unsigned char>(format[i])))
      ++i;
    return i - start;
  };
  int conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // A "%%" is literal text and is skipped whole. A lone '%' at the very end leaves i at the
    // size, and the letter check below refuses it.
    if (++i < format.size() && format[i] == '%') continue;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    // Two digits at most: a width or precision in the millions would make
    // a text of millions of characters, or one printf cannot make at all.
    if (digits(i) > 2) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digits(i) > 2) return false;
    }
    // Anything else after the flags, width and precision, such as '*', 'l' or 'd', refuses the
    // whole format. The loop's ++i then steps past the letter: "%-8.3e" takes flag '-', width 8,
    // precision 3 and letter 'e'.
    if (i >= format.size() || !std::strchr("fFeEgGaA", format[i])) return false;
    ++conversions;
  }
  // Zero conversions ("volume") and two conversions ("%f %f") are both refused.
  return conversions == 1;
}

std::string FormatValue(const std::string& format, double v) {
  if (!IsValueFormat(format)) return std::string();
  // Checked above: the format takes exactly one double.
  const int length = std::snprintf(nullptr, 0, format.c_str(), v);
  if (length < 0) return std::string();
  // One byte more for the NUL that snprintf writes, which resize then drops: "%.1f" with 2.5
  // measures 3, fills a buffer of 4 and returns "2.5".
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format.c_str(), v);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

namespace {

// The format's text before and after its conversion, "%%" read as "%".
std::pair<std::string, std::string> FormatText(const std::string& format) {
  // Characters go to whichever string text points at, and it switches to after once the conversion
  // is passed. For "%.0f Hz", the '%' starts the skip, i stops on 'f', the loop's ++i moves on,
  // and " Hz" lands in after, giving "" and " Hz".
  std::string before;
  std::string after;
  std::string* text = &before;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      *text += format[i];
    } else if (i + 1 < format.size() && format[i + 1] == '%') {
      *text += '%';
      ++i;
    } else {
      // The conversion ends at its letter.
      while (i < format.size() && !std::strchr("fFeEgGaA", format[i])) ++i;
      text = &after;
    }
  }
  return {before, after};
}

// Only space and tab count as spaces; any other whitespace stays in the text and makes ParseValue
// refuse it.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsSpace(s[begin])) ++begin;
  while (end > begin && IsSpace(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Compares b with a from position at, ignoring ASCII case byte by byte. Returns false rather than
// reading past the end when b would not fit.
bool SameLetters(const std::string& a, std::size_t at, const std::string& b) {
  if (at + b.size() > a.size()) return false;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[at + i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<double> ParseValue(const std::string& text,
                                 const std::string& format,
                                 const std::string& decimal_point) {
  std::string number = Trimmed(text);
  if (IsValueFormat(format)) {
    const auto [before, after] = FormatText(format);
    const std::string prefix = Trimmed(before);
    const std::string suffix = Trimmed(after);
    // Prefix and suffix are trimmed, so the spaces in the format and in the typed text need not
    // match: for "440 hz" with "%.0f Hz", the suffix "Hz" matches at 4 and leaves "440". Each is
    // stripped only when present, so a bare "440" reads too.
    if (!prefix.empty() && SameLetters(number, 0, prefix))
      number = Trimmed(number.substr(prefix.size()));
    // The size test comes first, so number.size() - suffix.size() cannot wrap below zero.
    if (!suffix.empty() && number.size() >= suffix.size() &&
        SameLetters(number, number.size() - suffix.size(), suffix))
      number = Trimmed(number.substr(0, number.size() - suffix.size()));
  }
  // Rewritten in the C form that from_chars reads, whatever the locale.
  std::size_t i = 0;
  std::string c_form;
  const std::string kMinusSign = "\xE2\x88\x92";
  // The multibyte minus sign is matched as a byte prefix and becomes an ASCII '-'. A '+' is
  // dropped, because from_chars accepts no plus sign.
  if (SameLetters(number, 0, kMinusSign)) {
    c_form = "-";
    i = kMinusSign.size();
  } else if (i < number.size() && (number[i] == '-' || number[i] == '+')) {
    if (number[i] == '-') c_form = "-";
    ++i;
  }
  // With the 0x prefix, 'a' to 'f' count as digits and 'p' marks the exponent, so the e in "0x1e"
  // is a digit, not an exponent.
  const bool hex = SameLetters(number, i, "0x");
  if (hex) i += 2;
  const auto is_digit = [hex](char c) {
    return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
               : std::isdigit(static_cast<unsigned char>(c)) != 0;
  };
  // Counts integer and fraction digits together, so "5." and ".5" read while a lone "." or "-"
  // does not.
  std::size_t digits = 0;
  const auto take_digits = [&] {
    while (i < number.size() && is_digit(number[i])) {
      c_form += number[i++];
      ++digits;
    }
  };
  take_digits();
  if (i < number.size() && number[i] == '.') {
    c_form += '.';
    ++i;
  } else if (!decimal_point.empty() &&
             number.compare(i, decimal_point.size(), decimal_point) == 0) {
    c_form += '.';
    i += decimal_point.size();
  }
  take_digits();
  if (digits == 0) return std::nullopt;
  const char exponent = hex ? 'p' : 'e';
  if (i < number.size() &&
      std::tolower(static_cast<unsigned char>(number[i])) == exponent) {
    c_form += exponent;
    ++i;
    if (i < number.size() && (number[i] == '-' || number[i] == '+'))
      c_form += number[i++];
    std::size_t exponent_digits = 0;
    while (i < number.size() &&
           std::isdigit(static_cast<unsigned char>(number[i]))) {
      c_form += number[i++];
      ++exponent_digits;
    }
    // An exponent mark with no digits after it, as in "1e" or "2e+", refuses the text.
    if (exponent_digits == 0) return std::nullopt;
  }
  // Any text left over refuses the whole input. With the default ".", "1,000" stops at the comma,
  // and that is how grouped thousands are turned away.
  if (i != number.size()) return std::nullopt;
  double v = 0;
  const char* first = c_form.data();
  const char* last = first + c_form.size();
  // The hexadecimal form goes to from_chars without its "0x".
  const auto [end, error] = std::from_chars(
      first, last, v,
      hex ? std::chars_format::hex : std::chars_format::general);
  // A result beyond a double's range, such as "1e999" or "1e-999", comes back as an error and
  // gives no value.
  if (error != std::errc() || end != last || !std::isfinite(v))
    return std::nullopt;
  // "-0" is zero, not a negative zero that would print as "-0".
  return v == 0 ? 0.0 : v;
}

}  // namespace knob_geometry
