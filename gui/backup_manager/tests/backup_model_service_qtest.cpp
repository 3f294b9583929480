// The storage page's model against the stand-in protection service over its socket: restoring puts
// the object back in the service's sandbox and its row goes, removing deletes it, an auditor's
// restore is refused by the service whatever the page allows, the service's own removals and its
// announcements of removals to come, and the races the service can stage: a removal announced
// while the first list or a completion is on its way.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#include "gui/backup_manager/backup_model.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"

using mivo_test::CountLines;
using vul::gui::BackupModel;

class BackupModelServiceTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;
  QString m_root;
  mivo_test::StandinFixture m_service;

  bool Send(const QString& request) { return m_service.Send(request).value("ok").toBool(); }
  int HeldQueries() { return m_service.Send(R"({"cmd":"backup-status"})").value("heldQueries").toInt(); }
  QJsonArray Journal(const QString& call) {
    QJsonArray calls;
    for (const QJsonValue& entry : m_service.Command({"journal"}).value("journal").toArray())
      if (entry.toObject().value("call").toString() == call) calls.append(entry);
    return calls;
  }
  static std::vector<std::uint64_t> Ids(const BackupModel& model) {
    std::vector<std::uint64_t> ids;
    for (int row = 0; row < model.rowCount(); ++row) ids.push_back(model.Rows().At(row).objectId);
    return ids;
  }
  // The model's own timer applies the changes once a second.
  static bool WaitForIds(const BackupModel& model, const std::vector<std::uint64_t>& ids) {
    return QTest::qWaitFor([&] { return Ids(model) == ids; }, 5000);
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY(m_dir.isValid());
    m_root = m_dir.filePath("root");
    QVERIFY(QDir().mkpath(m_root + "/home/alice"));
    const QString world = QString(R"({"role": 1, "backup": {
        "settings": {"period": 30, "limitMb": 0},
        "restoreRoot": "%1",
        "objects": [
          {"id": 1, "path": "/home/alice/eicar.com", "dangerLevel": 1, "detectName": "EICAR-Test-File",
           "dateAdded": "now-1d", "size": 68, "content": "restored content"},
          {"id": 2, "path": "/home/alice/b", "dateAdded": "now-709h", "size": 100},
          {"id": 3, "path": "/home/alice/c", "dateAdded": "now-2d", "size": 100}]}})")
                              .arg(m_root);
    QVERIFY2(m_service.Start(world), qPrintable(m_service.Error()));
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() {
    QVERIFY(m_service.Control({"reset"}));
    QFile::remove(m_root + "/home/alice/eicar.com");
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    mivo_test::TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() { Send(R"({"cmd":"backup-release"})"); }

  void restoreAndRemove() {
    BackupModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QTRY_COMPARE(model.backupSize(), 3);
    QCOMPARE(model.data(model.index(0), BackupModel::detectName).toString(), QString("EICAR-Test-File"));

    model.setToRemove(0, true);
    model.restoreFromBackup();
    QTRY_VERIFY(!model.storageIsBusy());
    QFile restored(m_root + "/home/alice/eicar.com");
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), QByteArray("restored content"));
    QVERIFY(WaitForIds(model, {2, 3}));
    QCOMPARE(model.backupSize(), 2);

    model.setToRemove(1, true);
    model.removeFromBackup();
    QTRY_VERIFY(!model.storageIsBusy());
    QVERIFY(WaitForIds(model, {2}));
    const QJsonArray removals = Journal("IVultBackupManager.RemoveByIds");
    QCOMPARE(removals.size(), 1);
    QCOMPARE(removals.at(0).toObject().value("outs").toObject().value("removed").toArray(), QJsonArray({3}));
  }

  // The page offers an auditor no buttons; the service refuses the restore anyway, and says why under
  // the row.
  void anAuditorsRestoreIsRefusedByTheService() {
    QVERIFY(m_service.Control({"set-role", "4"}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
    BackupModel model;
    QTRY_COMPARE(model.backupSize(), 3);
    model.setToRemove(0, true);
    model.restoreFromBackup();
    QTRY_VERIFY(!model.storageIsBusy());
    QCOMPARE(model.data(model.index(0), BackupModel::errorInfo).toString(),
             QString("storage-Cannot restore. Unknown error."));
    QVERIFY(!QFile::exists(m_root + "/home/alice/eicar.com"));
    const QJsonArray restores = Journal("IVultBackupManager.Restore");
    QCOMPARE(restores.size(), 1);
    QCOMPARE(restores.at(0).toObject().value("result").toString(), QString("0x80000045"));
    QTest::qWait(1200);
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 2, 3}));
  }

  // What the storage does on its own: an object near its removal date is announced (the row's lines
  // are read again), one past it goes.
  void theStoragesOwnRemovals() {
    BackupModel model;
    QTRY_COMPARE(model.backupSize(), 3);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(Send(R"({"cmd":"backup-sweep"})"));
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changes.at(0).at(2).value<QVector<int>>(), QVector<int>{BackupModel::additionalInfo});
    // A day later object 2 is past its date, and 3 is still far from it.
    const qint64 tomorrow = QDateTime::currentSecsSinceEpoch() + 86400;
    QVERIFY(Send(QString(R"({"cmd":"backup-sweep","now":%1})").arg(tomorrow)));
    QVERIFY(WaitForIds(model, {1, 3}));
    QCOMPARE(changes.count(), 1);
  }

  // A removal that reaches the model before its first list (which was read before the object went)
  // is applied once that list is in.
  void aRemovalBeforeTheFirstList() {
    QVERIFY(Send(R"({"cmd":"backup-hold","queries":1})"));
    BackupModel model;
    QTRY_COMPARE(HeldQueries(), 1);
    QVERIFY(Send(R"({"cmd":"backup-remove","ids":[2]})"));
    QTest::qWait(300);  // the event is in, the list still held
    QVERIFY(Send(R"({"cmd":"backup-release"})"));
    QTRY_VERIFY(model.Listed());
    QVERIFY(WaitForIds(model, {1, 3}));
  }

  // An object stored and removed again while the worker reads it never shows up.
  void aRemovalWhileTheObjectIsRead() {
    BackupModel model;
    QTRY_COMPARE(model.backupSize(), 3);
    QVERIFY(Send(R"({"cmd":"backup-hold","queries":1})"));
    QVERIFY(Send(R"({"cmd":"backup-add","objects":[{"id":9,"path":"/home/alice/new","size":5}]})"));
    QTRY_COMPARE(HeldQueries(), 1);
    QVERIFY(Send(R"({"cmd":"backup-remove","ids":[9]})"));
    QTest::qWait(300);
    QVERIFY(Send(R"({"cmd":"backup-release"})"));
    QTest::qWait(2500);  // two ticks and more
    QCOMPARE(Ids(model), (std::vector<std::uint64_t>{1, 2, 3}));
    QVERIFY(m_service.Connect()->isConnectedToProduct());
  }
};

MIVO_GUI_TEST_MAIN(BackupModelServiceTest)

#include "backup_model_service_qtest.moc"
