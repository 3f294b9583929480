// One row of the storage page built from the service's record: its fields and its lines.
#include <QVariant>
#include <QtTest>
#include <cstdlib>
#include <ctime>

#include "gui/backup_manager/backup_row.h"
#include "gui/backup_manager/tests/id_translator.h"
#include "gui/common/tests/test_gui_app.h"
#include "oxa/testing/scoped_locale.h"

using vul::gui::OneItemInfo;

namespace {

// 2023-11-14 22:13:20 UTC as ticks since 1601.
constexpr std::int64_t kAdded = 1700000000LL * 10000000LL + 116444736000000000LL;

vul::BackupItemInfo Record(const char16_t* path = u"/home/alice/eicar.com") {
  vul::BackupItemInfo item;
  item.id = 42;
  item.path = oxa::types::string16_t(path);
  item.dangerLevel = vul::types::DangerLevel::High;
  item.detectName = oxa::types::string8_t("EICAR-Test-File");
  item.dateAdded = kAdded;
  item.size = 68;
  return item;
}

// Counts the traced lines of level 300 whose text is exactly this one. The trace is shared by the
// whole program, so the count holds for one test only because init() clears it.
int ErrorLines(const char* text) {
  int count = 0;
  for (const auto& line : mivo_test::TestGuiApp::Instance().tracer->Lines())
    if (line.level == 300 && line.text == text) ++count;
  return count;
}

}  // namespace

class BackupRowTest : public QObject {
  Q_OBJECT

  mivo_test::IdTranslator m_translator{mivo_test::StorageTexts()};

 private slots:
  void initTestCase() {
    // The expected dates are written in UTC. The zone is set before any row is built, and tzset
    // makes the C library take it up; in another zone 22:13 would read differently.
    qputenv("TZ", "UTC");
    tzset();
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
  }
  // Runs before each test function and each data row, so that an error line left by one test is
  // not counted in the next.
  void init() { mivo_test::TestGuiApp::Instance().tracer->Clear(); }

  void fieldsComeFromTheRecord() {
    OneItemInfo row(Record(), 0);
    QCOMPARE(row.objectId, std::uint64_t(42));
    QCOMPARE(int(row.dangerLevel), 1);
    QCOMPARE(row.detectName, QString("EICAR-Test-File"));
    QVERIFY(row.errorInfo.isEmpty());
    QVERIFY(row.path == oxa::types::string16_t(u"/home/alice/eicar.com"));
    QCOMPARE(row.toRemove, false);
    QCOMPARE(mivo_test::CountLines("vul::gui::OneItemInfo::OneItemInfo(const vul::BackupItemInfo&, uint32_t)"), 1);
  }

  void withoutPeriodThreeLines() {
    OneItemInfo row(Record(), 0);
    QCOMPARE(row.additionalInfo, QStringList({"Path: /home/alice/eicar.com", "Added: 2023-11-14 22:13", "Size: 68"}));
  }

  void withPeriodTheRemovalDateIsThePeriodLater() {
    OneItemInfo row(Record(), 90);
    QCOMPARE(row.additionalInfo.size(), 4);
    // 90 days on from 14 November: 16 to the end of November, 31 in December and 31 in January
    // make 78, and 12 more give 12 February. The line stands between the date added and the size.
    QCOMPARE(row.additionalInfo.at(2), QString("Removed on: 2024-02-12"));
    QCOMPARE(row.additionalInfo.at(3), QString("Size: 68"));
  }

  void controlCharactersOfThePathAreEscaped() {
    OneItemInfo row(Record(u"/tmp/a\tb\nc"), 0);
    QCOMPARE(row.additionalInfo.at(0), QString("Path: /tmp/a\\tb\\nc"));
    // The kept path is the record's, unescaped.
    QVERIFY(row.path == oxa::types::string16_t(u"/tmp/a\tb\nc"));
  }

  void allSevenControlCharacters() {
    OneItemInfo row(Record(u"\a\b\t\n\v\f\r\x1b"), 0);
    // Seven characters are escaped; 0x1b, a control character too, passes through unchanged.
    QCOMPARE(row.additionalInfo.at(0), QString("Path: \\a\\b\\t\\n\\v\\f\\r\x1b"));
  }

  void nonAsciiPathInAUtf8Locale() {
    oxa::testing::ScopedLocale locale("en_US.UTF-8");
    if (!locale.ok()) QSKIP("en_US.UTF-8 is not installed");
    OneItemInfo row(Record(u"/tmp/файл.txt"), 0);
    QCOMPARE(row.additionalInfo.at(0), QString::fromUtf8("Path: /tmp/файл.txt"));
  }

