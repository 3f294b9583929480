/*
 * Feeds a list view with stored and live product events for a chosen source, period and search
 * text. A change of any of them leads to ReloadTaskEventList, which empties the rows and asks an
 * object on a loader thread for the newest batch; needMoreData then fetches older ones, which
 * batchLoaded puts at the back. Live events come through a subscription, wait in m_pending until
 * the first batch of a load is in, and then join the front. The generation, the request sequence
 * and the last event id tie the requests to their results, so an abandoned query cannot add rows.
 */
#include "gui/reports_manager/events_list_model.h"

#include <exception>
#include <memory>
#include <utility>

#include <QMetaEnum>
#include <QStringList>

#include "gui/common/worker_thread.h"
#include "gui/nulo_gui_app.h"
#include "gui/reports_manager/components_info_model.h"
#include "oxa/exception.h"
#include "oxa/text.h"
#include "oxa/trace.h"
#include "vul_utils/calendar_texts.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/shared_names.h"

namespace vul::gui {

using EventName = vul::types::EventName;

// LoadSystemAudit copies this list into m_eventTypes, which serves twice: as query filters for
// stored events and in MatchCurrentFilters for live ones. A type added here therefore takes effect
// in both.
const std::vector<std::uint32_t> SystemAuditEventTypes = {
    EventName::IntegrityCheckFailed,
    EventName::TaskStateChanged,
    EventName::TaskSettingsChanged,
    EventName::TaskScheduleChanged,
    EventName::TaskCreated,
    EventName::TaskDeleted,
    EventName::ApplicationStopped,
    EventName::ApplicationStarted,
    EventName::ApplicationSettingsChanged,
    EventName::TaskNotStarted,
    EventName::BasesAttached,
    EventName::NothingToUpdate,
    EventName::UpdateError,
    EventName::BasesAreTotallyOutOfDate,
    EventName::BasesAreOutOfDate,
    EventName::PolicyNotApplied,
    EventName::SettingLocaleFailed,
    EventName::BasesCorrupted,
    EventName::IllegalUpdate,
    EventName::BackupSizeLimitReached,
    EventName::BackupObjectRemovedSoon,
    EventName::TavServiceProtocolNotSupported,
    EventName::TavServiceUnavailable,
    EventName::OSRebootRequired,
    EventName::ProgramRestartRequired,
    EventName::PatchDownloaded,
    EventName::PatchInstalled,
    EventName::PatchInstallError,
    EventName::PatchRollbackCompleted,
    EventName::PatchRollbackError,
    EventName::RoleGranted,
    EventName::RoleRevoked,
    EventName::TavServiceChanged,
    EventName::MDRBlobLoaded,
    EventName::MDRBlobRemoved,
    EventName::MdrStatusChanged,
    EventName::MdrTenantChanged,
    EventName::TavStateChanged,
};

namespace {

using Field = vul::types::AdditionalName;
using TaskType = vul::types::TaskType;
using Sources = ComponentsInfoModel;

// The product's trace format names this site by this source and line.
constexpr char kSource[] = "gui/reports_manager/events_list_model";
constexpr int kNoTaskIdLine = 155;
constexpr result_t kNoTaskIdField = OXA_RESULT(0x8000004Bu);
constexpr char16_t kReceiverName[] = u"EventsListModel";
constexpr char16_t kOlderThan[] = u"<";
constexpr char16_t kOldestFirst[] = u"EventID ASC";
// How long the destructor waits for a query in flight before it leaves the loader thread to end
// on its own: a hung service must not freeze the window.
constexpr unsigned long kLoaderStopWaitMs = 1500;

// The sources that select one task, by their number.
struct TaskSource {
  int source;
  const char* title;
  vul::core::TaskId taskId;
};
// QT_TRID_NOOP only marks an id for the translation tools. The text itself is looked up by qtTrId
// when the source is chosen, so it comes from the translation loaded at that time.
constexpr TaskSource kTaskSources[] = {
    {Sources::AntiVarlok, QT_TRID_NOOP("reports-Anti-Varlok"), 13},
    {Sources::OAFIM, QT_TRID_NOOP("reports-File Integrity Monitoring"), 11},
    {Sources::Firewall, QT_TRID_NOOP("reports-Firewall Management"), 12},
    {Sources::WebAv, QT_TRID_NOOP("reports-Web Threat Protection"), 14},
    {Sources::AppControl, QT_TRID_NOOP("reports-Application Control"), 21},
    {Sources::DeviceControl, QT_TRID_NOOP("reports-Device Control"), 15},
    {Sources::RDM, QT_TRID_NOOP("reports-Removable drives scan"), 16},
    {Sources::IDS, QT_TRID_NOOP("reports-Network Threat Protection"), 17},
    {Sources::SystemVigil, QT_TRID_NOOP("reports-Behavior Detection"), 20},
    {Sources::OAS, QT_TRID_NOOP("reports-File Anti-Virus"), 1},
};

// The sources that select task types, by their number.
struct TaskTypeSource {
  int source;
  const char* title;
  std::vector<TaskType::Index> types;
};
// The table is built at the first call and then shared. One source may stand for several task
// types, as the scan tasks do with four; setEventSource turns each index into its name, because
// queries and live events are matched by type name.
const std::vector<TaskTypeSource>& TaskTypeSources() {
  static const std::vector<TaskTypeSource> sources = {
      {Sources::ODS,
       QT_TRID_NOOP("reports-Scan tasks"),
       {TaskType::ODS, TaskType::BootScan, TaskType::MemoryScan, TaskType::ContainerScan}},
      {Sources::Updates, QT_TRID_NOOP("reports-Update"), {TaskType::Update, TaskType::Rollback}},
      {Sources::ODFIM, QT_TRID_NOOP("reports-Integrity check"), {TaskType::ODFIM}},
  };
  return sources;
}

// A field value as an unsigned 64-bit number; false for a value that holds no number.
bool ReadUnsigned64(const oxa::types::variant_t& value, std::uint64_t& number) {
  using Kind = oxa::types::variant_t;
  switch (value.value_type()) {
    case Kind::vt_uint64:
      number = *value.get_if<std::uint64_t>();
      return true;
    case Kind::vt_int64:
      number = static_cast<std::uint64_t>(*value.get_if<std::int64_t>());
      return true;
    case Kind::vt_uint32:
      number = *value.get_if<std::uint32_t>();
      return true;
    case Kind::vt_int32:
      // The value is widened with its sign before it becomes unsigned, so an int32 of -1 gives the
      // same number as an int64 of -1, namely 2^64 - 1, and not 2^32 - 1.
      number = static_cast<std::uint64_t>(static_cast<std::int64_t>(*value.get_if<std::int32_t>()));
      return true;
    default:
      return false;
  }
}

// A field value as UTF-16 text; false for a value that holds no text. Narrow text is converted by
// the locale, which throws for a sequence it cannot read.
bool ReadText(const oxa::types::variant_t& value, oxa::types::string16_t& text) {
  if (const auto* wide = value.get_if<oxa::types::string16_t>()) {
    text = *wide;
    return true;
  }
  if (const auto* narrow = value.get_if<oxa::types::string8_t>()) {
    text = oxa::text::Cast<oxa::types::string16_t>(*narrow);
    return true;
  }
  return false;
}

}  // namespace

EventsListModel::EventsListModel(QObject* parent) : QAbstractListModel(parent) {
  OXA_TRACE_INFO(GetTracer(), "vul::gui::EventsListModel::EventsListModel(QObject*)");
  // Queued signals store copies of their arguments, which Qt can do only for types its meta type
  // system knows. The registrations therefore come before the subscription and the loader can send
  // anything.
  RegisterDetailedEventInfoMetaType();
  RegisterReportPayloadMetaTypes();
  vul::RegisterEventMetaType();

  Subscribe();

  m_eventModel = new EventModel(this);
  m_eventModel->SetEventSource(
      [this](int row, EventModel::EventDescriptionType& out) { return GetEventByIdx(row, out); });
  emit eventModelChanged(m_eventModel);

  m_columns = new QStringListModel(this);
  m_columns->setStringList({QString(), qtTrId("reports-Date"), qtTrId("reports-Type"), qtTrId("reports-Initiator"),
                            qtTrId("reports-Details"), qtTrId("reports-Description")});
  emit columnsChanged(m_columns);

  // The oldest event time is an input of the period range, so it has to be read before
  // changePeriod computes the first one. The reload that changePeriod triggers sends no request as
  // long as no source is selected.
  ReadOldestEventTime();
  changePeriod(0, Day);

  // Neither the loader nor its thread gets a parent. Qt refuses to move an object with a parent to
  // another thread, and a parented thread would be destroyed with the model even while a query
  // still runs on it.
  m_loader = new BackgroundEventLoader();
  m_loaderThread = new QThread();
  // The queued connections carry the work across threads: queries run in the loader's thread,
  // while results and live events are handled in the model's thread, whichever thread emitted
  // them. The rows need no lock for that reason.
  connect(m_loader, &BackgroundEventLoader::finished, this, &EventsListModel::batchLoaded, Qt::QueuedConnection);
  connect(this, &EventsListModel::loadBatch, m_loader, &BackgroundEventLoader::loadBatch, Qt::QueuedConnection);
  connect(this, &EventsListModel::eventReceived, this, &EventsListModel::processReceivedEvent, Qt::QueuedConnection);
  m_loader->moveToThread(m_loaderThread);
  m_loaderThread->start(QThread::InheritPriority);
}

EventsListModel::~EventsListModel() {
  OXA_TRACE_INFO(GetTracer(), "virtual vul::gui::EventsListModel::~EventsListModel()");
  // An exception that left a destructor would end the program, so a failing Unsubscribe is only
  // traced. The subscription goes first because its callback holds a pointer to this model.
  try {
    Unsubscribe();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "~EventsListModel: ");
  }
  // The loader may outlive the model, so its results must no longer be delivered here.
  disconnect(m_loader, nullptr, this, nullptr);
  // A query that still waits for the service keeps the thread: it ends when the query returns and
  // takes the loader and itself along.
  if (!EndWorkerThread(m_loaderThread, m_loader, kLoaderStopWaitMs))
    OXA_TRACE_WARNING(GetTracer(), "~EventsListModel: the loader is busy, leaving it to end on its own");
  m_loader = nullptr;
  m_loaderThread = nullptr;

