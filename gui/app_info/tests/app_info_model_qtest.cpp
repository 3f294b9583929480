// The application-information model against in-process stand-ins of the service: the properties
// for the table of protection states, the construction without a connection, change signals only
// on a real change, the change mark that events and policy changes set and the timer applies, the
// start of a user's scan, and silence on destruction.
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "gui/app_info/app_info_model.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "vul_utils/app_info.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::AppInfoModel;

namespace {

constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;

// The clock of the models made on it: set by the test, read on any thread.
std::atomic<std::int64_t> g_now{1700000000};
std::int64_t TestClock() { return g_now.load(); }

// Every change signal of the model, counted.
struct Spies {
  explicit Spies(AppInfoModel* model) {
    for (const char* signal :
         {SIGNAL(isUnderPolicyChanged(bool)), SIGNAL(infoLastScanTimeChanged(QString)),
          SIGNAL(infoLastScanResultChanged(QString)), SIGNAL(infoLastUpdateTimeChanged(QString)),
          SIGNAL(infoDatabasesStateChanged(QString)), SIGNAL(infoDatabasesIsErrorChanged(bool)),
          SIGNAL(infoScanResultIsErrorChanged(bool)), SIGNAL(scanInfoAvailableChanged(bool)),
          SIGNAL(updateInfoAvailableChanged(bool)), SIGNAL(infoIsReadyChanged(bool)),
          SIGNAL(dangerLevelChanged(vul::gui::AppInfoModel::DangerLevel)), SIGNAL(issuesInfoChanged(QString)),
          SIGNAL(customScanStarted())})
      spies.push_back(std::make_unique<QSignalSpy>(model, signal));
  }
  int Total() const {
    int n = 0;
    for (const auto& spy : spies) n += spy->count();
    return n;
  }
  std::vector<std::unique_ptr<QSignalSpy>> spies;
};

vul::Event TaskEvent(std::uint64_t id, std::uint32_t state, std::uint32_t previous) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(1);
  using vul::types::AdditionalName;
  event.additionalData.push_back(vul::AdditionalField{AdditionalName::TaskId, oxa::types::variant_t(id)});
  event.additionalData.push_back(vul::AdditionalField{AdditionalName::TaskState, oxa::types::variant_t(state)});
  event.additionalData.push_back(vul::AdditionalField{AdditionalName::PrevTaskState, oxa::types::variant_t(previous)});
  return event;
}

}  // namespace

class AppInfoModelTest : public QObject {
  Q_OBJECT

 private:
  std::optional<mivo_test::FakeProtectionServices> m_fakes;

  // A healthy host: protection on, databases up to date, scanned and updated an hour ago.
  void Healthy() {
    vul::AppInfo info;
    info.components[vul::AppInfo::FileThreatProtection].enabled = true;
    info.basesInfo.state = 1;
    const std::int64_t hourAgo = static_cast<std::int64_t>(std::time(nullptr)) - 3600;
    info.lastMyCompScanTime = hourAgo;
    info.lastUpdateTime = hourAgo * 10000000 + kTicks1601To1970;
    info.basesInfo.releaseDate = info.lastUpdateTime;
    std::lock_guard<std::mutex> lock(m_fakes->appInfo->mutex);
    m_fakes->appInfo->info = info;
  }
  vul::AppInfo& Info() { return m_fakes->appInfo->info; }

 private slots:
  void initTestCase() { vul::RegisterEventMetaType(); }

  void init() {
    m_fakes.emplace();
    m_fakes->taskManager->tasks = {mivo_test::MakeTask(2, u"Scan_My_Computer", u"ODS"),
                                   mivo_test::MakeTask(6, u"Update", u"Update")};
    Healthy();
    m_fakes->Connect();
  }
  void cleanup() { m_fakes.reset(); }

