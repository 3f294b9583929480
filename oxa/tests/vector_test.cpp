/*
 * Checks how vector_t grows, which allocator it ends up with after a copy, move or assignment, and
 * what is left when an allocation or an element copy fails. The fixture supplies a counting
 * allocator, and its TearDown demands that all blocks and references have come back. Tracked
 * elements report their destruction through a static pointer to the fixture's log, which lets
 * tests assert the order. SetUp installs that log before each test and TearDown detaches it.
 */
#include "oxa/vector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "oxa/string.h"
#include "oxa/testing/counting_allocator.h"

namespace {

using oxa::testing::CountingAllocator;
using oxa::types::vector_t;

// An element that records its copies and destructions and can be told to fail its n-th copy.
struct Tracked {
    // Static because the vector makes the copies itself and cannot pass them a log. Null turns
    // logging off.
    static std::vector<int>* log;
    // The number of copies that still succeed: with 2, two copies pass and the third throws.
    static int copiesUntilThrow;  // < 0: never

    explicit Tracked(int v) : value(v) {}
    Tracked(const Tracked& other) : value(other.value) {
        // Throwing inside the constructor means this object never counts as built. Its destructor
        // does not run, so it leaves no entry in the log.
        if (copiesUntilThrow == 0)
            throw std::runtime_error("copy failed");
        if (copiesUntilThrow > 0)
            --copiesUntilThrow;
    }
    Tracked& operator=(const Tracked&) = default;
    ~Tracked() {
        if (log)
            log->push_back(value);
    }
    int value;
};
std::vector<int>* Tracked::log = nullptr;
int Tracked::copiesUntilThrow = -1;

class VectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_allocator = CountingAllocator::Create();
        m_baseRefs = m_allocator->RefCount();
        Tracked::log = &m_log;
        Tracked::copiesUntilThrow = -1;
    }
    void TearDown() override {
        // Detached before m_log is destroyed along with the fixture, so no later destructor writes
        // into a dead vector.
        Tracked::log = nullptr;
        EXPECT_EQ(m_allocator->LiveBlocks(), 0u);
        EXPECT_EQ(m_allocator->BadFrees(), 0u);
        EXPECT_EQ(m_allocator->RefCount(), m_baseRefs);
    }

    oxa::objptr_t<CountingAllocator> m_allocator;
    uint32_t m_baseRefs = 0;
    std::vector<int> m_log;
};

TEST_F(VectorTest, DefaultAndEmptyVectorsHoldNoBlock) {
    vector_t<uint32_t> v;
    EXPECT_EQ(v.data(), nullptr);
    EXPECT_EQ(v.size(), 0u);
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.get_allocator(), nullptr);

    // A null array is accepted with a count of 0. The vector takes the allocator but asks it for
    // nothing.
    vector_t<uint32_t> fromNothing(nullptr, 0, m_allocator.get());
    EXPECT_EQ(fromNothing.data(), nullptr);
    EXPECT_EQ(fromNothing.get_allocator(), m_allocator.get());
    EXPECT_EQ(m_allocator->Allocations(), 0u);
    // Growing it by one element allocates room for 4.
    fromNothing.push_back(9);
    EXPECT_EQ(fromNothing.capacity(), 4u);
    // Four elements of 4 bytes make a block of 16 bytes.
    EXPECT_EQ(m_allocator->BlockSize(fromNothing.data()), 4 * sizeof(uint32_t));
}

TEST_F(VectorTest, ConstructionFromArrayUsesTheAllocator) {
    const uint32_t items[] = {1, 2, 3, 4, 5};
    {
        vector_t<uint32_t> v(items, 5, m_allocator.get());
        EXPECT_EQ(m_allocator->RefCount(), m_baseRefs + 1);
        ASSERT_EQ(v.size(), 5u);
        // Construction from an array allocates exactly what it needs, 5 elements or 20 bytes, and
        // does not round up to the growth steps of 4 and 8.
        EXPECT_EQ(v.capacity(), 5u);
        for (uint32_t i = 0; i < 5; ++i)
            EXPECT_EQ(v[i], i + 1);
        EXPECT_EQ(m_allocator->Allocations(), 1u);
        EXPECT_EQ(m_allocator->BlockSize(v.data()), sizeof items);
    }
    EXPECT_EQ(m_allocator->Frees(), 1u);
}

