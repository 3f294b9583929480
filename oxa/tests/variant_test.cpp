/*
 * Exercises variant_t through construction, copy, move, assignment and references, and checks that
 * each route gives back the blocks and references it took. The fixture uses one counting object as
 * the allocator and a second one as a counted value. SetUp records both reference counts and
 * TearDown compares against them, so a leak fails a fixture test even when its body asserts
 * nothing about memory. Variants are locals of the test bodies and are therefore gone before
 * TearDown reads the counters. The two suites at the end need no counters and run without the
 * fixture.
 */
#include "oxa/variant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "oxa/testing/counting_allocator.h"
#include "oxa/tests/test_records.h"

namespace {

using oxa::testing::CountingAllocator;
using oxa::types::byte_vector_t;
using oxa::types::variant_bytes16_t;
using oxa::types::variant_datetime_t;
using oxa::types::variant_t;
using oxa_test::Rec;

// These texts are long so that a copy has to ask the allocator for a block; a short text might
// never reach the failure paths.
const char16_t kLong16[] = u"a UTF-16 text that has to live on the heap";
const char kLong8[] = "a narrow text that has to live on the heap";

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The baselines below are read after both objects exist, so they include the references
        // the fixture itself holds.
        m_allocator = CountingAllocator::Create();
        m_object = CountingAllocator::Create();  // any counted object will do as a value
        m_baseRefs = m_allocator->RefCount();
        m_objectRefs = m_object->RefCount();
    }
    void TearDown() override {
        // A test that returns early from a failed ASSERT can leave failure injection switched on,
        // so it is switched off before the checks.
        m_allocator->StopFailing();
        EXPECT_EQ(m_allocator->LiveBlocks(), 0u);
        EXPECT_EQ(m_allocator->BadFrees(), 0u);
        EXPECT_EQ(m_allocator->RefCount(), m_baseRefs);
        EXPECT_EQ(m_object->RefCount(), m_objectRefs);
    }

    // rec dies when this returns, so the holder must own a clone made with the counting allocator.
    // The tests read the 99 back to recognise that clone.
    oxa::any_struct_t MakeStruct() {
        const Rec rec(u"structure name text, long enough", m_allocator.get(), 99);
        return oxa::any_struct_t(&rec, oxa_test::RecDescriptor(), m_allocator.get());
    }
    byte_vector_t MakeBytes() {
        // Nine bytes with the values 1 to 9, so a complete copy has size 9 and holds 9 at index 8.
        const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        return byte_vector_t(bytes, sizeof bytes, m_allocator.get());
    }

    // One variant of every owning kind, built with the counting allocator.
    std::vector<std::pair<const char*, std::function<variant_t()>>> OwningKinds() {
        // These are factories and not finished variants, because the failure test needs a source
        // and then further fresh values of the same kind. The lambdas capture the fixture and use
        // its allocator when called, so they must not outlive it.
        return {
            {"string8", [this] { return variant_t(oxa::string8_t(kLong8, m_allocator.get())); }},
            {"string16", [this] { return variant_t(oxa::string16_t(kLong16, m_allocator.get())); }},
            {"struct", [this] { return variant_t(MakeStruct()); }},
            {"bytes", [this] { return variant_t(MakeBytes()); }},
        };
    }

    oxa::objptr_t<CountingAllocator> m_allocator;
    oxa::objptr_t<CountingAllocator> m_object;
    // Counts taken in SetUp. Tests express their expectations relative to them, such as
    // m_objectRefs + 1 for one variant that holds the object.
    uint32_t m_baseRefs = 0;
    uint32_t m_objectRefs = 0;
};

TEST_F(VariantTest, DefaultIsEmpty) {
    variant_t v;
    EXPECT_EQ(v.type(), variant_t::vt_empty);
    // An empty variant still has a payload address that can be read, and its first byte is 0.
    EXPECT_EQ(*static_cast<const uint8_t*>(v.payload()), 0);
    variant_t copy(v);
    EXPECT_EQ(copy.type(), variant_t::vt_empty);
}

