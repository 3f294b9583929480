/*
 * Checks the exception classes: what() names, description text, streamed messages, copies, result
 * codes, trace lines and the throw macros. The fixture switches to a UTF-8 locale and owns a
 * tracer that records lines for comparison. Tracing tests throw and then call
 * TraceCurrentException from inside the catch handler, because it works on the exception in
 * flight. The tracer keeps lines from one call to the next, so TraceOf and the classification loop
 * clear it before a case.
 */
#include "oxa/exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/scoped_locale.h"
#include "oxa/text.h"
#include "oxa/trace.h"

namespace {

using oxa::string16_t;
using oxa::testing::RecordingTracer;

std::string Utf8(const string16_t& s) { return oxa::text::Utf16ToUtf8(s); }

// The tests that stream or trace non-ASCII narrow bytes depend on the locale set here. A failed
// assertion in SetUp skips the test body, so a machine without this locale reports that instead of
// a text mismatch.
class Exceptions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(locale.ok()); }
  oxa::testing::ScopedLocale locale{"en_US.UTF-8"};
  RecordingTracer tracer;
};

TEST_F(Exceptions, WhatIsTheClassNameNeverTheMessage) {
  // The same message goes to every constructor that takes one, so a what() that returned it would
  // differ from the class name.
  const string16_t m(u"the message");
  std::vector<std::unique_ptr<oxa::Exception>> all;
  all.emplace_back(new oxa::RuntimeError("f", 1, m));
  all.emplace_back(new oxa::CheckFailedException("f", 1));
  all.emplace_back(new oxa::ResultCodeException("f", 1, oxa::errUnexpected, m));
  all.emplace_back(new oxa::CheckResultFailedException("f", 1, oxa::errUnexpected));
  all.emplace_back(new oxa::GetInterfaceException(1, "f", 1, oxa::errUnexpected));
  all.emplace_back(new oxa::InvalidArgumentException("f", 1, oxa::errInvalidArgument, m));
  all.emplace_back(new oxa::InvalidResultException("f", 1, oxa::errInvalidResult, m));
  all.emplace_back(new oxa::SystemException("f", 1, oxa::errAccessDenied, m));
  all.emplace_back(new oxa::datetime::TimeSystemError("f", 1, oxa::errInvalidArgument, m));
  // Runs parallel to the vector above: names[i] belongs to all[i], so a new class needs an entry
  // at the same place in both.
  const char* names[] = {"RuntimeError",           "CheckFailedException",     "ResultCodeException",
                         "CheckResultFailedException", "GetInterfaceException", "InvalidArgumentException",
                         "InvalidResultException", "SystemException",          "TimeSystemError"};
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_STREQ(all[i]->what(), names[i]);
    // Copies keep the class, except that a time error copies as its base.
    std::unique_ptr<oxa::Exception> clone(all[i]->Clone());
    // Index 8 is the TimeSystemError, the last one added. Its own what() is its class name, but a
    // clone reports SystemException.
    EXPECT_STREQ(clone->what(), i == 8 ? "SystemException" : names[i]);
    try {
      // Thrown and caught through the base class. Catching by reference keeps the dynamic type,
      // which the typeid comparison below needs; it must match what Clone() produced.
      all[i]->ThrowCopy();
    } catch (const oxa::Exception& thrown) {
      EXPECT_STREQ(thrown.what(), i == 8 ? "SystemException" : names[i]);
      EXPECT_EQ(typeid(thrown), typeid(*clone));
    }
  }
}

// One row of the description table. The factory returns a raw pointer that the test loop takes
// over, and the base class pointer lets different exception classes share a table.
struct DescriptionCase {
  std::function<oxa::Exception*()> make;
  std::string description;
};

