/*
 * Keeps the rows of the settings page and the TAV properties in step with the service. Rows are
 * built once, from the components the service lists as monitoring tasks, then refreshed in place
 * by the constructor, by events and by a one-second timer. A refresh joins two readings: the
 * availability cached in m_availability decides first, and only for an available component is the
 * task asked for its state. Switching a component or the TAV mode does not write the wished value
 * into the model; what is shown comes from a later reading. Failed readings are caught and traced
 * where they happen.
 */
#include "gui/settings_manager/settings_model.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>

#include <QMetaEnum>
#include <QTimer>

#include "gui/common/app_settings.h"
#include "gui/common/policy_queries.h"
#include "gui/nulo_gui_app.h"
#include "gui/task_manager/task_info.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_common/product_paths.h"
#include "vul_utils/app_info.h"
#include "vul_utils/calendar_texts.h"
#include "vul_utils/event.h"
#include "vul_utils/event_names.h"
#include "vul_utils/product_enums.h"

namespace vul::gui {

namespace {

constexpr int kTimerIntervalMs = 1000;
constexpr std::uint32_t kContainerEnvironment = 10;
constexpr char kMoreInfoLink[] = "tav_marketing";
constexpr char kStatementPrefix[] = "tav_license.";

// One component: its monitoring task, the description's text id and its status record in the
// application information.
struct Component {
  // taskId is the key that joins the task, the row and the cached availability; record picks the
  // component's entry in the application information.
  std::uint64_t taskId;
  const char* descriptionId;
  vul::AppInfo::Component record;
};

// In ascending task id: the order of the rows.
constexpr Component kComponents[] = {
    {1, "settings-OAS description", vul::AppInfo::FileThreatProtection},
    {11, "settings-OAFIM description", vul::AppInfo::FileIntegrityMonitoring},
    {12, "settings-Firewall description", vul::AppInfo::FirewallManagement},
    {13, "settings-Anti-Varlok description", vul::AppInfo::AntiVarlok},
    {14, "settings-WebAv description", vul::AppInfo::WebThreatProtection},
    {15, "settings-DeviceControl description", vul::AppInfo::DeviceControl},
    {16, "settings-RDM description", vul::AppInfo::RemovableDrivesMonitoring},
    {17, "settings-IDS description", vul::AppInfo::NetworkThreatProtection},
    {20, "settings-SystemVigil description", vul::AppInfo::BehaviorDetection},
    {21, "settings-AppControl description", vul::AppInfo::ApplicationControl},
};

// The descriptions, translated at the first refresh of the first model and kept for the process.
const std::map<std::uint64_t, QString>& Descriptions() {
  // Built from kComponents, so at() finds a text for every component a row can be made of. If a
  // translation throws, the static stays uninitialised and the next call builds it again.
  static const std::map<std::uint64_t, QString> descriptions = [] {
    std::map<std::uint64_t, QString> built;
    for (const Component& component : kComponents) built[component.taskId] = qtTrId(component.descriptionId);
    return built;
  }();
  return descriptions;
}

// The monitoring tasks that the models of the process have seen: only membership counts.
std::set<std::uint64_t>& SeenComponents() {
  // Outlives the models, so a model whose own list read fails can still build rows from what an
  // earlier one learned. An id without an entry in kComponents may be stored here, but it never
  // becomes a row.
  static std::set<std::uint64_t> seen;
  return seen;
}

oxa::objptr_t<oxa::IServiceLocator> RemoteLocator() { return NuloGuiApp::GetInstance()->GetRemoteServiceLocator(); }

// The task id of a task event, in the kinds the service sends numbers in.
bool ReadTaskId(const vul::Event& event, std::uint64_t& taskId) {
  oxa::types::variant_t value;
  if (OXA_FAILED(event.GetAdditionalData(vul::types::AdditionalName::TaskId, value))) return false;
  if (const auto* v = value.get_if<std::uint64_t>()) {
    taskId = *v;
    return true;
  }
  if (const auto* v = value.get_if<std::uint32_t>()) {
    taskId = *v;
    return true;
  }
  return false;
}

using Getter = QVariant (*)(const SettingsModel::OneSettingInfo&);

const std::map<int, Getter>& Getters() {
  using Row = SettingsModel::OneSettingInfo;
  // The lambdas capture nothing, so they convert to plain function pointers. The id is cast
  // because std::uint64_t is unsigned long on 64-bit Linux, for which QVariant has no constructor.
  // A new role needs an entry here, or GetInfoByRole answers with an invalid value.
  static const std::map<int, Getter> getters = {
      {SettingsModel::settingId, [](const Row& row) { return QVariant(static_cast<qulonglong>(row.settingId)); }},
      {SettingsModel::settingName, [](const Row& row) { return QVariant(row.name); }},
      {SettingsModel::settingDescription, [](const Row& row) { return QVariant(row.description); }},
      {SettingsModel::settingStatus, [](const Row& row) { return QVariant(static_cast<int>(row.state)); }},
      {SettingsModel::availabilityStatus, [](const Row& row) { return QVariant(static_cast<int>(row.availability)); }},
      {SettingsModel::settingLock, [](const Row& row) { return QVariant(row.lock); }},
  };
  return getters;
}

}  // namespace

bool SettingsModel::OneSettingInfo::operator==(const OneSettingInfo& other) const {
  return settingId == other.settingId && name == other.name && description == other.description &&
         state == other.state && availability == other.availability && lock == other.lock;
}

const std::map<int, SettingsModel::Handler>& SettingsModel::HandlerTable() {
  using Type = vul::types::EventName;
  // The table serves twice: its keys are the event types the constructor subscribes to, and
  // OnEvent finds the handler in it. One new entry therefore both subscribes to an event and
  // routes it.
  static const std::map<int, Handler> table = {
      {Type::TaskStateChanged, &SettingsModel::OnTaskStateChanged},
      {Type::ApplicationSettingsChanged, &SettingsModel::OnAppSettingsChanged},
      {Type::BasesApplied, &SettingsModel::OnOtherEvent},
      {Type::IllegalUpdate, &SettingsModel::OnOtherEvent},
  };
  return table;
}

SettingsModel::SettingsModel(QObject* parent) : SettingsModel(vul::paths::kDocFolder, parent) {}

SettingsModel::SettingsModel(const std::string& docFolder, QObject* parent) : QAbstractListModel(parent) {
  OXA_TRACE_INFO(GetTracer(), "vul::gui::SettingsModel::SettingsModel(QObject*)");
  // The mode crosses queued connections and signal spies by its full name.
  static const int modeType = qRegisterMetaType<TavMode>("vul::gui::SettingsModel::TavMode");
  Q_UNUSED(modeType);
  HandlerTable();

  SetMoreInfoLink(QString::fromLatin1(kMoreInfoLink));
  UpdateTavStateInfo();
  UpdateTavPolicyInfo();
  // Must come before the first UpdateSettingsList below, because a row without a cached
  // availability cannot be refreshed. Like the two calls above, it catches its own failures, so a
  // service that does not answer does not stop the construction here.
  UpdateComponentsAvailabilityInfo();
  try {
    const std::string language = NuloGuiApp::GetInstance()->GetUiLanguage();
    // When the file cannot be read the text stays empty, and changeTAVState then refuses to turn
    // participation on.
    SetTavEulaText(QString::fromStdString(ReadTavEulaText(docFolder, language)));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "cannot read the TAV statement");
  }