TEST_F(VariantTest, ScalarsCopyAndMoveByValue) {
    variant_datetime_t when{132000000000000000LL};
    variant_bytes16_t sixteen{};
    // Gives 0, 3, 6 up to 45. All sixteen bytes differ, so a shifted or shortened copy cannot
    // compare equal.
    for (int i = 0; i < 16; ++i)
        sixteen.bytes[i] = static_cast<uint8_t>(i * 3);
    // tag is the expected type number and width the count of payload bytes that the kind uses. The
    // comparisons stop at width, so bytes beyond it may differ between copies.
    struct {
        variant_t value;
        uint32_t tag;
        size_t width;
    } cases[] = {
        {variant_t::MakeByte1(0xAB), 1, 1},
        {variant_t(true), 2, 1},
        {variant_t(int8_t(-5)), 3, 1},
        {variant_t(int16_t(-300)), 4, 2},
        {variant_t(int32_t(-70000)), 5, 4},
        {variant_t(int64_t(-5000000000LL)), 6, 8},
        {variant_t(uint8_t(200)), 7, 1},
        {variant_t(uint16_t(60000)), 8, 2},
        {variant_t(uint32_t(4000000000u)), 9, 4},
        {variant_t(uint64_t(18000000000000000000ull)), 10, 8},
        {variant_t::MakeScalar8(0x1122334455667788ull), 11, 8},
        {variant_t(when), 12, 8},
        {variant_t(sixteen), 16, 16},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(c.value.type(), c.tag);
        variant_t copy(c.value);
        EXPECT_EQ(copy.type(), c.tag);
        EXPECT_EQ(std::memcmp(copy.payload(), c.value.payload(), c.width), 0);
        variant_t moved(std::move(copy));
        EXPECT_EQ(moved.type(), c.tag);
        EXPECT_EQ(copy.type(), c.tag);  // scalars are copied, also by a move
        EXPECT_EQ(std::memcmp(moved.payload(), c.value.payload(), c.width), 0);
        // Starts as an int32 so that the assignment changes the kind. Only the row with tag 5
        // assigns within the same kind.
        variant_t assigned(int32_t(1));
        assigned = c.value;
        EXPECT_EQ(assigned.type(), c.tag);
        EXPECT_EQ(std::memcmp(assigned.payload(), c.value.payload(), c.width), 0);
    }
    EXPECT_EQ(*variant_t(int32_t(-70000)).get_if<int32_t>(), -70000);
    // get_if matches the exact kind and does not convert: an int32 holding 1 gives null when asked
    // for an int64, even though the value would fit.
    EXPECT_EQ(variant_t(int32_t(1)).get_if<int64_t>(), nullptr);
    EXPECT_EQ(variant_t(when).get_if<variant_datetime_t>()->ticks, 132000000000000000LL);
}

TEST_F(VariantTest, ObjectsAreCounted) {
    {
        // The variant takes a reference of its own, hence + 1 here and + 2 once the copy exists.
        variant_t v(static_cast<oxa::IObject*>(m_object.get()));
        EXPECT_EQ(v.type(), variant_t::vt_object);
        EXPECT_EQ(m_object->RefCount(), m_objectRefs + 1);
        variant_t copy(v);
        EXPECT_EQ(m_object->RefCount(), m_objectRefs + 2);
        EXPECT_EQ(copy.get_object(), static_cast<oxa::IObject*>(m_object.get()));

        // A move hands the reference over, so the count stays at + 2. The source keeps its object
        // tag with a null pointer, which leaves its destructor nothing to release.
        variant_t moved(std::move(copy));
        EXPECT_EQ(m_object->RefCount(), m_objectRefs + 2);
        EXPECT_EQ(copy.type(), variant_t::vt_object);
        EXPECT_EQ(copy.get_object(), nullptr);

        // Same kind: the new object gets its reference before the old one is released.
        auto other = CountingAllocator::Create();
        // Read before second is built. After the assignment second and moved each hold other,
        // which gives + 2, while m_object drops from + 2 to + 1 with v as its remaining holder.
        const uint32_t otherRefs = other->RefCount();
        variant_t second(static_cast<oxa::IObject*>(other.get()));
        moved = second;
        EXPECT_EQ(m_object->RefCount(), m_objectRefs + 1);
        EXPECT_EQ(other->RefCount(), otherRefs + 2);
        // Self-assignment must leave the count alone: a lost reference would show as + 1 and an
        // extra one as + 3.
        const variant_t& self = moved;
        moved = self;
        EXPECT_EQ(other->RefCount(), otherRefs + 2);
    }
    // A null object: tag 13 and null, without AddRef.
    variant_t none(static_cast<oxa::IObject*>(nullptr));
    variant_t noneCopy(none);
    EXPECT_EQ(noneCopy.type(), variant_t::vt_object);
    EXPECT_EQ(noneCopy.get_object(), nullptr);
}

