/*
 * Checks a string template in its narrow and UTF-16 forms, and the helpers JoinPath and StoreAt
 * that work on it. Up to 15 narrow or 7 wide units stay inside the object; a longer text gets a
 * heap block, from the string's counted allocator if it has one. Growth takes the larger of twice
 * the old capacity and the size needed, and the capacities expected below follow from that. The
 * failure tests check that a string keeps its text when memory or the length limit runs out.
 */
#include "oxa/string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "oxa/testing/counting_allocator.h"
#include "oxa/text.h"

namespace {

using oxa::string16_t;
using oxa::string8_t;
using oxa::testing::CountingAllocator;

// Both helpers copy by length, so a zero unit inside a text, as in the StoreAt test, does not cut
// the copy short.
std::string Narrow(const string8_t& s) { return std::string(s.data(), s.size()); }
std::u16string Wide(const string16_t& s) { return std::u16string(s.data(), s.size()); }

// Runs f and gives the text of the length_error it throws. If nothing is thrown, the answer is a
// marker that no expected text equals; an exception of another type passes through and fails the
// test.
template <class F>
std::string LengthErrorText(F f) {
  try {
    f();
  } catch (const std::length_error& e) {
    return e.what();
  }
  return "(no length_error)";
}

TEST(FrameworkString, NullAndEmptyTextsBuildTheEmptyString) {
  const char* nullText = nullptr;
  const char16_t* nullUnits = nullptr;
  string8_t a(nullText);
  string16_t b(nullUnits);
  string8_t c("");
  for (const string8_t* s : {&a, &c}) {
    EXPECT_EQ(s->size(), 0u);
    // With the terminator both inline buffers take 16 bytes: 15 + 1 narrow units, or 7 + 1 units
    // of two bytes.
    EXPECT_EQ(s->capacity(), 15u);
    EXPECT_TRUE(s->is_inline());
    EXPECT_STREQ(s->c_str(), "");
  }
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.capacity(), 7u);
  EXPECT_EQ(b.c_str()[0], u'\0');
}

TEST(FrameworkString, DefaultStringPointsAtItsInlineBuffer) {
  string16_t s;
  const char* self = reinterpret_cast<const char*>(&s);
  // Compared through char pointers, so that the offset of 32 is in bytes for both forms.
  EXPECT_EQ(reinterpret_cast<const char*>(s.data()), self + 32);
  string8_t n;
  EXPECT_EQ(reinterpret_cast<const char*>(n.data()), reinterpret_cast<const char*>(&n) + 32);
}

// Both numbers are in units and leave out the terminator.
struct CapacityCase {
  std::size_t length;
  std::size_t capacity;
};

TEST(FrameworkString, NarrowConstructionCapacities) {
  // Growth starts from the inline 15: for 16 units it takes max(2 x 15, 16) = 30, while 31 is more
  // than 30 and is taken as it is.
  const CapacityCase cases[] = {{1, 15}, {15, 15}, {16, 30}, {30, 30}, {31, 31}, {40, 40}};
  for (const CapacityCase& c : cases) {
    const std::string text(c.length, 'x');
    string8_t s(text.c_str());
    EXPECT_EQ(s.size(), c.length);
    EXPECT_EQ(s.capacity(), c.capacity) << c.length;
    EXPECT_EQ(Narrow(s), text);
    EXPECT_EQ(s.is_inline(), c.length <= 15);
  }
}

TEST(FrameworkString, Utf16ConstructionCapacities) {
  const CapacityCase cases[] = {{1, 7}, {7, 7}, {8, 14}, {14, 14}, {15, 15}, {40, 40}};
  for (const CapacityCase& c : cases) {
    const std::u16string text(c.length, u'y');
    string16_t s(text.c_str());
    EXPECT_EQ(s.capacity(), c.capacity) << c.length;
    EXPECT_EQ(Wide(s), text);
  }
}

TEST(FrameworkString, AppendGrowthFromAFullInlineString) {
  string8_t one(std::string(15, 'a').c_str());
  one.append("b", 1);
  EXPECT_EQ(one.capacity(), 30u);
  EXPECT_EQ(Narrow(one), std::string(15, 'a') + "b");

  string8_t forty(std::string(15, 'a').c_str());
  const std::string more(40, 'c');
  // 15 + 40 = 55 units are needed, more than the doubled 30, so the new capacity is exactly 55.
  forty.append(more.c_str(), more.size());
  EXPECT_EQ(forty.capacity(), 55u);
  EXPECT_EQ(forty.size(), 55u);
  EXPECT_EQ(forty.c_str()[55], '\0');

  string16_t units(u"1234567");
  units.append(u"8", 1);
  EXPECT_EQ(units.capacity(), 14u);
  EXPECT_EQ(Wide(units), u"12345678");
}

