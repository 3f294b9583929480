// The application information of the main window: the overall danger level with its summary
// line, the last full scan and its result, the last update and the databases state, and whether
// the scan and update pages have tasks to show. Everything is recomputed from the service on the
// GUI thread by a 1000 ms timer when an event or a policy change marked it, or after 60 s.
//
// A read that fails says so the same way on every summing-up property: infoIsReady false,
// dangerLevel Critical and an empty issuesInfo, until a read succeeds again (which makes infoIsReady
// true); the scan and update lines keep what the last read gave.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include <QObject>
#include <QString>
#include <QTimer>

#include "gui/common/events_processor.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"

namespace vul {
struct Event;
}

namespace vul::gui {

class AppInfoModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isUnderPolicy READ isUnderPolicy NOTIFY isUnderPolicyChanged)
  Q_PROPERTY(QString infoLastScanTime READ infoLastScanTime NOTIFY infoLastScanTimeChanged)
  Q_PROPERTY(QString infoLastScanResult READ infoLastScanResult NOTIFY infoLastScanResultChanged)
  Q_PROPERTY(QString infoLastUpdateTime READ infoLastUpdateTime NOTIFY infoLastUpdateTimeChanged)
  Q_PROPERTY(QString infoDatabasesState READ infoDatabasesState NOTIFY infoDatabasesStateChanged)
  Q_PROPERTY(bool infoDatabasesIsError READ infoDatabasesIsError NOTIFY infoDatabasesIsErrorChanged)
  Q_PROPERTY(bool infoScanResultIsError READ infoScanResultIsError NOTIFY infoScanResultIsErrorChanged)
  Q_PROPERTY(bool scanInfoAvailable READ scanInfoAvailable NOTIFY scanInfoAvailableChanged)
  Q_PROPERTY(bool updateInfoAvailable READ updateInfoAvailable NOTIFY updateInfoAvailableChanged)
  Q_PROPERTY(bool infoIsReady READ infoIsReady NOTIFY infoIsReadyChanged)
  Q_PROPERTY(DangerLevel dangerLevel READ dangerLevel NOTIFY dangerLevelChanged)
  Q_PROPERTY(QString issuesInfo READ issuesInfo NOTIFY issuesInfoChanged)

 public:
  enum DangerLevel { OK = 0, Warning = 1, Critical = 2 };
  Q_ENUM(DangerLevel)

  // The contributions of one recompute: the highest level and how many came at each level.
  struct DangerInfo {
    DangerLevel level = OK;
    std::map<DangerLevel, std::int32_t> issues{{OK, 0}, {Warning, 0}, {Critical, 0}};

    void Reset();
    void Add(DangerLevel newLevel);
  };

  // Seconds since 1970: what the model's marks and its 60 s rule count in.
  using Clock = std::int64_t (*)();

  explicit AppInfoModel(QObject* parent = nullptr);
  // The same on another clock (tests); it is read on the GUI thread and on the events thread.
  explicit AppInfoModel(Clock clock, QObject* parent = nullptr);
  ~AppInfoModel() override;

  bool isUnderPolicy() const { return m_isUnderPolicy; }
  QString infoLastScanTime() const { return m_infoLastScanTime; }
  QString infoLastScanResult() const { return m_infoLastScanResult; }
  QString infoLastUpdateTime() const { return m_infoLastUpdateTime; }
  QString infoDatabasesState() const { return m_infoDatabasesState; }
  bool infoDatabasesIsError() const { return m_infoDatabasesIsError; }
  bool infoScanResultIsError() const { return m_infoScanResultIsError; }
  bool scanInfoAvailable() const { return m_scanInfoAvailable; }
  bool updateInfoAvailable() const { return m_updateInfoAvailable; }
  bool infoIsReady() const { return m_infoIsReady; }
  DangerLevel dangerLevel() const { return m_dangerLevel; }
  QString issuesInfo() const { return m_issuesInfo; }

  // The event handler: runs on the subscription's events thread, never throws.
  result_t OnEvent(const vul::Event& event);

 signals:
  void isUnderPolicyChanged(bool value);
  void infoLastScanTimeChanged(const QString& value);
  void infoLastScanResultChanged(const QString& value);
  void infoLastUpdateTimeChanged(const QString& value);
  void infoDatabasesStateChanged(const QString& value);
  void infoDatabasesIsErrorChanged(bool value);
  void infoScanResultIsErrorChanged(bool value);
  void scanInfoAvailableChanged(bool value);
  void updateInfoAvailableChanged(bool value);
  void infoIsReadyChanged(bool value);
  void dangerLevelChanged(vul::gui::AppInfoModel::DangerLevel value);
  void issuesInfoChanged(const QString& value);
  // A user-started scan task has just started. Emitted on the events thread.
  void customScanStarted();

 public slots:
  // The timer's slot (GUI thread).
  void UpdateAppInfo();

 private:
  using Handler = result_t (AppInfoModel::*)(const vul::Event&);
  static const std::map<int, Handler>& HandlerTable();

  void Subscribe();
  void Unsubscribe();
  void CheckTaskPolicyChanged();
  void SetAppInfo();
  void UpdateTasksInfo(oxa::IServiceLocator* remoteSl);
  void UpdateBackupInfo(oxa::IServiceLocator* remoteSl);
  void UpdateTaskAvailabilityInfo(oxa::IServiceLocator* remoteSl);
  QString Summary() const;
  // What a read of the service that failed (at construction or in a recompute) shows.
  void ShowReadFailure();

  result_t OnAppSettingsChanged(const vul::Event& event);
  result_t OnTaskStateChanged(const vul::Event& event);

  void SetIsUnderPolicy(bool value);
  void SetInfoLastScanTime(const QString& value);
  void SetInfoLastScanResult(const QString& value);
  void SetInfoLastUpdateTime(const QString& value);
  void SetInfoDatabasesState(const QString& value);
  void SetInfoDatabasesIsError(bool value);
  void SetInfoScanResultIsError(bool value);
  void SetScanInfoAvailable(bool value);
  void SetUpdateInfoAvailable(bool value);
  void SetInfoIsReady(bool value);
  void SetDangerLevel(DangerLevel value);
  void SetIssuesInfo(const QString& value);

  const Clock m_clock;
  bool m_isUnderPolicy = false;
  QString m_infoLastScanTime;
  QString m_infoLastScanResult;
  QString m_infoLastUpdateTime;
  QString m_infoDatabasesState;
  bool m_infoDatabasesIsError = false;
  bool m_infoScanResultIsError = false;
  bool m_scanInfoAvailable = true;
  bool m_updateInfoAvailable = true;
  bool m_infoIsReady = false;
  DangerLevel m_dangerLevel = Critical;
  QString m_issuesInfo;

  // Set by the events thread (time() seconds), tested and cleared by the GUI thread; 0 = nothing.
  std::atomic<std::int64_t> m_lastUpdateTime{0};
  std::int64_t m_lastRecomputeTime = 0;
  bool m_allowUserManageLocalTasks = false;
  bool m_allowUserManageGroupTasks = false;
  oxa::objptr_t<EventsProcessor> m_eventsProcessor;
  std::mutex m_mutex;
  QTimer* m_timer = nullptr;
  DangerInfo m_dangerInfo;
};

}  // namespace vul::gui
