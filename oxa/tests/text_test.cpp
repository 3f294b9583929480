/*
 * Checks the conversions between UTF-16 strings, wide strings, UTF-8 and the multibyte encoding of
 * the current locale, mostly by running tables of input and expected output. Cast is strict and
 * throws std::bad_cast on text it cannot convert, while Utf16ToUtf8, NativeToUtf8 and
 * ToNativeString give a result even then, by encoding lone surrogates or putting question marks.
 * The native conversions depend on the locale, so the fixture sets it before a test body runs, and
 * some tests nest another one inside.
 */
#include "oxa/text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "oxa/testing/counting_allocator.h"
#include "oxa/testing/scoped_locale.h"

namespace {

using oxa::string16_t;
using oxa::testing::ScopedLocale;

// Builds from data and size, not from a terminator, so that embedded zero units take part in the
// comparison.
std::u16string Units(const string16_t& s) { return std::u16string(s.data(), s.size()); }
string16_t U16(const std::u16string& s) { return string16_t(s.data(), s.data() + s.size()); }

// Every test runs in a UTF-8 locale unless it sets another; the previous locale comes back after.
class TextConversion : public ::testing::Test {
 protected:
  // The locale member is built before SetUp runs. A fatal failure here skips the test body, so a
  // missing locale is reported as such and not as a list of wrong conversions.
  void SetUp() override { ASSERT_TRUE(locale.ok()) << "en_US.UTF-8 is not installed"; }
  ScopedLocale locale{"en_US.UTF-8"};
};

struct WideCase {
  std::wstring wide;
  std::u16string units;
};

TEST_F(TextConversion, WideToUtf16) {
  // The casts keep values above 0xFFFF only where wchar_t has 32 bits. For 0x1F600, subtracting
  // 0x10000 leaves 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
  // 0xDE00.
  const std::vector<WideCase> cases = {
      {L"", u""},
      {L"A", u"A"},
      {std::wstring(1, wchar_t(0x1F600)), std::u16string({char16_t(0xD83D), char16_t(0xDE00)})},
      {std::wstring(1, wchar_t(0x10FFFF)), std::u16string({char16_t(0xDBFF), char16_t(0xDFFF)})},
      {std::wstring(1, wchar_t(0xD800)), std::u16string(1, char16_t(0xD800))},  // passes unchanged
      {std::wstring(L"a\0b", 3), std::u16string(u"a\0b", 3)},
      {L"long enough to leave the inline buffer", u"long enough to leave the inline buffer"},
  };
  for (const WideCase& c : cases) {
    const string16_t s = oxa::text::Cast<string16_t>(c.wide);
    EXPECT_EQ(Units(s), c.units);
    EXPECT_EQ(s.get_allocator(), nullptr);
  }
  // 0x110000 is one past the last code point and has no surrogate pair, so it throws, unlike the
  // lone surrogate in the table.
  EXPECT_THROW(oxa::text::Cast<string16_t>(std::wstring(1, wchar_t(0x110000))), std::bad_cast);
}

struct Utf8Case {
  std::u16string units;
  std::string utf8;
};

TEST_F(TextConversion, Utf16ToUtf8NeverFails) {
  // A lone surrogate is encoded as if it were an ordinary three-byte character: 0xD83D splits into
  // the bits 1101, 100000 and 111101, which gives ED A0 BD. The unit after it is then converted on
  // its own.
  const std::vector<Utf8Case> cases = {
      {u"", ""},
      {u"plain", "plain"},
      {u"\u00e9", "\xC3\xA9"},
      {u"\u20ac", "\xE2\x82\xAC"},
      {std::u16string({char16_t(0xD83D), char16_t(0xDE00)}), "\xF0\x9F\x98\x80"},
      {std::u16string(1, char16_t(0xD800)), "\xED\xA0\x80"},                       // lone high
      {std::u16string({char16_t(0xDE00), u'x'}), "\xED\xB8\x80x"},                 // lone low
      {std::u16string({char16_t(0xD83D), u'x'}), "\xED\xA0\xBDx"},                 // high not followed by low
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(oxa::text::Utf16ToUtf8(U16(c.units)), c.utf8);
}

TEST_F(TextConversion, Utf16ToNative) {
  const std::vector<Utf8Case> cases = {
      {u"", ""},
      {u"\u041f\u0440\u0438\u0432\u0435\u0442", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
      {std::u16string({char16_t(0xD83D), char16_t(0xDE00)}), "\xF0\x9F\x98\x80"},
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Utf8Case& c : cases) EXPECT_EQ(oxa::text::Cast<std::string>(U16(c.units)), c.utf8);
  // The strict cast refuses the lone surrogates that Utf16ToUtf8 encodes, whether high or low and
  // also after good text.
  EXPECT_THROW(oxa::text::Cast<std::string>(U16(std::u16string(1, char16_t(0xD800)))), std::bad_cast);
  EXPECT_THROW(oxa::text::Cast<std::string>(U16(std::u16string({u'a', char16_t(0xDC00)}))), std::bad_cast);
}

struct NativeCase {
  std::string native;
  std::u16string units;
};

TEST_F(TextConversion, NativeToUtf16) {
  const std::vector<NativeCase> cases = {
      {"", u""},
      {"ascii", u"ascii"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", u"\u041f\u0440\u0438"},
      {"\xF0\x9F\x98\x80", std::u16string({char16_t(0xD83D), char16_t(0xDE00)})},
      {std::string("x\0y", 3), std::u16string(u"x\0y", 3)},  // embedded 0 byte -> 0 unit
      {std::string("\0", 1), std::u16string(u"\0", 1)},
  };
  for (const NativeCase& c : cases) {
    EXPECT_EQ(Units(oxa::text::Cast<string16_t>(c.native)), c.units);
  }
  // The inputs are an impossible byte, two sequences cut short, a continuation byte with no start,
  // and an encoded surrogate. The first literal is split because a hex escape takes in every hex
  // digit that follows, and B is one.
  const char* failing[] = {"A\xFF" "B", "\xD0", "ok\xE2\x82", "\x80", "\xED\xA0\x80"};
  for (const char* text : failing) {
    EXPECT_THROW(oxa::text::Cast<string16_t>(std::string(text)), std::bad_cast) << text;
    EXPECT_THROW(oxa::text::Cast<string16_t>(text), std::bad_cast) << text;
  }
  EXPECT_EQ(Units(oxa::text::Cast<string16_t>(oxa::string8_t("\xD0\x9F" "8"))), u"\u041f8");
  EXPECT_THROW(oxa::text::Cast<string16_t>(oxa::string8_t("\xFF")), std::bad_cast);
  // The C-string form stops at the terminator.
  EXPECT_EQ(Units(oxa::text::Cast<string16_t>("C string")), u"C string");
}

// Uses TEST without the fixture, so no UTF-8 locale has been set when the null pointer is
// converted.
TEST(TextConversionNull, NullCStringGivesEmptyWithoutTheLocale) {
  const char* none = nullptr;
  EXPECT_TRUE(oxa::text::Cast<string16_t>(none).empty());
}

TEST_F(TextConversion, Utf16CopyUsesTheDefaultAllocator) {
  oxa::testing::CountingAllocator a;
  const string16_t source(u"copied with another allocator", &a);
  const string16_t copy = oxa::text::Cast<string16_t>(source);
  EXPECT_EQ(copy, source);
  EXPECT_EQ(copy.get_allocator(), nullptr);
  // The single allocation is the one made for source; the copy takes its memory elsewhere.
  EXPECT_EQ(a.Allocations(), 1u);
}

TEST_F(TextConversion, NativeToUtf8SubstitutesQuestionMarks) {
  // Conversion goes on after a bad byte, so the B behind 0xFF survives. The two bytes of the cut
  // sequence E2 82 give two question marks, not one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A\xFF" "B", "A?B"},
      {"\xD0", "?"},
      {"ok\xE2\x82", "ok??"},  // ends inside a character: "?" for each remaining byte
      {"\xD0\x9F", "\xD0\x9F"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(oxa::text::detail::NativeToUtf8(c.first.data(), c.first.size()), c.second);
  }
}

TEST_F(TextConversion, ToNativeStringReplacesWhatTheLocaleCannotEncode) {
  EXPECT_EQ(oxa::text::ToNativeString(U16(std::u16string({u'a', char16_t(0xD800), u'b'}))), "a?b");
  EXPECT_EQ(oxa::text::ToNativeString(string16_t(u"\u00e9t\u00e9")), "\xC3\xA9t\xC3\xA9");
  // Overrides the fixture's locale until the end of this test. The local object is destroyed
  // before the fixture, so the two locales are put back in reverse order. In "C" neither accented
  // letter nor euro sign can be encoded: each becomes one question mark here, while the strict
  // cast below throws.
  ScopedLocale plain("C");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(oxa::text::ToNativeString(string16_t(u"a\u00e9\u20acb")), "a??b");
  EXPECT_EQ(oxa::text::ToNativeString(string16_t(u"plain")), "plain");
  EXPECT_THROW(oxa::text::Cast<std::string>(string16_t(u"\u00e9")), std::bad_cast);
}

TEST_F(TextConversion, RussianLocaleConvertsTheSame) {
  ScopedLocale russian("ru_RU.UTF-8");
  ASSERT_TRUE(russian.ok());
  const std::string native = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
  const string16_t units = oxa::text::Cast<string16_t>(native);
  EXPECT_EQ(Units(units), u"\u041f\u0440\u0438\u0432\u0435\u0442");
  EXPECT_EQ(oxa::text::Cast<std::string>(units), native);
}

TEST_F(TextConversion, Utf16ToMultibyteWritesFromTheOffset) {
  std::string out = "prefix";
  const string16_t text(u"\u00e9x");
  // Everything from offset 3 on is replaced: "pre" stays, and the three new bytes take the place
  // of "fix".
  EXPECT_EQ(oxa::text::detail::Utf16ToMultibyte(text, out, 3), 0);
  EXPECT_EQ(out, "pre\xC3\xA9x");

  std::string untouched = "keep";
  const string16_t bad = U16(std::u16string({u'a', char16_t(0xDBFF)}));
  // The first unit could be converted, yet the target keeps its old content because the second one
  // fails.
  EXPECT_EQ(oxa::text::detail::Utf16ToMultibyte(bad, untouched, 4), oxa::errInvalidArgument);
  EXPECT_EQ(untouched, "keep");

  std::string resized = "abcdef";
  // An empty text still cuts the target at the offset, so the old tail does not remain.
  EXPECT_EQ(oxa::text::detail::Utf16ToMultibyte(string16_t(), resized, 2), 0);
  EXPECT_EQ(resized, "ab");
}

TEST_F(TextConversion, Utf16ToStreamWritesAllOrNothing) {
  std::ostringstream good;
  oxa::text::detail::Utf16ToStream(good, string16_t(u"caf\u00e9"));
  EXPECT_EQ(good.str(), "caf\xC3\xA9");
  std::ostringstream bad;
  // The bad unit comes last, so this shows that even the good units before it are held back.
  oxa::text::detail::Utf16ToStream(bad, U16(std::u16string({u'o', u'k', char16_t(0xD800)})));
  EXPECT_EQ(bad.str(), "");
}

}  // namespace