TEST_F(Exceptions, Descriptions) {
  // The expected layout is the message, then ": ", then the code as eight hex digits with its name
  // in parentheses. Without a message the separator goes too, and classes without a code give the
  // bare message. GetInterfaceException appends the interface id, also padded to eight digits:
  // 0x68860 becomes iid:0x00068860. A code without a known name still gets its number.
  const std::vector<DescriptionCase> cases = {
      {[] { return new oxa::CheckResultFailedException("f", 1, oxa::errInvalidArgument); },
       "0x80000046 (Invalid argument)"},
      {[] { return new oxa::CheckResultFailedException("f", 1, 1); }, "0x00000001 (False)"},
      {[] { return new oxa::CheckResultFailedException("f", 1, oxa::MakeResult(0x80000047u)); },
       "0x80000047 (Unknown result code)"},
      {[] { return new oxa::CheckResultFailedException("f", 1, oxa::errUnspecified); },
       "0x8000004b (Unspecified error)"},
      {[] {
         return new oxa::ResultCodeException("f", 1, oxa::errInterfaceNotSupported, u"Cannot connect to service");
       },
       "Cannot connect to service: 0x80000001 (Interface not supported)"},
      {[] { return new oxa::GetInterfaceException(0x9CCA5603u, "f", 1, oxa::errInterfaceNotSupported); },
       "0x80000001 (Interface not supported): iid:0x9cca5603"},
      {[] { return new oxa::GetInterfaceException(0x6EF3329Bu, "f", 1, oxa::errInterfaceNotSupported); },
       "0x80000001 (Interface not supported): iid:0x6ef3329b"},
      {[] { return new oxa::GetInterfaceException(0x68860u, "f", 1, oxa::errNotFound); },
       "0x8000004c (Not found): iid:0x00068860"},
      {[] { return new oxa::RuntimeError("f", 1, u"No connection to product"); }, "No connection to product"},
      {[] { return new oxa::CheckFailedException("f", 1); }, ""},
      {[] { return new oxa::datetime::TimeSystemError("f", 1, oxa::errFileNotFound, u"Cannot get system time"); },
       "Cannot get system time: 0x80010102 (File not found)"},
  };
  for (const DescriptionCase& c : cases) {
    std::unique_ptr<oxa::Exception> e(c.make());
    EXPECT_EQ(Utf8(e->GetDescription()), c.description);
  }
}

TEST_F(Exceptions, StreamingBuildsTheMessage) {
  oxa::CheckResultFailedException e("f", 1, oxa::errUnspecified);
  const std::string path = "/tmp/x.pid";
  // Mixes literals, a std::string, numbers and a bool. The long number is 2^64 - 1, which would
  // print as -1 if it passed through a signed type; true is written as 1.
  e << "Could not open pid: " << path << ": " << "No such file" << " " << 42u << " " << -3 << " "
    << 18446744073709551615ull << " " << true;
  EXPECT_EQ(Utf8(e.GetMessage()), "Could not open pid: /tmp/x.pid: No such file 42 -3 18446744073709551615 1");
  oxa::RuntimeError r("f", 1, string16_t());
  // 0xD83D 0xDE00 is a valid surrogate pair, while the 0xD800 after it stands alone. The lone one
  // has no UTF-8 form, so the result is compared unit by unit instead of through Utf8(). The final
  // 0 ends the string.
  const char16_t pairAndLone[] = {u'a', 0xD83D, 0xDE00, 0xD800, 0};
  // UTF-16 units must go in unchanged, the lone surrogate included, while wide and 8-bit strings
  // are converted and appended after them.
  r << string16_t(pairAndLone) << std::wstring(L"\u00e9") << oxa::string8_t("-8-");
  EXPECT_EQ(std::u16string(r.GetMessage().data(), r.GetMessage().size()),
            std::u16string({u'a', char16_t(0xD83D), char16_t(0xDE00), char16_t(0xD800), u'\u00e9', u'-', u'8', u'-'}));
  oxa::CheckFailedException more("f", 1);
  // This exception is built without a message, so the streamed pieces make up the whole text.
  more << std::string_view("view") << " " << 0.5 << " " << static_cast<short>(-2);
  EXPECT_EQ(Utf8(more.GetMessage()), "view 0.5 -2");
  // Narrow text in the locale's encoding is decoded; a byte that starts no character keeps its value.
  oxa::RuntimeError w("f", 1, string16_t());
  // D0 9F decodes to U+041F, and F0 9F 98 80 to the pair D83D DE00. E9 would open a three-byte
  // character, but "|" cannot continue one, so it is kept as U+00E9. The single char FF is kept as
  // U+00FF in the same way.
  w << "/home/\xD0\x9F/\xF0\x9F\x98\x80" << "|\xE9|" << '\xFF';
  EXPECT_EQ(std::u16string(w.GetMessage().data(), w.GetMessage().size()),
            std::u16string({u'/', u'h', u'o', u'm', u'e', u'/', u'\u041f', u'/', char16_t(0xD83D), char16_t(0xDE00),
                            u'|', u'\u00e9', u'|', u'\u00ff'}));
  oxa::RuntimeError bad("f", 1, string16_t());
  // 0x110000 is one past the last Unicode code point, 0x10FFFF, so it has no UTF-16 form. Unlike
  // an undecodable narrow byte, it is refused with an exception. The test needs a wchar_t wider
  // than 16 bits.
  EXPECT_THROW(bad << std::wstring(1, wchar_t(0x110000)), std::bad_cast);
}

