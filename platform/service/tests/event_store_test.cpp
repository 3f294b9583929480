// The stand-in's event storage: ids, what an event keeps, the reading of query records (groups,
// order, paging), hostile records refused before anything runs, answers checked against a plain
// reference over generated events, the plans SQLite makes for the reports' pages, and the world
// file's and control channel's parts.
#include "platform/service/event_store.h"

#include <gtest/gtest.h>
#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "platform/remoting/codec.h"
#include "platform/remoting/event_storer_codec.h"
#include "platform/service/event_fixture.h"
#include "platform/service/event_json.h"
#include "platform/service/event_services.h"
#include "platform/service/standin_service.h"
#include "platform/service/tests/service_harness.h"

namespace mivo::standin {
namespace {

using Field = vul::types::AdditionalName;
using oxa::types::string16_t;
using oxa::types::variant_t;

vul::QueryCondition Condition(const char16_t* field, const char16_t* relation, variant_t value,
                              const char16_t* logic = u"AND") {
    vul::QueryCondition condition;
    condition.fieldName = string16_t(field);
    condition.relation = string16_t(relation);
    condition.value = std::move(value);
    condition.logic = string16_t(logic);
    return condition;
}

vul::QueryFilter Newest(std::uint32_t limit = vul::QueryFilter::NoLimit) {
    vul::QueryFilter query;
    query.limit = limit;
    query.orderBy = string16_t(u"EventID DESC");
    return query;
}

vul::Event MakeEvent(int type, const char16_t* taskType = nullptr, std::uint64_t taskId = 0, std::int64_t date = 1000) {
    vul::Event event;
    event.type = static_cast<vul::types::EventName::Type>(type);
    event.date = date;
    if (taskId) event.additionalData.push_back({Field::TaskId, variant_t(taskId)});
    if (taskType) event.additionalData.push_back({Field::TaskType, variant_t(string16_t(taskType))});
    return event;
}

std::vector<std::int64_t> Ids(const oxa::types::vector_t<vul::Event>& events) {
    std::vector<std::int64_t> ids;
    for (const vul::Event& e : events) ids.push_back(e.id);
    return ids;
}

class EventStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(store.Open(error)) << error;
    }
    std::vector<std::int64_t> Run(const vul::QueryFilter& query) {
        oxa::types::vector_t<vul::Event> events;
        std::string error;
        EXPECT_EQ(store.Query(query, events, error), 0) << error;
        return Ids(events);
    }
    void Put(vul::Event event) {
        std::string error;
        ASSERT_TRUE(store.Store(event, error)) << error;
    }
    EventStore store;
};

TEST_F(EventStoreTest, IdsGrowFromOneAndAnExplicitIdMustGrowToo) {
    vul::Event event = MakeEvent(1);
    std::string error;
    ASSERT_TRUE(store.Store(event, error));
    EXPECT_EQ(event.id, 1);
    event.id = 0;
    ASSERT_TRUE(store.Store(event, error));
    EXPECT_EQ(event.id, 2);
    event.id = 100;
    ASSERT_TRUE(store.Store(event, error));
    EXPECT_EQ(event.id, 100);
    event.id = 0;
    ASSERT_TRUE(store.Store(event, error));
    EXPECT_EQ(event.id, 101);
    for (std::int64_t stale : {101, 50, -3}) {
        event.id = stale;
        EXPECT_FALSE(store.Store(event, error)) << stale;
        EXPECT_NE(error.find("must grow"), std::string::npos) << error;
    }
    EXPECT_EQ(store.Count(), 4u);
    store.Clear();
    event.id = 0;
    ASSERT_TRUE(store.Store(event, error));
    EXPECT_EQ(event.id, 1);
}

