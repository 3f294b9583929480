/*
 * Feeds a page with rows for either scan or update tasks, as a Qt list model. A full reload builds
 * all rows from the service's task list; between reloads, handlers on the events thread read the
 * task concerned and queue a finished row or an id, and a one-second timer on the GUI thread
 * drains the queues into the list. Progress skips the queues and arrives through a queued signal.
 * Only the GUI thread changes the rows, under m_rowsMutex, because the progress handler looks at
 * them from the events thread. Nothing loads until setScanTasksMode has been called.
 */
#include "gui/task_manager/tasklist_model.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include <QMetaEnum>
#include <QTimer>

#include "gui/gui_tools.h"
#include "gui/nulo_gui_app.h"
#include "gui/protection_info/protection_state_info.h"
#include "gui/task_manager/ods_settings.h"
#include "gui/task_manager/task_names.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/object.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_utils/app_info.h"
#include "vul_utils/calendar_texts.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

namespace {

using vul::types::AdditionalName;
using vul::types::EventName;

// The tick is short so that events show up quickly, and costs little when none came; the full
// reload, with its many service reads, is left to about once a minute.
constexpr int kTimerIntervalMs = 1000;
constexpr std::int64_t kFullReloadSeconds = 60;
constexpr std::size_t kShortPathLength = 50;
// Values of the taskReportType role. The integrity value also decides in FillTaskStatisticsInfo
// whether missing statistics are mentioned on the row.
constexpr std::int8_t kReportScan = 11;
constexpr std::int8_t kReportUpdate = 12;
constexpr std::int8_t kReportIntegrity = 13;

// The reload rule counts on the steady clock: setting the wall clock back must not stop the
// reloads, nor setting it forward bring them all at once.
std::int64_t SteadySeconds() {
  // Whole seconds since the steady clock's own epoch. The number has no calendar meaning, so only
  // differences between two readings may be used.
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Looked up once per process, on first use.
const QString& CachedText(const char* id) {
  // Rows are built on the GUI thread and on the events thread, so both can get here at once.
  // Entries are never removed and a std::map does not move its nodes, which keeps the returned
  // references valid after the lock is released. A text stays as first translated until the
  // process ends.
  static std::mutex mutex;
  static std::map<std::string, QString> texts;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = texts.find(id);
  if (it == texts.end()) it = texts.emplace(id, qtTrId(id)).first;
  return it->second;
}

QString Utf16ToText(const oxa::types::string16_t& text) {
  return QString::fromStdString(oxa::text::Utf16ToUtf8(text));
}


// A number field of an event; without it, the failed check of the handler's expression is traced.
bool ReadField(const vul::Event& event, AdditionalName::Type field, const char* expression, const char* message,
               std::uint64_t& value) {
  if (event.GetAdditionalNumber(field, value)) return true;
  OXA_TRACE_FAILED_RESULT(GetTracer(), oxa::errUnspecified, expression, message);
  return false;
}

constexpr char kNoTaskId[] = "there is no field TaskId";
constexpr char kTaskIdData[] = "event.GetAdditionalData( types::AdditionalName::TaskId, data)";

// Both conditions count: a temporary task of another type is an ordinary row here. A custom scan
// is named after its scopes, has no start button and keeps its row when its TaskDeleted event
// arrives.
bool IsCustomScan(const vul::core::TaskInfo& task) {
  return task.isTemporary && task.taskType == vul::task_types::ODS;
}

oxa::objptr_t<oxa::IServiceLocator> Remote() { return NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); }

// The progress that a new row of a task takes over from the row the page shows: a run that goes on
// (started, paused, resumed) keeps it until its next progress event; a task that starts again after
// its run ended begins a new run, from 0.
std::int8_t KeptProgress(const TaskListModel::OneTaskInfo& shown, const TaskListModel::OneTaskInfo& row) {
  // The states that belong to one run. Stopping and stopped are left out, so a start that follows
  // either of them counts as a new run.
  const auto running = [](std::int8_t state) {
    return state == TaskListModel::TaskStateStarting || state == TaskListModel::TaskStateStarted ||
           state == TaskListModel::TaskStatePausing || state == TaskListModel::TaskStateSuspended ||
           state == TaskListModel::TaskStateResuming;
  };
  const bool starts =
      row.currentState == TaskListModel::TaskStateStarting || row.currentState == TaskListModel::TaskStateStarted;
  // A row shown as stopped at 100 that now reports started goes to 0, while one suspended at 40
  // that reports started stays at 40. A row that is not starting keeps its number whatever was
  // shown before.
  return starts && !running(shown.currentState) ? std::int8_t{0} : shown.progressValue;
}

using Getter = std::function<QVariant(const TaskListModel::OneTaskInfo&)>;

// One reader per role. A role added to TaskInfoRoles needs an entry here as well, or GetInfoByRole
// traces an error and the page gets an empty value. The 8-bit fields are widened to int, so that
// they reach the page as numbers and not as characters.
const std::map<int, Getter>& Getters() {
  using M = TaskListModel;
  using Row = TaskListModel::OneTaskInfo;
  static const std::map<int, Getter> table = {
      {M::taskName, [](const Row& r) { return QVariant(r.taskName); }},
      {M::taskId, [](const Row& r) { return QVariant(static_cast<qulonglong>(r.taskId)); }},
      {M::cannotBeDeleted, [](const Row& r) { return QVariant(r.cannotBeDeleted); }},
      {M::canBeStarted, [](const Row& r) { return QVariant(r.canBeStarted); }},
      {M::canBeStopped, [](const Row& r) { return QVariant(r.canBeStopped); }},
      {M::showFullInfo, [](const Row& r) { return QVariant(r.showFullInfo); }},
      {M::showStartButton, [](const Row& r) { return QVariant(r.showStartButton); }},
      {M::showStopButton, [](const Row& r) { return QVariant(r.showStopButton); }},
      {M::currentState, [](const Row& r) { return QVariant(static_cast<int>(r.currentState)); }},
      {M::taskReportType, [](const Row& r) { return QVariant(static_cast<int>(r.taskReportType)); }},
      {M::progressValue, [](const Row& r) { return QVariant(static_cast<int>(r.progressValue)); }},
      {M::progressInfo, [](const Row& r) { return QVariant(r.progressInfo); }},
      {M::scheduleInfo, [](const Row& r) { return QVariant(r.scheduleInfo); }},
      {M::summary, [](const Row& r) { return QVariant(r.summary); }},
      {M::resultInfo, [](const Row& r) { return QVariant(r.resultInfo); }},
      {M::resultIsError, [](const Row& r) { return QVariant(r.resultIsError); }},
  };
  return table;
}

}  // namespace

