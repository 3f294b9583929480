// The event detail model: the description of an event (table texts, search text, detail rows) for
// the cases the reports meet, fields that have no text, and the pane's selection, title and rows.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <limits>
#include <vector>

#include "gui/common/tests/test_gui_app.h"
#include "gui/reports_manager/event_model.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::DetailedEventInfo;
using vul::gui::EventModel;
using Field = vul::types::AdditionalName;

namespace {

// Composed texts that show their arguments, and the date format.
class DetailTexts : public QTranslator {
 public:
  // The id arrives as the source text. For an id not listed here the null string makes Qt fall
  // back to the id itself, which is why the expected texts below read "reports-...".
  QString translate(const char*, const char* id, const char*, int) const override {
    const QByteArray key(id);
    if (key == "datetime-format-min") return QStringLiteral("%Y-%m-%d %H:%M");
    if (key == "reports-detect name (source)" || key == "reports-Initiator info") return QStringLiteral("%1 (%2)");
    if (key == "reports-details title") return QStringLiteral("%1: %2");
    return QString();
  }
  // The base class calls a translator without a loaded file empty, and installTranslator would
  // then report failure.
  bool isEmpty() const override { return false; }
};

struct FieldValue {
  Field::Type field;
  oxa::types::variant_t value;
};

// The defaults show up in the expected texts: initiator 2 reads as "reports-Application" and
// danger level 1 as "reports-High". The order of the fields is kept, which matters where a field
// occurs twice or two fields compete for one text.
vul::Event MakeEvent(std::vector<FieldValue> fields, int initiator = 2, int dangerLevel = 1) {
  vul::Event event;
  event.id = 42;
  event.type = vul::types::EventName::ThreatDetected;
  // Plain numbers are cast, so a test can also pass a level that has no text of its own, such as
  // 7.
  event.dangerLevel = static_cast<vul::types::DangerLevel::Type>(dangerLevel);
  event.initiator = static_cast<vul::types::Initiator::Type>(initiator);
  event.date = 1700000000;  // 2023-11-14 22:13:20 UTC
  // The list was taken by value, so its values can be moved out without touching the caller's.
  for (FieldValue& f : fields) event.additionalData.push_back(vul::AdditionalField{f.field, std::move(f.value)});
  return event;
}

oxa::types::variant_t Text(const char16_t* text) { return oxa::types::variant_t(oxa::types::string16_t(text)); }

using Adjust = std::function<void(vul::Event&)>;

}  // namespace

// Covers the model from two sides: most tests turn a built event into its description and compare
// the texts, the later ones select rows through an event source and watch the pane. Time zone and
// translator are set once for the whole run, while the trace is emptied before each test.
class EventModelTest : public QObject {
  Q_OBJECT

 private:
  DetailTexts m_texts;

  // Uses a fresh model for each description, so nothing carries over between events; describing an
  // event needs no event source.
  static DetailedEventInfo Describe(const vul::Event& event) {
    EventModel model;
    DetailedEventInfo info;
    model.FillDetails(event, info);
    return info;
  }

 private slots:
  void initTestCase() {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // Installed for the whole run, as dates and composed texts are built from its patterns; it is
    // removed again before the member is destroyed.
    QCoreApplication::installTranslator(&m_texts);
  }
  void cleanupTestCase() { QCoreApplication::removeTranslator(&m_texts); }
  void init() { TestGuiApp::Instance().tracer->Clear(); }

