// The storage page's model against in-process fakes of the service's backup manager, configurator
// and event subscriber, with the model's own worker thread: the first list, the events and their
// ticks (called by hand; the model's own timer may tick too, which changes nothing), the marks,
// restores and removals, the races between events and the worker's answers, and the destruction
// while the worker waits for the service.
#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gui/backup_manager/backup_actions_worker.h"
#include "gui/backup_manager/backup_model.h"
#include "gui/backup_manager/tests/fake_backup_service.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::BackupModel;

Q_DECLARE_METATYPE(std::vector<std::uint64_t>)
Q_DECLARE_METATYPE(std::vector<result_t>)

namespace {

vul::Event BackupEvent(int type, std::uint64_t id) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(type);
  event.additionalData.push_back(
      vul::AdditionalField{vul::types::AdditionalName::ObjectId, oxa::types::variant_t(std::uint64_t{id})});
  return event;
}

constexpr int kRemoved = 15, kRestored = 16, kStored = 17, kRemovedSoon = 60;

}  // namespace

class BackupModelTest : public QObject {
  Q_OBJECT

  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remote;
  oxa::objptr_t<mivo_test::FakeBackupManager> m_manager;
  oxa::objptr_t<mivo_test::FakeBackupConfigurator> m_configurator;
  oxa::objptr_t<mivo_test::FakeEventSubscriber> m_subscriber;

  // A model whose first list has arrived, with the tester on.
  struct Listed {
    std::unique_ptr<BackupModel> model = std::make_unique<BackupModel>();
    QAbstractItemModelTester tester{model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest};
  };
  std::unique_ptr<Listed> MakeListed() {
    auto listed = std::make_unique<Listed>();
    if (!QTest::qWaitFor([&] { return listed->model->Listed(); })) return nullptr;
    return listed;
  }

  void Deliver(int type, std::uint64_t id) { QVERIFY(m_subscriber->Deliver(BackupEvent(type, id))); }

  static std::vector<std::uint64_t> Ids(const BackupModel& model) {
    std::vector<std::uint64_t> ids;
    for (int row = 0; row < model.rowCount(); ++row) ids.push_back(model.Rows().At(row).objectId);
    return ids;
  }

  // Events reach the model through the subscription's thread and a queued call.
  static void SettleEvents() { QTest::qWait(50); }

 private slots:
  void init() {
    m_remote = oxa::testing::MapServiceLocator::Create();
    m_manager = mivo_test::FakeBackupManager::Create();
    m_configurator = mivo_test::FakeBackupConfigurator::Create();
    m_subscriber = mivo_test::FakeEventSubscriber::Create();
    m_remote->Register<vul::IVultBackupManager>(m_manager.get());
    m_remote->Register<vul::IVulBackupConfigurator>(m_configurator.get());
    m_remote->Register<vul::IEventSubscriber>(m_subscriber.get());
    mivo_test::ConnectToMap(TestGuiApp::Instance().locator.get(), m_startupData, m_remote);
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    m_manager->ReleaseQueries();
    TestGuiApp::Instance().SetProductConnection(nullptr);
  }

