/*
 * Builds the text of framework exceptions, manages the chain of nested ones and turns the
 * exception being handled into a result code. Messages grow through the AppendToMessage overloads,
 * and a nested exception is stored as a clone that its holder owns. In a catch handler the
 * TraceCurrentException overloads lead to ClassifyCurrentException, which rethrows to find the
 * type, traces the chain from the outermost entry inwards and returns the code. Text that cannot
 * be converted is replaced by a placeholder, so tracing does not hide the original error.
 */
#include "oxa/exception.h"

#include <cstdio>
#include <cwchar>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "oxa/format.h"
#include "oxa/text.h"
#include "oxa/trace.h"

namespace oxa {
namespace {

const char conversionErrorText[] = "<Exception display text conversion error>";

// Narrow text as UTF-16: characters of the current locale's multibyte encoding are decoded,
// any byte that starts no character is widened to a unit of its own value. (A wide stream would
// widen such bytes to an invalid character, which would make the conversion throw and replace
// the exception being built by std::bad_cast.)
void AppendNarrow(types::string16_t& out, const char* text, std::size_t length) {
  if (length == 0) return;
  types::detail::deferred_free_t keep;
  const std::size_t oldSize = out.size();
  out.reserve_extra(&keep, length);  // never more units than bytes
  char16_t* dst = out.data() + oldSize;
  for (std::size_t i = 0; i < length;) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      *dst++ = byte;
      ++i;
      continue;
    }
    // A fresh state for each character, so that a failed or incomplete sequence leaves nothing
    // behind for the next byte.
    std::mbstate_t state{};
    wchar_t wc = 0;
    const std::size_t n = std::mbrtowc(&wc, text + i, length - i, &state);
    const char32_t c = static_cast<char32_t>(wc);
    // A rejected sequence costs just its first byte and decoding resumes at the next: in a UTF-8
    // locale 0xE9 followed by 'a' becomes U+00E9 and 'a'. The last condition keeps a single byte
    // from yielding two units, which could overrun the space reserved above.
    if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0 || n > length - i ||
        c > 0x10FFFF || (c > 0xFFFF && n < 2)) {
      *dst++ = byte;
      ++i;
      continue;
    }
    // Above the 16-bit range a surrogate pair is written: U+1F600 gives 0xD800 + 0x3D = 0xD83D and
    // 0xDC00 + 0x200 = 0xDE00.
    if (c > 0xFFFF) {
      *dst++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      *dst++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *dst++ = static_cast<char16_t>(c);
    }
    i += n;
  }
  out.set_size(static_cast<std::size_t>(dst - out.data()));
}

// Each byte widened to one unit (7-bit texts: digits, fixed words).
void AppendWidened(types::string16_t& out, const char* text, std::size_t length) {
  if (length == 0) return;
  types::detail::deferred_free_t keep;
  const std::size_t oldSize = out.size();
  out.reserve_extra(&keep, length);
  char16_t* dst = out.data() + oldSize;
  for (std::size_t i = 0; i < length; ++i) dst[i] = static_cast<unsigned char>(text[i]);
  out.set_size(oldSize + length);
}

void AppendResultCode(types::string16_t& out, result_t code) {
  out.append(u"0x", 2);
  // Cast to unsigned so that a failure code prints as its bit pattern, such as 0x80000046, and not
  // as a negative number.
  types::detail::AppendFormatted(out, types::detail::HexSpec(8), static_cast<std::uint32_t>(code), 16, nullptr, 0);
  out.append(u" (", 2);
  const std::string_view text = result_code_message(code);
  AppendWidened(out, text.data(), text.size());
  out.append(u")", 1);
}

// One entry of the display text: what() " - " description ". At " file "(" line ") ".
types::string16_t ChainEntry(const Exception& e) {
  types::string16_t entry = text::Cast<types::string16_t>(e.what());
  entry.append(u" - ", 3);
  entry.append(e.GetDescription());
  entry.append(u". At ", 5);
  entry.append(text::Cast<types::string16_t>(e.GetFile()));
  char line[16];
  const int n = std::snprintf(line, sizeof(line), "%d", e.GetLine());
  entry.append(u"(", 1);
  AppendWidened(entry, line, n > 0 ? static_cast<std::size_t>(n) : 0);
  entry.append(u") ", 2);
  return entry;
}

