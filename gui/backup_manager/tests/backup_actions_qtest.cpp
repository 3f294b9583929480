// The backup client against in-process fakes of the service's backup manager and configurator:
// what it asks of the service, what it answers, and what it traces when things fail.
#include <QtTest>
#include <regex>
#include <string>
#include <vector>

#include "gui/backup_manager/backup_actions.h"
#include "gui/backup_manager/tests/fake_backup_service.h"
#include "gui/common/tests/test_gui_app.h"

using vul::gui::BackupActions;

namespace {

// The failed-check line with its line number taken out.
std::string WithoutLine(const std::string& text) {
  // Anchored at the start, so other traces pass through unchanged:
  // "gui/backup_manager/backup_actions:57(" becomes "gui/backup_manager/backup_actions:N(", and
  // expectations survive edits that shift lines.
  static const std::regex line("^(gui/backup_manager/backup_actions):[0-9]+\\(");
  return std::regex_replace(text, line, "$1:N(");
}

// Builds the text expected from a failed OXA_SUCCEEDED check: the expression, the code as eight
// hex digits, its description in parentheses, then the message with no separator. An empty message
// ends the line at the closing parenthesis.
std::string CheckLine(const char* expression, result_t code, const char* message) {
  return std::string("gui/backup_manager/backup_actions:N(") + expression +
         "),(OXA_SUCCEEDED(_result)) failed: result = " +
         QString::asprintf("0x%08x", static_cast<unsigned>(code)).toStdString() + " (" +
         std::string(oxa::result_code_message(code)) + ")" + message;
}

// Collects the texts of exactly one level in the order traced. The tests find failed checks at
// 300, the refused removal at 500 and the method signatures at 800.
std::vector<std::string> Lines(std::uint32_t level) {
  std::vector<std::string> texts;
  for (const auto& line : mivo_test::TestGuiApp::Instance().tracer->Lines())
    if (line.level == level) texts.push_back(WithoutLine(line.text));
  return texts;
}

// No conditions, no offset and the largest 32-bit limit: a filter that narrows nothing.
bool IsDefaultFilter(const vul::QueryFilter& filter) {
  return filter.conditions.empty() && filter.limit == 0xFFFFFFFFu && filter.offset == 0 && filter.reserved == 0 &&
         filter.orderBy.empty();
}

// These signatures are compared as whole strings with the traces, so the spelling of each
// parameter type matters.
const char kQueryAll[] = "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, vul::BackupItems&)";
const char kQueryFilter[] =
    "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, const vul::QueryFilter&, vul::BackupItems&)";
const char kQueryId[] =
    "result_t vul::gui::BackupActions::Query(oxa::IServiceLocator*, vul::BackupId, vul::BackupItemInfo&)";
const char kFill[] = "result_t vul::gui::BackupActions::GetBackupFillPercentage(oxa::IServiceLocator*, uint32_t&)";
const char kGetSettings[] =
    "result_t vul::gui::BackupActions::GetSettings(oxa::IServiceLocator*, vul::settings::BackupSettings&)";

}  // namespace

// Drives one BackupActions object through all tests, while QtTest calls init() and cleanup()
// around each test function and each data row, giving every run new fakes and a new locator. A
// test sets the fakes' answers, calls an operation with m_remote, then checks the result, what the
// fakes recorded and the traced lines.
class BackupActionsTest : public QObject {
  Q_OBJECT

  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remote;
  oxa::objptr_t<mivo_test::FakeBackupManager> m_manager;
  oxa::objptr_t<mivo_test::FakeBackupConfigurator> m_configurator;
  // Built on the application's locator; the operations are handed m_remote instead, which is where
  // the fakes are registered.
  BackupActions m_actions{mivo_test::TestGuiApp::Instance().locator.get()};

