// The notification pop-ups: selected product events become entries, queued on the model's events
// thread and moved once a second to the list that the pop-up window steps through. The rows of the
// model are the lines of the current entry.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTimer>
#include <QVariant>

#include "gui/common/events_processor.h"
#include "oxa/object.h"
#include "oxa/result.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

class PopupEventsModel;

// One line of a pop-up.
struct EventFieldInfo {
  std::uint32_t fieldId = 0;
  QString name;
  QString value;
  std::uint8_t format = 0;  // PopupEventsModel::InfoFormat
};
using EventFieldsInfo = std::vector<EventFieldInfo>;
using FieldsVector = std::vector<vul::types::AdditionalName::Type>;

// One pop-up entry.
struct EventDescription {
  vul::Event event;
  std::uint32_t tabId = 0;
  EventFieldsInfo fields;
  bool isTaskNotStarted = false;
};

class PopupEventsModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(PopupEventType popupEventType READ popupEventType NOTIFY popupEventTypeChanged)
  Q_PROPERTY(QString popupEventName READ popupEventName NOTIFY popupEventNameChanged)
  Q_PROPERTY(int totalNumberOfEvents READ totalNumberOfEvents NOTIFY totalNumberOfEventsChanged)
  Q_PROPERTY(uint tabId READ tabId NOTIFY tabIdChanged)
  Q_PROPERTY(QString link READ link NOTIFY linkChanged)
  Q_PROPERTY(int currentEventIdx READ currentEventIdx WRITE SetCurrentEventInfo NOTIFY currentEventIdxChanged)

 public:
  enum InfoFormat { InfoFormatNone = 0, InfoFormatBold = 1, InfoFormatRed = 2, InfoFormatLink = 3 };
  Q_ENUM(InfoFormat)
  enum PopupEventType { ScanResultEvent = 1, NoFieldsEvent = 116, CommonEvent = 117 };
  Q_ENUM(PopupEventType)
  // fieldIsPath: the line shows a file's path, which the window shortens in the middle so that
  // the file name stays.
  enum PopupEventRoles { eventName = Qt::UserRole + 1, fieldName, fieldValue, fieldFormat, fieldIsPath };
  Q_ENUM(PopupEventRoles)

  // At most this many entries wait in each list; beyond it the oldest go. A user steps through a
  // handful of pop-ups, while a burst of detections must not hold the program's memory.
  static constexpr std::size_t kMaxEntries = 1000;

  using Handler = result_t (PopupEventsModel::*)(const vul::Event&);
  using DispatchTable = std::map<std::uint32_t, Handler>;

  explicit PopupEventsModel(QObject* parent = nullptr);
  ~PopupEventsModel() override;

  PopupEventType popupEventType() const { return m_popupEventType; }
  QString popupEventName() const { return m_popupEventName; }
  int totalNumberOfEvents() const { return m_totalNumberOfEvents; }
  uint tabId() const { return m_tabId; }
  QString link() const { return m_link; }
  // Read on the GUI thread, the only writer.
  int currentEventIdx() const { return m_currentEventIdx; }
  void SetCurrentEventInfo(int idx);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Queues a copy of the entry for the next tick; any thread.
  void AddNewEvent(const EventDescription& entry);
  // The events thread's entry point: dispatches by event type.
  result_t OnEvent(const vul::Event& event);

  static QString GetPopupName(const vul::types::EventName::Type& type);
  // The filter of the subscription: exactly the handled event types, ascending.
  static vul::EventFilter MakeFilter();

  // Line and entry builders of the handlers.
  static void AddMandatoryFieldsInfo(const vul::Event& event, const FieldsVector& fields, EventFieldsInfo& lines);
  static void AddOptionalFieldsInfo(const vul::Event& event, const FieldsVector& fields, EventFieldsInfo& lines);
  static void AddEventDateInfo(const vul::Event& event, EventFieldsInfo& lines);
  static InfoFormat GetFieldFormat(std::uint32_t fieldId);
  static result_t GetLocalizedFieldValue(const vul::Event& event, vul::types::AdditionalName::Type field, QString& out);
  static EventDescription MakeEventDescription(const vul::Event& event, const EventFieldsInfo& lines,
                                               const std::uint32_t* tabId = nullptr);

 public slots:
  void CleanPopupModel();
  void EraseCurrentPopup();
  void ResubscribeToProduct();
  void UpdatePopupEventsInfo();

 signals:
  void popupEventTypeChanged(PopupEventType value);
  void popupEventNameChanged(QString value);
  void totalNumberOfEventsChanged(int value);
  void tabIdChanged(uint value);
  void linkChanged(QString value);
  void currentEventIdxChanged(int value);

 private:
  friend const DispatchTable& PopupDispatchTable();

  void Subscribe();
  void Unsubscribe();
  void SubscribeProcessor();
  void SetTotalNumberOfEvents(int n);

  // Handlers, on the events thread.
  result_t OnTaskStateChanged(const vul::Event& event);
  result_t OnThreatEvent(const vul::Event& event);
  result_t OnObjectAction(const vul::Event& event);
  result_t OnTaskNotStarted(const vul::Event& event);
  result_t OnAvhbEvent(const vul::Event& event);
  result_t OnTavStateChanged(const vul::Event& event);
  result_t OnPhishingDetected(const vul::Event& event);
  result_t OnAccessEvent(const vul::Event& event);
  result_t OnPreviouslyOpenedLinkDetected(const vul::Event& event);
  result_t OnContainerEvent(const vul::Event& event);
  result_t OnImageEvent(const vul::Event& event);
  result_t OnUntrustedCertificateEvent(const vul::Event& event);
  result_t OnTavServiceChanged(const vul::Event& event);
  result_t OnProcessTerminationEvent(const vul::Event& event);
  result_t OnApplicationStartupBlocked(const vul::Event& event);
  result_t FieldDrivenHandler(const vul::Event& event, const char* signature, const FieldsVector& mandatory,
                              const FieldsVector* optional, bool withDate);

  PopupEventType m_popupEventType = CommonEvent;
  QString m_popupEventName;
  int m_totalNumberOfEvents = 0;
  uint m_tabId = 0;
  QString m_link;
  oxa::objptr_t<EventsProcessor> m_eventsProcessor;

  mutable std::mutex m_shownMutex;
  int m_currentEventIdx = -1;                 // written under m_shownMutex
  std::vector<EventDescription> m_shownEvents;  // m_shownMutex

  QTimer* m_updateTimer = nullptr;

  std::mutex m_incomingMutex;
  std::deque<EventDescription> m_incomingEvents;  // m_incomingMutex
  std::size_t m_droppedIncoming = 0;              // m_incomingMutex; since the last tick
};

}  // namespace vul::gui