TEST_F(VariantTest, StringsShareTheirAllocator) {
    {
        variant_t v8(oxa::string8_t(kLong8, m_allocator.get()));
        variant_t v16(oxa::string16_t(kLong16, m_allocator.get()));
        EXPECT_EQ(v8.type(), variant_t::vt_string8);
        EXPECT_EQ(v16.type(), variant_t::vt_string16);
        // Copies take the source's allocator along with the text.
        variant_t copy8(v8), copy16(v16);
        EXPECT_EQ(copy8.get_if<oxa::string8_t>()->get_allocator(), m_allocator.get());
        EXPECT_EQ(copy16.get_if<oxa::string16_t>()->std_string(), kLong16);
        EXPECT_STREQ(copy8.get_if<oxa::string8_t>()->c_str(), kLong8);

        // The moved-from variant keeps its string tag and holds an empty string, so get_if still
        // returns a usable pointer.
        variant_t moved(std::move(copy16));
        EXPECT_EQ(copy16.type(), variant_t::vt_string16);
        EXPECT_TRUE(copy16.get_if<oxa::string16_t>()->empty());
        EXPECT_EQ(moved.get_if<oxa::string16_t>()->std_string(), kLong16);

        // Assigning a UTF-16 variant to one that holds an object releases the object.
        variant_t holder(static_cast<oxa::IObject*>(m_object.get()));
        holder = v16;
        EXPECT_EQ(m_object->RefCount(), m_objectRefs);
        EXPECT_EQ(holder.type(), variant_t::vt_string16);
        EXPECT_EQ(holder.get_if<oxa::string16_t>()->std_string(), kLong16);

        // Same kind: string assignment.
        variant_t short16(oxa::string16_t(u"x"));
        short16 = v16;
        EXPECT_EQ(short16.get_if<oxa::string16_t>()->std_string(), kLong16);
        EXPECT_EQ(short16.get_if<oxa::string16_t>()->get_allocator(), m_allocator.get());
    }
}

TEST_F(VariantTest, StructuresAreClonedAndMovedWhole) {
    {
        variant_t v(MakeStruct());
        EXPECT_EQ(v.type(), variant_t::vt_struct);
        // Block count before the copy. A clone must raise it, and the test asks only for more, not
        // for an exact number of blocks.
        const size_t live = m_allocator->LiveBlocks();
        variant_t copy(v);
        EXPECT_GT(m_allocator->LiveBlocks(), live);
        const oxa::any_struct_t* held = copy.get_if<oxa::any_struct_t>();
        // An ASSERT, because the lines after it dereference the structure.
        ASSERT_NE(held->get(), nullptr);
        EXPECT_NE(held->get(), v.get_if<oxa::any_struct_t>()->get());
        EXPECT_EQ(held->allocator(), m_allocator.get());
        EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(*held).number, 99);

        // The moved-from holder loses its pointer, descriptor and allocator together. This differs
        // from a moved-from vector, which keeps its allocator.
        variant_t moved(std::move(copy));
        EXPECT_EQ(copy.type(), variant_t::vt_struct);
        const oxa::any_struct_t* left = copy.get_if<oxa::any_struct_t>();
        EXPECT_EQ(left->get(), nullptr);
        EXPECT_EQ(left->descriptor(), nullptr);
        EXPECT_EQ(left->allocator(), nullptr);
        copy.clear();  // destroying the moved-from variant does nothing

        // Same kind: assign through the holder.
        variant_t other(MakeStruct());
        // moved still holds 99, so changing other to 5 lets the next check tell a real assignment
        // from one that did nothing.
        oxa::utils::AnyptrCast<Rec>(*other.get_if<oxa::any_struct_t>()).number = 5;
        moved = other;
        EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(*moved.get_if<oxa::any_struct_t>()).number, 5);
        const variant_t& self = moved;
        moved = self;
        EXPECT_EQ(oxa::utils::AnyptrCast<Rec>(*moved.get_if<oxa::any_struct_t>()).number, 5);
    }
}