  void charactersTheLocaleCannotShowBecomeQuestionMarks() {
    oxa::testing::ScopedLocale locale("C");
    OneItemInfo row(Record(u"/tmp/файл"), 0);
    // One question mark for each of the four letters, not for each of their eight UTF-8 bytes.
    QCOMPARE(row.additionalInfo.at(0), QString("Path: /tmp/????"));
  }

  void detectNameIsReadAsUtf8() {
    vul::BackupItemInfo item = Record();
    item.detectName = oxa::types::string8_t(u8"Троян.Тест");
    OneItemInfo row(item, 0);
    QCOMPARE(row.detectName, QString::fromUtf8(u8"Троян.Тест"));
  }

  void sizeIsPlainDigits() {
    vul::BackupItemInfo item = Record();
    item.size = 1048576;
    QCOMPARE(OneItemInfo(item, 0).additionalInfo.last(), QString("Size: 1048576"));
    // The largest unsigned 64-bit value: read as a signed number it would come out as -1.
    item.size = 18446744073709551615ull;
    QCOMPARE(OneItemInfo(item, 0).additionalInfo.last(), QString("Size: 18446744073709551615"));
  }

  // The stored value may be wider than the field that keeps it: 0x103 loses its high byte and
  // gives 3, and 0xff, read as a signed byte, gives -1.
  void dangerLevelKeepsTheLowestByteAsASignedNumber_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("Critical") << 0 << 0;
    QTest::newRow("Error") << 5 << 5;
    QTest::newRow("high byte dropped") << 0x103 << 3;
    QTest::newRow("lowest byte 0xff") << 0xff << -1;
  }
  void dangerLevelKeepsTheLowestByteAsASignedNumber() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    vul::BackupItemInfo item = Record();
    item.dangerLevel = static_cast<vul::types::DangerLevel::Type>(stored);
    QCOMPARE(int(OneItemInfo(item, 0).dangerLevel), shown);
  }

  // The lines are added in order, so the path, added before the date is converted, survives the
  // failure, while the dates and the size are missing. The constructor does not throw: it traces
  // one error, and the id and the name are set all the same.
  void aDateTheFrameworkRefusesEndsTheLinesAfterThePath() {
    vul::BackupItemInfo item = Record();
    item.dateAdded = -2;  // below -1: not a UTC timestamp
    OneItemInfo row(item, 90);
    QCOMPARE(row.additionalInfo, QStringList({"Path: /home/alice/eicar.com"}));
    QCOMPARE(row.detectName, QString("EICAR-Test-File"));
    QCOMPARE(row.objectId, std::uint64_t(42));
    QCOMPARE(ErrorLines("failed to convert BackupItemInfo to OneItemInfo"), 1);
  }

  void aPeriodBeyondTheCalendarGivesNoWrappedDate() {
    // The period counts days, here more than eleven million years of them. The date added is
    // already in the list when the removal date fails, so two lines stay, and the size that would
    // follow is missing.
    OneItemInfo row(Record(), 0xFFFFFFFFu);
    QCOMPARE(row.additionalInfo.size(), 2);
    QCOMPARE(row.additionalInfo.at(1), QString("Added: 2023-11-14 22:13"));
    QCOMPARE(ErrorLines("failed to convert BackupItemInfo to OneItemInfo"), 1);
  }

  void copiesCarryEveryField() {
    OneItemInfo row(Record(), 90);
    row.errorInfo = "failed";
    row.toRemove = true;
    OneItemInfo copy = row;
    QCOMPARE(copy.errorInfo, QString("failed"));
    QCOMPARE(copy.toRemove, true);
    QCOMPARE(copy.additionalInfo, row.additionalInfo);
    // Starts with another path and three lines, so that the path and the fourth line can come only
    // from the assignment.
    OneItemInfo assigned(Record(u"/other"), 0);
    assigned = row;
    QVERIFY(assigned.path == row.path);
    QCOMPARE(assigned.additionalInfo.size(), 4);
  }

  void sharedListsTravelInAVariantWithoutCopies() {
    const int id = vul::gui::RegisterBackupInfoMetaType();
    QCOMPARE(vul::gui::RegisterBackupInfoMetaType(), id);
    QCOMPARE(QMetaType::type("vul::gui::QBackupInfo"), id);
    vul::gui::QBackupInfo list(new QList<OneItemInfo>());
    list->append(OneItemInfo(Record(), 0));
    const QVariant value = QVariant::fromValue(list);
    QCOMPARE(value.userType(), id);
    const vul::gui::QBackupInfo received = value.value<vul::gui::QBackupInfo>();
    // The same address means that the variant carried the shared pointer, not a copy of the list.
    QCOMPARE(received.data(), list.data());
    QCOMPARE(received->size(), 1);
  }
};

MIVO_GUI_TEST_MAIN(BackupRowTest)
#include "backup_row_qtest.moc"