TEST_F(EventStoreTest, AnEventComesBackAsItWasStored) {
    vul::Event event = MakeEvent(6, u"ODS", 2, 1700000000);
    event.dangerLevel = vul::types::DangerLevel::High;
    event.initiator = vul::types::Initiator::User;
    event.userInfo.emplace();
    event.userInfo->userId = 1000;
    const char16_t name[] = {u'a', 0xD800, u'z', 0};  // not valid text, kept unit by unit
    event.userInfo->userName = string16_t(name);
    event.additionalData.push_back({Field::FileName, variant_t(string16_t(u"/home/alice/\u00e9t\u00e9.txt"))});
    event.additionalData.push_back({Field::DetectSource, variant_t(std::uint32_t{1})});
    event.additionalData.push_back({Field::Path, variant_t(oxa::types::string8_t("narrow"))});
    event.additionalData.push_back({Field::ODSProgress, variant_t(true)});
    Put(event);

    oxa::types::vector_t<vul::Event> events;
    std::string error;
    ASSERT_EQ(store.Query(vul::QueryFilter(), events, error), 0) << error;
    ASSERT_EQ(events.size(), 1u);
    const vul::Event& back = events[0];
    EXPECT_EQ(back.id, 1);
    EXPECT_EQ(back.type, event.type);
    EXPECT_EQ(back.dangerLevel, event.dangerLevel);
    EXPECT_EQ(back.initiator, event.initiator);
    EXPECT_EQ(back.date, event.date);
    ASSERT_TRUE(back.userInfo);
    EXPECT_EQ(back.userInfo->userId, 1000u);
    EXPECT_TRUE(back.userInfo->userName == event.userInfo->userName);
    ASSERT_EQ(back.additionalData.size(), event.additionalData.size());
    for (std::size_t i = 0; i < event.additionalData.size(); ++i) {
        oxa::remoting::Writer a, b;
        ASSERT_TRUE(a.Field(event.additionalData[i]));
        ASSERT_TRUE(b.Field(back.additionalData[i]));
        EXPECT_EQ(a.Bytes(), b.Bytes()) << i;
    }
    // An event without a user part comes back without one.
    Put(MakeEvent(1));
    events.clear();
    ASSERT_EQ(store.Query(Newest(1), events, error), 0);
    EXPECT_FALSE(events[0].userInfo);
}

// A record that a naive "A AND B OR C" would answer wrongly: type 6 of the task types ODS or BootScan.
TEST_F(EventStoreTest, AnOrRunIsOneGroupAndGroupsAreJoinedByAnd) {
    Put(MakeEvent(6, u"ODS"));       // 1: yes
    Put(MakeEvent(1, u"BootScan"));  // 2: no, though "type=6 AND ODS OR BootScan" takes it
    Put(MakeEvent(6, u"BootScan"));  // 3: yes
    Put(MakeEvent(6, u"Update"));    // 4: no
    Put(MakeEvent(1, u"ODS"));       // 5: no
    vul::QueryFilter query = Newest();
    query.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{6}));
    query.conditions.push_back(Condition(u"TaskType", u"==", string16_t(u"ODS")));
    query.conditions.push_back(Condition(u"TaskType", u"==", string16_t(u"BootScan"), u"OR"));
    EXPECT_EQ(Run(query), (std::vector<std::int64_t>{3, 1}));

    // Two runs: (type 1 or 6) and (ODS or Update).
    vul::QueryFilter two = Newest();
    two.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{1}));
    two.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{6}, u"OR"));
    two.conditions.push_back(Condition(u"TaskType", u"==", string16_t(u"ODS")));
    two.conditions.push_back(Condition(u"TaskType", u"==", oxa::types::string8_t("Update"), u"OR"));
    EXPECT_EQ(Run(two), (std::vector<std::int64_t>{5, 4, 1}));
}

TEST_F(EventStoreTest, OrderLimitAndOffset) {
    for (int i = 0; i < 10; ++i) Put(MakeEvent(1));
    EXPECT_EQ(Run(Newest(3)), (std::vector<std::int64_t>{10, 9, 8}));
    vul::QueryFilter skip = Newest(3);
    skip.offset = 8;
    EXPECT_EQ(Run(skip), (std::vector<std::int64_t>{2, 1}));
    vul::QueryFilter oldest;
    oldest.limit = 1;
    oldest.orderBy = string16_t(u"EventID ASC");
    EXPECT_EQ(Run(oldest), (std::vector<std::int64_t>{1}));
    vul::QueryFilter plain;  // no order text: oldest first, no limit
    EXPECT_EQ(Run(plain).size(), 10u);
    EXPECT_EQ(Run(plain).front(), 1);
    vul::QueryFilter none = Newest(0);
    EXPECT_TRUE(Run(none).empty());
    vul::QueryFilter relations = Newest();
    relations.conditions.push_back(Condition(u"EventId", u">", std::int64_t{2}));
    relations.conditions.push_back(Condition(u"EventId", u"<=", std::uint64_t{5}));
    relations.conditions.push_back(Condition(u"EventId", u"!=", std::int32_t{4}));
    EXPECT_EQ(Run(relations), (std::vector<std::int64_t>{5, 3}));
}

