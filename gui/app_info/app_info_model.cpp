/*
 * Keeps the main window's protection status in step with the service. Service events arrive on the
 * events thread and, for the most part, only store a time mark in an atomic; a one-second timer on
 * the GUI thread tests that mark, the task policy and the age of the last recompute, and then
 * rereads everything in one pass. The pass collects contributions in m_dangerInfo, turns them into
 * a level and a summary, and publishes through setters that signal on change. An exception during
 * the pass ends in ShowReadFailure, so the window never presents a half-finished level as current.
 */
#include "gui/app_info/app_info_model.h"

#include <algorithm>
#include <ctime>

#include "gui/backup_manager/backup_actions.h"
#include "gui/common/policy_queries.h"
#include "gui/gui_tools.h"
#include "gui/nulo_gui_app.h"
#include "gui/task_manager/task_info.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/datetime.h"
#include "oxa/exception.h"
#include "oxa/object.h"
#include "oxa/trace.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_utils/app_info.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

namespace {

constexpr int kRecomputeIntervalSeconds = 60;
constexpr int kTimerIntervalMs = 1000;
// Task ids are kept as decimal text because ReadTask takes them that way; OnTaskStateChanged
// converts the numeric id of an event to the same form.
constexpr char kFullScanTaskId[] = "2";
constexpr char kUpdateTaskId[] = "6";
// Statistics are looked up by task name, not by id, so this has to be the name of the same task as
// kFullScanTaskId.
constexpr char16_t kFullScanTaskName[] = u"Scan_My_Computer";

std::int64_t WallClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Translated at the first use and kept for the life of the process.
const QString& UnknownText() {
  static const QString text = qtTrId("appInfo-unknown");
  return text;
}

// The two placeholder lines stand until a read supplies real times, and they stay on the page if
// the very first read fails.
QString LastScanUnknown() { return qtTrId("appInfo-Last scan one").arg(UnknownText()); }
QString LastUpdateUnknown() { return qtTrId("appInfo-Last update one").arg(UnknownText()); }


// A task by its decimal id through a short-lived task-manager client.
result_t ReadTask(oxa::IServiceLocator* remoteSl, const char* id, vul::gui::TaskInfo& task) {
  // The client is built on the local locator while the request goes to the remote one. The result
  // is handed back unjudged, because callers treat errAccessDenied as a normal answer and other
  // failures as errors.
  OnDemandTaskListActions actions(NuloGuiApp::GetInstance()->GetServiceLocator());
  return actions.GetTaskInfo(remoteSl, id, task);
}

}  // namespace

void AppInfoModel::DangerInfo::Reset() {
  level = OK;
  // The counters are zeroed in place, so all three levels keep an entry in the map.
  issues[OK] = 0;
  issues[Warning] = 0;
  issues[Critical] = 0;
}

void AppInfoModel::DangerInfo::Add(DangerLevel newLevel) {
  // The highest level wins whatever the order of the calls, while each contribution is still
  // counted at its own level. Add(Critical) followed by Add(Warning) leaves level at Critical with
  // one issue in each of the two counters. Add(OK) cannot raise the level, but it does count as an
  // issue, which Summary shows as a recommendation.
  const DangerLevel result = static_cast<int>(newLevel) > static_cast<int>(level) ? newLevel : level;
  OXA_TRACE_INFO(GetTracer(), "DangerLevel Add(" << static_cast<int>(newLevel) << "), current = "
                                                 << static_cast<int>(level) << ", result = " << static_cast<int>(result));
  ++issues[newLevel];
  level = result;
}

