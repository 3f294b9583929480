#include "gui/protection_info/protection_state_model.h"

#include <ctime>
#include <string>

#include <QMetaEnum>

#include "gui/backup_manager/backup_actions.h"
#include "gui/common/policy_queries.h"
#include "gui/gui_tools.h"
#include "gui/nulo_gui_app.h"
#include "gui/protection_info/protection_state_info.h"
#include "gui/task_manager/task_info.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/object.h"
#include "oxa/trace.h"
#include "vul_utils/app_info.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

namespace {

constexpr int kTimerIntervalMs = 1000;
// Without events the rows are read again once more than this has passed.
constexpr std::chrono::nanoseconds kRefreshInterval{30999999999LL};
constexpr char kOasTaskId[] = "1";
constexpr char kFullScanTaskId[] = "2";
constexpr char16_t kOasTaskName[] = u"File_Threat_Protection";
constexpr char16_t kFullScanTaskName[] = u"Scan_My_Computer";
constexpr char16_t kUpdateTaskName[] = u"Update";
// Backup storage filled to more than this (per cent) is almost full.
constexpr std::uint32_t kStorageAlmostFullPercent = 80;

std::chrono::steady_clock::time_point SteadyNow() { return std::chrono::steady_clock::now(); }

// The title and description ids of a state (databases, pending installation).
struct IssueTexts {
  const char* title;
  const char* description;
};

// The databases issue of a databases state: 0 not loaded, 2 out of date, 3 totally out of date;
// nothing for the other states.
const IssueTexts* DatabasesTexts(std::uint32_t state) {
  static const IssueTexts notLoaded{QT_TRID_NOOP("protectionCenter-Databases are not loaded"),
                                    QT_TRID_NOOP("protectionCenter-Databases are not loaded description")};
  static const IssueTexts outOfDate{QT_TRID_NOOP("protectionCenter-Databases are out of date"),
                                    QT_TRID_NOOP("protectionCenter-Databases are out of date description")};
  static const IssueTexts totally{QT_TRID_NOOP("protectionCenter-Databases are totally out of date"),
                                  QT_TRID_NOOP("protectionCenter-Databases are totally out of date description")};
  switch (state) {
    case 0:
      return &notLoaded;
    case 2:
      return &outOfDate;
    case 3:
      return &totally;
    default:
      return nullptr;
  }
}

// A text translated at its first use and kept for the life of the process.
struct KeptText {
  const QString title;
  const QString description;
  explicit KeptText(const IssueTexts& ids) : title(qtTrId(ids.title)), description(qtTrId(ids.description)) {}
};

// The pending-installation issue of an update installation state: 2 a patch, 3 and 4 a restart,
// 5 a restart of the application; nothing for the other states.
const KeptText* InstallTexts(std::int32_t state) {
  static const KeptText patch({QT_TRID_NOOP("protectionCenter-Patch is ready to install"),
                               QT_TRID_NOOP("protectionCenter-Patch is ready to install description")});
  static const KeptText restart({QT_TRID_NOOP("protectionCenter-Restart is required"),
                                 QT_TRID_NOOP("protectionCenter-Restart is required description")});
  static const KeptText application({QT_TRID_NOOP("protectionCenter-Application restart is required"),
                                     QT_TRID_NOOP("protectionCenter-Application restart is required description")});
  switch (state) {
    case 2:
      return &patch;
    case 3:
    case 4:
      return &restart;
    case 5:
      return &application;
    default:
      return nullptr;
  }
}

const KeptText& ProtectionTexts() {
  static const KeptText texts({QT_TRID_NOOP("protectionCenter-Protection is disabled"),
                               QT_TRID_NOOP("protectionCenter-Protection is disabled description")});
  return texts;
}

const KeptText& FullScanTexts() {
  static const KeptText texts({QT_TRID_NOOP("protectionCenter-Full scan was never started"),
                               QT_TRID_NOOP("protectionCenter-Full scan was never started description")});
  return texts;
}

const KeptText& StorageTexts() {
  static const KeptText texts({QT_TRID_NOOP("protectionCenter-Storage size limit almost reached"),
                               QT_TRID_NOOP("protectionCenter-Storage size limit description")});
  return texts;
}

const QString& RunningText() {
  static const QString text = qtTrId("taskSummary-Running, started one");
  return text;
}

// A task by its decimal id through a short-lived task-manager client.
result_t ReadTask(oxa::IServiceLocator* localSl, oxa::IServiceLocator* remoteSl, const char* id,
                  vul::gui::TaskInfo& task) {
  OnDemandTaskListActions actions(localSl);
  return actions.GetTaskInfo(remoteSl, id, task);
}

void TraceAccessDenied(int line, const char* what) {
  OXA_TRACE_IMPORTANT(GetTracer(), __FILE__ << ":" << line << ", current user doesn't have an access to " << what);
}

// A task read that failed otherwise than by the user not seeing the task: its issue stays.
void TraceTaskReadFailed(int line, result_t result, const char* id) {
  OXA_TRACE(
      GetTracer(), oxa::traceLevelError,
      oxa::detail::MakeCheckHeader(__FILE__, line, "GetTaskInfo(remoteSl, taskId, taskInfo)", "OXA_SUCCEEDED(_result)")
          << "result = " << oxa::detail::MakeResultFormatter(result) << "Failed to get task info #" << id
          << ", its issue is kept");
}

}  // namespace

