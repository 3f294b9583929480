// The backup client against the stand-in protection service over its socket: listing, settings and
// fill level, restores with the service's answers, removals, and an auditor whom the service
// refuses whatever the page's buttons do.
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/backup_manager/backup_actions.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/standin_fixture.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/any_struct.h"
#include "platform/include/oxa/remoting.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/connection_factory.h"

using mivo_test::TestGuiApp;
using vul::gui::BackupActions;
using vul::gui::NuloGuiApp;

// The test functions run in the order they are declared, against the one service that initTestCase
// starts. The storage goes back to the nine objects of the start before each of them, so a test
// may remove or replace what it likes.
class BackupServiceTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;  // the sandbox that restores write into
  QString m_root;
  mivo_test::StandinFixture m_service;
  BackupActions m_actions{NuloGuiApp::GetInstance()->GetServiceLocator()};

  // Drives the service directly, not through the client under test. An answer without a true "ok",
  // an empty one included, counts as a refusal.
  bool Control(const QString& request) { return m_service.Send(request).value("ok").toBool(); }

  oxa::objptr_t<oxa::IServiceLocator> Remote() { return NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); }

  // The ids in the order the service lists them. A failed query gives an empty list too, so the
  // result alone does not tell a refusal from an empty storage.
  std::vector<std::uint64_t> ListedIds() {
    vul::BackupItems items;
    if (OXA_FAILED(m_actions.Query(Remote().get(), items))) return {};
    std::vector<std::uint64_t> ids;
    for (const vul::BackupItemInfo& item : items) ids.push_back(item.id);
    return ids;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    // The root lies one level below the temporary directory, so that a file written outside the
    // root through the link still lands where the test can look for it.
    m_root = m_dir.filePath("root");
    QVERIFY(QDir().mkpath(m_root + "/home/alice"));
    {
      QFile existing(m_root + "/home/alice/exists.txt");
      QVERIFY(existing.open(QIODevice::WriteOnly));
      existing.write("already here");
    }
    // A link inside the sandbox that leads out of it.
    QVERIFY(QFile::link(m_dir.path(), m_root + "/home/alice/out"));

    // Each object stands for one case: 2 meets an existing file, 3 a folder that is not there, 4
    // contains 40 and 41, 5 has a relative path, 6 has dot-dot parts, 7 goes through the link, and
    // 8 and 9 are there to be removed. The sizes add up to 400,000 + 8 x 100 = 400,800 bytes.
    const QString world = QString(R"({"role": 3, "backup": {
        "settings": {"period": 30, "limitMb": 1},
        "restoreRoot": "%1",
        "objects": [
          {"id": 1, "path": "/home/alice/eicar.com", "dangerLevel": 1, "detectName": "EICAR-Test-File",
           "dateAdded": 133444736000000000, "size": 400000, "content": "restored content"},
          {"id": 2, "path": "/home/alice/exists.txt", "size": 100},
          {"id": 3, "path": "/nowhere/file", "size": 100},
          {"id": 4, "path": "/home/alice/archive.zip", "size": 100, "children": [40, 41]},
          {"id": 5, "path": "relative/file", "size": 100},
          {"id": 6, "path": "/home/alice/../../escape", "size": 100},
          {"id": 7, "path": "/home/alice/out/escape", "size": 100},
          {"id": 8, "path": "/home/alice/b", "size": 100},
          {"id": 9, "path": "/home/alice/c", "size": 100}]}})")
                              .arg(m_root);
    QVERIFY2(m_service.Start(world), qPrintable(m_service.Error()));
    QVERIFY(m_service.Connect()->GetRemoteServiceLocator());
  }
  void cleanupTestCase() { m_service.Stop(); }
  void init() { QVERIFY(Control(R"({"cmd":"reset"})")); }

  void listsEveryObjectWithItsFields() {
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(Remote().get(), items), 0);
    QCOMPARE(items.size(), std::size_t(9));
    const vul::BackupItemInfo& first = items[0];
    QCOMPARE(first.id, std::uint64_t(1));
    QVERIFY(first.path == u"/home/alice/eicar.com");
    QCOMPARE(static_cast<int>(first.dangerLevel), 1);
    QCOMPARE(first.detectName.std_string(), std::string("EICAR-Test-File"));
    QCOMPARE(first.dateAdded, std::int64_t(133444736000000000));
    QCOMPARE(first.size, std::uint64_t(400000));
  }

  void findsAContainedObjectByItsId() {
    vul::BackupItemInfo item;
    // Object 41 is not listed itself: the query answers with object 4, which contains it, so the
    // id that comes back differs from the id asked for. 8 is found directly, and 99 is neither
    // stored nor contained.
    QCOMPARE(m_actions.Query(Remote().get(), 41, item), 0);
    QCOMPARE(item.id, std::uint64_t(4));
    QCOMPARE(m_actions.Query(Remote().get(), 8, item), 0);
    QCOMPARE(item.id, std::uint64_t(8));
    QCOMPARE(m_actions.Query(Remote().get(), 99, item), oxa::errUnspecified);
  }

  void readsTheSettingsAndTheFillLevel() {
    vul::settings::BackupSettings settings = vul::gui::DefaultBackupSettings();
    QCOMPARE(m_actions.GetSettings(Remote().get(), settings), 0);
    QCOMPARE(settings.storagePeriod, 30u);
    QCOMPARE(settings.sizeLimit, 1u);
    // 400,800 bytes of 1 MB.
    std::uint32_t percentage = 0;
    QCOMPARE(m_actions.GetBackupFillPercentage(Remote().get(), percentage), 0);
    // The limit counts 1 MB as 1,048,576 bytes: 400,800 of them are 38.2 per cent, and the
    // fraction is dropped.
    QCOMPARE(percentage, 38u);
    QVERIFY(!m_actions.IsBackupAlmostFull(Remote().get()));
    QVERIFY(Control(R"({"cmd":"backup-add","objects":[{"id":20,"path":"/home/alice/big","size":500000}]})"));
    // The storage now holds 900,800 bytes, 85.9 per cent of the limit.
    QVERIFY(m_actions.IsBackupAlmostFull(Remote().get()));
    // A limit of 0 means no limit here: the same bytes no longer count as almost full.
    QVERIFY(Control(R"({"cmd":"backup-settings","settings":{"limitMb":0}})"));
    QVERIFY(!m_actions.IsBackupAlmostFull(Remote().get()));
  }

  void restoresToWhereTheObjectCameFrom() {
    QCOMPARE(m_actions.Restore(Remote().get(), 1), 0);
    QFile restored(m_root + "/home/alice/eicar.com");
    QVERIFY(restored.open(QIODevice::ReadOnly));
    QCOMPARE(restored.readAll(), QByteArray("restored content"));
    const std::vector<std::uint64_t> ids = ListedIds();
    QVERIFY(std::find(ids.begin(), ids.end(), 1u) == ids.end());
  }

  // Each row names a stored object that cannot be restored, or an id that is not stored, and the
  // code expected from the service, which must reach the caller unchanged.
  void restoreFailuresComeBackAsTheServiceGivesThem_data() {
    QTest::addColumn<quint64>("id");
    QTest::addColumn<quint32>("code");
    QTest::newRow("file exists") << quint64(2) << 0x80010105u;
    QTest::newRow("no such folder") << quint64(3) << 0x80010103u;
    QTest::newRow("relative path") << quint64(5) << 0xA0000004u;
    QTest::newRow("dot-dot") << quint64(6) << 0x80010109u;
    QTest::newRow("link out of the folder") << quint64(7) << 0x80000045u;
    QTest::newRow("not stored") << quint64(77) << 0x8000004Cu;
  }
  void restoreFailuresComeBackAsTheServiceGivesThem() {
    QFETCH(quint64, id);
    QFETCH(quint32, code);
    QCOMPARE(static_cast<quint32>(m_actions.Restore(Remote().get(), id)), code);
    // Checked after each row, not only for the object that meets this file: no refused restore may
    // change it.
    QFile existing(m_root + "/home/alice/exists.txt");
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("already here"));
    // The link leads to the temporary directory itself, so a restore that followed it for object 7
    // would put the file here.
    QVERIFY(!QFile::exists(m_dir.filePath("escape")));
    QVERIFY(!QFile::exists(m_dir.path() + "/../escape"));
  }

  // The steps build on each other: the second removal names 7, still stored, and 8, gone since the
  // first.
  void removesTheListedObjects() {
    QCOMPARE(m_actions.Remove(Remote().get(), {8, 9}), 0);
    QCOMPARE(ListedIds(), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7}));
    // Some of them were not stored: a success code other than 0.
    QCOMPARE(m_actions.Remove(Remote().get(), {7, 8}), 1);
    QCOMPARE(m_actions.RemoveAll(Remote().get()), 0);
    QVERIFY(ListedIds().empty());
  }

  // A storage of 10^5 objects with long paths (about 30 MB, several frames of the remoting) is
  // listed in one answer, and the fill level that depends on that listing reads "full" exactly when
  // the storage is. Over a connection of its own with a deadline longer than the program's 1.5 s: the
  // sanitizer build of the stand-in, under the load of a test run, can take longer than that to
  // encode such an answer, and that time is silence before the first frame.
  void aHugeStorageListsInOneAnswer() {
    constexpr int kObjects = 100000;
    const QString folder = "/home/alice/" + QString(120, 'd') + "/";
    oxa::objptr_t<oxa::remoting::IConnectionFactory> factory;
    oxa::remoting::ClientOptions options;
    options.callTimeoutMs = 60000;
    factory.Attach(new oxa::remoting::ConnectionFactory(options));
    oxa::remoting::ConnectionSettings settings;
    // The same socket as the fixture's service, so this connection sees the storage that Control
    // fills.
    settings.address = oxa::types::string8_t(m_service.Socket().toStdString().c_str());
    oxa::objptr_t<oxa::remoting::IRemoteRpc> rpc;
    QCOMPARE(factory->CreateRemoteRpc(oxa::utils::MakeAnyptr(settings), rpc.TypedRef()), 0);
    oxa::objptr_t<oxa::IServiceLocator> remote;
    QCOMPARE(rpc->GetServiceLocator(remote.TypedRef()), 0);

    // Replaces the whole storage, so that the count below is exactly the copies made next.
    QVERIFY(Control(R"({"cmd":"backup-set","backup":{"settings":{"limitMb":10}}})"));
    // One object serves as the pattern: the copies get the ids from 1 up to the count, and each
    // path ends in the copy's number, which the checks on the last item rely on.
    QVERIFY(Control(QString(R"({"cmd":"backup-add","quiet":true,"copies":%1,"objects":[
        {"id":1,"path":"%2","detectName":"EICAR-Test-File","size":100}]})")
                        .arg(kObjects)
                        .arg(folder)));
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(remote.get(), items), 0);
    QCOMPARE(items.size(), std::size_t(kObjects));
    QCOMPARE(items.back().id, std::uint64_t(kObjects));
    // The string whose UTF-16 data is read here is a temporary; it lives until the whole
    // comparison is done, so the pointer stays valid.
    QVERIFY(items.back().path ==
            oxa::types::string16_t(reinterpret_cast<const char16_t*>((folder + QString::number(kObjects)).utf16())));
    // 10,000,000 bytes of 10 MB: 95 per cent.
    std::uint32_t percentage = 0;
    QCOMPARE(m_actions.GetBackupFillPercentage(remote.get(), percentage), 0);
    QCOMPARE(percentage, 95u);
    QVERIFY(m_actions.IsBackupAlmostFull(remote.get()));
    remote.reset();
    rpc->Close();
  }

  // Looking needs a role: a peer the service knows none for lists nothing.
  void aPeerWithoutARoleListsNothing() {
    QVERIFY(Control(R"({"cmd":"set-role","role":0})"));
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(Remote().get(), items), oxa::errAccessDenied);
    QVERIFY(items.empty());
  }

  void anAuditorLooksButNeitherRestoresNorRemoves() {
    QVERIFY(Control(R"({"cmd":"set-role","role":4})"));
    QCOMPARE(ListedIds().size(), std::size_t(9));
    QCOMPARE(m_actions.Restore(Remote().get(), 1), oxa::errAccessDenied);
    QCOMPARE(m_actions.Remove(Remote().get(), {8}), oxa::errAccessDenied);
    QCOMPARE(m_actions.RemoveAll(Remote().get()), oxa::errAccessDenied);
    // The refusals alone would not show that nothing happened: the count proves that no object was
    // removed before the service said no.
    QCOMPARE(ListedIds().size(), std::size_t(9));
  }
};

MIVO_GUI_TEST_MAIN(BackupServiceTest)

#include "backup_service_qtest.moc"
