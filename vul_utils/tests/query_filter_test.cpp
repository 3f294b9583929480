// The storage query record and its conditions.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "oxa/testing/counting_allocator.h"
#include "vul_utils/query_filter.h"

namespace {

using oxa::types::string16_t;
using oxa::types::variant_t;
using vul::QueryCondition;
using vul::QueryFilter;

TEST(QueryFilter, DefaultSelectsEverything) {
    // No conditions, offset 0 and the largest 32-bit limit together leave nothing out. A default
    // limit of 0 would not say that.
    QueryFilter filter;
    EXPECT_TRUE(filter.conditions.empty());
    // The list starts without an allocator of its own, so code that wants one must replace the
    // list, as the growth test below does.
    EXPECT_EQ(filter.conditions.get_allocator(), nullptr);
    EXPECT_EQ(filter.limit, 0xFFFFFFFFu);
    EXPECT_EQ(filter.offset, 0u);
    EXPECT_EQ(filter.reserved, 0u);
    EXPECT_TRUE(filter.orderBy.empty());
}

TEST(QueryCondition, NarrowTextsBecomeUtf16AndLogicDefaultsToAnd) {
    // The fourth argument, the logic word, is optional and becomes AND. The value keeps the type
    // it was given.
    QueryCondition c("EventId", ">=", variant_t(int64_t(100)));
    EXPECT_TRUE(c.fieldName == u"EventId");
    EXPECT_TRUE(c.relation == u">=");
    EXPECT_TRUE(c.logic == u"AND");
    // get_if returns null when the variant holds another type, so each test asserts on it before
    // reading through the pointer.
    ASSERT_NE(c.value.get_if<int64_t>(), nullptr);
    EXPECT_EQ(*c.value.get_if<int64_t>(), 100);

    QueryCondition orCondition("TaskId", "==", variant_t(uint64_t(3)), "OR");
    EXPECT_TRUE(orCondition.logic == u"OR");

    QueryCondition empty;
    EXPECT_TRUE(empty.fieldName.empty());
    EXPECT_TRUE(empty.logic == u"AND");
}

TEST(QueryCondition, MoveLeavesTheSourceTextsEmpty) {
    // The text must be too long to be stored inside the string object. Only a heap buffer can
    // change owner on a move and keep its address.
    const char16_t longType[] = u"a task type long enough for the heap";
    QueryCondition source("ChildrenList", "contains", variant_t(string16_t(longType)));
    // Taken before the move, to be compared afterwards.
    const char16_t* valueBuffer = source.value.get_if<string16_t>()->data();

    QueryCondition moved(std::move(source));
    // Reading the source after the move is deliberate: its three texts are promised to be empty,
    // not merely valid.
    EXPECT_TRUE(source.fieldName.empty());
    EXPECT_TRUE(source.relation.empty());
    EXPECT_TRUE(source.logic.empty());
    EXPECT_TRUE(moved.fieldName == u"ChildrenList");
    EXPECT_TRUE(moved.relation == u"contains");
    EXPECT_TRUE(moved.logic == u"AND");
    ASSERT_NE(moved.value.get_if<string16_t>(), nullptr);
    EXPECT_TRUE(*moved.value.get_if<string16_t>() == longType);
    // The same address shows that the buffer was handed over and not copied.
    EXPECT_EQ(moved.value.get_if<string16_t>()->data(), valueBuffer);
}

TEST(QueryFilter, GrowingAndCopyingKeepEveryConditionAndFreeAllStorage) {
    // The allocator is created outside the inner block, so it outlives both filters and can be
    // asked for its counts after they are destroyed.
    auto allocator = oxa::testing::CountingAllocator::Create();
    {
        QueryFilter filter;
        // Set before the first push_back, so the buffers of the list come from the counting
        // allocator.
        filter.conditions = oxa::types::vector_t<QueryCondition>(allocator.get());
        // The list holds four, then eight, so the ninth condition forces another move of all the
        // earlier ones.
        for (int i = 0; i < 9; ++i) {  // past the first allocation of four and its doubling
            // The text value gets the allocator as well, so its heap block is counted too. The
            // first condition alone uses AND, which lets the copy be checked for order.
            filter.conditions.push_back(QueryCondition("TaskType", "==",
                                                       variant_t(string16_t(u"a task type text on the heap", allocator.get())),
                                                       i == 0 ? "AND" : "OR"));
        }
        filter.orderBy = string16_t(u"EventID DESC");
        QueryFilter copy(filter);
        ASSERT_EQ(copy.conditions.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_TRUE(copy.conditions[i].fieldName == u"TaskType");
            EXPECT_TRUE(copy.conditions[i].logic == (i == 0 ? u"AND" : u"OR"));
            ASSERT_NE(copy.conditions[i].value.get_if<string16_t>(), nullptr);
            EXPECT_TRUE(*copy.conditions[i].value.get_if<string16_t>() == u"a task type text on the heap");
        }
        EXPECT_TRUE(copy.orderBy == u"EventID DESC");
        // Shows that the allocator was really in use; without this the zero below would prove
        // nothing.
        EXPECT_GT(allocator->LiveBlocks(), 0u);
    }
    // Both filters are gone here, so a block still alive would be a leak from growing, moving or
    // copying.
    EXPECT_EQ(allocator->LiveBlocks(), 0u);
    EXPECT_EQ(allocator->BadFrees(), 0u);
}

}  // namespace
