// The list model of the protection centre: one row per issue that needs the user's attention
// (databases not loaded or out of date, an update running, file threat protection off, a full scan
// never run, the backup storage nearly full, a patch or restart pending), each with its title,
// description and the action that resolves it. The rows follow the service: a repeating 1000 ms
// timer on the GUI thread refreshes them when a product event marked the model, and otherwise once
// more than 31 s have passed on the steady clock.
//
// Each refresh reads its sources one by one: the application information, the update task, the
// file threat protection task, the full-scan task, the task-management right and the storage fill.
// A source that cannot be read leaves the issues it decides as they were and the others refresh;
// until the application information or the update task has been read once, its issues follow from
// the defaults instead (nothing known is no news that all is well). "Access denied" for a task is an
// answer (the user may not see it), not a failure. Without a connection the refresh ends at once and
// every row stays.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariant>

#include "gui/common/events_processor.h"
#include "gui/task_manager/task_info.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace vul {
struct AppInfo;
struct Event;
}  // namespace vul

namespace vul::gui {

class OnDemandTaskListActions;
class ProtectionStateInfoProvider;

class ProtectionStateModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The action of a row; the numbers double as the issue ids and fix the row order.
  enum IssuesActionsType {
    ActionUnknown = 0,
    ActionStartUpdate = 1,
    ActionStopUpdate = 2,
    ActionEnableComponent = 3,
    ActionStartScan = 4,
    ActionStorageLink = 6,
    ActionNone = 7
  };
  Q_ENUM(IssuesActionsType)

  enum IssuesRoles { issueId = Qt::UserRole + 1, issueTitle, issueDescription, actionsType, taskName, available };
  Q_ENUM(IssuesRoles)

  // One row.
  struct OneIssueInfo {
    QString issueTitle;
    QString issueDescription;
    std::int32_t id = ActionUnknown;
    QString taskName;
    bool available = false;

    bool operator==(const OneIssueInfo& other) const {
      return issueTitle == other.issueTitle && issueDescription == other.issueDescription && id == other.id &&
             taskName == other.taskName && available == other.available;
    }
    bool operator!=(const OneIssueInfo& other) const { return !(*this == other); }
  };

  // What the 31 s rule measures with.
  using SteadyClock = std::chrono::steady_clock::time_point (*)();

  explicit ProtectionStateModel(QObject* parent = nullptr);
  // The same on another steady clock (tests).
  explicit ProtectionStateModel(SteadyClock clock, QObject* parent = nullptr);
  ~ProtectionStateModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The value of a role for the row in key order; an invalid value for an unknown role or row.
  QVariant GetInfoByRole(int row, int role) const;

  // The event handler: runs on the subscription's events thread, touches nothing but the change
  // mark, never throws.
  result_t OnEvent(const vul::Event& event);

 public slots:
  // The page's buttons: the named task through the task-manager client. True when the service took
  // the command; a refusal or failure is traced and gives false, so that the page does not go on
  // showing a start that is not happening. The rows follow the task's state event and the next
  // refresh.
  bool startTask(QString taskName);
  bool stopTask(QString taskName);
  // The timer's slot: refreshes when marked or after 31 s; never throws.
  void UpdateProtectionStateInfo();

 private:
  using Handler = result_t (ProtectionStateModel::*)(const vul::Event&);
  using TaskCommand = result_t (OnDemandTaskListActions::*)(oxa::IServiceLocator*, const std::string&);
  static const std::map<int, Handler>& HandlerTable();

  result_t OnAppSettingsChanged(const vul::Event& event);
  result_t OnTaskStateChanged(const vul::Event& event);
  void MarkChanged();

  void Subscribe();
  void Unsubscribe();
  void SetProtectionStateInfo();
  void UpdateProtectionIssue(oxa::IServiceLocator* remoteSl, const vul::AppInfo& appInfo);
  void UpdateAppInfoIssues(oxa::IServiceLocator* remoteSl, const vul::AppInfo* appInfo,
                           const std::optional<vul::gui::TaskInfo>& updateTask);
  void UpdateBackupInfo(oxa::IServiceLocator* remoteSl);
  // Whether the user may manage local tasks (or, without that, no central policy governs the
  // host); the last answer when the service cannot tell.
  bool TaskRight();

  // The start or stop of a task; a failure (a refusal, no connection) is traced with its text and
  // gives false.
  bool RunTaskCommand(const char* name, TaskCommand command, const char* failure, const QString& taskName);

  void AddOrUpdateIssue(const OneIssueInfo& issue);
  void RemoveIssue(std::int32_t id);

  const SteadyClock m_clock;
  std::map<std::int32_t, OneIssueInfo> m_issues;
  std::mutex m_refreshLock;
  QTimer* m_timer = nullptr;
  std::mutex m_markLock;
  std::int64_t m_changeMark = 0;
  std::chrono::steady_clock::time_point m_lastRefresh;
  oxa::IServiceLocator* m_localSl = nullptr;
  oxa::objptr_t<EventsProcessor> m_eventsProcessor;
  std::shared_ptr<ProtectionStateInfoProvider> m_provider;
  // Whether the application information and the update task were ever read: until then a failed
  // read leaves nothing to keep.
  bool m_appInfoRead = false;
  bool m_updateTaskRead = false;
  // The task-management flags of the last answer; none until the service gave one.
  bool m_allowUserManageLocalTasks = false;
  bool m_allowUserManageGroupTasks = false;
  bool m_taskRight = false;
};

}  // namespace vul::gui
