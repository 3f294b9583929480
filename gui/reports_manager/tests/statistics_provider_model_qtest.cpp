// The statistics model over in-process stand-ins of the task manager: the eleven rows in counter
// order with 64-bit counters, the failures that show zeros (a refusal, a structure of another id,
// no connection) without anything escaping the slot or the property write, an undefined source,
// and a write of the same source that loads again.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>
#include <optional>

#include "gui/common/tests/test_gui_app.h"
#include "gui/protection_info/tests/fake_protection_services.h"
#include "gui/reports_manager/statistics_provider_model.h"

using vul::gui::StatisticsProviderModel;

namespace {

// Gives every counter its own value in the order of the model's rows, so a swapped pair shows up:
// Counters(100) sets scannedObjects to 100, suspiciousObjects to 103 and skippedObjects to 110.
vul::ScanStatistic Counters(std::uint64_t first) {
  vul::ScanStatistic s;
  std::uint64_t* counters[] = {&s.scannedObjects,           &s.threatsFound,    &s.infectedObjects,
                               &s.suspiciousObjects,        &s.curedObjects,    &s.backedUpObjects,
                               &s.deletedObjects,           &s.notCuredObjects, &s.scanErrors,
                               &s.passwordProtectedObjects, &s.skippedObjects};
  // The bound must match the length of the array above; a new counter needs both changed, along
  // with Zeros and the row counts expected below.
  for (std::uint64_t i = 0; i < 11; ++i) *counters[i] = first + i;
  return s;
}

// Reads through the model's public interface, as a view would. The list is as long as rowCount, so
// comparing it with an expected list checks the number of rows too.
QList<qulonglong> Values(const StatisticsProviderModel& model) {
  QList<qulonglong> values;
  for (int row = 0; row < model.rowCount(); ++row)
    values.append(model.data(model.index(row, 0), StatisticsProviderModel::statValue).toULongLong());
  return values;
}

QList<qulonglong> Zeros() { return QList<qulonglong>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }

}  // namespace

class StatisticsProviderModelTest : public QObject {
  Q_OBJECT

  std::optional<mivo_test::FakeProtectionServices> m_fakes;

  void SetOasStatistic(const vul::ScanStatistic& counters) {
    vul::OxsStatistic statistic;
    statistic.taskName = u"File_Threat_Protection";
    statistic.taskType = u"OAS";
    statistic.scanStatistic = counters;
    m_fakes->taskManager->statistics = {statistic};
  }

 private slots:
  void init() {
    m_fakes.emplace();
    m_fakes->Connect();
    mivo_test::TestGuiApp::Instance().tracer->Clear();
  }
  void cleanup() { m_fakes.reset(); }

  void aNewModelHasNoRowsAndAnUndefinedSourceLoadsNothing() {
    StatisticsProviderModel model;
    // The tester follows the model's signals and turns inconsistent row counts or indexes into
    // test failures, so it is attached before the first load.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.componentId(), StatisticsProviderModel::UNDEFINED);
    QCOMPARE(model.rowCount(), 0);
    // With an undefined source the load traces the numeric value 2 and stops before it asks the
    // task manager.
    model.loadStatistics();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(mivo_test::CountLines("Invalid m_componentId: 2"), 1);
    QCOMPARE(m_fakes->taskManager->Calls().size(), std::size_t{0});
    // A load that worked is kept when the source is set to one without counters.
    model.setComponentId(StatisticsProviderModel::ODS);
    QCOMPARE(model.rowCount(), 11);
    // Unlike a failed load, which shows zeros, a switch to the undefined source leaves the eleven
    // rows in place.
    model.setComponentId(StatisticsProviderModel::UNDEFINED);
    QCOMPARE(model.rowCount(), 11);
  }

