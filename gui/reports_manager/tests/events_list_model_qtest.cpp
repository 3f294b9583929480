// The event list model against an in-process event storage and subscriber. Most cases drive the
// loading by hand: the model's requests are taken from its loadBatch signal and answered on the
// test's thread by a loader of the test's own, so every step is seen in order. One case runs the
// model's own loader thread and live events from another thread.
#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/reports_manager/background_event_loader.h"
#include "gui/reports_manager/events_list_model.h"
#include "gui/reports_manager/lru_cache.h"
#include "gui/reports_manager/tests/fake_event_storer.h"
#include "gui/reports_manager/tests/query_text.h"
#include "oxa/text.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::DetailedEventInfo;
using vul::gui::EventsListModel;
using vul::gui::QEventList;
using vul::gui::QReportsActions;
using Field = vul::types::AdditionalName;

namespace {

// Events of "now": every period that holds the present holds them.
vul::Event MakeEvent(std::int64_t id, std::uint64_t taskId = 13, int type = 6) {
  // A value-initialised event given just an id, a type, a date and a TaskId field. The defaults,
  // task 13 and type 6, fit source 1, which selects by task 13 alone.
  vul::Event event;
  event.id = id;
  event.type = static_cast<vul::types::EventName::Type>(type);
  // Whole seconds, one second back: the model's date filter is "Date < end", so an event dated
  // exactly at the end of a range would fall outside it.
  event.date = oxa::datetime::GetSystemTime() / oxa::datetime::ticksPerSecond - 1;
  event.additionalData.push_back(vul::AdditionalField{Field::TaskId, oxa::types::variant_t(taskId)});
  return event;
}

// Takes the event by value, so the caller's copy is unchanged unless the result is assigned back.
// The name is appended after the TaskId field, which stays in place for the task check.
vul::Event WithFile(vul::Event event, const char16_t* file) {
  event.additionalData.push_back(
      vul::AdditionalField{Field::FileName, oxa::types::variant_t(oxa::types::string16_t(file))});
  return event;
}

std::string Text(const oxa::types::string16_t& text) { return oxa::text::Utf16ToUtf8(text); }

// The model with its requests held back: the test answers them.
struct Harness {
  // Order matters here: the disconnect drops every receiver of loadBatch, so the spy has to be
  // connected after it. Connected earlier, the spy would be cut off as well and record no
  // requests.
  Harness() : model(std::make_unique<EventsListModel>()) {
    QObject::disconnect(model.get(), &EventsListModel::loadBatch, nullptr, nullptr);
    requests = std::make_unique<QSignalSpy>(model.get(), &EventsListModel::loadBatch);
    // The tester listens to the model's signals and checks the rules of QAbstractItemModel at each
    // change, so a wrong row insertion or reset fails the running case without an explicit check
    // there.
    tester =
        std::make_unique<QAbstractItemModelTester>(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // With a direct connection batchLoaded runs inside the loader's finished signal, on the
    // calling thread. A case can therefore check the model right after Answer, without running an
    // event loop.
    QObject::connect(&loader, &vul::gui::BackgroundEventLoader::finished, model.get(), &EventsListModel::batchLoaded,
                     Qt::DirectConnection);
  }

  // Requests count from 0 in the order the model emitted them, and remain in the spy after they
  // are answered, so a case can answer an old one late or read its query again.
  QVariant Request(int n) const { return requests->at(n).at(0); }
  // Needs at least one recorded request; with none, the index would be -1.
  QVariant LastRequest() const { return Request(requests->count() - 1); }
  QReportsActions Actions(int n) const { return Request(n).value<QReportsActions>(); }
  // The request answered by the storage, as the model's loader would.
  void Answer(const QVariant& request) { loader.loadBatch(request); }
  // Goes through the loader and so through the fake storage: the case has to store its events
  // first. AnswerWith needs no stored events.
  void AnswerLast() { Answer(LastRequest()); }
  // The request answered with these events.
  void AnswerWith(const QVariant& request, const std::vector<vul::Event>& events) {
    // The result carries the request's own generation and sequence, by which the model tells a
    // current answer from an outdated one. Answering a request made before a change of source thus
    // gives a stale result.
    const QReportsActions actions = request.value<QReportsActions>();
    QEventList result;
    result.events = std::make_shared<oxa::types::vector_t<vul::Event>>();
    for (const vul::Event& e : events) result.events->push_back(e);
    result.generation = actions.generation;
    result.sequence = actions.sequence;
    // The slot is called directly, past the loader, so the events reach the model exactly as
    // listed, whatever the request's query would have selected.
    model->batchLoaded(QVariant::fromValue(result));
  }

  // Reads the stored rows rather than data(), so listing the ids does not go through the event
  // role that Info uses.
  std::vector<std::int64_t> Ids() const {
    std::vector<std::int64_t> ids;
    for (int row = 0; row < model->rowCount(); ++row) ids.push_back(model->Rows().At(row).id);
    return ids;
  }
  // Goes the way a view does, through data() with the event role, which also puts the row's
  // details in the detail cache. If data() returns an invalid variant, the result is a
  // default-constructed DetailedEventInfo.
  DetailedEventInfo Info(int row) const {
    return model->data(model->index(row), EventsListModel::event).value<DetailedEventInfo>();
  }

  // Declared first so that it is destroyed last: the spy, the tester and the loader's connection
  // all refer to it.
  std::unique_ptr<EventsListModel> model;
  std::unique_ptr<QSignalSpy> requests;
  std::unique_ptr<QAbstractItemModelTester> tester;
  vul::gui::BackgroundEventLoader loader;
};

// Ids run downwards from newest, in the order a "EventID DESC" query returns them: Batch(500, 100)
// holds 500 to 401, and 401 is where the next request has to continue.
std::vector<vul::Event> Batch(std::int64_t newest, int count, std::uint64_t taskId = 13) {
  std::vector<vul::Event> events;
  for (int i = 0; i < count; ++i) events.push_back(MakeEvent(newest - i, taskId));
  return events;
}

// Equal neighbours fail too, so one pass proves both newest-first order and the absence of
// duplicates. Lists of no or one id pass.
bool StrictlyDecreasing(const std::vector<std::int64_t>& ids) {
  for (std::size_t i = 1; i < ids.size(); ++i)
    if (ids[i] >= ids[i - 1]) return false;
  return true;
}

}  // namespace

// Each case runs between init and cleanup, which give it a fresh storage and subscriber on the one
// shared TestGuiApp. Cases build their model themselves, mostly inside a Harness, then compare its
// rows, its requests and the lines it traced. Models are locals, so they are gone before cleanup
// takes the connection away.
class EventsListModelTest : public QObject {
  Q_OBJECT