const std::map<int, ProtectionStateModel::Handler>& ProtectionStateModel::HandlerTable() {
  static const std::map<int, Handler> table = [] {
    using Type = vul::types::EventName;
    std::map<int, Handler> t;
    t[Type::TaskStateChanged] = &ProtectionStateModel::OnTaskStateChanged;
    for (Type::Type type :
         {Type::ObjectRemovedFromBackup, Type::ObjectRestoredFromBackup, Type::ObjectSavedToBackup, Type::BasesApplied,
          Type::BasesAreTotallyOutOfDate, Type::BasesAreOutOfDate, Type::BasesCorrupted, Type::PatchDownloaded,
          Type::PatchInstalled, Type::ProductModuleInstalled})
      t[type] = &ProtectionStateModel::OnAppSettingsChanged;
    return t;
  }();
  return table;
}

ProtectionStateModel::ProtectionStateModel(QObject* parent) : ProtectionStateModel(&SteadyNow, parent) {}

ProtectionStateModel::ProtectionStateModel(SteadyClock clock, QObject* parent)
    : QAbstractListModel(parent), m_clock(clock), m_lastRefresh(clock()) {
  HandlerTable();
  try {
    m_localSl = NuloGuiApp::GetInstance()->GetServiceLocator();
    m_provider = std::make_shared<ProtectionStateInfoProvider>(m_localSl);
    Subscribe();
    SetProtectionStateInfo();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
  // The timer runs whatever happened above: a model that could neither subscribe nor read the
  // service at first comes right by the 31 s rule instead of saying "no issues" for good.
  m_timer = new QTimer(this);
  m_timer->setSingleShot(false);
  connect(m_timer, &QTimer::timeout, this, &ProtectionStateModel::UpdateProtectionStateInfo);
  m_timer->start(kTimerIntervalMs);
}

ProtectionStateModel::~ProtectionStateModel() {
  OXA_TRACE_IMPORTANT(GetTracer(), "~ProtectionStateModel");
  if (m_timer) m_timer->stop();
  // After this no handler runs.
  Unsubscribe();
  m_provider.reset();
}

void ProtectionStateModel::Subscribe() {
  oxa::objptr_t<EventsProcessor> processor;
  if (OXA_FAILED(oxa::CreateInstance<EventsProcessor>(m_localSl, processor)) || !processor) {
    OXA_TRACE_ERROR(GetTracer(),
                    "ProtectionStateModel"
                    "Cannot create EventsProcessor instance");
    return;
  }
  m_eventsProcessor = processor;

  vul::EventFilter filter;
  for (const auto& entry : HandlerTable()) filter.AddEventType(static_cast<vul::types::EventName::Type>(entry.first));
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
  m_eventsProcessor->Subscribe(remoteSl.get(), oxa::types::string16_t(u"ProtectionStateModel"), filter,
                               [this](const vul::Event& event) { return OnEvent(event); });
}

void ProtectionStateModel::Unsubscribe() { EndSubscription(m_eventsProcessor); }

// ---- events (the subscription's thread)

result_t ProtectionStateModel::OnEvent(const vul::Event& event) {
  constexpr char kSignature[] = "result_t vul::gui::ProtectionStateModel::OnEvent(const vul::Event&)";
  try {
    OXA_TRACE_INFO(GetTracer(), kSignature << " " << vul::types::ToString(event.type));
    const auto& table = HandlerTable();
    const auto it = table.find(static_cast<int>(event.type));
    if (it == table.end())
      OXA_THROW_RESULT(oxa::errUnspecified, "Unexpected event type " << static_cast<int>(event.type));
    return (this->*(it->second))(event);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), kSignature);
    return oxa::sFalse;
  }
}