TEST_F(Exceptions, CopiesAreDeepAndShareTheMessageAllocator) {
  // Declared before the exceptions that take memory from it, so it is destroyed after them.
  oxa::testing::CountingAllocator a;
  auto source = std::make_unique<oxa::ResultCodeException>(
      "outer.cpp", 10, oxa::errAccessDenied, string16_t(u"outer message on the heap", &a));
  oxa::RuntimeError middle("middle.cpp", 20, string16_t(u"middle"));
  // The argument is a temporary that is gone after this statement, yet its line number is read
  // later, so SetNested has to store a copy. The next call does the same with middle and what is
  // nested in it, giving the chain 10, 20, 30.
  middle.SetNested(oxa::CheckResultFailedException("inner.cpp", 30, oxa::errNotFound));
  source->SetNested(middle);
  {
    // Lives in its own block so that it is destroyed before the source is looked at again. If the
    // two shared nested objects, the checks after the block would read freed memory.
    oxa::ResultCodeException copy(*source);
    EXPECT_EQ(copy.GetMessage().get_allocator(), &a);
    // The description is a newly built string, and it too must come from the message's allocator.
    EXPECT_EQ(copy.GetDescription().get_allocator(), &a);
    ASSERT_NE(copy.GetNested(), nullptr);
    ASSERT_NE(copy.GetNested()->GetNested(), nullptr);
    // Different addresses show that the nested exception was copied and not shared.
    EXPECT_NE(copy.GetNested(), source->GetNested());
    EXPECT_STREQ(copy.GetNested()->GetNested()->what(), "CheckResultFailedException");
    EXPECT_EQ(copy.GetNested()->GetNested()->GetLine(), 30);
  }
  ASSERT_NE(source->GetNested(), nullptr);
  EXPECT_EQ(source->GetNested()->GetNested()->GetLine(), 30);
  // Frees the last user of the allocator while the allocator is still alive. A block or reference
  // kept by any copy above would show in the two counts.
  source.reset();
  EXPECT_EQ(a.LiveBlocks(), 0u);
  EXPECT_EQ(a.RefCount(), 0u);
}

TEST_F(Exceptions, TimeSystemErrorCopiesAsSystemException) {
  oxa::datetime::TimeSystemError e("t.cpp", 5, oxa::errInvalidArgument, u"Cannot get system time");
  std::unique_ptr<oxa::Exception> clone(e.Clone());
  EXPECT_EQ(typeid(*clone), typeid(oxa::SystemException));
  // The static_cast relies on the exact type compared just before it. Code and message must
  // survive the change of class.
  EXPECT_EQ(static_cast<oxa::SystemException&>(*clone).GetCode(), oxa::errInvalidArgument);
  EXPECT_EQ(Utf8(clone->GetMessage()), "Cannot get system time");
}