 private:
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeEventStorer> m_storer;
  oxa::objptr_t<mivo_test::FakeEventSubscriber> m_subscriber;

  // Both ends are included, and the oldest event is stored first.
  void StoreBatch(std::int64_t from, std::int64_t to, std::uint64_t taskId = 13) {
    for (std::int64_t id = from; id <= to; ++id) m_storer->Store(MakeEvent(id, taskId));
  }

 private slots:
  // QtTest calls this before each case and before each data row of a case, so neither stored
  // events nor recorded queries carry over from one to the next.
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_storer = mivo_test::FakeEventStorer::Create();
    m_subscriber = mivo_test::FakeEventSubscriber::Create();
    m_remoteSl->Register<vul::IEventStorer>(m_storer.get());
    m_remoteSl->Register<vul::IEventSubscriber>(m_subscriber.get());
    // Has to come before a case builds its model: the constructor already queries the storage for
    // the oldest event and registers its receiver with the subscriber.
    mivo_test::ConnectToMap(TestGuiApp::Instance().locator.get(), m_startupData, m_remoteSl);
    // The tracer is shared by all cases. Clearing it last leaves out what connecting traced, so
    // CountLines counts from the start of the case.
    TestGuiApp::Instance().tracer->Clear();
  }
  // QtTest runs this after a failed case as well, so a failure does not leave the shared
  // application connected to that case's fakes.
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void aNewModelShowsTodayWithoutLoading() {
    Harness h;
    QCOMPARE(h.model->CurrentPeriod(), EventsListModel::Day);
    QVERIFY(h.model->period().startsWith("reports-day, from"));
    QVERIFY(!h.model->canBePeriodIncreased());
    QVERIFY(!h.model->canBePeriodDecreased());  // nothing stored: the oldest event is "now"
    QVERIFY(h.model->hasMoreData());
    QVERIFY(!h.model->isDataLoading());
    // A period alone starts no load; the first request comes with the choice of a source.
    QCOMPARE(h.requests->count(), 0);
    QCOMPARE(h.model->rowCount(), 0);
    QCOMPARE(h.model->columns()->stringList(), (QStringList{"", "reports-Date", "reports-Type", "reports-Initiator",
                                                            "reports-Details", "reports-Description"}));
    QVERIFY(h.model->eventModel());
    // The oldest event was asked for once, oldest first, one event.
    const std::vector<vul::QueryFilter> queries = m_storer->Queries();
    QCOMPARE(queries.size(), std::size_t{1});
    QCOMPARE(queries[0].limit, 1u);
    QVERIFY(queries[0].conditions.empty());
    QVERIFY(queries[0].orderBy == oxa::types::string16_t(u"EventID ASC"));
    QCOMPARE(m_subscriber->ReceiverName(), std::string("EventsListModel"));
    // InvalidPeriod is named like the entire period.
    QCOMPARE(h.model->getPeriodName(EventsListModel::InvalidPeriod), QString("reports-Entire period"));
  }