 private slots:
  void init() {
    m_remote = oxa::testing::MapServiceLocator::Create();
    m_manager = mivo_test::FakeBackupManager::Create();
    m_configurator = mivo_test::FakeBackupConfigurator::Create();
    m_remote->Register<vul::IVultBackupManager>(m_manager.get());
    m_remote->Register<vul::IVulBackupConfigurator>(m_configurator.get());
    // Cleared last, so that Lines() shows only what the test itself causes.
    mivo_test::TestGuiApp::Instance().tracer->Clear();
  }
  // Two references are expected on each fake: the member's and the registration's. The counts must
  // be read before Clear(), which drops the registrations.
  void cleanup() {
    // Every interface taken for an operation was let go.
    QCOMPARE(m_manager->RefCount(), 2u);
    QCOMPARE(m_configurator->RefCount(), 2u);
    m_remote->Clear();
  }

  // Both signatures appear because the overload without a filter goes through the one with a
  // filter; the last line gives the number of objects received.
  void queryAllSendsADefaultFilter() {
    m_manager->Add(1, 10);
    m_manager->Add(2, 20);
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(m_remote.get(), items), 0);
    QCOMPARE(items.size(), std::size_t(2));
    QCOMPARE(items[1].id, std::uint64_t(2));
    QCOMPARE(m_manager->queries.size(), std::size_t(1));
    QVERIFY(IsDefaultFilter(m_manager->queries[0]));
    QCOMPARE(Lines(800), (std::vector<std::string>{kQueryAll, kQueryFilter, "qb returned: 2"}));
    QVERIFY(Lines(300).empty());
  }

  // sFalse is a success code other than 0. Query flattens it to 0, whereas Remove hands it on as
  // it is.
  void queryGivesSuccessCodesAsZero() {
    m_manager->queryAnswer = oxa::sFalse;
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(m_remote.get(), items), 0);
  }

  void queryFailureIsTracedAndHandedOn() {
    m_manager->queryAnswer = oxa::errAccessDenied;
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(m_remote.get(), vul::QueryFilter(), items), oxa::errAccessDenied);
    QCOMPARE(Lines(300), (std::vector<std::string>{CheckLine("backupManager->Query(filter, backupItems)",
                                                             oxa::errAccessDenied, "Failed to get backup items")}));
  }

  // A caught exception is a failure: a success code here would let a failed restore or listing pass
  // unnoticed by every caller that tests the sign.
  void queryThatThrowsFails() {
    // The exception is turned into errOutOfMemory here, while the one thrown from Restore below
    // ends as errUnknownException.
    m_manager->throwOnQuery = true;
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(m_remote.get(), vul::QueryFilter(), items), oxa::errOutOfMemory);
    QCOMPARE(Lines(300), (std::vector<std::string>{"Query cannot get backup items list"}));
  }
  void restoreThatThrowsFails() {
    m_manager->throwOnRestore = true;
    QCOMPARE(m_actions.Restore(m_remote.get(), 4), oxa::errUnknownException);
    QCOMPARE(Lines(300), (std::vector<std::string>{"Restore failed to restore backup items"}));
  }

  void withoutTheManagerEveryOperationFailsTraced() {
    m_remote->Unregister(vul::IVultBackupManager::IID);
    const std::string refused = CheckLine("oxa::GetInterface(remoteSl, backupManager.Ref())",
                                          oxa::errInterfaceNotSupported, "Cannot get vul.IVultBackupManager");
    vul::BackupItems items;
    QCOMPARE(m_actions.Query(m_remote.get(), items), oxa::errInterfaceNotSupported);
    QCOMPARE(m_actions.Remove(m_remote.get(), {1, 2}), oxa::errInterfaceNotSupported);
    QCOMPARE(m_actions.RemoveAll(m_remote.get()), oxa::errInterfaceNotSupported);
    QCOMPARE(m_actions.Restore(m_remote.get(), 1), oxa::errInterfaceNotSupported);
    // Four calls, four lines: the Query without a filter passes through a second overload, yet the
    // failure is traced once.
    QCOMPARE(Lines(300), std::vector<std::string>(4, refused));
    // Registered again because cleanup() counts the registration's reference.
    m_remote->Register<vul::IVultBackupManager>(m_manager.get());
  }

  void withoutTheConfiguratorSettingsFailTraced() {
    m_remote->Unregister(vul::IVulBackupConfigurator::IID);
    vul::settings::BackupSettings settings;
    QCOMPARE(m_actions.GetSettings(m_remote.get(), settings), oxa::errInterfaceNotSupported);
    QCOMPARE(Lines(300), (std::vector<std::string>{CheckLine("oxa::GetInterface(remoteSl, backupConfigurator.Ref())",
                                                             oxa::errInterfaceNotSupported,
                                                             "Cannot get IVulBackupConfigurator interface")}));
    // As with the manager, cleanup() expects the configurator to be registered.
    m_remote->Register<vul::IVulBackupConfigurator>(m_configurator.get());
  }

  // Only failure as such is required of a null locator, not a particular code. The fill question
  // has no way to report an error, so it answers false.
  void noLocatorIsAFailureNotACrash() {
    vul::BackupItems items;
    QVERIFY(OXA_FAILED(m_actions.Query(nullptr, items)));
    QVERIFY(OXA_FAILED(m_actions.Restore(nullptr, 1)));
    QVERIFY(!m_actions.IsBackupAlmostFull(nullptr));
  }

  // Object 5 lists 7 among its children and object 7 exists itself. The exact match wins, and the
  // single recorded query shows that the search for a containing object was not made.
  void queryByIdPrefersTheExactObject() {
    m_manager->Add(5, 1, {7});
    m_manager->Add(7, 2);
    vul::BackupItemInfo item;
    QCOMPARE(m_actions.Query(m_remote.get(), 7, item), 0);
    QCOMPARE(item.id, std::uint64_t(7));
    QCOMPARE(m_manager->queries.size(), std::size_t(1));
    const vul::QueryFilter& exact = m_manager->queries[0];
    QCOMPARE(exact.conditions.size(), std::size_t(1));
    QVERIFY(exact.conditions[0].fieldName == u"ObjectId");
    QVERIFY(exact.conditions[0].relation == u"==");
    QVERIFY(exact.conditions[0].logic == u"AND");
    // A failed QCOMPARE leaves the test function, so the dereference below is reached only when
    // the value is a 64-bit unsigned integer.
    QCOMPARE(static_cast<int>(exact.conditions[0].value.type()), static_cast<int>(oxa::types::variant_t::vt_uint64));
    QCOMPARE(*exact.conditions[0].value.get_if<std::uint64_t>(), std::uint64_t(7));
    QCOMPARE(Lines(800).front(), std::string(kQueryId));
  }

  // Id 9 exists only as a child of object 5. The exact query finds nothing, the second asks whose
  // ChildrenList contains 9, and the caller receives the container, id 5, not an object with the
  // id asked for.
  void queryByIdFallsBackToTheContainingObject() {
    m_manager->Add(5, 100, {8, 9});
    vul::BackupItemInfo item;
    QCOMPARE(m_actions.Query(m_remote.get(), 9, item), 0);
    QCOMPARE(item.id, std::uint64_t(5));
    QCOMPARE(item.size, std::uint64_t(100));
    QCOMPARE(m_manager->queries.size(), std::size_t(2));
    const vul::QueryCondition& parent = m_manager->queries[1].conditions[0];
    QVERIFY(parent.fieldName == u"ChildrenList");
    QVERIFY(parent.relation == u"contains");
    QCOMPARE(*parent.value.get_if<std::uint64_t>(), std::uint64_t(9));
  }

  // The fallback depends on an empty first result, not on a result other than one. Two records
  // with id 3 therefore fail at once, although object 4 contains 3 and a second query would have
  // found it.
  void queryByIdWithTwoExactMatchesDoesNotAskForTheParent() {
    m_manager->Add(3, 1);
    m_manager->Add(3, 2);
    m_manager->Add(4, 3, {3});
    vul::BackupItemInfo item;
    QCOMPARE(m_actions.Query(m_remote.get(), 3, item), oxa::errUnspecified);
    QCOMPARE(m_manager->queries.size(), std::size_t(1));
    // A check on a plain bool has no result code to describe, so its line has a different form
    // from the one CheckLine() builds.
    QCOMPARE(Lines(300),
             (std::vector<std::string>{
                 "gui/backup_manager/backup_actions:N(backupItems.size() == 1),(bool) failed: result = false"}));
  }

  void queryByIdOfNothingFailsAfterBothQueries() {
    vul::BackupItemInfo item;
    // A marker: the 99 must still be there afterwards, since a failed query leaves the caller's
    // record untouched.
    item.id = 99;
    QCOMPARE(m_actions.Query(m_remote.get(), 1, item), oxa::errUnspecified);
    QCOMPARE(m_manager->queries.size(), std::size_t(2));
    QCOMPARE(item.id, std::uint64_t(99));
  }

  void queryByIdHandsOnAFailedQuery() {
    m_manager->queryAnswer = oxa::errAccessDenied;
    vul::BackupItemInfo item;
    QCOMPARE(m_actions.Query(m_remote.get(), 1, item), oxa::errAccessDenied);
    const std::vector<std::string> errors = Lines(300);
    // The failure is traced twice, first by the filter overload and then by the lookup by id that
    // called it; errors[1] is the outer line.
    QCOMPARE(errors.size(), std::size_t(2));
    QCOMPARE(errors[1], CheckLine("Query(remoteSl, exactFilter, backupItems)", oxa::errAccessDenied, ""));
  }

  void removeOfNothingContactsNobody() {
    // Counting the locator's calls shows that an empty list returns before the manager is even
    // looked up.
    const std::size_t before = m_remote->GetInterfaceCalls();
    QCOMPARE(m_actions.Remove(m_remote.get(), {}), 0);
    QCOMPARE(m_remote->GetInterfaceCalls(), before);
    // The number of ids follows the signature directly, here 0 and in the next test 3.
    QCOMPARE(Lines(800), (std::vector<std::string>{"result_t vul::gui::BackupActions::Remove(oxa::IServiceLocator*, "
                                                   "const std::vector<long unsigned int>&)0"}));
  }

  // The ids 9, 3, 5 are deliberately unsorted, so any reordering would show. They must arrive as
  // one call, and sFalse must come back unchanged.
  void removeSendsTheIdsInOrderAndHandsTheCodeOn() {
    m_manager->removeAnswer = oxa::sFalse;
    QCOMPARE(m_actions.Remove(m_remote.get(), {9, 3, 5}), oxa::sFalse);
    QCOMPARE(m_manager->removedIds, (std::vector<std::vector<std::uint64_t>>{{9, 3, 5}}));
    QCOMPARE(
        Lines(800).front(),
        std::string(
            "result_t vul::gui::BackupActions::Remove(oxa::IServiceLocator*, const std::vector<long unsigned int>&)3"));
  }

  // The code still reaches the caller; only the trace is milder, at level 500 with nothing at 300.
  void aRefusedRemovalIsAWarning() {
    m_manager->removeAnswer = oxa::errAccessDenied;
    QCOMPARE(m_actions.Remove(m_remote.get(), {1}), oxa::errAccessDenied);
    QCOMPARE(Lines(500), (std::vector<std::string>{"Cannot remove items from backup"}));
    QVERIFY(Lines(300).empty());
  }

  void removeAllRemovesByADefaultFilter() {
    QCOMPARE(m_actions.RemoveAll(m_remote.get()), 0);
    QCOMPARE(m_manager->removeFilters.size(), std::size_t(1));
    QVERIFY(IsDefaultFilter(m_manager->removeFilters[0]));
    // Changed only after the successful call was checked. Unlike a refused Remove of listed ids, a
    // refused RemoveAll is traced at 300.
    m_manager->removeAnswer = oxa::errAccessDenied;
    QCOMPARE(m_actions.RemoveAll(m_remote.get()), oxa::errAccessDenied);
    QCOMPARE(Lines(300),
             (std::vector<std::string>{CheckLine("backupManager->Remove(filter)", oxa::errAccessDenied, "")}));
  }

  // The path sent with id 12 is empty, so no other destination is named. The refusal is traced at
  // neither 300 nor 500; the returned code is the caller's only notice of it.
  void restoreAsksForTheSamePlaceAndHandsTheCodeOnUntraced() {
    m_manager->restoreAnswer = oxa::errAlreadyExists;
    QCOMPARE(m_actions.Restore(m_remote.get(), 12), oxa::errAlreadyExists);
    QCOMPARE(m_manager->restoredIds, std::vector<vul::BackupId>{12});
    QVERIFY(m_manager->restorePaths[0].empty());
    QVERIFY(Lines(300).empty());
    QVERIFY(Lines(500).empty());
  }

  void settingsAreReadAndAFailureTraced() {
    m_configurator->storagePeriod = 14;
    m_configurator->sizeLimit = 512;
    vul::settings::BackupSettings settings;
    QCOMPARE(m_actions.GetSettings(m_remote.get(), settings), 0);
    QCOMPARE(settings.storagePeriod, 14u);
    QCOMPARE(settings.sizeLimit, 512u);
    // The same settings record is passed again, but after a failure only the code and the trace
    // are checked.
    m_configurator->answer = oxa::errAccessDenied;
    QCOMPARE(m_actions.GetSettings(m_remote.get(), settings), oxa::errAccessDenied);
    QCOMPARE(Lines(300), (std::vector<std::string>{CheckLine("backupConfigurator->GetSettings(backupSettings)",
                                                             oxa::errAccessDenied, "Cannot get backup settings")}));
  }

  // The limit is in units of 1048576 bytes, the sizes are in bytes, and the percentage is cut to a
  // whole number. Almost full means a whole percentage above 80.
  void fillPercentage_data() {
    QTest::addColumn<quint32>("limitMb");
    QTest::addColumn<QList<quint64>>("sizes");
    QTest::addColumn<quint32>("percentage");
    QTest::addColumn<bool>("almostFull");
    QTest::newRow("no objects") << 1u << QList<quint64>{} << 0u << false;
    // 838000 / 1048576 is 79.9 percent, which must be cut to 79, not rounded to 80.
    QTest::newRow("79") << 1u << QList<quint64>{838000} << 79u << false;
    // The sizes add up to 838861, just over 80 percent. The cut comes before the comparison, so
    // this is not almost full yet; 849347 bytes in the next row reach 81.
    QTest::newRow("80.00002 is 80") << 1u << QList<quint64>{838000, 861} << 80u << false;
    QTest::newRow("81") << 1u << QList<quint64>{849347} << 81u << true;
    // 4096 MB is exactly 2^32 bytes, which would become 0 in 32-bit arithmetic.
    QTest::newRow("4096 MB") << 4096u << QList<quint64>{3221225472ull} << 75u << false;
    // 5000 MB is 5242880000 bytes. Wrapped to 32 bits it would be 947912704, giving 110 percent
    // instead of 20.
    QTest::newRow("5000 MB") << 5000u << QList<quint64>{1048576000ull} << 20u << false;
    QTest::newRow("over the limit") << 2u << QList<quint64>{3145728} << 150u << true;
    // A wrapping 64-bit sum would lose a whole 2^64 here. The true percentage does not fit the
    // 32-bit result either, so the largest value is expected.
    QTest::newRow("sizes that would wrap")
        << 1u << QList<quint64>{0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull} << 0xFFFFFFFFu << true;
  }
  void fillPercentage() {
    QFETCH(quint32, limitMb);
    QFETCH(QList<quint64>, sizes);
    QFETCH(quint32, percentage);
    QFETCH(bool, almostFull);
    m_configurator->sizeLimit = limitMb;
    std::uint64_t id = 1;
    for (quint64 size : sizes) m_manager->Add(id++, size);
    // A value no row expects, so that the 0 of "no objects" has to be written by the call.
    std::uint32_t got = 12345;
    QCOMPARE(m_actions.GetBackupFillPercentage(m_remote.get(), got), 0);
    QCOMPARE(got, percentage);
    QCOMPARE(m_actions.IsBackupAlmostFull(m_remote.get()), almostFull);
  }

  // With a limit of 0 the answer is 0 percent without a listing, even for an object of 2^40 bytes.
  // This also keeps the zero limit out of the division.
  void withoutALimitNothingIsListed() {
    m_manager->Add(1, 1ull << 40);
    std::uint32_t got = 7;
    QCOMPARE(m_actions.GetBackupFillPercentage(m_remote.get(), got), 0);
    QCOMPARE(got, 0u);
    QVERIFY(m_manager->queries.empty());
    QVERIFY(!m_actions.IsBackupAlmostFull(m_remote.get()));
    // The record the configurator was handed, as the program prepares it.
    const vul::settings::BackupSettings& prepared = m_configurator->received.front();
    QCOMPARE(prepared.storagePeriod, 90u);
    QCOMPARE(prepared.sizeLimit, 0u);
    QVERIFY(prepared.folder == u"/var/opt/orvane/mivo/common/objects-backup/");
    // The order shows the path taken: the fill calculation starts first and reads the settings
    // through GetSettings.
    QCOMPARE(Lines(800).front(), std::string(kFill));
    QCOMPARE(Lines(800).at(1), std::string(kGetSettings));
  }

  // The output starts at 7 and must become 0 even though the call fails. The last error line
  // belongs to the fill calculation, after the one from GetSettings.
  void unreadableSettingsGiveZeroAndNotFull() {
    m_configurator->answer = oxa::errAccessDenied;
    std::uint32_t got = 7;
    QCOMPARE(m_actions.GetBackupFillPercentage(m_remote.get(), got), oxa::errAccessDenied);
    QCOMPARE(got, 0u);
    QCOMPARE(Lines(300).back(),
             CheckLine("GetSettings(remoteSl, backupSettings)", oxa::errAccessDenied, "failed to get backup settings"));
    QVERIFY(!m_actions.IsBackupAlmostFull(m_remote.get()));
  }

  void unreadableListGivesZeroAndNotFull() {
    m_configurator->sizeLimit = 1;
    // One object of 1048576 bytes fills the 1 MB limit completely, so "not full" below can only
    // come from the failed listing.
    m_manager->Add(1, 1048576);
    m_manager->queryAnswer = oxa::errAccessDenied;
    std::uint32_t got = 7;
    QCOMPARE(m_actions.GetBackupFillPercentage(m_remote.get(), got), oxa::errAccessDenied);
    QCOMPARE(got, 0u);
    QCOMPARE(Lines(300).back(),
             CheckLine("Query(remoteSl, backupItems)", oxa::errAccessDenied, "failed to get backup items info"));
    QVERIFY(!m_actions.IsBackupAlmostFull(m_remote.get()));
  }

  void aListingThatThrowsIsNotFull() {
    // Again a backup that is 100 percent full, so a false answer is due to the exception and not
    // to the sizes.
    m_configurator->sizeLimit = 1;
    m_manager->Add(1, 1048576);
    m_manager->throwOnQuery = true;
    std::uint32_t got = 7;
    // The caught exception is a failed listing, handed on; the percentage stays 0.
    QCOMPARE(m_actions.GetBackupFillPercentage(m_remote.get(), got), oxa::errOutOfMemory);
    QCOMPARE(got, 0u);
    QVERIFY(!m_actions.IsBackupAlmostFull(m_remote.get()));
  }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
MIVO_GUI_TEST_MAIN(BackupActionsTest)
#include "backup_actions_qtest.moc"