  m_actions = std::make_shared<OnDemandTaskListActions>(NuloGuiApp::GetInstance()->GetServiceLocator());

  m_timer = new QTimer(this);
  m_timer->setSingleShot(false);
  connect(m_timer, &QTimer::timeout, this, &SettingsModel::ForceCheckPolicy);
  m_timer->start(kTimerIntervalMs);

  // Subscribed before the first fill so that no change falls between the two: an event that
  // arrives during the fill is posted to this thread and handled after the constructor has
  // returned.
  m_events.Subscribe(
      this, u"SettingsModel", EventTypesOf(HandlerTable()), [this](const vul::Event& event) { return OnEvent(event); },
      "Subscribe");
  UpdateSettingsList(-1);
}

SettingsModel::~SettingsModel() {
  OXA_TRACE_INFO(GetTracer(), "virtual vul::gui::SettingsModel::~SettingsModel()");
  // After this no handler runs; events already posted go with the object.
  m_events.Unsubscribe();
  if (m_timer) m_timer->stop();
  // No change signal reaches the page from a model being destroyed; destroyed() is still emitted,
  // as Qt does not block it.
  blockSignals(true);
}

void SettingsModel::ForgetSeenComponentsForTests() { SeenComponents().clear(); }

int SettingsModel::rowCount(const QModelIndex& parent) const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual int vul::gui::SettingsModel::rowCount(const QModelIndex&) const"
                                     << " = " << static_cast<unsigned long long>(m_rows.size()));
  // A flat list has no children, so under a valid parent the count must be 0 and not the size of
  // the list.
  if (parent.isValid()) return 0;
  return static_cast<int>(m_rows.size());
}