// One row of the classification table: what is thrown, the code expected from both functions, and
// whether a trace line is expected.
struct ClassifyCase {
  const char* name;
  std::function<void()> thrower;
  oxa::result_t code;
  bool traced;
};

TEST_F(Exceptions, TraceCurrentExceptionCodes) {
  // Codes carried by the exception come back unchanged, even the positive 1. Code 0 is the
  // exception to that: it would read as success, so it becomes errUnexpected. bad_alloc and
  // length_error both count as out of memory, and the remaining types give errUnknownException.
  // The int is not a std::exception and has no text to show, so it gets a code but no line.
  const std::vector<ClassifyCase> cases = {
      {"result code 0", [] { throw oxa::CheckResultFailedException("f", 1, 0); }, oxa::errUnexpected, true},
      {"result code", [] { throw oxa::CheckResultFailedException("f", 1, oxa::errUnspecified); }, oxa::errUnspecified,
       true},
      {"positive code", [] { throw oxa::ResultCodeException("f", 1, 1, string16_t()); }, 1, true},
      {"get interface",
       [] { throw oxa::GetInterfaceException(oxa::iidTracer, "f", 1, oxa::errInterfaceNotSupported); },
       oxa::errInterfaceNotSupported, true},
      {"check failed", [] { throw oxa::CheckFailedException("f", 1); }, oxa::errUnknownException, true},
      {"runtime error", [] { throw oxa::RuntimeError("f", 1, u"No connection to product"); },
       oxa::errUnknownException, true},
      {"bad_alloc", [] { throw std::bad_alloc(); }, oxa::errOutOfMemory, true},
      {"length_error", [] { throw std::length_error("oxa::basic_string_t::reserve_extra()"); }, oxa::errOutOfMemory,
       true},
      {"runtime_error", [] { throw std::runtime_error("boom"); }, oxa::errUnknownException, true},
      {"bad_cast", [] { throw std::bad_cast(); }, oxa::errUnknownException, true},
      {"int", [] { throw 5; }, oxa::errUnknownException, false},
  };
  for (const ClassifyCase& c : cases) {
    tracer.Clear();
    oxa::result_t traced = 0;
    oxa::result_t plain = 0;
    try {
      c.thrower();
    } catch (...) {
      // The cast gives the null pointer the type of a prefix string.
      traced = oxa::TraceCurrentException(&tracer, static_cast<const char*>(nullptr));
      // Has to run inside the handler as well, since the exception is no longer current once the
      // handler ends. It also shows that tracing leaves the exception in place for a second look.
      plain = oxa::ResultFromCurrentException();
    }
    EXPECT_EQ(traced, c.code) << c.name;
    EXPECT_EQ(plain, c.code) << c.name;
    EXPECT_EQ(tracer.Lines().size(), c.traced ? 1u : 0u) << c.name;
    // The size check above does not stop the test when it fails, so the list is tested again
    // before its first element is read.
    if (c.traced && !tracer.Lines().empty()) {
      // The form without a level argument traces at level 300.
      EXPECT_EQ(tracer.Lines()[0].level, 300u) << c.name;
    }
  }
}

// Throws, traces from the handler and returns the text of the one recorded line. Clearing first
// lets a test call it many times with the same tracer.
std::string TraceOf(RecordingTracer& tracer, const std::function<void()>& thrower, const char* prefix) {
  tracer.Clear();
  try {
    thrower();
  } catch (...) {
    oxa::TraceCurrentException(&tracer, prefix);
  }
  return tracer.SingleText();
}

