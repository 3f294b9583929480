// The report sources list: its fourteen rows, their sections, the role table and the task type to
// source table.
#include <QAbstractItemModelTester>
#include <QtTest>

#include "gui/common/tests/test_gui_app.h"
#include "gui/reports_manager/components_info_model.h"

using vul::gui::ComponentsInfoModel;
using vul::gui::GetComponentIdByTaskType;

// Checks the model through its public interface only. Each test builds its own model, and the
// tracer, which is shared by the whole test application, is emptied before each test so that
// counted lines belong to that test alone.
class ComponentsInfoModelTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { mivo_test::TestGuiApp::Instance().tracer->Clear(); }

  void passesTheModelTester() {
    ComponentsInfoModel model;
    // Stays attached to the model and reports a breach of the item model rules as a failure of
    // this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 14);
  }

  void rowICarriesSourceIAndItsSection() {
    ComponentsInfoModel model;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row, 0);
      QCOMPARE(model.data(index, ComponentsInfoModel::componentId).toInt(), row);
      // Row 0 belongs to no section, rows 1 to 10 to section "1", rows 11 to 13 to section "2".
      const QString expected = row == 0 ? QString() : row <= 10 ? QStringLiteral("1") : QStringLiteral("2");
      const QVariant group = model.data(index, ComponentsInfoModel::groupId);
      // An invalid value would also convert to an empty string, so without the type check row 0
      // could pass with no value at all.
      QCOMPARE(group.userType(), static_cast<int>(QMetaType::QString));
      QCOMPARE(group.toString(), expected);
    }
    // The loop compares bare numbers; this ties the last of them, 13, to its enumerator.
    QCOMPARE(model.data(model.index(13, 0), ComponentsInfoModel::componentId).toInt(),
             static_cast<int>(ComponentsInfoModel::ODFIM));
  }

  void rolesAreNamedAfterTheirKeys() {
    ComponentsInfoModel model;
    const QHash<int, QByteArray> names = model.roleNames();
    QCOMPARE(names.size(), 2);
    // Qt::UserRole is 256, so the model's own roles start at 257.
    QCOMPARE(names.value(257), QByteArray("groupId"));
    QCOMPARE(names.value(258), QByteArray("componentId"));
  }

  void unknownRoleGivesAnInvalidValueAndOneErrorLine() {
    ComponentsInfoModel model;
    auto& tracer = *mivo_test::TestGuiApp::Instance().tracer;
    tracer.Clear();
    // 259 is one past the last role, 258.
    QVERIFY(!model.data(model.index(3, 0), 259).isValid());
    int errors = 0;
    for (const auto& line : tracer.Lines())
      if (line.level == 300) {
        ++errors;
        // The operation name is followed directly by the message of the exception from the failed
        // map lookup. That message is the standard library's wording, so the expected text depends
        // on the library in use.
        QCOMPARE(QString::fromStdString(line.text), QStringLiteral("GetInfoByRolemap::at"));
      }
    QCOMPARE(errors, 1);
  }

  void indexOutsideTheRowsOrTheModelGivesAnInvalidValue() {
    ComponentsInfoModel model;
    QVERIFY(!model.data(QModelIndex(), ComponentsInfoModel::componentId).isValid());
    // 14 and -1 lie just outside the valid rows 0 to 13, one at each end.
    QVERIFY(!model.data(model.index(14, 0), ComponentsInfoModel::componentId).isValid());
    QVERIFY(!model.data(model.index(-1, 0), ComponentsInfoModel::componentId).isValid());
    // Another model's index, however good a row it names.
    ComponentsInfoModel other;
    // Row 3 exists in both models, so only the owner recorded in the index can cause the refusal.
    QVERIFY(!model.data(other.index(3, 0), ComponentsInfoModel::componentId).isValid());
  }

  void statisticModelIsNone() {
    ComponentsInfoModel model;
    QVERIFY(!model.getStatisticModel().isValid());
    QCOMPARE(mivo_test::CountLines("getStatisticModel"), 1);
  }

  void taskTypeTable_data() {
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<int>("source");  // -1: none
    const struct {
      const char* type;
      int source;
    } cases[] = {
        {"AntiVarlok", 1},
        {"OAFIM", 2},
        {"Firewall", 3},
        {"WTP", 4},
        {"AppControl", 5},
        {"DeviceControl", 6},
        {"RDS", 7},
        {"NTP", 8},
        {"BehaviorDetection", 9},
        {"OAS", 10},
        {"ODS", 11},
        {"MemoryScan", 11},
        {"BootScan", 11},
        {"ContainerScan", 11},
        {"Update", 12},
        {"ODFIM", 13},
        // Components without a report source of their own, and near misses.
        {"Rollback", -1},
        {"Backup", -1},
        {"InventoryScan", -1},
        {"MIVO4NetworksIntegration", -1},
        {"ods", -1},
        {"Ods", -1},
        {"ODS ", -1},
        {"OD", -1},
        {"", -1},
    };
    // Four types share source 11. The near misses differ from ODS by letter case, a trailing blank
    // or a missing letter, so the match has to be exact. The empty type gets a readable row name.
    for (const auto& c : cases) QTest::newRow(*c.type ? c.type : "(empty)") << QString(c.type) << c.source;
  }
  void taskTypeTable() {
    QFETCH(QString, taskType);
    QFETCH(int, source);
    const std::u16string units = taskType.toStdU16String();
    const oxa::types::string16_t text(units.c_str(), units.size(), nullptr);
    const std::optional<int> found = GetComponentIdByTaskType(text);
    // No source is an empty optional rather than 0, because 0 is the id of the first row.
    if (source < 0) {
      QVERIFY(!found.has_value());
    } else {
      // QVERIFY leaves the function on failure, so the value is read only when there is one.
      QVERIFY(found.has_value());
      QCOMPARE(*found, source);
    }
  }

  void noTaskTypeGivesTheSystemAudit() {
    // The same sixteen types that have a source in the table above; a type added there belongs
    // here too.
    const char16_t* all[] = {u"AntiVarlok",        u"OAFIM",         u"Firewall", u"WTP",
                             u"AppControl",        u"DeviceControl", u"RDS",      u"NTP",
                             u"BehaviorDetection", u"OAS",           u"ODS",      u"MemoryScan",
                             u"BootScan",          u"ContainerScan", u"Update",   u"ODFIM"};
    for (const char16_t* type : all) {
      const std::optional<int> found = GetComponentIdByTaskType(oxa::types::string16_t(type));
      QVERIFY(found.has_value());
      QVERIFY(*found != ComponentsInfoModel::SystemAudit);
    }
  }
};

// The test class with Q_OBJECT stands in a source file, so its moc code has to be included after
// it.
MIVO_GUI_TEST_MAIN(ComponentsInfoModelTest)
#include "components_info_model_qtest.moc"
