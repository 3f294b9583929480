// The client side of tracing: the level test that opens every line, the line stream with its
// insertions, the null tracer, the level constants and the failed-check line form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <string_view>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace oxa {

// Trace levels: higher is more detailed.
constexpr std::uint32_t traceLevelError = 300;      // a failed call, a caught exception
constexpr std::uint32_t traceLevelWarning = 500;    // something unusual that is worked around
constexpr std::uint32_t traceLevelImportant = 700;  // important events and user actions
constexpr std::uint32_t traceLevelInfo = 800;       // entry into an operation, ordinary information
constexpr std::uint32_t traceLevelVerbose = 1000;   // sizes, row counts, lookups

namespace detail {

// The tracer that wants nothing: a static object that is never freed.
class NullTracer final : public ITracer {
 public:
  std::uint32_t AddRef() override { return nullTracerRefCount; }
  std::uint32_t Release() override { return nullTracerRefCount; }
  result_t QueryInterface(iid_t iid, void** out) override;
  result_t PrepareMsg(std::uint32_t, char**, std::size_t) override { return errNotSupported; }
  result_t TraceMsg(char*, std::size_t) override { return errNotSupported; }
};

// The process-wide null tracer.
ITracer* GetNullTracer() noexcept;

// The buffer a tracer lends for one line, and the tracer that lent it (not counted).
// TraceLevelTester is the same object seen from the level test.
class TraceBufferHolder {
 public:
  TraceBufferHolder() noexcept = default;
  TraceBufferHolder(const TraceBufferHolder&) = delete;
  TraceBufferHolder& operator=(const TraceBufferHolder&) = delete;

  // Asks tracer for a line of level: the holder when the line is wanted, null when not.
  TraceBufferHolder* ShouldTrace(ITracer* tracer, std::uint32_t level) noexcept;
  TraceBufferHolder* ShouldTrace(const objptr_t<ITracer>& tracer, std::uint32_t level) noexcept {
    return ShouldTrace(tracer.get(), level);
  }

  char* buffer = nullptr;
  ITracer* tracer = nullptr;
};
typedef TraceBufferHolder TraceLevelTester;

// One line being built in the buffer the tracer lent. A stack object of the trace site.
class TraceStream2 {
 public:
  typedef std::uint32_t fmtflags;
  static constexpr fmtflags dec = 0x2;
  static constexpr fmtflags hex = 0x8;
  static constexpr fmtflags internal = 0x10;
  static constexpr fmtflags left = 0x20;
  static constexpr fmtflags oct = 0x40;
  static constexpr fmtflags right = 0x80;
  static constexpr fmtflags showbase = 0x200;
  static constexpr fmtflags skipws = 0x1000;
  static constexpr fmtflags basefield = dec | hex | oct;
  static constexpr fmtflags adjustfield = internal | left | right;

  static constexpr std::size_t initialCapacity = 512;

  explicit TraceStream2(TraceBufferHolder& holder) noexcept;
  // A line still open (a piece threw before SubmitMessage) is handed to the tracer, so that the
  // tracer's buffer is never lost.
  ~TraceStream2() { SubmitMessage(); }
  TraceStream2(const TraceStream2&) = delete;
  TraceStream2& operator=(const TraceStream2&) = delete;

  fmtflags flags() const noexcept { return m_flags; }
  fmtflags flags(fmtflags f) noexcept {
    fmtflags old = m_flags;
    m_flags = f;
    return old;
  }
  fmtflags setf(fmtflags f) noexcept { return flags(m_flags | f); }
  fmtflags setf(fmtflags f, fmtflags mask) noexcept { return flags((m_flags & ~mask) | (f & mask)); }
  void unsetf(fmtflags f) noexcept { m_flags &= ~f; }
  std::int64_t width() const noexcept { return m_width; }
  std::int64_t width(std::int64_t w) noexcept {
    std::int64_t old = m_width;
    m_width = w;
    return old;
  }
  std::int64_t precision() const noexcept { return m_precision; }
  std::int64_t precision(std::int64_t p) noexcept {
    std::int64_t old = m_precision;
    m_precision = p;
    return old;
  }
  // The character that pads to the width (an output stream's fill()).
  char fill_char() const noexcept { return m_fill; }
  char fill_char(char c) noexcept {
    char old = m_fill;
    m_fill = c;
    return old;
  }

