// The settings model against in-process stand-ins of the service: which components get rows and in
// which order, a row's state and lock from the component's availability and its task, the events
// that refresh rows (and those that change nothing), the monitoring tasks seen by earlier models,
// the cloud-network mode and its policy lock, the statement by language, and a service that
// cannot be reached.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <memory>
#include <optional>

#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/settings_manager/settings_model.h"
#include "vul_utils/app_info.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::SettingsModel;

namespace {

using Model = SettingsModel;

// The monitoring tasks by id with their type, and the status record each component reads.
struct ComponentTask {
  std::uint64_t id;
  const char16_t* name;
  const char16_t* type;
  vul::AppInfo::Component record;
};
constexpr ComponentTask kTasks[] = {
    {1, u"OAS", u"OAS", vul::AppInfo::FileThreatProtection},
    {11, u"OAFIM", u"OAFIM", vul::AppInfo::FileIntegrityMonitoring},
    {12, u"Firewall", u"Firewall", vul::AppInfo::FirewallManagement},
    {13, u"AntiVarlok", u"AntiVarlok", vul::AppInfo::AntiVarlok},
    {14, u"WTP", u"WTP", vul::AppInfo::WebThreatProtection},
    {15, u"DeviceControl", u"DeviceControl", vul::AppInfo::DeviceControl},
    {16, u"RDS", u"RDS", vul::AppInfo::RemovableDrivesMonitoring},
    {17, u"NTP", u"NTP", vul::AppInfo::NetworkThreatProtection},
    {20, u"BehaviorDetection", u"BehaviorDetection", vul::AppInfo::BehaviorDetection},
    {21, u"AppControl", u"AppControl", vul::AppInfo::ApplicationControl},
};

const ComponentTask& TaskOf(std::uint64_t id) {
  for (const ComponentTask& task : kTasks)
    if (task.id == id) return task;
  return kTasks[0];
}

QList<qulonglong> Ids(const Model& model) {
  QList<qulonglong> ids;
  for (int row = 0; row < model.rowCount(); ++row) ids << model.index(row).data(Model::settingId).toULongLong();
  return ids;
}

struct Row {
  int state;
  int availability;
  bool lock;
};

Row RowAt(const Model& model, int row) {
  const QModelIndex at = model.index(row);
  return {at.data(Model::settingStatus).toInt(), at.data(Model::availabilityStatus).toInt(),
          at.data(Model::settingLock).toBool()};
}

vul::Event EventOf(int type) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(type);
  return event;
}

vul::Event TaskEvent(std::uint64_t id) {
  vul::Event event = EventOf(1);
  event.additionalData.push_back(vul::AdditionalField{vul::types::AdditionalName::TaskId, oxa::types::variant_t(id)});
  return event;
}

}  // namespace

class SettingsModelTest : public QObject {
  Q_OBJECT

 private:
  std::optional<mivo_test::FakeProtectionServices> m_fakes;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeTaskManager> m_taskManager;
  oxa::objptr_t<mivo_test::FakeTaskPolicyProvider> m_rights;
  oxa::objptr_t<mivo_test::FakeAppInfoProvider> m_appInfo;
  oxa::objptr_t<mivo_test::FakePolicyManager> m_policy;
  oxa::objptr_t<mivo_test::FakeAppSettingsHandler> m_settings;
  oxa::objptr_t<mivo_test::FakeEventSubscriber> m_subscriber;
  QTemporaryDir m_docs;