TEST_F(Exceptions, DisplayTextOfAnExceptionChain) {
  // An entry reads class, " - ", description, ". At ", file, line in parentheses and a trailing
  // space. With an empty message the description is just the code.
  EXPECT_EQ(TraceOf(tracer, [] { throw oxa::ResultCodeException("src/f.cpp", 12, oxa::errOutOfMemory, string16_t()); },
                    nullptr),
            "ResultCodeException - 0x80000041 (Out of memory). At src/f.cpp(12) ");
  EXPECT_EQ(TraceOf(tracer,
                    [] {
                      oxa::CheckResultFailedException e("lock.cpp", 35, oxa::errUnspecified);
                      e << "Could not open pid: " << "/tmp/p.pid" << ": " << "Permission denied";
                      throw e;
                    },
                    nullptr),
            "CheckResultFailedException - Could not open pid: /tmp/p.pid: Permission denied: 0x8000004b "
            "(Unspecified error). At lock.cpp(35) ");
  EXPECT_EQ(TraceOf(tracer,
                    [] {
                      oxa::RuntimeError outer("a.cpp", 1, u"outer");
                      // A nested exception follows its outer one after a ";", and the prefix
                      // stands once, before the first entry. The empty description still leaves "-
                      // . At", and the line number is printed signed, so -2 stays -2.
                      outer.SetNested(oxa::CheckFailedException("b.cpp", -2));
                      throw outer;
                    },
                    "Exception during object construction: "),
            "Exception during object construction: RuntimeError - outer. At a.cpp(1) ;CheckFailedException - . At "
            "b.cpp(-2) ");
  // U+0416 and U+20AC must come out as two and three UTF-8 bytes.
  EXPECT_EQ(TraceOf(tracer, [] { throw oxa::RuntimeError("r.cpp", 3, u"\u0416\u20ac"); }, nullptr),
            "RuntimeError - \xD0\x96\xE2\x82\xAC. At r.cpp(3) ");
  EXPECT_EQ(TraceOf(tracer,
                    [] {
                      oxa::CheckResultFailedException e("lock.cpp", 7, oxa::errUnspecified);
                      // Goes both ways: the narrow bytes D0 9F become U+041F in the message and
                      // must return as the same two bytes in the trace.
                      e << "Could not open pid: " << "/tmp/\xD0\x9F.pid";
                      throw e;
                    },
                    nullptr),
            "CheckResultFailedException - Could not open pid: /tmp/\xD0\x9F.pid: 0x8000004b (Unspecified error). At "
            "lock.cpp(7) ");
  // Standard exceptions carry no file or line, so the text is the prefix followed by what().
  EXPECT_EQ(TraceOf(tracer, [] { throw std::runtime_error("boom"); }, "prefix: "), "prefix: boom");
  EXPECT_EQ(TraceOf(tracer, [] { throw std::bad_alloc(); }, nullptr), "std::bad_alloc");
}

TEST_F(Exceptions, UnconvertibleEntriesArePlaceholders) {
  // The lone surrogate has no UTF-8 form. The placeholder replaces that whole entry, class and
  // location included, but the nested entry after it is still written in full.
  const char16_t lone[] = {u'x', 0xD800, 0};
  EXPECT_EQ(TraceOf(tracer,
                    [&] {
                      oxa::RuntimeError outer("a.cpp", 1, string16_t(lone));
                      outer.SetNested(oxa::RuntimeError("b.cpp", 2, u"fine"));
                      throw outer;
                    },
                    nullptr),
            "<Exception display text conversion error>;RuntimeError - fine. At b.cpp(2) ");
}

TEST_F(Exceptions, LevelFilterAndTracerForms) {
  // The limit is inclusive: of the two calls below that pass a level, 700 is dropped and 500
  // recorded. The result code does not depend on whether a line is written.
  tracer.SetMaxLevel(500);
  try {
    throw oxa::CheckResultFailedException("f", 1, oxa::errAccessDenied);
  } catch (...) {
    EXPECT_EQ(oxa::TraceCurrentException(&tracer, 700, "x"), oxa::errAccessDenied);
    EXPECT_EQ(oxa::TraceCurrentException(&tracer, 500, "x"), oxa::errAccessDenied);
    // Neither the null tracer object nor a null pointer adds a line here, but both still yield the
    // code. So one line remains after four calls.
    EXPECT_EQ(oxa::TraceCurrentException(oxa::detail::GetNullTracer(), "x"), oxa::errAccessDenied);
    EXPECT_EQ(oxa::TraceCurrentException(static_cast<oxa::ITracer*>(nullptr), "x"), oxa::errAccessDenied);
  }
  ASSERT_EQ(tracer.Lines().size(), 1u);
  EXPECT_EQ(tracer.Lines()[0].level, 500u);
}