  void states_data() {
    QTest::addColumn<bool>("oas");
    QTest::addColumn<quint32>("bases");
    QTest::addColumn<bool>("scanned");
    QTest::addColumn<int>("install");
    QTest::addColumn<bool>("storageFull");
    QTest::addColumn<bool>("policy");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("basesText");
    QTest::addColumn<bool>("basesError");
    const QString well = "appInfo-Your device is protected well";
    const QString danger = "appInfo-Your device is in danger";
    QTest::newRow("all fine") << true << 1u << true << 0 << false << false << 0 << well
                              << "appInfo-AVBases are up to date" << false;
    QTest::newRow("never scanned: one recommendation")
        << true << 1u << false << 0 << false << false << 0 << well + "appInfo-n recommendations"
        << "appInfo-AVBases are up to date" << false;
    QTest::newRow("a restart pending") << true << 1u << true << 3 << false << false << 0
                                       << well + "appInfo-n recommendations" << "appInfo-AVBases are up to date"
                                       << false;
    QTest::newRow("out of date") << true << 2u << true << 0 << false << false << 1
                                 << "appInfo-Protection reducedappInfo-n warnings"
                                 << "appInfo-AVBases are out of date" << true;
    QTest::newRow("storage almost full") << true << 1u << true << 0 << true << false << 1
                                         << "appInfo-Protection reducedappInfo-n warnings"
                                         << "appInfo-AVBases are up to date" << false;
    QTest::newRow("protection off and out of date: only the critical one counts")
        << false << 2u << true << 0 << false << false << 2 << danger + "appInfo-n threats"
        << "appInfo-AVBases are out of date" << true;
    QTest::newRow("not loaded") << true << 0u << true << 0 << false << false << 2 << danger + "appInfo-n threats"
                                << "appInfo-AVBases are not loaded" << true;
    QTest::newRow("totally out of date") << true << 3u << true << 0 << false << false << 2
                                         << danger + "appInfo-n threats"
                                         << "appInfo-AVBases are totally out of date" << true;
    QTest::newRow("no databases information") << true << 9u << true << 0 << false << false << 0 << well << ""
                                              << false;
    QTest::newRow("under a policy everything reads OK")
        << false << 3u << false << 5 << true << true << 0 << well << "appInfo-AVBases are totally out of date" << true;
  }
  void states() {
    QFETCH(bool, oas);
    QFETCH(quint32, bases);
    QFETCH(bool, scanned);
    QFETCH(int, install);
    QFETCH(bool, storageFull);
    QFETCH(bool, policy);
    QFETCH(int, level);
    QFETCH(QString, summary);
    QFETCH(QString, basesText);
    QFETCH(bool, basesError);
    Info().components[vul::AppInfo::FileThreatProtection].enabled = oas;
    Info().basesInfo.state = bases;
    if (!scanned) Info().lastMyCompScanTime = 0;
    Info().updateInstallState = install;
    if (storageFull) {
      m_fakes->backupSettings->sizeLimit = 1;
      m_fakes->backup->Add(1, 900 * 1024);
    }
    if (policy) m_fakes->policyManager->answer = oxa::sOk;

    AppInfoModel model;
    QVERIFY(model.infoIsReady());
    QCOMPARE(static_cast<int>(model.dangerLevel()), level);
    QCOMPARE(model.issuesInfo(), summary);
    QCOMPARE(model.isUnderPolicy(), policy);
    QCOMPARE(model.infoDatabasesState(), basesText);
    QCOMPARE(model.infoDatabasesIsError(), basesError);
    QCOMPARE(model.infoLastScanTime(), scanned ? QString("appInfo-Last scan one") : QString("appInfo-Never run"));
    // A scan that never ran has no result.
    QCOMPARE(model.infoLastScanResult(), scanned ? QString("taskResult-Nothing detected") : QString());
    QCOMPARE(model.infoLastUpdateTime(), QString("appInfo-Last update one"));
    QVERIFY(model.scanInfoAvailable());
    QVERIFY(model.updateInfoAvailable());
    QCOMPARE(m_fakes->subscriber->ReceiverName(), std::string("AppInfoModel"));
  }

  void scanAndUpdateLines() {
    // The update runs, the scan does not; a threat was found by the last full scan.
    m_fakes->taskManager->tasks[1].state = 1;
    m_fakes->taskManager->tasks[1].lastStartTime = static_cast<std::int64_t>(std::time(nullptr));
    vul::OxsStatistic statistic;
    statistic.taskName = u"Scan_My_Computer";
    statistic.scanStatistic.threatsFound = 2;
    m_fakes->taskManager->statistics = {statistic};
    {
      AppInfoModel model;
      QCOMPARE(model.infoLastUpdateTime(), QString("appInfo-Running, started one"));
      QCOMPARE(model.infoLastScanTime(), QString("appInfo-Last scan one"));
      QCOMPARE(model.infoLastScanResult(), QString("taskResult-Threat detected"));
      QVERIFY(model.infoScanResultIsError());
    }
    // No last update date: the databases' release date stands in; without databases and update:
    // never run.
    Info().lastUpdateTime = 0;
    m_fakes->taskManager->tasks[1].state = 6;
    {
      AppInfoModel model;
      QCOMPARE(model.infoLastUpdateTime(), QString("appInfo-Last update one"));
    }
    Info().basesInfo.state = 0;
    {
      AppInfoModel model;
      QCOMPARE(model.infoLastUpdateTime(), QString("appInfo-Never run"));
    }
  }

