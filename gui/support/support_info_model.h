// What the support page and its tracing page show: the operating system, the databases' release
// date, whether a central policy manages the application, the link ids of the knowledge base and of
// the support site, and the product's tracing (on or off, its level and folder), which the user
// turns on and off here. Everything changes on the GUI thread: at construction, through the two
// slots, and when the service reports new settings (event 23) or applied databases (event 28).
//
// The selected trace level belongs to the process, not to a page: every instance shows it and
// signals its changes, so the support page and the tracing page always agree on it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <QObject>
#include <QString>

#include "gui/common/gui_thread_subscription.h"
#include "oxa/result.h"

namespace vul {
struct Event;
}  // namespace vul

namespace vul::gui {

class ProductSettingsActions;

class SupportInfoModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString avBasesDate READ avBasesDate NOTIFY avBasesDateChanged)
  Q_PROPERTY(QString osInfo READ osInfo NOTIFY osInfoChanged)
  Q_PROPERTY(QString kbLink READ kbLink NOTIFY kbLinkChanged)
  Q_PROPERTY(QString supportLink READ supportLink NOTIFY supportLinkChanged)
  Q_PROPERTY(QString tracingTraceFolder READ tracingTraceFolder NOTIFY tracingTraceFolderChanged)
  Q_PROPERTY(bool settingsChanging READ settingsChanging NOTIFY settingsChangingChanged)
  Q_PROPERTY(
      TraceLevels productTraceLevel READ productTraceLevel WRITE setProductTraceLevel NOTIFY productTraceLevelChanged)
  Q_PROPERTY(bool productTracesTurnedOn READ productTracesTurnedOn NOTIFY productTracesTurnedOnChanged)
  Q_PROPERTY(bool appSettingsAreAccessible READ appSettingsAreAccessible NOTIFY appSettingsAreAccessibleChanged)
  Q_PROPERTY(PolicyType policyType READ policyType NOTIFY policyTypeChanged)

 public:
  // The numbers of vul::types::TraceLevel.
  enum TraceLevels { TraceLevelNotDetailed = 1, TraceLevelDetailed = 2, TraceLevelMediumDetailed = 3 };
  Q_ENUM(TraceLevels)

  enum PolicyType { NoPolicy = 0, OrvaneFleetConsole = 1 };
  Q_ENUM(PolicyType)

  explicit SupportInfoModel(QObject* parent = nullptr);
  ~SupportInfoModel() override;

  QString avBasesDate() const { return m_avBasesDate; }
  QString osInfo() const { return m_osInfo; }
  QString kbLink() const { return m_kbLink; }
  QString supportLink() const { return m_supportLink; }
  QString tracingTraceFolder() const { return m_tracingTraceFolder; }
  bool settingsChanging() const { return m_settingsChanging; }
  TraceLevels productTraceLevel() const;
  // Stores the selection for every instance; sends nothing to the service.
  void setProductTraceLevel(TraceLevels traceLevel);
  bool productTracesTurnedOn() const { return m_productTracesTurnedOn; }
  bool appSettingsAreAccessible() const { return m_appSettingsAreAccessible; }
  PolicyType policyType() const { return m_policyType; }

  // The selection back to its start (TraceLevelNotDetailed), for tests that begin afresh.
  static void ResetSelectedTraceLevelForTests();

 signals:
  void avBasesDateChanged(const QString& value);
  void osInfoChanged(const QString& value);
  void kbLinkChanged(const QString& value);
  void supportLinkChanged(const QString& value);
  void tracingTraceFolderChanged(const QString& value);
  void settingsChangingChanged(bool value);
  void productTraceLevelChanged(vul::gui::SupportInfoModel::TraceLevels value);
  void productTracesTurnedOnChanged(bool value);
  void appSettingsAreAccessibleChanged(bool value);
  void policyTypeChanged(vul::gui::SupportInfoModel::PolicyType value);

 public slots:
  // Chooses the level; applied at once while traces are on, else kept for the next toggle.
  void setSelectedTraceLevel(vul::gui::SupportInfoModel::TraceLevels traceLevel);
  // Traces off while they are on, else on at the selected level.
  void toggleTraceLevel();

 private:
  using Handler = result_t (SupportInfoModel::*)(const vul::Event&);
  static const std::map<int, Handler>& HandlerTable();
  // Every instance, for the signal of the shared level.
  static void SetSharedTraceLevel(TraceLevels traceLevel);

  // Runs the event's handler (GUI thread); never throws.
  result_t OnEvent(const vul::Event& event);
  void SetAvBasesDateInfo();
  void SetProductTraceInfo();
  void SetPolicyTypeInfo();
  // Sends the level (0 turns traces off) with settingsChanging true around the call.
  void SendTraceLevel(std::uint32_t level);

  result_t OnApplicationSettingsChanged(const vul::Event& event);
  result_t OnAVBasesStateChanged(const vul::Event& event);

  void SetAvBasesDate(const QString& value);
  void SetOsInfo(const QString& value);
  void SetKbLink(const QString& value);
  void SetSupportLink(const QString& value);
  void SetTracingTraceFolder(const QString& value);
  void SetSettingsChanging(bool value);
  void SetProductTracesTurnedOn(bool value);
  void SetAppSettingsAreAccessible(bool value);
  void SetPolicyType(PolicyType value);

  std::shared_ptr<ProductSettingsActions> m_actions;

  QString m_avBasesDate;
  QString m_osInfo;
  QString m_kbLink;
  QString m_supportLink;
  QString m_tracingTraceFolder;
  bool m_settingsChanging = false;
  bool m_productTracesTurnedOn = false;
  bool m_appSettingsAreAccessible = false;
  PolicyType m_policyType = NoPolicy;
  // Last: unsubscribed before anything its handler touches goes.
  GuiThreadSubscription m_events;
};

}  // namespace vul::gui