QVariant SettingsModel::data(const QModelIndex& index, int role) const {
  // Rejects an index that is invalid, belongs to another model or lies past the last row, so the
  // cast and the vector access below stay in range.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
  return GetInfoByRole(m_rows[static_cast<std::size_t>(index.row())], role);
}

QHash<int, QByteArray> SettingsModel::roleNames() const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual QHash<int, QByteArray> vul::gui::SettingsModel::roleNames() const");
  // The QML role names are the enumerators' own names: settingId is Qt::UserRole + 1, so 257 maps
  // to "settingId". Renaming an enumerator therefore breaks the QML that uses it.
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<SettingsRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

QVariant SettingsModel::GetInfoByRole(const OneSettingInfo& row, int role) {
  OXA_TRACE_VERBOSE(GetTracer(), "GetInfoByRole(" << role << ")");
  const auto getter = Getters().find(role);
  if (getter == Getters().end()) {
    OXA_TRACE_ERROR(GetTracer(), "GetInfoByRole"
                                     << ": unknown role " << role);
    return QVariant();
  }
  return getter->second(row);
}

std::string SettingsModel::ReadTavEulaText(const std::string& folder, const std::string& language) {
  std::string path = folder;
  // The empty test comes first because back() on an empty string is undefined. Both "/doc" and
  // "/doc/" with the language "en" give "/doc/tav_license.en".
  if (path.empty() || path.back() != '/') path += '/';
  path += kStatementPrefix + language;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return in.bad() ? std::string() : text.str();
}

result_t SettingsModel::OnEvent(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SettingsModel::OnEvent(const vul::Event&)"
                                  << "(" << static_cast<int>(event.type) << ")");
  return DispatchEvent(this, HandlerTable(), event, "result_t vul::gui::SettingsModel::OnEvent(const vul::Event&)");
}

result_t SettingsModel::OnTaskStateChanged(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SettingsModel::OnTaskStateChanged(const vul::Event&)");
  std::uint64_t taskId = 0;
  // Without an id no row is refreshed; the timer's next tick brings the change instead.
  if (!ReadTaskId(event, taskId)) {
    OXA_TRACE_FAILED_RESULT(GetTracer(), oxa::errUnspecified, "event.GetAdditionalData(TaskId)",
                            "there is no field TaskId");
    return oxa::errUnspecified;
  }
  UpdateSettingsList(static_cast<std::int64_t>(taskId));
  return oxa::sOk;
}

result_t SettingsModel::OnAppSettingsChanged(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SettingsModel::OnAppSettingsChanged(const vul::Event&)");
  UpdateTavStateInfo();
  UpdateTavPolicyInfo();
  return oxa::sOk;
}