  // The column and event models are children of this object and are deleted by the QObject
  // destructor. The pointers are cleared and announced first so that listeners can let go of them
  // in time.
  m_columns = nullptr;
  emit columnsChanged(nullptr);
  m_eventModel = nullptr;
  emit eventModelChanged(nullptr);
  m_eventsProcessor = nullptr;
}

// ---- the report source and the search text

void EventsListModel::setEventSource(qulonglong componentId) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::setEventSource(qulonglong)" << componentId);
  // The page passes -1 before it has chosen: only the low 32 bits count.
  const std::int64_t source = static_cast<std::int32_t>(static_cast<std::uint32_t>(componentId));
  for (const TaskSource& entry : kTaskSources) {
    if (entry.source == source) {
      LoadByTaskId(qtTrId(entry.title), entry.taskId);
      return;
    }
  }
  for (const TaskTypeSource& entry : TaskTypeSources()) {
    if (entry.source == source) {
      std::vector<oxa::types::string16_t> types;
      for (TaskType::Index type : entry.types) types.push_back(vul::types::TaskTypeNames[type]);
      LoadByTaskTypes(qtTrId(entry.title), types);
      return;
    }
  }
  // A number that matches no source, such as the -1 from before a choice, leaves the title, the
  // selection and the rows as they are.
  if (source == Sources::SystemAudit) LoadSystemAudit();
}