  // Each row sets only the fields it is about. The three text columns are independent, so an empty
  // string states that the event must leave that text empty.
  void tableTexts_data() {
    QTest::addColumn<vul::Event>("event");
    QTest::addColumn<QString>("details");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value");
    const oxa::types::variant_t fromTav(std::uint32_t{1});
    // The detection wins although it stands second in the event, and without a source field it is
    // attributed to the local database.
    QTest::newRow("detection before file modification")
        << MakeEvent({{Field::FileModificationType, std::uint32_t{7}}, {Field::DetectName, Text(u"EICAR")}})
        << "EICAR (reports-local database)"
        << ""
        << "reports-Application";
    QTest::newRow("detection from the cloud")
        << MakeEvent({{Field::DetectName, Text(u"EICAR")}, {Field::DetectSource, fromTav}})
        << "EICAR (reports-TAV/LTAV)"
        << ""
        << "reports-Application";
    // The presence of the field decides, not its content: the name part is empty and the blank
    // before the bracket remains.
    QTest::newRow("an empty detect name still counts")
        << MakeEvent({{Field::DetectName, Text(u"")}}) << " (reports-local database)"
        << ""
        << "reports-Application";
    QTest::newRow("file modification") << MakeEvent({{Field::FileModificationType, std::uint32_t{7}}})
                                       << "reports-Object created"
                                       << ""
                                       << "reports-Application";
    // Unlike the empty detect name above, an empty file name does not count, and the path takes
    // its place.
    QTest::newRow("empty file name, then the path")
        << MakeEvent({{Field::FileName, Text(u"")}, {Field::Path, Text(u"/srv/data")}}) << ""
        << "/srv/data"
        << "reports-Application";
    // The order of preference is the model's own: the module is chosen although the update source
    // comes first in the event.
    QTest::newRow("module before update source")
        << MakeEvent({{Field::UpdateSource, Text(u"https://upd")}, {Field::ModuleName, Text(u"core.so")}}) << ""
        << "core.so"
        << "reports-Application";
    // Each control character becomes a backslash and a letter, so the text stays on one line.
    QTest::newRow("control characters escaped") << MakeEvent({{Field::FileName, Text(u"/tmp/a\tb\nc\rd")}}) << ""
                                                << "/tmp/a\\tb\\nc\\rd"
                                                << "reports-Application";
    vul::Event byAlice = MakeEvent({}, vul::types::Initiator::User);
    // The user part is optional and has to be created before its fields are set.
    byAlice.userInfo.emplace();
    byAlice.userInfo->userId = 1000;
    byAlice.userInfo->userName = oxa::types::string16_t(u"alice");
    QTest::newRow("a user with the user part") << byAlice << ""
                                               << ""
                                               << "alice (1000)";
    // Without a user part, the name and number come from the two access fields and are put into
    // the same "name (number)" form.
    QTest::newRow("a user named by the access fields")
        << MakeEvent({{Field::AccessUser, Text(u"bob")}, {Field::AccessUserId, std::uint32_t{1001}}},
                     vul::types::Initiator::User)
        << ""
        << ""
        << "bob (1001)";
    // With neither source of a name, the general word for the initiator is left.
    QTest::newRow("a user without either") << MakeEvent({}, vul::types::Initiator::User) << ""
                                           << ""
                                           << "reports-User";
    QTest::newRow("the scheduler") << MakeEvent({}, vul::types::Initiator::Scheduler) << ""
                                   << ""
                                   << "reports-Scheduler";
    QTest::newRow("the fleet console") << MakeEvent({}, vul::types::Initiator::FleetConsole) << ""
                                       << ""
                                       << "reports-Fleet Console";
  }
  void tableTexts() {
    QFETCH(vul::Event, event);
    QFETCH(QString, details);
    QFETCH(QString, description);
    QFETCH(QString, value);
    const DetailedEventInfo info = Describe(event);
    // These four values come from what MakeEvent fixes, so they are the same for every row.
    QCOMPARE(info.eventId, qulonglong{42});
    QCOMPARE(info.dangerLevel, 1u);
    QCOMPARE(info.date, QString("2023-11-14 22:13"));
    QCOMPARE(info.name, QString("reports-Threat is detected"));
    QCOMPARE(info.details, details);
    QCOMPARE(info.description, description);
    QCOMPARE(info.value, value);
    // The search text is name, value, description and details in lower case, joined by single
    // blanks; the value stands before the description.
    QCOMPARE(info.searchString, (info.name + ' ' + value + ' ' + description + ' ' + details).toLower());
  }

  void searchTextKeepsItsSeparators() {
    const DetailedEventInfo info = Describe(MakeEvent({}));
    // Description and details are empty here, yet their separators stay, hence the two blanks at
    // the end.
    QCOMPARE(info.searchString, QString("reports-threat is detected reports-application  "));
  }

