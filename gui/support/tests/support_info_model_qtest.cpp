// The support model against in-process stand-ins of the service: what it sends for each way the
// trace level is chosen, settingsChanging around the call, the selected level shared by every
// open page, who may read the settings, the databases' date and the policy, and a model made
// without events.
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/support/support_info_model.h"
#include "vul_utils/event.h"

using mivo_test::TestGuiApp;
using vul::gui::SupportInfoModel;

namespace {

using Model = SupportInfoModel;
constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;

vul::Event EventOf(int type) {
  vul::Event event;
  event.type = static_cast<vul::types::EventName::Type>(type);
  return event;
}

}  // namespace

class SupportInfoModelTest : public QObject {
  Q_OBJECT

 private:
  std::optional<mivo_test::FakeProtectionServices> m_fakes;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeAppSettingsHandler> m_settings;
  oxa::objptr_t<mivo_test::FakeAppInfoProvider> m_appInfo;
  oxa::objptr_t<mivo_test::FakePolicyManager> m_policy;
  oxa::objptr_t<mivo_test::FakeEventSubscriber> m_subscriber;

  // The level the last change sent, "" when nothing was sent.
  QString Sent() const {
    if (!m_settings->lastChanges) return QString();
    return QString(m_settings->lastChanges->entries.at(0).second.c_str());
  }
  // The service reports its new settings, as it does after every applied change.
  void Announce(Model& model, int traceLevel) {
    m_settings->settings.traceLevel = traceLevel;
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_COMPARE(model.productTracesTurnedOn(), traceLevel != 0);
  }

 private slots:
  void initTestCase() { vul::RegisterEventMetaType(); }

  void init() {
    TestGuiApp::Instance().tracer->Clear();
    Model::ResetSelectedTraceLevelForTests();
    m_fakes.emplace();
    m_remoteSl = m_fakes->remoteSl;
    m_appInfo = m_fakes->appInfo;
    m_policy = m_fakes->policyManager;
    m_subscriber = m_fakes->subscriber;
    m_settings = mivo_test::FakeAppSettingsHandler::Create(TestGuiApp::Instance().allocator.get());
    m_remoteSl->Register<vul::IAppSettingsHandler>(m_settings.get());
    m_fakes->Connect();
  }
  void cleanup() { m_fakes.reset(); }

  void construction() {
    m_settings->settings.traceLevel = 2;
    m_settings->settings.traceFolder = oxa::types::string16_t(u"/var/log/orvane/mivo-user/1000/");
    Model model;
    QVERIFY(model.osInfo().contains(" (" + QSysInfo::kernelVersion() + ")"));
    QCOMPARE(model.kbLink(), QString("knowledge_base"));
    QCOMPARE(model.supportLink(), QString("support"));
    QVERIFY(model.productTracesTurnedOn());
    QCOMPARE(model.productTraceLevel(), Model::TraceLevelDetailed);
    QCOMPARE(model.tracingTraceFolder(), QString("/var/log/orvane/mivo-user/1000/"));
    QVERIFY(model.appSettingsAreAccessible());
    QVERIFY(!model.settingsChanging());
    QCOMPARE(model.policyType(), Model::NoPolicy);
    QCOMPARE(m_subscriber->ReceiverName(), std::string("SupportInfoModel"));
  }

  // What turning traces on and off and choosing a level send: traces on or off at the service, then
  // a level chosen (or none) and the toggle pressed (or not).
  void traceLevelChoices_data() {
    QTest::addColumn<int>("serviceLevel");
    QTest::addColumn<int>("selected");  // 0: none chosen
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("sent");
    QTest::newRow("off, toggle: the first level") << 0 << 0 << true << "NotDetailed";
    QTest::newRow("off, choose: nothing yet") << 0 << 3 << false << "";
    QTest::newRow("off, choose, toggle: the level chosen") << 0 << 3 << true << "MediumDetailed";
    QTest::newRow("on, choose: at once") << 3 << 2 << false << "Detailed";
    QTest::newRow("on, the same level: sent again") << 3 << 3 << false << "MediumDetailed";
    QTest::newRow("on, toggle: off") << 3 << 0 << true << "None";
  }
  void traceLevelChoices() {
    QFETCH(int, serviceLevel);
    QFETCH(int, selected);
    QFETCH(bool, toggle);
    QFETCH(QString, sent);
    m_settings->settings.traceLevel = serviceLevel;
    Model model;
    if (selected != 0) model.setSelectedTraceLevel(static_cast<Model::TraceLevels>(selected));
    if (selected != 0 && !toggle) QCOMPARE(Sent(), sent);
    if (toggle) model.toggleTraceLevel();
    QCOMPARE(Sent(), sent);
    QCOMPARE(m_settings->setCalls.load(), sent.isEmpty() ? 0 : 1);
    // Nothing shown changes before the service reports the new settings.
    QCOMPARE(model.productTracesTurnedOn(), serviceLevel != 0);
  }