// This table is both the dispatch map for OnEvent and the source of the subscription filter, so a
// type added here is subscribed to and handled at once. The eventFilter test compares the complete
// list of types and has to change with it.
const std::map<int, AppInfoModel::Handler>& AppInfoModel::HandlerTable() {
  static const std::map<int, Handler> table = [] {
    using Type = vul::types::EventName;
    std::map<int, Handler> t;
    t[Type::TaskStateChanged] = &AppInfoModel::OnTaskStateChanged;
    // Everything else that can change what the main window shows marks the model.
    for (Type::Type type :
         {Type::TaskCreated, Type::TaskDeleted, Type::ThreatDetected, Type::ObjectRemovedFromBackup,
          Type::ObjectRestoredFromBackup, Type::ObjectSavedToBackup, Type::OtherObjectDetected,
          Type::ApplicationSettingsChanged, Type::BasesApplied, Type::BasesAreTotallyOutOfDate,
          Type::BasesAreOutOfDate, Type::BasesCorrupted, Type::IllegalUpdate, Type::BackupSizeLimitReached,
          Type::BackupObjectRemovedSoon, Type::SystemIntegrityIssue, Type::SystemIntegrityOk, Type::BaselineBuilt,
          Type::SystemIntegrityMonitorAlarmOverflow, Type::ObjectIntegrityCannotBeChecked,
          Type::IntegrityMonitorError, Type::EncryptionDetected, Type::HostBlocked, Type::HostNotBlocked,
          Type::HostUnblocked, Type::NetworkActivityAllowed, Type::NetworkActivityBlocked, Type::PatchDownloaded,
          Type::PatchInstalled, Type::ProductModuleInstalled})
      t[type] = &AppInfoModel::OnAppSettingsChanged;
    return t;
  }();
  return table;
}

AppInfoModel::AppInfoModel(QObject* parent) : AppInfoModel(&WallClock, parent) {}

AppInfoModel::AppInfoModel(Clock clock, QObject* parent) : QObject(parent), m_clock(clock) {
  OXA_TRACE_VERBOSE(GetTracer(), "vul::gui::AppInfoModel::AppInfoModel(QObject*)" << "()");
  // Builds the table before Subscribe can bring in events that look it up from another thread.
  HandlerTable();
  // The level crosses queued connections and signal spies by its full name.
  static const int levelType = qRegisterMetaType<DangerLevel>("vul::gui::AppInfoModel::DangerLevel");
  Q_UNUSED(levelType);
  try {
    // These texts are set before anything that may fail, so a model that cannot reach the service
    // still has lines to show. The withoutConnection test relies on exactly these values.
    SetInfoLastScanTime(LastScanUnknown());
    SetInfoLastUpdateTime(LastUpdateUnknown());
    SetInfoLastScanResult(qtTrId("taskResult-Nothing detected"));
    SetInfoDatabasesState(qtTrId("appInfo-AVBases are up to date"));

    CheckTaskPolicyChanged();
    // CheckTaskPolicyChanged sets a mark when the policy differs from the initial false values.
    // SetAppInfo below reads everything anyway, so the mark is dropped. This must stay ahead of
    // Subscribe, or it could wipe out the mark of a real event.
    m_lastUpdateTime.store(0);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &AppInfoModel::UpdateAppInfo);
    // The timer is running before Subscribe is tried, so if that throws, later ticks still repeat
    // the read.
    m_timer->start(kTimerIntervalMs);

    Subscribe();
    // Comes after Subscribe so that a change during this first read leaves a mark for the next
    // tick. m_lastRecomputeTime is still 0 here, which is why the first tick after construction
    // recomputes as well.
    SetAppInfo();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
    ShowReadFailure();
  }
}

AppInfoModel::~AppInfoModel() {
  OXA_TRACE_VERBOSE(GetTracer(), "vul::gui::AppInfoModel::~AppInfoModel()" << "()");
  // The timer is null if the constructor's try block threw before creating it. The object itself
  // belongs to this model as its QObject parent and needs no delete.
  if (m_timer) m_timer->stop();
  // After this no handler runs, so nothing but this thread touches the model any more.
  Unsubscribe();
  // No signal once destruction has begun: the page may be half gone.
  blockSignals(true);
}

void AppInfoModel::Subscribe() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::Subscribe()");
  oxa::IServiceLocator* localSl = NuloGuiApp::GetInstance()->GetServiceLocator();
  oxa::objptr_t<EventsProcessor> processor;
  if (OXA_FAILED(oxa::CreateInstance<EventsProcessor>(localSl, processor)) || !processor) {
    OXA_TRACE_ERROR(GetTracer(), "Subscribe" << "Cannot create EventsProcessor instance");
    // Without a processor the model still works, only more slowly: m_eventsProcessor stays null,
    // Unsubscribe does nothing, and refreshes come from policy changes and the 60-second rule.
    return;
  }
  // Stored before the subscription is made, so that Unsubscribe has something to end. The callback
  // below captures a bare this pointer, so the subscription must not outlive the model.
  m_eventsProcessor = processor;

  vul::EventFilter filter;
  for (const auto& entry : HandlerTable()) filter.AddEventType(static_cast<vul::types::EventName::Type>(entry.first));
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
  m_eventsProcessor->Subscribe(remoteSl.get(), oxa::types::string16_t(u"AppInfoModel"), filter,
                               [this](const vul::Event& event) { return OnEvent(event); });
}