// A date range is answered through the ids of its bounds, which the store keeps once found: events
// stored later, at the bound's date or after it, and a cleared storage still give the right answer.
TEST_F(EventStoreTest, DateRangesFollowWhatIsStoredAfterThem) {
    Put(MakeEvent(1, nullptr, 0, 100));  // 1
    Put(MakeEvent(1, nullptr, 0, 200));  // 2
    auto from = [](std::int64_t date, const char16_t* relation = u">=") {
        vul::QueryFilter query = Newest();
        query.conditions.push_back(Condition(u"Date", relation, date));
        return query;
    };
    EXPECT_EQ(Run(from(200)), (std::vector<std::int64_t>{2}));
    EXPECT_TRUE(Run(from(300)).empty());
    EXPECT_EQ(Run(from(200, u"==")), (std::vector<std::int64_t>{2}));
    Put(MakeEvent(1, nullptr, 0, 200));  // 3
    Put(MakeEvent(1, nullptr, 0, 300));  // 4
    EXPECT_EQ(Run(from(200)), (std::vector<std::int64_t>{4, 3, 2}));
    EXPECT_EQ(Run(from(300)), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(Run(from(200, u"==")), (std::vector<std::int64_t>{3, 2}));
    EXPECT_EQ(Run(from(200, u"<")), (std::vector<std::int64_t>{1}));
    store.Clear();
    Put(MakeEvent(1, nullptr, 0, 250));  // 1 again
    Put(MakeEvent(1, nullptr, 0, 300));  // 2 again
    EXPECT_EQ(Run(from(200)), (std::vector<std::int64_t>{2, 1}));
    EXPECT_EQ(Run(from(300, u"<")), (std::vector<std::int64_t>{1}));
}

struct Hostile {
    const char* name;
    std::function<void(vul::QueryFilter&)> make;
    const char* reason;
};

TEST_F(EventStoreTest, HostileRecordsAreRefusedAndNothingRuns) {
    for (int i = 0; i < 5; ++i) Put(MakeEvent(1, u"ODS", 13));
    const std::vector<Hostile> cases = {
        {"unknown field",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"Password", u"==", std::int64_t{1})); },
         "unknown field"},
        {"field with SQL",
         [](vul::QueryFilter& q) {
             q.conditions.push_back(Condition(u"id; DROP TABLE events; --", u"==", std::int64_t{1}));
         },
         "unknown field"},
        {"relation with SQL",
         [](vul::QueryFilter& q) {
             q.conditions.push_back(Condition(u"EventId", u"= 1 OR 1 = 1 --", std::int64_t{1}));
         },
         "unknown relation"},
        {"relation like",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"TaskType", u"LIKE", string16_t(u"%"))); },
         "unknown relation"},
        {"number for a text field",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"TaskType", u"==", std::uint64_t{1})); },
         "wrong kind"},
        {"text for a number field",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"EventId", u"<", string16_t(u"1 OR 1=1"))); },
         "wrong kind"},
        {"a flag", [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"TaskId", u"==", true)); },
         "wrong kind"},
        {"a number beyond the ids",
         [](vul::QueryFilter& q) {
             q.conditions.push_back(Condition(u"EventId", u"<", std::uint64_t{0x8000000000000000ull}));
         },
         "wrong kind"},
        {"unknown logic",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"TaskId", u"==", std::uint64_t{13}, u"XOR")); },
         "unknown logic"},
        {"OR first",
         [](vul::QueryFilter& q) { q.conditions.push_back(Condition(u"TaskId", u"==", std::uint64_t{13}, u"OR")); },
         "same field"},
        {"OR across fields",
         [](vul::QueryFilter& q) {
             q.conditions.push_back(Condition(u"TaskId", u"==", std::uint64_t{13}));
             q.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{1}, u"OR"));
         },
         "same field"},
        {"order with SQL", [](vul::QueryFilter& q) { q.orderBy = string16_t(u"id; DELETE FROM events"); },
         "unknown order"},
        {"order by another field", [](vul::QueryFilter& q) { q.orderBy = string16_t(u"Date DESC"); }, "unknown order"},
        {"10^4 conditions",
         [](vul::QueryFilter& q) {
             for (int i = 0; i < 10000; ++i)
                 q.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t(i), i ? u"OR" : u"AND"));
         },
         "too many conditions"},
    };
    for (const Hostile& hostile : cases) {
        vul::QueryFilter query = Newest();
        hostile.make(query);
        oxa::types::vector_t<vul::Event> events;
        std::string error;
        EXPECT_EQ(store.Query(query, events, error), static_cast<result_t>(0x80000046u)) << hostile.name;
        EXPECT_NE(error.find(hostile.reason), std::string::npos) << hostile.name << ": " << error;
        EXPECT_TRUE(events.empty()) << hostile.name;
        EXPECT_TRUE(store.QueryPlan(query).empty()) << hostile.name;
    }
    EXPECT_EQ(store.Count(), 5u);
    EXPECT_EQ(Run(Newest()).size(), 5u);
}

