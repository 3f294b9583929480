/*
 * Builds a line of trace text in a buffer supplied by a tracer and hands it back when complete.
 * ShouldTrace obtains the buffer, a TraceStream2 on the holder appends formatted pieces, and
 * SubmitMessage passes the line on. Most insertions reduce their value to a prefix and a text,
 * which stream_insert pads to the pending width. Bytes reach the buffer through ensure, which asks
 * the tracer for more room when the capacity is exceeded. Stream and holder both keep the buffer
 * pointer, so growth and submission must update the two together. Text that finds no room is
 * dropped without an error.
 */
#include "oxa/trace.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <limits>
#include <typeinfo>

#include "oxa/format.h"

namespace oxa {
namespace detail {
namespace {

NullTracer g_nullTracer;

// An array rather than a pointer, so that sizeof(nullText) - 1 gives its length.
const char nullText[] = "(null)";

// Digits of value in base, written at the end of digits; gives a pointer to the first one.
const char* FormatDigits(unsigned long long value, unsigned base, char (&digits)[72], std::size_t& count) {
  char* end = digits + sizeof(digits);
  char* p = end;
  // The body runs at least once, so zero yields "0". The 72 characters are ample: a 64-bit value
  // takes at most 22 octal digits. No terminator is written, so callers need count.
  do {
    *--p = oxa::stream::formatting_tokens::digits_lower[value % base];
    value /= base;
  } while (value != 0);
  count = static_cast<std::size_t>(end - p);
  return p;
}

// Anything but exactly hex or exactly oct, including no base flag at all, means decimal.
unsigned StreamBase(TraceStream2::fmtflags flags) {
  const TraceStream2::fmtflags base = flags & TraceStream2::basefield;
  if (base == TraceStream2::hex) return 16;
  if (base == TraceStream2::oct) return 8;
  return 10;
}

// bits: the value's two's-complement bits at its own width (for hex and octal);
// magnitude: its absolute value (for a negative decimal).
void InsertInteger(TraceStream2& s, unsigned long long bits, bool negative, unsigned long long magnitudeIfNegative) {
  const unsigned base = StreamBase(s.flags());
  const char* prefix = "";
  std::size_t prefixLength = 0;
  unsigned long long magnitude = bits;
  // The sign exists only in decimal; hex and octal show the bits. An int of -1 prints as "-1" in
  // decimal and "ffffffff" in hex.
  if (base == 10 && negative) {
    prefix = "-";
    prefixLength = 1;
    magnitude = magnitudeIfNegative;
  } else if ((s.flags() & TraceStream2::showbase) != 0) {
    if (base == 16) {
      prefix = "0x";
      prefixLength = 2;
    } else if (base == 8) {
      prefix = "0";
      prefixLength = 1;
    }
  }
  char digits[72];
  std::size_t count = 0;
  const char* first = FormatDigits(magnitude, base, digits, count);
  stream_insert(s, prefix, prefixLength, first, count);
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Gives the exact number of bytes WriteUtf8 produces for the same text, so the two must classify
// units alike. A surrogate pair counts 4 and a lone surrogate falls into the 3-byte case.
std::size_t Utf8Bytes(const char16_t* text, std::size_t length) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t u = text[i];
    if (IsHigh(u) && i + 1 < length && IsLow(text[i + 1])) {
      bytes += 4;
      ++i;
    } else if (u < 0x80) {
      bytes += 1;
    } else if (u < 0x800) {
      bytes += 2;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

void WriteUtf8(const char16_t* text, std::size_t length, char* out, std::size_t room) {
  char* p = out;
  char* const end = out + room;
  for (std::size_t i = 0; i < length; ++i) {
    const char16_t u = text[i];
    char32_t c = u;
    if (IsHigh(u) && i + 1 < length && IsLow(text[i + 1])) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written
      // below as F0 9F 98 80.
      c = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    }
    const std::size_t need = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    // Stops before a character that does not fit whole, so no sequence is cut in the middle.
    if (static_cast<std::size_t>(end - p) < need) return;
    if (need == 1) {
      *p++ = static_cast<char>(c);
    } else if (need == 2) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (need == 3) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  }
}

enum class Adjust { Left, Internal, Right };

// Right is the default, also when no adjust flag or several are set.
Adjust AdjustOf(TraceStream2::fmtflags flags) {
  const TraceStream2::fmtflags a = flags & TraceStream2::adjustfield;
  if (a == TraceStream2::left) return Adjust::Left;
  if (a == TraceStream2::internal) return Adjust::Internal;
  return Adjust::Right;
}

// The padding still needed: width 8 with 3 used gives 5. The test against width comes first
// because the unsigned subtraction would wrap for longer text.
std::size_t Gap(const TraceStream2& s, std::size_t used) {
  const std::int64_t width = s.width();
  if (width <= 0 || used >= static_cast<std::uint64_t>(width)) return 0;
  return static_cast<std::size_t>(width) - used;
}

}  // namespace

// Answers for the two interfaces it implements and clears *out for others. No reference is counted
// here; the object handed out is the caller's own this pointer.
result_t NullTracer::QueryInterface(iid_t iid, void** out) {
  if (!out) return errInvalidArgument;
  if (iid == iidObject || iid == iidTracer) {
    *out = static_cast<ITracer*>(this);
    return sOk;
  }
  *out = nullptr;
  return errInterfaceNotSupported;
}

// Gives the one static instance, which callers must not delete.
ITracer* GetNullTracer() noexcept { return &g_nullTracer; }

// Compares the exact dynamic type, so a class derived from NullTracer does not count. A null
// pointer gives false, which is why callers test for null separately.
bool IsNullTracer(const ITracer* tracer) noexcept { return tracer && typeid(*tracer) == typeid(NullTracer); }

// Returns this when a line can be built and null when tracing should be skipped. A null t leaves
// the holder untouched; the other refusals leave buffer null.
TraceBufferHolder* TraceBufferHolder::ShouldTrace(ITracer* t, std::uint32_t level) noexcept {
  if (!t) return nullptr;
  buffer = nullptr;
  if (IsNullTracer(t)) return nullptr;
  const result_t r = t->PrepareMsg(level, &buffer, TraceStream2::initialCapacity);
  // Any nonzero result counts as a refusal, and so does success without a buffer.
  if (r != 0 || !buffer) {
    buffer = nullptr;
    return nullptr;
  }
  tracer = t;
  return this;
}

TraceStream2::TraceStream2(TraceBufferHolder& holder) noexcept : m_holder(holder), m_buffer(holder.buffer) {}

// Makes room for extra more bytes after m_length. Callers must write only when it returns true,
// and must read m_buffer afterwards, since growth may move it.
bool TraceStream2::ensure(std::size_t extra) noexcept {
  if (!m_buffer) return false;  // submitted, or never opened
  // Keeps the sum below from wrapping to a small number that would seem to fit.
  if (extra > std::numeric_limits<std::size_t>::max() - m_length) return false;
  const std::size_t needed = m_length + extra;
  if (needed <= m_capacity) return true;
  if (!m_holder.tracer || IsNullTracer(m_holder.tracer)) {
    m_length = 0;
    m_capacity = 0;
    return false;
  }
  // Doubles to keep requests rare, but asks for at least what is needed. With capacity 100 and
  // length 90, 20 more bytes request 200, while 150 more request 240. Doubling stops at the
  // largest size_t instead of overflowing.
  const std::size_t doubled =
      m_capacity > std::numeric_limits<std::size_t>::max() / 2 ? std::numeric_limits<std::size_t>::max() : 2 * m_capacity;
  const std::size_t newCapacity = doubled > needed ? doubled : needed;
  const result_t r = m_holder.tracer->PrepareMsg(traceLevelVerbose, &m_holder.buffer, newCapacity);
  if (r == 0 && m_holder.buffer) {
    m_capacity = newCapacity;
    m_buffer = m_holder.buffer;
    return true;
  }
  // A refused growth drops the line so far; later pieces start over on what the holder holds.
  m_length = 0;
  // With capacity 0, the next non-empty piece has to ask the tracer again before it can write.
  m_capacity = 0;
  m_buffer = m_holder.buffer;
  return false;
}

void TraceStream2::write(const char* bytes, std::size_t count) noexcept {
  if (count == 0 || !ensure(count)) return;
  std::memcpy(m_buffer + m_length, bytes, count);
  m_length += count;
}

void TraceStream2::fill(std::size_t n) noexcept {
  if (n == 0 || !ensure(n)) return;
  std::memset(m_buffer + m_length, static_cast<unsigned char>(m_fill), n);
  m_length += n;
}

// Fills with a wide character, provided the current locale converts it to exactly one byte;
// otherwise nothing is written. Returns the number of bytes written, so 0 also covers failed
// growth.
std::size_t TraceStream2::fill(std::size_t n, wchar_t c) noexcept {
  char bytes[MB_LEN_MAX > 8 ? MB_LEN_MAX : 8];
  std::mbstate_t state{};
  const std::size_t converted = std::wcrtomb(bytes, c, &state);
  if (converted != 1) return 0;
  if (n == 0) return 0;
  if (!ensure(n)) return 0;
  std::memset(m_buffer + m_length, static_cast<unsigned char>(bytes[0]), n);
  m_length += n;
  return n;
}

// The bytes count as part of the line from here on, so the caller must fill all n of them.
char* TraceStream2::reserve(std::size_t n) noexcept {
  if (!ensure(n)) return nullptr;
  char* p = m_buffer + m_length;
  m_length += n;
  return p;
}

void TraceStream2::SubmitMessage() noexcept {
  // Cleared first, so that later insertions fail in ensure and are dropped.
  m_buffer = nullptr;
  char* line = m_holder.buffer;
  if (!line) return;
  // Detached before the call, so a second submission finds no line and does nothing. The tracer
  // gets the length with the line; no terminator is added.
  m_holder.buffer = nullptr;
  if (m_holder.tracer && !IsNullTracer(m_holder.tracer)) m_holder.tracer->TraceMsg(line, m_length);
  m_length = 0;
}

void stream_insert(TraceStream2& s, const char* prefix, std::size_t prefixLength, const char* text,
                   std::size_t textLength) noexcept {
  // Padding is worked out before anything is written. Keeping the prefix apart lets Internal fill
  // between it and the digits: 255 in hex with showbase, width 6 and fill '0' gives "0x00ff".
  const std::size_t gap = Gap(s, prefixLength + textLength);
  switch (AdjustOf(s.flags())) {
    case Adjust::Left:
      s.write(prefix, prefixLength);
      s.write(text, textLength);
      s.fill(gap);
      break;
    case Adjust::Internal:
      s.write(prefix, prefixLength);
      s.fill(gap);
      s.write(text, textLength);
      break;
    case Adjust::Right:
      s.fill(gap);
      s.write(prefix, prefixLength);
      s.write(text, textLength);
      break;
  }
  // A width applies to one insertion only; fill character and flags stay in force.
  s.width(0);
}

void stream_insert(TraceStream2& s, const char* prefix, std::size_t prefixLength, const char16_t* text,
                   std::size_t textLength) noexcept {
  // Counts UTF-16 units, not UTF-8 bytes: U+00E9 uses one place of the width although it is
  // written as two bytes.
  const std::size_t gap = Gap(s, prefixLength + textLength);
  const Adjust adjust = AdjustOf(s.flags());
  // Measures first, then reserves the whole text at once, so it is written completely or not at
  // all.
  auto writeText = [&]() {
    const std::size_t bytes = Utf8Bytes(text, textLength);
    if (bytes == 0) return;
    if (char* room = s.reserve(bytes)) WriteUtf8(text, textLength, room, bytes);
  };
  switch (adjust) {
    case Adjust::Left:
      s.write(prefix, prefixLength);
      writeText();
      s.fill(gap);
      break;
    case Adjust::Internal:
      s.write(prefix, prefixLength);
      s.fill(gap);
      writeText();
      break;
    case Adjust::Right:
      s.fill(gap);
      s.write(prefix, prefixLength);
      writeText();
      break;
  }
  s.width(0);
}

TraceStream2& operator<<(TraceStream2& s, const char* text) noexcept {
  if (!text) text = nullText;
  stream_insert(s, "", 0, text, std::strlen(text));
  return s;
}

// The null text is narrow and takes the byte overload; other text must end in a 0 unit.
TraceStream2& operator<<(TraceStream2& s, const char16_t* text) noexcept {
  if (!text) {
    stream_insert(s, "", 0, nullText, sizeof(nullText) - 1);
    return s;
  }
  std::size_t n = 0;
  while (text[n]) ++n;
  stream_insert(s, "", 0, text, n);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const types::string16_t& text) noexcept {
  stream_insert(s, "", 0, text.data(), text.size());
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const types::string8_t& text) noexcept {
  stream_insert(s, "", 0, text.data(), text.size());
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const std::string& text) noexcept {
  stream_insert(s, "", 0, text.data(), text.size());
  return s;
}

// Uses the counted length, so the view needs no terminator and embedded zeros are written.
TraceStream2& operator<<(TraceStream2& s, std::string_view text) noexcept {
  stream_insert(s, "", 0, text.data(), text.size());
  return s;
}

TraceStream2& operator<<(TraceStream2& s, char c) noexcept {
  stream_insert(s, "", 0, &c, 1);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, bool value) noexcept {
  stream_insert(s, "", 0, value ? "1" : "0", 1);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, int value) noexcept {
  // The cast through unsigned int keeps hex at the width of int. Negating in unsigned arithmetic
  // is defined even for the smallest int, whose magnitude comes out as 2147483648.
  InsertInteger(s, static_cast<unsigned long long>(static_cast<unsigned int>(value)), value < 0,
                0ull - static_cast<unsigned long long>(static_cast<long long>(value)));
  return s;
}

TraceStream2& operator<<(TraceStream2& s, long value) noexcept {
  InsertInteger(s, static_cast<unsigned long long>(static_cast<unsigned long>(value)), value < 0,
                0ull - static_cast<unsigned long long>(static_cast<long long>(value)));
  return s;
}

TraceStream2& operator<<(TraceStream2& s, long long value) noexcept {
  InsertInteger(s, static_cast<unsigned long long>(value), value < 0, 0ull - static_cast<unsigned long long>(value));
  return s;
}

TraceStream2& operator<<(TraceStream2& s, unsigned int value) noexcept {
  InsertInteger(s, value, false, 0);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, unsigned long value) noexcept {
  InsertInteger(s, value, false, 0);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, unsigned long long value) noexcept {
  InsertInteger(s, value, false, 0);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, double value) noexcept {
  char digits[64];
  // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06". The minus sign is part of
  // the text, so Internal pads before it.
  const int n = std::snprintf(digits, sizeof(digits), "%g", value);
  if (n > 0) {
    std::size_t length = static_cast<std::size_t>(n);
    if (length >= sizeof(digits)) length = sizeof(digits) - 1;
    stream_insert(s, "", 0, digits, length);
  }
  return s;
}

// Writes hex with "0x" whatever the stream's base flags say; a null pointer gives "0x0".
TraceStream2& operator<<(TraceStream2& s, const void* pointer) noexcept {
  char digits[72];
  std::size_t count = 0;
  const char* first = FormatDigits(reinterpret_cast<std::uintptr_t>(pointer), 16, digits, count);
  stream_insert(s, "0x", 2, first, count);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const format_check_error_header& header) noexcept {
  // Produces text such as "a.cpp:12(expr),(cond) failed: ". A pending width is used up by the file
  // name.
  s << (header.file ? header.file : nullText) << ":" << header.line << "("
    << (header.expression ? header.expression : nullText) << "),(" << (header.condition ? header.condition : nullText)
    << ") failed: ";
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const result_formatter& result) noexcept {
  s << "0x";
  char digits[72];
  std::size_t count = 0;
  // The 32-bit cast stops a negative code from being sign-extended, so there are at most 8 digits.
  const char* first = FormatDigits(static_cast<std::uint32_t>(result.code), 16, digits, count);
  // Pads with '0' regardless of the stream's fill character: code 5 gives "0x00000005". A pending
  // width went to the "0x" above.
  if (count < 8) s.fill(8 - count, L'0');
  s.write(first, count);
  // The description is optional: without a function, or with an empty answer, the number stands
  // alone.
  if (result.text) {
    const std::string_view text = result.text(result.code);
    if (!text.empty()) {
      s.write(" (", 2);
      s.write(text.data(), text.size());
      s.write(")", 1);
    }
  }
  return s;
}

TraceStream2& operator<<(TraceStream2& s, const SourceLocation& location) noexcept {
  s << (location.file ? location.file : nullText) << ":" << location.line;
  return s;
}

// The width lasts until the next padded insertion; zero or less means no padding.
TraceStream2& operator<<(TraceStream2& s, set_width w) noexcept {
  s.width(w.width);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, set_fill f) noexcept {
  s.fill_char(f.fill);
  return s;
}

TraceStream2& operator<<(TraceStream2& s, std::ios_base& (*manipulator)(std::ios_base&)) noexcept {
  typedef std::ios_base& (*Manip)(std::ios_base&);
  // Manipulators are recognised by address, as this stream is no std::ios_base to apply them to.
  // Base and adjustment are set with a mask, which clears the previous choice in that field.
  // Others, such as std::boolalpha, are ignored.
  if (manipulator == static_cast<Manip>(std::hex))
    s.setf(TraceStream2::hex, TraceStream2::basefield);
  else if (manipulator == static_cast<Manip>(std::dec))
    s.setf(TraceStream2::dec, TraceStream2::basefield);
  else if (manipulator == static_cast<Manip>(std::oct))
    s.setf(TraceStream2::oct, TraceStream2::basefield);
  else if (manipulator == static_cast<Manip>(std::showbase))
    s.setf(TraceStream2::showbase);
  else if (manipulator == static_cast<Manip>(std::noshowbase))
    s.unsetf(TraceStream2::showbase);
  else if (manipulator == static_cast<Manip>(std::left))
    s.setf(TraceStream2::left, TraceStream2::adjustfield);
  else if (manipulator == static_cast<Manip>(std::right))
    s.setf(TraceStream2::right, TraceStream2::adjustfield);
  else if (manipulator == static_cast<Manip>(std::internal))
    s.setf(TraceStream2::internal, TraceStream2::adjustfield);
  return s;
}

}  // namespace detail
}  // namespace oxa