void AppInfoModel::Unsubscribe() {
  if (!m_eventsProcessor) return;
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::Unsubscribe()");
  EndSubscription(m_eventsProcessor);
}

// Nothing may escape into the events thread, so any exception becomes a result code. A type that
// is not in the table, such as 99 in the tests, is thrown and caught here and comes back as a
// failure.
result_t AppInfoModel::OnEvent(const vul::Event& event) {
  try {
    OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::AppInfoModel::OnEvent(const vul::Event&)"
                                    << "(" << static_cast<int>(event.type) << ")");
    const auto& table = HandlerTable();
    const auto it = table.find(static_cast<int>(event.type));
    if (it == table.end()) OXA_THROW_RESULT(oxa::errUnspecified, "Unexpected event type " << static_cast<int>(event.type));
    return (this->*(it->second))(event);
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "");
  }
}

result_t AppInfoModel::OnAppSettingsChanged(const vul::Event&) {
  const std::int64_t mark = m_clock();
  // Only the atomic is touched on this thread; properties and their signals are left to the timer.
  // What counts is that the mark is not 0, so several events between two ticks lead to a single
  // recompute.
  m_lastUpdateTime.store(mark);
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::AppInfoModel::OnAppSettingsChanged(const vul::Event&)"
                                  << ", m_lastUpdateTime = " << static_cast<long long>(mark));
  return oxa::sOk;
}

// A temporary scan task is checked only for its start and leaves no mark; other readable tasks
// mark the model for a recompute. Exceptions are traced and absorbed, so an event without a task
// id still returns sOk, whereas a temporary scan's event without its previous state returns
// errUnspecified.
result_t AppInfoModel::OnTaskStateChanged(const vul::Event& event) {
  constexpr char kSignature[] = "result_t vul::gui::AppInfoModel::OnTaskStateChanged(const vul::Event&)";
  try {
    OXA_TRACE_INFO(GetTracer(), kSignature);
    std::uint64_t taskId = 0;
    if (!event.GetAdditionalNumber(vul::types::AdditionalName::TaskId, taskId))
      OXA_THROW_RESULT(oxa::errUnspecified, "There is no TaskId field in task event!");

    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    vul::gui::TaskInfo task;
    const std::string idText = vul::tools::ToString(taskId);
    const result_t read = ReadTask(remoteSl.get(), idText.c_str(), task);
    // A task the user may not see is no error, and its state change does not mark the model
    // either.
    if (read == oxa::errAccessDenied) {
      OXA_TRACE_IMPORTANT(GetTracer(), __FILE__ << ":" << __LINE__ << ", current user doesn't have an access to "
                                                << idText << " task info");
      return oxa::sOk;
    }
    OXA_CHECK_RESULT_THROW(read, "Error while taking task info");

    if (task.isTemporary && IsScanTaskType(task.taskType)) {
      std::uint64_t state = 0;
      if (!event.GetAdditionalNumber(vul::types::AdditionalName::TaskState, state))
        OXA_THROW_RESULT(oxa::errUnspecified, " There is no TaskState field in task event!");
      std::uint64_t previous = 0;
      if (!event.GetAdditionalNumber(vul::types::AdditionalName::PrevTaskState, previous)) {
        OXA_TRACE(GetTracer(), oxa::traceLevelError,
                  oxa::detail::MakeCheckHeader(__FILE__, __LINE__,
                                               "event.GetAdditionalData( types::AdditionalName::PrevTaskState, "
                                               "prevTaskState)",
                                               "OXA_SUCCEEDED(_result)")
                      << "result = " << oxa::detail::MakeResultFormatter(oxa::errUnspecified)
                      << " failed to get prev task state field");
        return oxa::errUnspecified;
      }
      OXA_TRACE_INFO(GetTracer(), "Got info about temporary task " << idText << ", current state: "
                                                                    << static_cast<unsigned long long>(state)
                                                                    << ", previous state: "
                                                                    << static_cast<unsigned long long>(previous));
      // Signals each start once, whether or not the Starting state was reported. In the tests
      // Starting is 0 and Started is 1: a change from 6 to 0 signals, the following 0 to 1 does
      // not, and a direct 6 to 1 does.
      if (state == vul::core::TaskStateStarting ||
          (state == vul::core::TaskStateStarted && previous != vul::core::TaskStateStarting))
        emit customScanStarted();
      return oxa::sOk;
    }

    const std::int64_t mark = m_clock();
    m_lastUpdateTime.store(mark);
    OXA_TRACE_INFO(GetTracer(), kSignature << ", m_lastUpdateTime = " << static_cast<long long>(mark));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
  return oxa::sOk;
}

void AppInfoModel::CheckTaskPolicyChanged() {
  constexpr char kSignature[] = "void vul::gui::AppInfoModel::CheckTaskPolicyChanged()";
  // Starting from the known flags means that an output the query leaves alone counts as unchanged.
  bool local = m_allowUserManageLocalTasks;
  bool group = m_allowUserManageGroupTasks;
  if (OXA_FAILED(policy::IsUserManageTasksAllowed(local, group))) {
    OXA_TRACE_INFO(GetTracer(), kSignature << " - cannot get info about task management policy");
    // A failed query is not taken for a change: the old flags stay and no mark is set.
    return;
  }
  OXA_TRACE_INFO(GetTracer(), kSignature << ", allowUserManageLocalTasks=" << local
                                         << ", allowUserManageGroupTasks=" << group);
  // The flags serve only to detect a change. UpdateAppInfo calls this before it loads the mark, so
  // a policy change is applied in the same tick.
  if (local != m_allowUserManageLocalTasks || group != m_allowUserManageGroupTasks) {
    m_allowUserManageLocalTasks = local;
    m_allowUserManageGroupTasks = group;
    m_lastUpdateTime.store(m_clock());
  }
}

void AppInfoModel::UpdateAppInfo() {
  try {
    CheckTaskPolicyChanged();
    const std::int64_t mark = m_lastUpdateTime.load();
    OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::UpdateAppInfo()"
                                    << ", last update time = " << static_cast<long long>(mark));
    const std::int64_t now = m_clock();
    // Without a mark, more than 60 seconds must have passed. After a recompute at 1000, the tick
    // at 1060 returns because 1000 <= 1000, and the tick at 1061 goes on.
    if (mark == 0 && now - kRecomputeIntervalSeconds <= m_lastRecomputeTime) return;
    // The mark is cleared before the service is read, not after. An event that arrives during the
    // read then sets it again and the next tick picks it up; clearing it afterwards would lose
    // that event.
    m_lastUpdateTime.store(0);
    // Noted before the outcome is known, so a failed read is not repeated every second but waits
    // for a mark or for the 60-second rule.
    m_lastRecomputeTime = now;
    SetAppInfo();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
  }
}