// Drives both the subscription and the dispatch: Subscribe puts each key into its filter and
// OnEvent looks the handler up by the same key, so handling a further event type takes one entry
// here.
const std::map<int, TaskListModel::Handler>& TaskListModel::HandlerTable() {
  static const std::map<int, Handler> table = {
      {EventName::TaskStateChanged, &TaskListModel::OnTaskStateChanged},
      {EventName::TaskCreated, &TaskListModel::OnTaskCreated},
      {EventName::TaskDeleted, &TaskListModel::OnTaskDeleted},
      {EventName::ApplicationSettingsChanged, &TaskListModel::OnAppSettingsChanged},
      {EventName::UpdateProgressChanged, &TaskListModel::OnTaskProgressChanged},
      {EventName::ODSProgressChanged, &TaskListModel::OnTaskProgressChanged},
  };
  return table;
}

TaskListModel::TaskListModel(QObject* parent) : TaskListModel(&SteadySeconds, parent) {}

// The clock is a parameter so that the reload rule and the pending mark can run on a time source
// other than the steady clock.
TaskListModel::TaskListModel(Clock clock, QObject* parent) : QAbstractListModel(parent), m_clock(clock) {
  // A queued signal copies its arguments through Qt's meta-type system, so the row type has to be
  // registered before the first progress signal is emitted.
  static const int rowType = qRegisterMetaType<OneTaskInfo>("vul::gui::TaskListModel::OneTaskInfo");
  Q_UNUSED(rowType);
  HandlerTable();
  // The signal is emitted on the events thread. The queued connection moves the change to the
  // model's own thread, where the views may be told about it.
  connect(this, &TaskListModel::taskProgressReady, this, &TaskListModel::ApplyTaskProgress, Qt::QueuedConnection);
  m_localSl = NuloGuiApp::GetInstance()->GetServiceLocator();
  m_taskListActions = std::make_shared<OnDemandTaskListActions>(m_localSl);
  // Comes last because a handler may run as soon as the subscription exists, and it uses the task
  // actions and the local locator set just above.
  Subscribe();
}

TaskListModel::~TaskListModel() {
  OXA_TRACE_IMPORTANT(GetTracer(), "~TaskListModel");
  // Stops the ticks first, so that no reload or drain starts while the model is being taken down.
  if (m_timer) m_timer->stop();
  // After this no handler runs: nothing but this thread touches the model any more.
  Unsubscribe();
  if (m_scanTasksMode.load()) DeleteTemporaryTasksInfo();
  // The page may be half gone: no signal once destruction has begun.
  blockSignals(true);
}

