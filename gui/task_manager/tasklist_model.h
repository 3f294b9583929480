// The list model behind the scan page and the update page: one row per scan task (the on-demand
// scans and the integrity check) or per update task, with everything the row shows, the page's
// commands, and whether an update can be rolled back.
//
// Threads: the model lives on the GUI thread, which alone changes the rows (under the rows lock).
// The event handlers run on the subscription's events thread: they read the task from the service,
// build its row and hand it over through mutex-guarded queues that the 1000 ms timer drains one
// change per task per tick, or, for progress, through a queued signal applied at once. A full
// reload comes when the page sets the mode, at the first tick, and then at the first tick more than
// 60 s (steady clock) after the previous one.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "gui/common/events_processor.h"
#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"

class QTimer;

namespace vul {
struct Event;
}  // namespace vul

namespace vul::gui {

class OnDemandTaskListActions;

class TaskListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(bool scanTasksMode READ scanTasksMode WRITE setScanTasksMode NOTIFY scanTasksModeChanged)
  Q_PROPERTY(uchar defaultUpdateTaskId READ defaultUpdateTaskId NOTIFY defaultUpdateTaskIdChanged)
  Q_PROPERTY(bool isRollbackAvailable READ isRollbackAvailable NOTIFY isRollbackAvailableChanged)

 public:
  enum TaskStates {
    TaskStateStarting = 0,
    TaskStateStarted = 1,
    TaskStatePausing = 2,
    TaskStateSuspended = 3,
    TaskStateResuming = 4,
    TaskStateStopping = 5,
    TaskStateStopped = 6,
    TaskStateUnknown = 7
  };
  Q_ENUM(TaskStates)

  enum TaskInfoRoles {
    taskName = Qt::UserRole + 1,
    taskId,
    cannotBeDeleted,
    canBeStarted,
    canBeStopped,
    showFullInfo,
    showStartButton,
    showStopButton,
    currentState,
    taskReportType,
    progressValue,
    progressInfo,
    scheduleInfo,
    summary,
    resultInfo,
    resultIsError
  };
  Q_ENUM(TaskInfoRoles)

  // One row, built from one task record.
  struct OneTaskInfo {
    QString taskName;
    std::uint64_t taskId = 0;
    bool cannotBeDeleted = false;
    bool canBeStarted = false;
    bool canBeStopped = false;
    bool showFullInfo = false;
    bool showStartButton = true;
    bool showStopButton = true;
    bool resultIsError = false;
    std::int8_t currentState = TaskStateUnknown;
    std::int8_t taskReportType = 0;
    QString scheduleInfo;
    QString summary;
    QString resultInfo;
    std::int8_t progressValue = 0;
    QStringList progressInfo;
    std::optional<vul::OxsStatistic> offlineStatistics;
    vul::gui::TaskInfo taskInfo;
    // The row says how far the task has come (a progress event, or a state that ends the run); a
    // state change that does not keeps the progress the page already shows.
    bool carriesProgress = false;
  };

  // Seconds of the clock that the 60 s reload rule and the pending mark count in.
  using Clock = std::int64_t (*)();

  explicit TaskListModel(QObject* parent = nullptr);
  // The same on another clock (tests); it is read on the GUI thread and on the events thread.
  explicit TaskListModel(Clock clock, QObject* parent = nullptr);
  ~TaskListModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  static QVariant GetInfoByRole(const OneTaskInfo& row, int role);

  bool scanTasksMode() const { return m_scanTasksMode.load(); }
  void setScanTasksMode(bool mode);
  uchar defaultUpdateTaskId() const { return m_defaultUpdateTaskId; }
  bool isRollbackAvailable() const { return m_isRollbackAvailable; }

  // The row of a task record, as the page shows it (GUI thread and events thread).
  OneTaskInfo ToOneTaskInfo(const vul::gui::TaskInfo& task) const;

  // The events processor's entry point, on its events thread; never throws.
  result_t OnEvent(const vul::Event& event);

 signals:
  void scanTasksModeChanged(bool mode);
  void defaultUpdateTaskIdChanged(uchar id);
  void isRollbackAvailableChanged(bool available);
  // Emitted on the events thread; applied on the GUI thread.
  void taskProgressReady(qulonglong taskId, vul::gui::TaskListModel::OneTaskInfo row);

 public slots:
  void startTask(qulonglong id);
  void stopTask(qulonglong id);
  void pauseTask(qulonglong id);
  void resumeTask(qulonglong id);
  void deleteTask(qulonglong id);
  void rollbackUpdate();
  // The timer tick.
  void updateTaskListInfo();

 private slots:
  void ApplyTaskProgress(qulonglong taskId, vul::gui::TaskListModel::OneTaskInfo row);

 private:
  using Handler = result_t (TaskListModel::*)(const vul::Event&);
  static const std::map<int, Handler>& HandlerTable();

  void Subscribe();
  void Unsubscribe();
  void DeleteTemporaryTasksInfo();

  void SetTaskListInfo();
  void FillTaskStatisticsInfo(OneTaskInfo& row) const;
  void UpdateRollbackInfo();

  bool IsTaskByType(const vul::Event& event) const;
  result_t OnTaskCreated(const vul::Event& event);
  result_t OnTaskDeleted(const vul::Event& event);
  result_t OnTaskStateChanged(const vul::Event& event);
  result_t OnTaskProgressChanged(const vul::Event& event);
  result_t OnAppSettingsChanged(const vul::Event& event);
  void SetPending();

  void AddToTaskList();
  void ChangeExistingTaskInfo();
  void DeleteFromTaskList();
  // One task by its id, traced when it fails: 0, or a failure. A result of 1 from the client is a
  // failure that it traced and absorbed (its record is empty: a row of it would be nameless, of id
  // 0), so it fails here too. Any thread.
  result_t ReadTask(std::uint64_t id, vul::gui::TaskInfo& task) const;
  // Index of the first row of the task, -1 when there is none (rows lock held).
  int FindRow(std::uint64_t id) const;
  // Replaces a row and signals the change of every role (rows lock held).
  void ReplaceRow(int row, OneTaskInfo info);

  const uchar m_defaultUpdateTaskId = 6;
  bool m_isRollbackAvailable = false;
  std::vector<OneTaskInfo> m_taskList;
  mutable std::mutex m_rowsMutex;
  QTimer* m_timer = nullptr;
  std::mutex m_pendingMutex;
  std::int64_t m_pendingSince = 0;
  std::optional<std::int64_t> m_lastFullUpdate;  // none until the first timer-driven reload
  std::atomic<bool> m_scanTasksMode{false};
  const Clock m_clock;
  oxa::IServiceLocator* m_localSl = nullptr;
  std::shared_ptr<OnDemandTaskListActions> m_taskListActions;
  oxa::objptr_t<EventsProcessor> m_eventsProcessor;
  std::mutex m_deleteMutex;
  std::vector<std::uint64_t> m_taskListToDelete;
  std::mutex m_addMutex;
  std::vector<OneTaskInfo> m_taskListToAdd;
  std::mutex m_changeMutex;
  std::map<std::uint64_t, std::deque<OneTaskInfo>> m_tasksToChange;
};

}  // namespace vul::gui

Q_DECLARE_METATYPE(vul::gui::TaskListModel::OneTaskInfo)
