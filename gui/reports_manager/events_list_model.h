// The event table of the reports page: the events of one report source within one period, newest
// first, optionally narrowed by a search text, each row offering its description (role "event").
//
// Contract:
// - Everything here runs on the GUI thread, except the loader's queries (on the loader thread) and
//   OnEvent (on the subscription's events thread, which only emits eventReceived).
// - A change of source, period or search text reloads: the rows go, the generation grows, and the
//   first batch of 100 is requested; needMoreData asks for the next 100 older than the last event
//   applied. Each request carries its generation and its number; only the result of the latest
//   request of the current generation is applied, any other result changes nothing, so no batch is
//   applied twice.
// - Live events that arrive before the first batch of a load is applied wait in the pending queue
//   (only while a source is selected), and go on top of that batch unless it holds them already;
//   afterwards they go straight to row 0 when they belong to the report and are newer than row 0
//   (an older one came with a batch, which can be read between its storing and its delivery).
// - data() never throws: a row it cannot describe gives an invalid value.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringListModel>
#include <QThread>
#include <QVariant>

#include "gui/common/events_processor.h"
#include "gui/reports_manager/background_event_loader.h"
#include "gui/reports_manager/event_model.h"
#include "gui/reports_manager/event_rows.h"
#include "gui/reports_manager/lru_cache.h"
#include "gui/reports_manager/report_period.h"
#include "gui/reports_manager/reports_actions.h"
#include "gui/task_manager/task_info.h"
#include "oxa/datetime.h"
#include "oxa/object.h"
#include "oxa/string.h"
#include "vul_utils/event.h"

