// The application information record: defaults, the deep copy of its message lists, and the
// decimal text of task ids.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "oxa/testing/counting_allocator.h"
#include "vul_utils/app_info.h"

namespace {

using oxa::testing::CountingAllocator;
using vul::AppInfo;
using vul::TrMessage;
using vul::TrMessageList;

// Declared ahead because a message can hold a list of messages, so the two comparisons call each
// other.
bool SameMessages(const TrMessageList& left, const TrMessageList& right);

bool SameMessage(const TrMessage& left, const TrMessage& right)
{
    // Presence is compared first: past this check a set field on the left is also set on the
    // right, so the dereferences of the right side below are valid.
    if (left.text.has_value() != right.text.has_value() ||
        left.composite.has_value() != right.composite.has_value())
        return false;
    // One side has to be a std::string, otherwise != would compare two pointers instead of the
    // characters.
    if (left.text && std::string(left.text->c_str()) != right.text->c_str())
        return false;
    // Recursion ends at a message without a composite part or with an empty argument list.
    if (left.composite &&
        (left.composite->id != right.composite->id ||
         !SameMessages(left.composite->arguments, right.composite->arguments)))
        return false;
    return true;
}

bool SameMessages(const TrMessageList& left, const TrMessageList& right)
{
    // Equal sizes keep right[i] in range in the loop below.
    if (left.size() != right.size())
        return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (!SameMessage(left[i], right[i]))
            return false;
    return true;
}

TEST(AppInfo, DefaultRecordCarriesOnlyTheVersionAndFixedDefaults)
{
    const AppInfo info;
    EXPECT_STREQ(info.productVersion.c_str(), "1.3.0.1054");
    EXPECT_EQ(info.GetDatabasesState(), 0u);
    EXPECT_FALSE(info.AreBasesLoaded());
    EXPECT_EQ(info.basesInfo.releaseDate, 0);
    EXPECT_EQ(info.lastUpdateTime, 0);
    EXPECT_EQ(info.lastMyCompScanTime, 0);
    EXPECT_FALSE(info.isRollbackAvailable);
    EXPECT_FALSE(info.isOASEnabled());
    EXPECT_EQ(info.updateInstallState, 0);
    for (const auto& component : info.components) {
        EXPECT_FALSE(component.enabled);
        EXPECT_EQ(component.availability, 0u);
    }
    EXPECT_TRUE(info.messages1.empty());
    EXPECT_TRUE(info.messages19.empty());
    EXPECT_TRUE(info.messages21.empty());
    EXPECT_EQ(info.messages1.data(), nullptr);  // no storage for empty lists
    EXPECT_TRUE(info.text8.empty());
    EXPECT_TRUE(info.text14.empty());
    EXPECT_TRUE(info.text17.empty());
    // These defaults are not all zero: 1, 0, 1 and a set flag25. A record that was merely
    // zero-filled would fail here.
    EXPECT_EQ(info.reserved23a, 1u);
    EXPECT_EQ(info.reserved23b, 0u);
    EXPECT_EQ(info.reserved23c, 1u);
    EXPECT_TRUE(info.flag25);
    EXPECT_FALSE(info.flag15);
    EXPECT_FALSE(info.flag28);
}

TEST(AppInfo, FileThreatProtectionIsTheFirstComponent)
{
    AppInfo info;
    info.components[AppInfo::FileThreatProtection].enabled = true;
    EXPECT_TRUE(info.isOASEnabled());
    // State 2 is enough to count as loaded, while the default state 0 is not.
    info.basesInfo.state = 2;
    EXPECT_TRUE(info.AreBasesLoaded());
}

TEST(AppInfoItemsCopy, CopiesNestedListsIntoTheSourcesAllocator)
{
    // Created outside the inner block so that it outlives both lists and can still be asked for
    // its counts once they are destroyed.
    auto allocator = CountingAllocator::Create();
    {
        TrMessageList source(allocator.get());
        // An item without text but with nested arguments, which nest once more.
        TrMessageList inner;
        // The inner list is built without the counting allocator; only the outer source list is
        // given it.
        inner.push_back(TrMessage::FromText("argument"));
        inner.push_back(TrMessage::FromId(7, TrMessageList{TrMessage::FromText("deeper")}));
        source.push_back(TrMessage::FromId(42, inner));
        source.push_back(TrMessage::FromText("a text long enough to need the heap for itself"));
        // The third kind of item, with neither text nor composite part, must stay empty in the
        // copy; it is checked as copy[2].
        source.push_back(TrMessage());

        const size_t liveBefore = allocator->LiveBlocks();
        TrMessageList copy = vul::AppInfoItemsCopy(source);
        EXPECT_EQ(copy.get_allocator(), allocator.get());
        // The copy reserves exactly three places, however far the source grew while items were
        // pushed into it one by one.
        EXPECT_EQ(copy.capacity(), source.size());
        // Only the item array of the copy comes from the source's allocator. Whatever the nested
        // lists and long texts need is taken elsewhere, or this count would rise by more than one.
        EXPECT_EQ(allocator->LiveBlocks(), liveBefore + 1);
        // An assertion rather than an expectation, because the checks below index the copy and
        // need its three items.
        ASSERT_TRUE(SameMessages(source, copy));
        EXPECT_FALSE(copy[0].text.has_value());
        ASSERT_TRUE(copy[0].composite.has_value());
        EXPECT_EQ(copy[0].composite->id, 42u);
        // Equal contents at a different address show that the nested arguments were duplicated,
        // not shared.
        EXPECT_NE(copy[0].composite->arguments.data(), source[0].composite->arguments.data());
        EXPECT_FALSE(copy[2].text.has_value());
        EXPECT_FALSE(copy[2].composite.has_value());
    }
    EXPECT_EQ(allocator->LiveBlocks(), 0u);
    EXPECT_EQ(allocator->BadFrees(), 0u);
}

TEST(AppInfoItemsCopy, FailedCopyLeavesNothingBehind)
{
    auto allocator = CountingAllocator::Create();
    TrMessageList source(allocator.get());
    source.push_back(TrMessage::FromText("one"));
    source.push_back(TrMessage::FromText("two"));
    // Taken after the source is filled, so its own storage is part of the count and must still be
    // there after the failed copy.
    const size_t liveBefore = allocator->LiveBlocks();
    // No further allocation may succeed, so the copy fails on the item array it needs for two
    // messages.
    allocator->FailAfter(0);
    EXPECT_THROW(vul::AppInfoItemsCopy(source), std::bad_alloc);
    allocator->StopFailing();
    EXPECT_EQ(allocator->LiveBlocks(), liveBefore);
}

TEST(ToolsToString, WritesUnsigned64BitNumbersInDecimal)
{
    EXPECT_EQ(vul::tools::ToString(uint64_t{0}), "0");
    EXPECT_EQ(vul::tools::ToString(uint64_t{6}), "6");
    // The largest value, 2^64 - 1, would come out as -1 if it passed through a signed type, and
    // zero above must give one digit, not an empty text.
    EXPECT_EQ(vul::tools::ToString(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
}

}  // namespace
