/*
 * Fetches scan counters from the service and presents them as labelled rows of a list model.
 * Writing the component starts a load, which asks either for the statistics of one named task or
 * for the combined figures of the on-demand scans. Both loads end in UpdateStats, which pairs the
 * counters with the labels by position and replaces all rows in one model reset. A failed read
 * still passes a default record on, so old figures never remain under a newly chosen component of
 * these two kinds.
 */
#include "gui/reports_manager/statistics_provider_model.h"

#include <QMetaEnum>
#include <array>

#include "gui/nulo_gui_app.h"
#include "gui/task_manager/tasklist_actions.h"
#include "oxa/exception.h"
#include "oxa/trace.h"

namespace vul::gui {

namespace {

constexpr char16_t kOasTaskName[] = u"File_Threat_Protection";
// Derived from the last enumerator, 10 + 1 = 11 rows; a new counter has to go to the end of the
// enum or this count no longer covers it.
constexpr int kFieldCount = StatisticsProviderModel::SkippedObjects + 1;

// The row labels, in the order of the counters; translated once, on the first rebuild of rows.
const std::array<QString, kFieldCount>& Labels() {
  // The position ties a label to its counter. A missing entry would still compile and leave an
  // empty label at the end, and a change of language after the first use does not reach these
  // texts.
  static const std::array<QString, kFieldCount> labels = {
      qtTrId("statistic-scanned objects:"),     qtTrId("statistic-threats found:"),
      qtTrId("statistic-infected objects:"),    qtTrId("statistic-malicious objects:"),
      qtTrId("statistic-disinfected objects:"), qtTrId("statistic-moved to Storage objects:"),
      qtTrId("statistic-deleted objects:"),     qtTrId("statistic-not disinfected objects:"),
      qtTrId("statistic-scan errors:"),         qtTrId("statistic-password-protected objects:"),
      qtTrId("statistic-skipped objects:"),
  };
  return labels;
}

// The counters of a record in row order.
std::array<std::uint64_t, kFieldCount> Counters(const vul::ScanStatistic& s) {
  // Must follow the order of Labels, where the wording differs from the field names:
  // suspiciousObjects is shown as malicious objects, backedUpObjects as moved to Storage.
  return {s.scannedObjects,  s.threatsFound,   s.infectedObjects, s.suspiciousObjects, s.curedObjects,
          s.backedUpObjects, s.deletedObjects, s.notCuredObjects, s.scanErrors,        s.passwordProtectedObjects,
          s.skippedObjects};
}

// The service's locator for one load; null (traced) when there is no connection, which the
// application object reports by throwing.
oxa::objptr_t<oxa::IServiceLocator> RemoteLocator(const char* operation) {
  try {
    return NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), operation);
    return nullptr;
  }
}

oxa::IServiceLocator* RootLocator() {
  const auto& app = NuloGuiApp::GetInstance();
  return app ? app->GetServiceLocator() : nullptr;
}

}  // namespace

StatisticsProviderModel::StatisticsProviderModel(QObject* parent) : QAbstractListModel(parent) {}

int StatisticsProviderModel::rowCount(const QModelIndex& parent) const {
  // The list is flat, so a row has no children.
  if (parent.isValid()) return 0;
  return m_rows.size();
}

QVariant StatisticsProviderModel::data(const QModelIndex& index, int role) const {
  // Rejects rows out of range, indexes of another model and indexes with a parent, so the at()
  // below stays within the rows.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
  return GetInfoByRole(m_rows.at(index.row()), role);
}

