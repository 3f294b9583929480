// Conversions between UTF-16 framework strings, wide text (one code point a character), the
// native multibyte encoding of the current C locale, and UTF-8.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <type_traits>

#include "oxa/result.h"
#include "oxa/string.h"

namespace oxa {
namespace text {

// One instance per target and source type; see the specialisations below. Text that cannot be
// converted throws std::bad_cast, memory exhaustion std::bad_alloc. Results use the default
// allocator.
template <class To, class From>
To Cast(const From& from);

// Wide text (a code point a character) to UTF-16; a code point above 0x10FFFF throws.
template <>
types::string16_t Cast<types::string16_t, std::wstring>(const std::wstring& from);
// Native multibyte text with its length to UTF-16; a 0 byte becomes a 0 unit.
template <>
types::string16_t Cast<types::string16_t, std::string>(const std::string& from);
// A narrow framework string in the native multibyte encoding to UTF-16 (its whole counted text).
template <>
types::string16_t Cast<types::string16_t, types::string8_t>(const types::string8_t& from);
// A copy with the default allocator.
template <>
types::string16_t Cast<types::string16_t, types::string16_t>(const types::string16_t& from);
// UTF-16 to native multibyte text; a character the locale refuses (a lone surrogate in a UTF-8
// locale) throws.
template <>
std::string Cast<std::string, types::string16_t>(const types::string16_t& from);

// A native multibyte C string to UTF-16; null gives the empty string.
types::string16_t CastToUtf16(const char* from);

// Overloads so that Cast<string16_t>(x) picks the source type from its argument, also for
// C strings and literals.
template <class To>
inline To Cast(const char* from) {
  static_assert(std::is_same<To, types::string16_t>::value, "C strings convert to string16_t");
  return CastToUtf16(from);
}
template <class To>
inline To Cast(char* from) {
  return Cast<To>(static_cast<const char*>(from));
}

// Each byte of a NUL-terminated text as its own UTF-16 unit: for the framework's fixed ASCII
// messages, which must not depend on the locale.
types::string16_t WidenBytes(const char* text);

// UTF-16 to UTF-8; never fails on content (a lone surrogate is written as its own 3-byte form).
std::string Utf16ToUtf8(const types::string16_t& from);

// UTF-16 to native multibyte; a character the locale cannot represent becomes the locale's "?".
// Never throws: the empty string when even "?" cannot be converted or memory runs out.
std::string ToNativeString(const types::string16_t& from) noexcept;

namespace detail {

// Native multibyte text to UTF-8: "?" for each byte that starts no valid character and for a
// code point above 0x10FFFF.
std::string NativeToUtf8(const char* text, unsigned long length);

// The units [first, last) as native multibyte text written into out from offset (out is resized
// to offset + the converted length). 0x80000046 for a character that the locale refuses (out is
// then untouched), 0x80000041 when memory runs out.
result_t Utf16ToMultibyte(const char16_t* first, const char16_t* last, std::string& out,
                          unsigned long offset) noexcept;
inline result_t Utf16ToMultibyte(const types::string16_t& from, std::string& out, unsigned long offset) noexcept {
  return Utf16ToMultibyte(from.data(), from.data() + from.size(), out, offset);
}

// The text as native multibyte bytes in one write; nothing at all when a character fails.
void Utf16ToStream(std::ostream& out, const types::string16_t& from);

// Stores the units [first, last) at pos of text, growing it (units between the old size and pos
// become 0) or cutting it to pos + count. 0x80000041 when it cannot grow (text unchanged).
result_t StoreAt(const char16_t* first, const char16_t* last, types::string16_t& text, std::size_t pos) noexcept;

}  // namespace detail
}  // namespace text
}  // namespace oxa