// Failure here is traced and not passed on. The model then gets no events, but the timer's full
// reloads still refresh the rows.
void TaskListModel::Subscribe() {
  try {
    oxa::objptr_t<EventsProcessor> processor;
    if (!m_localSl || OXA_FAILED(oxa::CreateInstance<EventsProcessor>(m_localSl, processor)) || !processor) {
      OXA_TRACE_ERROR(GetTracer(), "TaskListModel" << "Cannot create EventsProcessor instance");
      return;
    }
    // Stored before the subscription is made, so that Unsubscribe has the processor even when the
    // Subscribe call throws.
    m_eventsProcessor = processor;
    vul::EventFilter filter;
    for (const auto& entry : HandlerTable()) filter.AddEventType(static_cast<EventName::Type>(entry.first));
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    // The callback holds a bare pointer to the model, which is why the destructor must end the
    // subscription before the members go away.
    m_eventsProcessor->Subscribe(remoteSl.get(), oxa::types::string16_t(u"TaskListModel"), filter,
                                 [this](const vul::Event& event) { return OnEvent(event); });
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

void TaskListModel::Unsubscribe() { EndSubscription(m_eventsProcessor); }

// What finished custom scans left behind goes with the scan page. One entry that the service
// refuses (the statistics of another user's scan) does not keep the others.
void TaskListModel::DeleteTemporaryTasksInfo() {
  try {
    OXA_TRACE_INFO(GetTracer(), "Delete all temporary tasks info");
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    OnDemandTaskListActions::TaskList tasks;
    if (OXA_FAILED(m_taskListActions->GetScanTaskList(remoteSl.get(), tasks)))
      OXA_THROW_RESULT(oxa::errUnspecified, "Cannot get scan task list");
    // Remembers the last refusal while the loop goes on, and is raised once after it. The throw
    // ends in this method's own handler, so the destructor that calls it sees no exception.
    result_t failure = oxa::sOk;
    for (const vul::gui::TaskInfo& task : tasks) {
      // A task the service still has is left alone; only entries that consist of nothing but their
      // statistics are deleted.
      if (task.hasRemoteTask) continue;
      OXA_TRACE_INFO(GetTracer(), "Delete task " << oxa::text::Utf16ToUtf8(task.taskName) << " (" << task.taskId
                                                 << ") due to " << "no remote task is left");
      const result_t deleted = m_taskListActions->DeleteTask(remoteSl.get(), task);
      if (OXA_FAILED(deleted)) {
        OXA_TRACE_ERROR(GetTracer(), "Cannot delete task statistics of task "
                                         << oxa::text::Utf16ToUtf8(task.taskName) << " (" << task.taskId << ")");
        failure = deleted;
      }
    }
    if (OXA_FAILED(failure)) OXA_THROW_RESULT(failure, "Some task statistics were not deleted");
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

int TaskListModel::rowCount(const QModelIndex& parent) const {
  // A list: rows have no children, or views would take every row for a tree of all rows.
  if (parent.isValid()) return 0;
  const int count = static_cast<int>(m_taskList.size());
  OXA_TRACE_INFO(GetTracer(), "rowCount" << " " << count);
  return count;
}

// Takes no lock on purpose. Views call this from inside the begin, end and dataChanged
// notifications, which are sent while m_rowsMutex is held, and a std::mutex cannot be taken twice
// by one thread. Reading without it works because the rows change only on this same thread. A row
// out of range gives an empty value, and exceptions end here since Qt's view code does not expect
// them.
QVariant TaskListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= static_cast<int>(m_taskList.size())) return QVariant();
  try {
    return GetInfoByRole(m_taskList[static_cast<std::size_t>(index.row())], role);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "data");
    return QVariant();
  }
}

// The enumerator names of TaskInfoRoles become the role names that the page's delegates use, so
// renaming an enumerator changes what the page has to ask for. The table is built once, on the
// first call.
QHash<int, QByteArray> TaskListModel::roleNames() const {
  OXA_TRACE_IMPORTANT(GetTracer(), "virtual QHash<int, QByteArray> vul::gui::TaskListModel::roleNames() const");
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<TaskInfoRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

QVariant TaskListModel::GetInfoByRole(const OneTaskInfo& row, int role) {
  OXA_TRACE_VERBOSE(GetTracer(), "GetInfoByRole" << " " << role);
  const auto getter = Getters().find(role);
  if (getter == Getters().end()) {
    OXA_TRACE_ERROR(GetTracer(), "GetInfoByRole" << ": unknown role " << role);
    return QVariant();
  }
  return getter->second(row);
}

// Starts the model: the mode is stored first because the load right after it, and the event
// handlers, choose their tasks by it. The first tick reloads once more, as the load here does not
// set m_lastFullUpdate.
void TaskListModel::setScanTasksMode(bool mode) {
  try {
    OXA_TRACE_INFO(GetTracer(), "setScanTasksMode");
    m_scanTasksMode.store(mode);
    emit scanTasksModeChanged(mode);
    SetTaskListInfo();
    auto* timer = new QTimer(this);
    timer->setSingleShot(false);
    timer->setInterval(kTimerIntervalMs);
    connect(timer, &QTimer::timeout, this, &TaskListModel::updateTaskListInfo);
    // A repeated call replaces the timer. Without the delete, the old one would go on ticking
    // beside the new one.
    delete m_timer;
    m_timer = timer;
    m_timer->start();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "void vul::gui::TaskListModel::setScanTasksMode(bool)");
  }
}

// ---- rows

TaskListModel::OneTaskInfo TaskListModel::ToOneTaskInfo(const vul::gui::TaskInfo& task) const {
  // Runs on the events thread for events and on the GUI thread for reloads, there with m_rowsMutex
  // already held, so neither this method nor what it calls may take that mutex. It can also wait
  // for the service, when a scan row has no statistics of its own.
  OXA_TRACE_INFO(GetTracer(), "vul::gui::TaskListModel::OneTaskInfo vul::gui::TaskListModel::ToOneTaskInfo("
                              "const vul::gui::TaskInfo&)");
  OneTaskInfo row;
  row.currentState = static_cast<std::int8_t>(task.state);
  if (task.statistics) row.offlineStatistics = *task.statistics;
  // The whole task stays with the row: deleteTask hands it back to the service, the statistics are
  // looked up by its internal name, and the drains test whether it is temporary.
  row.taskInfo = task;
  row.canBeStarted = task.canBeStarted;
  row.canBeStopped = task.canBeStopped;

  // The displayed name is the localized one for the task id if there is one, else fcTaskName, else
  // the plain task name. A custom scan may replace it below.
  QString name;
  GetLocalizedTaskName(task.taskId, name);
  if (name.isEmpty()) name = Utf16ToText(task.fcTaskName.empty() ? task.taskName : task.fcTaskName);
  row.taskName = name;

  if (IsCustomScan(task)) {
    row.showStartButton = false;
    try {
      // The type id must be compared before the cast further down, because the settings object is
      // held without its concrete type. Settings that are absent or of another type give the
      // general custom scan name.
      if (task.settings.empty() || task.settings.serid() != vul::OdsSettings::serid) {
        OXA_TRACE_INFO(GetTracer(), "Invalid settings type of temporary ODS task!");
        row.taskName = qtTrId("taskName-Custom scan");
      } else {
        const auto& settings = *static_cast<const vul::OdsSettings*>(task.settings.get());
        if (settings.scanScopes.empty()) {
          if (settings.scopeFlag) row.taskName = qtTrId("taskName-Custom scan");
        } else if (settings.scopeFlag) {
          // The text for many scopes also names only the first path. Two scopes, for example, give
          // the "many" text with the first path, shortened with a limit of 50. When scopeFlag is
          // not set, the name chosen above stays.
          const char* id = settings.scanScopes.size() == 1 ? "taskName-Custom scan of one" : "taskName-Custom scan of many";
          const std::string path(settings.scanScopes.at(0).path.c_str(), settings.scanScopes.at(0).path.size());
          row.taskName = qtTrId(id).arg(QString::fromStdString(vul::tools::MakeShortPath(path, kShortPathLength)));
        }
      }
    } catch (...) {
      // A name is not worth losing the row for, so whatever fails while reading the scopes ends in
      // the general name.
      row.taskName = qtTrId("taskName-Custom scan");
    }
  }

  if (IsOnDemandScanType(task.taskType)) {
    row.taskReportType = kReportScan;
  } else if (IsUpdateTaskType(task.taskType)) {
    row.taskReportType = kReportUpdate;
  } else if (IsIntegrityCheckTaskType(task.taskType)) {
    row.taskReportType = kReportIntegrity;
  } else {
    // Only an event without a task type brings such a row; the scans' reports are the likeliest.
    row.taskReportType = kReportScan;
  }

  row.taskId = task.taskId;
  // Without an answer about the permission, the task counts as deletable on the page.
  row.cannotBeDeleted = task.cannotBeDeleted.value_or(false);
  row.scheduleInfo = QString::number(task.scheduleInfo.type);

  OXA_TRACE_INFO(GetTracer(), "Converting task, got: { ... , " << row.taskId << ", " << row.cannotBeDeleted << ", "
                                                               << row.canBeStarted << ", " << row.canBeStopped << ", "
                                                               << row.showStartButton << ", " << row.showStopButton
                                                               << ", " << static_cast<int>(row.currentState)
                                                               << ", ... }");

  const oxa::LocalDateTime lastStart = oxa::datetime::FromPosixTime(static_cast<long>(task.lastStartTime), 0);
  // A running task returns early, so its row shows neither the statistics nor the result of an
  // earlier run.
  if (task.state == vul::core::TaskStateStarted) {
    row.progressInfo.clear();
    row.summary = vul::tools::GetLastRunTimeDescription(CachedText("taskSummary-Running, started one"), lastStart);
    return row;
  }
  if (m_scanTasksMode.load()) {
    FillTaskStatisticsInfo(row);
  } else if (IsUpdateTaskType(task.taskType)) {
    // State 1 leaves the row without a message, and a number not listed here marks an error
    // without a text. This concerns only the update page, since the scan page took the branch
    // above.
    switch (GetDatabasesState(m_localSl)) {
      case 0:
        row.resultInfo = qtTrId("tasklist-AVBases are not loaded.");
        row.resultIsError = true;
        break;
      case 1:
        break;
      case 2:
        row.resultInfo = qtTrId("tasklist-Databases are out of date.");
        row.resultIsError = true;
        break;
      case 3:
        row.resultInfo = qtTrId("tasklist-Databases are totally out of date.");
        row.resultIsError = true;
        break;
      default:
        row.resultIsError = true;
        break;
    }
  }
  // A start time of 0 stands for a task that has not run; without this test the row would show the
  // POSIX epoch as its last start.
  row.summary = task.lastStartTime != 0
                    ? vul::tools::GetLastRunTimeDescription(CachedText("taskSummary-Last start time one"), lastStart)
                    : qtTrId("taskSummary-Never run");
  return row;
}

// Statistics that came with the task are preferred, because the service need not be asked for
// them. Otherwise it is asked by task name, and if that fails the result fields stay empty, so the
// row claims neither a threat nor a good outcome.
void TaskListModel::FillTaskStatisticsInfo(OneTaskInfo& row) const {
  OXA_TRACE_VERBOSE(GetTracer(), "FillTaskStatisticsInfo" << " taskId = " << row.taskId);
  row.progressInfo.clear();
  vul::OxsStatistic statistic;
  if (row.offlineStatistics) {
    OXA_TRACE_INFO(GetTracer(), "Use offline statistics");
    statistic = *row.offlineStatistics;
  } else {
    OXA_TRACE_INFO(GetTracer(), "Try to get statistitcs from the product");
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    if (OXA_FAILED(m_taskListActions->GetTaskStatistics(remoteSl.get(), row.taskInfo.taskName, statistic))) {
      OXA_TRACE_INFO(GetTracer(), "Cannot get statistics from the product");
      if (row.taskReportType != kReportIntegrity)
        row.progressInfo << CachedText("tasklist-The previous start info is unavailable.");
      return;
    }
  }
  const auto scanned = static_cast<std::int64_t>(statistic.scanStatistic.scannedObjects);
  const auto threats = static_cast<std::int64_t>(statistic.scanStatistic.threatsFound);
  row.progressInfo << CachedText("tasklist-objects scanned: ") + QString::number(scanned)
                   << CachedText("tasklist-threats detected: ") + QString::number(threats);
  // Text and error mark follow from the same count: 0 threats give the "nothing detected" text
  // without the mark, and 1 or more give the "threat detected" text with it.
  row.resultInfo = threats > 0 ? CachedText("taskResult-Threat detected") : CachedText("taskResult-Nothing detected");
  row.resultIsError = threats > 0;
}

// Signals only a real change, so the page is not stirred by each tick that asks. When the service
// cannot answer, the last known value stays. Exceptions end here, so callers can go on with their
// own work.
void TaskListModel::UpdateRollbackInfo() {
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    oxa::objptr_t<vul::IAppInfoProvider> provider;
    OXA_CHECK_RESULT_THROW(remoteSl->GetInterface(oxa::iid_of<vul::IAppInfoProvider>, 0, provider.Ref()),
                           "Cannot get IAppInfoProvider");
    vul::AppInfo info;
    OXA_CHECK_RESULT_THROW(provider->GetAppInfo(info), "Cannot get application info");
    if (info.isRollbackAvailable != m_isRollbackAvailable) {
      m_isRollbackAvailable = info.isRollbackAvailable;
      emit isRollbackAvailableChanged(m_isRollbackAvailable);
    }
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), "UpdateRollbackInfo" << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), "UpdateRollbackInfo" << ": unspecified error");
  }
}