result_t SettingsModel::OnOtherEvent(const vul::Event&) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::SettingsModel::OnOtherEvent(const vul::Event&)");
  // False means unchanged or unread. Either way availability has nothing new for the rows, and
  // their task states follow with the timer.
  if (UpdateComponentsAvailabilityInfo()) UpdateSettingsList(-1);
  return oxa::sOk;
}

void SettingsModel::ForceCheckPolicy() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::SettingsModel::ForceCheckPolicy()");
  // Works with the cached availability: after the constructor only OnOtherEvent re-reads it, and
  // the TAV mode is not polled here either.
  UpdateSettingsList(-1);
  UpdateTavPolicyInfo();
}

void SettingsModel::UpdateSettingsList(std::int64_t taskId) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::SettingsModel::UpdateSettingsList(int64_t)"
                                  << "(" << taskId << ")");
  oxa::objptr_t<oxa::IServiceLocator> remoteSl;
  try {
    Descriptions();
    remoteSl = RemoteLocator();
    // Rows are built only here, while the list is empty; afterwards none is added or removed. When
    // no component is known yet the list stays empty, and the next call, at the latest the
    // timer's, tries again.
    if (m_rows.empty()) {
      OXA_TRACE_INFO(GetTracer(), "First time here - populate list");
      // The process's set goes in as the list to add to, as a copy: a failed read hands back this
      // model's own last good list, which must not replace what other models have seen.
      OnDemandTaskListActions::TaskIdList ids;
      for (std::uint64_t id : SeenComponents()) ids.push_back(static_cast<unsigned long>(id));
      const result_t read = m_actions->GetMonitoringTaskList(remoteSl.get(), ids);
      if (read == oxa::sOk) {
        for (unsigned long id : ids) SeenComponents().insert(id);
      } else {
        OXA_TRACE_ERROR(GetTracer(), "Error while taking list of components"
                                         << ", the components seen are kept");
      }
      beginResetModel();
      // Walking the table rather than the ids fixes the order and drops tasks without an entry:
      // the seen ids 21, 1 and 99 give the rows 1 and 21. A new row is unknown and unlocked until
      // its refresh.
      for (const Component& component : kComponents) {
        if (!SeenComponents().count(component.taskId)) continue;
        OneSettingInfo row;
        row.settingId = component.taskId;
        GetLocalizedTaskName(component.taskId, row.name);
        row.description = Descriptions().at(component.taskId);
        m_rows.push_back(row);
      }
      endResetModel();
    }
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Error while taking list of components");
    return;
  }

  // Here -1 means "no row", while in taskId it means "all rows"; the check below tells them apart.
  // With rows 1, 11 and 14, task 14 gives position 2, task 5 gives -1 and ends the call, and a
  // taskId of -1 goes on to refresh every row.
  int whatToUpdate = -1;
  if (taskId != -1) {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].settingId == static_cast<std::uint64_t>(taskId)) {
        whatToUpdate = static_cast<int>(i);
        break;
      }
  }
  OXA_TRACE_INFO(GetTracer(), "taskId = " << taskId << ", whatToUpdate = " << whatToUpdate);
  if (taskId != -1 && whatToUpdate < 0) return;  // not a component's task
  // Without rows the range signalled below would run from row 0 to row -1.
  if (m_rows.empty()) return;

  if (whatToUpdate >= 0) {
    OneSettingInfo& row = m_rows[static_cast<std::size_t>(whatToUpdate)];
    UpdateSettingInfo(remoteSl.get(), row.settingId, row);
    const QModelIndex changed = index(whatToUpdate, 0);
    // The empty role list tells Qt that any role may have changed. The signal goes out even when
    // the refresh left the row as it was.
    emit dataChanged(changed, changed, {});
    return;
  }
  for (OneSettingInfo& row : m_rows) UpdateSettingInfo(remoteSl.get(), row.settingId, row);
  emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, 0), {});
}