// The three selectors exclude one another: each Load method sets its own and clears the other two.
// CreateQueryObject adds filters for whichever are set, so a leftover one would narrow or mix the
// next query. Task id 0 means that no task is selected.
void EventsListModel::LoadByTaskId(const QString& title, vul::core::TaskId taskId) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::LoadByTaskId(const QString&, vul::core::TaskId)");
  SetTitle(title);
  m_taskId = taskId;
  m_taskTypes.clear();
  m_eventTypes.clear();
  ReloadTaskEventList();
}

void EventsListModel::LoadByTaskTypes(const QString& title, const std::vector<oxa::types::string16_t>& taskTypes) {
  OXA_TRACE_INFO(GetTracer(),
                 "void vul::gui::EventsListModel::LoadByTaskTypes(const QString&, const std::vector<TaskType>&)");
  SetTitle(title);
  m_taskId = 0;
  m_taskTypes = taskTypes;
  m_eventTypes.clear();
  ReloadTaskEventList();
}

void EventsListModel::LoadSystemAudit() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::LoadSystemAudit()");
  SetTitle(qtTrId("reports-System audit"));
  m_taskId = 0;
  m_taskTypes.clear();
  m_eventTypes = SystemAuditEventTypes;
  ReloadTaskEventList();
}

void EventsListModel::setSearchString(const QString& text) {
  OXA_TRACE_INFO(GetTracer(),
                 "void vul::gui::EventsListModel::setSearchString(const QString&)" << text.toUtf8().constData());
  // The later contains() calls are case-sensitive, so they depend on FillDetails giving lower-case
  // search text as well. Comparing the lowered form also means that going from "scan" to "Scan"
  // does not reload the list.
  const QString lowered = text.toLower();
  if (lowered == m_searchString) return;
  m_searchString = lowered;
  OXA_TRACE_INFO(GetTracer(), "Search string changed.");
  emit searchStringChanged(m_searchString);
  ReloadTaskEventList();
}