  void anOldEventAllowsMovingBack() {
    vul::Event old = MakeEvent(1);
    // Event dates are in seconds, so this is three days back: before the start of today at
    // whatever hour the test runs.
    old.date -= 3 * 86400;
    m_storer->Store(old);
    Harness h;
    QVERIFY(h.model->canBePeriodDecreased());
    // The stored date is in seconds while the model reports system ticks, hence the conversion.
    QCOMPARE(h.model->OldestEventTime(), oxa::datetime::FromPosixTime(old.date, 0));
  }

  // One row per source number. A source selects by one task id, by a list of task types or, for
  // source 0, by 38 event types; 0 or an empty list marks the selections it does not use.
  void sources_data() {
    QTest::addColumn<qulonglong>("source");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qulonglong>("taskId");
    QTest::addColumn<QStringList>("taskTypes");
    QTest::addColumn<int>("eventTypes");
    const QStringList none;
    QTest::newRow("0 system audit") << 0ull << "reports-System audit" << 0ull << none << 38;
    QTest::newRow("1") << 1ull << "reports-Anti-Varlok" << 13ull << none << 0;
    QTest::newRow("2") << 2ull << "reports-File Integrity Monitoring" << 11ull << none << 0;
    QTest::newRow("3") << 3ull << "reports-Firewall Management" << 12ull << none << 0;
    QTest::newRow("4") << 4ull << "reports-Web Threat Protection" << 14ull << none << 0;
    QTest::newRow("5") << 5ull << "reports-Application Control" << 21ull << none << 0;
    QTest::newRow("6") << 6ull << "reports-Device Control" << 15ull << none << 0;
    QTest::newRow("7") << 7ull << "reports-Removable drives scan" << 16ull << none << 0;
    QTest::newRow("8") << 8ull << "reports-Network Threat Protection" << 17ull << none << 0;
    QTest::newRow("9") << 9ull << "reports-Behavior Detection" << 20ull << none << 0;
    QTest::newRow("10") << 10ull << "reports-File Anti-Virus" << 1ull << none << 0;
    QTest::newRow("11") << 11ull << "reports-Scan tasks" << 0ull
                        << QStringList{"ODS", "BootScan", "MemoryScan", "ContainerScan"} << 0;
    QTest::newRow("12") << 12ull << "reports-Update" << 0ull << QStringList{"Update", "Rollback"} << 0;
    QTest::newRow("13") << 13ull << "reports-Integrity check" << 0ull << QStringList{"ODFIM"} << 0;
  }
  void sources() {
    QFETCH(qulonglong, source);
    QFETCH(QString, title);
    QFETCH(qulonglong, taskId);
    QFETCH(QStringList, taskTypes);
    QFETCH(int, eventTypes);
    Harness h;
    // A new model has no source, so even source 0 counts as a change and starts a load. The
    // request is left unanswered, which is why the model still reports loading at the end.
    h.model->setEventSource(source);
    QCOMPARE(h.model->title(), title);
    QCOMPARE(h.model->SelectedTaskId(), taskId);
    QStringList types;
    for (const auto& t : h.model->SelectedTaskTypes()) types << QString::fromStdString(Text(t));
    QCOMPARE(types, taskTypes);
    QCOMPARE(static_cast<int>(h.model->SelectedEventTypes().size()), eventTypes);
    QCOMPARE(h.requests->count(), 1);
    QVERIFY(h.model->isDataLoading());
  }

  void theSystemAuditTypesInTheirOrder() {
    Harness h;
    h.model->setEventSource(0);
    const std::vector<std::uint32_t>& types = h.model->SelectedEventTypes();
    QCOMPARE(types.front(), 0u);
    QCOMPARE(types.back(), 89u);
    QCOMPARE(types, vul::gui::SystemAuditEventTypes);
    const QStringList conditions = mivo_test::ConditionTexts(*h.Actions(0).query);
    // The default period is a day, so two date conditions come before the 38 types and the first
    // type stands at index 2.
    QCOMPARE(conditions.size(), 2 + 38);
    // The first condition of a group is joined with AND and the others with OR, so the types are
    // alternatives to each other but together narrow the date range.
    QCOMPARE(conditions[2], QString("EventType == 0(9) AND"));
    QCOMPARE(conditions[3], QString("EventType == 1(9) OR"));
    QCOMPARE(conditions.last(), QString("EventType == 89(9) OR"));
  }

  void unknownSourcesChangeNothing() {
    Harness h;
    // A valid source first, so there is a title and a request to compare with. The spy is created
    // after it, so the reset of this change is not counted.
    h.model->setEventSource(11);
    QSignalSpy resets(h.model.get(), &QAbstractItemModel::modelReset);
    // Source 13 is the last known one, so 14 is the first number past the end; -1 becomes the
    // largest 64-bit value. The single request counted below is the one made for source 11.
    for (qulonglong source : {static_cast<qulonglong>(-1), 14ull, 0xFFFFFFFFull}) h.model->setEventSource(source);
    QCOMPARE(h.model->title(), QString("reports-Scan tasks"));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(h.requests->count(), 1);
  }