TEST(FrameworkString, AppendingItsOwnText) {
  // Without growth (inline) and with growth (inline to heap, then heap to a larger heap).
  for (std::size_t length : {3u, 10u, 40u}) {
    const std::string text(length, 'q');
    string8_t s(text.c_str());
    // The source is the string's own buffer, so the old block must stay readable until its text
    // has been copied. Length 3 grows to 6 and stays inline, 10 becomes 20 and moves to the heap,
    // and 40 becomes 80 in a larger block.
    s.append(s.data(), s.size());
    EXPECT_EQ(Narrow(s), text + text) << length;
  }
  string16_t u(u"abcdef");
  u.append(u.data() + 1, 5);
  EXPECT_EQ(Wide(u), u"abcdefbcdef");
  u.append(u);
  EXPECT_EQ(Wide(u), u"abcdefbcdefabcdefbcdef");
}

TEST(FrameworkString, AppendUnitCopies) {
  string16_t s(u"x");
  s.append(1, 0x1F600u);  // no single unit holds it: nothing is appended
  EXPECT_EQ(Wide(s), u"x");
  s.append(std::size_t{0}, u'a');
  EXPECT_EQ(Wide(s), u"x");
  // 1 + 9 = 10 units do not fit in 7, and max(14, 10) gives the capacity of 14.
  s.append(9, u'a');
  EXPECT_EQ(Wide(s), u"xaaaaaaaaa");
  EXPECT_EQ(s.capacity(), 14u);
  string8_t n("");
  // Each copy is stored as one unit and not encoded as UTF-8, where this character would take two
  // bytes.
  n.append(2, 0xE9u);
  EXPECT_EQ(Narrow(n), "\xE9\xE9");
}

TEST(FrameworkString, ShortTextsNeverTouchTheAllocator) {
  CountingAllocator a;
  {
    string16_t s(u"short", &a);
    string16_t copy(s);
    string16_t moved(std::move(copy));
    s = moved;
    s.append(u"!", 1);
    // s, copy and moved each hold a reference although their texts are inline; a string that was
    // moved from keeps its own.
    EXPECT_EQ(a.RefCount(), 3u);
  }
  EXPECT_EQ(a.Allocations(), 0u);
  EXPECT_EQ(a.RefCount(), 0u);
}

TEST(FrameworkString, HeapTextGoesThroughItsAllocator) {
  CountingAllocator a;
  {
    string8_t s("a text that is longer than fifteen", &a);
    EXPECT_EQ(s.get_allocator(), &a);
    EXPECT_EQ(a.Allocations(), 1u);
    // The block has room for the terminator, which capacity leaves out: one more byte here, two
    // more for the wide string.
    EXPECT_EQ(a.BlockSize(s.data()), s.capacity() + 1);
    string16_t u(u"more than seven units", &a);
    EXPECT_EQ(a.BlockSize(u.data()), 2 * u.capacity() + 2);
  }
  EXPECT_EQ(a.Frees(), 2u);
  EXPECT_EQ(a.LiveBlocks(), 0u);
  EXPECT_EQ(a.RefCount(), 0u);
}

TEST(FrameworkString, CopySharesTheSourceAllocator) {
  // Declared before the strings and so destroyed after them, since they still give their blocks
  // and references back to it.
  CountingAllocator a;
  string16_t source(u"shared allocator text", &a);
  string16_t copy(source);
  EXPECT_EQ(copy.get_allocator(), &a);
  EXPECT_EQ(a.RefCount(), 2u);
  // The strings share the allocator but not the text: each has a block of its own.
  EXPECT_EQ(a.Allocations(), 2u);
  EXPECT_EQ(Wide(copy), Wide(source));
  EXPECT_NE(copy.data(), source.data());
}

