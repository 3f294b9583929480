/*
 * Checks trace lines from the level test through formatting to submission. ShouldTrace asks the
 * tracer for a buffer and gives null if the line is not wanted; TraceStream2 formats into the lent
 * buffer, asking for a larger one when needed, and SubmitMessage hands it back. The macros are
 * tested whole, while Line takes the same steps by hand so that a test can drive the stream
 * itself. RecordingTracer keeps the lines and buffer requests and can be set to refuse them.
 */
#include "oxa/trace.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/scoped_locale.h"

namespace {

using oxa::detail::TraceBufferHolder;
using oxa::detail::TraceStream2;
using oxa::testing::RecordingTracer;

class Trace : public ::testing::Test {
 protected:
  // Builds one line with f(stream) and gives its text.
  template <class F>
  std::string Line(F f) {
    // Drops earlier lines first, because a test may call Line many times and SingleText is meant
    // for one line.
    tracer.Clear();
    TraceBufferHolder holder;
    TraceBufferHolder* h = holder.ShouldTrace(&tracer, oxa::traceLevelError);
    // A fatal assertion cannot be used in a function that returns a value, so the check is
    // followed by a plain return.
    EXPECT_NE(h, nullptr);
    if (!h) return std::string();
    TraceStream2 s(*h);
    f(s);
    s.SubmitMessage();
    return tracer.SingleText();
  }

  RecordingTracer tracer;
};

// A tracer that answers the level test with 0 but lends no buffer.
class NoBufferTracer : public oxa::testing::TestObject<oxa::ITracer> {
 public:
  // Leaves the caller's buffer pointer as it was, so success alone must not be taken as leave to
  // write.
  oxa::result_t PrepareMsg(std::uint32_t, char**, std::size_t) override { return 0; }
  oxa::result_t TraceMsg(char*, std::size_t) override {
    ++traced;
    return 0;
  }
  int traced = 0;
};

TEST_F(Trace, LinesThatAreNotWantedAreNeverFormatted) {
  int formatted = 0;
  // Counts how often the macro evaluates its argument; a line that is turned down must not pay for
  // building its pieces.
  auto piece = [&formatted]() {
    ++formatted;
    return "piece";
  };
  OXA_TRACE(static_cast<oxa::ITracer*>(nullptr), 300, piece());
  OXA_TRACE(oxa::detail::GetNullTracer(), 300, piece());
  tracer.SetMaxLevel(500);
  OXA_TRACE(&tracer, 700, piece());
  // Raises the limit again so that the level is not what stops the next lines. The answer 1 is a
  // success code but not 0, and it must stop the line just as an error does.
  tracer.SetMaxLevel(1000);
  tracer.SetOpenAnswer(1);
  OXA_TRACE(&tracer, 300, piece());
  tracer.SetOpenAnswer(oxa::errNotSupported);
  OXA_TRACE(&tracer, 300, piece());
  NoBufferTracer noBuffer;
  OXA_TRACE(&noBuffer, 300, piece());
  EXPECT_EQ(formatted, 0);
  EXPECT_EQ(tracer.TraceMsgCalls(), 0u);
  EXPECT_EQ(noBuffer.traced, 0);
  EXPECT_EQ(tracer.OpenBuffers(), 0u);
  // The null tracer is recognised without a call: its level test is never asked.
  TraceBufferHolder holder;
  EXPECT_EQ(holder.ShouldTrace(oxa::detail::GetNullTracer(), 300), nullptr);
}

TEST_F(Trace, ALongLineGrowsOnce) {
  // 600 bytes do not fit the first 512, so a second request asks for 1024, twice the size. That
  // request is made at level 1000, yet the finished line keeps its own level of 800.
  const std::string piece(600, 'x');
  OXA_TRACE(&tracer, 800, piece);
  const auto calls = tracer.PrepareCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].level, 800u);
  EXPECT_EQ(calls[0].size, 512u);
  EXPECT_TRUE(calls[1].growth);
  EXPECT_EQ(calls[1].level, 1000u);
  EXPECT_EQ(calls[1].size, 1024u);
  ASSERT_EQ(tracer.Lines().size(), 1u);
  EXPECT_EQ(tracer.Lines()[0].text, piece);
  EXPECT_EQ(tracer.Lines()[0].level, 800u);
}

