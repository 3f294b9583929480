// The storage page's worker: a QObject on the list model's thread of its own that lists,
// completes, restores and removes stored objects, so that no call to the protection service
// blocks the GUI thread. Requests and results travel in QVariants by queued signals:
//   ids             QVector<qulonglong>
//   rows            vul::gui::QBackupInfo (handed over, never touched again here)
//   restore errors  QMap<qulonglong, int> of the failed restores, or an invalid value
#pragma once

#include <QMap>
#include <QObject>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <mutex>

#include "gui/backup_manager/backup_actions.h"
#include "gui/backup_manager/backup_row.h"

namespace vul::gui {

class BackupActionsWorker : public QObject {
  Q_OBJECT

 public:
  // At most this many ids go to the service in one removal.
  static constexpr int kRemoveBatchSize = 100;

  // Over the application's local locator.
  explicit BackupActionsWorker(QObject* parent = nullptr);
  ~BackupActionsWorker() override;

 public slots:
  // Every stored object as rows (BackupDataLoaded). A listing that fails, or a service that cannot
  // be reached, answers with an invalid value: the model keeps what it shows.
  void FillBackupInfo();
  // The rows of the objects behind the ids (BackupDataAdded); an object that cannot be read (gone
  // already, or a failed query) gives no row.
  void AddToBackup(QVariant backupIds);
  // In batches of kRemoveBatchSize; the first failed batch ends the removal. BackupRemoveFinished
  // comes in every case.
  void RemoveFromBackup(QVariant backupIds);
  // One after the other; BackupRestoreFinished carries the failures, also when the service could
  // not be reached at all.
  void RestoreFromBackup(QVariant backupIds);

 signals:
  void BackupDataLoaded(QVariant info);
  void BackupDataAdded(QVariant info);
  void BackupRemoveFinished();
  void BackupRestoreFinished(QVariant errorsInfo);

 private:
  // The storage period (days) from the service, 0 when it cannot be read.
  std::uint32_t StoragePeriod(oxa::IServiceLocator* remoteSl);

  BackupActions* m_actions;
  std::recursive_mutex m_mutex;
};

// The ids a request carries; another type is converted, failing that none.
QVector<qulonglong> BackupIdsOf(const QVariant& value);

}  // namespace vul::gui
