// The report query: the conditions each sequence of operations composes, the order and paging
// fields, and the query against an in-process storage (answers, refusals, no connection).
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/reports_manager/reports_actions.h"
#include "gui/reports_manager/tests/fake_event_storer.h"
#include "gui/reports_manager/tests/query_text.h"
#include "oxa/text.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::ReportsActions;

namespace {

// Fills just the id and the date, and derives the date from the id, so a higher id is also a later
// event: MakeEvent(4) is dated 1700000004. Ordering by either field therefore gives the same
// sequence.
vul::Event MakeEvent(std::int64_t id) {
  vul::Event event;
  event.id = id;
  event.date = 1700000000 + id;
  return event;
}

using Compose = std::function<void(ReportsActions&)>;

}  // namespace

// addColumn and QFETCH carry values through Qt's meta-type system, so the function type has to be
// declared to it. The macro specializes a Qt template and must stand at global scope, outside the
// unnamed namespace above.
Q_DECLARE_METATYPE(Compose)

class ReportsActionsTest : public QObject {
  Q_OBJECT

 private:
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeEventStorer> m_storer;

  // Needs m_remoteSl to exist already, so init creates and fills the map before it calls this.
  void Connect() { mivo_test::ConnectToMap(TestGuiApp::Instance().locator.get(), m_startupData, m_remoteSl); }