TEST_F(Trace, GrowthToTheNeededSizeWhenLarger) {
  // Twice the first size would be 1024, too little for 2 + 3000 bytes, so the exact need of 3002
  // is requested instead.
  const std::string piece(3000, 'y');
  OXA_TRACE(&tracer, 800, "ab" << piece);
  const auto calls = tracer.PrepareCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].size, 3002u);
  EXPECT_EQ(tracer.SingleText(), "ab" + piece);
}

TEST_F(Trace, ARefusedGrowthKeepsOnlyWhatFollows) {
  tracer.RefuseGrowth(0);
  // The 400 bytes fit into 512, but 200 more would make 600. When the larger buffer is refused,
  // the text gathered so far is lost along with the piece that did not fit, and the stream goes on
  // with what comes next.
  OXA_TRACE(&tracer, 300, std::string(400, 'a') << std::string(200, 'b') << "after" << 42);
  EXPECT_EQ(tracer.SingleText(), "after42");
  EXPECT_EQ(tracer.OpenBuffers(), 0u);
}

TEST_F(Trace, NullTextsAndPlainPieces) {
  const char* none = nullptr;
  const char16_t* noUnits = nullptr;
  EXPECT_EQ(Line([&](TraceStream2& s) { s << none << "|" << noUnits; }), "(null)|(null)");
  // A bool is written as a digit, so true and false give "10".
  EXPECT_EQ(Line([](TraceStream2& s) { s << true << false << 'c' << std::string("std") << std::string_view("sv"); }),
            "10cstdsv");
  // An unsigned char is written as a number, unlike a plain char, which is written as a character.
  EXPECT_EQ(Line([](TraceStream2& s) { s << 2.5 << " " << static_cast<short>(-3) << " " << static_cast<unsigned char>(7); }),
            "2.5 -3 7");
  oxa::string8_t narrow("narrow");
  EXPECT_EQ(Line([&](TraceStream2& s) { s << narrow; }), "narrow");
}

struct IntCase {
  TraceStream2::fmtflags setFlags;
  std::int64_t width;
  char fill;
  long long value;
  bool asInt;  // insert as int (32-bit) rather than long long
  const char* text;
};

TEST_F(Trace, Integers) {
  // Internal padding goes between the sign or base prefix and the digits: -42 in width 6 needs
  // three zeros after the minus, and 255 in hex needs two after "0x". A width smaller than the
  // number cuts nothing off.
  const IntCase cases[] = {
      {0, 0, ' ', 123, true, "123"},
      {0, 0, ' ', -7, true, "-7"},
      {0, 0, ' ', INT_MIN, true, "-2147483648"},
      {0, 0, ' ', LLONG_MIN, false, "-9223372036854775808"},
      {TraceStream2::hex, 0, ' ', -42, true, "ffffffd6"},  // two's complement, no sign
      {TraceStream2::hex, 0, ' ', -42, false, "ffffffffffffffd6"},
      {TraceStream2::hex | TraceStream2::showbase, 0, ' ', 0, true, "0x0"},
      {TraceStream2::oct | TraceStream2::showbase, 0, ' ', 8, true, "010"},
      {TraceStream2::oct | TraceStream2::showbase, 0, ' ', 0, true, "00"},
      {TraceStream2::internal, 6, '0', -42, true, "-00042"},
      {TraceStream2::left, 6, '*', -42, true, "-42***"},
      {0, 6, '*', -42, true, "***-42"},
      {TraceStream2::left | TraceStream2::right, 5, '.', 7, true, "....7"},  // several bits: right
      {TraceStream2::internal | TraceStream2::hex | TraceStream2::showbase, 6, '0', 255, true, "0x00ff"},
      {TraceStream2::hex | TraceStream2::oct, 0, ' ', 10, true, "10"},  // several base bits: decimal
      {0, 2, ' ', 12345, true, "12345"},
  };
  for (const IntCase& c : cases) {
    const std::string text = Line([&](TraceStream2& s) {
      // Replaces the base bits before the other flags are added. If dec stayed set beside hex, two
      // base bits would be on and the number would come out in decimal, as the case with hex and
      // oct shows.
      s.setf(c.setFlags & TraceStream2::basefield, TraceStream2::basefield);
      s.setf(c.setFlags & ~TraceStream2::basefield);
      if (c.setFlags & TraceStream2::basefield) s.unsetf(TraceStream2::dec & ~c.setFlags);
      s.width(c.width);
      s.fill_char(c.fill);
      if (c.asInt)
        s << static_cast<int>(c.value);
      else
        s << c.value;
    });
    EXPECT_EQ(text, c.text) << c.value;
  }
}