TEST_F(Exceptions, LocatorForm) {
  oxa::testing::MapServiceLocator locator;
  try {
    throw std::length_error("too long");
  } catch (...) {
    // The cast selects the overload for locators over the one for tracers. This call and the next
    // return the code without writing, which is why one text is expected at the end.
    EXPECT_EQ(oxa::TraceCurrentException(static_cast<oxa::IServiceLocator*>(nullptr), "p: "), oxa::errOutOfMemory);
    EXPECT_EQ(oxa::TraceCurrentException(&locator, "p: "), oxa::errOutOfMemory);  // no tracer served
    // The fixture's tracer outlives this local locator, so the registered pointer stays valid for
    // the whole test.
    locator.Register<oxa::ITracer>(&tracer);
    EXPECT_EQ(oxa::TraceCurrentException(&locator, "p: "), oxa::errOutOfMemory);
  }
  EXPECT_EQ(tracer.Texts(), std::vector<std::string>{"p: too long"});
  EXPECT_EQ(tracer.RefCount(), 1u);  // the locator's own; the borrowed one was released
}

// A bare rethrow with no exception in flight calls std::terminate, so both functions have to
// handle this case before looking at the exception. They return errUnexpected and trace nothing.
TEST_F(Exceptions, OutsideACatchHandlerNothingTerminates) {
  EXPECT_EQ(oxa::ResultFromCurrentException(), oxa::errUnexpected);
  EXPECT_EQ(oxa::TraceCurrentException(&tracer, "x"), oxa::errUnexpected);
  EXPECT_TRUE(tracer.Lines().empty());
}

oxa::result_t Fails() { return oxa::errAccessDenied; }
oxa::result_t Passes() { return oxa::sFalse; }

TEST_F(Exceptions, ThrowSiteMacros) {
  // sFalse counts as success for this macro, so nothing is thrown.
  EXPECT_NO_THROW(OXA_CHECK_RESULT_THROW(Passes(), "never"));
  // Points at the macro call two lines further down. Inserting anything between here and that call
  // breaks the line check.
  const int line = __LINE__ + 2;
  try {
    // The second argument may be a whole chain of <<, which ends up in the exception's message.
    OXA_CHECK_RESULT_THROW(Fails(), "Cannot get interface " << "IVulTaskManager");
    FAIL() << "no exception";
  } catch (const oxa::CheckResultFailedException& e) {
    EXPECT_EQ(e.GetCode(), oxa::errAccessDenied);
    EXPECT_EQ(e.GetLine(), line);
    EXPECT_STREQ(e.GetFile(), __FILE__);
    EXPECT_EQ(Utf8(e.GetMessage()), "Cannot get interface IVulTaskManager");
    // A throw expression uses the static type of its operand. If << returned a base class
    // reference, the exception would be cut down to the base and this handler would not catch it.
    EXPECT_EQ(typeid(e), typeid(oxa::CheckResultFailedException));
  }
  try {
    OXA_CHECK_THROW(1 + 1 == 3, "Application settings are not valid");
    FAIL() << "no exception";
  } catch (const oxa::CheckFailedException& e) {
    EXPECT_EQ(Utf8(e.GetDescription()), "Application settings are not valid");
  }
  try {
    // The streamed text is added after the message given to the constructor, giving "No
    // connection" + " to product".
    OXA_THROW(oxa::RuntimeError(__FILE__, __LINE__, u"No connection"), " to product");
  } catch (const oxa::RuntimeError& e) {
    EXPECT_EQ(Utf8(e.GetDescription()), "No connection to product");
  }
}

}  // namespace