TEST(FrameworkString, CopyAssignmentBetweenAllocatorsTakesTheSourceAllocator) {
  CountingAllocator a;
  CountingAllocator b;
  {
    string16_t source(u"text from allocator A", &a);
    string16_t destination(u"old text of allocator B", &b);
    // The allocator travels with the text. The destination gives its block and its reference back
    // to b, then holds a reference on a and a copy in a block from there.
    destination = source;
    EXPECT_EQ(destination.get_allocator(), &a);
    EXPECT_EQ(Wide(destination), u"text from allocator A");
    EXPECT_EQ(b.RefCount(), 0u);
    EXPECT_EQ(b.LiveBlocks(), 0u);  // the old text went back to B
    EXPECT_EQ(a.RefCount(), 2u);
    EXPECT_EQ(a.LiveBlocks(), 2u);
    // Inline source into a heap destination: the destination becomes inline.
    string16_t small(u"tiny", &b);
    destination = small;
    EXPECT_TRUE(destination.is_inline());
    EXPECT_EQ(destination.get_allocator(), &b);
    // The block left is source's; the destination returned its own when it switched to small's
    // allocator.
    EXPECT_EQ(a.LiveBlocks(), 1u);
  }
  EXPECT_EQ(a.RefCount(), 0u);
  EXPECT_EQ(b.RefCount(), 0u);
}

TEST(FrameworkString, CopyAssignmentWithTheSameAllocatorReplacesInPlace) {
  CountingAllocator a;
  string8_t destination("0123456789abcdef0123", &a);  // capacity 30
  string8_t longer(std::string(45, 'z').c_str(), &a);
  destination = longer;
  EXPECT_EQ(destination.capacity(), 60u);  // max(2 x 30, 45)
  EXPECT_EQ(Narrow(destination), std::string(45, 'z'));
  string8_t shorter("short", &a);
  destination = shorter;
  // With the same allocator the block is kept, although "short" would fit inline, so the capacity
  // does not shrink.
  EXPECT_EQ(destination.capacity(), 60u);
  EXPECT_EQ(Narrow(destination), "short");
  // The text must survive being its own source, so it may not be cleared or freed before it is
  // copied.
  destination = destination;
  EXPECT_EQ(Narrow(destination), "short");
  EXPECT_EQ(a.LiveBlocks(), 2u);
}

TEST(FrameworkString, MoveTakesTheTextOverAndEmptiesTheSource) {
  CountingAllocator a;
  string16_t source(u"a heap text to move", &a);
  const char16_t* block = source.data();
  string16_t target(std::move(source));
  EXPECT_EQ(target.data(), block);
  EXPECT_EQ(a.Allocations(), 1u);
  EXPECT_EQ(a.RefCount(), 2u);  // both hold one
  // The source stays usable after the move: empty, back on its inline buffer and still holding its
  // allocator.
  EXPECT_EQ(source.size(), 0u);
  EXPECT_EQ(source.capacity(), 7u);
  EXPECT_TRUE(source.is_inline());

  string16_t inlineSource(u"inline");
  // An inline text lies inside the source object and cannot be taken over by pointer, so the
  // target gets a copy of the units.
  string16_t inlineTarget(std::move(inlineSource));
  EXPECT_EQ(Wide(inlineTarget), u"inline");
  EXPECT_TRUE(inlineTarget.is_inline());
  EXPECT_EQ(inlineSource.size(), 0u);
}

TEST(FrameworkString, LengthErrors) {
  string8_t s("keep");
  // The largest size_t value. Adding a length to it wraps round to a small number, so the limit
  // has to be checked without trusting the sum.
  const std::size_t huge = static_cast<std::size_t>(-1);
  EXPECT_EQ(LengthErrorText([&] { s.reserve_extra(nullptr, string8_t::max_size()); }),
            "oxa::basic_string_t::reserve_extra()");
  // The length is refused before any unit is read, so a pointer to only four units does no harm.
  EXPECT_EQ(LengthErrorText([&] { s.append(s.data(), huge); }), "oxa::basic_string_t::reserve_extra()");
  EXPECT_EQ(LengthErrorText([&] { s.resize(huge); }), "oxa::basic_string_t::reserve_extra()");
  // 4 + (huge - 4) does not wrap, but it gives huge itself, which is above max_size.
  EXPECT_EQ(LengthErrorText([&] { s.resize_extra_at(nullptr, huge - 4, 1, 0); }),
            "oxa::basic_string_t::resize_extra_at");
  EXPECT_EQ(LengthErrorText([&] { s.assign(s.data(), huge); }), "oxa::basic_string_t::resize_extra_at");
  EXPECT_EQ(Narrow(s), "keep");
  EXPECT_EQ(s.capacity(), 15u);

  string16_t u(u"keep");
  // Both limits come to the same number of bytes once the terminator is added: 0x7FFFFFFFFFFFFFFF
  // units of two bytes, or 0xFFFFFFFFFFFFFFFE of one, make 0xFFFFFFFFFFFFFFFE.
  EXPECT_EQ(string16_t::max_size(), 0x7FFFFFFFFFFFFFFEull);
  EXPECT_EQ(string8_t::max_size(), 0xFFFFFFFFFFFFFFFDull);
  EXPECT_EQ(LengthErrorText([&] { u.reserve_extra(nullptr, string16_t::max_size() - 3); }),
            "oxa::basic_string_t::reserve_extra()");
  // The append succeeds first and brings the size to 5, so max_size - 4 more is one unit too many.
  // This is why the text ends as "keepx".
  EXPECT_EQ(LengthErrorText([&] { u.append(1, u'x'), u.reserve_extra(nullptr, string16_t::max_size() - 4); }),
            "oxa::basic_string_t::reserve_extra()");
  EXPECT_EQ(Wide(u), u"keepx");
}

