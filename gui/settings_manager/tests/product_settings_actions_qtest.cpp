// The support model's settings actions against in-process stand-ins of the service: the trace
// level as the one change sent, the trace text of a settings change's result, the databases' date
// in a fixed time zone, and the reads of the application settings that fail.
#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <string>

#include "gui/backup_manager/tests/id_translator.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/settings_manager/product_settings_actions.h"
#include "oxa/testing/map_service_locator.h"
#include "vul_common/app_settings.h"
#include "vul_utils/app_info.h"
#include "vul_utils/translated_message.h"

using mivo_test::TestGuiApp;
using vul::gui::ProductSettingsActions;

namespace {

// The count of 100-nanosecond ticks from the start of 1601 to the start of 1970: 11644473600
// seconds times 10000000. Added to Unix time in ticks, it gives the scale that releaseDate uses.
constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;

// The level must match exactly and the text may stand anywhere in the line. One matching line is
// enough, so the answer depends on the tracer having been cleared before the row.
bool Traced(int level, const std::string& text) {
  for (const auto& line : TestGuiApp::Instance().tracer->Lines())
    if (static_cast<int>(line.level) == level && line.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

// QtTest runs init() and cleanup() around each data row, so no row sees the fakes or trace lines
// of another. The object under test gets the local locator when it is made and the service's
// locator with each call.
class ProductSettingsActionsTest : public QObject {
  Q_OBJECT

 private:
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  // The fakes stay held here as well as being registered, so a test can set an answer before the
  // call and read what arrived after it.
  oxa::objptr_t<mivo_test::FakeAppSettingsHandler> m_handler;
  oxa::objptr_t<mivo_test::FakeAppInfoProvider> m_appInfo;
  mivo_test::IdTranslator m_texts{{{"datetime-format-min", "%Y-%m-%d %H:%M"}}};
  // Each call makes a new object, so nothing it might remember passes from one call to the next
  // within a test.
  ProductSettingsActions Actions() { return ProductSettingsActions(TestGuiApp::Instance().locator.get()); }

 private slots:
  void initTestCase() {
    // The databases' date is shown in local time: the zone is fixed for the test.
    setenv("TZ", "UTC", 1);
    // The C library need not look at a changed TZ until tzset() runs, so the conversion could
    // otherwise still use the machine's own zone.
    tzset();
    QCoreApplication::installTranslator(&m_texts);
  }
  void init() {
    TestGuiApp::Instance().tracer->Clear();
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_handler = mivo_test::FakeAppSettingsHandler::Create(TestGuiApp::Instance().allocator.get());
    m_appInfo = mivo_test::FakeAppInfoProvider::Create();
    m_remoteSl->Register<vul::IAppSettingsHandler>(m_handler.get());
    m_remoteSl->Register<vul::IAppInfoProvider>(m_appInfo.get());
  }
  // Runs also when a failed check has left the test early. A test that empties the locator itself
  // has it cleared a second time here.
  void cleanup() { m_remoteSl->Clear(); }

  void traceLevelIsTheOneChangeSent_data() {
    QTest::addColumn<quint32>("level");
    QTest::addColumn<QString>("sent");
    QTest::newRow("off") << 0u << "None";
    // The names do not rise with the numbers: 2 sends Detailed and 3 sends MediumDetailed, so each
    // pair is spelled out.
    QTest::newRow("diagnostic") << 1u << "NotDetailed";
    QTest::newRow("debug") << 2u << "Detailed";
    QTest::newRow("informational") << 3u << "MediumDetailed";
    // A level outside the known ones is still sent, with an empty value, and the call still
    // succeeds.
    QTest::newRow("no such level") << 9u << "";
  }
  void traceLevelIsTheOneChangeSent() {
    QFETCH(quint32, level);
    QFETCH(QString, sent);
    QCOMPARE(Actions().ChangeTraceLevel(m_remoteSl.get(), level), oxa::sOk);
    QCOMPARE(m_handler->setCalls.load(), 1);
    // A failed QCOMPARE returns from the test, so lastChanges is read only after exactly one call
    // has been recorded.
    const vul::settings::SettingsChangeList& changes = *m_handler->lastChanges;
    QCOMPARE(changes.serid, vul::settings::AppSettings::SerId);
    QCOMPARE(changes.entries.size(), std::size_t(1));
    QCOMPARE(QString(changes.entries[0].first.c_str()), QString("TraceLevel"));
    QCOMPARE(QString(changes.entries[0].second.c_str()), sent);
    QVERIFY(!changes.extraItems.has_value());
    // A change of trace level must not carry an acceptance of the statement with it.
    QVERIFY(!m_handler->lastOptions->acceptTav);
  }

  // The command's code comes back; a refusal that the command raises is 1.
  void settingsChangeResults_data() {
    QTest::addColumn<quint32>("answer");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("traced");
    // A success has no message of its own either: the trace names the code.
    QTest::newRow("done") << 0u << 0 << "The operation failed with result code 0.";
    QTest::newRow("own message") << 0xa04c0001u << int(0xa04c0001u) << "Unknown message (id 28)";
    // Differs from the row above in the top bit alone; the text is the same and the code comes
    // back unchanged.
    QTest::newRow("own message, success class") << 0x204c0001u << int(0x204c0001u) << "Unknown message (id 28)";
    QTest::newRow("message naming the code")
        << 0xa0460006u << int(0xa0460006u) << "An internal error occurred (result code 0xa0460006).";
    QTest::newRow("unknown code") << 0xad289999u << int(0xad289999u)
                                  << "The operation failed with result code 0xad289999.";
    QTest::newRow("the settings cannot be applied")
        << 0xad280007u << int(0xad280007u) << "The application settings cannot be applied.";
    QTest::newRow("a framework code with a message of its own")
        << 0x8000004bu << int(0x8000004bu) << "Unspecified error.";
    // The code's own text is not expected here, but the words traced for the exception.
    QTest::newRow("access denied raises") << 0x80000045u << 1 << "cannot set app settings";
    QTest::newRow("blocked by policy raises") << 0xad280003u << 1 << "cannot set app settings";
  }
  void settingsChangeResults() {
    QFETCH(quint32, answer);
    QFETCH(int, result);
    QFETCH(QString, traced);
    m_handler->setAnswer = OXA_RESULT(answer);
    QCOMPARE(Actions().ChangeTraceLevel(m_remoteSl.get(), 2), OXA_RESULT(result));
    // The result picks the trace level: 0x80000045 comes back as 1 and is looked for at 300, while
    // 0x8000004b comes back as itself and is looked for at 800, as is the success.
    QVERIFY2(Traced(result == 1 ? 300 : 800, traced.toStdString()), qPrintable(traced));
  }

  void aMessageNamingACodeListedTwiceIsFormattedOnce() {
    QCOMPARE(QString::fromStdString(vul::ResultCodeToText(OXA_RESULT(0xa0460009u))),
             QString("An internal error occurred (result code 0xa0460009)."));
  }

  void databasesDate_data() {
    QTest::addColumn<quint32>("state");
    QTest::addColumn<qint64>("releaseDate");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::newRow("the epoch") << 1u << qint64(kTicks1601To1970) << 0 << "1970-01-01 00:00";
    // 1700000000 seconds is 22:13:20 on that day in UTC; the format has no seconds, so 22:13 is
    // left.
    QTest::newRow("a date") << 2u << qint64(1700000000LL * 10000000LL + kTicks1601To1970) << 0 << "2023-11-14 22:13";
    // The date itself is valid, so it is the state 0 that makes the result 1.
    QTest::newRow("not loaded") << 0u << qint64(kTicks1601To1970) << 1 << "before";
    // -1 stands for now in the time conversion; a date that is not known is not today's.
    QTest::newRow("not known") << 1u << qint64(-1) << 1 << "before";
    QTest::newRow("none") << 1u << qint64(0) << 1 << "before";
  }
  void databasesDate() {
    QFETCH(quint32, state);
    QFETCH(qint64, releaseDate);
    QFETCH(int, result);
    QFETCH(QString, text);
    m_appInfo->info.basesInfo.state = state;
    m_appInfo->info.basesInfo.releaseDate = releaseDate;
    // A marker value: finding it afterwards shows that a refused call left the output alone.
    std::string shown = "before";
    QCOMPARE(Actions().GetAvBasesDate(m_remoteSl.get(), shown), OXA_RESULT(result));
    QCOMPARE(QString::fromStdString(shown), text);
  }

  void databasesDateFailures() {
    std::string shown = "before";
    m_appInfo->info.basesInfo.state = 1;
    // Unlike 0 and -1, which give result 1, this negative date reaches the conversion, and its
    // exception passes through to the caller.
    m_appInfo->info.basesInfo.releaseDate = -2;
    QVERIFY_EXCEPTION_THROWN(Actions().GetAvBasesDate(m_remoteSl.get(), shown), oxa::datetime::TimeSystemError);
    // The date is still -2, so getting this code back instead of the exception shows that the
    // answer is checked before the date is converted.
    m_appInfo->answer = oxa::errAccessDenied;
    QCOMPARE(Actions().GetAvBasesDate(m_remoteSl.get(), shown), oxa::errAccessDenied);
    m_remoteSl->Clear();
    QVERIFY(OXA_FAILED(Actions().GetAvBasesDate(m_remoteSl.get(), shown)));
    // One check covers all three failures above, the exception included, since they share the same
    // string.
    QCOMPARE(QString::fromStdString(shown), QString("before"));
  }

  void settingsRead() {
    m_handler->settings.traceLevel = 3;
    m_handler->settings.traceFolder = oxa::types::string16_t(u"/var/log/elsewhere/");
    vul::settings::AppSettings read;
    QCOMPARE(Actions().GetAppSettings(m_remoteSl.get(), read), oxa::sOk);
    QCOMPARE(read.traceLevel, 3);
    QCOMPARE(std::u16string(read.traceFolder.c_str()), std::u16string(u"/var/log/elsewhere/"));
  }

  // Nothing is taken from a read that failed.
  void settingsReadFailures_data() {
    QTest::addColumn<quint32>("answer");
    QTest::addColumn<bool>("nothing");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<int>("result");
    QTest::newRow("refused") << 0x80000045u << false << false << true << int(0x80000045u);
    // The handler reports success here, so the result 1 comes from the missing structure and not
    // from the answer.
    QTest::newRow("empty structure") << 0u << true << false << true << 1;
    QTest::newRow("foreign structure") << 0u << false << true << true << 1;
    QTest::newRow("no handler") << 0u << false << false << false << int(oxa::errNotFound);
  }
  void settingsReadFailures() {
    QFETCH(quint32, answer);
    QFETCH(bool, nothing);
    QFETCH(bool, foreign);
    QFETCH(bool, handler);
    QFETCH(int, result);
    m_handler->getAnswer = OXA_RESULT(answer);
    m_handler->handOutNothing = nothing;
    m_handler->handOutOtherStructure = foreign;
    m_handler->settings.traceLevel = 3;
    // Done after the handler is set up, so the lookup is the only thing that can fail in this row.
    if (!handler) m_remoteSl->Clear();
    vul::settings::AppSettings read;
    // Differs from the handler's 3, so the last check would notice a value copied from a failed
    // read.
    read.traceLevel = 1;
    const result_t got = Actions().GetAppSettings(m_remoteSl.get(), read);
    // Without a handler any failure code will do; the other rows must give their exact result.
    if (handler)
      QCOMPARE(got, OXA_RESULT(result));
    else
      QVERIFY(OXA_FAILED(got));
    QCOMPARE(read.traceLevel, 1);
  }
};

MIVO_GUI_TEST_MAIN(ProductSettingsActionsTest)

#include "product_settings_actions_qtest.moc"