TEST_F(Trace, UnsignedAndManipulators) {
  EXPECT_EQ(Line([](TraceStream2& s) { s << 4294967295u << " " << 18446744073709551615ull << " " << 5ul; }),
            "4294967295 18446744073709551615 5");
  EXPECT_EQ(Line([](TraceStream2& s) {
              s << std::hex << 0x6EF3329Bu << " " << std::showbase << 255u << std::dec << std::noshowbase << " " << 10u;
            }),
            "6ef3329b 0xff 10");
  // The width serves the 7 alone, giving "___7", and the 8 follows without padding.
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::setw(4) << oxa::detail::setfill('_') << 7 << 8; }), "___78");
}

TEST_F(Trace, WidthIsResetByEveryInsertion) {
  // Even an empty text uses up the width: it gives five spaces, and the "x" is then written
  // without padding.
  EXPECT_EQ(Line([](TraceStream2& s) {
              s.width(5);
              s << "" << "x";
            }),
            "     x");
}

TEST_F(Trace, Utf16TextIsWrittenAsUtf8) {
  const char16_t pair[] = {u'<', 0xD83D, 0xDE00, u'>', 0};
  // A lone surrogate does not spoil the line: it becomes three bytes and the "x" after it is kept.
  const char16_t loneHigh[] = {0xD800, u'x', 0};
  EXPECT_EQ(Line([&](TraceStream2& s) { s << pair; }), "<\xF0\x9F\x98\x80>");
  EXPECT_EQ(Line([&](TraceStream2& s) { s << loneHigh; }), "\xED\xA0\x80x");
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::string16_t(u"\u0416") << oxa::string16_t(u"\u20ac"); }),
            "\xD0\x96\xE2\x82\xAC");
  // The width counts UTF-16 units, not bytes.
  EXPECT_EQ(Line([](TraceStream2& s) {
              // The letter is one unit but two bytes, so three spaces are added; counting bytes
              // would give two.
              s.width(4);
              s << oxa::string16_t(u"\u00e9");
            }),
            "   \xC3\xA9");
}

TEST_F(Trace, ResultFormatter) {
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::MakeResultFormatter(oxa::errNotSupported); }),
            "0x80000042 (Not supported)");
  // With no text to show, the parentheses are left out too, whether the function returns an empty
  // view or is null. The plus sign turns the lambda into a function pointer.
  auto emptyText = [](int) -> std::string_view { return std::string_view(); };
  EXPECT_EQ(Line([&](TraceStream2& s) { s << oxa::detail::result_formatter{0x46, +emptyText}; }), "0x00000046");
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::result_formatter{0x46, nullptr}; }), "0x00000046");
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::MakeResultFormatter(0); }), "0x00000000 (No error)");
  // A width set before it applies to "0x" only.
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::setw(4) << oxa::detail::MakeResultFormatter(1); }),
            "  0x00000001 (False)");
}