  void detailRows() {
    // Two file names in one event must give two rows in the event's order, not one merged or
    // overwritten row.
    vul::Event event = MakeEvent({{Field::FileName, Text(u"/tmp/x")},
                                  {Field::FileName, Text(u"/tmp/y")},
                                  {Field::TaskId, std::uint64_t{13}},
                                  {Field::ObjectId, oxa::types::variant_t(static_cast<oxa::IObject*>(nullptr))}});
    const DetailedEventInfo info = Describe(event);
    // Three fixed rows for id, date and severity, then one for each of the four fields: 3 + 4 = 7.
    QCOMPARE(info.detailRows.size(), 7);
    QCOMPARE(info.detailRows[0], qMakePair(QString("reports-Event ID:"), QString("42")));
    QCOMPARE(info.detailRows[1], qMakePair(QString("reports-Date:"), QString("2023-11-14 22:13")));
    QCOMPARE(info.detailRows[2], qMakePair(QString("reports-Severity:"), QString("reports-High")));
    QCOMPARE(info.detailRows[3].second, QString("/tmp/x"));
    QCOMPARE(info.detailRows[4].second, QString("/tmp/y"));
    QCOMPARE(info.detailRows[5].second, QString("13"));
    // A value without a text form spoils its own row only.
    QCOMPARE(info.detailRows[6].second, QString("<CORRUPTED>"));
  }

  void severityTexts_data() {
    QTest::addColumn<int>("dangerLevel");
    QTest::addColumn<QString>("severity");
    QTest::newRow("0") << 0 << "reports-Critical";
    QTest::newRow("1") << 1 << "reports-High";
    QTest::newRow("2") << 2 << "reports-Medium";
    QTest::newRow("3") << 3 << "reports-Low";
    QTest::newRow("4") << 4 << "reports-Informational";
    // Levels 0 to 4 have a text each; 5 and 7 both read as an error.
    QTest::newRow("5") << 5 << "reports-Error";
    QTest::newRow("7") << 7 << "reports-Error";
  }
  void severityTexts() {
    QFETCH(int, dangerLevel);
    QFETCH(QString, severity);
    // The initiator repeats its default only because the danger level is the parameter after it.
    const DetailedEventInfo info = Describe(MakeEvent({}, 2, dangerLevel));
    QCOMPARE(info.detailRows.size(), 3);
    QCOMPARE(info.detailRows[2].second, severity);
    // The number itself is kept even where the text says error: 7 stays 7.
    QCOMPARE(info.dangerLevel, static_cast<uint>(dangerLevel));
  }

  // A time the C library cannot break down: the date stays empty and everything else is built.
  void anUnformattableDateIsEmpty() {
    vul::Event event = MakeEvent({{Field::FileName, Text(u"/tmp/x")}});
    // So many seconds lead to a year that does not fit the int of struct tm, so the conversion
    // fails.
    event.date = std::numeric_limits<std::int64_t>::max();
    const DetailedEventInfo info = Describe(event);
    QCOMPARE(info.date, QString());
    QCOMPARE(info.description, QString("/tmp/x"));
    // The date row is kept with an empty text, so the count is still three fixed rows plus one for
    // the file.
    QCOMPARE(info.detailRows.size(), 4);
    QCOMPARE(info.detailRows[1].second, QString());
  }

  void refillingForgetsThePreviousEvent() {
    EventModel model;
    DetailedEventInfo info;
    model.FillDetails(MakeEvent({{Field::DetectName, Text(u"EICAR")}, {Field::FileName, Text(u"/tmp/x")}}), info);
    // Makes sure the first fill wrote something; otherwise the empty texts checked below would
    // prove nothing.
    QVERIFY(!info.details.isEmpty());
    vul::Event plain = MakeEvent({});
    plain.id = 7;
    // Fills the same record again. The second event has neither detection nor file, so a leftover
    // of the first would show in the texts or in the row count.
    model.FillDetails(plain, info);
    QCOMPARE(info.eventId, qulonglong{7});
    QCOMPARE(info.details, QString());
    QCOMPARE(info.description, QString());
    QCOMPARE(info.detailRows.size(), 3);
  }

  void findEventFieldText() {
    const vul::Event event = MakeEvent({{Field::TaskId, std::uint64_t{13}}, {Field::TaskId, std::uint64_t{14}}});
    // Starts with a recognisable text, so that a lookup that fails but still writes is noticed.
    oxa::types::string16_t text(u"unchanged");
    QCOMPARE(vul::gui::FindEventFieldText(event, Field::TaskName, text), OXA_RESULT(0x8000004Bu));
    QVERIFY(text == oxa::types::string16_t(u"unchanged"));
    // Two task ids are present, 13 and 14; the first one is returned, and the number is turned
    // into text.
    QCOMPARE(vul::gui::FindEventFieldText(event, Field::TaskId, text), oxa::sOk);
    QVERIFY(text == oxa::types::string16_t(u"13"));
  }