  void fileThreatProtectionRowsInCounterOrderAndWhole() {
    // The value is 4294967303; cut to 32 bits it would become 7, so any narrowing on the way to
    // the view changes the result.
    const std::uint64_t big = (std::uint64_t{1} << 32) + 7;  // above 2^32
    SetOasStatistic(Counters(big));
    StatisticsProviderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setComponentId(StatisticsProviderModel::OAS);
    QCOMPARE(m_fakes->taskManager->CountCalls("GetStatistic File_Threat_Protection"), 1);
    QCOMPARE(model.rowCount(), 11);
    QList<qulonglong> expected;
    for (qulonglong i = 0; i < 11; ++i) expected.append(big + i);
    QCOMPARE(Values(model), expected);
    const QVariant value = model.data(model.index(0, 0), StatisticsProviderModel::statValue);
    // Checks the variant's own type as well, since toULongLong would also convert a value stored
    // as another number type.
    QCOMPARE(value.userType(), static_cast<int>(QMetaType::ULongLong));
    QCOMPARE(value.toULongLong(), static_cast<qulonglong>(big));
    const auto label = [&](int row) {
      return model.data(model.index(row, 0), StatisticsProviderModel::statName).toString();
    };
    QCOMPARE(label(0), QStringLiteral("statistic-scanned objects:"));
    // The wording differs from the counter names here and in row 5, so label and value are checked
    // together: "malicious" shows suspiciousObjects and "moved to Storage" shows backedUpObjects.
    QCOMPARE(label(3), QStringLiteral("statistic-malicious objects:"));
    QCOMPARE(model.data(model.index(3, 0), StatisticsProviderModel::statValue).toULongLong(), big + 3);  // suspicious
    QCOMPARE(label(5), QStringLiteral("statistic-moved to Storage objects:"));
    QCOMPARE(model.data(model.index(5, 0), StatisticsProviderModel::statValue).toULongLong(), big + 5);  // backed up
    QCOMPARE(label(10), QStringLiteral("statistic-skipped objects:"));
  }

  // The ODS source takes one combined answer instead of asking by task name, hence one
  // GetOdsStatistics call and no GetStatistic call. First and last values of 100 and 110 show that
  // the counters keep their order.
  void onDemandScansReadTheCombinedCounters() {
    m_fakes->taskManager->odsCounters = Counters(100);
    StatisticsProviderModel model;
    model.setComponentId(StatisticsProviderModel::ODS);
    QCOMPARE(m_fakes->taskManager->CountCalls("GetOdsStatistics"), 1);
    QCOMPARE(m_fakes->taskManager->CountCalls("GetStatistic "), 0);
    QCOMPARE(Values(model).first(), qulonglong{100});
    QCOMPARE(Values(model).last(), qulonglong{110});
  }