  void queriesOfALoad() {
    Harness h;
    h.model->setEventSource(11);
    // The first load has no id condition: it starts at the newest event and takes at most 100.
    const QReportsActions first = h.Actions(0);
    QCOMPARE(first.query->limit, 100u);
    QCOMPARE(first.query->offset, 0u);
    QVERIFY(first.query->orderBy == oxa::types::string16_t(u"EventID DESC"));
    // The model keeps its range in system ticks and the query compares seconds. The start is
    // included and the end is not, so neighbouring periods share no event.
    const QString from = QString::number(h.model->RangeStart() / oxa::datetime::ticksPerSecond);
    const QString to = QString::number(h.model->RangeEnd() / oxa::datetime::ticksPerSecond);
    QCOMPARE(mivo_test::ConditionTexts(*first.query),
             (QStringList{"Date >= " + from + "(6) AND", "Date < " + to + "(6) AND", "TaskType == ODS(15) AND",
                          "TaskType == BootScan(15) OR", "TaskType == MemoryScan(15) OR",
                          "TaskType == ContainerScan(15) OR"}));
    h.AnswerWith(h.Request(0), Batch(500, 100));
    h.model->needMoreData();
    QCOMPARE(h.requests->count(), 2);
    // The batch held 500 to 401, so the next one asks for ids below 401. Continuing by id rather
    // than by offset keeps the place right when newer events are stored meanwhile.
    QCOMPARE(mivo_test::ConditionTexts(*h.Actions(1).query).first(), QString("EventId < 401(6) AND"));

    // The entire period asks without dates.
    h.model->changePeriod(0, EventsListModel::All);
    QVERIFY(!h.model->RangeActive());
    QVERIFY(!h.model->canBePeriodIncreased());
    QVERIFY(!h.model->canBePeriodDecreased());
    QCOMPARE(h.model->period(), QString("reports-Entire period"));
    // The id condition is gone as well as the dates: a change of period starts again from the
    // newest event.
    QCOMPARE(mivo_test::ConditionTexts(*h.Actions(2).query).first(), QString("TaskType == ODS(15) AND"));
    // Each change of period raises the generation, which makes answers to requests from before it
    // recognisable as outdated.
    QVERIFY(h.Actions(2).generation > h.Actions(1).generation);
  }

  void batchesUntilTheEnd() {
    // Exactly one full batch, so the first answer cannot show that the storage is exhausted and a
    // second request is needed to find out.
    StoreBatch(1, 100);
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    // Created after the source is set, so it counts only the change made by the loading itself.
    QSignalSpy more(h.model.get(), &EventsListModel::hasMoreDataChanged);
    h.AnswerLast();
    QCOMPARE(h.model->rowCount(), 100);
    QVERIFY(h.model->hasMoreData());
    QVERIFY(!h.model->isDataLoading());
    h.model->needMoreData();
    h.AnswerLast();
    // The empty answer ends the loading; the full batch before it left hasMoreData on.
    QVERIFY(!h.model->hasMoreData());
    QCOMPARE(more.count(), 1);
    QCOMPARE(CountLines("Got empty batch, no more events expected"), 1);
    h.model->needMoreData();
    QCOMPARE(h.requests->count(), 2);  // nothing more is asked
    QVERIFY(StrictlyDecreasing(h.Ids()));
    QCOMPARE(h.Ids().front(), std::int64_t{100});
  }