void AppInfoModel::SetAppInfo() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::SetAppInfo()");
  // The lock is held until the function returns, including the signals emitted by the setters and
  // by ShowReadFailure. The mutex is not recursive, so a directly connected slot must not lead
  // back into this function.
  std::lock_guard<std::mutex> lock(m_mutex);
  try {
    // Contributions add up within one pass only; without this the counts would grow with each
    // recompute.
    m_dangerInfo.Reset();
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    // This step publishes the scan, update and databases lines as it goes. If a later step throws,
    // those lines already show the new values while the level and summary turn to the failure
    // state.
    UpdateTasksInfo(remoteSl.get());
    UpdateBackupInfo(remoteSl.get());
    UpdateTaskAvailabilityInfo(remoteSl.get());

    const bool underPolicy = policy::IsUnderPolicy();
    // Under a central policy the host's state is the administrator's business: the status reads OK.
    if (underPolicy) m_dangerInfo.Reset();

    OXA_TRACE_INFO(GetTracer(), "CurrentDangerInfo" << ", level = " << static_cast<int>(m_dangerInfo.level)
                                                    << ", issues[OK] = " << m_dangerInfo.issues[OK]
                                                    << ", issues[Warning] = " << m_dangerInfo.issues[Warning]
                                                    << ", issues[Critical] = " << m_dangerInfo.issues[Critical]);
    // Has to follow the policy reset above, since the summary is built from the level and counts.
    // Under a policy the databases line and its error mark still show the real state; only the
    // level and the summary are reset.
    SetIssuesInfo(Summary());
    SetIsUnderPolicy(underPolicy);
    SetDangerLevel(m_dangerInfo.level);
    // Goes last, so that when the model turns ready the other properties already hold the values
    // of this pass.
    SetInfoIsReady(true);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "");
    ShowReadFailure();
  }
}