TEST_F(VariantTest, ByteVectorsCopyIntoTheSourcesAllocator) {
    {
        variant_t v(MakeBytes());
        // The tag combines 0x1000 for a vector with 7, the tag that the scalar table gives for
        // uint8_t.
        EXPECT_EQ(v.type(), 0x1007u);
        variant_t copy(v);
        const byte_vector_t* bytes = copy.get_if<byte_vector_t>();
        EXPECT_EQ(bytes->size(), 9u);
        EXPECT_EQ(bytes->get_allocator(), m_allocator.get());
        // Different addresses show that the elements were copied into a block of their own and are
        // not shared.
        EXPECT_NE(bytes->data(), v.get_if<byte_vector_t>()->data());
        EXPECT_EQ((*bytes)[8], 9);

        variant_t moved(std::move(copy));
        EXPECT_EQ(copy.get_if<byte_vector_t>()->data(), nullptr);
        EXPECT_EQ(moved.get_if<byte_vector_t>()->size(), 9u);

        // Same kind: the destination ends up with the source's allocator.
        variant_t plain(byte_vector_t(nullptr, 0, nullptr));
        EXPECT_EQ(plain.get_if<byte_vector_t>()->data(), nullptr);
        plain = v;
        EXPECT_EQ(plain.get_if<byte_vector_t>()->get_allocator(), m_allocator.get());
        EXPECT_EQ(plain.get_if<byte_vector_t>()->size(), 9u);

        // An empty vector copies to null pointers and a reference on the allocator.
        variant_t empty(byte_vector_t(m_allocator.get()));
        variant_t emptyCopy(empty);
        EXPECT_EQ(emptyCopy.get_if<byte_vector_t>()->data(), nullptr);
        EXPECT_EQ(emptyCopy.get_if<byte_vector_t>()->get_allocator(), m_allocator.get());
    }
}

