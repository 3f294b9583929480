// The pop-up model against an in-process events source and task manager: the subscription and its
// filter, the handler table (the event types that raise a pop-up, the ones dropped for a missing
// field), the hand-over from the events thread to the GUI thread's timer, and the entry list with
// its current entry. The handler cases run the model's handler and its tick directly, on the test's
// thread; one test goes through the events thread and the timer.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/popups/popups_model.h"
#include "gui/task_manager/tests/fake_task_manager.h"
#include "vul_utils/event.h"
#include "vul_utils/event_type_texts.h"

using mivo_test::CountLines;
using mivo_test::TestGuiApp;
using vul::gui::PopupEventsModel;
using Field = vul::types::AdditionalName;

// The data tables below carry std::vector<int> columns, and Qt Test stores each cell as a
// QVariant, which needs the type declared to the meta-type system. The macro specialises a Qt
// template, so it has to stand outside every namespace.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// The position of a pair in a test's list is also the field's position in the event that MakeEvent
// builds. The variant lets a test give a field a value of an unexpected kind.
struct FieldValue {
  Field::Type field;
  oxa::types::variant_t value;
};

// Takes the type as a plain int so that a test can also send a type the model has no handler for,
// such as 4. The date is the same for every event; the startup-blocked case turns it into a line
// and checks that line only for being non-empty.
vul::Event MakeEvent(int type, const std::vector<FieldValue>& fields, std::int64_t id = 1) {
  vul::Event event;
  event.id = id;
  event.type = static_cast<vul::types::EventName::Type>(type);
  event.date = 1577836800;
  for (const FieldValue& f : fields) event.additionalData.push_back(vul::AdditionalField{f.field, f.value});
  return event;
}

// Always accepted, without lines.
vul::Event NoFieldsEvent() { return MakeEvent(vul::types::EventName::TavServiceChanged, {}, 999); }

// The two composed texts in a form that shows their arguments.
class ComposedTexts : public QTranslator {
 public:
  // The lookup goes by the source text, not by the context. The first text keeps its placeholders
  // for the caller to fill, while the second is finished here: n = 3 gives "3 threats". For other
  // texts the null string makes Qt go on to the next translator and finally to the source text
  // itself, which is why the tests expect strings such as "popup-Open reports".
  QString translate(const char*, const char* id, const char*, int n) const override {
    if (qstrcmp(id, "Task not started reason (two)") == 0) return QStringLiteral("%1: %2");
    if (qstrcmp(id, "popup-n threats found (formatted)") == 0) return QStringLiteral("%1 threats").arg(n);
    return QString();
  }
  // The base class reports itself empty while no translation file is loaded, and for an empty
  // translator installTranslator returns false and sends no language change event.
  bool isEmpty() const override { return false; }
};

}  // namespace

// Every test gets new fakes for the event source, the task manager and the policy, reachable
// through one locator and a new product connection. A test fills the fakes, constructs a model,
// feeds it with Apply and reads the result back through properties and Lines. The model is a local
// of the test function, so it is gone before cleanup takes the connection and the fakes away, also
// when a failed check returns early.
class PopupsModelTest : public QObject {
  Q_OBJECT

 private:
  // Qt keeps just the pointer of an installed translator, so this object has to live as long as
  // the tests run.
  ComposedTexts m_texts;
  vul::loader::StartupData m_startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_remoteSl;
  oxa::objptr_t<mivo_test::FakeEventSubscriber> m_subscriber;
  oxa::objptr_t<mivo_test::FakeTaskManager> m_taskManager;
  oxa::objptr_t<mivo_test::FakeTaskPolicyProvider> m_policy;