  // Each failure shows eleven zero rows and traces it; nothing escapes the property write.
  void failuresShowElevenZeroRows_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("trace");
    // The enumerators are kept as plain int because the column is int and the test writes the
    // source through setProperty.
    const int oas = StatisticsProviderModel::OAS;
    const int ods = StatisticsProviderModel::ODS;
    QTest::newRow("OAS refused") << oas << "refused"
                                 << "Cannot load statistics of: File_Threat_Protection";
    QTest::newRow("OAS not kept") << oas << "missing"
                                  << "Cannot load statistics of: File_Threat_Protection";
    QTest::newRow("OAS another structure") << oas << "other"
                                           << "Cannot load statistics of: File_Threat_Protection";
    QTest::newRow("OAS no connection") << oas << "disconnected"
                                       << "Cannot load statistics of: File_Threat_Protection";
    QTest::newRow("ODS refused") << ods << "refused"
                                 << "Cannot load ODS statistics";
    QTest::newRow("ODS no connection") << ods << "disconnected"
                                       << "Cannot load ODS statistics";
  }
  void failuresShowElevenZeroRows() {
    QFETCH(int, source);
    QFETCH(QString, failure);
    QFETCH(QString, trace);
    // Both sources start with counters from 5 to 15, so zeros in the model can come only from the
    // failure and not from empty input.
    SetOasStatistic(Counters(5));
    m_fakes->taskManager->odsCounters = Counters(5);
    if (failure == "refused") {
      // Both answers are refused, so the same branch serves the OAS and the ODS rows.
      m_fakes->taskManager->statisticAnswer = oxa::errAccessDenied;
      m_fakes->taskManager->odsAnswer = oxa::errAccessDenied;
    } else if (failure == "missing") {
      m_fakes->taskManager->statistics.clear();
    } else if (failure == "other") {
      m_fakes->taskManager->handOutOtherStructure = true;
    } else if (failure == "disconnected") {
      mivo_test::TestGuiApp::Instance().SetProductConnection(nullptr);
    }
    StatisticsProviderModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&model, &StatisticsProviderModel::componentIdChanged);
    // As QML writes it.
    QVERIFY(model.setProperty("componentId", source));
    // The source change is announced once even though the load behind it failed.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.rowCount(), 11);
    QCOMPARE(Values(model), Zeros());
    // Counted before the slot is invoked below, because a second failed load would trace again.
    QCOMPARE(mivo_test::CountLines(trace.toStdString()), 1);
    // The slot, too.
    QMetaObject::invokeMethod(&model, "loadStatistics");
    QCOMPARE(Values(model), Zeros());
  }

  // The counters are present from the start and only the answer changes: a refusal hides the 9
  // behind zeros, and the next successful load replaces those zeros without the source being
  // written again.
  void aLoadAfterAFailureShowsTheNewCounters() {
    m_fakes->taskManager->odsAnswer = oxa::errAccessDenied;
    m_fakes->taskManager->odsCounters = Counters(9);
    StatisticsProviderModel model;
    model.setComponentId(StatisticsProviderModel::ODS);
    QCOMPARE(Values(model), Zeros());
    m_fakes->taskManager->odsAnswer = oxa::sOk;
    model.loadStatistics();
    QCOMPARE(Values(model).first(), qulonglong{9});
  }

  // The setter does not skip an unchanged value: each write asks the task manager, resets the
  // model and emits componentIdChanged. A shortcut for equal values would stop a repeated write
  // from refreshing the counters.
  void writingTheSameSourceTwiceLoadsTwice() {
    SetOasStatistic(Counters(1));
    StatisticsProviderModel model;
    QSignalSpy changed(&model, &StatisticsProviderModel::componentIdChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setComponentId(StatisticsProviderModel::OAS);
    model.setComponentId(StatisticsProviderModel::OAS);
    QCOMPARE(m_fakes->taskManager->CountCalls("GetStatistic File_Threat_Protection"), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(reset.count(), 2);
    QCOMPARE(changed.at(1).at(0).value<StatisticsProviderModel::StatisticID>(), StatisticsProviderModel::OAS);
  }

  void rolesAndTheirFailures() {
    StatisticsProviderModel model;
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.size(), 2);
    // Qt::UserRole is 256, so the two roles take the first numbers after it and 259 below is the
    // first unknown one.
    QCOMPARE(names.value(257), QByteArray("statName"));
    QCOMPARE(names.value(258), QByteArray("statValue"));
    model.setComponentId(StatisticsProviderModel::ODS);
    // Setting the source may trace lines of its own; they are dropped so that the count covers the
    // bad role alone.
    mivo_test::TestGuiApp::Instance().tracer->Clear();
    QVERIFY(!model.data(model.index(2, 0), 259).isValid());
    QCOMPARE(mivo_test::CountLines("Invalid role: 259"), 1);
    // The rows run from 0 to 10, so row 11 is one past the end; it must give an invalid value, as
    // the default index does.
    QVERIFY(!model.data(model.index(11, 0), StatisticsProviderModel::statName).isValid());
    QVERIFY(!model.data(QModelIndex(), StatisticsProviderModel::statName).isValid());
  }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included
// here, after the class.
MIVO_GUI_TEST_MAIN(StatisticsProviderModelTest)
#include "statistics_provider_model_qtest.moc"