// A plain reference over generated events: the storage's answer to each query shape of the
// reports, page by page, equals it, with dates ascending and after an older date has come in.
class ReferenceTest : public EventStoreTest {
protected:
    void SetUp() override {
        EventStoreTest::SetUp();
        EventFixtureOptions options;
        options.count = 3000;
        options.days = 60;
        options.end = kEnd;
        EventFixture fixture(options);
        vul::Event event;
        while (fixture.Next(event)) {
            std::string error;
            ASSERT_TRUE(store.Store(event, error)) << error;
            all.push_back(event);
        }
    }

    static bool Holds(const vul::Event& e, const std::function<bool(const vul::Event&)>& selects) { return selects(e); }

    void Compare(const char* name, std::vector<vul::QueryCondition> conditions,
                 const std::function<bool(const vul::Event&)>& selects) {
        std::vector<std::int64_t> expected;
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (selects(*it)) expected.push_back(it->id);
        ASSERT_FALSE(expected.empty()) << name;
        // Paged as the event list pages: 100 a batch, each older than the last one read.
        std::vector<std::int64_t> paged;
        std::int64_t last = 0;
        for (int page = 0; page < 1000; ++page) {
            vul::QueryFilter query = Newest(100);
            if (last > 0) query.conditions.push_back(Condition(u"EventId", u"<", last));
            for (const vul::QueryCondition& c : conditions) query.conditions.push_back(c);
            const std::vector<std::int64_t> ids = Run(query);
            paged.insert(paged.end(), ids.begin(), ids.end());
            if (ids.size() < 100) break;
            last = ids.back();
        }
        EXPECT_EQ(paged, expected) << name;
    }

    static std::uint64_t TaskId(const vul::Event& e) {
        variant_t value;
        if (OXA_FAILED(e.GetAdditionalData(Field::TaskId, value))) return 0;
        return *value.get_if<std::uint64_t>();
    }
    static std::u16string TaskType(const vul::Event& e) {
        variant_t value;
        if (OXA_FAILED(e.GetAdditionalData(Field::TaskType, value))) return u"";
        const string16_t& text = *value.get_if<string16_t>();
        return std::u16string(text.data(), text.size());
    }