TEST_F(Trace, CheckHeaderFollowsTheStreamBase) {
  // The line number is written in whatever base the stream has at that point, so 26 turns into 1a
  // once std::hex is set.
  const oxa::detail::format_check_error_header header{"src/a.cpp", 26, "Call()", "OXA_SUCCEEDED(_result)"};
  EXPECT_EQ(Line([&](TraceStream2& s) { s << header; }), "src/a.cpp:26(Call()),(OXA_SUCCEEDED(_result)) failed: ");
  EXPECT_EQ(Line([&](TraceStream2& s) { s << std::hex << header; }),
            "src/a.cpp:1a(Call()),(OXA_SUCCEEDED(_result)) failed: ");
  const oxa::detail::format_check_error_header nulls{nullptr, 1, nullptr, "bool"};
  EXPECT_EQ(Line([&](TraceStream2& s) { s << nulls; }), "(null):1((null)),(bool) failed: ");
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::SourceLocation{"f.cpp", 9}; }), "f.cpp:9");
  EXPECT_EQ(Line([](TraceStream2& s) { s << oxa::detail::SourceLocation{nullptr, 9}; }), "(null):9");
}

oxa::result_t InitializeServiceManager() { return oxa::errInvalidArgument; }
// Gives a success code other than 0, so the check must stay silent and still pass the exact value
// through.
oxa::result_t Succeeds() { return oxa::sFalse; }

TEST_F(Trace, FailedCheckLine) {
  // Holds the line number of the check, which therefore has to stay directly below.
  const int line = __LINE__ + 1;
  const oxa::result_t r = OXA_CHECK_RESULT_TRACE(&tracer, InitializeServiceManager(), "Cannot initialize service manager");
  EXPECT_EQ(r, oxa::errInvalidArgument);
  ASSERT_EQ(tracer.Lines().size(), 1u);
  EXPECT_EQ(tracer.Lines()[0].level, 300u);
  // The header quotes the checked expression as written in the source, so renaming the function
  // changes the expected text. Nothing separates the result text from the message.
  EXPECT_EQ(tracer.Lines()[0].text, std::string(__FILE__) + ":" + std::to_string(line) +
                                        "(InitializeServiceManager()),(OXA_SUCCEEDED(_result)) failed: "
                                        "result = 0x80000046 (Invalid argument)Cannot initialize service manager");
  tracer.Clear();
  EXPECT_EQ(OXA_CHECK_RESULT_TRACE(&tracer, Succeeds(), "never"), oxa::sFalse);
  EXPECT_EQ(tracer.Lines().size(), 0u);
}

oxa::result_t ReturnsThroughTheCheck(oxa::ITracer* tracer, bool fail) {
  // On failure the macro leaves the function with the error code. The different value returned
  // below shows that a success carries on past it.
  OXA_CHECK_RESULT_TRACE_RETURN(tracer, fail ? oxa::errAccessDenied : oxa::sOk, "step " << 2);
  return oxa::sFalse;
}

TEST_F(Trace, FailedCheckReturnsTheCode) {
  EXPECT_EQ(ReturnsThroughTheCheck(&tracer, false), oxa::sFalse);
  EXPECT_EQ(ReturnsThroughTheCheck(&tracer, true), oxa::errAccessDenied);
  ASSERT_EQ(tracer.Lines().size(), 1u);
  const std::string text = tracer.Lines()[0].text;
  // Only the end of the line is compared, since the file and line number in front belong to the
  // helper above.
  EXPECT_NE(text.find("failed: result = 0x80000045 (Access denied)step 2"), std::string::npos) << text;
}

TEST_F(Trace, FailedConditionLine) {
  const int value = 3;
  const int line = __LINE__ + 1;
  // A condition has no result code, so the header names bool as the check and the result is
  // written as "false".
  EXPECT_FALSE(OXA_CHECK_TRACE(&tracer, value == 4, "value is " << value));
  EXPECT_EQ(tracer.SingleText(), std::string(__FILE__) + ":" + std::to_string(line) +
                                     "(value == 4),(bool) failed: result = falsevalue is 3");
  tracer.Clear();
  EXPECT_TRUE(OXA_CHECK_TRACE(&tracer, value == 3, "never"));
  EXPECT_EQ(tracer.Lines().size(), 0u);
}

