// Number and short-text formatting into UTF-16 framework strings, without an output stream:
// the hex digits of result codes and interface ids, the numbers of date-time messages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxa/string.h"

namespace oxa {
namespace stream {
struct formatting_tokens {
  static constexpr const char* digits_lower = "0123456789abcdefghijklmnopqrstuvwxyz";
};
}  // namespace stream

namespace types {
namespace detail {

struct FormatSpec {
  std::uint32_t width = 0;      // minimum UTF-16 units of the piece, prefix included
  std::uint32_t radix = 10;     // 2 to 36
  std::int32_t precision = -1;  // texts: bytes taken; -1 takes the whole text
  std::int32_t alignment = 1;   // > 0 right, 0 internal, < 0 left
  std::uint32_t fill = u' ';    // fill unit; above 0xFFFF writes no fill at all
  bool show_base = false;       // "0x" before radix 16, "0" before radix 8
};

// Zero-filled hexadecimal of the given width (result codes: 8 digits).
inline FormatSpec HexSpec(std::uint32_t width) {
  FormatSpec spec;
  spec.width = width;
  spec.radix = 16;
  spec.fill = u'0';
  return spec;
}
// Zero-filled decimal of the given width (years 4, months to seconds 2, milliseconds 3).
inline FormatSpec DecimalSpec(std::uint32_t width) {
  FormatSpec spec;
  spec.width = width;
  spec.fill = width ? u'0' : u' ';
  return spec;
}

// The value in the format's radix: in radix 10 a negative value is "-" and its magnitude; in any
// other radix the digits of its 32-bit two's-complement bits; prefix by the show-base flag.
void AppendNumber(string16_t& out, const FormatSpec& spec, std::int32_t value);

// The digits of value in radix after the given prefix; an empty prefix lets the format's show-base
// prefix apply.
void AppendFormatted(string16_t& out, const FormatSpec& spec, std::uint32_t value, std::uint32_t radix,
                     const char16_t* prefix, std::size_t prefixLength);

// The text's bytes as UTF-16 units, limited by the precision; stops at the first byte that is no
// character by itself in the current locale.
void AppendFormatted(string16_t& out, const FormatSpec& spec, const char* text);

// Prefix and digits with the format's width, fill and alignment.
void AppendAligned(string16_t& out, const FormatSpec& spec, const char16_t* digits, std::size_t digitCount,
                   const char16_t* prefix, std::size_t prefixLength);

}  // namespace detail
}  // namespace types
}  // namespace oxa