    void CompareShapes() {
        const std::int64_t from = kEnd - 20 * 86400, to = kEnd - 13 * 86400;
        auto inRange = [=](const vul::Event& e) { return e.date >= from && e.date < to; };
        const std::vector<vul::QueryCondition> range = {Condition(u"Date", u">=", from), Condition(u"Date", u"<", to)};
        auto with = [](std::vector<vul::QueryCondition> a, const std::vector<vul::QueryCondition>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        const std::vector<vul::QueryCondition> task = {Condition(u"TaskId", u"==", std::uint64_t{13})};
        const std::vector<vul::QueryCondition> scans = {
            Condition(u"TaskType", u"==", string16_t(u"ODS")),
            Condition(u"TaskType", u"==", string16_t(u"BootScan"), u"OR"),
            Condition(u"TaskType", u"==", string16_t(u"MemoryScan"), u"OR"),
            Condition(u"TaskType", u"==", string16_t(u"ContainerScan"), u"OR")};
        const std::vector<vul::QueryCondition> audit = {Condition(u"EventType", u"==", std::uint32_t{1}),
                                                        Condition(u"EventType", u"==", std::uint32_t{22}, u"OR"),
                                                        Condition(u"EventType", u"==", std::uint32_t{108}, u"OR")};
        auto isTask = [](const vul::Event& e) { return TaskId(e) == 13; };
        auto isScan = [](const vul::Event& e) {
            const std::u16string t = TaskType(e);
            return t == u"ODS" || t == u"BootScan" || t == u"MemoryScan" || t == u"ContainerScan";
        };
        auto isAudit = [](const vul::Event& e) { return e.type == 1 || e.type == 22 || e.type == 108; };
        Compare("task", task, isTask);
        Compare("task in a week", with(range, task), [&](const vul::Event& e) { return inRange(e) && isTask(e); });
        Compare("scans", scans, isScan);
        Compare("scans in a week", with(range, scans), [&](const vul::Event& e) { return inRange(e) && isScan(e); });
        Compare("audit", audit, isAudit);
        Compare("audit in a week", with(range, audit), [&](const vul::Event& e) { return inRange(e) && isAudit(e); });
        Compare("a day by equal date", {Condition(u"Date", u"==", all[1500].date)},
                [&](const vul::Event& e) { return e.date == all[1500].date; });
        Compare("after and up to", {Condition(u"Date", u">", from), Condition(u"Date", u"<=", to)},
                [&](const vul::Event& e) { return e.date > from && e.date <= to; });
    }

    static constexpr std::int64_t kEnd = 1700000000;
    std::vector<vul::Event> all;
};

// The encoded answer that the service sends is the encoding of the events Query makes.
TEST_F(ReferenceTest, TheEncodedAnswerIsTheEncodingOfTheEvents) {
    vul::Event withUser = MakeEvent(1, u"ODS", 13, kEnd);
    withUser.userInfo.emplace();
    withUser.userInfo->userId = 1001;
    withUser.userInfo->userName = string16_t(u"\u0431\u043e\u0440\u0438\u0441");
    std::string error;
    ASSERT_TRUE(store.Store(withUser, error)) << error;
    for (std::uint32_t limit : {100u, 1u, 0u, vul::QueryFilter::NoLimit}) {
        vul::QueryFilter query = Newest(limit);
        query.conditions.push_back(Condition(u"TaskId", u"==", std::uint64_t{13}));
        oxa::types::vector_t<vul::Event> events;
        ASSERT_EQ(store.Query(query, events, error), 0) << error;
        oxa::remoting::Writer expected;
        ASSERT_TRUE(oxa::remoting::WriteEvents(expected, events));
        oxa::remoting::Writer encoded;
        EventStore::EncodedAnswer answer;
        ASSERT_EQ(store.QueryEncoded(query, encoded, answer, error), 0) << error;
        EXPECT_EQ(encoded.Bytes(), expected.Bytes()) << limit;
        EXPECT_EQ(answer.count, events.size());
        if (!events.empty()) {
            EXPECT_EQ(answer.firstId, events.front().id);
            EXPECT_EQ(answer.lastId, events.back().id);
        }
    }
    vul::QueryFilter refused = Newest();
    refused.orderBy = string16_t(u"Date");
    oxa::remoting::Writer encoded;
    EventStore::EncodedAnswer answer;
    EXPECT_EQ(store.QueryEncoded(refused, encoded, answer, error), static_cast<result_t>(0x80000046u));
    EXPECT_TRUE(encoded.Bytes().empty());
}

TEST_F(ReferenceTest, PagedAnswersEqualAPlainReadingWhileDatesAscend) {
    ASSERT_TRUE(store.Describe()["datesAscend"].asBool());
    CompareShapes();
}

TEST_F(ReferenceTest, PagedAnswersEqualAPlainReadingOnceADateGoesBack) {
    vul::Event late = MakeEvent(1, u"ODS", 13, kEnd - 15 * 86400);  // stored last, dated in the middle
    std::string error;
    ASSERT_TRUE(store.Store(late, error)) << error;
    all.push_back(late);
    ASSERT_FALSE(store.Describe()["datesAscend"].asBool());
    CompareShapes();
}

// The pages of every report walk an index by id: no sort, no read of the whole table.
TEST_F(ReferenceTest, ThePagesOfTheReportsNeedNoSort) {
    const std::int64_t from = kEnd - 20 * 86400, to = kEnd - 13 * 86400;
    for (bool dated : {false, true}) {
        for (int source = 0; source < 3; ++source) {
            vul::QueryFilter query = Newest(100);
            query.conditions.push_back(Condition(u"EventId", u"<", std::int64_t{2000}));
            if (dated) {
                query.conditions.push_back(Condition(u"Date", u">=", from));
                query.conditions.push_back(Condition(u"Date", u"<", to));
            }
            if (source == 0) query.conditions.push_back(Condition(u"TaskId", u"==", std::uint64_t{13}));
            if (source == 1) {
                query.conditions.push_back(Condition(u"TaskType", u"==", string16_t(u"ODS")));
                query.conditions.push_back(Condition(u"TaskType", u"==", string16_t(u"BootScan"), u"OR"));
            }
            if (source == 2) {
                query.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{1}));
                query.conditions.push_back(Condition(u"EventType", u"==", std::uint32_t{22}, u"OR"));
            }
            const std::string plan = store.QueryPlan(query);
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
            EXPECT_TRUE(plan.find("USING INDEX") != std::string::npos ||
                        plan.find("USING INTEGER PRIMARY KEY") != std::string::npos)
                << plan;
            if (source == 0) {
                EXPECT_NE(plan.find("events_by_task"), std::string::npos) << plan;
            }
        }
    }
}