TEST_F(VectorTest, ConstructionFailuresReleaseEverything) {
    const uint32_t items[] = {1, 2};
    try {
        // The size must be refused before any element is read, because the array holds only two.
        vector_t<uint32_t> v(items, vector_t<uint32_t>::max_size() + 1, m_allocator.get());
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "construct");
    }
    m_allocator->FailAfter(0);
    EXPECT_THROW((vector_t<uint32_t>(items, 2, m_allocator.get())), std::bad_alloc);
    m_allocator->StopFailing();
    EXPECT_EQ(vector_t<uint32_t>::max_size(), (SIZE_MAX / 4));
    // With a 64-bit size_t, 2^64 - 1 divided by the element size 4 and rounded down is 2^62 - 1.
    EXPECT_EQ(vector_t<uint32_t>::max_size(), (uint64_t(1) << 62) - 1);
}

TEST_F(VectorTest, ElementCopyFailureDestroysBuiltElementsLastFirst) {
    const Tracked items[] = {Tracked(1), Tracked(2), Tracked(3), Tracked(4)};
    // Set after the array is built. Copies of 1 and 2 then succeed and the copy of 3 throws.
    Tracked::copiesUntilThrow = 2;
    EXPECT_THROW((vector_t<Tracked>(items, 4, m_allocator.get())), std::runtime_error);
    // The source array is still alive, so the log holds only the vector's two finished copies,
    // destroyed in reverse order.
    EXPECT_EQ(m_log, (std::vector<int>{2, 1}));
    EXPECT_EQ(m_allocator->Frees(), 1u);
    Tracked::copiesUntilThrow = -1;
}

TEST_F(VectorTest, DestructionGoesFirstToLast) {
    const Tracked items[] = {Tracked(1), Tracked(2), Tracked(3)};
    { vector_t<Tracked> v(items, 3, m_allocator.get()); }
    // The vector has gone out of scope while items has not, so these three entries are the
    // vector's own elements.
    EXPECT_EQ(m_log, (std::vector<int>{1, 2, 3}));
    m_log.clear();
}

TEST_F(VectorTest, GrowthDoublesFromFour) {
    vector_t<uint32_t> v(m_allocator.get());
    std::vector<size_t> capacities;
    // Capacity changes at the 1st, 5th, 9th, 17th and 33rd element, so 33 appends are just enough
    // to see all five steps.
    for (uint32_t i = 0; i < 33; ++i) {
        v.push_back(i);
        if (capacities.empty() || capacities.back() != v.capacity())
            capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{4, 8, 16, 32, 64}));
    for (uint32_t i = 0; i < 33; ++i)
        EXPECT_EQ(v[i], i);
    // Appending an element of the vector itself while it grows.
    vector_t<oxa::string16_t> texts(m_allocator.get());
    texts.push_back(oxa::string16_t(u"a text long enough to live on the heap", m_allocator.get()));
    // texts[0] refers into the block that growth replaces when the 5th and 9th elements arrive.
    // The new element must be copied before the old block is given up.
    for (int i = 0; i < 8; ++i)
        texts.push_back(texts[0]);
    for (const auto& t : texts)
        EXPECT_EQ(t.std_string(), u"a text long enough to live on the heap");
}

TEST_F(VectorTest, CopyGoesIntoTheSameAllocator) {
    vector_t<oxa::string16_t> source(m_allocator.get());
    for (int i = 0; i < 3; ++i)
        source.push_back(oxa::string16_t(u"element that needs a heap block", m_allocator.get()));
    // Taken after the source is filled, so the difference below counts only what the copy
    // allocates.
    const size_t before = m_allocator->Allocations();
    vector_t<oxa::string16_t> copy(source);
    EXPECT_EQ(copy.get_allocator(), m_allocator.get());
    EXPECT_EQ(copy.size(), 3u);
    // The source grew to a capacity of 4 by appending, but the copy is sized to its 3 elements.
    EXPECT_EQ(copy.capacity(), 3u);
    EXPECT_NE(copy.data(), source.data());
    EXPECT_TRUE(m_allocator->Owns(copy.data()));
    // One block for the elements and one for each string copy.
    EXPECT_EQ(m_allocator->Allocations(), before + 4);
    EXPECT_TRUE(copy == source);
}