void AppInfoModel::ShowReadFailure() {
  // One story on every property that sums up the state: not read, critical, and no summary that
  // still says how well the device was protected when it was last read.
  SetInfoIsReady(false);
  // An empty text rather than Summary(), because m_dangerInfo may hold only part of the
  // contributions at this point.
  SetIssuesInfo(QString());
  SetDangerLevel(Critical);
}

// Words the title by the highest level and counts only the issues of that level. With protection
// off and databases out of date there is one critical and one warning issue, so the text speaks of
// danger and one threat, and the warning goes unmentioned.
QString AppInfoModel::Summary() const {
  const DangerLevel level = m_dangerInfo.level;
  const auto found = m_dangerInfo.issues.find(level);
  const int count = found == m_dangerInfo.issues.end() ? 0 : found->second;
  const char* title = "appInfo-Your device is protected well";
  const char* counted = "appInfo-n recommendations";
  if (level == Warning) {
    title = "appInfo-Protection reduced";
    counted = "appInfo-n warnings";
  } else if (level == Critical) {
    title = "appInfo-Your device is in danger";
    counted = "appInfo-n threats";
  }
  QString text = qtTrId(title);
  // A count of 0 leaves the title alone, as on a healthy host. The count is passed on so that the
  // translation can pick its plural form, and the two texts are joined with no separator in
  // between.
  if (count > 0) text += qtTrId(counted, count);
  return text;
}