TEST(EventFixture, CoversEverySourceWithAscendingDates) {
    EventFixtureOptions options;
    options.count = 2000;
    options.days = 10;
    options.end = 1700000000;
    options.seed = 7;
    EventFixture fixture(options), again(options);
    std::vector<std::uint64_t> taskIds;
    std::vector<std::u16string> taskTypes;
    bool audit = false;
    std::int64_t previous = 0;
    vul::Event event, repeat;
    std::uint64_t made = 0;
    while (fixture.Next(event)) {
        ASSERT_TRUE(again.Next(repeat));
        EXPECT_EQ(event.type, repeat.type);  // the same seed, the same stream
        EXPECT_GE(event.date, previous);
        previous = event.date;
        ++made;
        variant_t value;
        if (OXA_SUCCEEDED(event.GetAdditionalData(Field::TaskId, value))) {
            taskIds.push_back(*value.get_if<std::uint64_t>());
            event.GetAdditionalData(Field::TaskType, value);
            const string16_t& t = *value.get_if<string16_t>();
            taskTypes.emplace_back(t.data(), t.size());
        } else {
            audit = true;
        }
    }
    EXPECT_EQ(made, 2000u);
    EXPECT_EQ(previous, options.end);
    for (std::uint64_t id : {13, 11, 12, 14, 21, 15, 16, 17, 20, 1})
        EXPECT_NE(std::find(taskIds.begin(), taskIds.end(), id), taskIds.end()) << id;
    for (const char16_t* type :
         {u"ODS", u"BootScan", u"MemoryScan", u"ContainerScan", u"Update", u"Rollback", u"ODFIM"})
        EXPECT_NE(std::find(taskTypes.begin(), taskTypes.end(), std::u16string(type)), taskTypes.end());
    EXPECT_TRUE(audit);
}

Json::Value Parse(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, &errors)) << errors;
    return value;
}

TEST(EventsWorld, TheWorldFileStoresAndGeneratesAndResetStartsOver) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("world.json"), R"({"events": {
        "stored": [{"id": 5, "type": 22, "date": 1600000000}, {"type": 1, "date": 1600000001}],
        "generate": {"count": 40, "seed": 3, "days": 2}}})");
    ServiceOptions options;
    options.socketPath = dir.File("s.sock");
    options.worldFile = dir.File("world.json");
    options.controlChannel = false;
    StandinService service(options);
    std::string error;
    ASSERT_TRUE(service.Start(error)) << error;
    EventStore& store = service.GetWorld().Events();
    EXPECT_EQ(store.Count(), 42u);
    EXPECT_EQ(store.LastId(), 46);

    // Published events are stored first, with the next ids.
    Json::Value publish = Parse(R"({"cmd": "emit", "event": {"type": 1}, "count": 3})");
    Json::Value reply = service.Control(publish);
    ASSERT_TRUE(reply["ok"].asBool()) << reply.toStyledString();
    EXPECT_EQ(reply["lastId"].asInt64(), 49);
    // An id that does not grow is the next one instead; one that does is kept.
    reply = service.Control(Parse(R"({"cmd": "emit", "event": {"id": 10, "type": 1}})"));
    ASSERT_TRUE(reply["ok"].asBool());
    EXPECT_EQ(reply["lastId"].asInt64(), 50);
    reply = service.Control(Parse(R"({"cmd": "emit", "event": {"id": 70, "type": 1}})"));
    EXPECT_EQ(reply["lastId"].asInt64(), 70);
    EXPECT_EQ(store.Count(), 47u);

    reply = service.Control(Parse(R"({"cmd": "events-generate", "count": 100, "days": 1})"));
    ASSERT_TRUE(reply["ok"].asBool()) << reply.toStyledString();
    EXPECT_EQ(reply["stored"].asUInt(), 100u);
    EXPECT_EQ(service.Control(Parse(R"({"cmd": "events-status"})"))["events"]["count"].asUInt(), 147u);
    EXPECT_EQ(service.Control(Parse(R"({"cmd": "status"})"))["world"]["events"]["lastId"].asInt(), 170);
    for (const char* bad :
         {R"({"cmd": "events-generate", "count": -1})", R"({"cmd": "events-generate", "count": 1e12})",
          R"({"cmd": "events-generate", "days": "many"})"})
        EXPECT_FALSE(service.Control(Parse(bad))["ok"].asBool()) << bad;

    ASSERT_TRUE(service.Control(Parse(R"({"cmd": "reset"})"))["ok"].asBool());
    EXPECT_EQ(store.Count(), 42u);
    ASSERT_TRUE(service.Control(Parse(R"({"cmd": "events-clear"})"))["ok"].asBool());
    EXPECT_EQ(store.Count(), 0u);
    service.Stop();
}