  void settingsChangingAroundTheCall() {
    m_settings->settings.traceLevel = 1;
    Model model;
    QSignalSpy changing(&model, &Model::settingsChangingChanged);
    bool duringCall = false;
    m_settings->onSet = [&] { duringCall = model.settingsChanging(); };
    model.toggleTraceLevel();
    QVERIFY(duringCall);
    QCOMPARE(changing.count(), 2);
    QCOMPARE(changing.at(0).at(0).toBool(), true);
    QCOMPARE(changing.at(1).at(0).toBool(), false);
    // Without a connection the call fails, and settingsChanging still comes back.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    model.toggleTraceLevel();
    QCOMPARE(changing.count(), 4);
    QVERIFY(!model.settingsChanging());
  }

  void tracesOffKeepTheLastLevel() {
    m_settings->settings.traceLevel = 3;
    Model model;
    model.toggleTraceLevel();
    Announce(model, 0);
    QCOMPARE(model.productTraceLevel(), Model::TraceLevelMediumDetailed);
  }

  // The level chosen on one page is the level every open page shows and signals.
  void theSelectedLevelIsSharedByEveryPage() {
    Model support;
    auto tracing = std::make_unique<Model>();
    QSignalSpy shownBySupport(&support, &Model::productTraceLevelChanged);
    QSignalSpy shownByTracing(tracing.get(), &Model::productTraceLevelChanged);
    tracing->setSelectedTraceLevel(Model::TraceLevelMediumDetailed);
    QCOMPARE(support.productTraceLevel(), Model::TraceLevelMediumDetailed);
    QCOMPARE(shownByTracing.count(), 1);
    QCOMPARE(shownBySupport.count(), 1);
    QCOMPARE(shownBySupport.at(0).at(0).value<Model::TraceLevels>(), Model::TraceLevelMediumDetailed);
    // Written from a page: shown everywhere, nothing sent.
    support.setProductTraceLevel(Model::TraceLevelDetailed);
    QCOMPARE(shownByTracing.count(), 2);
    QCOMPARE(m_settings->setCalls.load(), 0);
    // A page made later shows the selection; one that went is not signalled.
    tracing.reset();
    Model later;
    QCOMPARE(later.productTraceLevel(), Model::TraceLevelDetailed);
    later.setSelectedTraceLevel(Model::TraceLevelNotDetailed);
    QCOMPARE(shownBySupport.count(), 3);
  }

  // Who may read the settings: a good read says yes, a refusal says no, anything else says nothing
  // (and nothing read from it is shown).
  void settingsAccess_data() {
    QTest::addColumn<quint32>("answer");
    QTest::addColumn<bool>("nothing");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("read") << 0u << false << false << true;
    QTest::newRow("refused") << 0x80000045u << false << true << false;
    QTest::newRow("failed, was readable") << 0x8000004bu << false << true << true;
    QTest::newRow("failed, was not") << 0x8000004bu << false << false << false;
    QTest::newRow("empty structure, was not") << 0u << true << false << false;
    QTest::newRow("empty structure, was readable") << 0u << true << true << true;
  }
  void settingsAccess() {
    QFETCH(quint32, answer);
    QFETCH(bool, nothing);
    QFETCH(bool, before);
    QFETCH(bool, after);
    m_settings->settings.traceLevel = 2;
    m_settings->settings.traceFolder = oxa::types::string16_t(u"/first/");
    if (!before) m_settings->getAnswer = oxa::errAccessDenied;
    Model model;
    QCOMPARE(model.appSettingsAreAccessible(), before);
    const bool tracesOn = model.productTracesTurnedOn();
    const QString folder = model.tracingTraceFolder();
    m_settings->getAnswer = OXA_RESULT(answer);
    m_settings->handOutNothing = nothing;
    m_settings->settings.traceLevel = 0;
    m_settings->settings.traceFolder = oxa::types::string16_t(u"/second/");
    QSignalSpy accessible(&model, &Model::appSettingsAreAccessibleChanged);
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_VERIFY(m_settings->getCalls.load() >= 2);
    QTRY_COMPARE(model.appSettingsAreAccessible(), after);
    const bool good = answer == 0 && !nothing;
    QCOMPARE(model.productTracesTurnedOn(), good ? false : tracesOn);
    QCOMPARE(model.tracingTraceFolder(), good ? QString("/second/") : folder);
    QCOMPARE(accessible.count(), before == after ? 0 : 1);
  }