bool EventsListModel::HasSelection() const { return m_taskId != 0 || !m_taskTypes.empty() || !m_eventTypes.empty(); }

bool EventsListModel::MatchesSearch(const vul::Event& event) const {
  if (m_searchString.isEmpty()) return true;
  DetailedEventInfo details;
  m_eventModel->FillDetails(event, details);
  return details.searchString.contains(m_searchString);
}

// ---- the period

void EventsListModel::changePeriod(int position, EventPeriod period) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::changePeriod(qint32, EventPeriod)"
                                  << position << static_cast<int>(period));
  try {
    // Another kind of period starts from the present moment, so steps made with the former kind
    // are not carried over. With the same kind, position moves on from the reference time reached
    // so far.
    if (period != m_period) {
      m_period = period;
      m_referenceTime = oxa::datetime::GetSystemTime();
    }
    m_referenceTime = MovePeriod(static_cast<period::Kind>(m_period), m_referenceTime, position);
    UpdatePeriodRange();
  } catch (...) {
    // After a failure the reload below still runs, with the range that is held at that point.
    oxa::TraceCurrentException(GetTracer(), "changePeriod: ");
  }
  ReloadTaskEventList();
}

QString EventsListModel::getPeriodName(EventPeriod period) { return PeriodName(period); }

void EventsListModel::UpdatePeriodRange() {
  const PeriodRange range = ComputePeriodRange(static_cast<period::Kind>(m_period), m_referenceTime,
                                               oxa::datetime::GetSystemTime(), m_oldestEventTime, GetFirstDayOfWeek());
  // The text is made before any member changes, so an exception from it leaves the old range,
  // flags and text together.
  const QString text = PeriodText(range);
  m_rangeActive = range.active;
  // An inactive range keeps the old bounds in place. CreateQueryObject reads them only when
  // m_rangeActive is set.
  if (range.active) {
    m_rangeStart = range.start;
    m_rangeEnd = range.end;
  }
  if (range.canBeDecreased != m_canBePeriodDecreased) {
    m_canBePeriodDecreased = range.canBeDecreased;
    emit canBePeriodDecreasedChanged(m_canBePeriodDecreased);
  }
  if (range.canBeIncreased != m_canBePeriodIncreased) {
    m_canBePeriodIncreased = range.canBeIncreased;
    emit canBePeriodIncreasedChanged(m_canBePeriodIncreased);
  }
  SetPeriodText(text);
}

void EventsListModel::SetPeriodText(const QString& text) {
  if (text == m_periodText) return;
  m_periodText = text;
  emit periodChanged(m_periodText);
}

void EventsListModel::SetTitle(const QString& text) {
  if (text == m_title) return;
  m_title = text;
  emit titleChanged(m_title);
}

void EventsListModel::SetHasMoreData(bool value) {
  if (value == m_hasMoreData) return;
  m_hasMoreData = value;
  emit hasMoreDataChanged(m_hasMoreData);
}

void EventsListModel::SetIsDataLoading(bool value) {
  if (value == m_isDataLoading) return;
  m_isDataLoading = value;
  emit isDataLoadingChanged(m_isDataLoading);
}

void EventsListModel::ReadOldestEventTime() {
  ReportsActions query;
  query.SetLimitOffset(1, 0);
  // Event ids grow with time, so one event in ascending id order is taken as the oldest. When
  // there is none, the current time stands in for it.
  query.orderBy = oxa::types::string16_t(kOldestFirst);
  oxa::types::vector_t<vul::Event> events;
  query.Query(events);
  try {
    m_oldestEventTime =
        events.empty() ? oxa::datetime::GetSystemTime() : oxa::datetime::FromPosixTime(events[0].date, 0);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "ReadOldestEventTime: ");
    m_oldestEventTime = oxa::datetime::GetSystemTime();
  }
}

