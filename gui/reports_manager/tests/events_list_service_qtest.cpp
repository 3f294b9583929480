// The event list model against the stand-in service over its socket, through the program's own
// remote client and loader thread: a report read from the service's storage page by page, events
// published while the report is open, events published while its first batch is held up at the
// service, which must be neither lost nor shown twice, and the report closed while the service does
// not answer.
#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <set>
#include <vector>

#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/reports_manager/events_list_model.h"
#include "gui/reports_manager/reports_actions.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::EventsListModel;

namespace {

// Events of the Anti-Varlok task (task 13, report source 1), dated now by the service's clock.
QString TaskEvents(int count) {
  return QString(R"({"cmd": "emit", "count": %1, "event": {"type": 6, "date": %2,
      "fields": [{"field": 8, "kind": "u64", "value": 13}, {"field": 0, "kind": "string", "value": "/tmp/live"}]}})")
      .arg(count)
      .arg(QDateTime::currentSecsSinceEpoch());
}

std::vector<qint64> Ids(const EventsListModel& model) {
  std::vector<qint64> ids;
  for (int row = 0; row < model.rowCount(); ++row) ids.push_back(model.Rows().At(row).id);
  return ids;
}

bool NewestFirstOnce(const std::vector<qint64>& ids) {
  for (std::size_t i = 1; i < ids.size(); ++i)
    if (ids[i] >= ids[i - 1]) return false;
  return true;
}

// Every stored event of task 13, newest first, straight from the storage.
std::vector<qint64> StoredTaskEvents() {
  vul::gui::ReportsActions query;
  query.AddTaskIDFilter(13);
  oxa::types::vector_t<vul::Event> events;
  query.Query(events);
  std::vector<qint64> ids;
  for (const vul::Event& event : events) ids.push_back(event.id);
  return ids;
}

}  // namespace

class EventsListServiceTest : public QObject {
  Q_OBJECT

 private:
  mivo_test::StandinFixture m_service;

  bool Control(const QStringList& arguments) { return m_service.Control(arguments); }

  // Pages until the report holds everything.
  static void LoadAll(EventsListModel& model) {
    QTRY_VERIFY_WITH_TIMEOUT(!model.isDataLoading(), 10000);
    while (model.hasMoreData()) {
      model.needMoreData();
      QTRY_VERIFY_WITH_TIMEOUT(!model.isDataLoading(), 10000);
    }
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY2(m_service.Start(R"({"events": {"generate": {"count": 4000, "seed": 5, "days": 3}}})"),
             qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    QVERIFY(Control({"reset"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
  void cleanup() { TestGuiApp::Instance().SetProductConnection(nullptr); }

  void aReportReadsTheStoragePageByPage() {
    EventsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(model.canBePeriodDecreased());  // the fixture began three days ago
    model.changePeriod(0, EventsListModel::All);
    model.setEventSource(1);
    LoadAll(model);
    const std::vector<qint64> expected = StoredTaskEvents();
    QVERIFY(expected.size() > 100);
    QCOMPARE(Ids(model), expected);

    const QJsonArray journal = m_service.Command({"journal"}).value("journal").toArray();
    int queries = 0;
    for (const QJsonValue& entry : journal)
      if (entry.toObject().value("call").toString() == "IEventStorer.Query") ++queries;
    // The oldest event, one batch per 100 events and the last, empty one; and the reference read.
    QCOMPARE(queries, 1 + static_cast<int>(expected.size()) / 100 + 1 + 1);
  }

  void eventsPublishedWhileTheReportIsOpenComeOnTop() {
    EventsListModel model;
    model.changePeriod(0, EventsListModel::Day);
    model.setEventSource(1);
    QTRY_VERIFY_WITH_TIMEOUT(!model.isDataLoading(), 10000);
    const int before = model.rowCount();
    const qint64 top = before ? model.Rows().At(0).id : 0;
    QVERIFY(m_service.Send(TaskEvents(5)).value("ok").toBool());
    QVERIFY(m_service.Send(R"({"cmd": "emit", "event": {"type": 6}})").value("ok").toBool());  // no task: not shown
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), before + 5, 10000);
    const std::vector<qint64> ids = Ids(model);
    QVERIFY(NewestFirstOnce(ids));
    QVERIFY(ids[4] > top);
    QCOMPARE(model.data(model.index(0), EventsListModel::event).value<vul::gui::DetailedEventInfo>().description,
             QString("/tmp/live"));
  }

  // The service holds the first batch's query while events are published: they wait in the
  // model and go on top of the batch, which may hold some of them already.
  void eventsPublishedDuringTheFirstLoadAreNeitherLostNorDoubled() {
    EventsListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.changePeriod(0, EventsListModel::All);
    QVERIFY(Control({"hang"}));
    model.setEventSource(1);
    QVERIFY(model.isDataLoading());
    const QJsonObject published = m_service.Send(TaskEvents(7));
    QVERIFY(published.value("ok").toBool());
    const qint64 last = published.value("lastId").toVariant().toLongLong();
    QTRY_COMPARE_WITH_TIMEOUT(static_cast<int>(model.PendingCount()), 7, 10000);
    QVERIFY(Control({"resume"}));
    QTRY_VERIFY_WITH_TIMEOUT(!model.isDataLoading(), 10000);
    QVERIFY(m_service.Send(TaskEvents(3)).value("ok").toBool());
    QTRY_COMPARE_WITH_TIMEOUT(model.Rows().At(0).id, last + 3, 10000);
    LoadAll(model);
    const std::vector<qint64> ids = Ids(model);
    QVERIFY(NewestFirstOnce(ids));
    QCOMPARE(std::set<qint64>(ids.begin(), ids.end()).size(), ids.size());
    QCOMPARE(ids, StoredTaskEvents());
  }

  // Reports closes while the service does not answer its query: the loader's thread and the
  // loader go once the call has ended (by the client's deadline), nothing of it reaches the closed
  // model, and a report opened again reads the storage.
  void closingReportsWhileTheServiceHangs() {
    auto model = std::make_unique<EventsListModel>();
    model->changePeriod(0, EventsListModel::All);
    QVERIFY(Control({"hang"}));
    model->setEventSource(1);
    QVERIFY(model->isDataLoading());
    const QPointer<QThread> thread(model->LoaderThread());
    model.reset();
    QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 10000);
    QVERIFY(Control({"resume"}));

    QVERIFY(m_service.Connect()->isConnectedToProduct());
    EventsListModel again;
    again.changePeriod(0, EventsListModel::All);
    again.setEventSource(1);
    QTRY_VERIFY_WITH_TIMEOUT(again.rowCount() > 0, 10000);
  }
};

MIVO_GUI_TEST_MAIN(EventsListServiceTest)
#include "events_list_service_qtest.moc"