void ProtectionStateModel::MarkChanged() {
  std::lock_guard<std::mutex> lock(m_markLock);
  m_changeMark = static_cast<std::int64_t>(std::time(nullptr));
}

result_t ProtectionStateModel::OnAppSettingsChanged(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::ProtectionStateModel::OnAppSettingsChanged(const vul::Event&)");
  MarkChanged();
  return oxa::sOk;
}

result_t ProtectionStateModel::OnTaskStateChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::ProtectionStateModel::OnTaskStateChanged(const vul::Event&)");
  oxa::types::variant_t data;
  const result_t read = event.GetAdditionalData(vul::types::AdditionalName::TaskName, data);
  const oxa::types::string16_t* name = OXA_SUCCEEDED(read) ? data.get_if<oxa::types::string16_t>() : nullptr;
  if (!name) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              oxa::detail::MakeCheckHeader(__FILE__, __LINE__,
                                           "event.GetAdditionalData( types::AdditionalName::TaskName, data)",
                                           "OXA_SUCCEEDED(_result)")
                  << "result = " << oxa::detail::MakeResultFormatter(oxa::errUnspecified)
                  << "there is no field TaskName");
    return oxa::errUnspecified;
  }
  if (*name == kOasTaskName || *name == kFullScanTaskName || *name == kUpdateTaskName) {
    MarkChanged();
  } else {
    OXA_TRACE_VERBOSE(GetTracer(), "Do nothing if state of " << *name << " was changed");
  }
  return oxa::sOk;
}

// ---- refresh (the GUI thread)

void ProtectionStateModel::UpdateProtectionStateInfo() {
  try {
    std::lock_guard<std::mutex> lock(m_markLock);
    if (m_clock() - m_lastRefresh <= kRefreshInterval && m_changeMark == 0) return;
    // Whatever the refresh gives, the next one waits for a mark or the 31 s rule.
    m_changeMark = 0;
    m_lastRefresh = m_clock();
    SetProtectionStateInfo();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

void ProtectionStateModel::SetProtectionStateInfo() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::ProtectionStateModel::SetProtectionStateInfo()");
  std::lock_guard<std::mutex> lock(m_refreshLock);
  // Without a connection this throws and every row stays.
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();

  // A source that cannot be read keeps the issues it decided before. Until it has been read once
  // there is nothing to keep: its issues follow from the defaults (file threat protection off,
  // databases not loaded, no full scan, the update task not running), as for a host that has not
  // told its state, rather than an empty list that would say all is well.
  vul::AppInfo appInfo;
  const bool appInfoRead = OXA_SUCCEEDED(m_provider->GetAppInfo(remoteSl.get(), appInfo));
  if (appInfoRead) {
    m_appInfoRead = true;
  } else if (!m_appInfoRead) {
    OXA_TRACE_ERROR(GetTracer(), "No application information yet: its issues follow from the defaults");
    appInfo = vul::AppInfo();
  }
  // The update task as far as it is known: a task the user may not see reads as its defaults
  // (state Unknown), a failed read leaves it unknown once it was known.
  std::optional<vul::gui::TaskInfo> updateTask;
  {
    vul::gui::TaskInfo task;
    const result_t read = m_provider->GetTaskState(remoteSl.get(), ProtectionStateInfoProvider::kUpdateTaskId, task);
    if (OXA_SUCCEEDED(read)) {
      updateTask = task;
      m_updateTaskRead = true;
    } else if (read == oxa::errAccessDenied || !m_updateTaskRead) {
      updateTask = vul::gui::TaskInfo();
    }
  }

  // Each step decides its own issues; one that throws leaves them and the next goes on.
  if (appInfoRead || !m_appInfoRead) {
    try {
      UpdateProtectionIssue(remoteSl.get(), appInfo);
    } catch (...) {
      oxa::TraceCurrentException(GetTracer(), "UpdateProtectionIssue");
    }
    try {
      UpdateAppInfoIssues(remoteSl.get(), &appInfo, updateTask);
    } catch (...) {
      oxa::TraceCurrentException(GetTracer(), "UpdateAppInfoIssues");
    }
  } else {
    OXA_TRACE_ERROR(GetTracer(),
                    "No application information: the databases, protection, scan and installation "
                    "issues are kept");
  }
  try {
    UpdateBackupInfo(remoteSl.get());
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "UpdateBackupInfo");
  }
}