namespace vul::gui {

// The event types of the system-audit report, in the order they are asked for.
extern const std::vector<std::uint32_t> SystemAuditEventTypes;

class EventsListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString period READ period NOTIFY periodChanged)
  Q_PROPERTY(vul::gui::EventModel* eventModel READ eventModel NOTIFY eventModelChanged)
  Q_PROPERTY(QStringListModel* columns READ columns NOTIFY columnsChanged)
  Q_PROPERTY(bool canBePeriodIncreased READ canBePeriodIncreased NOTIFY canBePeriodIncreasedChanged)
  Q_PROPERTY(bool canBePeriodDecreased READ canBePeriodDecreased NOTIFY canBePeriodDecreasedChanged)
  Q_PROPERTY(bool isDataLoading READ isDataLoading NOTIFY isDataLoadingChanged)
  Q_PROPERTY(bool hasMoreData READ hasMoreData NOTIFY hasMoreDataChanged)
  Q_PROPERTY(QString searchString READ searchString WRITE setSearchString NOTIFY searchStringChanged)

 public:
  enum EventRoles { event = Qt::UserRole + 1 };
  Q_ENUM(EventRoles)

  enum EventPeriod {
    Day = period::Day,
    Week = period::Week,
    Month = period::Month,
    Year = period::Year,
    All = period::All,
    InvalidPeriod = period::InvalidPeriod
  };
  Q_ENUM(EventPeriod)

  static constexpr int kBatchSize = 100;
  static constexpr std::size_t kDetailCacheSize = 8192;

  explicit EventsListModel(QObject* parent = nullptr);
  ~EventsListModel() override;

  QString title() const { return m_title; }
  QString period() const { return m_periodText; }
  EventModel* eventModel() const { return m_eventModel; }
  QStringListModel* columns() const { return m_columns; }
  bool canBePeriodIncreased() const { return m_canBePeriodIncreased; }
  bool canBePeriodDecreased() const { return m_canBePeriodDecreased; }
  bool isDataLoading() const { return m_isDataLoading; }
  bool hasMoreData() const { return m_hasMoreData; }
  QString searchString() const { return m_searchString; }
  void setSearchString(const QString& text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The event of a row (row 0 the newest); throws std::out_of_range "Invalid eventID - it is out of
  // range" for a row outside the rows.
  const vul::Event& GetEventAt(int row) const;
  // The row's event and description through the detail cache; false (and a default event with an
  // empty description) for a row outside the rows.
  bool GetEventByIdx(int row, EventModel::EventDescriptionType& out) const;
  // The event's description from the cache, built and cached on a miss.
  void GetDetailedEventInfo(const vul::Event& event, EventModel::EventDescriptionType& out) const;
  // The subscription's handler (events thread).
  result_t OnEvent(const vul::Event& event);
  // Does a live event belong to the report shown. Throws when a task is selected and the event
  // carries no TaskId.
  bool MatchCurrentFilters(const vul::Event& event) const;

  // What the tests look at: the selection, the period range and the detail cache.
  vul::core::TaskId SelectedTaskId() const { return m_taskId; }
  const std::vector<oxa::types::string16_t>& SelectedTaskTypes() const { return m_taskTypes; }
  const std::vector<std::uint32_t>& SelectedEventTypes() const { return m_eventTypes; }
  EventPeriod CurrentPeriod() const { return m_period; }
  bool RangeActive() const { return m_rangeActive; }
  oxa::LocalDateTime RangeStart() const { return m_rangeStart; }
  oxa::LocalDateTime RangeEnd() const { return m_rangeEnd; }
  oxa::LocalDateTime OldestEventTime() const { return m_oldestEventTime; }
  std::size_t PendingCount() const { return m_pending.size(); }
  std::size_t DetailCacheSize() const { return m_detailCache.Size(); }
  bool DetailCacheHolds(vul::Event::IdType id) const { return m_detailCache.Contains(id); }
  const EventRows& Rows() const { return m_rows; }
  QThread* LoaderThread() const { return m_loaderThread; }

 public slots:
  void changePeriod(int position, EventPeriod period);
  void setEventSource(qulonglong componentId);
  QString getPeriodName(EventPeriod period);
  void batchLoaded(QVariant eventList);
  void needMoreData();
  void processReceivedEvent(vul::Event event);

 signals:
  void titleChanged(QString value);
  void periodChanged(QString value);
  void eventModelChanged(vul::gui::EventModel* value);
  void columnsChanged(QStringListModel* value);
  void canBePeriodIncreasedChanged(bool value);
  void canBePeriodDecreasedChanged(bool value);
  void isDataLoadingChanged(bool value);
  void hasMoreDataChanged(bool value);
  void searchStringChanged(QString value);
  void loadBatch(QVariant actions);
  void eventReceived(vul::Event event);

 private:
  using DetailCache = LruCache<vul::Event::IdType, EventModel::EventDescriptionType>;

  void LoadByTaskId(const QString& title, vul::core::TaskId taskId);
  void LoadByTaskTypes(const QString& title, const std::vector<oxa::types::string16_t>& taskTypes);
  void LoadSystemAudit();
  void ReloadTaskEventList();
  void LoadTaskEventList();
  bool CreateQueryObject(ReportsActions& query) const;
  bool HasSelection() const;
  // The cached description of the event (built on a miss); valid until the cache changes.
  const EventModel::EventDescriptionType& CachedDescription(const vul::Event& event) const;
  bool MatchesSearch(const vul::Event& event) const;
  void ApplyBatch(oxa::types::vector_t<vul::Event>& events);
  void AddPendingEvents();
  void UpdatePeriodRange();
  void SetPeriodText(const QString& text);
  void SetTitle(const QString& text);
  void SetHasMoreData(bool value);
  void SetIsDataLoading(bool value);
  void ReadOldestEventTime();
  void Subscribe();
  void Unsubscribe();

  QString m_title;
  QString m_periodText;
  EventModel* m_eventModel = nullptr;
  QStringListModel* m_columns = nullptr;
  bool m_canBePeriodIncreased = false;
  bool m_canBePeriodDecreased = false;
  bool m_isDataLoading = false;
  bool m_hasMoreData = false;

  vul::core::TaskId m_taskId = 0;
  std::vector<oxa::types::string16_t> m_taskTypes;
  std::vector<std::uint32_t> m_eventTypes;

  EventPeriod m_period = InvalidPeriod;
  oxa::LocalDateTime m_referenceTime = oxa::datetime::minLocalDateTime;
  bool m_rangeActive = false;
  oxa::LocalDateTime m_rangeStart = oxa::datetime::minLocalDateTime;
  oxa::LocalDateTime m_rangeEnd = oxa::datetime::minLocalDateTime;
  oxa::LocalDateTime m_oldestEventTime = oxa::datetime::minLocalDateTime;

  QString m_searchString;
  bool m_queueing = true;
  std::deque<vul::Event> m_pending;  // newest at the front
  EventRows m_rows;
  mutable DetailCache m_detailCache{kDetailCacheSize};
  std::atomic<bool> m_loadingMore{false};
  vul::Event::IdType m_lastEventId = 0;
  quint64 m_generation = 0;
  quint64 m_requestSequence = 0;  // the number of the latest request sent

  oxa::objptr_t<EventsProcessor> m_eventsProcessor;
  BackgroundEventLoader* m_loader = nullptr;
  QThread* m_loaderThread = nullptr;
};

}  // namespace vul::gui
