/*
 * Checks how numbers and narrow text are laid out in a UTF-16 string by width, radix, alignment,
 * fill and base prefix. Most cases sit in tables: a FormatSpec and a value go through an append
 * function, and the result is compared unit by unit.
 */
#include "oxa/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "oxa/testing/scoped_locale.h"

namespace {

using oxa::string16_t;
using oxa::types::detail::FormatSpec;

// Copies by length, so a zero unit inside the text would be compared too.
std::u16string Units(const string16_t& s) { return std::u16string(s.data(), s.size()); }

// Alignment is -1 for left, 0 for internal and 1 for right. Fields not listed here, such as
// precision, keep their defaults.
FormatSpec Spec(std::uint32_t width, std::uint32_t radix, std::int32_t alignment, std::uint32_t fill, bool showBase) {
  FormatSpec spec;
  spec.width = width;
  spec.radix = radix;
  spec.alignment = alignment;
  spec.fill = fill;
  spec.show_base = showBase;
  return spec;
}

struct NumberCase {
  FormatSpec spec;
  std::int32_t value;
  std::u16string text;
};

TEST(AppendNumber, Cases) {
  // Width counts the sign: -5 takes two of four places, leaving two fill characters whose position
  // depends on the alignment. Width is a minimum and never cuts digits.
  const std::vector<NumberCase> cases = {
      {oxa::types::detail::HexSpec(8), static_cast<std::int32_t>(0x80000046u), u"80000046"},
      {oxa::types::detail::HexSpec(8), 0x41, u"00000041"},
      {Spec(4, 10, 0, u'0', false), -5, u"-005"},   // internal: sign, fill, digits
      {Spec(4, 10, 1, u'0', false), -5, u"00-5"},   // right: fill, sign, digits
      {Spec(4, 10, -1, u'*', false), -5, u"-5**"},  // left
      {Spec(0, 16, 1, u' ', true), 255, u"0xff"},
      {Spec(0, 8, 1, u' ', true), 8, u"010"},
      {Spec(0, 10, 1, u' ', true), 8, u"8"},  // no base prefix in radix 10
      {Spec(8, 16, 1, 0x10000u, false), 0x41, u"41"},  // a fill above 0xFFFF writes no fill
      {Spec(0, 10, 1, u' ', false), 0, u"0"},
      {Spec(0, 16, 1, u' ', false), -1, u"ffffffff"},  // two's-complement bits outside radix 10
      {Spec(0, 10, 1, u' ', false), INT32_MIN, u"-2147483648"},
      {Spec(0, 36, 1, u' ', false), 35, u"z"},
      {Spec(0, 2, 1, u' ', false), 5, u"101"},
      {oxa::types::detail::DecimalSpec(4), 7, u"0007"},
      {oxa::types::detail::DecimalSpec(2), 123, u"123"},  // wider than the width: no gap
  };
  for (const NumberCase& c : cases) {
    // Starting with "<" shows that the function appends and keeps what is already there.
    string16_t out(u"<");
    oxa::types::detail::AppendNumber(out, c.spec, c.value);
    EXPECT_EQ(Units(out), u"<" + c.text) << c.value;
  }
}

TEST(AppendFormatted, NumberWithAGivenPrefix) {
  string16_t out;
  // The prefix counts towards the width: 10 - 1 - 3 leaves six zeros, placed between "#" and the
  // digits.
  oxa::types::detail::AppendFormatted(out, Spec(10, 16, 0, u'0', true), 0xABCu, 16, u"#", 1);
  EXPECT_EQ(Units(out), u"#000000abc");  // the given prefix replaces "0x"
  string16_t shown;
  // With no prefix given, show_base supplies "0x".
  oxa::types::detail::AppendFormatted(shown, Spec(0, 16, 1, u' ', true), 0xABCu, 16, nullptr, 0);
  EXPECT_EQ(Units(shown), u"0xabc");
  string16_t iid;
  oxa::types::detail::AppendFormatted(iid, oxa::types::detail::HexSpec(8), 0x9CCA5603u, 16, nullptr, 0);
  EXPECT_EQ(Units(iid), u"9cca5603");
}

TEST(AppendFormatted, Texts) {
  oxa::testing::ScopedLocale locale("en_US.UTF-8");
  ASSERT_TRUE(locale.ok());
  struct TextCase {
    FormatSpec spec;
    const char* text;
    std::u16string out;
  };
  FormatSpec limited;
  // For text, precision is the maximum number of characters taken.
  limited.precision = 2;
  // The locale is UTF-8, yet C3 A9 is not decoded: the text ends at C3, and the "!" after it is
  // lost as well. Null gives empty text.
  const std::vector<TextCase> cases = {
      {FormatSpec(), "iid:", u"iid:"},
      {limited, "abcdef", u"ab"},
      {Spec(6, 10, 1, u'.', false), "ab", u"....ab"},
      {Spec(6, 10, 0, u'.', false), "ab", u"....ab"},  // internal: before the text
      {Spec(6, 10, -1, u'.', false), "ab", u"ab...."},
      {FormatSpec(), "caf\xC3\xA9!", u"caf"},  // cut before the first byte above 0x7F
      {FormatSpec(), nullptr, u""},
  };
  for (const TextCase& c : cases) {
    string16_t out;
    oxa::types::detail::AppendFormatted(out, c.spec, c.text);
    EXPECT_EQ(Units(out), c.out) << (c.text ? c.text : "(null)");
  }
}

TEST(AppendAligned, PrefixDigitsAndGap) {
  string16_t out;
  // Width 5 less one prefix unit and two digits leaves two zeros, which go after the "+".
  oxa::types::detail::AppendAligned(out, Spec(5, 10, 0, u'0', false), u"42", 2, u"+", 1);
  EXPECT_EQ(Units(out), u"+0042");
}

}  // namespace