TEST(EventsWorld, PartsThatCannotBeUsedAreRefused) {
    for (const char* events : {R"([])", R"({"kept": []})", R"({"stored": {}})", R"({"stored": [{"id": 1}]})",
                               R"({"stored": [{"id": 2, "type": 1}, {"id": 2, "type": 1}]})",
                               R"({"generate": {"count": "ten"}})", R"({"generate": []})"}) {
        Json::Value world = Parse(std::string(R"({"events": )") + events + "}");
        EventsWorld parsed;
        std::string error;
        EventStore store;
        ASSERT_TRUE(store.Open(error));
        const bool usable =
            ParseEventsWorld(world["events"], parsed, error) && ApplyEventsWorld(store, parsed, 0, error);
        EXPECT_FALSE(usable) << events;
        EXPECT_FALSE(error.empty()) << events;
    }
}

// Over the socket, as the program asks: a page, a refusal with its reason, and the journal.
TEST(EventsWorld, TheServiceAnswersQueriesOverItsSocket) {
    testing::TempDir dir;
    testing::WriteFile(dir.File("world.json"), R"({"events": {"generate": {"count": 500, "seed": 9, "days": 5}}})");
    testing::ServiceProcess service(dir, {"--world", dir.File("world.json")});
    ASSERT_TRUE(service.Running());
    testing::Client client(service.Socket());
    ASSERT_EQ(client.connectResult, 0);
    oxa::objptr_t<vul::IEventStorer> storer;
    ASSERT_EQ(client.locator->GetInterface(vul::iidEventStorer, 0, storer.Ref()), 0);

    vul::QueryFilter page = Newest(100);
    page.conditions.push_back(Condition(u"EventId", u"<", std::int64_t{400}));
    oxa::types::vector_t<vul::Event> events;
    std::optional<string16_t> errorText;
    ASSERT_EQ(storer->Query(page, events, errorText), 0);
    ASSERT_EQ(events.size(), 100u);
    EXPECT_EQ(events.front().id, 399);
    EXPECT_EQ(events.back().id, 300);
    EXPECT_FALSE(errorText);
    EXPECT_FALSE(events.front().additionalData.empty());

    vul::QueryFilter hostile = Newest(100);
    hostile.conditions.push_back(Condition(u"EventId", u"< 1; DROP TABLE events", std::int64_t{1}));
    events.clear();
    EXPECT_EQ(storer->Query(hostile, events, errorText), static_cast<result_t>(0x80000046u));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(errorText);
    EXPECT_NE(Utf16ToUtf8(*errorText).find("unknown relation"), std::string::npos);
    EXPECT_EQ(service.Control(Parse(R"({"cmd": "events-status"})"))["events"]["count"].asUInt(), 500u);

    const Json::Value journal = service.Control("journal")["journal"];
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0]["call"].asString(), "IEventStorer.Query");
    EXPECT_EQ(journal[0]["outs"]["count"].asUInt(), 100u);
    EXPECT_EQ(journal[0]["args"]["conditions"][0]["field"].asString(), "EventId");
    EXPECT_EQ(journal[1]["result"].asString(), "0x80000046");
}

}  // namespace
}  // namespace mivo::standin