void TaskListModel::SetTaskListInfo() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::TaskListModel::SetTaskListInfo()");
  // Done before the lock is taken, so that neither this service call nor the signal it may emit
  // happens while the rows are locked.
  UpdateRollbackInfo();
  // Held across the service reads as well. A progress event arriving meanwhile waits at its row
  // check until the reload is over.
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    OnDemandTaskListActions::TaskList tasks;
    if (m_scanTasksMode.load())
      m_taskListActions->GetScanTaskList(remoteSl.get(), tasks);
    else
      m_taskListActions->GetUpdateTaskList(remoteSl.get(), tasks);
    // The new rows are built aside: a reload that fails on the way keeps the rows the page shows.
    std::vector<OneTaskInfo> rows;
    for (const vul::gui::TaskInfo& task : tasks) {
      // Masking out bit 0x10 makes one comparison match two ids: 3 stays 3, and 19 (0x13) becomes
      // 3. Neither of them gets a row on the page.
      if ((task.taskId & ~std::uint64_t{0x10}) == 3) continue;
      OneTaskInfo row = ToOneTaskInfo(task);
      const int previous = FindRow(row.taskId);
      // The task list carries no progress, so a reload would otherwise throw away the progress
      // shown for a scan that is still running.
      if (previous >= 0) row.progressValue = KeptProgress(m_taskList[static_cast<std::size_t>(previous)], row);
      // Temporary tasks go to the front one by one, which reverses their order: if the service
      // lists 20 and then 30, the page shows 30 above 20. The other tasks follow in the service's
      // order.
      if (task.isTemporary)
        rows.insert(rows.begin(), std::move(row));
      else
        rows.push_back(std::move(row));
    }
    // Nothing between these calls asks the service or builds a row, so views never see a
    // half-filled list. The old rows are released when the local vector goes out of scope.
    beginResetModel();
    m_taskList.swap(rows);
    endResetModel();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