  // The service runs these components, stopped, available, and may start and stop them.
  void Offer(std::initializer_list<std::uint64_t> ids) {
    m_taskManager->tasks.clear();
    for (std::uint64_t id : ids) {
      const ComponentTask& task = TaskOf(id);
      m_taskManager->tasks.push_back(mivo_test::MakeTask(id, task.name, task.type));
      m_rights->canStart[mivo_test::Utf8(task.name)] = true;
      m_rights->canStop[mivo_test::Utf8(task.name)] = true;
      m_appInfo->info.components[task.record].availability = 1;
    }
  }
  vul::core::TaskInfo& Task(std::uint64_t id) {
    for (vul::core::TaskInfo& task : m_taskManager->tasks)
      if (task.taskId == id) return task;
    return m_taskManager->tasks.front();
  }
  std::unique_ptr<Model> Make() { return std::make_unique<Model>(m_docs.path().toStdString(), nullptr); }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QVERIFY(m_docs.isValid());
  }

  void init() {
    TestGuiApp::Instance().tracer->Clear();
    Model::ForgetSeenComponentsForTests();
    m_fakes.emplace();
    m_remoteSl = m_fakes->remoteSl;
    m_taskManager = m_fakes->taskManager;
    m_rights = m_fakes->policy;
    m_appInfo = m_fakes->appInfo;
    m_policy = m_fakes->policyManager;
    m_subscriber = m_fakes->subscriber;
    m_settings = mivo_test::FakeAppSettingsHandler::Create(TestGuiApp::Instance().allocator.get());
    m_remoteSl->Register<vul::IAppSettingsHandler>(m_settings.get());
    TestGuiApp::Instance().SetLanguage("en");
    m_fakes->Connect();
  }
  void cleanup() { m_fakes.reset(); }

  // Rows for what the service runs, in ascending task id; a scan task and a monitoring task that
  // is no component get none.
  void rowsForWhatTheServiceRuns() {
    Offer({17, 1, 12});
    m_taskManager->tasks.push_back(mivo_test::MakeTask(2, u"Scan_My_Computer", u"ODS"));
    m_taskManager->tasks.push_back(mivo_test::MakeTask(30, u"NewComponent", u"OAS"));
    auto model = Make();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Ids(*model), QList<qulonglong>({1, 12, 17}));
    QCOMPARE(model->index(0).data(Model::settingName).toString(), QString("reports-File Threat Protection"));
    QCOMPARE(model->index(0).data(Model::settingDescription).toString(), QString("settings-OAS description"));
    QCOMPARE(model->index(2).data(Model::settingName).toString(), QString("reports-Network Threat Protection"));
    const QHash<int, QByteArray> names = model->roleNames();
    QCOMPARE(names.value(257), QByteArray("settingId"));
    QCOMPARE(names.value(262), QByteArray("settingLock"));
    QVERIFY(!model->index(0).data(Qt::DisplayRole).isValid());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Index .* is not valid"));
    QVERIFY(!model->data(model->index(3), Model::settingId).isValid());
    QCOMPARE(m_subscriber->ReceiverName(), std::string("SettingsModel"));
    QCOMPARE(m_subscriber->lastFilter.eventTypes.size(), std::size_t(4));
  }

  // No component: no rows; every tick asks again, and a component that appears gets its row.
  void noComponentYet() {
    Offer({});
    auto model = Make();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &Model::dataChanged);
    QSignalSpy resets(model.get(), &Model::modelReset);
    const int lists = m_taskManager->CountCalls("GetTaskList");
    model->ForceCheckPolicy();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_taskManager->CountCalls("GetTaskList"), lists + 1);
    Offer({14});
    model->ForceCheckPolicy();
    QCOMPARE(Ids(*model), QList<qulonglong>({14}));
  }

  void availability_data() {
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("availability");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("taskRead");
    QTest::newRow("available: the task decides")
        << 1 << int(Model::Available) << int(Model::ComponentStateDisabled) << false << true;
    QTest::newRow("databases not loaded")
        << 4 << int(Model::BasesNotLoaded) << int(Model::ComponentStateDisabled) << true << false;
    QTest::newRow("a container environment")
        << 10 << int(Model::NotCertified) << int(Model::ComponentStateDisabled) << true << false;
    for (int value = 5; value <= 9; ++value)
      QTest::addRow("issue %d", value) << value << value << int(Model::ComponentStateDisabled) << true << false;
    QTest::newRow("unknown issue") << 0 << 0 << int(Model::ComponentStateDisabled) << true << false;
  }
  void availability() {
    QFETCH(int, reported);
    QFETCH(int, availability);
    QFETCH(int, state);
    QFETCH(bool, lock);
    QFETCH(bool, taskRead);
    Offer({12});
    m_appInfo->info.components[vul::AppInfo::FirewallManagement].availability = static_cast<std::uint32_t>(reported);
    auto model = Make();
    m_taskManager->ClearCalls();
    model->ForceCheckPolicy();
    const Row row = RowAt(*model, 0);
    QCOMPARE(row.availability, availability);
    QCOMPARE(row.state, state);
    QCOMPARE(row.lock, lock);
    QCOMPARE(m_taskManager->CountCalls("GetTaskList") > 0, taskRead);
    // Traced at every refresh: construction's and the tick's.
    QCOMPARE(mivo_test::CountLines("Container environment is not supported by GUI"), reported == 10 ? 2 : 0);
  }

  // Without the application information the rows read as available with what they had.
  void noAvailabilityRead() {
    Offer({1});
    m_appInfo->answer = oxa::errUnexpected;
    auto model = Make();
    const Row row = RowAt(*model, 0);
    QCOMPARE(row.availability, int(Model::Available));
    QCOMPARE(row.state, int(Model::ComponentStateUnknown));
    QVERIFY(!row.lock);
    QVERIFY(mivo_test::CountLines("Error while reading taskinfo of task 1") > 0);
    // Databases applied with the information readable again: the rows follow.
    m_appInfo->answer = oxa::sOk;
    QVERIFY(m_subscriber->Deliver(EventOf(28)));
    QTRY_COMPARE(RowAt(*model, 0).state, int(Model::ComponentStateDisabled));
  }

  void stateAndLock_data() {
    QTest::addColumn<quint32>("taskState");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("canStop");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("lock");
    const int on = Model::ComponentStateEnabled, off = Model::ComponentStateDisabled;
    const int starting = Model::ComponentStateStarting, stopping = Model::ComponentStateStopping;
    QTest::newRow("started, may stop") << 1u << false << true << on << false;
    QTest::newRow("started, may not stop") << 1u << true << false << on << true;
    QTest::newRow("starting") << 0u << true << false << starting << true;
    QTest::newRow("resuming") << 4u << false << true << starting << false;
    QTest::newRow("stopped, may start") << 6u << true << false << off << false;
    QTest::newRow("stopped, may not start") << 6u << false << true << off << true;
    QTest::newRow("suspended") << 3u << true << false << off << false;
    QTest::newRow("pausing") << 2u << false << true << stopping << true;
    QTest::newRow("stopping") << 5u << true << false << stopping << false;
  }
  void stateAndLock() {
    QFETCH(quint32, taskState);
    QFETCH(bool, canStart);
    QFETCH(bool, canStop);
    QFETCH(int, state);
    QFETCH(bool, lock);
    Offer({17});
    Task(17).state = taskState;
    m_rights->canStart["NTP"] = canStart;
    m_rights->canStop["NTP"] = canStop;
    auto model = Make();
    QCOMPARE(RowAt(*model, 0).state, state);
    QCOMPARE(RowAt(*model, 0).lock, lock);
  }

  // A task in state Unknown keeps the state shown; the lock is the one that state needs.
  void unknownTaskStateKeepsTheRow() {
    Offer({1, 12});
    Task(1).state = 1;
    auto model = Make();
    QCOMPARE(RowAt(*model, 0).state, int(Model::ComponentStateEnabled));
    QCOMPARE(RowAt(*model, 1).state, int(Model::ComponentStateDisabled));
    Task(1).state = 7;
    Task(12).state = 7;
    m_rights->canStop["OAS"] = false;
    m_rights->canStart["Firewall"] = false;
    model->ForceCheckPolicy();
    QCOMPARE(RowAt(*model, 0).state, int(Model::ComponentStateEnabled));
    QVERIFY(RowAt(*model, 0).lock);
    QCOMPARE(RowAt(*model, 1).state, int(Model::ComponentStateDisabled));
    QVERIFY(RowAt(*model, 1).lock);
  }

  // A task event refreshes its row alone; events that concern no row, or change no availability,
  // signal nothing.
  void events() {
    Offer({1, 12, 17});
    auto model = Make();
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(model.get(), &Model::dataChanged);

    Task(12).state = 1;
    QVERIFY(m_subscriber->Deliver(TaskEvent(12)));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);
    QCOMPARE(RowAt(*model, 1).state, int(Model::ComponentStateEnabled));

    const int reads = m_taskManager->CountCalls("GetTaskList");
    QVERIFY(m_subscriber->Deliver(TaskEvent(2)));  // a scan task
    vul::Event withoutId = EventOf(1);
    QVERIFY(m_subscriber->Deliver(withoutId));
    QVERIFY(m_subscriber->Deliver(EventOf(28)));  // the same availability
    QVERIFY(m_subscriber->Deliver(EventOf(52)));
    // Events are handled in the order they came: once the next one has been, these were too.
    Task(17).state = 1;
    QVERIFY(m_subscriber->Deliver(TaskEvent(17)));
    QTRY_COMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 2);
    QVERIFY(m_taskManager->CountCalls("GetTaskList") > reads);
    m_taskManager->ClearCalls();
    QCOMPARE(mivo_test::CountLines("there is no field TaskId"), 1);

    // An illegal update that takes the databases away: every row is refreshed.
    m_appInfo->info.components[vul::AppInfo::NetworkThreatProtection].availability = 4;
    QVERIFY(m_subscriber->Deliver(EventOf(52)));
    QTRY_COMPARE(changed.count(), 3);
    QCOMPARE(changed.at(2).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(2).at(1).toModelIndex().row(), 2);
    QCOMPARE(RowAt(*model, 2).availability, int(Model::BasesNotLoaded));
  }

  // A model made while the monitoring tasks cannot be read shows the components that models before
  // it have seen; so does the next one.
  void aFailedReadKeepsTheComponentsSeen() {
    Offer({1, 12});
    {
      auto first = Make();
      QCOMPARE(first->rowCount(), 2);
    }
    m_taskManager->listAnswer = oxa::errUnexpected;
    auto second = Make();
    QCOMPARE(Ids(*second), QList<qulonglong>({1, 12}));
    QVERIFY(mivo_test::CountLines("Error while taking list of components") > 0);
    auto third = Make();
    QCOMPARE(Ids(*third), QList<qulonglong>({1, 12}));
  }

  // The failures of the availability read and of the subscription are traced in their own words;
  // the rows are still shown.
  void failureTraces() {
    Offer({1});
    m_remoteSl->Unregister(oxa::iid_of<vul::IAppInfoProvider>);
    // The local allocator, which makes the events processor, refuses everything.
    TestGuiApp::Instance().allocator->FailAfter(0);
    auto model = Make();
    TestGuiApp::Instance().allocator->StopFailing();
    QCOMPARE(model->rowCount(), 1);
    QVERIFY(mivo_test::CountLines("Cannot get IAppInfoProvider") > 0);
    QCOMPARE(mivo_test::CountLines("SubscribeCannot create EventsProcessor instance"), 1);
    QVERIFY(!m_subscriber->Subscribed());
  }

  void startAndStop() {
    Offer({1});
    auto model = Make();
    model->startTask(1);
    model->stopTask(1);
    QCOMPARE(m_taskManager->CountCalls("StartTask 1"), 1);
    QCOMPARE(m_taskManager->CountCalls("StopTask 1"), 1);
    // The row follows the service's state, not the request.
    QCOMPARE(RowAt(*model, 0).state, int(Model::ComponentStateDisabled));
    m_taskManager->commandAnswers["StartTask"] = oxa::errAccessDenied;
    model->startTask(1);
    QCOMPARE(mivo_test::CountLines("cannot start task: "), 1);
  }

  void withoutConnection() {
    Offer({1});
    TestGuiApp::Instance().SetProductConnection(nullptr);
    auto model = Make();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->currentTavMode(), Model::TavModeNone);
    QVERIFY(!model->isTAVUnderPolicy());
    QCOMPARE(model->moreInfoLink(), QString("tav_marketing"));
    model->startTask(1);
    model->ForceCheckPolicy();
    QCOMPARE(mivo_test::CountLines("cannot start task: "), 1);
    QCOMPARE(model->rowCount(), 0);
  }

  void tavMode() {
    Offer({});
    m_settings->settings.useTav = 2;
    auto model = Make();
    QCOMPARE(model->currentTavMode(), Model::TavModeBasic);
  }

  // The change sent, the statement accepted with it, and what the model shows after it.
  void changeTavMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<quint32>("answer");
    QTest::addColumn<int>("shown");
    QTest::newRow("extended") << int(Model::TavModeExtended) << "Extended" << 0u << int(Model::TavModeExtended);
    QTest::newRow("basic") << int(Model::TavModeBasic) << "Basic" << 0u << int(Model::TavModeBasic);
    QTest::newRow("none, the statement accepted all the same")
        << int(Model::TavModeNone) << "No" << 0u << int(Model::TavModeNone);
    QTest::newRow("blocked by a policy") << int(Model::TavModeExtended) << "Extended" << 0xad280003u
                                         << int(Model::TavModeBasic);
  }
  void changeTavMode() {
    QFETCH(int, mode);
    QFETCH(QString, sent);
    QFETCH(quint32, answer);
    QFETCH(int, shown);
    Offer({});
    std::ofstream(m_docs.filePath("tav_license.en").toStdString()) << "The statement.";
    m_settings->settings.useTav = mode == Model::TavModeNone ? 1 : 2;
    auto model = Make();
    m_settings->setAnswer = OXA_RESULT(answer);
    if (answer == 0) m_settings->settings.useTav = mode;
    QSignalSpy modeChanged(model.get(), &Model::currentTavModeChanged);
    const int reads = m_settings->getCalls.load();
    model->changeTAVState(static_cast<Model::TavMode>(mode));
    QCOMPARE(m_settings->setCalls.load(), 1);
    QCOMPARE(QString(m_settings->lastChanges->entries.at(0).first.c_str()), QString("UseTAV"));
    QCOMPARE(QString(m_settings->lastChanges->entries.at(0).second.c_str()), sent);
    QVERIFY(m_settings->lastOptions->acceptTav);
    QCOMPARE(int(model->currentTavMode()), shown);
    // Refused: traced, and the mode is not read again.
    QCOMPARE(m_settings->getCalls.load(), reads + (answer == 0 ? 1 : 0));
    QCOMPARE(modeChanged.count(), answer == 0 && shown != int(Model::TavModeBasic) ? 1 : 0);
    QCOMPARE(mivo_test::CountLines("cannot change TAV state: "), answer == 0 ? 0 : 1);
  }

  // Nobody accepts a statement that could not be shown: participation is not asked for; ending it is.
  void noStatementNoParticipation() {
    Offer({});
    QFile::remove(m_docs.filePath("tav_license.en"));
    auto model = Make();
    QVERIFY(model->tavEulaText().isEmpty());
    model->changeTAVState(Model::TavModeExtended);
    QCOMPARE(m_settings->setCalls.load(), 0);
    QCOMPARE(mivo_test::CountLines("cannot change TAV state: "), 1);
    model->changeTAVState(Model::TavModeNone);
    QCOMPARE(m_settings->setCalls.load(), 1);
  }

  void statementByLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("english") << "en"
                             << "Statement";
    QTest::newRow("russian, beyond Latin letters") << "ru"
                                                   << "Положение об участии — «TAV»";
    QTest::newRow("no file for the language") << "de"
                                              << "";
  }
  void statementByLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, text);
    Offer({});
    std::ofstream(m_docs.filePath("tav_license.en").toStdString()) << "Statement";
    std::ofstream(m_docs.filePath("tav_license.ru").toStdString())
        << QString("Положение об участии — «TAV»").toStdString();
    TestGuiApp::Instance().SetLanguage(language);
    // Set at construction: the signal came before a spy could see it, so a model shows it by its value.
    auto model = Make();
    QCOMPARE(model->tavEulaText(), text);
    QCOMPARE(QString::fromStdString(Model::ReadTavEulaText(m_docs.path().toStdString() + "/", language.toStdString())),
             text);
  }

  // A policy applied while the page is open locks the choice at the next tick or event 23.
  void policyFlag() {
    Offer({});
    auto model = Make();
    QVERIFY(!model->isTAVUnderPolicy());
    QSignalSpy flag(model.get(), &Model::isTAVUnderPolicyChanged);
    m_policy->answer = oxa::sOk;
    model->ForceCheckPolicy();
    QVERIFY(model->isTAVUnderPolicy());
    model->ForceCheckPolicy();
    QCOMPARE(flag.count(), 1);
    m_policy->answer = OXA_RESULT(1);
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_VERIFY(!model->isTAVUnderPolicy());
    QCOMPARE(flag.count(), 2);
    // A read that fails leaves the flag.
    m_remoteSl->Unregister(oxa::iid_of<vul::IPolicyManager>);
    model->ForceCheckPolicy();
    QVERIFY(!model->isTAVUnderPolicy());
    QCOMPARE(flag.count(), 2);
  }

  // The mode follows the service's ApplicationSettingsChanged.
  void modeFollowsTheService() {
    Offer({});
    auto model = Make();
    m_settings->settings.useTav = 1;
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_COMPARE(model->currentTavMode(), Model::TavModeExtended);
  }
};

MIVO_GUI_TEST_MAIN(SettingsModelTest)

#include "settings_model_qtest.moc"