  void theFirstListWithItsRows() {
    m_manager->Add(1, 10, {}, u"/home/alice/a");
    m_manager->Add(4, 20, {}, u"/home/alice/b");
    m_configurator->storagePeriod = 0;
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QCOMPARE(model.backupSize(), 2);
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 4}));
    QCOMPARE(model.data(model.index(1), BackupModel::objectId).toULongLong(), 4ull);
    QCOMPARE(model.data(model.index(1), BackupModel::additionalInfo).toStringList().size(), 3);
    QCOMPARE(model.data(model.index(1), BackupModel::toRemove).toBool(), false);
    QVERIFY(!model.data(model.index(2), BackupModel::objectId).isValid());
    QVERIFY(!model.data(model.index(0), 300).isValid());
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.value(257), QByteArray("objectId"));
    QCOMPARE(names.value(262), QByteArray("toRemove"));
    QCOMPARE(model.getToRemoveAll(), 0);
    QCOMPARE(m_subscriber->ReceiverName(), std::string("BackupModel"));
    for (int type : {kRemoved, kRestored, kStored, kRemovedSoon})
      QVERIFY(std::find(m_subscriber->lastFilter.eventTypes.begin(), m_subscriber->lastFilter.eventTypes.end(), type) !=
              m_subscriber->lastFilter.eventTypes.end());
  }

  // Marking every row of an empty list announces nothing: rows 0 to -1 are no range.
  void anEmptyStorage() {
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QCOMPARE(model.backupSize(), 0);
    QCOMPARE(model.getToRemoveAll(), 0);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setToRemoveAll(true);
    model.setToRemoveAll(false);
    QCOMPARE(changes.count(), 0);
  }

  // A listing that fails is not an empty storage: the worker says it failed, and the rows shown stay.
  void aFailedListingKeepsTheRows() {
    m_manager->queryAnswer = oxa::errAccessDenied;
    vul::gui::BackupActionsWorker worker;
    QSignalSpy loaded(&worker, &vul::gui::BackupActionsWorker::BackupDataLoaded);
    worker.FillBackupInfo();
    QCOMPARE(loaded.count(), 1);
    QVERIFY(!loaded.at(0).at(0).isValid());

    m_manager->queryAnswer = oxa::sOk;
    m_manager->Add(1, 10);
    m_manager->Add(2, 10, {}, u"/b");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QCOMPARE(model.backupSize(), 2);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    TestGuiApp::Instance().tracer->Clear();
    model.FillBackupInfo(loaded.at(0).at(0));
    QCOMPARE(resets.count(), 0);
    QCOMPARE(model.backupSize(), 2);
    QCOMPARE(CountLines("the storage could not be listed"), 1);
  }

  void aStoredObjectComesInAfterTwoTicksAtItsIdsPlace() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(5, 10, {}, u"/b");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QSignalSpy sizes(&model, &BackupModel::backupSizeChanged);
    m_manager->Add(3, 10, {}, u"/c");
    Deliver(kStored, 3);
    SettleEvents();
    QSignalSpy requests(&model, &BackupModel::AddToBackup);
    model.UpdateBackupListInfo();
    QCOMPARE(requests.count(), 1);
    QCOMPARE(requests.at(0).at(0).value<QVector<qulonglong>>(), QVector<qulonglong>{3});
    QCOMPARE(model.rowCount(), 2);  // the first tick only asks
    QTRY_COMPARE_WITH_TIMEOUT(((model.UpdateBackupListInfo(), model.rowCount())), 3, 3000);
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 3, 5}));
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(model.backupSize(), 3);
  }

  // An object stored with the path of a listed one takes its place: the old row goes, the new one
  // comes at its id's place among the rows left (the end when the old one was the last).
  void aStoredObjectReplacesTheRowOfTheSamePath_data() {
    QTest::addColumn<quint64>("id");
    QTest::addColumn<QString>("path");
    QTest::addColumn<std::vector<std::uint64_t>>("ids");
    QTest::newRow("the first row's path") << quint64(3) << "/a" << std::vector<std::uint64_t>{2, 3, 5};
    QTest::newRow("the last row's path") << quint64(7) << "/c" << std::vector<std::uint64_t>{1, 2, 7};
    QTest::newRow("the last row's path, a smaller id") << quint64(4) << "/c" << std::vector<std::uint64_t>{1, 2, 4};
  }
  void aStoredObjectReplacesTheRowOfTheSamePath() {
    QFETCH(quint64, id);
    QFETCH(QString, path);
    QFETCH(std::vector<std::uint64_t>, ids);
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(2, 10, {}, u"/b");
    m_manager->Add(5, 10, {}, u"/c");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    m_manager->Add(id, 10, {}, reinterpret_cast<const char16_t*>(path.utf16()));
    Deliver(kStored, id);
    SettleEvents();
    QTRY_COMPARE_WITH_TIMEOUT(((model.UpdateBackupListInfo(), Ids(model))), ids, 3000);
    QCOMPARE(CountLines("There is another object in backup with the same name (" + path.toStdString() + ")"), 1);
    QCOMPARE(CountLines("Old object info: {Id: "), 1);
  }

  void removalsAndTheirUnknownIds() {
    for (std::uint64_t id = 1; id <= 10; ++id)
      m_manager->Add(id, 10, {}, reinterpret_cast<const char16_t*>(QString("/f%1").arg(id).utf16()));
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    for (std::uint64_t id : {2, 3, 4, 99, 7, 10, 3}) Deliver(id == 7 ? kRestored : kRemoved, id);
    SettleEvents();
    model.UpdateBackupListInfo();
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 5, 6, 8, 9}));
    // One removal per range of adjacent rows.
    QCOMPARE(removed.count(), 3);
    QCOMPARE(removed.at(0).at(1).toInt(), 1);
    QCOMPARE(removed.at(0).at(2).toInt(), 3);
    QCOMPARE(removed.at(1).at(1).toInt(), 3);
    QCOMPARE(removed.at(2).at(1).toInt(), 5);
    QCOMPARE(CountLines("void vul::gui::BackupModel::DeleteFromBackupList() cannot find object 99"), 1);
    QCOMPARE(CountLines("void vul::gui::BackupModel::DeleteFromBackupList() cannot find object 3"), 1);
    QCOMPARE(model.backupSize(), 5);
    // An event without an object id changes nothing.
    vul::Event bare;
    bare.type = static_cast<vul::types::EventName::Type>(kRemoved);
    QVERIFY(m_subscriber->Deliver(bare));
    SettleEvents();
    model.UpdateBackupListInfo();
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(CountLines("there is no field ObjectId"), 1);
  }

  // The service may give the object id as any integer kind: each one is followed.
  void anObjectIdOfEveryIntegerKind_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("unsigned 64-bit") << 0;
    QTest::newRow("unsigned 32-bit") << 1;
    QTest::newRow("signed 64-bit") << 2;
    QTest::newRow("signed 32-bit") << 3;
  }
  void anObjectIdOfEveryIntegerKind() {
    QFETCH(int, kind);
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(2, 10, {}, u"/b");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    const oxa::types::variant_t ids[] = {
        oxa::types::variant_t(std::uint64_t{2}), oxa::types::variant_t(std::uint32_t{2}),
        oxa::types::variant_t(std::int64_t{2}), oxa::types::variant_t(std::int32_t{2})};
    vul::Event removed;
    removed.type = static_cast<vul::types::EventName::Type>(kRemoved);
    removed.additionalData.push_back(vul::AdditionalField{vul::types::AdditionalName::ObjectId, ids[kind]});
    QVERIFY(m_subscriber->Deliver(removed));
    // The model's own timer applies it.
    QTRY_COMPARE(Ids(model), (std::vector<std::uint64_t>{1}));
    QCOMPARE(CountLines("there is no field ObjectId"), 0);
  }

  void removedSoonAnnouncesOnlyTheDetailLines() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(2, 10, {}, u"/b");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    Deliver(kRemovedSoon, 2);
    Deliver(kRemovedSoon, 8);
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{BackupModel::additionalInfo});
    QTRY_COMPARE(CountLines("Cannot find object 8"), 1);
  }

  void marks() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(2, 10, {}, u"/b");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    for (int row : {-1, 2}) {
      model.setToRemove(row, true);
      QVERIFY(!model.getToRemove(row));
    }
    QCOMPARE(changes.count(), 0);
    QCOMPARE(CountLines("cannot set objects: CheckFailedException"), 2);
    QCOMPARE(CountLines("cannot get objects: CheckFailedException"), 2);
    QCOMPARE(model.getToRemoveAll(), 0);
    model.setToRemove(1, true);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{BackupModel::toRemove});
    QVERIFY(model.getToRemove(1));
    QCOMPARE(model.getToRemoveAll(), 2);
    model.setToRemoveAll(true);
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 0);
    QCOMPARE(changes.at(1).at(1).toModelIndex().row(), 1);
    QCOMPARE(model.getToRemoveAll(), 1);
    model.setToRemove(0, false);
    QCOMPARE(model.getToRemoveAll(), 2);
    model.setToRemoveAll(false);
    QCOMPARE(model.getToRemoveAll(), 0);
  }

  void restoreShowsEachFailureUnderItsRow() {
    for (std::uint64_t id : {1, 2, 3, 4})
      m_manager->Add(id, 10, {}, reinterpret_cast<const char16_t*>(QString("/f%1").arg(id).utf16()));
    m_manager->restoreAnswers[2] = OXA_RESULT(0xA0000004u);
    m_manager->restoreAnswers[3] = oxa::errAccessDenied;
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    for (int row : {0, 1, 2}) model.setToRemove(row, true);
    QSignalSpy busy(&model, &BackupModel::storageIsBusyChanged);
    model.restoreFromBackup();
    QVERIFY(model.storageIsBusy());
    QTRY_VERIFY(!model.storageIsBusy());
    QCOMPARE(busy.count(), 2);
    QCOMPARE(m_manager->restoredIds, (std::vector<vul::BackupId>{1, 2, 3}));
    QCOMPARE(model.data(model.index(0), BackupModel::errorInfo).toString(), QString());
    QCOMPARE(model.data(model.index(1), BackupModel::errorInfo).toString(),
             QString("storage-Cannot restore object without absolute path."));
    QCOMPARE(model.data(model.index(2), BackupModel::errorInfo).toString(),
             QString("storage-Cannot restore. Unknown error."));
    QVERIFY(model.getToRemove(1));

    // Nothing marked: the worker restores nothing, and the busy state still ends.
    model.setToRemoveAll(false);
    model.restoreFromBackup();
    QTRY_VERIFY(!model.storageIsBusy());
    QCOMPARE(m_manager->restoredIds.size(), std::size_t(3));
  }

  // 250 ids go in batches of 100, 100 and 50; the first failed batch ends the removal, and the busy
  // state ends in any case.
  void removalsGoInBatches_data() {
    QTest::addColumn<std::vector<result_t>>("answers");
    QTest::addColumn<std::vector<std::size_t>>("batches");
    QTest::newRow("every batch removed") << std::vector<result_t>{} << std::vector<std::size_t>{100, 100, 50};
    QTest::newRow("the second fails") << std::vector<result_t>{0, oxa::errAccessDenied}
                                      << std::vector<std::size_t>{100, 100};
  }
  void removalsGoInBatches() {
    QFETCH(std::vector<result_t>, answers);
    QFETCH(std::vector<std::size_t>, batches);
    for (std::uint64_t id = 1; id <= 250; ++id)
      m_manager->Add(id, 10, {}, reinterpret_cast<const char16_t*>(QString("/f%1").arg(id).utf16()));
    m_manager->removeAnswers = answers;
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    model.setToRemoveAll(true);
    model.removeFromBackup();
    QVERIFY(model.storageIsBusy());
    QTRY_VERIFY(!model.storageIsBusy());
    std::vector<std::size_t> sent;
    for (const auto& batch : m_manager->removedIds) sent.push_back(batch.size());
    QCOMPARE(sent, batches);
    QCOMPARE(m_manager->removedIds.front().front(), std::uint64_t(1));
    QCOMPARE(m_manager->removedIds.back().back(), std::uint64_t(batches.size() == 3 ? 250 : 200));
  }

  // A stored object that cannot be read when its id is completed gets no row (an empty record would
  // show an empty path dated 1601).
  void anObjectThatCannotBeReadGetsNoRow() {
    m_manager->Add(1, 10, {}, u"/a");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    Deliver(kStored, 9);
    SettleEvents();
    model.UpdateBackupListInfo();
    QTRY_COMPARE(CountLines("cannot get full info from IVulBackupManager"), 1);
    QTest::qWait(100);
    model.UpdateBackupListInfo();
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1}));
  }

  // An object removed after its id went for completion never gets a row, whether its removal comes
  // while the worker reads it or after the answer is in.
  void anObjectRemovedWhileItIsCompletedGetsNoRow_data() {
    QTest::addColumn<bool>("whileReading");
    QTest::newRow("removed while the worker reads it") << true;
    QTest::newRow("removed once the answer is in") << false;
  }
  void anObjectRemovedWhileItIsCompletedGetsNoRow() {
    QFETCH(bool, whileReading);
    m_manager->Add(1, 10, {}, u"/a");
    auto listed = MakeListed();
    QVERIFY(listed);
    BackupModel& model = *listed->model;
    m_manager->Add(9, 10, {}, u"/z");
    Deliver(kStored, 9);
    SettleEvents();
    const std::size_t queries = m_manager->QueryCount();
    if (whileReading) m_manager->HoldQueries();
    model.UpdateBackupListInfo();
    if (whileReading) {
      QVERIFY(m_manager->WaitUntilHolding());
      Deliver(kRemoved, 9);
      SettleEvents();
      model.UpdateBackupListInfo();
      m_manager->ReleaseQueries();
    } else {
      QTRY_VERIFY(m_manager->QueryCount() > queries);
      QTest::qWait(200);  // the answer is queued to the model
      Deliver(kRemoved, 9);
      SettleEvents();
    }
    QTest::qWait(200);
    model.UpdateBackupListInfo();
    QTest::qWait(100);
    model.UpdateBackupListInfo();
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1}));
  }

  // Changes reported before the first list has arrived wait for it: a removal applied before would
  // be undone by the list, which was read before the object went.
  void changesWaitForTheFirstList() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->Add(2, 10, {}, u"/b");
    m_manager->HoldQueries();
    BackupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_manager->WaitUntilHolding());
    Deliver(kRemoved, 2);
    SettleEvents();
    model.UpdateBackupListInfo();
    m_manager->ReleaseQueries();
    QTRY_VERIFY(model.Listed());
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 2}));
    model.UpdateBackupListInfo();
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1}));
    QCOMPARE(model.backupSize(), 1);
  }

  // Going while the worker waits for the service: the destructor neither hangs on it for long nor
  // processes GUI events (which would re-enter the page being destroyed); the worker ends on its own
  // thread once the service answers, and nothing it answers reaches the model.
  void destructionWhileTheWorkerWaits() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->HoldQueries();
    auto model = std::make_unique<BackupModel>();
    QVERIFY(m_manager->WaitUntilHolding());
    bool posted = false;
    QTimer::singleShot(0, [&] { posted = true; });
    std::thread releaser([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      m_manager->ReleaseQueries();
    });
    QElapsedTimer clock;
    clock.start();
    model.reset();
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!posted);
    releaser.join();
    QTRY_VERIFY(posted);

    // Held past the destructor's patience: it leaves the worker to end on its own.
    m_manager->HoldQueries();
    model = std::make_unique<BackupModel>();
    QVERIFY(m_manager->WaitUntilHolding());
    clock.restart();
    model.reset();
    QVERIFY(clock.elapsed() < 2500);
    QCOMPARE(CountLines("the worker is busy, leaving it to end on its own"), 1);
    m_manager->ReleaseQueries();
    QTest::qWait(300);
  }

  // The worker ends the moment the destructor has given up waiting for it: its thread and the
  // worker are deleted all the same, by the GUI thread's event loop.
  void aWorkerThatEndsJustAfterTheDestructorGaveUpGoes() {
    m_manager->Add(1, 10, {}, u"/a");
    m_manager->HoldQueries();
    auto model = std::make_unique<BackupModel>();
    QVERIFY(m_manager->WaitUntilHolding());
    const QPointer<QThread> thread(model->WorkerThread());
    TestGuiApp::Instance().tracer->SetLineHook([&](const std::string& line) {
      if (line.find("the worker is busy, leaving it to end on its own") == std::string::npos) return;
      m_manager->ReleaseQueries();
      thread->wait();
    });
    model.reset();
    TestGuiApp::Instance().tracer->SetLineHook(nullptr);
    QVERIFY(thread && thread->isFinished());
    QTRY_VERIFY(thread.isNull());
  }
};

MIVO_GUI_TEST_MAIN(BackupModelTest)

#include "backup_model_qtest.moc"