// ---- commands

namespace {

// A command by task id; a refusal is traced, the rows wait for the service's events.
void RunCommand(const char* slot, const char* failure, qulonglong id,
                result_t (OnDemandTaskListActions::*command)(oxa::IServiceLocator*, const std::string&),
                OnDemandTaskListActions& actions) {
  OXA_TRACE_IMPORTANT(GetTracer(), slot << " " << id);
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    // The commands take a text that is an id or a name, hence the conversion. A failed result
    // becomes an exception here, so both kinds of failure are traced in one place.
    OXA_CHECK_RESULT_THROW((actions.*command)(remoteSl.get(), vul::tools::ToString(id)), "");
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), failure << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), failure << "unspecified error");
  }
}

}  // namespace

void TaskListModel::startTask(qulonglong id) {
  RunCommand("startTask", "cannot start task: ", id, &OnDemandTaskListActions::StartTask, *m_taskListActions);
}

void TaskListModel::stopTask(qulonglong id) {
  RunCommand("stopTask", "cannot stop task: ", id, &OnDemandTaskListActions::StopTask, *m_taskListActions);
}

void TaskListModel::pauseTask(qulonglong id) {
  RunCommand("pauseTask", "cannot pause task: ", id, &OnDemandTaskListActions::PauseTask, *m_taskListActions);
}

void TaskListModel::resumeTask(qulonglong id) {
  RunCommand("resumeTask", "cannot resume task: ", id, &OnDemandTaskListActions::ResumeTask, *m_taskListActions);
}

// Needs no id. The rollback task has no row, and its effect reaches the page through the state
// event that OnTaskStateChanged singles out.
void TaskListModel::rollbackUpdate() {
  OXA_TRACE_IMPORTANT(GetTracer(), "rollbackUpdate");
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    OXA_CHECK_RESULT_THROW(m_taskListActions->StartRollbackTask(remoteSl.get()), "");
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), "cannot start rollback task: " << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), "cannot start rollback task: " << "unspecified error");
  }
}

// Asks the service first and touches the row only after it agreed; a refusal throws, and the row
// stays. The lock covers the service call too, so the row index found before it still holds
// afterwards.
void TaskListModel::deleteTask(qulonglong id) {
  OXA_TRACE_IMPORTANT(GetTracer(), "deleteTask" << " " << id);
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = Remote();
    for (std::size_t i = 0; i < m_taskList.size();) {
      if (m_taskList[i].taskId != id) {
        ++i;
        continue;
      }
      OXA_TRACE_INFO(GetTracer(), "Task " << id << " found, deleting.");
      OXA_CHECK_RESULT_THROW(m_taskListActions->DeleteTask(remoteSl.get(), m_taskList[i].taskInfo), "");
      // A task that exists in the service keeps its row until the TaskDeleted event is drained. A
      // row that showed only leftover statistics is removed right here.
      if (m_taskList[i].taskInfo.hasRemoteTask) {
        ++i;
        continue;
      }
      const int row = static_cast<int>(i);
      beginRemoveRows(QModelIndex(), row, row);
      // The index is not advanced after an erase, because the next row has moved into this
      // position.
      m_taskList.erase(m_taskList.begin() + row);
      endRemoveRows();
    }
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), "cannot remove task: " << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), "cannot remove task: " << "unspecified error");
  }
}

// ---- events (events thread)

result_t TaskListModel::OnEvent(const vul::Event& event) {
  // The entry point for subscribed events. Exceptions are turned into a result here so that none
  // reaches the event processor. An unknown type and an exception both return 1, while a handler's
  // own result is passed through.
  constexpr char kSignature[] = "result_t vul::gui::TaskListModel::OnEvent(const vul::Event&)";
  try {
    OXA_TRACE_INFO(GetTracer(), kSignature << vul::types::ToString(event.type));
    const auto it = HandlerTable().find(static_cast<int>(event.type));
    if (it == HandlerTable().end()) {
      OXA_TRACE_ERROR(GetTracer(), kSignature << ": unexpected event type " << static_cast<int>(event.type));
      return 1;
    }
    return (this->*(it->second))(event);
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), kSignature << e.what());
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), kSignature << ": unspecified error");
  }
  return 1;
}