// The entry in the native encoding, or the placeholder when it does not convert.
std::string NativeEntry(const Exception& e) {
  // The two steps are tried apart because running out of memory while collecting the text gives an
  // empty entry, whereas any failure of the final conversion gives the placeholder.
  types::string16_t entry;
  try {
    entry = ChainEntry(e);
  } catch (const std::bad_alloc&) {
    return std::string();  // no memory: this entry stays empty, the walk goes on
  } catch (...) {
    return conversionErrorText;
  }
  try {
    return text::Cast<std::string>(entry);
  } catch (...) {
    return conversionErrorText;
  }
}

// A code of 0 in a thrown exception would read as success to the caller, so errUnexpected takes
// its place.
result_t ResultCodeOf(const ResultCodeException& e) noexcept {
  return e.GetCode() == 0 ? errUnexpected : e.GetCode();
}

}  // namespace

namespace detail {

void TraceExceptionChain(ITracer* tracer, unsigned int level, const char* prefix, const Exception& e) noexcept {
  detail::TraceBufferHolder holder;
  detail::TraceBufferHolder* h = holder.ShouldTrace(tracer, level);
  if (!h) return;
  detail::TraceStream2 s(*h);
  if (prefix) s << prefix;
  for (const Exception* current = &e; current; current = current->GetNested()) {
    // NativeEntry can still throw when memory for its placeholder runs out; the literal is then
    // written straight to the stream and the walk goes on with the next entry.
    try {
      s << NativeEntry(*current);
    } catch (...) {
      s << conversionErrorText;
    }
    if (current->GetNested()) s << ";";
  }
  s.SubmitMessage();
}

void TraceStdException(ITracer* tracer, unsigned int level, const char* prefix, const std::exception& e) noexcept {
  detail::TraceBufferHolder holder;
  detail::TraceBufferHolder* h = holder.ShouldTrace(tracer, level);
  if (!h) return;
  detail::TraceStream2 s(*h);
  if (prefix) s << prefix;
  s << e.what();  // a null what() is written as "(null)"
  s.SubmitMessage();
}

// Classifies the current exception; traces it when tracer is given.
result_t ClassifyCurrentException(ITracer* tracer, unsigned int level, const char* prefix) noexcept {
  // A bare throw with no current exception would end the program through std::terminate.
  if (!std::current_exception()) return errUnexpected;  // called outside a catch handler
  // Rethrowing lets the handlers sort by type. They must run from derived to base: with Exception
  // or std::exception ahead of ResultCodeException, its code would be lost.
  try {
    throw;
  } catch (const ResultCodeException& e) {
    if (tracer) TraceExceptionChain(tracer, level, prefix, e);
    return ResultCodeOf(e);
  } catch (const Exception& e) {
    if (tracer) TraceExceptionChain(tracer, level, prefix, e);
    return errUnknownException;
  } catch (const std::bad_alloc& e) {
    if (tracer) TraceStdException(tracer, level, prefix, e);
    return errOutOfMemory;
  } catch (const std::length_error& e) {
    // A length_error comes from asking a container for more than it can hold and counts as lack of
    // memory.
    if (tracer) TraceStdException(tracer, level, prefix, e);
    return errOutOfMemory;
  } catch (const std::exception& e) {
    if (tracer) TraceStdException(tracer, level, prefix, e);
    return errUnknownException;
  } catch (...) {
    return errUnknownException;
  }
}

}  // namespace detail

// The nested exception is cloned because each exception deletes its own; a shared pointer would be
// deleted twice.
Exception::Exception(const Exception& other)
    : std::exception(other),
      m_file(other.m_file),
      m_line(other.m_line),
      m_reserved(other.m_reserved),
      m_message(other.m_message),
      m_nested(other.m_nested ? other.m_nested->Clone() : nullptr) {}

Exception& Exception::operator=(const Exception& other) {
  if (this == &other) return *this;
  // The clone and the message copy can throw, so both come before the old chain is deleted; when
  // the message copy fails, the unused clone is deleted and the old chain stays.
  Exception* nested = other.m_nested ? other.m_nested->Clone() : nullptr;
  try {
    m_message = other.m_message;
  } catch (...) {
    delete nested;
    throw;
  }
  delete m_nested;
  m_nested = nested;
  m_file = other.m_file;
  m_line = other.m_line;
  m_reserved = other.m_reserved;
  return *this;
}

Exception::~Exception() { delete m_nested; }

types::string16_t Exception::GetDescription() const { return m_message; }

void Exception::SetNested(const Exception& nested) {
  // Cloned before the old one is deleted: nested may be this exception or lie in its chain, and a
  // failing clone leaves the chain intact.
  Exception* copy = nested.Clone();
  delete m_nested;
  m_nested = copy;
}

void Exception::AppendMessage(const types::string16_t& text) { m_message.append(text); }