  oxa::IServiceLocator* Local() { return TestGuiApp::Instance().locator.get(); }
  // Hands the connection whatever locator m_remoteSl holds at the time of the call, so init
  // creates the locator first. A test that has removed the connection calls this again to bring
  // the product back.
  void Connect() {
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        Local(), m_startupData, mivo_test::MakeMapClientFactory(m_remoteSl)));
  }

  // Runs the events through the model's handler as its events thread would, then one tick of its
  // timer; the entries that the tick brought to the shown list.
  static int Apply(PopupEventsModel& model, const std::vector<vul::Event>& events) {
    // The result is a difference, so an event that its handler drops simply adds nothing: two
    // events with one dropped give 1. It counts additions correctly only below kMaxEntries,
    // because at the bound the total stops growing.
    const int before = model.totalNumberOfEvents();
    // The handler's result is ignored on purpose of the count: a dropped event shows up as a
    // missing entry. No event loop runs in this function, so the timer cannot slip in a tick of
    // its own before the explicit one.
    for (const vul::Event& event : events) model.OnEvent(event);
    model.UpdatePopupEventsInfo();
    return model.totalNumberOfEvents() - before;
  }

  struct Line {
    std::uint32_t id;
    QString value;
    int format;
  };
  // Reads through index and data as a view would, so it sees the lines of the current entry alone.
  // Without a valid current entry rowCount is 0 and the result is empty.
  static std::vector<Line> Lines(PopupEventsModel& model) {
    std::vector<Line> lines;
    for (int row = 0; row < model.rowCount(); ++row) {
      const QModelIndex index = model.index(row, 0);
      lines.push_back({0, model.data(index, PopupEventsModel::fieldValue).toString(),
                       model.data(index, PopupEventsModel::fieldFormat).toInt()});
    }
    return lines;
  }

 private slots:
  void initTestCase() {
    vul::RegisterEventMetaType();
    QCoreApplication::installTranslator(&m_texts);
  }

  // Runs before each test function and each data row. The services are registered before the
  // connection is made, and the tracer is cleared last, so that the CountLines checks start from
  // zero and do not see lines traced while connecting.
  void init() {
    m_remoteSl = oxa::testing::MapServiceLocator::Create();
    m_subscriber = mivo_test::FakeEventSubscriber::Create();
    m_taskManager = mivo_test::FakeTaskManager::Create(TestGuiApp::Instance().allocator.get());
    m_policy = mivo_test::FakeTaskPolicyProvider::Create();
    m_remoteSl->Register<vul::IEventSubscriber>(m_subscriber.get());
    m_remoteSl->Register<vul::IVulTaskManager>(m_taskManager.get());
    m_remoteSl->Register<vul::IPolicyProvider>(m_policy.get());
    Connect();
    TestGuiApp::Instance().tracer->Clear();
  }
  // The connection goes first, so that it is no longer in place when the locator behind it is
  // emptied and the fakes are released.
  void cleanup() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    m_remoteSl->Clear();
    m_subscriber.reset();
    m_taskManager.reset();
    m_policy.reset();
  }

  // Comparing whole vectors checks the order as well as the content. A handler added to or removed
  // from the dispatch table changes the filter, so this list has to change with it.
  void subscribesForExactlyTheHandledTypes() {
    PopupEventsModel model;
    QVERIFY(m_subscriber->Subscribed());
    QCOMPARE(m_subscriber->ReceiverName(), std::string("PopupEventsModel"));
    const auto& wanted = m_subscriber->lastFilter.eventTypes;
    const auto& excluded = m_subscriber->lastFilter.excludedEventTypes;
    QCOMPARE(std::vector<int>(wanted.begin(), wanted.end()),
             std::vector<int>({1, 6, 8, 9, 10, 19, 24, 73, 74, 75, 76, 89, 96, 97, 98, 101, 104, 105, 106, 107, 110,
                               111, 113, 116, 118, 119, 122}));
    // None of these six types occurs in the wanted list above. They are compared in the order the
    // filter holds them, which is not sorted.
    QCOMPARE(std::vector<int>(excluded.begin(), excluded.end()), std::vector<int>({42, 47, 14, 66, 38, 115}));
  }

  // init has already connected, so the test first undoes that. The constructor must survive the
  // lack of a connection with a single trace line, and the same model object must be able to
  // subscribe later under the same receiver name.
  void withoutConnectionTheModelWaitsForResubscription() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    PopupEventsModel model;
    QVERIFY(!m_subscriber->Subscribed());
    QCOMPARE(CountLines("No connection to product"), 1);
    Connect();
    model.ResubscribeToProduct();
    QVERIFY(m_subscriber->Subscribed());
    QCOMPARE(m_subscriber->ReceiverName(), std::string("PopupEventsModel"));
  }

  // Field-driven handlers: which events become entries, with which lines in which emphasis.
  void fieldDrivenHandlers_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<int>>("fields");      // present in the event, in this order
    QTest::addColumn<std::vector<int>>("lineFormats");  // empty: dropped
    QTest::addColumn<uint>("tabId");
    // A data row checks each value against its column's type, so an empty list has to be a real
    // std::vector<int>, just as the tab numbers have to be unsigned literals.
    const std::vector<int> none;
    // Four fields give three lines: the type in bold (1), the name in red (2) and the file plain
    // (0). The task type makes no line; it selects tab 10.
    QTest::newRow("threat with file") << 6 << std::vector<int>{Field::DetectType, Field::DetectName, Field::FileName, Field::TaskType}
                                      << std::vector<int>{1, 2, 0} << 10u;
    QTest::newRow("threat without name") << 6 << std::vector<int>{Field::DetectType, Field::FileName} << none << 0u;
    QTest::newRow("other object, all optional") << 19 << std::vector<int>{Field::DetectType, Field::DetectName, Field::FileName, Field::URL, Field::ContainerId, Field::ImageId}
                                                << std::vector<int>{1, 2, 0, 0, 0, 0} << 0u;
    // The file name is mandatory and the image id optional, so an event with the image id alone is
    // dropped rather than shown with one line.
    for (int type : {8, 9, 10}) {
      QTest::addRow("object action %d", type) << type << std::vector<int>{Field::FileName, Field::ImageId} << std::vector<int>{0, 0} << 0u;
      QTest::addRow("object action %d without file", type) << type << std::vector<int>{Field::ImageId} << none << 0u;
    }
    for (int type : {73, 74, 75, 76}) {
      QTest::addRow("host %d", type) << type << std::vector<int>{Field::HostName, Field::CryptorName} << std::vector<int>{1, 2} << 0u;
      QTest::addRow("host %d without cryptor", type) << type << std::vector<int>{Field::HostName} << none << 0u;
    }
    // The plain URL is mandatory beside the phishing URL: the second row still has two of the
    // three fields and is dropped all the same.
    QTest::newRow("phishing") << 96 << std::vector<int>{Field::DetectType, Field::URL, Field::PhishingUrl} << std::vector<int>{1, 0, 2} << 0u;
    QTest::newRow("phishing without url") << 96 << std::vector<int>{Field::DetectType, Field::PhishingUrl} << none << 0u;
    for (int type : {97, 98, 101}) {
      QTest::addRow("access %d", type) << type << std::vector<int>{Field::DetectType, Field::DetectionMethod, Field::URL} << std::vector<int>{1, 0, 0} << 0u;
      QTest::addRow("access %d without method", type) << type << std::vector<int>{Field::DetectType, Field::URL} << none << 0u;
    }
    for (int type : {104, 105}) {
      QTest::addRow("container %d", type) << type << std::vector<int>{Field::ContainerId} << std::vector<int>{0} << 0u;
      QTest::addRow("container %d without id", type) << type << none << none << 0u;
    }
    for (int type : {106, 107}) {
      QTest::addRow("image %d", type) << type << std::vector<int>{Field::ImageId} << std::vector<int>{0} << 0u;
      QTest::addRow("image %d without id", type) << type << none << none << 0u;
    }
    for (int type : {110, 111, 113}) {
      QTest::addRow("certificate %d", type) << type << std::vector<int>{Field::Domain, Field::CertificateStatus} << std::vector<int>{0, 0} << 0u;
      QTest::addRow("certificate %d without status", type) << type << std::vector<int>{Field::Domain} << none << 0u;
    }
    for (int type : {118, 119}) {
      QTest::addRow("process %d", type) << type << std::vector<int>{Field::FileName, Field::AccessUniqueProcessId} << std::vector<int>{0, 0} << 0u;
      QTest::addRow("process %d without process id", type) << type << std::vector<int>{Field::FileName} << none << 0u;
    }
    // One field but two expected lines, since this handler appends the event's date.
    QTest::newRow("startup blocked, with the date line") << 122 << std::vector<int>{Field::FileName} << std::vector<int>{0, 0} << 0u;
    QTest::newRow("startup blocked without file") << 122 << none << none << 0u;
    QTest::newRow("on-demand task type opens the scans") << 8 << std::vector<int>{Field::FileName, Field::TaskType} << std::vector<int>{0} << 11u;
  }
  // Compares the number of lines and their formats, not their texts. The same body serves rows
  // that must be shown and rows that must be dropped; an empty lineFormats tells them apart.
  void fieldDrivenHandlers() {
    QFETCH(int, type);
    QFETCH(std::vector<int>, fields);
    QFETCH(std::vector<int>, lineFormats);
    QFETCH(uint, tabId);
    std::vector<FieldValue> values;
    for (int field : fields) {
      // The task type is derived from the expected tab: 11 makes an on-demand scan ("ODS"), any
      // other tab "OAS". Rows without a TaskType field never get here and expect tab 0.
      if (field == Field::TaskType)
        values.push_back({Field::TaskType, tabId == 11u ? u"ODS" : u"OAS"});
      else if (field == Field::DetectType || field == Field::DetectionMethod || field == Field::CertificateStatus)
        values.push_back({static_cast<Field::Type>(field), std::uint32_t(1)});
      else
        values.push_back({static_cast<Field::Type>(field), oxa::types::variant_t(u"text <b>")});
    }
    PopupEventsModel model;
    // The tester listens to the model's signals and checks rows, indexes and resets at each
    // change, failing the test on a breach of the item model contract. It is declared after the
    // model so that it is destroyed before it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int shown = Apply(model, {MakeEvent(type, values)});
    if (lineFormats.empty()) {
      QCOMPARE(shown, 0);
      QVERIFY(CountLines("failed to get ") >= 1);  // the missing field's failed check
      return;
    }
    QCOMPARE(shown, 1);
    // The model starts at -1, and the first entry to arrive becomes the current one without a call
    // from the test.
    QCOMPARE(model.currentEventIdx(), 0);
    QCOMPARE(model.tabId(), tabId);
    QCOMPARE(model.popupEventType(), PopupEventsModel::CommonEvent);
    QCOMPARE(model.link(), QString("popup-Open reports"));
    QString title;
    // The expected title comes from the same lookup by event type that names events elsewhere, so
    // a reworded title does not break the test.
    vul::gui::GetLocalizedEventType(static_cast<vul::types::EventName::Type>(type), title);
    QCOMPARE(model.popupEventName(), title);
    const std::vector<Line> lines = Lines(model);
    QCOMPARE(static_cast<int>(lines.size()), static_cast<int>(lineFormats.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) QCOMPARE(lines[i].format, lineFormats[i]);
    // Despite its name, this role yields the number of the event type; the readable title is the
    // popupEventName property.
    QCOMPARE(model.data(model.index(0, 0), PopupEventsModel::eventName).toInt(), type);
    if (type == 122) QVERIFY(!lines[1].value.isEmpty());  // the event's local time
    // The file's path, and only it, is marked as a path (the window keeps its file name in view).
    int paths = 0;
    // The expected count is 1 for rows with a file name and 0 for the others, such as the host
    // events, whose lines must not be shortened like a path.
    for (int row = 0; row < model.rowCount(); ++row)
      if (model.data(model.index(row, 0), PopupEventsModel::fieldIsPath).toBool()) ++paths;
    QCOMPARE(paths, static_cast<int>(std::count(fields.begin(), fields.end(), int(Field::FileName))));
  }

  // The task type only picks the report tab: one the locale cannot read opens tab 0 as a missing
  // one does, and the pop-up is still shown.
  void taskTypePicksTheTabOnly_data() {
    QTest::addColumn<int>("kind");  // 0 missing, 1 UTF-16, 2 narrow, 3 narrow bytes no locale reads, 4 a number
    QTest::addColumn<uint>("tabId");
    QTest::newRow("missing") << 0 << 0u;
    QTest::newRow("UTF-16") << 1 << 10u;
    QTest::newRow("narrow") << 2 << 10u;
    QTest::newRow("unreadable narrow") << 3 << 0u;
    QTest::newRow("another kind") << 4 << 0u;
  }
  void taskTypePicksTheTabOnly() {
    QFETCH(int, kind);
    QFETCH(uint, tabId);
    std::vector<FieldValue> values{{Field::DetectType, std::uint32_t(1)}, {Field::DetectName, u"EICAR"}};
    if (kind == 1) values.push_back({Field::TaskType, u"OAS"});
    if (kind == 2) values.push_back({Field::TaskType, oxa::types::variant_t(oxa::types::string8_t("OAS"))});
    // Bytes 0xff and 0xfe do not occur in valid UTF-8. The second escape ends before the S because
    // S is not a hexadecimal digit.
    if (kind == 3) values.push_back({Field::TaskType, oxa::types::variant_t(oxa::types::string8_t("O\xff\xfeS"))});
    if (kind == 4) values.push_back({Field::TaskType, std::uint32_t(7)});
    PopupEventsModel model;
    QCOMPARE(Apply(model, {MakeEvent(6, values)}), 1);
    QCOMPARE(model.currentEventIdx(), 0);
    QCOMPARE(model.tabId(), tabId);
    // The detection type and name keep their two lines whatever the task type holds, which shows
    // that a task type the model cannot use costs the tab and nothing else.
    QCOMPARE(model.rowCount(), 2);
  }

  // Only the value 1, as a uint32 or as the text "1", suppresses the line with the link to the
  // statement. Zero, a missing field and a value of another kind all leave the link in place.
  void tavStateAndService_data() {
    QTest::addColumn<int>("acceptanceKind");  // 0 none, 1 uint32 1, 2 uint32 0, 3 text "0", 4 text "1", 5 bool
    QTest::addColumn<bool>("statementLink");
    QTest::newRow("denied") << 1 << false;
    QTest::newRow("accepted") << 2 << true;
    QTest::newRow("text zero") << 3 << true;
    QTest::newRow("text one") << 4 << false;
    QTest::newRow("missing") << 0 << true;
    QTest::newRow("another kind") << 5 << true;
  }
  void tavStateAndService() {
    QFETCH(int, acceptanceKind);
    QFETCH(bool, statementLink);
    std::vector<FieldValue> values{{Field::TavState, std::uint32_t(1)}};
    if (acceptanceKind == 1) values.push_back({Field::TavAcceptance, std::uint32_t(1)});
    if (acceptanceKind == 2) values.push_back({Field::TavAcceptance, std::uint32_t(0)});
    if (acceptanceKind == 3) values.push_back({Field::TavAcceptance, u"0"});
    if (acceptanceKind == 4) values.push_back({Field::TavAcceptance, u"1"});
    // A bool true is a different variant kind from the number 1 and must not be read as one, so
    // this row still expects the link.
    if (acceptanceKind == 5) values.push_back({Field::TavAcceptance, true});
    PopupEventsModel model;
    // Two entries arrive in one tick and the first becomes current, so Lines reads the state
    // change here; the service change waits at index 1.
    QCOMPARE(Apply(model, {MakeEvent(89, values), NoFieldsEvent()}), 2);
    const std::vector<Line> lines = Lines(model);
    QCOMPARE(static_cast<int>(lines.size()), statementLink ? 2 : 1);
    if (statementLink) {
      QCOMPARE(lines[1].format, int(PopupEventsModel::InfoFormatLink));
      // The file's suffix is the interface language, taken at run time so that the expectation
      // holds whatever language the test program uses.
      QCOMPARE(lines[1].value, QString("/opt/orvane/mivo/doc/tav_license.") +
                                   QString::fromStdString(TestGuiApp::Instance().GetUiLanguage()));
    }
    // The service change: title only.
    model.SetCurrentEventInfo(1);
    QCOMPARE(model.popupEventType(), PopupEventsModel::NoFieldsEvent);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.popupEventName(), QString("reports-TAV service schanged"));
  }

  // A pop-up needs all three conditions: a temporary task, the type ODS and state 6. Each of the
  // last three rows breaks exactly one of them while keeping three threats in the statistics.
  // Missing statistics (-1) do not suppress the pop-up; it then reads as a scan without threats.
  void customScanResult_data() {
    QTest::addColumn<bool>("temporary");
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("threats");  // -1: statistics not available
    QTest::addColumn<QString>("text");  // empty: no pop-up
    QTest::newRow("finished with threats") << true << "ODS" << 6 << 3 << "3 threats";
    QTest::newRow("finished clean") << true << "ODS" << 6 << 0 << "popup-No threats found.";
    QTest::newRow("no statistics") << true << "ODS" << 6 << -1 << "popup-No threats found.";
    QTest::newRow("stopping") << true << "ODS" << 5 << 3 << "";
    QTest::newRow("predefined scan") << false << "ODS" << 6 << 3 << "";
    QTest::newRow("temporary update") << true << "Update" << 6 << 3 << "";
  }
  void customScanResult() {
    QFETCH(bool, temporary);
    QFETCH(QString, taskType);
    QFETCH(int, state);
    QFETCH(int, threats);
    QFETCH(QString, text);
    const std::u16string type = taskType.toStdU16String();
    vul::core::TaskInfo task = mivo_test::MakeTask(1001, u"Custom_Scan_1001", type.c_str());
    task.isTemporary = temporary;
    m_taskManager->tasks = {task};
    // With -1 the fake's list of statistics stays empty; with 0 there is a record that says zero.
    // Both end in the same text but reach it by different ways.
    if (threats >= 0) {
      vul::OxsStatistic statistic;
      statistic.taskName = u"Custom_Scan_1001";
      statistic.scanStatistic.threatsFound = static_cast<std::uint64_t>(threats);
      m_taskManager->statistics = {statistic};
    }
    PopupEventsModel model;
    const int shown = Apply(
        model, {MakeEvent(1, {{Field::TaskId, std::uint64_t(1001)}, {Field::TaskState, std::uint32_t(state)}})});
    // The statistics are requested once for a scan that is reported and not at all for one that is
    // filtered out, so the filter has to come before the request.
    QCOMPARE(m_taskManager->CountCalls("GetStatistic "), !text.isEmpty() ? 1 : 0);
    if (text.isEmpty()) {
      QCOMPARE(shown, 0);
      return;
    }
    QCOMPARE(shown, 1);
    QCOMPARE(model.popupEventType(), PopupEventsModel::ScanResultEvent);
    QCOMPARE(model.popupEventName(), QString("popup-Custom scan completed"));
    QCOMPARE(model.tabId(), 11u);
    const std::vector<Line> lines = Lines(model);
    QCOMPARE(static_cast<int>(lines.size()), 1);
    QCOMPARE(lines[0].value, text);
  }

  void taskStateDropped_data() {
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("withId");
    QTest::addColumn<QString>("trace");
    QTest::newRow("task the user may not see") << false << true << "current user doesn't have an access to 1001 task info";
    QTest::newRow("no task id") << true << false << "There is no TaskId field in task event!";
  }
  void taskStateDropped() {
    QFETCH(bool, visible);
    QFETCH(bool, withId);
    QFETCH(QString, trace);
    // For the invisible case the manager knows just task 2002 while the event names 1001. The task
    // is otherwise one that would be reported, temporary, ODS and in state 6, so the lookup alone
    // decides.
    vul::core::TaskInfo task = mivo_test::MakeTask(visible ? 1001 : 2002, u"Custom", u"ODS");
    task.isTemporary = true;
    m_taskManager->tasks = {task};
    std::vector<FieldValue> values{{Field::TaskState, std::uint32_t(6)}};
    if (withId) values.push_back({Field::TaskId, std::uint64_t(1001)});
    PopupEventsModel model;
    QCOMPARE(Apply(model, {MakeEvent(1, values)}), 0);
    QCOMPARE(CountLines(trace.toStdString()), 1);
  }

  // The line joins a task name and a reason text. Id 99 uses the name carried by the event, while
  // the predefined id 12 replaces it with a localised one: "Firewall task" becomes
  // "reports-Firewall Management". The task type selects the tab, 3 for Firewall and 10 for OAS,
  // and ODS and Update tasks raise no pop-up.
  void taskNotStarted_data() {
    QTest::addColumn<QString>("taskType");
    QTest::addColumn<quint64>("taskId");
    QTest::addColumn<uint>("reason");
    QTest::addColumn<QString>("line");  // empty: no pop-up
    QTest::addColumn<uint>("tabId");
    QTest::newRow("firewall, driver") << "Firewall" << quint64(99) << 5u << "Firewall task: appInfo-network interceptor driver error" << 3u;
    QTest::newRow("reason 3") << "OAS" << quint64(99) << 3u << "Firewall task: appInfo-internal issue" << 10u;
    QTest::newRow("reason 0") << "OAS" << quint64(99) << 0u << "Firewall task: appInfo-file interceptor configuring error" << 10u;
    QTest::newRow("predefined task") << "Firewall" << quint64(12) << 2u << "reports-Firewall Management: appInfo-network services error" << 3u;
    QTest::newRow("on-demand scan") << "ODS" << quint64(99) << 1u << "" << 0u;
    QTest::newRow("update") << "Update" << quint64(99) << 1u << "" << 0u;
  }
  void taskNotStarted() {
    QFETCH(QString, taskType);
    QFETCH(quint64, taskId);
    QFETCH(uint, reason);
    QFETCH(QString, line);
    QFETCH(uint, tabId);
    // The event field is built from a raw pointer into this string, so it is kept in a named local
    // that outlives the event.
    const std::u16string type = taskType.toStdU16String();
    PopupEventsModel model;
    const int shown = Apply(model, {MakeEvent(24, {{Field::TaskType, type.c_str()},
                                                             {Field::TaskName, u"Firewall task"},
                                                             {Field::TaskNotStartedReason, std::uint32_t(reason)},
                                                             {Field::TaskId, std::uint64_t(taskId)}})});
    if (line.isEmpty()) {
      QCOMPARE(shown, 0);
      return;
    }
    QCOMPARE(shown, 1);
    QCOMPARE(model.popupEventName(), QString("popup-Failed to start task"));
    QCOMPARE(model.link(), QString("popup-Open task reports"));
    QCOMPARE(model.tabId(), tabId);
    QCOMPARE(Lines(model)[0].value, line);
  }

  void taskNotStartedMissingFields_data() {
    QTest::addColumn<int>("missing");
    QTest::addColumn<QString>("trace");
    QTest::newRow("type") << int(Field::TaskType) << "There is no TaskType field in task event!";
    QTest::newRow("name") << int(Field::TaskName) << "Cannot extract TaskName from event";
    QTest::newRow("reason") << int(Field::TaskNotStartedReason) << "Cannot extract TaskNotStartedReason from event";
    QTest::newRow("id") << int(Field::TaskId) << "Cannot extract TaskId from event";
  }
  // Each row leaves out one field and keeps the other three valid. The type Firewall with id 99
  // does raise a pop-up when complete, so the missing field is the sole reason for the drop, and
  // it must be traced exactly once.
  void taskNotStartedMissingFields() {
    QFETCH(int, missing);
    QFETCH(QString, trace);
    std::vector<FieldValue> values;
    if (missing != Field::TaskType) values.push_back({Field::TaskType, u"Firewall"});
    if (missing != Field::TaskName) values.push_back({Field::TaskName, u"Firewall"});
    if (missing != Field::TaskNotStartedReason) values.push_back({Field::TaskNotStartedReason, std::uint32_t(1)});
    if (missing != Field::TaskId) values.push_back({Field::TaskId, std::uint64_t(99)});
    PopupEventsModel model;
    QCOMPARE(Apply(model, {MakeEvent(24, values)}), 0);
    QCOMPARE(CountLines(trace.toStdString()), 1);
  }

  // The timer alone moves the queued entries: one reset for a first entry, one count signal.
  void theTimerDrainsTheQueue() {
    PopupEventsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy total(&model, &PopupEventsModel::totalNumberOfEventsChanged);
    QSignalSpy current(&model, &PopupEventsModel::currentEventIdxChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Deliver takes the whole route: subscriber, events thread, handler, queue. Nothing reaches
    // the shown list until a tick runs on this thread.
    for (int i = 0; i < 3; ++i) m_subscriber->Deliver(MakeEvent(8, {{Field::FileName, u"/tmp/a"}}, i + 1));
    // Waiting runs the event loop, without which the timer could not fire. Five seconds leave room
    // for several one-second ticks.
    QVERIFY(total.wait(5000));
    // The events thread may hand over between two ticks; all three arrive in the end.
    QTRY_COMPARE(model.totalNumberOfEvents(), 3);
    QCOMPARE(model.currentEventIdx(), 0);
    // The current index changes once, from -1 to 0. Entries that arrive later leave the current
    // one and its rows alone, so neither this signal nor a model reset may be repeated.
    QCOMPARE(current.count(), 1);
    QCOMPARE(resets.count(), 1);
    // The first signal may report 1, 2 or 3, depending on how many events had been queued when the
    // tick came, so only the lower bound is fixed.
    QCOMPARE(total.first().at(0).toInt() >= 1, true);
  }

  void entriesAndCurrentEntry() {
    PopupEventsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    std::vector<vul::Event> events;
    for (int i = 0; i < 3; ++i) events.push_back(MakeEvent(8, {{Field::FileName, u"/tmp/a"}}, i + 1));
    events.push_back(NoFieldsEvent());
    QCOMPARE(Apply(model, events), 4);
    QSignalSpy current(&model, &PopupEventsModel::currentEventIdxChanged);
    QSignalSpy total(&model, &PopupEventsModel::totalNumberOfEventsChanged);

    // Erasing entry 1 shows the one after it under the same number.
    model.SetCurrentEventInfo(1);
    model.EraseCurrentPopup();
    QCOMPARE(model.totalNumberOfEvents(), 3);
    QCOMPARE(model.currentEventIdx(), 1);
    // One signal comes from selecting entry 1 and one from the erase. The second is sent although
    // the number is still 1, because a different entry now stands behind it.
    QCOMPARE(current.count(), 2);
    QCOMPARE(current.last().at(0).toInt(), 1);

    // Erasing the last shows the one before it.
    model.SetCurrentEventInfo(2);
    QCOMPARE(model.popupEventType(), PopupEventsModel::NoFieldsEvent);
    model.EraseCurrentPopup();
    QCOMPARE(model.currentEventIdx(), 1);
    QCOMPARE(model.popupEventType(), PopupEventsModel::CommonEvent);

    // Out of range: a warning, the properties stay, no rows, no data.
    const QString title = model.popupEventName();
    // The requested index is stored even though no entry has it, so readers have to check it
    // against the list. rowCount and data do so and report nothing.
    model.SetCurrentEventInfo(7);
    QCOMPARE(model.currentEventIdx(), 7);
    QCOMPARE(model.popupEventName(), title);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0, 0), PopupEventsModel::fieldValue).isValid());
    QCOMPARE(CountLines(" wrong index. The number of events is 2"), 1);
    model.SetCurrentEventInfo(0);
    QVERIFY(!model.data(model.index(0, 0), 12345).isValid());
    QCOMPARE(CountLines("Unknown role 12345"), 1);

    // Down to none.
    model.EraseCurrentPopup();
    model.EraseCurrentPopup();
    QCOMPARE(model.totalNumberOfEvents(), 0);
    QCOMPARE(model.currentEventIdx(), -1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(CountLines(" wrong index. The number of events is 0"), 1);
    model.EraseCurrentPopup();
    QCOMPARE(CountLines(" wrong index. The number of events is 0"), 2);
  }

  void cleaningKeepsWhatIsStillQueued() {
    PopupEventsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(Apply(model, {NoFieldsEvent()}), 1);
    // AddNewEvent bypasses the handlers, so an entry without lines can be queued here; through
    // OnEvent a type 8 event without a file name would be dropped.
    model.AddNewEvent(PopupEventsModel::MakeEventDescription(MakeEvent(8, {}), {}));
    model.AddNewEvent(PopupEventsModel::MakeEventDescription(MakeEvent(9, {}), {}));
    model.CleanPopupModel();
    QCOMPARE(model.totalNumberOfEvents(), 0);
    QCOMPARE(model.currentEventIdx(), -1);
    QCOMPARE(model.rowCount(), 0);
    // The two entries queued before the cleaning arrive now, and as the list was empty the first
    // of them becomes current.
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.totalNumberOfEvents(), 2);
    QCOMPARE(model.currentEventIdx(), 0);
  }

  // A burst keeps the newest entries only; the one shown keeps its place among them, or the oldest
  // kept one is shown when it went; the drops are traced.
  void theListsKeepTheNewestEntries() {
    PopupEventsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const int max = static_cast<int>(PopupEventsModel::kMaxEntries);
    int next = 0;
    // Each entry has one line holding its sequence number, so the shown text tells which entry is
    // current regardless of its index.
    auto add = [&](int count) {
      for (int i = 0; i < count; ++i, ++next) {
        vul::gui::EventFieldInfo line;
        line.value = QString::number(next);
        model.AddNewEvent(PopupEventsModel::MakeEventDescription(MakeEvent(8, {}, next), {line}));
      }
    };
    auto shown = [&] { return model.data(model.index(0, 0), PopupEventsModel::fieldValue).toString(); };

    // With 1050 entries added before any tick, the queue drops "0" to "49" by itself, and index 0
    // shows "50". The drops are traced at the tick, in one line.
    add(max + 50);  // the queue itself keeps the newest
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.totalNumberOfEvents(), max);
    QCOMPARE(model.currentEventIdx(), 0);
    QCOMPARE(shown(), QString("50"));
    QCOMPARE(CountLines("Too many pop-ups: 50 older entries were dropped, the newest 1000 are kept"), 1);

    // Index 30 is "80" because the list starts at "50". The next 20 entries fit in the queue but
    // overflow the shown list, which loses "50" to "69"; the index moves from 30 to 10 so that
    // "80" stays in view, with one signal.
    model.SetCurrentEventInfo(30);
    QCOMPARE(shown(), QString("80"));
    QSignalSpy current(&model, &PopupEventsModel::currentEventIdxChanged);
    add(20);
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.totalNumberOfEvents(), max);
    QCOMPARE(model.currentEventIdx(), 10);
    QCOMPARE(shown(), QString("80"));
    QCOMPARE(current.count(), 1);
    QCOMPARE(CountLines("Too many pop-ups: 20 older entries were dropped"), 1);

    // The list now starts at "70". Ten more entries push out "70" to "79", the current one among
    // them, so the index falls to 0, which is "80".
    model.SetCurrentEventInfo(5);  // "75", about to go
    add(10);
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.currentEventIdx(), 0);
    QCOMPARE(shown(), QString("80"));
    model.SetCurrentEventInfo(max - 1);
    QCOMPARE(shown(), QString::number(next - 1));

    // Below the bound nothing goes.
    model.CleanPopupModel();
    add(3);
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.totalNumberOfEvents(), 3);
    QCOMPARE(CountLines("Too many pop-ups"), 3);
  }

  void rolesAndUnknownTypes() {
    PopupEventsModel model;
    const QHash<int, QByteArray> roles = model.roleNames();
    // The numbers follow from Qt::UserRole, which is 256. Views address the roles by these names,
    // so renaming one breaks its bindings without a compile error.
    QCOMPARE(roles.value(257), QByteArray("eventName"));
    QCOMPARE(roles.value(258), QByteArray("fieldName"));
    QCOMPARE(roles.value(259), QByteArray("fieldValue"));
    QCOMPARE(roles.value(260), QByteArray("fieldFormat"));
    QCOMPARE(roles.value(261), QByteArray("fieldIsPath"));
    // Type 4 is not among the subscribed types. The dispatcher has to report a failure and queue
    // nothing, so the tick that follows adds no entry.
    QVERIFY(OXA_FAILED(model.OnEvent(MakeEvent(4, {}))));
    model.UpdatePopupEventsInfo();
    QCOMPARE(model.totalNumberOfEvents(), 0);
    QVERIFY(!model.data(model.index(0, 0), PopupEventsModel::fieldValue).isValid());
    QCOMPARE(CountLines("Event index -1 is out of range"), 1);
  }

  void destructionEndsTheSubscription() {
    // The baselines are taken after init, so the fakes and the connection count on both sides, and
    // a difference at the end can come only from what the model created.
    const std::size_t blocks = TestGuiApp::Instance().allocator->LiveBlocks();
    const std::int32_t objects = oxa::GetModuleObjectCount();
    {
      PopupEventsModel model;
      QVERIFY(m_subscriber->Subscribed());
      model.ResubscribeToProduct();
      model.ResubscribeToProduct();
      QVERIFY(m_subscriber->Subscribed());
      // One call comes from the constructor and two from the resubscriptions. Each of these has to
      // replace the previous subscription; a leftover would show in the counts compared after the
      // block.
      QCOMPARE(m_subscriber->subscribeCalls.load(), 3);
    }
    QVERIFY(!m_subscriber->Subscribed());
    // The processor and its subscription are gone with the model.
    QCOMPARE(TestGuiApp::Instance().allocator->LiveBlocks(), blocks);
    QCOMPARE(oxa::GetModuleObjectCount(), objects);
  }
};

// The test class has Q_OBJECT in a source file, so moc's output is included below, where the class
// is already defined.
MIVO_GUI_TEST_MAIN(PopupsModelTest)
#include "popups_model_qtest.moc"