namespace {

// The event's task type; none when it has no TaskType text.
std::optional<oxa::types::string16_t> EventTaskType(const vul::Event& event) {
  // A failed read and a value that is not a UTF-16 text are treated alike, so callers need to test
  // only one case.
  oxa::types::variant_t data;
  const result_t found = event.GetAdditionalData(AdditionalName::TaskType, data);
  const auto* type = data.get_if<oxa::types::string16_t>();
  if (OXA_FAILED(found) || !type) return std::nullopt;
  return *type;
}

}  // namespace

bool TaskListModel::IsTaskByType(const vul::Event& event) const {
  OXA_TRACE_INFO(GetTracer(), "IsTaskByType");
  const std::optional<oxa::types::string16_t> type = EventTaskType(event);
  if (!type) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), oxa::errUnspecified,
                            "event.GetAdditionalData( types::AdditionalName::TaskType, data)",
                            "there is no field TaskType");
    // Without a type the event is taken as meant for this page: handling one too many is preferred
    // to missing a change to a listed task.
    return true;
  }
  OXA_TRACE_INFO(GetTracer(), "taskType=" << oxa::text::Utf16ToUtf8(*type));
  return m_scanTasksMode.load() ? IsScanTaskType(*type) : IsUpdateTaskType(*type);
}

void TaskListModel::SetPending() {
  std::lock_guard<std::mutex> lock(m_pendingMutex);
  // 0 is reserved for "nothing pending", so a clock that reads 0 is stored as 1. The tick only
  // tests for 0 and does not compare the time.
  m_pendingSince = std::max<std::int64_t>(1, m_clock());
}

// The slow part, reading the task and building its row, is done here on the events thread, so the
// tick only has to insert a finished row.
result_t TaskListModel::OnTaskCreated(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::TaskListModel::OnTaskCreated(const vul::Event&)");
  if (!IsTaskByType(event)) {
    OXA_TRACE_INFO(GetTracer(), "scanTasksMode = " << m_scanTasksMode.load());
    return oxa::sOk;
  }
  std::uint64_t idToAdd = 0;
  if (!ReadField(event, AdditionalName::TaskId, kTaskIdData, kNoTaskId, idToAdd)) return oxa::errUnspecified;
  vul::gui::TaskInfo taskInfo;
  const result_t read = ReadTask(idToAdd, taskInfo);
  if (read != oxa::sOk) return read;
  OneTaskInfo row = ToOneTaskInfo(taskInfo);
  {
    std::lock_guard<std::mutex> lock(m_addMutex);
    m_taskListToAdd.push_back(std::move(row));
  }
  // Set after the row is queued. The other way round, a tick in between could clear the mark, find
  // the queue empty and leave the row waiting for some later event.
  SetPending();
  return oxa::sOk;
}

// Queues just the id. Whether the row goes or is read again is decided on the GUI thread, where
// the row can be looked at.
result_t TaskListModel::OnTaskDeleted(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::TaskListModel::OnTaskDeleted(const vul::Event&)");
  if (!IsTaskByType(event)) {
    OXA_TRACE_INFO(GetTracer(), "scanTasksMode = " << m_scanTasksMode.load());
    return oxa::sOk;
  }
  std::uint64_t id = 0;
  if (!ReadField(event, AdditionalName::TaskId, kTaskIdData, kNoTaskId, id)) return oxa::errUnspecified;
  {
    std::lock_guard<std::mutex> lock(m_deleteMutex);
    m_taskListToDelete.push_back(id);
  }
  SetPending();
  return oxa::sOk;
}

result_t TaskListModel::OnTaskStateChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::TaskListModel::OnTaskStateChanged(const vul::Event&)");
  std::uint64_t idToChange = 0;
  std::uint64_t state = 0;
  if (!ReadField(event, AdditionalName::TaskId, "event.GetAdditionalData( types::AdditionalName::TaskId, taskIdData)",
                 kNoTaskId, idToChange) ||
      !ReadField(event, AdditionalName::TaskState,
                 "event.GetAdditionalData( types::AdditionalName::TaskState, stateData)", "there is no field TaskState",
                 state))
    return oxa::errUnspecified;
  // Checked after both fields were read, so an event lacking one of them is reported as an error
  // even when its task belongs to the other page.
  if (!IsTaskByType(event)) {
    OXA_TRACE_INFO(GetTracer(), "scanTasksMode = " << m_scanTasksMode.load());
    // The rollback has no row, but its run decides whether the update page's rollback link
    // works: the next tick reads that again, rather than the reload a minute later.
    if (!m_scanTasksMode.load() && EventTaskType(event) == oxa::types::string16_t(vul::task_types::Rollback))
      SetPending();
    return oxa::sOk;
  }
  vul::gui::TaskInfo taskInfo;
  const result_t read = ReadTask(idToChange, taskInfo);
  if (read != oxa::sOk) return read;
  OneTaskInfo row = ToOneTaskInfo(taskInfo);
  // The progress is set from the state in the event, while the rest of the row comes from the
  // service's answer just now. The carriesProgress mark keeps the drain from putting the shown
  // value, say 97, back over the 100.
  if (state == vul::core::TaskStateStopped) {
    row.showFullInfo = true;
    row.progressValue = 100;
    row.carriesProgress = true;
  } else if (state == vul::core::TaskStateStopping) {
    row.progressValue = 100;
    row.carriesProgress = true;
  }
  {
    std::lock_guard<std::mutex> lock(m_changeMutex);
    // One queue per task id keeps the changes of a task in the order of their events.
    // ChangeExistingTaskInfo takes the front one on each drain.
    m_tasksToChange[idToChange].push_back(std::move(row));
  }
  SetPending();
  return oxa::sOk;
}

