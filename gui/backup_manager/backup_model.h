// The storage page's list: one row for each object in the protection service's backup storage,
// following the service's backup events, marked by the user one by one or all at once, restored or
// removed on the worker's thread.
//
// Contract:
// - Everything here runs on the GUI thread; the worker (BackupActionsWorker) runs on the model's
//   own thread and answers by queued signals. No call to the service is made from the GUI thread.
// - The full list is read once, when the model is made. Until it has been applied (or its listing
//   has failed, which keeps the rows shown) every change reported by events waits.
// - Events 15 and 16 (removed, restored) and 17 (stored) are gathered and applied once a second:
//   removals at the first tick, stored objects in two steps (their ids go to the worker on one
//   tick, the completed rows are inserted, at their id's place, on a later one). An object removed
//   after its id went for completion never gets a row; an object that could not be read gets none.
// - A burst of removals costs one pass over the rows and one removal per range of adjacent rows.
// - data() never throws: an index or role outside the table gives an invalid value.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <map>

#include "gui/backup_manager/backup_actions_worker.h"
#include "gui/backup_manager/backup_row.h"
#include "gui/backup_manager/backup_rows.h"
#include "gui/common/gui_thread_subscription.h"
#include "oxa/result.h"
#include "vul_utils/event.h"

namespace vul::gui {

class BackupModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int backupSize READ backupSize NOTIFY backupSizeChanged)
  Q_PROPERTY(bool storageIsBusy READ storageIsBusy NOTIFY storageIsBusyChanged)

 public:
  enum BackupItemInfoRoles {
    objectId = Qt::UserRole + 1,
    dangerLevel,
    detectName,
    errorInfo,
    additionalInfo,
    toRemove,
  };
  Q_ENUM(BackupItemInfoRoles)

  // How long the destructor waits for the worker's call in flight before it leaves the worker's
  // thread to end on its own: a hung service must not freeze the window.
  static constexpr unsigned long kWorkerStopWaitMs = 1500;

  explicit BackupModel(QObject* parent = nullptr);
  ~BackupModel() override;

  int backupSize() const { return m_backupSize; }
  bool storageIsBusy() const { return m_storageIsBusy; }

  Q_INVOKABLE int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The value of a role for one row; an invalid value for a role outside the table (traced).
  static QVariant GetInfoByRole(const OneItemInfo& row, int role);

  // For the tests: the rows as they stand, whether the first list has been applied, and the
  // worker's thread.
  const BackupRows& Rows() const { return m_rows; }
  bool Listed() const { return m_listed; }
  QThread* WorkerThread() const { return m_thread; }

 public slots:
  void removeFromBackup();
  void restoreFromBackup();
  void setToRemove(int row, bool value);
  void setToRemoveAll(bool value);
  bool getToRemove(int row);
  // 0 no row marked (or no rows), 1 every row marked, 2 some.
  int getToRemoveAll();

  // The model's own connections.
  void FillBackupInfo(QVariant info);
  void AddBackupItems(QVariant info);
  void SetRestorationErrors(QVariant errorsInfo);
  void processReceivedEvent(vul::Event event);
  void UpdateBackupListInfo();
  void backgroundActionBegin();
  void backgroundActionEnd();

 signals:
  void backupSizeChanged(int value);
  void storageIsBusyChanged(bool value);
  void RemoveFromBackup(QVariant backupIds);
  void RestoreFromBackup(QVariant backupIds);
  void AddToBackup(QVariant backupIds);
  void GetBackupInfo();

 private:
  using Handler = result_t (BackupModel::*)(const vul::Event&);
  static const std::map<int, Handler>& Handlers();

  result_t OnObjectRemovedFromBackup(const vul::Event& event);
  result_t OnObjectSavedToBackup(const vul::Event& event);
  result_t OnBackupObjectRemovedSoon(const vul::Event& event);
  // The event's ObjectId, of any integer kind; false (traced) when it has none.
  static bool ObjectIdOf(const vul::Event& event, std::uint64_t& id);

  void DeleteFromBackupList();
  void AddToBackupList();
  void UpdateBackupSize();
  QVariant MarkedIds() const;
  // The ids deleted since their completion was asked are needed only while completions are out.
  void ForgetDeletedIfSettled();

  int m_backupSize = 0;
  bool m_storageIsBusy = false;
  GuiThreadSubscription m_events;
  BackupRows m_rows;
  QTimer* m_timer = nullptr;
  std::int64_t m_changeMark = 0;
  bool m_listed = false;
  QList<std::uint64_t> m_pendingDeletions;
  QList<OneItemInfo> m_pendingAdditions;
  QList<std::uint64_t> m_pendingNewIds;
  // Completion requests sent and not answered yet, and the ids reported gone meanwhile.
  int m_completionsOut = 0;
  QSet<std::uint64_t> m_deletedSinceCompletion;
  BackupActionsWorker* m_worker = nullptr;
  QThread* m_thread = nullptr;
};

}  // namespace vul::gui