// A copy that runs out of memory at any allocation leaks nothing: a copy construction ends empty,
// an assignment leaves the destination as it was.
TEST_F(VariantTest, FailureInTheMiddleOfACopyLeaksNothing) {
    for (auto& kind : OwningKinds()) {
        SCOPED_TRACE(kind.first);
        const variant_t source = kind.second();
        // Blocks held by the source alone. Each failed attempt must return to this number.
        const size_t live = m_allocator->LiveBlocks();
        // successes is the number of allocations let through before one fails, so each round
        // breaks the copy one step later. If a copy needs a single block, round 0 throws and round
        // 1 completes and leaves the loop.
        for (size_t successes = 0; successes < 4; ++successes) {
            SCOPED_TRACE(successes);
            m_allocator->FailAfter(successes, 1);
            bool threw = false;
            try {
                variant_t copy(source);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            m_allocator->StopFailing();
            // Holds for both outcomes, because a copy that succeeded was already destroyed at the
            // end of the try block.
            EXPECT_EQ(m_allocator->LiveBlocks(), live);
            if (!threw)
                break;  // the copy needed fewer allocations than that

            // Reached only if the copy construction just threw, so an assignment with the same
            // allowance has to throw too. The 17 must survive, which means the new value is built
            // before the old one is given up.
            variant_t destination(int32_t(17));
            m_allocator->FailAfter(successes, 1);
            EXPECT_THROW(destination = source, std::bad_alloc);
            m_allocator->StopFailing();
            EXPECT_EQ(destination.type(), variant_t::vt_int32);
            EXPECT_EQ(*destination.get_if<int32_t>(), 17);
            EXPECT_EQ(m_allocator->LiveBlocks(), live);

            // The same kind: the destination keeps its old value.
            variant_t sameKind = kind.second();
            const size_t liveWithSame = m_allocator->LiveBlocks();
            m_allocator->FailAfter(successes, 1);
            // Either outcome is accepted here, since an assignment within one kind need not
            // allocate as a fresh copy does. The tag must stay the same and the block count must
            // not grow.
            try {
                sameKind = source;
            } catch (const std::bad_alloc&) {
            }
            m_allocator->StopFailing();
            EXPECT_EQ(sameKind.type(), source.type());
            EXPECT_LE(m_allocator->LiveBlocks(), liveWithSame);
        }
    }
}

TEST_F(VariantTest, StructureWithoutAllocatorCannotBeCopied) {
    // A holder that adopted a structure without an allocator breaks the invariant: copying refuses.
    Rec rec;
    oxa::any_struct_t holder;
    holder.adopt(&rec, oxa_test::RecDescriptor(), nullptr);
    variant_t v(std::move(holder));
    EXPECT_THROW(variant_t copy(v), std::bad_alloc);
    // The refused assignment must leave the bool in place, as a failed allocation would.
    variant_t destination(true);
    EXPECT_THROW(destination = v, std::bad_alloc);
    EXPECT_EQ(destination.type(), variant_t::vt_bool);
    // Without an allocator the holder never frees the structure it points at.
}

TEST_F(VariantTest, ReferencesPointWithoutOwning) {
    // Both referents live outside the inner block, so they outlast the references and can be
    // checked afterwards for damage.
    int32_t number = 5;
    oxa::string16_t text(kLong16, m_allocator.get());
    {
        variant_t ref = variant_t::MakeReference(variant_t::vt_int32, &number);
        // 0x4005 is the reference flag 0x4000 plus 5, the int32 tag. value_type() gives the tag
        // without the flag.
        EXPECT_EQ(ref.type(), 0x4005u);
        EXPECT_TRUE(ref.is_reference());
        EXPECT_EQ(ref.value_type(), variant_t::vt_int32);
        EXPECT_EQ(ref.get_if<int32_t>(), &number);
        // Copying a reference copies the address, so the copy leads to the same variable and not
        // to a new int32.
        variant_t copy(ref);
        EXPECT_EQ(copy.get_if<int32_t>(), &number);

        variant_t textRef = variant_t::MakeReference(variant_t::vt_string16, &text);
        variant_t textCopy(textRef);
        EXPECT_EQ(textCopy.get_if<oxa::string16_t>(), &text);

        // An object reference holds the address of a pointer variable, which is why a named
        // pointer is needed here. No reference is added to the object's count.
        oxa::IObject* object = m_object.get();
        variant_t objectRef = variant_t::MakeReference(variant_t::vt_object, &object);
        EXPECT_EQ(objectRef.get_object(), object);
        EXPECT_EQ(m_object->RefCount(), m_objectRefs);

        // Declared before bytesRef, so the vector is still alive when the reference is destroyed.
        // The tag 0x5007 is 0x4000 plus the vector tag 0x1007.
        byte_vector_t bytes = MakeBytes();
        variant_t bytesRef = variant_t::MakeReference(static_cast<variant_t::type_t>(0x5007), &bytes);
        EXPECT_EQ(bytesRef.get_if<byte_vector_t>(), &bytes);
    }
    EXPECT_EQ(number, 5);
    EXPECT_EQ(text.std_string(), kLong16);
    // 0x12 is 18, one past the highest plain tag 17, so the factory rejects it.
    EXPECT_THROW(variant_t::MakeReference(static_cast<variant_t::type_t>(0x12), &number), std::invalid_argument);
}

TEST(VariantText, LiteralsBecomeTextsNotBools) {
    // A pointer converts to bool by a standard conversion, which overload resolution prefers to
    // building a string class. The constructors must therefore accept character pointers directly,
    // or "abc" would turn into true.
    variant_t narrow("abc");
    EXPECT_EQ(narrow.type(), variant_t::vt_string8);
    EXPECT_STREQ(narrow.get_if<oxa::string8_t>()->c_str(), "abc");
    variant_t wide(u"abc");
    EXPECT_EQ(wide.type(), variant_t::vt_string16);
    EXPECT_EQ(wide.get_if<oxa::string16_t>()->std_string(), u"abc");
    // A null text pointer gives an empty narrow string, not an empty variant.
    variant_t none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.type(), variant_t::vt_string8);
    EXPECT_TRUE(none.get_if<oxa::string8_t>()->empty());
}

TEST(VariantTags, ValidTags) {
    // The rows sit on both sides of each limit: 17 and 18 for plain tags, 0x1007 and 0x1008 for
    // vectors, and the same pairs again with the reference flag 0x4000 added.
    struct {
        uint32_t tag;
        bool valid;
    } cases[] = {{0, true},       {17, true},      {18, false},     {0x1007, true}, {0x1008, false},
                 {0x4000, true},  {0x4011, true},  {0x4012, false}, {0x5007, true}, {0x5008, false},
                 {0x8000, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_EQ(variant_t::is_valid_type(c.tag), c.valid);
    }
}

}  // namespace