TEST_F(VectorTest, CopyFailingMidwayLeaksNothingAndKeepsTheSource) {
    vector_t<oxa::string16_t> source(m_allocator.get());
    for (int i = 0; i < 4; ++i)
        source.push_back(oxa::string16_t(u"element that needs a heap block", m_allocator.get()));
    const size_t live = m_allocator->LiveBlocks();
    // The copy needs five allocations, one for the elements and four for the texts. The values 0
    // to 4 make each of them fail once.
    for (size_t successes = 0; successes < 5; ++successes) {
        SCOPED_TRACE(successes);
        m_allocator->FailAfter(successes, 1);
        EXPECT_THROW(vector_t<oxa::string16_t> copy(source), std::bad_alloc);
        EXPECT_EQ(m_allocator->LiveBlocks(), live);
    }
    m_allocator->StopFailing();
    EXPECT_EQ(source.size(), 4u);
    EXPECT_EQ(source[3].std_string(), u"element that needs a heap block");

    // A failed assignment leaves the destination as it was.
    vector_t<oxa::string16_t> destination;
    destination.push_back(oxa::string16_t(u"kept"));
    // The element block and the first text succeed and the second text fails, so the assignment
    // stops with a half-built copy that has to be undone.
    m_allocator->FailAfter(2, 1);
    EXPECT_THROW(destination = source, std::bad_alloc);
    m_allocator->StopFailing();
    ASSERT_EQ(destination.size(), 1u);
    EXPECT_EQ(destination[0].std_string(), u"kept");
    EXPECT_EQ(destination.get_allocator(), nullptr);
}

TEST_F(VectorTest, AssignmentTakesTheSourcesAllocator) {
    auto other = CountingAllocator::Create();
    const uint32_t otherRefs = other->RefCount();
    const uint32_t items[] = {7, 8, 9};
    vector_t<uint32_t> source(items, 3, m_allocator.get());
    {
        // Starts with a block and a reference from other. The assignment must give both back at
        // once, not when the scope ends.
        vector_t<uint32_t> destination(items, 1, other.get());
        destination = source;
        EXPECT_EQ(destination.get_allocator(), m_allocator.get());
        EXPECT_EQ(other->RefCount(), otherRefs);
        EXPECT_EQ(other->LiveBlocks(), 0u);
        EXPECT_EQ(destination.size(), 3u);
        EXPECT_EQ(destination[2], 9u);
        const vector_t<uint32_t>& self = destination;
        destination = self;  // self-assignment changes nothing
        EXPECT_EQ(destination.size(), 3u);
    }
    // A move leaves the source without a block but with its allocator.
    vector_t<uint32_t> moved(std::move(source));
    EXPECT_EQ(source.data(), nullptr);
    EXPECT_EQ(source.get_allocator(), m_allocator.get());
    EXPECT_EQ(moved.size(), 3u);
}

TEST_F(VectorTest, AtAndAppendErrors) {
    const uint32_t items[] = {1, 2, 3};
    vector_t<uint32_t> v(items, 3);
    EXPECT_EQ(v.at(2), 3u);
    try {
        // Index 3 equals the size and is the first one out of range.
        v.at(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "oxa::vector_t::at()");
    }
    const vector_t<uint32_t>& cv = v;
    try {
        cv.at(100);
        FAIL();
    } catch (const std::out_of_range& e) {
        // The const overload has its own message, so the text shows which of the two ran.
        EXPECT_STREQ(e.what(), "oxa::vector_t::at() const");
    }
    try {
        // The range runs backwards. It must be refused before anything is appended, since the next
        // step relies on v still having three elements.
        v.append(items + 2, items);
        FAIL();
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "vector::append");
    }
    // Appending the vector's own elements while it has to grow.
    v.append(v.begin(), v.end());
    EXPECT_EQ(v.size(), 6u);
    // The second half repeats the first: index 4 is compared with items[1], which is 2.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(v[i], items[i % 3]);
}

TEST_F(VectorTest, EditingOperations) {
    vector_t<uint32_t> v(m_allocator.get());
    v.resize(3, 7);
    EXPECT_EQ(v.size(), 3u);
    // The three sevens become 7, 5, 7, 7. Erasing the first leaves 5, 7, 7, and pop_back with
    // resize(1) leaves the 5.
    v.insert(v.begin() + 1, 5);
    EXPECT_EQ(v, (vector_t<uint32_t>{7, 5, 7, 7}));
    v.erase(v.begin());
    EXPECT_EQ(v, (vector_t<uint32_t>{5, 7, 7}));
    v.pop_back();
    v.resize(1);
    EXPECT_EQ(v, (vector_t<uint32_t>{5}));
    v.clear();
    EXPECT_TRUE(v.empty());
}

}  // namespace
