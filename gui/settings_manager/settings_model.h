// The list behind the settings page: one row per protection component that the service runs as a
// monitoring task, with its on/off state, whether the product can run it (availability) and whether
// this user may switch it now (lock); switching is starting or stopping the task. The same object
// carries the host's participation in the cloud network TAV: the mode, whether a policy locks it,
// the participation statement and the link to more about it.
//
// Threads: everything runs on the GUI thread. Events arrive on the subscription's events thread,
// which only posts a copy of each to the GUI thread; so the rows and properties need no lock.
//
// The service: every refresh takes the remote locator from the application's product connection
// at that moment. A call that runs into a service that stopped answering waits out the
// connection's call deadline and takes the link down; every later call fails at once, until the
// connection has a link again, and the rows keep what they showed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include "gui/common/gui_thread_subscription.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"

class QTimer;

namespace vul {
struct Event;
}  // namespace vul

namespace vul::gui {

class OnDemandTaskListActions;

class SettingsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(QString tavEulaText READ tavEulaText NOTIFY tavEulaTextChanged)
  Q_PROPERTY(QString moreInfoLink READ moreInfoLink NOTIFY moreInfoLinkChanged)
  Q_PROPERTY(bool isTAVUnderPolicy READ isTAVUnderPolicy NOTIFY isTAVUnderPolicyChanged)
  Q_PROPERTY(TavMode currentTavMode READ currentTavMode NOTIFY currentTavModeChanged)

 public:
  enum SettingsRoles {
    settingId = Qt::UserRole + 1,
    settingName,
    settingDescription,
    settingStatus,
    availabilityStatus,
    settingLock
  };
  Q_ENUM(SettingsRoles)

  enum ComponentState {
    ComponentStateEnabled = 0,
    ComponentStateDisabled = 1,
    ComponentStateStarting = 2,
    ComponentStateStopping = 3,
    ComponentStateUnknown = 4
  };
  Q_ENUM(ComponentState)

  // The numbers the service reports in the application information (2 and 3 are reserved). The
  // service may also report 10, a container environment that this program does not support; a row
  // shows NotCertified for it.
  enum Availability {
    UnknownIssue = 0,
    Available = 1,
    BasesNotLoaded = 4,
    InterceptorConfigureError = 5,
    InterceptorDriverError = 6,
    NetworkServicesError = 7,
    NetworkInterceptorError = 8,
    NotCertified = 9
  };
  Q_ENUM(Availability)

  // The numbers of vul::types::TavUsage (No, Extended, Basic).
  enum TavMode { TavModeNone = 0, TavModeExtended = 1, TavModeBasic = 2 };
  Q_ENUM(TavMode)

  struct OneSettingInfo {
    std::uint64_t settingId = 0;  // the task id of the component's monitoring task
    QString name;
    QString description;
    ComponentState state = ComponentStateUnknown;
    std::uint32_t availability = UnknownIssue;  // an Availability value, or what the service reported
    bool lock = false;                          // the page must not offer the switch

    bool operator==(const OneSettingInfo& other) const;
  };

  explicit SettingsModel(QObject* parent = nullptr);
  // The same reading the statement from another folder than the product's doc folder (tests).
  SettingsModel(const std::string& docFolder, QObject* parent);
  ~SettingsModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // One role of a row; an invalid value (traced) for a role outside SettingsRoles.
  static QVariant GetInfoByRole(const OneSettingInfo& row, int role);

  // The statement file "tav_license." + language in the folder, whole; empty when it cannot be read.
  static std::string ReadTavEulaText(const std::string& folder, const std::string& language);

  // The monitoring tasks that the models of this process have seen are kept for the models that
  // come later; tests start from none.
  static void ForgetSeenComponentsForTests();

  QString tavEulaText() const { return m_tavEulaText; }
  QString moreInfoLink() const { return m_moreInfoLink; }
  bool isTAVUnderPolicy() const { return m_isTAVUnderPolicy; }
  TavMode currentTavMode() const { return m_currentTavMode; }

 signals:
  void tavEulaTextChanged(const QString& value);
  void moreInfoLinkChanged(const QString& value);
  void isTAVUnderPolicyChanged(bool value);
  void currentTavModeChanged(vul::gui::SettingsModel::TavMode value);

 public slots:
  // Asks the service to set the participation mode, accepting the statement with the change.
  // Turning participation on needs a statement that was read: nobody accepts a text not shown.
  void changeTAVState(vul::gui::SettingsModel::TavMode mode);
  void startTask(qulonglong id);
  void stopTask(qulonglong id);
  // The timer's tick: every row's state and lock, and the policy flag.
  void ForceCheckPolicy();

 private:
  using Handler = result_t (SettingsModel::*)(const vul::Event&);
  static const std::map<int, Handler>& HandlerTable();

  // Runs the event's handler (GUI thread); never throws.
  result_t OnEvent(const vul::Event& event);
  // Builds the rows when there are none, then refreshes one row (taskId) or all (-1).
  void UpdateSettingsList(std::int64_t taskId);
  void UpdateSettingInfo(oxa::IServiceLocator* remoteSl, std::uint64_t taskId, OneSettingInfo& row);
  // Re-reads every component's availability; true when any changed.
  bool UpdateComponentsAvailabilityInfo();
  void UpdateTavStateInfo();
  void UpdateTavPolicyInfo();

  result_t OnTaskStateChanged(const vul::Event& event);
  result_t OnAppSettingsChanged(const vul::Event& event);
  result_t OnOtherEvent(const vul::Event& event);

  void SetTavEulaText(const QString& value);
  void SetMoreInfoLink(const QString& value);
  void SetIsTAVUnderPolicy(bool value);
  void SetCurrentTavMode(TavMode value);

  std::vector<OneSettingInfo> m_rows;
  // Task id to the availability last read from the application information.
  std::map<std::uint64_t, std::uint32_t> m_availability;
  std::shared_ptr<OnDemandTaskListActions> m_actions;
  QTimer* m_timer = nullptr;

  QString m_tavEulaText;
  QString m_moreInfoLink;
  bool m_isTAVUnderPolicy = false;
  TavMode m_currentTavMode = TavModeNone;
  // Last: unsubscribed before anything its handler touches goes.
  GuiThreadSubscription m_events;
};

}  // namespace vul::gui