// Fills the scan, update and databases lines and adds their contributions. Application info that
// cannot be read, or a task read that fails for a reason other than denied access, throws and ends
// the whole pass.
void AppInfoModel::UpdateTasksInfo(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::UpdateTasksInfo()");
  vul::AppInfo appInfo;
  {
    oxa::objptr_t<vul::IAppInfoProvider> provider;
    OXA_CHECK_RESULT_THROW(oxa::GetInterfaceFrom(remoteSl, provider), "Cannot get IAppInfoProvider");
    OXA_CHECK_RESULT_THROW(provider->GetAppInfo(appInfo), "Cannot get application info");
  }

  OXA_TRACE_INFO(GetTracer(), "OAS Task is " << (appInfo.isOASEnabled() ? "enabled" : "disabled"));
  if (!appInfo.isOASEnabled()) m_dangerInfo.Add(Critical);

  // The full scan.
  vul::gui::TaskInfo scanTask;
  const result_t scanRead = ReadTask(remoteSl, kFullScanTaskId, scanTask);
  if (scanRead == oxa::errAccessDenied) {
    OXA_TRACE_IMPORTANT(GetTracer(), __FILE__ << ":" << __LINE__ << ", current user doesn't have an access to "
                                              << "ODS task info");
    // With a default task the scan counts as not running, and the line falls back on the last scan
    // time from the application info.
    scanTask = vul::gui::TaskInfo();
  } else {
    OXA_CHECK_RESULT_THROW(scanRead, "Failed to get task info");
  }
  const bool scanRunning = scanTask.state == vul::core::TaskStateStarted;
  // A running scan qualifies even if no earlier one is on record.
  if (scanRunning || appInfo.lastMyCompScanTime != 0) {
    OnDemandTaskListActions actions(NuloGuiApp::GetInstance()->GetServiceLocator());
    vul::OxsStatistic statistic;
    const oxa::types::string16_t name(kFullScanTaskName);
    if (OXA_FAILED(actions.GetTaskStatistics(remoteSl, name, statistic))) {
      // Missing statistics do not end the pass: the previous result text and its error mark simply
      // stay, and only the time line is renewed.
      OXA_TRACE_WARNING(GetTracer(), "Error while taking task statistics for " << name);
    } else if (statistic.scanStatistic.threatsFound > 0) {
      SetInfoLastScanResult(qtTrId("taskResult-Threat detected"));
      SetInfoScanResultIsError(true);
    } else {
      SetInfoLastScanResult(qtTrId("taskResult-Nothing detected"));
      SetInfoScanResultIsError(false);
    }
    if (scanRunning)
      SetInfoLastScanTime(vul::tools::GetLastRunTimeDescription(
          qtTrId("appInfo-Running, started one"), oxa::datetime::FromPosixTime(scanTask.lastStartTime, 0)));
    else
      SetInfoLastScanTime(vul::tools::GetLastRunTimeDescription(
          qtTrId("appInfo-Last scan one"), oxa::datetime::FromPosixTime(appInfo.lastMyCompScanTime, 0)));
  } else {
    // Never scanned: a recommendation, unless the user may not see the scan at all. A scan that
    // never ran has no result to show.
    if (scanRead != oxa::errAccessDenied) m_dangerInfo.Add(OK);
    SetInfoLastScanTime(qtTrId("appInfo-Never run"));
    SetInfoLastScanResult(QString());
    SetInfoScanResultIsError(false);
  }

  // The update.
  vul::gui::TaskInfo updateTask;
  const result_t updateRead = ReadTask(remoteSl, kUpdateTaskId, updateTask);
  bool updateHidden = false;
  if (updateRead == oxa::errAccessDenied) {
    OXA_TRACE_IMPORTANT(GetTracer(), __FILE__ << ":" << __LINE__ << ", current user doesn't have an access to "
                                              << "Update task info");
    // Hiding the update task does not hide its lines. The date and databases state come from the
    // application info and are still shown; only the contributions to the danger level are left
    // out further down.
    updateHidden = true;
  } else {
    OXA_CHECK_RESULT_THROW(updateRead, "Failed to get task info");
  }
  const bool updateRunning = !updateHidden && updateTask.state == vul::core::TaskStateStarted;
  const std::uint32_t basesState = appInfo.GetDatabasesState();
  // A nonzero databases state counts as evidence of an update even without a date. With
  // lastUpdateTime 0 and state 1 the line shows a last update; with state 0 and no running update
  // it shows that none ever ran.
  if (updateRunning || appInfo.lastUpdateTime != 0 || basesState != 0) {
    if (updateRunning) {
      SetInfoLastUpdateTime(vul::tools::GetLastRunTimeDescription(
          qtTrId("appInfo-Running, started one"), oxa::datetime::FromPosixTime(updateTask.lastStartTime, 0)));
    } else {
      // If no update is on record, the release date of the databases stands in for it.
      const std::int64_t date = appInfo.lastUpdateTime != 0 ? appInfo.lastUpdateTime : appInfo.basesInfo.releaseDate;
      SetInfoLastUpdateTime(vul::tools::GetLastRunTimeDescription(qtTrId("appInfo-Last update one"),
                                                                  oxa::datetime::ToPosixTime(date)));
    }
  } else {
    SetInfoLastUpdateTime(qtTrId("appInfo-Never run"));
  }

  QString basesText;
  bool basesError = false;
  // Kept apart from basesLevel because OK is itself a contribution: adding it for databases that
  // are up to date would show a recommendation on a healthy host.
  bool hasBasesLevel = false;
  DangerLevel basesLevel = OK;
  switch (basesState) {
    case 0:
      basesText = qtTrId("appInfo-AVBases are not loaded");
      basesError = true;
      hasBasesLevel = true;
      basesLevel = Critical;
      break;
    case 1:
      basesText = qtTrId("appInfo-AVBases are up to date");
      break;
    case 2:
      basesText = qtTrId("appInfo-AVBases are out of date");
      basesError = true;
      hasBasesLevel = true;
      basesLevel = Warning;
      break;
    case 3:
      basesText = qtTrId("appInfo-AVBases are totally out of date");
      basesError = true;
      hasBasesLevel = true;
      basesLevel = Critical;
      break;
    // An unknown state, such as 9 in the tests, gives an empty text without an error mark and adds
    // nothing to the level.
    default:
      break;
  }
  SetInfoDatabasesIsError(basesError);
  SetInfoDatabasesState(basesText);

  // Must come after the setters above, which apply to every user, and before the contributions,
  // which a user without access to the update task does not get.
  if (updateHidden) return;
  if (hasBasesLevel) m_dangerInfo.Add(basesLevel);
  const std::int32_t install = appInfo.updateInstallState;
  // Adds to the count without raising the level: on a healthy host, state 3 keeps OK but appends
  // one recommendation to the summary.
  if (install == 2 || install == 3 || install == 4 || install == 5) m_dangerInfo.Add(OK);
}

void AppInfoModel::UpdateBackupInfo(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::UpdateBackupInfo()");
  BackupActions actions(NuloGuiApp::GetInstance()->GetServiceLocator());
  if (actions.IsBackupAlmostFull(remoteSl)) {
    OXA_TRACE_IMPORTANT(GetTracer(), "Storage limit is reached");
    // One warning at most comes from here, whatever the storage holds.
    m_dangerInfo.Add(Warning);
  }
}