TEST_F(Trace, StreamPrimitives) {
  EXPECT_EQ(Line([](TraceStream2& s) {
              s.write("ab", 2);
              s.fill_char('-');
              s.fill(3);
              // Gives two bytes inside the line that the caller fills directly. They count as
              // written, so the next piece lands after them.
              char* room = s.reserve(2);
              // A fatal assertion here leaves only the lambda; Line would still submit what was
              // written.
              ASSERT_NE(room, nullptr);
              room[0] = 'y';
              room[1] = 'z';
              EXPECT_EQ(s.fill(2, L'#'), 2u);
            }),
            "ab---yz##");
  // The wide fill character is turned into bytes by the locale, so a UTF-8 one is set to make it
  // take two bytes.
  oxa::testing::ScopedLocale utf8("en_US.UTF-8");
  ASSERT_TRUE(utf8.ok());
  EXPECT_EQ(Line([](TraceStream2& s) {
              EXPECT_EQ(s.fill(3, L'\u00e9'), 0u);  // two bytes in UTF-8: nothing is written
              s << "end";
            }),
            "end");
}

TEST_F(Trace, NothingIsWrittenAfterSubmission) {
  TraceBufferHolder holder;
  TraceBufferHolder* h = holder.ShouldTrace(&tracer, 300);
  ASSERT_NE(h, nullptr);
  TraceStream2 s(*h);
  s << "line";
  s.SubmitMessage();
  // Submission gives the buffer up, so the later insertion has nowhere to write and the second
  // submission sends nothing to the tracer.
  EXPECT_EQ(holder.buffer, nullptr);
  s << "late";
  s.SubmitMessage();
  EXPECT_EQ(tracer.Texts(), std::vector<std::string>{"line"});
  EXPECT_EQ(tracer.TraceMsgCalls(), 1u);
}

TEST_F(Trace, AnOpenLineIsHandedBackWhenAPieceThrows) {
  auto throws = []() -> const char* { throw std::runtime_error("piece"); };
  // The first piece is already in the buffer when the second throws. Leaving the macro's scope
  // submits the unfinished line, so the tracer gets its buffer back and "before " is recorded.
  EXPECT_THROW(OXA_TRACE(&tracer, 300, "before " << throws()), std::runtime_error);
  EXPECT_EQ(tracer.OpenBuffers(), 0u);
  EXPECT_EQ(tracer.Texts(), std::vector<std::string>{"before "});
}

TEST_F(Trace, NullTracerAnswersNotSupported) {
  oxa::ITracer* null = oxa::detail::GetNullTracer();
  char* buffer = nullptr;
  EXPECT_EQ(null->PrepareMsg(300, &buffer, 512), oxa::errNotSupported);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(null->TraceMsg(nullptr, 0), oxa::errNotSupported);
  // AddRef and Release both answer 10, so the null tracer keeps no real count and callers need not
  // balance their calls.
  EXPECT_EQ(null->AddRef(), 10u);
  EXPECT_EQ(null->Release(), 10u);
  EXPECT_TRUE(oxa::detail::IsNullTracer(null));
  EXPECT_FALSE(oxa::detail::IsNullTracer(&tracer));
}

TEST_F(Trace, ManyThreadsShareOneTracer) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread captures its own copy of t, because the loop changes the variable while the
    // threads run.
    threads.emplace_back([this, t] {
      for (int i = 0; i < 200; ++i) OXA_TRACE_INFO(&tracer, "thread " << t << " line " << i);
    });
  }
  // All threads are joined before the results are read: 4 threads with 200 lines each must give
  // 800 lines, with no buffer left open.
  for (auto& th : threads) th.join();
  EXPECT_EQ(tracer.Lines().size(), 800u);
  EXPECT_EQ(tracer.OpenBuffers(), 0u);
}

}  // namespace