// Availability decides before the task is asked: a component that cannot run is shown off and
// locked whatever its task says. Failures are caught inside, so one row that fails does not keep
// the others from being refreshed.
void SettingsModel::UpdateSettingInfo(oxa::IServiceLocator* remoteSl, std::uint64_t taskId, OneSettingInfo& row) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::SettingsModel::UpdateSettingInfo(uint64_t, OneSettingInfo&)"
                                  << "(" << static_cast<unsigned long long>(taskId) << ")");
  try {
    const auto known = m_availability.find(taskId);
    if (known == m_availability.end()) OXA_THROW_RESULT(oxa::errNotFound, "no availability of the component");
    const std::uint32_t availability = known->second;
    // Tested before the general case, which would copy 10 into the row, a number outside the
    // Availability enumeration; the row gets NotCertified (9) instead.
    if (availability == kContainerEnvironment) {
      OXA_TRACE_ERROR(GetTracer(), "Container environment is not supported by GUI");
      row.availability = NotCertified;
      row.state = ComponentStateDisabled;
      row.lock = true;
      return;
    }
    if (availability != Available) {
      row.availability = availability;
      row.state = ComponentStateDisabled;
      row.lock = true;
      return;
    }
    row.availability = Available;
    vul::gui::TaskInfo task;
    const result_t read = m_actions->GetTaskInfo(remoteSl, vul::tools::ToString(taskId), task);
    // A code such as oxa::sFalse is not a failure but brings no usable task either, so everything
    // except oxa::sOk throws. state and lock are written only after this point and keep their last
    // values when it does.
    if (read != oxa::sOk) OXA_THROW_RESULT(OXA_FAILED(read) ? read : oxa::errUnspecified, "no task information");
    // lock follows the action the switch would take: a component that is on or starting must be
    // stoppable, one that is off or stopping must be startable. A started task with canBeStopped
    // false gives ComponentStateEnabled with lock true.
    switch (task.state) {
      case vul::core::TaskStateStarted:
        row.state = ComponentStateEnabled;
        row.lock = !task.canBeStopped;
        break;
      case vul::core::TaskStateStarting:
      case vul::core::TaskStateResuming:
        row.state = ComponentStateStarting;
        row.lock = !task.canBeStopped;
        break;
      case vul::core::TaskStateSuspended:
      case vul::core::TaskStateStopped:
        row.state = ComponentStateDisabled;
        row.lock = !task.canBeStarted;
        break;
      case vul::core::TaskStatePausing:
      case vul::core::TaskStateStopping:
        row.state = ComponentStateStopping;
        row.lock = !task.canBeStarted;
        break;
      default: {
        // The state the row showed stays; the switch offered is the one that state needs.
        const bool off = row.state == ComponentStateDisabled || row.state == ComponentStateStopping;
        // ComponentStateUnknown counts as on: a new row that meets an unlisted task state is
        // locked unless the task can be stopped.
        row.lock = off ? !task.canBeStarted : !task.canBeStopped;
        break;
      }
    }
  } catch (...) {
    OXA_TRACE_ERROR(GetTracer(), "Error while reading taskinfo of task " << static_cast<unsigned long long>(taskId));
    oxa::TraceCurrentException(GetTracer(), "");
    row.availability = Available;
  }
}

bool SettingsModel::UpdateComponentsAvailabilityInfo() {
  OXA_TRACE_INFO(GetTracer(), "UpdateComponentsAvailabilityInfo");
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    vul::AppInfo appInfo;
    {
      oxa::objptr_t<vul::IAppInfoProvider> provider;
      OXA_CHECK_RESULT_THROW(oxa::GetInterfaceFrom(remoteSl.get(), provider), "Cannot get IAppInfoProvider");
      OXA_CHECK_RESULT_THROW(provider->GetAppInfo(appInfo), "Cannot get application info");
    }
    // Filled for every entry of kComponents before it replaces the old map, so after one good read
    // each row finds its availability, and a failed read leaves the old values in place.
    std::map<std::uint64_t, std::uint32_t> availability;
    for (const Component& component : kComponents)
      availability[component.taskId] = appInfo.components[component.record].availability;
    // The first good read compares with an empty map, so it reports a change.
    if (availability == m_availability) return false;
    m_availability = std::move(availability);
    return true;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Error while updating availability info of components");
    return false;
  }
}

