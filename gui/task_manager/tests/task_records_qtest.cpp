// The task records: defaults, deep copies (the settings any-struct cloned into its own allocator),
// the statistics time and the exact task-type groups.
#include <QtTest>

#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/testing/counting_allocator.h"

namespace {

// Stands in for a component's settings structure.
struct ScanSettings {
  // Goes into the descriptor below as the structure's identifier.
  static constexpr oxa::types::serid_t serid = 0xE81B1607u;
  int depth = 0;
  oxa::types::string16_t path;
};

// The settings any-struct is given the address of this descriptor, so it sits at namespace scope
// and outlives every record the tests make.
const oxa::detail::structure_descriptor kScanSettings =
    oxa::MakeStructureDescriptor<ScanSettings>(ScanSettings::serid, "ScanSettings");

}  // namespace

// QtTest runs the private slots in declaration order. They share no state: each builds its own
// records and, where blocks are counted, its own allocator.
class TaskRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  // Pins the values a record has before anything fills it. firstFlag and scheduleInfo.flag start
  // out true while the other flags checked here start false, so zeroing a record is not the same
  // as constructing one.
  void defaultPageRecord() {
    const vul::gui::TaskInfo task;
    QCOMPARE(task.taskId, 0ull);
    QCOMPARE(task.state, 7u);
    QVERIFY(task.taskName.empty() && task.taskType.empty() && task.fcTaskName.empty());
    QVERIFY(task.settings.empty());
    QVERIFY(!task.isTemporary);
    QVERIFY(task.firstFlag);
    QVERIFY(!task.optionalFlag && !task.owner && !task.optionalBlock && !task.optionalNumber && !task.optionalCode);
    QVERIFY(!task.cannotBeDeleted && !task.secondOptionalCode && !task.optionalNarrowText);
    QCOMPARE(task.lastStartTime, 0ll);
    QCOMPARE(task.codes[0], 3);
    QCOMPARE(task.codes[1], 2);
    QCOMPARE(task.codes[2], 2);
    QCOMPARE(task.scheduleInfo.type, 6);
    QVERIFY(task.scheduleInfo.text.empty());
    QCOMPARE(task.scheduleInfo.number, 99ll);
    QVERIFY(task.scheduleInfo.flag);
    QVERIFY(!task.canBeStarted && !task.canBeStopped && !task.hasRemoteTask && !task.hasRemoteStatistics);
    QVERIFY(!task.statistics);
  }

  // Ownership is checked by counting: each non-empty settings any-struct holds one block of the
  // counting allocator, so LiveBlocks() tells how many clones exist at any point.
  void copiesAreDeep() {
    auto allocator = oxa::testing::CountingAllocator::Create();
    {
      vul::gui::TaskInfo task;
      task.taskName = u"Custom_1";
      ScanSettings settings;
      settings.depth = 3;
      settings.path = u"/home";
      task.settings.assign(&settings, &kScanSettings, allocator.get());
      task.owner = vul::core::TaskOwner{1000, u"someone"};
      vul::OxsStatistic statistic;
      statistic.taskName = u"Custom_1";
      statistic.settings.assign(&settings, &kScanSettings, allocator.get());
      task.statistics = statistic;
      // The three clones are task.settings, the local statistic's settings, and the one made when
      // the statistic was copied into task.statistics. The ScanSettings on the stack is not
      // counted.
      QCOMPARE(allocator->LiveBlocks(), 3u);

      vul::gui::TaskInfo copy = task;
      // Copying the task adds one clone for its own settings and one for its statistics' settings:
      // 3 + 2 = 5.
      QCOMPARE(allocator->LiveBlocks(), 5u);
      QVERIFY(copy.settings.get() != task.settings.get());
      QCOMPARE(copy.settings.allocator(), allocator.get());
      // Writes through the original after the copy was made. If both records shared one structure,
      // the copy would now read 9 instead of 3.
      static_cast<ScanSettings*>(task.settings.get())->depth = 9;
      QCOMPARE(static_cast<ScanSettings*>(copy.settings.get())->depth, 3);
      QVERIFY(copy.owner && copy.owner->userId == 1000u);
      QVERIFY(copy.statistics && copy.statistics->settings.get() != task.statistics->settings.get());

      // Completion from the service's record keeps every core field.
      const vul::core::TaskInfo& core = task;
      // The core record has settings but no statistics, so this constructor makes one clone, 5 + 1
      // = 6, and the fields that belong to the gui record keep their defaults.
      vul::gui::TaskInfo completed(core);
      QCOMPARE(allocator->LiveBlocks(), 6u);
      QVERIFY(completed.taskName == u"Custom_1");
      QVERIFY(!completed.statistics && !completed.hasRemoteTask);
    }
    // The inner scope has ended and taken all its records with it, while the allocator, declared
    // outside, can still be asked. A clone that was not given back would show up here.
    QCOMPARE(allocator->LiveBlocks(), 0u);

    // Copying empty settings has no structure to clone and must leave the copy empty too.
    vul::gui::TaskInfo empty;
    vul::gui::TaskInfo emptyCopy = empty;
    QVERIFY(emptyCopy.settings.empty());
  }

  // The release helpers empty what the record owns and give the settings back to their allocator,
  // leaving a record that can be filled again.
  void releaseHelpersEmptyTheRecord() {
    auto allocator = oxa::testing::CountingAllocator::Create();
    ScanSettings settings;
    vul::gui::TaskInfo task;
    task.taskName = u"Custom_1";
    task.taskType = u"ODS";
    task.fcTaskName = u"Group scan";
    task.optionalNarrowText = oxa::types::string8_t("x");
    task.owner = vul::core::TaskOwner{1000, u"someone"};
    task.settings.assign(&settings, &kScanSettings, allocator.get());
    vul::OxsStatistic statistic;
    statistic.taskName = u"Custom_1";
    statistic.result = vul::OxsStatisticResult{1, u"done"};
    statistic.settings.assign(&settings, &kScanSettings, allocator.get());
    task.statistics = statistic;
    // Gives up the local clone so that the count covers the task alone: its settings and its
    // statistics' settings, 2 blocks.
    statistic.settings.reset();
    QCOMPARE(allocator->LiveBlocks(), 2u);

    // Releases the contents but not the optionals: the statistic and its result stay engaged with
    // empty texts, and the block count falls from 2 to 1.
    vul::PresentStatisticDestroy(task.statistics);
    QCOMPARE(allocator->LiveBlocks(), 1u);
    QVERIFY(task.statistics && task.statistics->taskName.empty() && task.statistics->result->text.empty());
    // The remaining block is the task's own settings. The owner stays engaged and keeps userId
    // 1000 with its text emptied, whereas optionalNarrowText is disengaged.
    vul::gui::TaskInfoPartDestroy(task);
    QCOMPARE(allocator->LiveBlocks(), 0u);
    QVERIFY(task.taskName.empty() && task.taskType.empty() && task.fcTaskName.empty());
    QVERIFY(!task.optionalNarrowText && task.owner->text.empty() && task.settings.empty());
    QCOMPARE(task.owner->userId, 1000u);

    // An absent statistic is valid input and must not become engaged by the call.
    std::optional<vul::OxsStatistic> absent;
    vul::PresentStatisticDestroy(absent);
    QVERIFY(!absent);
    task.taskName = u"again";
    QVERIFY(task.taskName == u"again");
  }

  void statisticsTime() {
    // This many 100-ns units lie between 1601 and 1970, so the result in seconds since 1970 is 0.
    QCOMPARE(vul::StatisticsTimeToLocal(116444736000000000LL), 0ll);
    QVERIFY(vul::StatisticsTimeToLocal(-1) > 0);  // now
    // The flag catches the case where -2 is accepted and returns normally, which the catch block
    // alone would let pass.
    bool thrown = false;
    try {
      vul::StatisticsTimeToLocal(-2);
    } catch (const oxa::ResultCodeException& e) {
      thrown = true;
      QCOMPARE(static_cast<quint32>(e.GetCode()), 0x80000046u);
    }
    QVERIFY(thrown);
  }

  // A row sets at most one of the three groups. Lower case, a trailing space and a name that
  // merely ends in Scan belong to none, which rules out case folding, trimming and suffix
  // matching.
  void taskTypesCompareExactly_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("scan");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("monitoring");
    QTest::newRow("ODS") << "ODS" << true << false << false;
    QTest::newRow("ods") << "ods" << false << false << false;
    QTest::newRow("ODS with a space") << "ODS " << false << false << false;
    QTest::newRow("MemoryScan") << "MemoryScan" << true << false << false;
    QTest::newRow("BootScan") << "BootScan" << true << false << false;
    QTest::newRow("ContainerScan") << "ContainerScan" << true << false << false;
    QTest::newRow("ODFIM") << "ODFIM" << true << false << false;
    QTest::newRow("Update") << "Update" << false << true << false;
    QTest::newRow("OAS") << "OAS" << false << false << true;
    QTest::newRow("NTP") << "NTP" << false << false << true;
    QTest::newRow("BehaviorDetection") << "BehaviorDetection" << false << false << true;
    QTest::newRow("Backup") << "Backup" << false << false << false;
    QTest::newRow("Rollback") << "Rollback" << false << false << false;
    QTest::newRow("InventoryScan") << "InventoryScan" << false << false << false;
  }
  void taskTypesCompareExactly() {
    QFETCH(QString, type);
    QFETCH(bool, scan);
    QFETCH(bool, update);
    QFETCH(bool, monitoring);
    vul::core::TaskInfo task;
    // QString's UTF-16 units are unsigned short, the same size as char16_t, and zero-terminated,
    // so the pointer can be cast and read as a string.
    task.taskType = oxa::types::string16_t(reinterpret_cast<const char16_t*>(type.utf16()));
    QCOMPARE(vul::gui::IsScanTaskType(task.taskType), scan);
    QCOMPARE(vul::gui::IsScanTask(task), scan);
    QCOMPARE(vul::gui::IsUpdateTask(task), update);
    QCOMPARE(vul::gui::IsMonitoringTask(task), monitoring);
  }
};

// The tests use no event loop or application object, so the main function creates none.
QTEST_APPLESS_MAIN(TaskRecordsTest)
#include "task_records_qtest.moc"