  // Appends bytes, no width.
  void write(const char* bytes, std::size_t count) noexcept;
  // Appends n copies of the fill character.
  void fill(std::size_t n) noexcept;
  // Appends n copies of c in the current locale's multibyte form when that is exactly one byte;
  // answers n, or 0 (writing nothing) otherwise.
  std::size_t fill(std::size_t n, wchar_t c) noexcept;
  // Appends n bytes for the caller to fill; null when the buffer cannot grow.
  char* reserve(std::size_t n) noexcept;
  // Hands the line to the tracer. Later insertions write nothing.
  void SubmitMessage() noexcept;

  std::size_t length() const noexcept { return m_length; }
  std::size_t capacity() const noexcept { return m_capacity; }
  const char* buffer() const noexcept { return m_buffer; }

 private:
  bool ensure(std::size_t extra) noexcept;

  TraceBufferHolder& m_holder;
  char* m_buffer;
  std::size_t m_capacity = initialCapacity;
  std::size_t m_length = 0;
  fmtflags m_flags = dec | skipws;
  std::int64_t m_precision = 6;
  std::int64_t m_width = 0;
  char m_fill = ' ';
};

// Head of a failed-check line: file ":" line "(" expression "),(" condition ") failed: ".
struct format_check_error_header {
  const char* file;
  int line;
  const char* expression;
  const char* condition;
};

// "0x", eight lower-case hex digits, then " (" text ")" when text gives a non-empty text.
struct result_formatter {
  std::int32_t code;
  std::string_view (*text)(int);
};

// file ":" line.
struct SourceLocation {
  const char* file;
  int line;
};

inline format_check_error_header MakeCheckHeader(const char* file, int line, const char* expression,
                                                 const char* condition) noexcept {
  return format_check_error_header{file, line, expression, condition};
}
inline result_formatter MakeResultFormatter(std::int32_t code) noexcept {
  return result_formatter{code, &oxa::result_code_message};
}

// Width manipulators, as std::setw / std::setfill for the trace stream.
struct set_width {
  std::int64_t width;
};
struct set_fill {
  char fill;
};
inline set_width setw(std::int64_t w) noexcept { return set_width{w}; }
inline set_fill setfill(char c) noexcept { return set_fill{c}; }

// The common writer behind every insertion: prefix and text with width, fill and adjustment.
void stream_insert(TraceStream2& s, const char* prefix, std::size_t prefixLength, const char* text,
                   std::size_t textLength) noexcept;
// UTF-16 text written as UTF-8; the width counts UTF-16 units.
void stream_insert(TraceStream2& s, const char* prefix, std::size_t prefixLength, const char16_t* text,
                   std::size_t textLength) noexcept;

TraceStream2& operator<<(TraceStream2& s, const char* text) noexcept;
TraceStream2& operator<<(TraceStream2& s, const char16_t* text) noexcept;
TraceStream2& operator<<(TraceStream2& s, const types::string16_t& text) noexcept;
TraceStream2& operator<<(TraceStream2& s, const types::string8_t& text) noexcept;
TraceStream2& operator<<(TraceStream2& s, const std::string& text) noexcept;
TraceStream2& operator<<(TraceStream2& s, std::string_view text) noexcept;
TraceStream2& operator<<(TraceStream2& s, char c) noexcept;
TraceStream2& operator<<(TraceStream2& s, bool value) noexcept;  // "1" or "0"
TraceStream2& operator<<(TraceStream2& s, int value) noexcept;
TraceStream2& operator<<(TraceStream2& s, long value) noexcept;
TraceStream2& operator<<(TraceStream2& s, long long value) noexcept;
TraceStream2& operator<<(TraceStream2& s, unsigned int value) noexcept;
TraceStream2& operator<<(TraceStream2& s, unsigned long value) noexcept;
TraceStream2& operator<<(TraceStream2& s, unsigned long long value) noexcept;
TraceStream2& operator<<(TraceStream2& s, double value) noexcept;       // printf "%g"
TraceStream2& operator<<(TraceStream2& s, const void* pointer) noexcept;  // "0x" and hex digits
TraceStream2& operator<<(TraceStream2& s, const format_check_error_header& header) noexcept;
TraceStream2& operator<<(TraceStream2& s, const result_formatter& result) noexcept;
TraceStream2& operator<<(TraceStream2& s, const SourceLocation& location) noexcept;
TraceStream2& operator<<(TraceStream2& s, set_width w) noexcept;
TraceStream2& operator<<(TraceStream2& s, set_fill f) noexcept;
// std::hex, std::dec, std::oct, std::showbase, std::noshowbase, std::left, std::right, std::internal.
TraceStream2& operator<<(TraceStream2& s, std::ios_base& (*manipulator)(std::ios_base&)) noexcept;

inline ITracer* tracer_ptr(ITracer* tracer) noexcept { return tracer; }
inline ITracer* tracer_ptr(const objptr_t<ITracer>& tracer) noexcept { return tracer.get(); }

}  // namespace detail
}  // namespace oxa