QHash<int, QByteArray> StatisticsProviderModel::roleNames() const {
  static const QHash<int, QByteArray> names = [] {
    OXA_TRACE_IMPORTANT(GetTracer(),
                        "virtual QHash<int, QByteArray> vul::gui::StatisticsProviderModel::roleNames() const");
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<StatisticRoles>();
    // The enumerator names become the role names, statName for 257 and statValue for 258; renaming
    // an enumerator renames the role that views bind to.
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

QVariant StatisticsProviderModel::GetInfoByRole(const StatisticsRow& row, int role) {
  switch (role) {
    case statName:
      return QVariant(row.label);
    case statValue:
      // The cast selects one QVariant constructor; where std::uint64_t is unsigned long the call
      // would be ambiguous without it.
      return QVariant(static_cast<qulonglong>(row.counter));
    // Standard roles such as Qt::DisplayRole end here too.
    default:
      OXA_TRACE_ERROR(GetTracer(), "Invalid role: " << role);
      return QVariant();
  }
}

void StatisticsProviderModel::setComponentId(StatisticID id) {
  OXA_TRACE_INFO(
      GetTracer(),
      "void vul::gui::StatisticsProviderModel::setComponentId(vul::gui::StatisticsProviderModel::StatisticID) "
          << static_cast<int>(id));
  m_componentId = id;
  // Needs the id stored above, since the load reads the member; the signal comes last, so
  // listeners already find the new rows.
  loadStatistics();
  emit componentIdChanged(id);
}

void StatisticsProviderModel::loadStatistics() {
  try {
    switch (m_componentId) {
      case OAS:
        LoadOASStats();
        break;
      case ODS:
        LoadODSStats();
        break;
      default:
        OXA_TRACE_ERROR(GetTracer(), "Invalid m_componentId: " << static_cast<int>(m_componentId));
        break;
    }
  } catch (...) {
    // The loads catch what the service calls throw; this only guards the slot itself.
    oxa::TraceCurrentException(GetTracer(), "loadStatistics");
  }
}

void StatisticsProviderModel::LoadOASStats() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::StatisticsProviderModel::LoadOASStats()");
  OnDemandTaskListActions actions(RootLocator());
  vul::OxsStatistic statistic;
  const oxa::types::string16_t taskName(kOasTaskName);
  OXA_TRACE_INFO(GetTracer(), "Try to get statistitcs from the product: " << taskName);
  // Preset to something other than sOk, so that a missing locator takes the same error path as a
  // refused call.
  result_t result = OXA_RESULT(1);
  if (const auto remoteSl = RemoteLocator("LoadOASStats")) {
    // Into a scratch record: only a good answer reaches the rows.
    vul::OxsStatistic read;
    result = actions.GetTaskStatistics(remoteSl.get(), taskName, read);
    // Compared with sOk itself, so any other code, even one that is not a failure, shows zeros.
    if (result == oxa::sOk) statistic.scanStatistic = read.scanStatistic;
  }
  if (result != oxa::sOk) OXA_TRACE_ERROR(GetTracer(), "Cannot load statistics of: " << taskName);
  // Runs after a failure as well, with the record still at its defaults.
  UpdateStats(statistic.scanStatistic);
}

void StatisticsProviderModel::LoadODSStats() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::StatisticsProviderModel::LoadODSStats()");
  OnDemandTaskListActions actions(RootLocator());
  vul::ScanStatistic statistic;
  OXA_TRACE_INFO(GetTracer(), "Try to get ODS statistitcs from the product");
  result_t result = OXA_RESULT(1);
  if (const auto remoteSl = RemoteLocator("LoadODSStats")) {
    vul::ScanStatistic read;
    // Works as in LoadOASStats, but without a task name, and the answer is the bare counters.
    result = actions.GetOnDemandTasksStatistic(remoteSl.get(), read);
    if (result == oxa::sOk) statistic = read;
  }
  if (result != oxa::sOk) OXA_TRACE_ERROR(GetTracer(), "Cannot load ODS statistics");
  UpdateStats(statistic);
}

void StatisticsProviderModel::UpdateStats(const vul::ScanStatistic& statistic) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::StatisticsProviderModel::UpdateStats(const vul::ScanStatistic&)");
  // Labels and counters are ready before the reset starts, so only the filling of rows happens
  // between its begin and end.
  const auto& labels = Labels();
  const auto counters = Counters(statistic);
  beginResetModel();
  m_rows.clear();
  m_rows.reserve(kFieldCount);
  for (int field = 0; field < kFieldCount; ++field) m_rows.append(StatisticsRow{labels[field], counters[field]});
  endResetModel();
}

}  // namespace vul::gui