result_t TaskListModel::OnTaskProgressChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::TaskListModel::OnTaskProgressChanged(const vul::Event&)");
  const bool scan = m_scanTasksMode.load();
  const bool ods = event.type == EventName::ODSProgressChanged;
  // The scan page follows only the scan progress event and the update page only the update one; a
  // mismatch is a normal case and returns success.
  if (ods != scan) {
    OXA_TRACE_INFO(GetTracer(), "scanTasksMode = " << scan);
    return oxa::sOk;
  }
  std::uint64_t id = 0;
  if (!ReadField(event, AdditionalName::TaskId, kTaskIdData, kNoTaskId, id)) return oxa::errUnspecified;
  {
    // The lock covers just the lookup and is released before the service is asked, so the GUI
    // thread does not wait for that call. The row may be gone again by the time the signal
    // arrives, which ApplyTaskProgress checks.
    std::lock_guard<std::mutex> lock(m_rowsMutex);
    const int row = FindRow(id);
    if (!OXA_CHECK_TRACE(GetTracer(), row < static_cast<int>(m_taskList.size()) && row >= 0,
                         "Cannot find task " << id))
      return 1;
  }
  std::uint64_t progress = 0;
  const bool found = ods ? ReadField(event, AdditionalName::ODSProgress,
                                     "event.GetAdditionalData( types::AdditionalName::ODSProgress, data)",
                                     "there is no fieldODSProgress", progress)
                         : ReadField(event, AdditionalName::UpdateProgress,
                                     "event.GetAdditionalData( types::AdditionalName::UpdateProgress, data)",
                                     "there is no fieldUpdateProgress", progress);
  if (!found) return oxa::errUnspecified;
  OXA_TRACE_INFO(GetTracer(), "OnTaskProgressChanged" << " progress = " << progress);
  vul::gui::TaskInfo taskInfo;
  const result_t read = ReadTask(id, taskInfo);
  if (read != oxa::sOk) return read;
  OneTaskInfo row = ToOneTaskInfo(taskInfo);
  // Limited before the cast, because the field has 8 signed bits: 200 would otherwise turn into
  // -56 on common platforms instead of 100.
  row.progressValue = static_cast<std::int8_t>(std::min<std::uint64_t>(progress, 100));
  row.carriesProgress = true;
  emit taskProgressReady(id, row);
  return oxa::sOk;
}

result_t TaskListModel::OnAppSettingsChanged(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::TaskListModel::OnAppSettingsChanged(const vul::Event&)");
  return oxa::sOk;
}

// Called from the events thread as well as the GUI thread, so it uses the single-task read, which
// leaves the stored lists of the actions object alone. The temporary from Remote() lives until the
// call has returned.
result_t TaskListModel::ReadTask(std::uint64_t id, vul::gui::TaskInfo& task) const {
  const result_t read = m_taskListActions->GetTaskInfo(Remote().get(), vul::tools::ToString(id), task);
  if (read == oxa::sOk) return oxa::sOk;
  OXA_TRACE_FAILED_RESULT(GetTracer(), read,
                          "m_taskListActions->GetTaskInfo( NuloGuiApp::GetInstance()->GetRemoteServiceLocator(), "
                          "tools::ToString(id), taskInfo)",
                          "Cannot get info for task " << id);
  // Only sOk counts as an answer. A success code other than that would look like success to the
  // callers' callers, so it is replaced by an error.
  return OXA_FAILED(read) ? read : oxa::errUnspecified;
}

// ---- GUI thread: progress, the tick and its drains

int TaskListModel::FindRow(std::uint64_t id) const {
  // A linear search that returns the first match, or -1. The caller holds m_rowsMutex, and the
  // index is good only as long as it keeps the lock and neither inserts nor removes rows.
  for (std::size_t i = 0; i < m_taskList.size(); ++i)
    if (m_taskList[i].taskId == id) return static_cast<int>(i);
  return -1;
}

void TaskListModel::ReplaceRow(int row, OneTaskInfo info) {
  // Expects a valid index and the lock held by the caller. The row keeps its position, since the
  // new data belongs to the same task id.
  m_taskList[static_cast<std::size_t>(row)] = std::move(info);
  // The whole row changed, state and buttons included: every role.
  emit dataChanged(index(row), index(row));
}

void TaskListModel::ApplyTaskProgress(qulonglong taskId, vul::gui::TaskListModel::OneTaskInfo row) {
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  // Looked up again because a reload or a removal may have moved or dropped the row after the
  // signal was emitted. The row brings its own progress, so KeptProgress is not consulted.
  const int found = FindRow(taskId);
  if (found < 0) {
    OXA_TRACE_ERROR(GetTracer(), "Cannot find task " << taskId);
    return;
  }
  ReplaceRow(found, std::move(row));
}