// Message and code are joined by a colon, as in "open failed: 0x80000046 (...)"; without a message
// the text starts with the code.
types::string16_t ResultCodeException::GetDescription() const {
  types::string16_t description(GetMessage());
  if (!description.empty()) description.append(u": ", 2);
  AppendResultCode(description, m_code);
  return description;
}

types::string16_t GetInterfaceException::GetDescription() const {
  types::string16_t description = ResultCodeException::GetDescription();
  if (!description.empty()) description.append(u": ", 2);
  types::detail::FormatSpec plain;
  types::detail::AppendFormatted(description, plain, "iid:");
  types::detail::AppendFormatted(description, plain, "0x");
  types::detail::AppendFormatted(description, types::detail::HexSpec(8), m_iid, 16, nullptr, 0);
  return description;
}

namespace detail {

void AppendToMessage(Exception& e, const char* text) {
  if (text) AppendNarrow(e.Message(), text, std::char_traits<char>::length(text));
}

void AppendToMessage(Exception& e, const char16_t* text) {
  if (text) e.Message().append(text);
}

void AppendToMessage(Exception& e, const types::string16_t& text) { e.Message().append(text); }

void AppendToMessage(Exception& e, const types::string8_t& text) {
  // Its text up to the first zero byte.
  AppendToMessage(e, text.c_str());
}

void AppendToMessage(Exception& e, const std::string& text) { AppendToMessage(e, text.c_str()); }

void AppendToMessage(Exception& e, std::string_view text) {
  // Its text up to the first zero byte, like every narrow text.
  const std::size_t end = text.find('\0');
  AppendNarrow(e.Message(), text.data(), end == std::string_view::npos ? text.size() : end);
}

void AppendToMessage(Exception& e, double value) {
  char digits[64];
  // %g keeps six significant digits, so 1234567.0 is appended as 1.23457e+06.
  const int n = std::snprintf(digits, sizeof(digits), "%g", value);
  if (n > 0) AppendWidened(e.Message(), digits, static_cast<std::size_t>(n));
}

void AppendToMessage(Exception& e, const std::wstring& text) {
  e.Message().append(text::Cast<types::string16_t>(text));
}

void AppendToMessage(Exception& e, const wchar_t* text) {
  if (text) AppendToMessage(e, std::wstring(text));
}

// Each char is decoded alone: in a UTF-8 locale a multibyte character passed in byte by byte
// becomes one unit per byte.
void AppendToMessage(Exception& e, char c) { AppendNarrow(e.Message(), &c, 1); }

void AppendToMessage(Exception& e, bool value) { e.Message().append(1, value ? u'1' : u'0'); }

void AppendToMessage(Exception& e, long long value) {
  char digits[32];
  const int n = std::snprintf(digits, sizeof(digits), "%lld", value);
  if (n > 0) AppendWidened(e.Message(), digits, static_cast<std::size_t>(n));
}

void AppendToMessage(Exception& e, unsigned long long value) {
  char digits[32];
  const int n = std::snprintf(digits, sizeof(digits), "%llu", value);
  if (n > 0) AppendWidened(e.Message(), digits, static_cast<std::size_t>(n));
}

std::string ExceptionChainText(const Exception& e, const char* prefix) {
  std::string out = prefix ? prefix : "";
  for (const Exception* current = &e; current; current = current->GetNested()) {
    out += NativeEntry(*current);
    if (current->GetNested()) out += ";";
  }
  return out;
}

}  // namespace detail

result_t TraceCurrentException(ITracer* tracer, unsigned int level, const char* prefix) noexcept {
  return detail::ClassifyCurrentException(tracer, level, prefix);
}

result_t TraceCurrentException(ITracer* tracer, const char* prefix) noexcept {
  return detail::ClassifyCurrentException(tracer, traceLevelError, prefix);
}

result_t TraceCurrentException(IServiceLocator* locator, const char* prefix) noexcept {
  objptr_t<ITracer> tracer;
  if (locator) {
    try {
      // A tracer that cannot be had, whether by failure code or by exception, only means that
      // nothing is traced. An exception caught here ends with its handler, so the one the caller
      // is handling is current again when it is classified below.
      if (OXA_FAILED(GetInterfaceFrom(locator, tracer))) tracer.Detach();
    } catch (...) {
      tracer.Detach();
    }
  }
  return detail::ClassifyCurrentException(tracer.get(), traceLevelError, prefix);
}

result_t ResultFromCurrentException() noexcept { return detail::ClassifyCurrentException(nullptr, 0, nullptr); }

}  // namespace oxa
