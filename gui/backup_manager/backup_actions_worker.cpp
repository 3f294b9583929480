/*
 * Carries out the storage page's requests to the protection service, one slot for each kind of
 * request, and answers each request by a signal. A slot that gets ids unpacks them with
 * BackupIdsOf; the service is then called through m_actions, with m_mutex held and a remote
 * locator fetched for the occasion. Exceptions end inside the slot, which still emits its answer,
 * so the receiver is not left waiting. Rows for the list are built from the stored object's record
 * and the storage period, read once per request.
 */
#include "gui/backup_manager/backup_actions_worker.h"

#include <algorithm>
#include <vector>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"

namespace vul::gui {

QVector<qulonglong> BackupIdsOf(const QVariant& value) {
  if (value.canConvert<QVector<qulonglong>>()) return value.value<QVector<qulonglong>>();
  return {};
}

BackupActionsWorker::BackupActionsWorker(QObject* parent)
    : QObject(parent), m_actions(new BackupActions(NuloGuiApp::GetInstance()->GetServiceLocator())) {
  RegisterBackupInfoMetaType();
}

BackupActionsWorker::~BackupActionsWorker() { delete m_actions; }

// Starts from the default record because GetSettings leaves a value alone where the service gives
// none: the period is then 90 days. A failed read gives 0 instead. Both callers hold m_mutex
// around this call.
std::uint32_t BackupActionsWorker::StoragePeriod(oxa::IServiceLocator* remoteSl) {
  vul::settings::BackupSettings settings = DefaultBackupSettings();
  return OXA_SUCCEEDED(m_actions->GetSettings(remoteSl, settings)) ? settings.storagePeriod : 0;
}

void BackupActionsWorker::FillBackupInfo() {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "void vul::gui::BackupActionsWorker::FillBackupInfo()");
  try {
    vul::BackupItems items;
    std::uint32_t period = 0;
    {
      // The lock covers the exchange with the service only. The rows are built after it is
      // released, from the local items and period.
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
      const result_t listed = m_actions->Query(remoteSl.get(), items);
      if (OXA_FAILED(listed)) {
        // Not an empty storage: the page keeps what it shows (traced by the listing).
        emit BackupDataLoaded(QVariant());
        return;
      }
      period = StoragePeriod(remoteSl.get());
    }
    QBackupInfo rows(new QList<OneItemInfo>());
    rows->reserve(static_cast<int>(items.size()));
    for (const vul::BackupItemInfo& item : items) rows->append(OneItemInfo(item, period));
    emit BackupDataLoaded(QVariant::fromValue(rows));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "void vul::gui::BackupActionsWorker::FillBackupInfo(): ");
    emit BackupDataLoaded(QVariant());
  }
}

void BackupActionsWorker::AddToBackup(QVariant backupIds) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupActionsWorker::AddToBackup(const QVariant&)");
  try {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
    const std::uint32_t period = StoragePeriod(remoteSl.get());
    const QVector<qulonglong> ids = BackupIdsOf(backupIds);
    QBackupInfo rows(new QList<OneItemInfo>());
    // One answer goes out for the whole request, however many ids it holds: with three ids of
    // which one cannot be read, the answer carries two rows.
    for (qulonglong id : ids) {
      vul::BackupItemInfo item;
      item.id = id;
      // The query may find the object that contains this one. The item then comes back with the
      // container's id in place of the one set above.
      if (OXA_FAILED(m_actions->Query(remoteSl.get(), static_cast<vul::BackupId>(id), item))) {
        // An object that cannot be read has no row to show: an empty record would show an empty
        // path dated 1601.
        OXA_TRACE(GetTracer(), oxa::traceLevelError, "cannot get full info from IVulBackupManager");
        continue;
      }
      rows->append(OneItemInfo(item, period));
    }
    emit BackupDataAdded(QVariant::fromValue(rows));
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "void vul::gui::BackupActionsWorker::AddToBackup(const QVariant&): ");
    // The model waits for an answer to every request it sent.
    emit BackupDataAdded(QVariant::fromValue(QBackupInfo(new QList<OneItemInfo>())));
  }
}

void BackupActionsWorker::RemoveFromBackup(QVariant backupIds) {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant,
            "void vul::gui::BackupActionsWorker::RemoveFromBackup(const QVariant&)");
  try {
    const QVector<qulonglong> ids = BackupIdsOf(backupIds);
    // Works through the ids in slices of kRemoveBatchSize: 250 ids give the ranges 0-100, 100-200
    // and 200-250, the end not included. An empty list skips the loop and contacts nobody.
    for (int from = 0; from < ids.size(); from += kRemoveBatchSize) {
      const int to = std::min(static_cast<int>(ids.size()), from + kRemoveBatchSize);
      const std::vector<std::uint64_t> batch(ids.begin() + from, ids.begin() + to);
      // Taken anew for each batch, together with a fresh locator, so a long removal does not hold
      // the mutex from start to end.
      std::lock_guard<std::recursive_mutex> lock(m_mutex);
      const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
      const result_t removed = m_actions->Remove(remoteSl.get(), batch);
      // The failure is traced by Remove; the batches after it are not sent.
      if (OXA_FAILED(removed)) break;
    }
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "void vul::gui::BackupActionsWorker::RemoveFromBackup(const QVariant&): ");
  }
  // Stands after the catch so that a finished, a broken-off and a throwing removal all reach it;
  // the model ends its busy state on this signal.
  emit BackupRemoveFinished();
}

void BackupActionsWorker::RestoreFromBackup(QVariant backupIds) {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant,
            "void vul::gui::BackupActionsWorker::RestoreFromBackup(const QVariant&)");
  QMap<qulonglong, int> errors;
  try {
    const QVector<qulonglong> ids = BackupIdsOf(backupIds);
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Without ids there is nothing to restore, so no locator is fetched and the answer is the one
    // for no failures.
    if (!ids.isEmpty()) {
      const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
      for (qulonglong id : ids) {
        const result_t restored = m_actions->Restore(remoteSl.get(), static_cast<vul::BackupId>(id));
        // One failed object does not stop the ones after it. The code is kept as a plain int, the
        // value type the model looks for in the map, and is turned back into a result_t there.
        if (OXA_FAILED(restored)) errors[id] = restored;
      }
    }
  } catch (...) {
    emit BackupRestoreFinished(QVariant());
    return;
  }
  emit BackupRestoreFinished(errors.isEmpty() ? QVariant() : QVariant::fromValue(errors));
}

}  // namespace vul::gui