  // A front list of 3 live events, then lists of 100 and 37.
  void rowArithmeticOverListsOfDifferentSizes() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    h.AnswerWith(h.LastRequest(), Batch(1000, 100));
    h.model->needMoreData();
    h.AnswerWith(h.LastRequest(), Batch(900, 37));
    // The first batch is in, so these go straight to the front, each above the one before: 1003,
    // 1002, 1001.
    for (std::int64_t id : {1001, 1002, 1003}) h.model->processReceivedEvent(MakeEvent(id));
    QCOMPARE(h.model->Rows().ListCount(), std::size_t{3});
    // 3 + 100 + 37 = 140. The live list covers rows 0 to 2, the first batch 3 to 102 and the
    // second 103 to 139, so the rows checked below are the edges of the lists.
    QCOMPARE(h.model->rowCount(), 140);
    QCOMPARE(h.model->GetEventAt(0).id, std::int64_t{1003});
    QCOMPARE(h.model->GetEventAt(3).id, std::int64_t{1000});
    QCOMPARE(h.model->GetEventAt(103).id, std::int64_t{900});
    // Last row: 139 - 103 = 36 places into the third list, and 900 - 36 = 864.
    QCOMPARE(h.model->GetEventAt(139).id, std::int64_t{864});
    // One past the last row and one before the first: both throw std::out_of_range rather than
    // reading from a neighbouring list.
    for (int row : {140, -1}) {
      QString error;
      try {
        h.model->GetEventAt(row);
      } catch (const std::out_of_range& e) {
        error = e.what();
      }
      QCOMPARE(error, QString("Invalid eventID - it is out of range"));
    }
    vul::gui::EventModel::EventDescriptionType out;
    // Unlike GetEventAt, this reports a bad row by its return value and leaves the output as it
    // was, here with id 0.
    QVERIFY(!h.model->GetEventByIdx(140, out));
    QCOMPARE(out.first.id, std::int64_t{0});
    QVERIFY(!h.model->data(h.model->index(140), EventsListModel::event).isValid());
    // Row 103 is the first of the third list; both the event and the details built from it have to
    // belong to that row.
    QVERIFY(h.model->GetEventByIdx(103, out));
    QCOMPARE(out.second.eventId, qulonglong{900});
  }

  // More than 100 live events held back during the first batch, then more live events and more
  // batches: every row stays reachable, newest first.
  void manyHeldBackEventsStayReachable() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    // The source's first request is still unanswered, so these 150 events wait as pending instead
    // of becoming rows.
    for (std::int64_t id = 1001; id <= 1150; ++id) h.model->processReceivedEvent(MakeEvent(id));
    QCOMPARE(h.model->PendingCount(), std::size_t{150});
    h.AnswerWith(h.LastRequest(), Batch(1000, 100));
    // The batch's 100 rows plus the 150 pending ones, which go above it because their ids are
    // higher.
    QCOMPARE(h.model->rowCount(), 250);
    for (std::int64_t id = 1151; id <= 1160; ++id) h.model->processReceivedEvent(MakeEvent(id));
    h.model->needMoreData();
    h.AnswerWith(h.LastRequest(), Batch(900, 100));
    // 250 + 10 live + 100 older = 360, with ids from 1160 down to 801 and no gap.
    QCOMPARE(h.model->rowCount(), 360);
    const std::vector<std::int64_t> ids = h.Ids();
    QVERIFY(StrictlyDecreasing(ids));
    QCOMPARE(ids.front(), std::int64_t{1160});
    QCOMPARE(ids.back(), std::int64_t{801});
    // Compares what data() returns with the stored row, for each row, so a wrong step from one
    // list to the next shows up wherever it happens.
    for (int row = 0; row < h.model->rowCount(); ++row)
      QCOMPARE(h.Info(row).eventId, static_cast<qulonglong>(ids[row]));
  }

  void heldBackEventsGoOnTopOnce() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    // The batch below holds 100 to 1, so 99 arrives both ways and must be shown once, while 101
    // and 102 are newer than the whole batch.
    for (std::int64_t id : {99, 101, 102}) h.model->processReceivedEvent(MakeEvent(id));
    h.model->processReceivedEvent(MakeEvent(103, 7));  // another task: not in this report
    h.AnswerWith(h.LastRequest(), Batch(100, 100));
    QCOMPARE(h.Ids()[0], std::int64_t{102});
    QCOMPARE(h.Ids()[1], std::int64_t{101});
    QCOMPARE(h.Ids()[2], std::int64_t{100});
    // 100 rows of the batch plus 101 and 102. The pending copy of 99 is dropped and nothing stays
    // pending.
    QCOMPARE(h.model->rowCount(), 102);
    QCOMPARE(h.model->PendingCount(), std::size_t{0});
    QCOMPARE(CountLines("Adding 2 pending events."), 1);
  }

  // The service stores an event before it sends it: a batch read in between holds it already.
  void aLiveEventThatCameWithABatchIsNotAddedAgain() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    h.AnswerWith(h.LastRequest(), Batch(105, 100));
    // The batch holds 105 to 6: 105 and 104 are refused as already listed, and 106 becomes the one
    // new row.
    for (std::int64_t id : {105, 104, 106}) h.model->processReceivedEvent(MakeEvent(id));
    QCOMPARE(h.model->rowCount(), 101);
    QCOMPARE(h.Ids()[0], std::int64_t{106});
    QCOMPARE(h.Ids()[1], std::int64_t{105});
    QCOMPARE(CountLines("Event received, but it is in the list already"), 2);
  }

  void withoutASourceLiveEventsAreNotKept() {
    Harness h;
    // With no source there is no report they could belong to, so they are neither shown nor held
    // back for a later load.
    for (std::int64_t id = 1; id <= 1000; ++id) h.model->processReceivedEvent(MakeEvent(id));
    QCOMPARE(h.model->PendingCount(), std::size_t{0});
    QCOMPARE(h.model->rowCount(), 0);
  }

  void liveEventsOfATaskReport() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);  // task 13
    h.AnswerWith(h.LastRequest(), Batch(100, 5));
    h.model->processReceivedEvent(MakeEvent(200, 13));
    QCOMPARE(h.Ids()[0], std::int64_t{200});
    h.model->processReceivedEvent(MakeEvent(201, 1));
    QCOMPARE(CountLines("Event received, won`t accepted"), 1);
    // Without a TaskId field the event's task cannot be compared. The model catches the resulting
    // exception, traces it and adds no row, so one malformed event does not break the delivery of
    // others.
    vul::Event bare = MakeEvent(202);
    bare.additionalData.clear();
    h.model->processReceivedEvent(bare);
    QCOMPARE(CountLines(": unknown exception is catched"), 1);
    // The 5 rows of the batch and event 200; 201 and 202 were turned away.
    QCOMPARE(h.model->rowCount(), 6);
  }

  void liveEventsByTaskTypeAndEventType() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(12);  // "Update", "Rollback"
    // An empty answer still ends the first load, so the live events after it go directly to the
    // rows.
    h.AnswerWith(h.LastRequest(), {});
    vul::Event update = MakeEvent(10);
    update.additionalData.push_back(
        vul::AdditionalField{Field::TaskType, oxa::types::variant_t(oxa::types::string16_t(u"Rollback"))});
    vul::Event scan = MakeEvent(11);
    // The task type is given as an 8-bit string here and a 16-bit one above. ODS is not among this
    // source's types, so only event 10 is shown.
    scan.additionalData.push_back(
        vul::AdditionalField{Field::TaskType, oxa::types::variant_t(oxa::types::string8_t("ODS"))});
    h.model->processReceivedEvent(update);
    h.model->processReceivedEvent(scan);
    QCOMPARE(h.Ids(), (std::vector<std::int64_t>{10}));

    h.model->setEventSource(0);
    h.AnswerWith(h.LastRequest(), {});
    // Source 0 selects by event type, so task 0 does not matter here. Changing the source also
    // dropped event 10, which leaves 20 as the only id.
    h.model->processReceivedEvent(MakeEvent(20, 0, vul::types::EventName::ApplicationStarted));
    h.model->processReceivedEvent(MakeEvent(21, 0, vul::types::EventName::ThreatDetected));
    QCOMPARE(h.Ids(), (std::vector<std::int64_t>{20}));
  }

  void aPastPeriodTakesNoLiveEvents() {
    Harness h;
    h.model->setEventSource(1);
    // One day back. The live event below is dated a second ago, past the end of that range, so it
    // is refused although its task matches.
    h.model->changePeriod(-1, EventsListModel::Day);
    h.AnswerWith(h.LastRequest(), {});
    h.model->processReceivedEvent(MakeEvent(5));
    QCOMPARE(h.model->rowCount(), 0);
    QCOMPARE(CountLines("Event received, won`t accepted"), 1);
    QVERIFY(h.model->canBePeriodIncreased());
  }

  void aFullFrontListStartsANewOne() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    h.AnswerWith(h.LastRequest(), {});
    // A front list takes 100 events. Event 1 opens the first list, the next 99 join it and event
    // 101 opens a second, hence 2 new lists and 99 additions.
    for (std::int64_t id = 1; id <= 101; ++id) h.model->processReceivedEvent(MakeEvent(id));
    QCOMPARE(h.model->Rows().ListCount(), std::size_t{2});
    QCOMPARE(CountLines("Adding new event list to the front"), 2);
    QCOMPARE(CountLines("Adding new event to existing event list"), 99);
    QVERIFY(StrictlyDecreasing(h.Ids()));
  }

  // A change of source while a batch is outstanding: its late result changes nothing.
  void aStaleResultChangesNothing() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    // Taken before the source changes again; this request belongs to an earlier generation than
    // the next one.
    const QVariant stale = h.LastRequest();
    h.model->setEventSource(2);
    const QVariant current = h.LastRequest();
    // Watches that the outdated answer does not switch the loading flag off, even briefly, while
    // the current request is still outstanding.
    QSignalSpy loading(h.model.get(), &EventsListModel::isDataLoadingChanged);
    h.AnswerWith(stale, Batch(100, 100));
    QCOMPARE(CountLines("Ignoring result of previous batch"), 1);
    QCOMPARE(h.model->rowCount(), 0);
    QVERIFY(h.model->isDataLoading());
    QCOMPARE(loading.count(), 0);
    // The same ids as the stale batch but for task 11. The ignored batch must leave no trace by
    // which these would be taken for duplicates.
    h.AnswerWith(current, Batch(100, 100, 11));
    QCOMPARE(h.model->rowCount(), 100);
    QVERIFY(!h.model->isDataLoading());
  }

  // The page asks for more while the first batch is still outstanding (or after a stale result):
  // both requests continue from the same place and only one of them counts.
  void noEventIsShownTwice() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    h.model->setEventSource(2);
    h.AnswerWith(h.Request(0), Batch(100, 100, 13));  // stale
    h.model->needMoreData();
    // One request for each of the two sources and one for needMoreData, which is sent although the
    // second is still unanswered.
    QCOMPARE(h.requests->count(), 3);
    h.AnswerWith(h.Request(1), Batch(100, 100, 11));
    // Requests 1 and 2 both start at the newest event, so this answer repeats the one before it
    // and must add no rows.
    h.AnswerWith(h.Request(2), Batch(100, 100, 11));
    QCOMPARE(h.model->rowCount(), 100);
    const std::vector<std::int64_t> ids = h.Ids();
    QCOMPARE(std::set<std::int64_t>(ids.begin(), ids.end()).size(), ids.size());
    QVERIFY(!h.model->isDataLoading());
    h.model->needMoreData();
    // The repeated answer did not move the position: the lowest id shown is 1, so the next load
    // asks below it.
    QCOMPARE(mivo_test::ConditionTexts(*h.Actions(3).query).first(), QString("EventId < 1(6) AND"));
  }

  void searchReloadsOncePerChange() {
    Harness h;
    h.model->setEventSource(1);
    QSignalSpy changed(h.model.get(), &EventsListModel::searchStringChanged);
    h.model->setSearchString("Error");
    // The search text is kept in lower case, so this equals the current one: no signal, no reload.
    // The two requests come from the source and from the first search.
    h.model->setSearchString("error");
    QCOMPARE(h.model->searchString(), QString("error"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(h.requests->count(), 2);
    QCOMPARE(CountLines("Search string changed."), 1);
  }

  // 7 of 100 events match: 7 rows, more expected, and the next batch continues after the 100th.
  void searchFiltersBatches() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    h.model->setSearchString("SECRET");
    std::vector<vul::Event> batch = Batch(1000, 100);
    // The indexes give ids 1000, 990 and so on down to 940. The file name is in lower case and the
    // search text in capitals, so the match also has to ignore case.
    for (int i : {0, 10, 20, 30, 40, 50, 60}) batch[i] = WithFile(batch[i], u"/home/alice/secret.txt");
    h.AnswerWith(h.LastRequest(), batch);
    QCOMPARE(h.model->rowCount(), 7);
    QVERIFY(h.model->hasMoreData());
    // Already cached though the case has not asked data() for it: matching the text needs the
    // event's details, and they are kept for display.
    QVERIFY(h.model->DetailCacheHolds(1000));
    h.model->needMoreData();
    // Continues below 901, the last event read, not below 940, the last match. Otherwise events
    // 939 to 901 would be read again.
    QCOMPARE(mivo_test::ConditionTexts(*h.Actions(h.requests->count() - 1).query).first(),
             QString("EventId < 901(6) AND"));
    h.AnswerWith(h.LastRequest(), Batch(900, 100));
    QCOMPARE(CountLines("Skipping all event batch filtered by search string: secret"), 1);
    QCOMPARE(h.model->rowCount(), 7);
    // A batch without a match adds no list, since an empty one would upset the row arithmetic for
    // nothing; the position still moves on.
    QCOMPARE(h.model->Rows().ListCount(), std::size_t{1});
    QCOMPARE(h.Info(0).description, QString("/home/alice/secret.txt"));

    vul::Event live = WithFile(MakeEvent(2000), u"/tmp/secret");
    // Live events pass the same filter: 2000 has the text in its file name, 2001 has no file and
    // stays out.
    h.model->processReceivedEvent(live);
    h.model->processReceivedEvent(MakeEvent(2001));
    QCOMPARE(h.Ids().front(), std::int64_t{2000});
  }

  void theDetailCacheKeeps8192() {
    vul::gui::LruCache<int, int> cache(3);
    cache.Insert(1, 1);
    cache.Insert(2, 2);
    cache.Insert(3, 3);
    QVERIFY(cache.Find(1));  // 1 is now the most recent
    // The cache holds 3. After the lookup of 1, entry 2 is the least recently used and makes room
    // for 4.
    cache.Insert(4, 4);
    QVERIFY(!cache.Contains(2));
    QVERIFY(cache.Contains(1));
    cache.Insert(3, 30);  // present: replaced, nothing evicted
    QCOMPARE(cache.Size(), std::size_t{3});
    QCOMPARE(*cache.Find(3), 30);

    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    // From here on the case alone reads the model, so the order in which details enter the cache
    // is exactly that of the Info calls.
    h.tester.reset();
    std::int64_t newest = 9000;
    h.AnswerWith(h.LastRequest(), Batch(newest, 100));
    // Ends at 8200 rows after 82 batches, the lowest id being 801, so there is at least one row
    // more than the cache can hold.
    while (h.model->rowCount() < 8193) {
      newest -= 100;
      h.model->needMoreData();
      h.AnswerWith(h.LastRequest(), Batch(newest, 100));
    }
    for (int row = 0; row < 8192; ++row) h.Info(row);
    QCOMPARE(h.model->DetailCacheSize(), std::size_t{8192});
    h.Info(0);  // row 0 becomes the most recent
    // Row 8192 is one entry too many. Row 0 was just used again, so row 1 is the oldest and is
    // evicted. Evicting by insertion order would drop row 0 instead.
    h.Info(8192);
    QCOMPARE(h.model->DetailCacheSize(), std::size_t{8192});
    QVERIFY(h.model->DetailCacheHolds(h.model->Rows().At(0).id));
    QVERIFY(!h.model->DetailCacheHolds(h.model->Rows().At(1).id));
    QVERIFY(h.model->DetailCacheHolds(h.model->Rows().At(8192).id));
  }

  void dataOfOtherRolesAndRows() {
    Harness h;
    h.model->changePeriod(0, EventsListModel::All);
    h.model->setEventSource(1);
    vul::Event odd = MakeEvent(5);
    odd.date = std::numeric_limits<std::int64_t>::max();  // no local time
    h.AnswerWith(h.LastRequest(), {odd});
    // Drops the lines traced so far, so the count below covers only this case's own request.
    TestGuiApp::Instance().tracer->Clear();
    // 258 is one past the only role the model names, 257.
    QVERIFY(!h.model->data(h.model->index(0), 258).isValid());
    QCOMPARE(CountLines("Invalid role: 258"), 1);
    QVERIFY(!h.model->data(h.model->index(1), EventsListModel::event).isValid());
    const DetailedEventInfo info = h.Info(0);
    QCOMPARE(info.eventId, qulonglong{5});
    // A date that cannot be converted gives an empty text, and the rest of the details are still
    // filled in.
    QCOMPARE(info.date, QString());
    QCOMPARE(h.model->roleNames(), (QHash<int, QByteArray>{{257, "event"}}));
  }

  // The model's own loader thread, and live events from another thread through the subscription.
  void loadsOnItsThreadAndTakesLiveEvents() {
    StoreBatch(1, 150);
    // Used without a Harness, so loadBatch stays connected to the model's own loader, and the 150
    // stored events arrive as 100 and then 50.
    EventsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.changePeriod(0, EventsListModel::All);
    model.setEventSource(1);
    // Results come from another thread, so the checks poll while running the event loop that lets
    // them reach the model.
    QTRY_COMPARE(model.rowCount(), 100);
    QTRY_VERIFY(!model.isDataLoading());
    model.needMoreData();
    QTRY_COMPARE(model.rowCount(), 150);
    QTRY_VERIFY(!model.hasMoreData() || !model.isDataLoading());
    std::thread service([&] {
      for (std::int64_t id = 151; id <= 160; ++id) m_subscriber->Deliver(MakeEvent(id));
    });
    // Joined before the check, so all ten deliveries are done and the references the lambda
    // captured outlive it. The rows themselves may still need the event loop.
    service.join();
    QTRY_COMPARE(model.rowCount(), 160);
    QCOMPARE(model.Rows().At(0).id, std::int64_t{160});
    std::vector<std::int64_t> ids;
    for (int row = 0; row < model.rowCount(); ++row) ids.push_back(model.Rows().At(row).id);
    QVERIFY(StrictlyDecreasing(ids));
  }

  // The page closes while its query waits for the service, and the query returns the moment the
  // model has given up waiting for it: the loader's thread and the loader are deleted all the same,
  // by the GUI thread's event loop, and what the loader answers reaches nobody.
  void aLoaderThatEndsJustAfterTheModelGaveUpGoes() {
    StoreBatch(1, 10);
    auto model = std::make_unique<EventsListModel>();
    model->changePeriod(0, EventsListModel::All);
    // Shut only after the constructor, whose query for the oldest event has then returned, so the
    // query that waits is the load started by setEventSource.
    m_storer->gate.Shut();
    model->setEventSource(1);
    // Makes sure the loader is inside its query before the model is destroyed; otherwise the
    // destructor might find it idle and not give up on it.
    QVERIFY(m_storer->gate.WaitUntilWaiting());
    // Taken while the model exists. It becomes null when the thread object is deleted, which is
    // how the deletion is observed below.
    const QPointer<QThread> thread(model->LoaderThread());
    // Runs within the tracing of the line, while the destructor is still under way. Opening the
    // gate and waiting for the thread there makes it finish right after the model gave up, a
    // timing that would otherwise be left to chance.
    TestGuiApp::Instance().tracer->SetLineHook([&](const std::string& line) {
      if (line.find("the loader is busy, leaving it to end on its own") == std::string::npos) return;
      m_storer->gate.Open();
      thread->wait();
    });
    model.reset();
    // The hook refers to locals of this case, so it must be gone before they are.
    TestGuiApp::Instance().tracer->SetLineHook(nullptr);
    QCOMPARE(CountLines("the loader is busy, leaving it to end on its own"), 1);
    // Finished but not yet deleted: the deletion is left to the event loop, which QTRY_VERIFY runs
    // on the next line.
    QVERIFY(thread && thread->isFinished());
    QTRY_VERIFY(thread.isNull());
    // The subscription ended with the model, so there is no receiver left to take the event.
    QVERIFY(!m_subscriber->Deliver(MakeEvent(11)));
  }
};

MIVO_GUI_TEST_MAIN(EventsListModelTest)
#include "events_list_model_qtest.moc"
