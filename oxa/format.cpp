/*
 * Appends numbers and short texts to UTF-16 strings, padded to a minimum width that never
 * truncates. A number becomes a prefix (sign, radix mark or the caller's own) and a run of digits,
 * and AppendAligned then places the fill before, between or after them. Texts take a separate path
 * that converts byte by byte and pads by itself.
 */
#include "oxa/format.h"

#include <cstring>
#include <cwchar>

namespace oxa {
namespace types {
namespace detail {
namespace {

// Digits of value in radix, most significant first; gives their count (at most 32).
std::size_t MakeDigits(std::uint32_t value, std::uint32_t radix, char16_t (&digits)[33]) {
  if (radix < 2 || radix > 36) radix = 10;
  char16_t reversed[33];
  std::size_t n = 0;
  // Runs at least once, so 0 yields one digit. 26 in radix 16 gives a, then 1, which the loop
  // below turns into "1a".
  do {
    reversed[n++] = static_cast<char16_t>(oxa::stream::formatting_tokens::digits_lower[value % radix]);
    value /= radix;
  } while (value != 0);
  for (std::size_t i = 0; i < n; ++i) digits[i] = reversed[n - 1 - i];
  return n;
}

// Leaves prefix alone when it gives 0, so callers set it to an empty text first.
std::size_t ShowBasePrefix(const FormatSpec& spec, std::uint32_t radix, const char16_t*& prefix) {
  if (!spec.show_base) return 0;
  if (radix == 16) {
    prefix = u"0x";
    return 2;
  }
  if (radix == 8) {
    prefix = u"0";
    return 1;
  }
  return 0;
}

void AppendGap(string16_t& out, const FormatSpec& spec, std::size_t gap) {
  if (gap && spec.fill <= 0xFFFF) out.append(gap, spec.fill);
}

}  // namespace

void AppendAligned(string16_t& out, const FormatSpec& spec, const char16_t* digits, std::size_t digitCount,
                   const char16_t* prefix, std::size_t prefixLength) {
  const std::size_t used = digitCount + prefixLength;
  // Compared before subtracting because the unsigned difference would wrap. -42 with width 6 and
  // fill 0 has a gap of 3: "000-42" right, "-00042" internal, "-42000" left.
  const std::size_t gap = used < spec.width ? spec.width - used : 0;
  if (spec.alignment > 0) {
    AppendGap(out, spec, gap);
    out.append(prefix, prefixLength);
    out.append(digits, digitCount);
  } else if (spec.alignment == 0) {
    out.append(prefix, prefixLength);
    AppendGap(out, spec, gap);
    out.append(digits, digitCount);
  } else {
    out.append(prefix, prefixLength);
    out.append(digits, digitCount);
    AppendGap(out, spec, gap);
  }
}

void AppendNumber(string16_t& out, const FormatSpec& spec, std::int32_t value) {
  char16_t digits[33];
  const char16_t* prefix = u"";
  std::size_t prefixLength = 0;
  std::uint32_t magnitude = static_cast<std::uint32_t>(value);
  if (spec.radix == 10 && value < 0) {
    prefix = u"-";
    prefixLength = 1;
    // Unsigned negation also covers the smallest value: -2147483648 becomes 2147483648, which a
    // signed 32-bit negation could not represent.
    magnitude = 0u - magnitude;
  } else {
    prefixLength = ShowBasePrefix(spec, spec.radix, prefix);
  }
  const std::size_t n = MakeDigits(magnitude, spec.radix, digits);
  AppendAligned(out, spec, digits, n, prefix, prefixLength);
}

void AppendFormatted(string16_t& out, const FormatSpec& spec, std::uint32_t value, std::uint32_t radix,
                     const char16_t* prefix, std::size_t prefixLength) {
  char16_t digits[33];
  // A prefix from the caller replaces the show-base one. The radix is the argument; spec.radix is
  // not read here.
  if (!prefix || prefixLength == 0) {
    prefix = u"";
    prefixLength = ShowBasePrefix(spec, radix, prefix);
  }
  const std::size_t n = MakeDigits(value, radix, digits);
  AppendAligned(out, spec, digits, n, prefix, prefixLength);
}

void AppendFormatted(string16_t& out, const FormatSpec& spec, const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  std::size_t count = spec.precision < 0 ? length : static_cast<std::size_t>(spec.precision);
  if (count > length) count = length;  // no caller asks for more than the text holds
  const std::size_t gap = count < spec.width ? spec.width - count : 0;
  // There is no prefix to pad behind, so internal alignment acts like right.
  if (spec.alignment >= 0) AppendGap(out, spec, gap);
  for (std::size_t i = 0; i < count; ++i) {
    std::mbstate_t state{};
    wchar_t wc = 0;
    // Each byte is converted alone with a fresh state, so in a UTF-8 locale the first byte of a
    // multibyte character ends the loop.
    const std::size_t n = std::mbrtowc(&wc, text + i, 1, &state);
    if (n != 1 && !(n == 0 && text[i] == '\0')) break;
    if (static_cast<std::uint32_t>(wc) > 0xFFFF) break;
    out.append(1, static_cast<std::uint32_t>(wc));
  }
  if (spec.alignment < 0) AppendGap(out, spec, gap);
}

}  // namespace detail
}  // namespace types
}  // namespace oxa