void AppInfoModel::UpdateTaskAvailabilityInfo(oxa::IServiceLocator* remoteSl) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::AppInfoModel::UpdateTaskAvailabilityInfo()");
  OnDemandTaskListActions actions(NuloGuiApp::GetInstance()->GetServiceLocator());
  OnDemandTaskListActions::TaskList scanTasks;
  // Both lists are read before either property is set, so a failure leaves the two availability
  // flags as they were and ends the pass.
  OXA_CHECK_RESULT_THROW(actions.GetScanTaskList(remoteSl, scanTasks), "Cannot get scan tasks list");
  OnDemandTaskListActions::TaskList updateTasks;
  OXA_CHECK_RESULT_THROW(actions.GetUpdateTaskList(remoteSl, updateTasks), "Cannot get update tasks list");

  // The scan page leaves out the critical-areas and container scans and finished temporary scans.
  std::size_t hidden = 0;
  for (const vul::gui::TaskInfo& task : scanTasks) {
    // The conditions are joined so that a task matching several is counted once, which keeps
    // hidden from exceeding the list size. A temporary scan that has not stopped still counts as
    // visible.
    if (task.taskId == 3 || task.taskId == 19 || (task.isTemporary && task.state == vul::core::TaskStateStopped))
      ++hidden;
  }
  // With only task 3 and a finished temporary scan in the list, 2 > 2 is false and the scan page
  // is reported as having nothing to show. An empty list gives the same answer.
  const bool scanAvailable = scanTasks.size() > hidden;
  const bool updateAvailable = !updateTasks.empty();
  OXA_TRACE_INFO(GetTracer(), "Update general info availability. " << "Scan tasks: " << scanAvailable << ", "
                                                                     << "Update tasks: " << updateAvailable);
  SetScanInfoAvailable(scanAvailable);
  SetUpdateInfoAvailable(updateAvailable);
}

// Setters: compare first, signal only a real change.
#define MIVO_APP_INFO_SETTER(Setter, member, signal, Type) \
  void AppInfoModel::Setter(Type value) {                   \
    if (member == value) return;                            \
    member = value;                                         \
    emit signal(member);                                    \
  }

// Each line defines one setter, and its type must match the declaration in the class. The member
// is assigned before the signal, so a slot that reads the property gets the new value. The initial
// values matter too: dangerLevel starts as Critical, so a first read that fails emits no level
// change.
MIVO_APP_INFO_SETTER(SetIsUnderPolicy, m_isUnderPolicy, isUnderPolicyChanged, bool)
MIVO_APP_INFO_SETTER(SetInfoLastScanTime, m_infoLastScanTime, infoLastScanTimeChanged, const QString&)
MIVO_APP_INFO_SETTER(SetInfoLastScanResult, m_infoLastScanResult, infoLastScanResultChanged, const QString&)
MIVO_APP_INFO_SETTER(SetInfoLastUpdateTime, m_infoLastUpdateTime, infoLastUpdateTimeChanged, const QString&)
MIVO_APP_INFO_SETTER(SetInfoDatabasesState, m_infoDatabasesState, infoDatabasesStateChanged, const QString&)
MIVO_APP_INFO_SETTER(SetInfoDatabasesIsError, m_infoDatabasesIsError, infoDatabasesIsErrorChanged, bool)
MIVO_APP_INFO_SETTER(SetInfoScanResultIsError, m_infoScanResultIsError, infoScanResultIsErrorChanged, bool)
MIVO_APP_INFO_SETTER(SetScanInfoAvailable, m_scanInfoAvailable, scanInfoAvailableChanged, bool)
MIVO_APP_INFO_SETTER(SetUpdateInfoAvailable, m_updateInfoAvailable, updateInfoAvailableChanged, bool)
MIVO_APP_INFO_SETTER(SetInfoIsReady, m_infoIsReady, infoIsReadyChanged, bool)
MIVO_APP_INFO_SETTER(SetDangerLevel, m_dangerLevel, dangerLevelChanged, DangerLevel)
MIVO_APP_INFO_SETTER(SetIssuesInfo, m_issuesInfo, issuesInfoChanged, const QString&)

#undef MIVO_APP_INFO_SETTER

}  // namespace vul::gui