  // The last full scan found threats; then the service has no full scan on record any more (the
  // product was reinstalled): the old result goes with it, threat and error mark alike.
  void aScanThatNeverRanHasNoResult() {
    vul::OxsStatistic statistic;
    statistic.taskName = u"Scan_My_Computer";
    statistic.scanStatistic.threatsFound = 2;
    m_fakes->taskManager->statistics = {statistic};
    AppInfoModel model(&TestClock);
    QCOMPARE(model.infoLastScanResult(), QString("taskResult-Threat detected"));
    QVERIFY(model.infoScanResultIsError());
    Info().lastMyCompScanTime = 0;
    model.UpdateAppInfo();  // the first tick after construction recomputes
    QCOMPARE(model.infoLastScanTime(), QString("appInfo-Never run"));
    QCOMPARE(model.infoLastScanResult(), QString());
    QVERIFY(!model.infoScanResultIsError());
  }

  void hiddenTasksAndAvailability() {
    // A user who sees neither the full scan nor the update: no recommendation for the scan, no
    // databases level; the scan page only has tasks it leaves out.
    Info().lastMyCompScanTime = 0;
    Info().basesInfo.state = 2;
    vul::core::TaskInfo critical = mivo_test::MakeTask(3, u"Critical_Areas_Scan", u"ODS");
    vul::core::TaskInfo finished = mivo_test::MakeTask(40, u"Custom_40", u"ODS");
    finished.isTemporary = true;
    m_fakes->taskManager->tasks = {critical, finished};
    AppInfoModel model;
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    QCOMPARE(model.issuesInfo(), QString("appInfo-Your device is protected well"));
    QCOMPARE(model.infoLastScanTime(), QString("appInfo-Never run"));
    QCOMPARE(model.infoDatabasesState(), QString("appInfo-AVBases are out of date"));
    QVERIFY(!model.scanInfoAvailable());
    QVERIFY(!model.updateInfoAvailable());
  }

