// The cloud-network participation read and changed through an in-process application-settings
// handler: the exact change sent, the traces, the service's refusals and no connection.
#include <QtTest>

#include "gui/common/app_settings.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/text.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::types::TavUsage;
namespace app_settings = vul::gui::app_settings;

// Lets the result_t column of theServicesAnswer pass through Qt's variant-based test data.
Q_DECLARE_METATYPE(result_t)

namespace {
QString MessageOf(const oxa::Exception& e) { return QString::fromStdString(oxa::text::Utf16ToUtf8(e.GetMessage())); }
}  // namespace

// Each test function, and each data row, runs between init and cleanup with a fresh locator,
// handler and connection, so call counts start anew and the settings of one row do not reach the
// next.
class AppSettingsTest : public QObject {
  Q_OBJECT

 private:
  // A member rather than a local of init: ProductConnection keeps a reference to it, and its probe
  // one to controlSocketPath, so it must stay valid until cleanup drops the connection.
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeAppSettingsHandler> m_handler;

 private slots:
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_handler = mivo_test::FakeAppSettingsHandler::Create(TestGuiApp::Instance().allocator.get());
    m_remoteSl->Register<vul::IAppSettingsHandler>(m_handler.get());
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        TestGuiApp::Instance().locator.get(), m_startupData, mivo_test::MakeMapClientFactory(m_remoteSl)));
    // Last, because the connection's constructor writes a trace of its own, which the line counts
    // in the tests must not include.
    TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() {
    // The connection goes before the locator's registrations are cleared; then m_handler must hold
    // the one reference left, and a count of 2 would mean that something still keeps the handler.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    m_remoteSl->Clear();
    QCOMPARE(m_handler->RefCount(), 1u);
  }

  void readsTheUsage_data() {
    QTest::addColumn<int>("useTav");
    QTest::newRow("No") << 0;
    QTest::newRow("Extended") << 1;
    QTest::newRow("Basic") << 2;
  }
  void readsTheUsage() {
    QFETCH(int, useTav);
    m_handler->settings.useTav = useTav;
    // Taken after init, so blocks that the fixture already holds are in the baseline and only the
    // read is measured.
    const std::size_t liveBlocks = TestGuiApp::Instance().allocator->LiveBlocks();
    QCOMPARE(static_cast<int>(app_settings::GetTAVState()), useTav);
    QCOMPARE(TestGuiApp::Instance().allocator->LiveBlocks(), liveBlocks);  // the structure was freed
    // The signature ends in its own parentheses and the empty argument list adds a second pair,
    // hence ()().
    QCOMPARE(CountLines("vul::types::TavUsage::Type vul::gui::app_settings::GetTAVState()()"), 1);
    QCOMPARE(CountLines("[with Type = vul::IAppSettingsHandler]"), 1);
  }

  void readFailures() {
    m_handler->getAnswer = OXA_RESULT(0x8000004bu);
    try {
      app_settings::GetTAVState();
      QFAIL("no exception");
    } catch (const oxa::CheckResultFailedException& e) {
      QCOMPARE(e.GetCode(), OXA_RESULT(0x8000004bu));
      QCOMPARE(QString(e.GetFile()), QString("gui/common/app_settings"));
      QCOMPARE(e.GetLine(), 49);
      QCOMPARE(MessageOf(e), QString("Cannot read application settings"));
    }
    // With the answer back at success, the next failure can come only from the structure handed
    // out, and it is expected as another exception type than a failing answer.
    m_handler->getAnswer = oxa::sOk;
    m_handler->handOutOtherStructure = true;
    try {
      app_settings::GetTAVState();
      QFAIL("no exception");
    } catch (const oxa::InvalidArgumentException& e) {
      QCOMPARE(MessageOf(e), QString("Containted serializable doesn`t match the requested one"));
    }
  }

  void changesTheUsage_data() {
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("value");
    QTest::newRow("Basic") << 2 << "Basic";
    QTest::newRow("Extended") << 1 << "Extended";
    QTest::newRow("No") << 0 << "No";
    // 7 is none of the usages above, yet the change is still sent: setCalls must be 1 for this row
    // too.
    QTest::newRow("outside the table") << 7 << "";
  }
  void changesTheUsage() {
    QFETCH(int, usage);
    QFETCH(QString, value);
    app_settings::ChangeTAVState(static_cast<TavUsage::Type>(usage));
    QCOMPARE(m_handler->setCalls.load(), 1);
    const vul::settings::SettingsChangeList& sent = *m_handler->lastChanges;
    QCOMPARE(sent.serid, 0x6009a125u);
    QCOMPARE(sent.entries.size(), std::size_t(1));
    QCOMPARE(QString(sent.entries[0].first.c_str()), QString("UseTAV"));
    QCOMPARE(QString(sent.entries[0].second.c_str()), value);
    QVERIFY(!sent.extraItems.has_value());
    QVERIFY(!sent.fromSettingsText);
    QCOMPARE(m_handler->lastOptions->mode, 1u);
    QVERIFY(!m_handler->lastOptions->comment.has_value());
    QVERIFY(m_handler->lastOptions->acceptTav);
    QCOMPARE(CountLines("void vul::gui::app_settings::ChangeTAVState(vul::types::TavUsage::Type)(" +
                        value.toStdString() + ")"),
             1);
    QCOMPARE(CountLines("[with Type = vul::IAppSettingsHandler]"), 1);
  }

  void theServicesAnswer_data() {
    QTest::addColumn<result_t>("answer");
    QTest::addColumn<bool>("raises");
    QTest::newRow("0") << oxa::sOk << false;
    // The top bit decides: 0x2d280003 has it clear and passes, while 0xad280003, the same value
    // with that bit set, raises.
    QTest::newRow("success class 0x2d280003") << OXA_RESULT(0x2d280003u) << false;
    QTest::newRow("blocked by a policy 0xad280003") << OXA_RESULT(0xad280003u) << true;
    QTest::newRow("access denied 0x80000045") << OXA_RESULT(0x80000045u) << true;
  }
  void theServicesAnswer() {
    QFETCH(result_t, answer);
    QFETCH(bool, raises);
    m_handler->setAnswer = answer;
    try {
      app_settings::ChangeTAVState(TavUsage::Basic);
      // Reached only when nothing was thrown, so a failing answer that was swallowed fails here;
      // the catch checks the opposite case.
      QVERIFY(!raises);
    } catch (const oxa::CheckResultFailedException& e) {
      QVERIFY(raises);
      QCOMPARE(e.GetCode(), answer);
      QCOMPARE(QString(e.GetFile()), QString("gui/common/app_settings"));
      QCOMPARE(e.GetLine(), 37);
      QCOMPARE(MessageOf(e), QString("Cannot change TAV state"));
    }
  }

  void withoutAConnection() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    TestGuiApp::Instance().tracer->Clear();
    try {
      app_settings::GetTAVState();
      QFAIL("no exception");
    } catch (const oxa::RuntimeError& e) {
      QCOMPARE(MessageOf(e), QString("No connection to product"));
    }
    try {
      app_settings::ChangeTAVState(TavUsage::Basic);
      QFAIL("no exception");
    } catch (const oxa::RuntimeError& e) {
      QCOMPARE(MessageOf(e), QString("No connection to product"));
    }
    QCOMPARE(m_handler->getCalls.load() + m_handler->setCalls.load(), 0);
    // Two calls with two lines each, the function's signature and the interface request, make 4;
    // the counts below, 1 + 1 + 2, account for all of them, so the failure itself must add no
    // line.
    QCOMPARE(TestGuiApp::Instance().tracer->Texts().size(), std::size_t(4));
    QCOMPARE(CountLines("GetTAVState()()"), 1);
    QCOMPARE(CountLines("ChangeTAVState(vul::types::TavUsage::Type)(Basic)"), 1);
    QCOMPARE(CountLines("[with Type = vul::IAppSettingsHandler]"), 2);
  }

  // The connection stays in place while its locator offers nothing, so the expected error differs
  // from withoutAConnection in type as well as in text.
  void withoutTheHandler() {
    m_remoteSl->Clear();
    try {
      app_settings::ChangeTAVState(TavUsage::Basic);
      QFAIL("no exception");
    } catch (const oxa::CheckResultFailedException& e) {
      QCOMPARE(MessageOf(e), QString("Cannot get interface from the service"));
    }
  }
};

MIVO_GUI_TEST_MAIN(AppSettingsTest)

#include "app_settings_qtest.moc"
