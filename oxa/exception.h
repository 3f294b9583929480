// The framework exception family: a source location, a UTF-16 message assembled with a streaming
// operator, an owned nested cause, and for the result-code branch a result_t. Boundaries turn
// whatever was thrown into a result code with TraceCurrentException / ResultFromCurrentException.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace oxa {

class Exception : public std::exception {
 public:
  Exception(const char* file, int line) noexcept : m_file(file), m_line(line) {}
  Exception(const char* file, int line, const types::string16_t& message)
      : m_file(file), m_line(line), m_message(message) {}
  // Deep copy: the message shares the source message's allocator; the nested chain is cloned.
  Exception(const Exception& other);
  Exception& operator=(const Exception& other);
  ~Exception() override;

  // Describes the exception: the message, or for the result-code branch the code and its text.
  virtual types::string16_t GetDescription() const;
  // Throws a copy of the exception as its most derived class.
  [[noreturn]] virtual void ThrowCopy() const = 0;
  // A new heap copy owned by the caller.
  virtual Exception* Clone() const = 0;

  const char* GetFile() const noexcept { return m_file; }
  int GetLine() const noexcept { return m_line; }
  const types::string16_t& GetMessage() const noexcept { return m_message; }
  types::string16_t& Message() noexcept { return m_message; }
  const Exception* GetNested() const noexcept { return m_nested; }
  // Attaches a cause (a copy of it); replaces any cause held before.
  void SetNested(const Exception& nested);

  // Appends UTF-16 text to the message.
  void AppendMessage(const types::string16_t& text);

 private:
  const char* m_file;
  std::int32_t m_line;
  std::int32_t m_reserved = 0;  // copied with the exception; never read
  types::string16_t m_message;
  Exception* m_nested = nullptr;
};

// Supplies ThrowCopy and Clone of Derived; passes its constructor arguments on to Base.
template <class Derived, class Base>
class ExceptionBase : public Base {
 public:
  using Base::Base;
  [[noreturn]] void ThrowCopy() const override { throw Derived(static_cast<const Derived&>(*this)); }
  Exception* Clone() const override { return new Derived(static_cast<const Derived&>(*this)); }
};

// A failure without a code, for example "No connection to product".
class RuntimeError : public ExceptionBase<RuntimeError, Exception> {
 public:
  RuntimeError(const char* file, int line, const types::string16_t& message)
      : ExceptionBase<RuntimeError, Exception>(file, line, message) {}
  const char* what() const noexcept override { return "RuntimeError"; }
};

// A failed condition without a code; the message is streamed in.
class CheckFailedException : public ExceptionBase<CheckFailedException, Exception> {
 public:
  CheckFailedException(const char* file, int line) noexcept
      : ExceptionBase<CheckFailedException, Exception>(file, line) {}
  const char* what() const noexcept override { return "CheckFailedException"; }
};

// A failure with a result code.
class ResultCodeException : public ExceptionBase<ResultCodeException, Exception> {
 public:
  ResultCodeException(const char* file, int line, result_t code, const types::string16_t& message)
      : ExceptionBase<ResultCodeException, Exception>(file, line, message), m_code(code) {}
  const char* what() const noexcept override { return "ResultCodeException"; }
  // message ": " (only when the message is not empty) "0x" 8 lower-case hex digits " (" text ")".
  types::string16_t GetDescription() const override;
  result_t GetCode() const noexcept { return m_code; }

 protected:
  ResultCodeException(const char* file, int line, result_t code) noexcept
      : ExceptionBase<ResultCodeException, Exception>(file, line), m_code(code) {}

 private:
  result_t m_code;
};

// A failed result of a checked call; the message is streamed in.
class CheckResultFailedException : public ExceptionBase<CheckResultFailedException, ResultCodeException> {
 public:
  CheckResultFailedException(const char* file, int line, result_t code) noexcept
      : ExceptionBase<CheckResultFailedException, ResultCodeException>(file, line, code) {}
  const char* what() const noexcept override { return "CheckResultFailedException"; }
};

// An interface that a service locator did not give.
class GetInterfaceException : public ExceptionBase<GetInterfaceException, ResultCodeException> {
 public:
  GetInterfaceException(iid_t iid, const char* file, int line, result_t code) noexcept
      : ExceptionBase<GetInterfaceException, ResultCodeException>(file, line, code), m_iid(iid) {}
  const char* what() const noexcept override { return "GetInterfaceException"; }
  // The result-code description, then ": iid:0x" and the id as 8 lower-case hex digits.
  types::string16_t GetDescription() const override;
  iid_t GetIid() const noexcept { return m_iid; }

 private:
  iid_t m_iid;
};

class InvalidArgumentException : public ExceptionBase<InvalidArgumentException, ResultCodeException> {
 public:
  InvalidArgumentException(const char* file, int line, result_t code, const types::string16_t& message)
      : ExceptionBase<InvalidArgumentException, ResultCodeException>(file, line, code, message) {}
  const char* what() const noexcept override { return "InvalidArgumentException"; }
};

class InvalidResultException : public ExceptionBase<InvalidResultException, ResultCodeException> {
 public:
  InvalidResultException(const char* file, int line, result_t code, const types::string16_t& message)
      : ExceptionBase<InvalidResultException, ResultCodeException>(file, line, code, message) {}
  const char* what() const noexcept override { return "InvalidResultException"; }
};

class SystemException : public ExceptionBase<SystemException, ResultCodeException> {
 public:
  SystemException(const char* file, int line, result_t code, const types::string16_t& message)
      : ExceptionBase<SystemException, ResultCodeException>(file, line, code, message) {}
  const char* what() const noexcept override { return "SystemException"; }
};

