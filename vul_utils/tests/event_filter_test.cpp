// The event filter's default exclusions and how a subscriber's types move out of them.

#include <gtest/gtest.h>

#include <vector>

#include "vul_utils/event_filter.h"

namespace {

using vul::EventFilter;
namespace types = vul::types;

// Turns the enumeration values into plain ints, so that expectations can be written as numbers and
// failures print readable lists.
std::vector<int> Values(const oxa::types::vector_t<types::EventName::Type>& v) {
    return std::vector<int>(v.begin(), v.end());
}

TEST(EventFilter, DefaultExcludesTheSixChattyTypesInOrder) {
    EventFilter filter;
    EXPECT_TRUE(filter.eventTypes.empty());
    EXPECT_EQ(filter.eventTypes.get_allocator(), nullptr);
    EXPECT_TRUE(filter.fieldValues.empty());
    // The order is part of the expectation and is not sorted. The tests below rely on it when they
    // list what remains after a removal.
    EXPECT_EQ(Values(filter.excludedEventTypes), (std::vector<int>{42, 47, 14, 66, 38, 115}));
    // Room for exactly the six entries, with no spare space.
    EXPECT_EQ(filter.excludedEventTypes.capacity(), 6u);
    EXPECT_EQ(filter.excludedEventTypes.get_allocator(), nullptr);
}

TEST(EventFilter, AddEventTypeMovesTypesOutOfTheExclusions) {
    struct Case {
        std::vector<types::EventName::Type> added;
        std::vector<int> wanted;
        std::vector<int> excluded;
    };
    // Wanted types are listed in the order of adding, and the remaining exclusions keep their
    // relative order. Adding 14 leaves 42, 47, 66, 38, 115. Adding 1, which is not excluded,
    // changes only the wanted list. Adding the six defaults empties the exclusions.
    const std::vector<Case> cases = {
        {{types::EventName::ObjectProcessingStarted}, {14}, {42, 47, 66, 38, 115}},
        {{types::EventName::TaskStateChanged}, {1}, {42, 47, 14, 66, 38, 115}},
        {{types::EventName::TaskStateChanged, types::EventName::UpdateProgressChanged, types::EventName::UpdateMessage},
         {1, 42, 115},
         {47, 14, 66, 38}},
        {{types::EventName::ObjectProcessingStarted, types::EventName::FileUpdateFinished,
          types::EventName::UpdateProgressChanged, types::EventName::ODSProgressChanged,
          types::EventName::TovshellUpdateDone, types::EventName::UpdateMessage},
         {14, 38, 42, 47, 66, 115},
         {}},
        // Five additions make the wanted list grow past its first allocation.
        {{types::EventName::Type(1), types::EventName::Type(4), types::EventName::Type(5), types::EventName::Type(6),
          types::EventName::Type(8)},
         {1, 4, 5, 6, 8},
         {42, 47, 14, 66, 38, 115}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each case needs a new filter, because additions accumulate.
        EventFilter filter;
        for (types::EventName::Type t : cases[i].added) filter.AddEventType(t);
        EXPECT_EQ(Values(filter.eventTypes), cases[i].wanted);
        EXPECT_EQ(Values(filter.excludedEventTypes), cases[i].excluded);
    }
}

TEST(EventFilter, EveryOccurrenceOfAnExcludedTypeGoes) {
    EventFilter filter;
    // Puts a second 42 at the end, while the default one stands at the front. One addition has to
    // remove both, yet appends a single 42 to the wanted list.
    filter.excludedEventTypes.push_back(types::EventName::UpdateProgressChanged);
    filter.AddEventType(types::EventName::UpdateProgressChanged);
    EXPECT_EQ(Values(filter.excludedEventTypes), (std::vector<int>{47, 14, 66, 38, 115}));
    EXPECT_EQ(Values(filter.eventTypes), (std::vector<int>{42}));
}

TEST(EventFilter, CopiesAreIndependent) {
    EventFilter filter;
    filter.AddEventType(types::EventName::ODSProgressChanged);
    // Copied after the first addition, so both filters start with 47 wanted. The later addition of
    // 115 must show up in the copy alone, in both of its lists.
    EventFilter copy(filter);
    copy.AddEventType(types::EventName::UpdateMessage);
    EXPECT_EQ(Values(filter.eventTypes), (std::vector<int>{47}));
    EXPECT_EQ(Values(filter.excludedEventTypes), (std::vector<int>{42, 14, 66, 38, 115}));
    EXPECT_EQ(Values(copy.eventTypes), (std::vector<int>{47, 115}));
    EXPECT_EQ(Values(copy.excludedEventTypes), (std::vector<int>{42, 14, 66, 38}));
}

}  // namespace