void ProtectionStateModel::UpdateProtectionIssue(oxa::IServiceLocator* remoteSl, const vul::AppInfo& appInfo) {
  if (appInfo.isOASEnabled()) {
    RemoveIssue(ActionEnableComponent);
    return;
  }
  vul::gui::TaskInfo oasTask;
  const result_t read = ReadTask(m_localSl, remoteSl, kOasTaskId, oasTask);
  if (read == oxa::errAccessDenied) {
    TraceAccessDenied(__LINE__, "OAS task info, show from appInfo");
  } else if (OXA_FAILED(read)) {
    TraceTaskReadFailed(__LINE__, read, kOasTaskId);
    return;
  }
  const KeptText& texts = ProtectionTexts();
  AddOrUpdateIssue({texts.title, texts.description, ActionEnableComponent, QString::fromUtf16(kOasTaskName),
                    oasTask.canBeStarted && appInfo.GetDatabasesState() != 0});
}

void ProtectionStateModel::UpdateAppInfoIssues(oxa::IServiceLocator* remoteSl, const vul::AppInfo* appInfo,
                                               const std::optional<vul::gui::TaskInfo>& updateTask) {
  OXA_TRACE_IMPORTANT(GetTracer(), "Read app info, appInfo.lastMyCompScanTime = "
                                       << static_cast<long long>(appInfo->lastMyCompScanTime)
                                       << " appInfo.isOASEnabled = " << appInfo->isOASEnabled());
  const bool taskRight = TaskRight();
  const std::uint32_t basesState = appInfo->GetDatabasesState();

  // Issues 1 and 2: the databases, with the update to start or the running one to stop.
  if (const IssueTexts* bases = DatabasesTexts(basesState)) {
    if (!updateTask) {
      OXA_TRACE_ERROR(GetTracer(), "No update task state: the databases issue is kept");
    } else {
      const bool running =
          updateTask->state == vul::core::TaskStateStarting || updateTask->state == vul::core::TaskStateStarted;
      OneIssueInfo issue{qtTrId(bases->title), qtTrId(bases->description), ActionStartUpdate,
                         QString::fromUtf16(kUpdateTaskName), taskRight};
      if (running) {
        issue.id = ActionStopUpdate;
        // The start is in seconds since 1970, the description takes the framework's ticks.
        issue.issueDescription = vul::tools::GetLastRunTimeDescription(
            RunningText(), oxa::datetime::FromPosixTime(updateTask->lastStartTime, 0));
      }
      AddOrUpdateIssue(issue);
      RemoveIssue(running ? ActionStartUpdate : ActionStopUpdate);
    }
  } else {
    RemoveIssue(ActionStartUpdate);
    RemoveIssue(ActionStopUpdate);
  }

  // Issue 4: the full scan that never ran, unless the user may not see it, or it is starting or
  // running now (it is not offered to start a second time; it goes the moment the scan starts).
  vul::gui::TaskInfo scanTask;
  const result_t scanRead = ReadTask(m_localSl, remoteSl, kFullScanTaskId, scanTask);
  if (scanRead == oxa::errAccessDenied) {
    TraceAccessDenied(__LINE__, "ODS task info, skip the issue");
    RemoveIssue(ActionStartScan);
  } else if (appInfo->lastMyCompScanTime != 0) {
    RemoveIssue(ActionStartScan);
  } else if (OXA_FAILED(scanRead)) {
    TraceTaskReadFailed(__LINE__, scanRead, kFullScanTaskId);
  } else if (scanTask.state == vul::core::TaskStateStarting || scanTask.state == vul::core::TaskStateStarted) {
    RemoveIssue(ActionStartScan);
  } else {
    const KeptText& texts = FullScanTexts();
    AddOrUpdateIssue({texts.title, texts.description, ActionStartScan, QString::fromUtf16(kFullScanTaskName),
                      taskRight && basesState != 0});
  }

  // Issue 7: a patch or a restart pending.
  if (const KeptText* install = InstallTexts(appInfo->updateInstallState))
    AddOrUpdateIssue({install->title, install->description, ActionNone, QString(), true});
  else
    RemoveIssue(ActionNone);
}