namespace datetime {
// A failed system time call. Copies (Clone, ThrowCopy) are SystemException.
class TimeSystemError : public SystemException {
 public:
  TimeSystemError(const char* file, int line, result_t code, const types::string16_t& message)
      : SystemException(file, line, code, message) {}
  const char* what() const noexcept override { return "TimeSystemError"; }
};
}  // namespace datetime

namespace detail {
void AppendToMessage(Exception& e, const char* text);
void AppendToMessage(Exception& e, const char16_t* text);
void AppendToMessage(Exception& e, const types::string16_t& text);
void AppendToMessage(Exception& e, const types::string8_t& text);
void AppendToMessage(Exception& e, const std::string& text);
void AppendToMessage(Exception& e, std::string_view text);
void AppendToMessage(Exception& e, double value);  // as a wide stream writes it by default ("%g")
void AppendToMessage(Exception& e, const std::wstring& text);
void AppendToMessage(Exception& e, const wchar_t* text);
void AppendToMessage(Exception& e, char c);
void AppendToMessage(Exception& e, bool value);
void AppendToMessage(Exception& e, long long value);
void AppendToMessage(Exception& e, unsigned long long value);
}  // namespace detail

// Appends one value to the message and returns the same exception, so values chain.
// Narrow text is widened character by character; a framework UTF-16 string keeps its text;
// integers are written in decimal.
template <class T>
inline Exception& operator<<(Exception& e, const T& value) {
  if constexpr (std::is_same<T, bool>::value) {
    detail::AppendToMessage(e, value);
  } else if constexpr (std::is_same<T, char>::value) {
    detail::AppendToMessage(e, value);
  } else if constexpr (std::is_integral<T>::value && std::is_signed<T>::value) {
    detail::AppendToMessage(e, static_cast<long long>(value));
  } else if constexpr (std::is_integral<T>::value) {
    detail::AppendToMessage(e, static_cast<unsigned long long>(value));
  } else if constexpr (std::is_floating_point<T>::value) {
    detail::AppendToMessage(e, static_cast<double>(value));
  } else if constexpr (std::is_enum<T>::value) {
    detail::AppendToMessage(e, static_cast<long long>(value));
  } else if constexpr (std::is_array<T>::value) {
    detail::AppendToMessage(e, static_cast<const std::remove_extent_t<T>*>(value));
  } else {
    detail::AppendToMessage(e, value);
  }
  return e;
}

// Boundary operations: call only inside a catch handler. They never throw.
// Classifies the current exception, writes its trace line at level when the tracer wants it,
// and gives the code (a result-code exception's own code, 0x80000040 for a code of 0;
// 0x80000041 for bad_alloc and length_error; 0x80000072 for everything else).
result_t TraceCurrentException(ITracer* tracer, unsigned int level, const char* prefix) noexcept;
// The same at level 300.
result_t TraceCurrentException(ITracer* tracer, const char* prefix) noexcept;
// Through the locator's tracer at level 300; only classifies when there is none.
result_t TraceCurrentException(IServiceLocator* locator, const char* prefix) noexcept;
inline result_t TraceCurrentException(const objptr_t<ITracer>& tracer, const char* prefix) noexcept {
  return TraceCurrentException(tracer.get(), prefix);
}
inline result_t TraceCurrentException(const objptr_t<IServiceLocator>& locator, const char* prefix) noexcept {
  return TraceCurrentException(locator.get(), prefix);
}
// Classification only, no trace.
result_t ResultFromCurrentException() noexcept;

namespace detail {
// Classifies the current exception by the rules above; traces it when tracer is not null.
result_t ClassifyCurrentException(ITracer* tracer, unsigned int level, const char* prefix) noexcept;
// One trace line at level (when wanted): prefix, then the display text of the chain.
void TraceExceptionChain(ITracer* tracer, unsigned int level, const char* prefix, const Exception& e) noexcept;
// One trace line at level (when wanted): prefix and what() ("(null)" for a null what()).
void TraceStdException(ITracer* tracer, unsigned int level, const char* prefix, const std::exception& e) noexcept;
// The display text of an exception chain: per exception "what() - description. At file(line) ",
// entries joined by ";", in the native multibyte encoding.
std::string ExceptionChainText(const Exception& e, const char* prefix);
}  // namespace detail

}  // namespace oxa

// Throws a copy of the exception expression with msg streamed into its message:
//   OXA_THROW(oxa::CheckFailedException(__FILE__, __LINE__), "Application settings are not valid");
#define OXA_THROW(exceptionExpr, msg) \
  do {                                \
    auto _oxa_e = exceptionExpr;      \
    _oxa_e << msg;                    \
    throw _oxa_e;                     \
  } while (0)

// Throws CheckResultFailedException(code) with msg.
#define OXA_THROW_RESULT(code, msg) OXA_THROW(::oxa::CheckResultFailedException(__FILE__, __LINE__, (code)), msg)

// Check and throw: when expr (a result_t) fails, throws CheckResultFailedException with its code.
#define OXA_CHECK_RESULT_THROW(expr, msg)                \
  do {                                                   \
    const result_t _result = (expr);                     \
    if (!OXA_SUCCEEDED(_result)) OXA_THROW_RESULT(_result, msg); \
  } while (0)

// When cond is false, throws CheckFailedException with msg.
#define OXA_CHECK_THROW(cond, msg)                                                      \
  do {                                                                                  \
    if (!(cond)) OXA_THROW(::oxa::CheckFailedException(__FILE__, __LINE__), msg);       \
  } while (0)
