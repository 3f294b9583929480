/*
 * Converts text between UTF-16, UTF-8, wide strings and the multibyte encoding of the current C
 * locale. Where the length can change, the input is walked twice, once to measure and once to
 * write into a buffer sized in between. Both walks must decide alike for each character, and the
 * locale must not change between them, or the writes would not match the size. Failures are
 * reported in different ways: the Cast functions throw std::bad_cast or std::bad_alloc,
 * ToNativeString substitutes question marks, and the noexcept functions in detail return result
 * codes.
 */
#include "oxa/text.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <new>
#include <typeinfo>

namespace oxa {
namespace text {
namespace {

// The last Unicode code point, and also the highest value that a surrogate pair can express.
constexpr char32_t maxCodePoint = 0x10FFFF;

// High surrogates open a pair and low surrogates close it. The two ranges do not overlap, so one
// unit is enough to tell which half it is.
bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Reads one character at p (a surrogate pair combined, any other unit alone).
char32_t NextCodePoint(const char16_t*& p, const char16_t* end) {
  // The caller must make sure that p is not at end, because this read is unconditional.
  const char16_t u = *p++;
  // Testing p against end first keeps a high surrogate in the last position from reading past the
  // text.
  if (IsHigh(u) && p != end && IsLow(*p)) {
    const char16_t low = *p++;
    // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
  }
  // An unpaired surrogate comes back as its own value, so each caller decides what to do with it.
  return u;
}

// Sizes a fresh default-allocator string to n units; any failure is std::bad_alloc.
void SizeUtf16(types::string16_t& out, std::size_t n) {
  // Length errors are folded into std::bad_alloc too, which leaves callers one kind of failure for
  // sizing.
  try {
    out.reserve_extra(nullptr, n);
  } catch (...) {
    throw std::bad_alloc();
  }
  out.set_size(n);
}

// The reverse of NextCodePoint: 0x1F600 becomes D83D DE00. The low half needs no subtraction,
// since the lowest ten bits of 0x10000 are zero.
void WriteUnits(char16_t*& dst, char32_t c) {
  if (c > 0xFFFF) {
    *dst++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    *dst++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    *dst++ = static_cast<char16_t>(c);
  }
}

// The limits must match those in WriteUtf8, because buffers are sized from this result and filled
// by that function.
std::size_t Utf8Length(char32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0x10000) return 3;
  return 4;
}

// Writes the lead byte and then six bits per following byte: 0x20AC becomes E2 82 AC. The caller
// guarantees the room.
void WriteUtf8(char*& dst, char32_t c) {
  if (c < 0x80) {
    *dst++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *dst++ = static_cast<char>(0xC0 | (c >> 6));
    *dst++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *dst++ = static_cast<char>(0xE0 | (c >> 12));
    *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *dst++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *dst++ = static_cast<char>(0xF0 | (c >> 18));
    *dst++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *dst++ = static_cast<char>(0x80 | (c & 0x3F));
  }
}

// One multibyte character from a counted text: bytes consumed and the code point, or 0 when
// the text does not convert there.
std::size_t DecodeNative(const char* p, std::size_t remaining, char32_t& c) {
  // A fresh state for each call, so no shift state carries over from one character to the next.
  std::mbstate_t state{};
  wchar_t wc = 0;
  const std::size_t n = std::mbrtowc(&wc, p, remaining, &state);
  // The two large values mean an invalid sequence and one cut off by the end of the text. Zero
  // means a null character, which the caller handles before calling.
  if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0 || n > remaining) return 0;
  c = static_cast<char32_t>(wc);
  return n;
}

// Native multibyte (counted) to UTF-16: two passes, one allocation.
types::string16_t NativeToUtf16(const char* text, std::size_t length) {
  types::string16_t out;
  if (!text || length == 0) return out;
  std::size_t units = 0;
  for (std::size_t i = 0; i < length;) {
    // Zero bytes inside the counted text become zero units. They are taken out here because
    // DecodeNative reports them as failures.
    if (text[i] == '\0') {
      ++units;
      ++i;
      continue;
    }
    char32_t c = 0;
    const std::size_t n = DecodeNative(text + i, length - i, c);
    // Bad input is found in the first pass, before anything has been allocated.
    if (n == 0 || c > maxCodePoint) throw std::bad_cast();
    units += c > 0xFFFF ? 2 : 1;
    i += n;
  }
  SizeUtf16(out, units);
  char16_t* dst = out.data();
  for (std::size_t i = 0; i < length;) {
    if (text[i] == '\0') {
      *dst++ = 0;
      ++i;
      continue;
    }
    char32_t c = 0;
    // n is not checked again because the first pass accepted the same bytes. If the walks ever
    // differed, a 0 here would keep the loop from advancing.
    const std::size_t n = DecodeNative(text + i, length - i, c);
    WriteUnits(dst, c);
    i += n;
  }
  return out;
}

// One character to native multibyte bytes: the count (1..MB_LEN_MAX), or 0 when the locale
// refuses it. A 0 character is the single byte 0.
std::size_t EncodeNative(char32_t c, char* buffer) {
  if (c == 0) {
    buffer[0] = '\0';
    return 1;
  }
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(buffer, static_cast<wchar_t>(c), &state);
  // 0 is reserved as the sign of refusal, so the callers need to test only one value.
  if (n == static_cast<std::size_t>(-1) || n == 0) return 0;
  return n;
}

// First pass of UTF-16 to native: total bytes, or false when a character is refused.
bool NativeLength(const char16_t* first, const char16_t* last, std::size_t& total) {
  // wcrtomb may write up to MB_LEN_MAX bytes. The first pass needs only the count and discards
  // them.
  char buffer[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
  total = 0;
  for (const char16_t* p = first; p != last;) {
    const std::size_t n = EncodeNative(NextCodePoint(p, last), buffer);
    if (n == 0) return false;
    total += n;
  }
  return true;
}

// Call this only after NativeLength has accepted the same range, with room for its total at dst.
// Refusals are not checked here.
void WriteNative(const char16_t* first, const char16_t* last, char* dst) {
  char buffer[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
  for (const char16_t* p = first; p != last;) {
    const std::size_t n = EncodeNative(NextCodePoint(p, last), buffer);
    std::memcpy(dst, buffer, n);
    dst += n;
  }
}

}  // namespace

template <>
types::string16_t Cast<types::string16_t, std::wstring>(const std::wstring& from) {
  std::size_t units = 0;
  for (wchar_t wc : from) {
    const char32_t c = static_cast<char32_t>(wc);
    // Each wchar_t is taken as a code point. A negative value from a signed 32-bit wchar_t becomes
    // huge in the conversion and is rejected here as well.
    if (c > maxCodePoint) throw std::bad_cast();
    units += c > 0xFFFF ? 2 : 1;
  }
  types::string16_t out;
  if (units == 0) return out;
  SizeUtf16(out, units);
  char16_t* dst = out.data();
  for (wchar_t wc : from) WriteUnits(dst, static_cast<char32_t>(wc));
  return out;
}

template <>
types::string16_t Cast<types::string16_t, std::string>(const std::string& from) {
  // The explicit size keeps zero bytes inside the string; the pointer overload CastToUtf16 stops
  // at the first one.
  return NativeToUtf16(from.data(), from.size());
}

template <>
types::string16_t Cast<types::string16_t, types::string8_t>(const types::string8_t& from) {
  return NativeToUtf16(from.data(), from.size());
}

types::string16_t CastToUtf16(const char* from) {
  if (!from) return types::string16_t();
  return NativeToUtf16(from, std::strlen(from));
}

template <>
types::string16_t Cast<types::string16_t, types::string16_t>(const types::string16_t& from) {
  types::string16_t out;
  if (from.empty()) return out;
  // The result uses the default allocator, not that of the source. Units are copied as they are,
  // so unpaired surrogates survive.
  SizeUtf16(out, from.size());
  std::memcpy(out.data(), from.data(), from.size() * sizeof(char16_t));
  return out;
}

template <>
std::string Cast<std::string, types::string16_t>(const types::string16_t& from) {
  std::string out;
  if (from.empty()) return out;
  const char16_t* first = from.data();
  const char16_t* last = first + from.size();
  std::size_t total = 0;
  // The whole text is checked first, so a refused character throws before the output is sized.
  if (!NativeLength(first, last, total)) throw std::bad_cast();
  try {
    out.resize(total);
  } catch (...) {
    throw std::bad_alloc();
  }
  WriteNative(first, last, &out[0]);
  return out;
}

std::string Utf16ToUtf8(const types::string16_t& from) {
  const char16_t* first = from.data();
  const char16_t* last = first + from.size();
  std::size_t total = 0;
  // Nothing is refused here: an unpaired surrogate counts as three bytes and is written that way.
  // The locale plays no part.
  for (const char16_t* p = first; p != last;) total += Utf8Length(NextCodePoint(p, last));
  std::string out;
  if (total == 0) return out;
  try {
    out.resize(total);
  } catch (...) {
    throw std::bad_alloc();
  }
  char* dst = &out[0];
  for (const char16_t* p = first; p != last;) WriteUtf8(dst, NextCodePoint(p, last));
  return out;
}

std::string ToNativeString(const types::string16_t& from) noexcept {
  try {
    char question[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
    std::size_t questionLength = 0;
    bool questionKnown = false;
    // Encodes the question mark at most once, when the first refused character turns up. A length
    // of 0 means that the locale cannot write it either.
    auto questionMark = [&]() -> std::size_t {
      if (!questionKnown) {
        questionKnown = true;
        std::mbstate_t state{};
        const std::size_t n = std::wcrtomb(question, L'?', &state);
        questionLength = (n == static_cast<std::size_t>(-1)) ? 0 : n;
      }
      return questionLength;
    };
    const char16_t* first = from.data();
    const char16_t* last = first + from.size();
    char buffer[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
    std::size_t total = 0;
    for (const char16_t* p = first; p != last;) {
      std::size_t n = EncodeNative(NextCodePoint(p, last), buffer);
      if (n == 0) {
        n = questionMark();
        // Without a usable substitute the whole result is empty, not a text with gaps.
        if (n == 0) return std::string();
      }
      total += n;
    }
    std::string out(total, '\0');
    char* dst = total ? &out[0] : nullptr;
    for (const char16_t* p = first; p != last;) {
      std::size_t n = EncodeNative(NextCodePoint(p, last), buffer);
      if (n == 0) {
        // Cannot be 0 here, because the first pass would have returned already. In a single-byte
        // locale, a refused character between a and b gives the three bytes a?b.
        n = questionMark();
        std::memcpy(dst, question, n);
      } else {
        std::memcpy(dst, buffer, n);
      }
      dst += n;
    }
    return out;
  } catch (...) {
    // Running out of memory also ends as an empty string, since the function must not throw.
    return std::string();
  }
}

types::string16_t WidenBytes(const char* text) {
  types::string16_t result;
  if (text == nullptr) return result;
  for (; *text; ++text) {
    // Each byte becomes one unit without decoding. Going through unsigned char keeps 0xE9 as
    // 0x00E9; a signed char would extend to 0xFFE9.
    const char16_t unit = static_cast<unsigned char>(*text);
    result.append(&unit, 1);
  }
  return result;
}

namespace detail {

std::string NativeToUtf8(const char* text, unsigned long length) {
  std::string out;
  if (!text || length == 0) return out;
  // One function serves both passes: with a null dst it only counts, otherwise it also writes.
  // Sharing the code keeps the size and the writes in step.
  auto walk = [&](char* dst) -> std::size_t {
    std::size_t total = 0;
    for (std::size_t i = 0; i < length;) {
      if (text[i] == '\0') {
        if (dst) *dst++ = '\0';
        ++total;
        ++i;
        continue;
      }
      std::mbstate_t state{};
      wchar_t wc = 0;
      const std::size_t n = std::mbrtowc(&wc, text + i, length - i, &state);
      if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0 || n > length - i) {
        // Skips a single byte, so decoding resumes at the next one and each undecodable byte costs
        // one question mark.
        if (dst) *dst++ = '?';
        ++total;
        ++i;
        continue;
      }
      const char32_t c = static_cast<char32_t>(wc);
      // The sequence decoded but lies outside Unicode, so it is replaced as a whole by one
      // question mark and skipped in full.
      if (c > maxCodePoint) {
        if (dst) *dst++ = '?';
        ++total;
      } else {
        total += Utf8Length(c);
        if (dst) WriteUtf8(dst, c);
      }
      i += n;
    }
    return total;
  };
  const std::size_t total = walk(nullptr);
  try {
    out.resize(total);
  } catch (...) {
    throw std::bad_alloc();
  }
  walk(&out[0]);
  return out;
}

result_t Utf16ToMultibyte(const char16_t* first, const char16_t* last, std::string& out,
                          unsigned long offset) noexcept {
  try {
    // An empty range still sets the size to offset, which cuts a longer string or pads a shorter
    // one with zero bytes.
    if (first == last) {
      out.resize(offset);
      return sOk;
    }
    std::size_t total = 0;
    // Measured before the resize, so out is unchanged when a character is refused.
    if (!NativeLength(first, last, total)) return errInvalidArgument;
    out.resize(offset + total);
    WriteNative(first, last, &out[offset]);
    return sOk;
  } catch (...) {
    return errOutOfMemory;
  }
}

void Utf16ToStream(std::ostream& out, const types::string16_t& from) {
  std::string buffer;
  try {
    buffer = Cast<std::string>(from);
  } catch (const std::bad_cast&) {
    // Text that the locale cannot express writes nothing to the stream. std::bad_alloc is not
    // caught and reaches the caller.
    return;
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
}

result_t StoreAt(const char16_t* first, const char16_t* last, types::string16_t& text, std::size_t pos) noexcept {
  // A reversed range counts as empty.
  const std::size_t count = last > first ? static_cast<std::size_t>(last - first) : 0;
  const std::size_t oldSize = text.size();
  // The text ends right after the stored units. With size 10, pos 2 and 3 units the new size is 5,
  // and the old tail is cut off.
  const std::size_t newSize = pos + count;
  if (newSize > text.capacity()) {
    try {
      text.reserve_extra(nullptr, newSize - oldSize);
    } catch (...) {
      return errOutOfMemory;
    }
  }
  // Clears what lies past the old end, so a gap before pos reads as zeros. With size 5, pos 8 and
  // 2 units, indexes 5 to 9 are cleared and then 8 and 9 are overwritten.
  if (oldSize < newSize) {
    for (std::size_t i = oldSize; i < newSize; ++i) text.data()[i] = 0;
  }
  text.set_size(newSize);
  if (count) std::memmove(text.data() + pos, first, count * sizeof(char16_t));
  return sOk;
}

}  // namespace detail
}  // namespace text
}  // namespace oxa