  void withoutConnection() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    AppInfoModel model;
    QVERIFY(!model.infoIsReady());
    QCOMPARE(model.dangerLevel(), AppInfoModel::Critical);
    QCOMPARE(model.issuesInfo(), QString());
    QCOMPARE(model.infoLastScanTime(), QString("appInfo-Last scan one"));
    QCOMPARE(model.infoLastScanResult(), QString("taskResult-Nothing detected"));
    QCOMPARE(model.infoLastUpdateTime(), QString("appInfo-Last update one"));
    QCOMPARE(model.infoDatabasesState(), QString("appInfo-AVBases are up to date"));
    QVERIFY(model.scanInfoAvailable());
    QVERIFY(model.updateInfoAvailable());
    // The timer's recomputes fail the same way and change nothing.
    model.UpdateAppInfo();
    QCOMPARE(model.dangerLevel(), AppInfoModel::Critical);
    QCOMPARE(m_fakes->appInfo->calls.load(), 0);
  }

  // A failed read says so on every property that sums up the state, the same way as a model that
  // could not read at all; the scan and update lines keep the last read. A read that succeeds
  // again tells the whole story again.
  void aFailedRecomputeTellsOneStory() {
    AppInfoModel model(&TestClock);
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    QVERIFY(model.infoIsReady());
    m_fakes->appInfo->answer = oxa::errUnexpected;
    QSignalSpy level(&model, &AppInfoModel::dangerLevelChanged);
    QSignalSpy ready(&model, &AppInfoModel::infoIsReadyChanged);
    model.UpdateAppInfo();  // the first tick after construction recomputes
    QCOMPARE(level.count(), 1);
    QCOMPARE(model.dangerLevel(), AppInfoModel::Critical);
    QCOMPARE(model.issuesInfo(), QString());
    QVERIFY(!model.infoIsReady());
    QCOMPARE(ready.count(), 1);
    QCOMPARE(model.infoDatabasesState(), QString("appInfo-AVBases are up to date"));
    QCOMPARE(model.infoLastScanTime(), QString("appInfo-Last scan one"));

    m_fakes->appInfo->answer = oxa::sOk;
    g_now += 61;
    model.UpdateAppInfo();
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    QCOMPARE(model.issuesInfo(), QString("appInfo-Your device is protected well"));
    QVERIFY(model.infoIsReady());
  }

  // Without a connection at first: the connection comes and the first read that succeeds makes
  // the model ready, like one that was made connected.
  void readyOnceTheFirstReadSucceeds() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    AppInfoModel model(&TestClock);
    QVERIFY(!model.infoIsReady());
    m_fakes->Connect();
    model.UpdateAppInfo();  // the first tick after construction recomputes
    QVERIFY(model.infoIsReady());
    QCOMPARE(model.dangerLevel(), AppInfoModel::OK);
    QCOMPARE(model.issuesInfo(), QString("appInfo-Your device is protected well"));
  }

  void signalsOnlyOnChange() {
    AppInfoModel model;
    Spies spies(&model);
    const int reads = m_fakes->appInfo->calls.load();
    model.UpdateAppInfo();  // recomputes the same state
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
    QCOMPARE(spies.Total(), 0);
    model.UpdateAppInfo();  // nothing marked, recomputed just now: nothing read
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);

    // A product event marks the model; the timer recomputes and signals what changed, once. (The one
    // case that goes through the events thread and the model's own timer.)
    {
      std::lock_guard<std::mutex> lock(m_fakes->appInfo->mutex);
      Info().basesInfo.state = 2;
    }
    vul::Event bases;
    bases.type = static_cast<vul::types::EventName::Type>(28);
    QVERIFY(m_fakes->subscriber->Deliver(bases));
    QTRY_COMPARE(model.dangerLevel(), AppInfoModel::Warning);
    QCOMPARE(spies.spies[10]->count(), 1);
    QCOMPARE(spies.spies[10]->at(0).at(0).value<AppInfoModel::DangerLevel>(), AppInfoModel::Warning);
    QCOMPARE(spies.spies[4]->count(), 1);  // infoDatabasesState
    QCOMPARE(spies.spies[5]->count(), 1);  // infoDatabasesIsError
    QCOMPARE(spies.spies[11]->count(), 1);  // issuesInfo
    QCOMPARE(spies.Total(), 4);
  }

  // Without events the timer's ticks read the service again once more than a minute has passed.
  void recomputesAfterAMinute() {
    AppInfoModel model(&TestClock);
    model.UpdateAppInfo();  // the first tick after construction recomputes
    const int reads = m_fakes->appInfo->calls.load();
    g_now += 60;
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);
    g_now += 1;
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
  }

  void policyChangeRecomputes() {
    AppInfoModel model;
    model.UpdateAppInfo();
    const int reads = m_fakes->appInfo->calls.load();
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);
    m_fakes->policy->allowLocal = !m_fakes->policy->allowLocal;
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
  }

  void eventFilter() {
    AppInfoModel model;
    const vul::EventFilter filter = m_fakes->subscriber->lastFilter;
    std::vector<int> types;
    for (auto type : filter.eventTypes) types.push_back(static_cast<int>(type));
    const std::vector<int> expected = {1,  4,  5,  6,  15, 16, 17, 19, 23, 28, 33, 34, 51, 52, 59,
                                       60, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 81, 82, 86};
    QCOMPARE(types, expected);
  }

  void customScanStarted() {
    vul::core::TaskInfo custom = mivo_test::MakeTask(40, u"Custom_40", u"ODS");
    custom.isTemporary = true;
    m_fakes->taskManager->tasks.push_back(custom);
    AppInfoModel model(&TestClock);
    model.UpdateAppInfo();
    QSignalSpy started(&model, &AppInfoModel::customScanStarted);
    const int reads = m_fakes->appInfo->calls.load();

    // The handler as the events thread runs it.
    QCOMPARE(model.OnEvent(TaskEvent(40, 0, 6)), oxa::sOk);  // Starting
    QCOMPARE(started.count(), 1);
    QCOMPARE(model.OnEvent(TaskEvent(40, 1, 0)), oxa::sOk);  // Started after Starting: no second signal
    QCOMPARE(model.OnEvent(TaskEvent(40, 1, 6)), oxa::sOk);  // started directly
    QCOMPARE(started.count(), 2);
    // Events of the temporary scan do not mark the model.
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads);

    // Another task's state marks it; an event without a task id is absorbed.
    vul::Event bare;
    bare.type = static_cast<vul::types::EventName::Type>(1);
    QCOMPARE(model.OnEvent(bare), oxa::sOk);
    QCOMPARE(model.OnEvent(TaskEvent(6, 1, 6)), oxa::sOk);
    model.UpdateAppInfo();
    QCOMPARE(m_fakes->appInfo->calls.load(), reads + 1);
    QCOMPARE(started.count(), 2);
    // A type the model does not handle is refused, not thrown.
    vul::Event other;
    other.type = static_cast<vul::types::EventName::Type>(99);
    QVERIFY(OXA_FAILED(model.OnEvent(other)));
  }

  void silentDestruction() {
    auto* model = new AppInfoModel();
    Spies spies(model);
    delete model;
    QCOMPARE(spies.Total(), 0);
    QVERIFY(!m_fakes->subscriber->Subscribed());
    QCOMPARE(m_fakes->subscriber->unsubscribeCalls.load(), 1);
  }
};

MIVO_GUI_TEST_MAIN(AppInfoModelTest)
#include "app_info_model_qtest.moc"