// ---- loading

void EventsListModel::ReloadTaskEventList() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::ReloadTaskEventList()");
  SetHasMoreData(true);
  // Results still under way carry the former generation number and are dropped by batchLoaded.
  ++m_generation;
  // Zero stands for no event loaded yet: CreateQueryObject then leaves out the id filter and the
  // load begins at the newest event.
  m_lastEventId = 0;
  // Until the first batch is in, there is no row 0 to compare live events with, so they are
  // queued. Dropping those queued so far is possible because the service stores an event before
  // sending it, and the query that follows can read them.
  m_queueing = true;
  m_pending.clear();
  // A load started for the previous selection no longer counts.
  m_loadingMore = false;
  beginResetModel();
  m_rows.Clear();
  endResetModel();
  LoadTaskEventList();
}

void EventsListModel::LoadTaskEventList() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::LoadTaskEventList() const");
  if (!m_hasMoreData) {
    OXA_TRACE_INFO(GetTracer(), "Nothing is no more event, do not re-query product");
    return;
  }
  // The request travels inside a QVariant, which copies it. The shared pointer makes the copies
  // refer to one query object and keeps it alive until the last of them is gone.
  QSharedPointer<ReportsActions> query(new ReportsActions());
  if (!CreateQueryObject(*query)) {
    OXA_TRACE_INFO(GetTracer(), "Nothing is selected, do not re-query product");
    return;
  }
  SetIsDataLoading(true);
  QReportsActions request;
  request.query = query;
  request.generation = m_generation;
  // The first load does not set m_loadingMore, so needMoreData may send a second request during
  // it. If request 7 is under way and 8 follows, both start from the same last id; only the result
  // of 8 is applied, and no event appears twice.
  request.sequence = ++m_requestSequence;
  emit loadBatch(QVariant::fromValue(request));
}

bool EventsListModel::CreateQueryObject(ReportsActions& query) const {
  OXA_TRACE_INFO(GetTracer(), "bool vul::gui::EventsListModel::CreateQueryObject(vul::gui::ReportsActions&) const");
  if (!HasSelection()) {
    OXA_TRACE_INFO(GetTracer(), "Nothing is selected, cannot create query object");
    return false;
  }
  query.Clear();
  if (m_lastEventId > 0) {
    OXA_TRACE_INFO(GetTracer(), "Adding LastEventId filter: " << m_lastEventId);
    query.AddEventIDFilter(m_lastEventId, oxa::types::string16_t(kOlderThan));
  }
  if (m_rangeActive) {
    // The range is kept in ticks but the filter takes whole seconds. Integer division drops the
    // fraction, so ticks worth 10.9 seconds become 10.
    const std::int64_t from = m_rangeStart / oxa::datetime::ticksPerSecond;
    const std::int64_t to = m_rangeEnd / oxa::datetime::ticksPerSecond;
    OXA_TRACE_INFO(GetTracer(), "Adding select range filter: [" << from << " - " << to << "]");
    query.AddDateRangeFilter(from, to);
  }
  if (m_taskId != 0) {
    OXA_TRACE_INFO(GetTracer(), "Adding TaskId filter: " << m_taskId);
    query.AddTaskIDFilter(m_taskId);
  }
  for (const oxa::types::string16_t& type : m_taskTypes) {
    OXA_TRACE_INFO(GetTracer(), "Adding TaskType filter: " << type);
    query.AddTaskTypeFilter(type);
  }
  for (std::uint32_t type : m_eventTypes) {
    OXA_TRACE_INFO(GetTracer(), "Adding EventType filter: " << type);
    query.AddEventTypeFilter(static_cast<vul::types::EventName::Type>(type));
  }
  OXA_TRACE_INFO(GetTracer(), "Adding Limit Offset clause: " << kBatchSize << 0);
  // The offset stays 0 because paging goes by id: after a batch that ends with event 401, the next
  // query asks for ids below 401. New events arriving in between would shift an offset, but they
  // do not move this boundary.
  query.SetLimitOffset(kBatchSize, 0);
  return true;
}