void SettingsModel::UpdateTavStateInfo() {
  OXA_TRACE_INFO(GetTracer(), "UpdateTavStateInfo");
  try {
    SetCurrentTavMode(static_cast<TavMode>(vul::gui::app_settings::GetTAVState()));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Error while taking tav state");
  }
}

void SettingsModel::UpdateTavPolicyInfo() {
  try {
    SetIsTAVUnderPolicy(vul::gui::policy::IsTAVUnderPolicy());
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Error while taking tav policy state");
  }
}

void SettingsModel::changeTAVState(TavMode mode) {
  OXA_TRACE_INFO(GetTracer(), "changeTAVState"
                                  << "(" << static_cast<int>(mode) << ")");
  try {
    // Turning participation off needs no statement, so TavModeNone passes. The refusal is thrown
    // to take the same way out as one from the service: traced, with the mode left alone.
    if (mode != TavModeNone && m_tavEulaText.isEmpty())
      OXA_THROW_RESULT(oxa::errAccessDenied, "the statement could not be read, so it cannot be accepted");
    vul::gui::app_settings::ChangeTAVState(static_cast<vul::types::TavUsage::Type>(mode));
  } catch (...) {
    // Refused (a policy, the user's rights) or not reached: the mode shown stays the service's.
    oxa::TraceCurrentException(GetTracer(), "cannot change TAV state: ");
    return;
  }
  // Reads the mode back instead of taking over the argument, so the property shows what the
  // service holds.
  UpdateTavStateInfo();
}

void SettingsModel::startTask(qulonglong id) {
  OXA_TRACE_INFO(GetTracer(), "startTask"
                                  << " " << static_cast<unsigned long long>(id));
  // An exception must not leave a slot, since Qt does not support throwing through its signal
  // delivery; a failed start is only traced.
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    OXA_CHECK_RESULT_THROW(m_actions->StartTask(remoteSl.get(), vul::tools::ToString(id)), "Cannot start task");
  } catch (...) {
    // The row follows when the service reports the task's state, or at the next tick.
    oxa::TraceCurrentException(GetTracer(), "cannot start task: ");
  }
}

void SettingsModel::stopTask(qulonglong id) {
  OXA_TRACE_INFO(GetTracer(), "stopTask"
                                  << " " << static_cast<unsigned long long>(id));
  try {
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = RemoteLocator();
    OXA_CHECK_RESULT_THROW(m_actions->StopTask(remoteSl.get(), vul::tools::ToString(id)), "Cannot stop task");
  } catch (...) {
    // The row follows when the service reports the task's state, or at the next tick.
    oxa::TraceCurrentException(GetTracer(), "cannot stop task: ");
  }
}

void SettingsModel::SetTavEulaText(const QString& value) {
  // An equal value sends no signal, so bindings are not run again for nothing. The member is set
  // before the signal because a handler may read the property.
  if (m_tavEulaText == value) return;
  m_tavEulaText = value;
  emit tavEulaTextChanged(value);
}

void SettingsModel::SetMoreInfoLink(const QString& value) {
  if (m_moreInfoLink == value) return;
  m_moreInfoLink = value;
  emit moreInfoLinkChanged(value);
}

void SettingsModel::SetIsTAVUnderPolicy(bool value) {
  // The timer brings this value once a second; without the check every tick would signal the page.
  if (m_isTAVUnderPolicy == value) return;
  m_isTAVUnderPolicy = value;
  emit isTAVUnderPolicyChanged(value);
}

void SettingsModel::SetCurrentTavMode(TavMode value) {
  // The mode starts as TavModeNone, so a first reading of that same mode sends no signal.
  if (m_currentTavMode == value) return;
  m_currentTavMode = value;
  emit currentTavModeChanged(value);
}

}  // namespace vul::gui