void ProtectionStateModel::UpdateBackupInfo(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::ProtectionStateModel::UpdateBackupInfo()");
  // The fill itself rather than IsBackupAlmostFull, which reads a failure as "not full": a storage
  // that cannot be read keeps its issue.
  BackupActions actions(m_localSl);
  std::uint32_t percentage = 0;
  const result_t read = actions.GetBackupFillPercentage(remoteSl, percentage);
  if (read != oxa::sOk) {
    OXA_TRACE_ERROR(GetTracer(), "Cannot get the backup storage fill: the storage issue is kept");
    return;
  }
  if (percentage > kStorageAlmostFullPercent) {
    const KeptText& texts = StorageTexts();
    AddOrUpdateIssue({texts.title, texts.description, ActionStorageLink, QString(), true});
  } else {
    RemoveIssue(ActionStorageLink);
  }
}

bool ProtectionStateModel::TaskRight() {
  // A failed answer leaves the flags of the last one (none at first: not allowed).
  policy::IsUserManageTasksAllowed(m_allowUserManageLocalTasks, m_allowUserManageGroupTasks);
  try {
    m_taskRight = m_allowUserManageLocalTasks || !policy::IsUnderPolicy();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot get the policy, the task right is kept: ");
  }
  return m_taskRight;
}

// ---- rows

void ProtectionStateModel::AddOrUpdateIssue(const OneIssueInfo& issue) {
  const auto found = m_issues.find(issue.id);
  if (found != m_issues.end()) {
    if (found->second == issue) return;
    found->second = issue;
    const int row = static_cast<int>(std::distance(m_issues.begin(), found));
    emit dataChanged(index(row), index(row));
    return;
  }
  const int row = static_cast<int>(std::distance(m_issues.begin(), m_issues.lower_bound(issue.id)));
  beginInsertRows(QModelIndex(), row, row);
  m_issues.emplace(issue.id, issue);
  endInsertRows();
}

void ProtectionStateModel::RemoveIssue(std::int32_t id) {
  const auto found = m_issues.find(id);
  if (found == m_issues.end()) return;
  const int row = static_cast<int>(std::distance(m_issues.begin(), found));
  beginRemoveRows(QModelIndex(), row, row);
  m_issues.erase(found);
  endRemoveRows();
}

int ProtectionStateModel::rowCount(const QModelIndex& parent) const {
  // A list: only the invisible root has rows.
  const int count = parent.isValid() ? 0 : static_cast<int>(m_issues.size());
  OXA_TRACE_VERBOSE(GetTracer(), "rowCount " << count);
  return count;
}

QVariant ProtectionStateModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
  return GetInfoByRole(index.row(), role);
}

QVariant ProtectionStateModel::GetInfoByRole(int row, int role) const {
  OXA_TRACE_VERBOSE(GetTracer(), "GetInfoByRole " << role);
  if (row < 0 || row >= static_cast<int>(m_issues.size())) return QVariant();
  const OneIssueInfo& issue = std::next(m_issues.begin(), row)->second;
  switch (role) {
    case issueId:
      return issue.id;
    case issueTitle:
      return issue.issueTitle;
    case issueDescription:
      return issue.issueDescription;
    case actionsType:
      return static_cast<int>(issue.id);
    case taskName:
      return issue.taskName;
    case available:
      return issue.available;
    default:
      OXA_TRACE_ERROR(GetTracer(),
                      "GetInfoByRole"
                      "map::at");
      return QVariant();
  }
}

QHash<int, QByteArray> ProtectionStateModel::roleNames() const {
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> table;
    const QMetaEnum roles = QMetaEnum::fromType<IssuesRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) table.insert(roles.value(i), roles.key(i));
    return table;
  }();
  return names;
}

// ---- actions

bool ProtectionStateModel::startTask(QString taskName) {
  return RunTaskCommand("startTask", &OnDemandTaskListActions::StartTask, "cannot start task: ", taskName);
}

bool ProtectionStateModel::stopTask(QString taskName) {
  return RunTaskCommand("stopTask", &OnDemandTaskListActions::StopTask, "cannot stop task: ", taskName);
}

bool ProtectionStateModel::RunTaskCommand(const char* name, TaskCommand command, const char* failure,
                                          const QString& taskName) {
  OXA_TRACE_INFO(GetTracer(), name << " " << taskName.toStdString());
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    OnDemandTaskListActions actions(m_localSl);
    OXA_CHECK_RESULT_THROW((actions.*command)(remoteSl.get(), taskName.toStdString()), "");
    return true;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), failure);
    return false;
  }
}

}  // namespace vul::gui