void TaskListModel::updateTaskListInfo() {
  try {
    const std::int64_t now = m_clock();
    // The first tick always reloads. After that the comparison is strict: with a reload at second
    // 100, the one at 160 does not reload and the one at 161 does.
    if (!m_lastFullUpdate || now - *m_lastFullUpdate > kFullReloadSeconds) {
      SetTaskListInfo();
      // SetTaskListInfo handles its own failures, so a reload that failed also counts, and the
      // next attempt comes with the following full reload.
      m_lastFullUpdate = now;
      std::lock_guard<std::mutex> lock(m_pendingMutex);
      m_pendingSince = 0;
    }
    {
      std::lock_guard<std::mutex> lock(m_pendingMutex);
      if (m_pendingSince == 0) return;
      // Cleared before the queues are drained. An event that comes in during the drain sets the
      // mark again and is picked up by the next tick.
      m_pendingSince = 0;
    }
    // The order matters when one tick finds several events of a task. A task that was created,
    // changed and deleted within a second is inserted, updated and then removed; deleting first
    // would find no row, and the add would then list a task that is gone.
    AddToTaskList();
    ChangeExistingTaskInfo();
    DeleteFromTaskList();
    UpdateRollbackInfo();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

void TaskListModel::AddToTaskList() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::TaskListModel::AddToTaskList()");
  std::vector<OneTaskInfo> taken;
  {
    std::lock_guard<std::mutex> lock(m_addMutex);
    // The swap keeps the lock short, so a handler that wants to queue a row does not wait while
    // the views are updated.
    taken.swap(m_taskListToAdd);
  }
  if (taken.empty()) return;
  OXA_TRACE_VERBOSE(GetTracer(), "taskListToAdd.size = " << taken.size());
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  for (OneTaskInfo& row : taken) {
    // The reload skips these two; so does an add.
    if ((row.taskId & ~std::uint64_t{0x10}) == 3) continue;
    // A task that a full reload brought in meanwhile is replaced, not listed twice.
    const int existing = FindRow(row.taskId);
    if (existing >= 0) {
      ReplaceRow(existing, std::move(row));
      continue;
    }
    // Finds the place: temporary tasks come first with descending ids, then the others with
    // ascending ids. With 30, 20 (temporary), 1, 2, 5 in the list, a new temporary 25 goes to
    // position 1 and an ordinary 4 to position 4.
    std::size_t at = 0;
    if (row.taskInfo.isTemporary) {
      while (at < m_taskList.size() && m_taskList[at].taskInfo.isTemporary && m_taskList[at].taskId > row.taskId) ++at;
    } else {
      while (at < m_taskList.size() && (m_taskList[at].taskInfo.isTemporary || m_taskList[at].taskId < row.taskId))
        ++at;
    }
    const int position = static_cast<int>(at);
    // Views must hear of the position before the vector changes and get the end call right after
    // it; otherwise their own row indexes no longer fit the model.
    beginInsertRows(QModelIndex(), position, position);
    m_taskList.insert(m_taskList.begin() + position, std::move(row));
    endInsertRows();
  }
}

void TaskListModel::ChangeExistingTaskInfo() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::TaskListModel::ChangeExistingTaskInfo()");
  std::vector<OneTaskInfo> taken;
  {
    std::lock_guard<std::mutex> lock(m_changeMutex);
    if (m_tasksToChange.empty()) return;
    // Takes one change for each task and leaves the rest, so that quick steps are seen one after
    // another. If starting and started are both queued for a task, this tick shows the first and
    // the next tick the second.
    for (auto it = m_tasksToChange.begin(); it != m_tasksToChange.end();) {
      taken.push_back(std::move(it->second.front()));
      it->second.pop_front();
      it = it->second.empty() ? m_tasksToChange.erase(it) : std::next(it);
    }
    OXA_TRACE_VERBOSE(GetTracer(), "tasksToChange.size = " << taken.size());
    // Marks the remaining changes for the next tick, even if no new event comes. This takes
    // m_pendingMutex while m_changeMutex is held, so no code may lock the two in the opposite
    // order.
    if (!m_tasksToChange.empty()) SetPending();
  }
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  for (OneTaskInfo& row : taken) {
    const int found = FindRow(row.taskId);
    if (found < 0) {
      // A change for a task without a row is dropped, not turned into a new row; rows are created
      // by adds and reloads only.
      OXA_TRACE_ERROR(GetTracer(), "ChangeExistingTaskInfo" << " cannot find task " << row.taskId);
      continue;
    }
    // A change that says nothing of the progress keeps what the page shows, unless a new run begins.
    if (!row.carriesProgress) row.progressValue = KeptProgress(m_taskList[static_cast<std::size_t>(found)], row);
    ReplaceRow(found, std::move(row));
  }
}

void TaskListModel::DeleteFromTaskList() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::TaskListModel::DeleteFromTaskList()");
  std::vector<std::uint64_t> taken;
  {
    std::lock_guard<std::mutex> lock(m_deleteMutex);
    taken.swap(m_taskListToDelete);
  }
  if (taken.empty()) return;
  OXA_TRACE_VERBOSE(GetTracer(), "taskListToDelete.size = " << taken.size());
  std::lock_guard<std::mutex> lock(m_rowsMutex);
  for (std::uint64_t id : taken) {
    OXA_TRACE_INFO(GetTracer(), "Trying to process task " << id);
    const int found = FindRow(id);
    if (found < 0) {
      OXA_TRACE_ERROR(GetTracer(), "DeleteFromTaskList" << " cannot find task " << id);
      continue;
    }
    OXA_TRACE_INFO(GetTracer(), "Found " << id << ", row = " << found);
    // A finished custom scan stays on the page with its results, although its task is gone from
    // the service. Its row is read again here, and leaves through deleteTask or with the data that
    // the destructor deletes.
    if (IsCustomScan(m_taskList[static_cast<std::size_t>(found)].taskInfo)) {
      OXA_TRACE_INFO(GetTracer(), "Task is temporary, reload task " << id << " information");
      try {
        vul::gui::TaskInfo taskInfo;
        // If the task cannot be read, the old row stays as it was. The inner handler lets the loop
        // go on with the other ids.
        if (ReadTask(id, taskInfo) == oxa::sOk) ReplaceRow(found, ToOneTaskInfo(taskInfo));
      } catch (...) {
        OXA_TRACE_ERROR(GetTracer(), "Cannot get info for task " << id);
      }
      continue;
    }
    OXA_TRACE_INFO(GetTracer(), "Deleting task " << id << " from model");
    beginRemoveRows(QModelIndex(), found, found);
    m_taskList.erase(m_taskList.begin() + found);
    endRemoveRows();
  }
}

}  // namespace vul::gui