void EventsListModel::needMoreData() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::needMoreData()"
                                  << "loading more: " << m_loadingMore.load() << ", has more events:" << m_hasMoreData);
  // The exchange tests and sets the flag in one step, so repeated calls from a scrolling view
  // start one load. The flag is left alone when no more data is expected, and is released by
  // batchLoaded or by a reload.
  if (m_hasMoreData && !m_loadingMore.exchange(true)) LoadTaskEventList();
}

void EventsListModel::batchLoaded(QVariant eventList) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::batchLoaded(QVariant)");
  try {
    if (!eventList.canConvert<QEventList>()) return;
    QEventList result = eventList.value<QEventList>();
    if (result.generation != m_generation || result.sequence != m_requestSequence) {
      // An abandoned load, or a request overtaken by a later one of the same load: the later one
      // continues from the same last event and its result is the one that counts.
      OXA_TRACE_IMPORTANT(GetTracer(), "Ignoring result of previous batch");
      // The loading flags stay set here, as they belong to the later request that is still to be
      // answered.
      return;
    }
    // A result without an event list counts as an empty batch, which ends the paging.
    oxa::types::vector_t<vul::Event> empty;
    ApplyBatch(result.events ? *result.events : empty);
    // The queue is emptied after the batch is applied, since AddPendingEvents compares ids with
    // the new row 0.
    if (m_queueing) AddPendingEvents();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "batchLoaded: ");
  }
  // These also run after an exception; otherwise needMoreData would stay blocked until the next
  // reload.
  m_loadingMore = false;
  SetIsDataLoading(false);
}

void EventsListModel::ApplyBatch(oxa::types::vector_t<vul::Event>& events) {
  if (events.empty()) {
    OXA_TRACE_IMPORTANT(GetTracer(), "Got empty batch, no more events expected");
    SetHasMoreData(false);
    return;
  }
  // The last id is taken before the search text rejects anything, so the next query continues
  // below the whole batch and does not read the rejected events again.
  m_lastEventId = events.back().id;
  // A full batch suggests that more events exist. If the store ends exactly there, one further
  // query returns nothing and clears the flag.
  SetHasMoreData(events.size() == static_cast<std::size_t>(kBatchSize));
  const int rows = m_rows.Count();
  if (m_searchString.isEmpty()) {
    const int added = static_cast<int>(events.size());
    // Qt expects the last row inclusively: 100 events added to 200 rows are announced as rows 200
    // to 299.
    beginInsertRows(QModelIndex(), rows, rows + added - 1);
    OXA_TRACE_INFO(GetTracer(), "Added " << added << " events, last event id: " << m_lastEventId
                                         << ", more expected: " << m_hasMoreData);
    m_rows.AppendList(std::move(events));
    endInsertRows();
    return;
  }
  // The number of matches has to be known before beginInsertRows, so they are collected first.
  // Their descriptions are kept as well, to be cached for data() and not built twice.
  std::vector<EventModel::EventDescriptionType> kept;
  for (const vul::Event& event : events) {
    EventModel::EventDescriptionType pair;
    pair.first = event;
    m_eventModel->FillDetails(event, pair.second);
    if (pair.second.searchString.contains(m_searchString)) kept.push_back(std::move(pair));
  }
  // An empty insertion must not be announced to Qt. The flag for more data keeps its value, so the
  // page can go on to ask for older events.
  if (kept.empty()) {
    OXA_TRACE_INFO(GetTracer(),
                   "Skipping all event batch filtered by search string: " << m_searchString.toUtf8().constData());
    return;
  }
  const int added = static_cast<int>(kept.size());
  beginInsertRows(QModelIndex(), rows, rows + added - 1);
  OXA_TRACE_INFO(GetTracer(), "Added " << added << " events matching '" << m_searchString.toUtf8().constData()
                                       << "', last event id: " << m_lastEventId
                                       << ", more expected: " << m_hasMoreData);
  for (EventModel::EventDescriptionType& pair : kept) {
    m_rows.AppendToBack(pair.first);
    // The id is read out first because the pair is moved from in the following call.
    const vul::Event::IdType id = pair.first.id;
    m_detailCache.Insert(id, std::move(pair));
  }
  endInsertRows();
}