TEST(FrameworkString, AllocationFailureLeavesTheStringUnchanged) {
  CountingAllocator a;
  a.FailAfter(0);
  EXPECT_THROW(string8_t("longer than the inline buffer", &a), std::bad_alloc);
  EXPECT_EQ(a.RefCount(), 0u);  // the failed constructor released its reference
  a.StopFailing();
  // Seven units fill the inline buffer, so each of the calls below needs a heap block and meets
  // the injected failure.
  string16_t s(u"1234567", &a);
  a.FailAfter(0);
  EXPECT_THROW(s.append(u"8", 1), std::bad_alloc);
  EXPECT_THROW(s.reserve_extra(nullptr, 1), std::bad_alloc);
  EXPECT_THROW(s.append(3, u'z'), std::bad_alloc);
  EXPECT_EQ(Wide(s), u"1234567");
  EXPECT_EQ(s.capacity(), 7u);
  a.StopFailing();
  s.append(u"8", 1);
  EXPECT_EQ(Wide(s), u"12345678");
}

TEST(FrameworkString, AssignFromItsOwnTextWhileGrowing) {
  string8_t s("0123456789");
  s.append(s.data(), s.size());  // "01234567890123456789", capacity 30
  // Source and target overlap in one buffer. Units 5 to 14 of "01234567890123456789" are
  // "5678901234", and they must arrive without being overwritten on the way.
  s.assign(s.data() + 5, 10);
  EXPECT_EQ(Narrow(s), "5678901234");
  string8_t small("abc");
  const std::string big(40, 'g');
  small.assign(big.data(), big.size());
  EXPECT_EQ(small.capacity(), 40u);
  EXPECT_EQ(Narrow(small), big);
}

TEST(FrameworkString, ResizePadsAndCuts) {
  string8_t s("abc");
  s.resize(6, '-');
  EXPECT_EQ(Narrow(s), "abc---");
  s.resize(20, '+');
  EXPECT_EQ(s.capacity(), 30u);
  EXPECT_EQ(Narrow(s), "abc---" + std::string(14, '+'));
  // Cutting ignores the padding unit but has to set a new terminator at the new end.
  s.resize(2, '?');
  EXPECT_EQ(Narrow(s), "ab");
  EXPECT_EQ(s.c_str()[2], '\0');
}

TEST(FrameworkString, ReserveExtraHandsTheOldBlockToTheRecord) {
  CountingAllocator a;
  string16_t s(u"a text on the heap", &a);  // capacity 18
  const char16_t* old = s.data();
  {
    // Receives the block that growth replaces and frees it at the end of its own scope, so a
    // caller can go on copying from the old text after the string has moved.
    oxa::types::detail::deferred_free_t record;
    s.reserve_extra(&record, 30);
    EXPECT_EQ(record.block, old);
    // 18 units and the terminator, the full size of the old block.
    EXPECT_EQ(record.count, 19u);
    EXPECT_EQ(s.capacity(), 48u);  // size + n = 48 > 2 x 18
    EXPECT_TRUE(a.Owns(old));     // still readable while the record holds it
    EXPECT_EQ(Wide(s).substr(0, 18), u"a text on the heap");
  }
  EXPECT_FALSE(a.Owns(old));
  EXPECT_EQ(a.LiveBlocks(), 1u);
  s.reserve_extra(nullptr, 5);  // room suffices: nothing happens
  EXPECT_EQ(s.capacity(), 48u);
}