  void databasesDate_data() {
    QTest::addColumn<quint32>("state");
    QTest::addColumn<qint64>("releaseDate");
    QTest::addColumn<bool>("shown");
    QTest::newRow("loaded") << 1u << qint64(1700000000LL * 10000000LL + kTicks1601To1970) << true;
    QTest::newRow("not loaded") << 0u << qint64(1700000000LL * 10000000LL + kTicks1601To1970) << false;
    QTest::newRow("not known") << 1u << qint64(-1) << false;
  }
  void databasesDate() {
    QFETCH(quint32, state);
    QFETCH(qint64, releaseDate);
    QFETCH(bool, shown);
    m_appInfo->info.basesInfo.state = state;
    m_appInfo->info.basesInfo.releaseDate = releaseDate;
    Model model;
    // Without a translator the format is its id, so a date shows as that text.
    QCOMPARE(model.avBasesDate(), shown ? QString("datetime-format-min") : QString("support-AVBases are not loaded"));
  }

  void databasesApplied() {
    Model model;
    QCOMPARE(model.avBasesDate(), QString("support-AVBases are not loaded"));
    m_appInfo->info.basesInfo.state = 1;
    m_appInfo->info.basesInfo.releaseDate = 1700000000LL * 10000000LL + kTicks1601To1970;
    QVERIFY(m_subscriber->Deliver(EventOf(28)));
    QTRY_COMPARE(model.avBasesDate(), QString("datetime-format-min"));
  }

  void policy() {
    m_policy->answer = oxa::sOk;
    m_policy->policyType = 1;
    Model model;
    QCOMPARE(model.policyType(), Model::OrvaneFleetConsole);
    // A failing answer is no policy; a manager that cannot be reached keeps what was shown.
    m_policy->answer = oxa::errUnexpected;
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_COMPARE(model.policyType(), Model::NoPolicy);
    m_policy->answer = oxa::sOk;
    m_remoteSl->Unregister(oxa::iid_of<vul::IPolicyManager>);
    QVERIFY(m_subscriber->Deliver(EventOf(23)));
    QTRY_VERIFY(mivo_test::CountLines("cannot update the policy type") > 0);
    QCOMPARE(model.policyType(), Model::NoPolicy);
  }

  // A model whose events processor cannot be made still shows everything it can read.
  void withoutEvents() {
    m_settings->settings.traceLevel = 3;
    TestGuiApp::Instance().allocator->FailAfter(0, 1);
    Model model;
    TestGuiApp::Instance().allocator->StopFailing();
    QCOMPARE(mivo_test::CountLines("Cannot create EventsProcessor instance"), 1);
    QVERIFY(!model.osInfo().isEmpty());
    QCOMPARE(model.kbLink(), QString("knowledge_base"));
    QCOMPARE(model.avBasesDate(), QString("support-AVBases are not loaded"));
    QVERIFY(model.productTracesTurnedOn());
    QVERIFY(!m_subscriber->Subscribed());
  }

  void withoutConnection() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    Model model;
    QVERIFY(!model.osInfo().isEmpty());
    QVERIFY(!model.appSettingsAreAccessible());
    QVERIFY(model.avBasesDate().isEmpty());
    QCOMPARE(model.productTraceLevel(), Model::TraceLevelNotDetailed);
    QCOMPARE(model.policyType(), Model::NoPolicy);
  }
};

MIVO_GUI_TEST_MAIN(SupportInfoModelTest)

#include "support_info_model_qtest.moc"