void EventsListModel::AddPendingEvents() {
  OXA_TRACE_INFO(GetTracer(), "There are pending events in queue: " << static_cast<unsigned long>(m_pending.size()));
  // Here -1 stands for an empty list, in which case no id comparison applies.
  const vul::Event::IdType top = m_rows.Empty() ? -1 : GetEventAt(0).id;
  EventRows::List kept;
  for (const vul::Event& event : m_pending) {
    bool matches = false;
    // Each event has its own try block: with a task selected, MatchCurrentFilters throws for an
    // event without a task id, and that must not cost the other queued events their place.
    try {
      matches = MatchCurrentFilters(event);
    } catch (...) {
      matches = false;
    }
    // The queue is newest first, and so is the kept list. With 500 in row 0 and 502, 501 and 499
    // waiting, 502 and 501 become rows 0 and 1, while 499 is left out.
    if (matches && (top == -1 || event.id > top)) kept.push_back(event);
  }
  OXA_TRACE_INFO(GetTracer(), "Adding " << static_cast<unsigned long>(kept.size()) << " pending events.");
  if (!kept.empty()) {
    beginInsertRows(QModelIndex(), 0, static_cast<int>(kept.size()) - 1);
    m_rows.PrependList(std::move(kept));
    endInsertRows();
  }
  m_pending.clear();
  m_queueing = false;
}

// ---- live events

void EventsListModel::Subscribe() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::Subscribe()");
  try {
    const auto& app = NuloGuiApp::GetInstance();
    oxa::objptr_t<EventsProcessor> processor;
    // Starting from an error code sends a missing application or service locator into the same
    // failure branch as a failed creation. The model then goes on with stored events alone.
    result_t created = oxa::errUnexpected;
    if (app && app->GetServiceLocator())
      created = oxa::CreateInstance<EventsProcessor>(app->GetServiceLocator(), processor);
    if (OXA_FAILED(created) || !processor) {
      OXA_TRACE_ERROR(GetTracer(), "Subscribe"
                                       << "Cannot create EventsProcessor instance");
      return;
    }
    m_eventsProcessor = processor;
    // The filter is left at its default and the selection is checked by MatchCurrentFilters, so a
    // change of source or period needs no new subscription.
    const vul::EventFilter filter;
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = app->GetRemoteServiceLocator();
    (void)m_eventsProcessor->Subscribe(remoteSl.get(), oxa::types::string16_t(kReceiverName), filter,
                                       [this](const vul::Event& event) { return OnEvent(event); });
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "Subscribe: ");
  }
}

void EventsListModel::Unsubscribe() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::Unsubscribe()");
  if (m_eventsProcessor) m_eventsProcessor->Unsubscribe();
}

// Does nothing but pass the event on through the queued signal. The result is success whether or
// not the list later accepts the event.
result_t EventsListModel::OnEvent(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::EventsListModel::OnEvent(const vul::Event&)(" << event.id << ")");
  emit eventReceived(event);
  return oxa::sOk;
}

void EventsListModel::processReceivedEvent(vul::Event event) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::processReceivedEvent(vul::Event)(" << event.id << ")");
  try {
    if (m_queueing) {
      // Without a source nothing will ever drain the queue, and the next selection starts afresh.
      if (!HasSelection()) return;
      OXA_TRACE_INFO(GetTracer(), "Event received, but putted in queue.");
      // Events arrive in ascending id order, so adding at the front keeps the queue newest first,
      // as AddPendingEvents needs it.
      m_pending.push_front(std::move(event));
      return;
    }
    // Ids grow: an event not above row 0 came with a batch already (the service stores an event
    // before it sends it, so a batch read in between holds it and its delivery may come later).
    if (!m_rows.Empty() && event.id <= GetEventAt(0).id) {
      OXA_TRACE_INFO(GetTracer(), "Event received, but it is in the list already");
      return;
    }
    // The filters run before beginInsertRows, so an exception from them drops the event without
    // leaving an insertion open.
    if (MatchCurrentFilters(event)) {
      beginInsertRows(QModelIndex(), 0, 0);
      if (m_rows.PrependEvent(event))
        OXA_TRACE_INFO(GetTracer(), "Adding new event list to the front");
      else
        OXA_TRACE_INFO(GetTracer(), "Adding new event to existing event list");
      endInsertRows();
    } else {
      OXA_TRACE_INFO(GetTracer(), "Event received, won`t accepted");
    }
  } catch (...) {
    OXA_TRACE_INFO(GetTracer(), "void vul::gui::EventsListModel::processReceivedEvent(vul::Event)"
                                    << ": unknown exception is catched");
  }
}