 private slots:
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_storer = mivo_test::FakeEventStorer::Create();
    m_remoteSl->Register<vul::IEventStorer>(m_storer.get());
    TestGuiApp::Instance().tracer->Clear();
    Connect();
  }
  // Runs after a failed test as well. The application object is shared by the tests, so the
  // connection is dropped here rather than left for the next one.
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void aNewQueryIsNewestFirstWithoutLimit() {
    const ReportsActions query;
    QVERIFY(query.conditions.empty());
    // The largest 32-bit value is what "no limit" looks like in the record.
    QCOMPARE(query.limit, 0xFFFFFFFFu);
    QCOMPARE(query.offset, 0u);
    QCOMPARE(query.reserved, 0u);
    QVERIFY(query.orderBy == oxa::types::string16_t(u"EventID DESC"));
  }

  // Clear puts back the empty conditions and the default order but leaves paging alone: the limit
  // stays 100 instead of returning to 0xFFFFFFFF.
  void clearKeepsLimitAndOffset() {
    ReportsActions query;
    query.SetLimitOffset(100, 0);
    query.AddTaskIDFilter(13);
    query.orderBy = oxa::types::string16_t(u"EventID ASC");
    query.Clear();
    QVERIFY(query.conditions.empty());
    QCOMPARE(query.limit, 100u);
    QCOMPARE(query.offset, 0u);
    QVERIFY(query.orderBy == oxa::types::string16_t(u"EventID DESC"));
  }

  // Each row pairs a sequence of calls with the conditions it must produce, in call order. The
  // last word of a text is the joiner: repeated task types, event types and task ids become
  // alternatives with OR, while event id and date bounds narrow the result with AND.
  void composesConditions_data() {
    QTest::addColumn<Compose>("compose");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("task types in a run") << Compose([](ReportsActions& q) {
      q.AddTaskTypeFilter(u"ODS");
      q.AddTaskTypeFilter(u"BootScan");
    }) << QStringList{"TaskType == ODS(15) AND", "TaskType == BootScan(15) OR"};
    // Two id bounds must both hold: below 500 and at least 400 leaves 400 to 499. Joined with OR
    // they would match every id.
    QTest::newRow("event id always AND") << Compose([](ReportsActions& q) {
      q.AddEventIDFilter(500, u"<");
      q.AddEventIDFilter(400, u">=");
    }) << QStringList{"EventId < 500(6) AND", "EventId >= 400(6) AND"};
    // The joiner depends on what came before: type 1 follows a condition on another field and gets
    // AND, type 89 follows an event type and gets OR.
    QTest::newRow("event type after task type is AND") << Compose([](ReportsActions& q) {
      q.AddTaskTypeFilter(u"ODS");
      q.AddEventTypeFilter(static_cast<vul::types::EventName::Type>(1));
      q.AddEventTypeFilter(static_cast<vul::types::EventName::Type>(89));
    }) << QStringList{"TaskType == ODS(15) AND", "EventType == 1(9) AND", "EventType == 89(9) OR"};
    // The range is half open: 100 to 199 match and 200 does not, so adjoining ranges share no
    // event.
    QTest::newRow("date range, both bounds") << Compose([](ReportsActions& q) { q.AddDateRangeFilter(100, 200); })
                                             << QStringList{"Date >= 100(6) AND", "Date < 200(6) AND"};
    QTest::newRow("date range, only to") << Compose([](ReportsActions& q) { q.AddDateRangeFilter(0, 200); })
                                         << QStringList{"Date < 200(6) AND"};
    QTest::newRow("date range, only from")
        << Compose([](ReportsActions& q) { q.AddDateRangeFilter(100, 0); }) << QStringList{"Date >= 100(6) AND"};
    // A bound of zero or less means no bound on that side, so neither call adds a condition.
    QTest::newRow("date range, none") << Compose([](ReportsActions& q) {
      q.AddDateRangeFilter(0, 0);
      q.AddDateRangeFilter(-5, -1);
    }) << QStringList{};
    QTest::newRow("a task report's batch") << Compose([](ReportsActions& q) {
      q.AddEventIDFilter(4242, u"<");
      q.AddDateRangeFilter(1000, 2000);
      q.AddTaskIDFilter(13);
    }) << QStringList{"EventId < 4242(6) AND", "Date >= 1000(6) AND", "Date < 2000(6) AND", "TaskId == 13(10) AND"};
    QTest::newRow("second task id joins the first") << Compose([](ReportsActions& q) {
      q.AddTaskIDFilter(1);
      q.AddTaskIDFilter(2);
    }) << QStringList{"TaskId == 1(10) AND", "TaskId == 2(10) OR"};
    // This value needs all 63 bits; a detour through a double would round it up to
    // 9223372036854775808.
    QTest::newRow("a large id keeps its bits")
        << Compose([](ReportsActions& q) { q.AddEventIDFilter(std::numeric_limits<std::int64_t>::max(), u"<"); })
        << QStringList{"EventId < 9223372036854775807(6) AND"};
  }
  // Qt Test pairs this with the _data function by name and runs it once per row, each time on a
  // fresh query.
  void composesConditions() {
    QFETCH(Compose, compose);
    QFETCH(QStringList, expected);
    ReportsActions query;
    compose(query);
    QCOMPARE(mivo_test::ConditionTexts(query), expected);
  }

  void setLimitOffsetStoresBoth() {
    ReportsActions query;
    query.SetLimitOffset(100, 7);
    QCOMPARE(query.limit, 100u);
    QCOMPARE(query.offset, 7u);
    // The expected text has no separator between the two parts, exactly as it is traced.
    QCOMPARE(CountLines("limit = 100offset = 7"), 1);
  }

  // Of the ids 1 to 5 the filter keeps 1 to 4; newest first with a limit of 2 gives 4, then 3.
  void queryHandsTheRecordToTheStorage() {
    for (int id = 1; id <= 5; ++id) m_storer->Store(MakeEvent(id));
    ReportsActions query;
    query.AddEventIDFilter(5, u"<");
    query.SetLimitOffset(2, 0);
    oxa::types::vector_t<vul::Event> events;
    query.Query(events);
    QCOMPARE(events.size(), std::size_t{2});
    QCOMPARE(events[0].id, std::int64_t{4});
    QCOMPARE(events[1].id, std::int64_t{3});
    const std::vector<vul::QueryFilter> seen = m_storer->Queries();
    QCOMPARE(seen.size(), std::size_t{1});
    QCOMPARE(seen[0].limit, 2u);
    QCOMPARE(seen[0].conditions.size(), std::size_t{1});
  }

  // A storage that fails after writing part of its answer: the caller sees no events at all.
  void aFailedQueryLeavesNothingBehind() {
    m_storer->answer = OXA_RESULT(0x80000046u);
    // Two events are handed out along with the error, so an empty result shows that Query
    // discarded them, not that none arrived.
    m_storer->partialAnswer = {MakeEvent(9), MakeEvent(8)};
    ReportsActions query;
    oxa::types::vector_t<vul::Event> events;
    query.Query(events);
    QVERIFY(events.empty());
    // The path and the number are part of the expected text, so a change to either in the traced
    // line fails this test.
    QCOMPARE(CountLines("gui/reports_manager/reports_actions(127)"), 1);
    QCOMPARE(CountLines(" cannot read events from product"), 1);
  }

  void withoutTheStorageInterfaceTheQueryIsTraced() {
    // The connection stays up and just the interface is gone, which separates this case from the
    // one without a connection.
    m_remoteSl->Unregister(vul::iidEventStorer);
    ReportsActions query;
    oxa::types::vector_t<vul::Event> events;
    query.Query(events);
    QVERIFY(events.empty());
    QCOMPARE(CountLines("gui/reports_manager/reports_actions(124)"), 1);
    QCOMPARE(CountLines("Cannot get IEventStorer"), 1);
  }

  void withoutAConnectionTheQueryReturnsNothing() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    ReportsActions query;
    oxa::types::vector_t<vul::Event> events;
    query.Query(events);
    QVERIFY(events.empty());
    QCOMPARE(m_storer->calls.load(), 0);
    QCOMPARE(CountLines("No connection to product"), 1);
  }
};

MIVO_GUI_TEST_MAIN(ReportsActionsTest)
#include "reports_actions_qtest.moc"