TEST(FrameworkString, ResizeExtraAtOpensAGap) {
  for (bool grow : {false, true}) {
    string8_t s(grow ? "0123456789ABCDE" : "0123456789");
    const std::size_t oldSize = s.size();
    s.resize_extra_at(nullptr, 3, 2, 1);  // gap of 4 at 2: keeps "01", moves from 3 on
    ASSERT_EQ(s.size(), oldSize + 3);
    EXPECT_EQ(std::string(s.data(), 2), "01");
    // The tail starts behind the gap, at 2 + 3 + 1 = 6, with what stood at 3. The units inside the
    // gap are the caller's to fill, so the test does not look at them.
    EXPECT_EQ(std::string(s.data() + 6, s.size() - 6), std::string(grow ? "0123456789ABCDE" : "0123456789").substr(3));
    EXPECT_EQ(s.c_str()[s.size()], '\0');
    // 15 + 3 = 18 units move to the heap with capacity 30; 10 + 3 = 13 still fit inline.
    EXPECT_EQ(s.capacity(), grow ? 30u : 15u);
  }
}

TEST(FrameworkString, ComparesByUnits) {
  EXPECT_EQ(string16_t(u"abc"), string16_t(u"abc"));
  EXPECT_NE(string16_t(u"abc"), string16_t(u"abd"));
  EXPECT_TRUE(string16_t(u"ab") < string16_t(u"abc"));
  EXPECT_TRUE(string16_t(u"abc") == u"abc");
  EXPECT_EQ(string8_t(std::string("std")), string8_t("std"));
  // There is no terminator here, so the constructor has to go by the two pointers.
  const char16_t units[] = {u'r', u'a', u'n', u'g', u'e'};
  EXPECT_EQ(Wide(string16_t(units, units + 5)), u"range");
}

struct JoinCase {
  const char16_t* first;
  const char16_t* second;
  const char16_t* joined;
};

TEST(JoinPath, Separators) {
  // A separator is added only between two non-empty parts, and only if the first does not already
  // end in one.
  const JoinCase cases[] = {
      {u"/var/log", u"file", u"/var/log/file"},
      {u"/var/log/", u"file", u"/var/log/file"},
      {u"", u"file", u"file"},
      {u"/var/log", u"", u"/var/log"},
      {u"", u"", u""},
      {u"/", u"etc", u"/etc"},
      {u"a-rather-long-folder-name", u"and-a-long-file-name", u"a-rather-long-folder-name/and-a-long-file-name"},
  };
  for (const JoinCase& c : cases) {
    const string16_t joined = oxa::detail::JoinPath(string16_t(c.first), string16_t(c.second));
    EXPECT_EQ(Wide(joined), c.joined);
    EXPECT_EQ(joined.get_allocator(), nullptr);
  }
}

TEST(StoreAt, GrowsWithZerosOrCuts) {
  const char16_t range[] = {u'x', u'y', u'z'};
  string16_t s(u"ab");
  ASSERT_EQ(oxa::text::detail::StoreAt(range, range + 3, s, 5), 0);
  ASSERT_EQ(s.size(), 8u);
  // The length is given because the constructor would otherwise stop at the first of the three
  // zeros that fill units 2 to 4.
  EXPECT_EQ(Wide(s), std::u16string(u"ab\0\0\0xyz", 8));
  EXPECT_EQ(s.c_str()[8], u'\0');

  string16_t longer(u"0123456789");
  // The text ends where the stored range ends, at 2 + 3 = 5, so the old units behind it are
  // dropped.
  ASSERT_EQ(oxa::text::detail::StoreAt(range, range + 3, longer, 2), 0);
  EXPECT_EQ(Wide(longer), u"01xyz");
}

TEST(StoreAt, OutOfMemoryLeavesTheTextAsItWas) {
  CountingAllocator a;
  string16_t s(u"ab", &a);
  a.FailAfter(0);
  const char16_t range[] = {u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'};
  // 2 + 8 = 10 units exceed the inline 7 and need a block. StoreAt reports the failure as a result
  // code, where the string's own methods throw bad_alloc.
  EXPECT_EQ(oxa::text::detail::StoreAt(range, range + 8, s, 2), oxa::errOutOfMemory);
  EXPECT_EQ(Wide(s), u"ab");
}

}  // namespace