  void selectionFillsThePane() {
    EventModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<vul::Event> rows = {MakeEvent({{Field::FileName, Text(u"/tmp/x")}}), MakeEvent({})};
    // The source answers for rows 0 and 1. For any other row it blanks the output and returns
    // false, which is how the model learns that the table has no such row.
    model.SetEventSource([&](int row, EventModel::EventDescriptionType& out) {
      if (row < 0 || row >= static_cast<int>(rows.size())) {
        out = EventModel::EventDescriptionType();
        return false;
      }
      out.first = rows[row];
      // The description is filled from the same event that is handed out, so both halves of the
      // pair agree.
      model.FillDetails(rows[row], out.second);
      return true;
    });
    QSignalSpy hasInfo(&model, &EventModel::hasInfoChanged);
    QSignalSpy title(&model, &EventModel::titleChanged);

    model.setCurrentEventIdx(0);
    QCOMPARE(model.currentEventIdx(), 0);
    QVERIFY(model.hasInfo());
    QCOMPARE(hasInfo.count(), 1);
    QCOMPARE(model.title(), QString("2023-11-14 22:13: reports-Threat is detected"));
    QCOMPARE(title.count(), 1);
    // Three fixed rows and one for the file name, which therefore has index 3.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(3), EventModel::field).toString(), QString("reports-File:"));
    QCOMPARE(model.data(model.index(3), EventModel::description).toString(), QString("/tmp/x"));
    QCOMPARE(model.data(model.index(0), EventModel::eventId).toLongLong(), 42);

    model.setCurrentEventIdx(1);  // the same title: no signal
    QCOMPARE(title.count(), 1);
    // The second event has no fields, so only the fixed rows remain.
    QCOMPARE(model.rowCount(), 3);

    // Taking the selection away changes hasInfo from true to false, which is its second signal;
    // the event id then reads as -1.
    model.setCurrentEventIdx(-1);
    QVERIFY(!model.hasInfo());
    QCOMPARE(hasInfo.count(), 2);
    QCOMPARE(model.rowCount(), 3);  // the rows stay, the page hides them
    QCOMPARE(model.data(model.index(0), EventModel::eventId).toLongLong(), -1);
    // Selecting nothing once more changes nothing, so the count stays at 2.
    model.setCurrentEventIdx(-1);
    QCOMPARE(hasInfo.count(), 2);

    // Unlike -1, a row that the source refuses empties the rows, while the title of the last event
    // shown is kept.
    model.setCurrentEventIdx(5);  // a row the table does not have
    QVERIFY(!model.hasInfo());
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.title(), QString("2023-11-14 22:13: reports-Threat is detected"));
  }

  void withoutASourceThereIsNothingToShow() {
    EventModel model;
    // Row 0 is asked for with no source set, which has to end like a refused row: no info and no
    // rows.
    model.setCurrentEventIdx(0);
    QVERIFY(!model.hasInfo());
    QCOMPARE(model.rowCount(), 0);
  }

  void dataOutsideTheRowsOrRoles() {
    EventModel model;
    // Answers for every row with the same event without fields, so the pane holds the fixed rows 0
    // to 2.
    model.SetEventSource([&](int, EventModel::EventDescriptionType& out) {
      out.first = MakeEvent({});
      model.FillDetails(out.first, out.second);
      return true;
    });
    model.setCurrentEventIdx(0);
    // Index 3 is one past the last row; the value is invalid and exactly one line is traced.
    QVERIFY(!model.data(model.index(3), EventModel::field).isValid());
    QCOMPARE(CountLines("is out of range"), 1);
    // 300 lies outside the roles 257 to 259.
    QVERIFY(!model.data(model.index(0), 300).isValid());
    QCOMPARE(CountLines("Unknown role 300"), 1);
    QCOMPARE(model.roleNames(), (QHash<int, QByteArray>{{257, "eventId"}, {258, "field"}, {259, "description"}}));
  }
};

// As the class stands in a source file, its moc code is included below it.
MIVO_GUI_TEST_MAIN(EventModelTest)
#include "event_model_qtest.moc"