// Writes one line at level when the tracer wants it; msg is a chain of insertions,
// for example OXA_TRACE(tracer, oxa::traceLevelInfo, "rows = " << n). Nothing is formatted
// when the level is not wanted.
#define OXA_TRACE(tracer, level, msg)                                                               \
  do {                                                                                              \
    ::oxa::detail::TraceBufferHolder _oxa_holder;                                                   \
    if (::oxa::detail::TraceBufferHolder* _oxa_h =                                                  \
            _oxa_holder.ShouldTrace(::oxa::detail::tracer_ptr(tracer), (level))) {                  \
      ::oxa::detail::TraceStream2 _oxa_stream(*_oxa_h);                                             \
      _oxa_stream << msg;                                                                           \
      _oxa_stream.SubmitMessage();                                                                  \
    }                                                                                               \
  } while (0)

#define OXA_TRACE_ERROR(tracer, msg) OXA_TRACE(tracer, ::oxa::traceLevelError, msg)
#define OXA_TRACE_WARNING(tracer, msg) OXA_TRACE(tracer, ::oxa::traceLevelWarning, msg)
#define OXA_TRACE_IMPORTANT(tracer, msg) OXA_TRACE(tracer, ::oxa::traceLevelImportant, msg)
#define OXA_TRACE_INFO(tracer, msg) OXA_TRACE(tracer, ::oxa::traceLevelInfo, msg)
#define OXA_TRACE_VERBOSE(tracer, msg) OXA_TRACE(tracer, ::oxa::traceLevelVerbose, msg)

// The failed-check line of a result at level 300: file:line(expr),(OXA_SUCCEEDED(_result))
// failed: result = 0x........ (text) followed directly by msg.
#define OXA_TRACE_FAILED_RESULT(tracer, result, exprText, msg)                                               \
  OXA_TRACE(tracer, ::oxa::traceLevelError,                                                                 \
            ::oxa::detail::MakeCheckHeader(__FILE__, __LINE__, exprText, "OXA_SUCCEEDED(_result)")           \
                << "result = " << ::oxa::detail::MakeResultFormatter(result) << msg)

// Evaluates expr (a result_t); when it fails, traces the failed-check line with msg.
// The expression gives the result, so the caller decides what follows:
//   result_t r = OXA_CHECK_RESULT_TRACE(tracer, Init(), "Cannot initialize");
#define OXA_CHECK_RESULT_TRACE(tracer, expr, msg)                  \
  ([&]() -> result_t {                                             \
    const result_t _result = (expr);                               \
    if (!OXA_SUCCEEDED(_result)) {                                 \
      OXA_TRACE_FAILED_RESULT(tracer, _result, #expr, msg);        \
    }                                                              \
    return _result;                                                \
  }())

// Evaluates expr; when it fails, traces the failed-check line with msg and returns the code
// from the enclosing function.
#define OXA_CHECK_RESULT_TRACE_RETURN(tracer, expr, msg)           \
  do {                                                             \
    const result_t _oxa_r = OXA_CHECK_RESULT_TRACE(tracer, expr, msg); \
    if (!OXA_SUCCEEDED(_oxa_r)) return _oxa_r;                     \
  } while (0)

// Evaluates a plain condition; when it is false, traces file:line(cond),(bool) failed:
// result = false followed by msg. The expression gives the condition's value.
#define OXA_CHECK_TRACE(tracer, cond, msg)                                                              \
  ([&]() -> bool {                                                                                     \
    const bool _oxa_ok = static_cast<bool>(cond);                                                      \
    if (!_oxa_ok) {                                                                                    \
      OXA_TRACE(tracer, ::oxa::traceLevelError,                                                        \
                ::oxa::detail::MakeCheckHeader(__FILE__, __LINE__, #cond, "bool") << "result = false" << msg); \
    }                                                                                                  \
    return _oxa_ok;                                                                                    \
  }())
