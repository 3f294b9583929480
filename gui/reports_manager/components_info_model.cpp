/*
 * Serves a fixed list of report sources to Qt views and, apart from the list, translates task type
 * texts into source numbers. The constructor fills the rows once and nothing here changes them
 * later, so no change signals are needed. A view learns the role names from roleNames, then asks
 * data for a cell; data checks the index and hands the row to GetInfoByRole, which looks up the
 * reader for the role. GetComponentIdByTaskType uses its own table and needs no model object.
 */
#include "gui/reports_manager/components_info_model.h"

#include <QMetaEnum>
#include <functional>
#include <map>
#include <stdexcept>

#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"
#include "vul_utils/shared_names.h"

namespace vul::gui {

namespace {

using TaskType = vul::types::TaskType;

// The section of each source, in source order.
constexpr ComponentsInfoModel::ComponentsGroup kGroupOfSource[] = {
    ComponentsInfoModel::None,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::MonitoringTasks,
    ComponentsInfoModel::OnDemandTasks,
    ComponentsInfoModel::OnDemandTasks,
    ComponentsInfoModel::OnDemandTasks,
};
constexpr int kSourceCount = static_cast<int>(sizeof(kGroupOfSource) / sizeof(kGroupOfSource[0]));
// ODFIM is the last source, so 13 + 1 matches the 14 entries above. The check sees only the count;
// the entries must also stay in the order of ComponentsID, because the position is the source
// number.
static_assert(kSourceCount == ComponentsInfoModel::ODFIM + 1, "one section for every source");

QString GroupText(ComponentsInfoModel::ComponentsGroup group) {
  // The system audit stands above the sections, without a heading.
  return group == ComponentsInfoModel::None ? QString() : QString::number(static_cast<int>(group));
}

using Accessor = std::function<QVariant(const ComponentInfo&)>;

// One reader for each role. A role added to ComponentRoles needs an entry here too, or its cells
// come back invalid.
const std::map<int, Accessor>& Accessors() {
  static const std::map<int, Accessor> accessors = {
      {ComponentsInfoModel::groupId, [](const ComponentInfo& info) { return QVariant(info.groupId); }},
      {ComponentsInfoModel::componentId, [](const ComponentInfo& info) { return QVariant(info.componentId); }},
  };
  return accessors;
}

}  // namespace

ComponentsInfoModel::ComponentsInfoModel(QObject* parent) : QAbstractListModel(parent) {
  m_components.reserve(kSourceCount);
  // The loop counter serves as both row and componentId, which keeps row i equal to source i: row
  // 11 gets the section "2" and the id 11.
  for (int source = 0; source < kSourceCount; ++source)
    m_components.append(ComponentInfo{GroupText(kGroupOfSource[source]), source});
}

int ComponentsInfoModel::rowCount(const QModelIndex& parent) const {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "virtual int vul::gui::ComponentsInfoModel::rowCount(const QModelIndex&) const");
  // A list: only the invisible root has rows.
  if (parent.isValid()) return 0;
  return m_components.size();
}

QVariant ComponentsInfoModel::data(const QModelIndex& index, int role) const {
  // Refuses indexes that are invalid, out of range, from another model or below a parent, so the
  // at() below stays within the list.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
  return GetInfoByRole(m_components.at(index.row()), role);
}

QHash<int, QByteArray> ComponentsInfoModel::roleNames() const {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "virtual QHash<int, QByteArray> vul::gui::ComponentsInfoModel::roleNames() const");
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<ComponentRoles>();
    // The enum keys become the role names, so renaming a key in ComponentRoles also renames the
    // role that the pages bind to.
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

QVariant ComponentsInfoModel::GetInfoByRole(const ComponentInfo& info, int role) {
  try {
    // at() throws for a role without a reader; the handlers below turn that into a trace and an
    // invalid value.
    return Accessors().at(role)(info);
  } catch (const std::exception& e) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "GetInfoByRole" << e.what());
  } catch (...) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError,
              "GetInfoByRole"
                  << ": unknown exception");
  }
  return QVariant();
}

QVariant ComponentsInfoModel::getStatisticModel() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "getStatisticModel");
  return QVariant();
}

std::optional<int> GetComponentIdByTaskType(const oxa::types::string16_t& taskType) {
  // Built on the first call and then kept. Several task types may share a source: ODS, MemoryScan,
  // BootScan and ContainerScan all give 11. No entry leads to SystemAudit, so 0 is never returned.
  static const std::map<oxa::types::string16_t, int> sources = [] {
    const auto& names = vul::types::TaskTypeNames;
    return std::map<oxa::types::string16_t, int>{
        {names[TaskType::AntiVarlok], ComponentsInfoModel::AntiVarlok},
        {names[TaskType::OAFIM], ComponentsInfoModel::OAFIM},
        {names[TaskType::Firewall], ComponentsInfoModel::Firewall},
        {names[TaskType::WTP], ComponentsInfoModel::WebAv},
        {names[TaskType::AppControl], ComponentsInfoModel::AppControl},
        {names[TaskType::DeviceControl], ComponentsInfoModel::DeviceControl},
        {names[TaskType::RDS], ComponentsInfoModel::RDM},
        {names[TaskType::NTP], ComponentsInfoModel::IDS},
        {names[TaskType::BehaviorDetection], ComponentsInfoModel::SystemVigil},
        {names[TaskType::OAS], ComponentsInfoModel::OAS},
        {names[TaskType::ODS], ComponentsInfoModel::ODS},
        {names[TaskType::MemoryScan], ComponentsInfoModel::ODS},
        {names[TaskType::BootScan], ComponentsInfoModel::ODS},
        {names[TaskType::ContainerScan], ComponentsInfoModel::ODS},
        {names[TaskType::Update], ComponentsInfoModel::Updates},
        {names[TaskType::ODFIM], ComponentsInfoModel::ODFIM},
    };
  }();
  const auto found = sources.find(taskType);
  if (found == sources.end()) return std::nullopt;
  return found->second;
}

}  // namespace vul::gui