// Applies to a live event the conditions that the query applies to stored ones, plus the search
// text. It throws when a task is selected and the event has no task id; both callers catch that
// and leave the event out.
bool EventsListModel::MatchCurrentFilters(const vul::Event& event) const {
  OXA_TRACE_INFO(GetTracer(), "bool vul::gui::EventsListModel::MatchCurrentFilters(const vul::Event&) const");
  // A period wholly in the past takes no live events.
  if (m_period != All && m_rangeEnd < oxa::datetime::GetSystemTime()) return false;
  if (!MatchesSearch(event)) return false;
  if (m_taskId != 0) {
    oxa::types::variant_t value;
    std::uint64_t taskId = 0;
    if (OXA_FAILED(event.GetAdditionalData(Field::TaskId, value))) {
      oxa::CheckResultFailedException failure(kSource, kNoTaskIdLine, kNoTaskIdField);
      failure << "There is no TaskId field in task event!";
      throw failure;
    }
    // A task id field that holds no number counts as no match.
    return ReadUnsigned64(value, taskId) && taskId == m_taskId;
  }
  oxa::types::variant_t typeValue;
  // An event without a task type field is not an error here, unlike a missing task id above; it
  // just falls through to the event types.
  if (!m_taskTypes.empty() && OXA_SUCCEEDED(event.GetAdditionalData(Field::TaskType, typeValue))) {
    oxa::types::string16_t type;
    if (ReadText(typeValue, type)) {
      for (const oxa::types::string16_t& selected : m_taskTypes)
        if (selected == type) return true;
    }
  }
  for (std::uint32_t type : m_eventTypes)
    if (type == static_cast<std::uint32_t>(event.type)) return true;
  // With no source selected, neither loop has anything to compare, so the event is refused.
  return false;
}

// ---- rows

int EventsListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return m_rows.Count();
}

QVariant EventsListModel::data(const QModelIndex& index, int role) const {
  OXA_TRACE_VERBOSE(GetTracer(),
                    "virtual QVariant vul::gui::EventsListModel::data(const QModelIndex&, int) const" << index.row());
  try {
    // The check refuses indexes that are invalid, out of range, from another model or below a
    // parent, before the row is used.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    if (role != event) {
      OXA_TRACE_ERROR(GetTracer(), "Invalid role: " << role);
      return QVariant();
    }
    return QVariant::fromValue(CachedDescription(GetEventAt(index.row())).second);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "data: ");
    return QVariant();
  }
}

QHash<int, QByteArray> EventsListModel::roleNames() const {
  // The names come from the enum's own keys and are built once, so a renamed enumerator also
  // changes the role name that the page uses.
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<EventRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), QByteArray(roles.key(i)));
    return built;
  }();
  return names;
}

// Descriptions are cached by event id, which stays the same when live events shift the rows. The
// reference points into the cache, so callers copy the value at once and do not hold it across
// another insertion.
const EventModel::EventDescriptionType& EventsListModel::CachedDescription(const vul::Event& event) const {
  if (const EventModel::EventDescriptionType* cached = m_detailCache.Find(event.id)) {
    OXA_TRACE_VERBOSE(GetTracer(), "Cache hit.");
    return *cached;
  }
  EventModel::EventDescriptionType pair;
  pair.first = event;
  m_eventModel->FillDetails(event, pair.second);
  return m_detailCache.Insert(event.id, std::move(pair));
}

const vul::Event& EventsListModel::GetEventAt(int row) const { return m_rows.At(row); }

void EventsListModel::GetDetailedEventInfo(const vul::Event& event, EventModel::EventDescriptionType& out) const {
  out = CachedDescription(event);
}

bool EventsListModel::GetEventByIdx(int row, EventModel::EventDescriptionType& out) const {
  OXA_TRACE_VERBOSE(GetTracer(),
                    "bool vul::gui::EventsListModel::GetEventByIdx(int, EventDescriptionType&) const" << row);
  // Row -1 or a row past the end makes EventRows::At throw, and the caller gets an empty
  // description and false.
  try {
    GetDetailedEventInfo(GetEventAt(row), out);
    return true;
  } catch (...) {
    out = EventModel::EventDescriptionType();
    return false;
  }
}

}  // namespace vul::gui
