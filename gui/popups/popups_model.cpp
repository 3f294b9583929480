/*
 * Collects pop-up events on the events thread and presents them in the GUI one at a time. OnEvent
 * finds the handler for an event, and the handler ends in AddNewEvent, which puts an entry into
 * the incoming queue. A timer on the GUI thread moves that queue into the shown list, and
 * SetCurrentEventInfo publishes one entry of it through properties and signals. The model's rows
 * are the lines of that current entry, not the list of events. Each list has its own mutex; where
 * both are needed, the shown one is taken first.
 */
#include "gui/popups/popups_model.h"

#include <map>
#include <new>
#include <string>
#include <utility>

#include <QMetaEnum>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_utils/enum_registry.h"
#include "vul_utils/event_type_texts.h"

namespace vul::gui {

namespace {

// An event can wait up to about this long before it is shown. Polling keeps the events thread away
// from the model's signals and rows.
constexpr int kUpdateIntervalMs = 1000;
// First subscription and resubscription both go through SubscribeProcessor, so they use the same
// name.
constexpr char16_t kReceiverName[] = u"PopupEventsModel";

}  // namespace

// Defined with the handlers: the event types that raise pop-ups, ascending.
const PopupEventsModel::DispatchTable& PopupDispatchTable();

PopupEventsModel::PopupEventsModel(QObject* parent) : QAbstractListModel(parent) {
  // A failed subscription must not stop the construction: the model then stays empty but can still
  // be used by the views.
  try {
    Subscribe();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "PopupEventsModel: ");
  }
  // Events that arrive before the first tick are not lost, they wait in the incoming queue.
  m_updateTimer = new QTimer(this);
  m_updateTimer->setInterval(kUpdateIntervalMs);
  m_updateTimer->setSingleShot(false);
  connect(m_updateTimer, &QTimer::timeout, this, &PopupEventsModel::UpdatePopupEventsInfo);
  m_updateTimer->start();
}

PopupEventsModel::~PopupEventsModel() {
  // The events thread ends before the lists it fills go away.
  try {
    Unsubscribe();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "~PopupEventsModel: ");
  }
  // Deleted here and not left to the QObject base, whose destructor runs after the members that
  // the timer's slot uses are gone.
  delete m_updateTimer;
  m_updateTimer = nullptr;
  m_eventsProcessor = nullptr;
}

// Takes the types from the dispatch table, so a subscribed event has a handler by construction.
vul::EventFilter PopupEventsModel::MakeFilter() {
  vul::EventFilter filter;
  for (const auto& entry : PopupDispatchTable())
    filter.AddEventType(static_cast<vul::types::EventName::Type>(entry.first));
  return filter;
}

void PopupEventsModel::Subscribe() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::Subscribe()");
  const auto& app = NuloGuiApp::GetInstance();
  oxa::objptr_t<EventsProcessor> processor;
  // Preset so that a missing application or service locator, where creation is skipped, ends in
  // the failure branch below.
  result_t created = OXA_RESULT(0x80000040);
  try {
    if (app && app->GetServiceLocator())
      created = oxa::CreateInstance<EventsProcessor>(app->GetServiceLocator(), processor);
  } catch (...) {
    created = oxa::ResultFromCurrentException();
  }
  if (OXA_FAILED(created) || !processor) {
    OXA_TRACE_ERROR(GetTracer(), "Subscribe" << "Cannot create EventsProcessor instance");
    return;
  }
  // Stored after successful creation only. Until then the member stays null, which Unsubscribe and
  // ResubscribeToProduct check for.
  m_eventsProcessor = processor;
  SubscribeProcessor();
}

// Needs m_eventsProcessor to be set. The callback holds a plain pointer to this model, which is
// why the destructor has to unsubscribe before anything else.
void PopupEventsModel::SubscribeProcessor() {
  const vul::EventFilter filter = MakeFilter();
  // Fetched anew for each subscription, so a resubscription does not reuse a locator from the
  // earlier one.
  const oxa::objptr_t<oxa::IServiceLocator> remoteSl = NuloGuiApp::GetInstance()->GetRemoteServiceLocator();
  // The processor traces its own failures.
  (void)m_eventsProcessor->Subscribe(remoteSl.get(), oxa::types::string16_t(kReceiverName), filter,
                                     [this](const vul::Event& event) { return OnEvent(event); });
}

void PopupEventsModel::Unsubscribe() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::Unsubscribe()");
  if (m_eventsProcessor) m_eventsProcessor->Unsubscribe();
}

void PopupEventsModel::ResubscribeToProduct() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::ResubscribeToProduct()");
  try {
    // The old subscription ends first, so that two do not exist side by side under the same
    // receiver name. Entries already queued or shown are kept.
    Unsubscribe();
    // If the constructor could not create a processor, no new attempt is made here.
    if (!m_eventsProcessor) return;
    SubscribeProcessor();
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "ResubscribeToProduct: ");
  }
}

result_t PopupEventsModel::OnEvent(const vul::Event& event) {
  OXA_TRACE_INFO(GetTracer(), "result_t vul::gui::PopupEventsModel::OnEvent(const vul::Event&)("
                                  << static_cast<int>(event.type) << ")");
  try {
    const PopupEventsModel::DispatchTable& table = PopupDispatchTable();
    const auto it = table.find(static_cast<std::uint32_t>(event.type));
    // The filter is built from the same table, so a type without an entry is unexpected and is
    // reported as an error.
    if (it == table.end())
      OXA_THROW_RESULT(oxa::errUnspecified, "There is no handler for event type " << static_cast<int>(event.type));
    return (this->*(it->second))(event);
  } catch (...) {
    return oxa::TraceCurrentException(GetTracer(), "OnEvent: ");
  }
}

void PopupEventsModel::AddNewEvent(const EventDescription& entry) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::AddNewEvent(const vul::gui::EventDescription&)");
  // Copied before the lock is taken, so the timer on the GUI thread does not wait for the
  // allocations; under the lock the entry is merely moved.
  EventDescription copy(entry);
  std::lock_guard<std::mutex> lock(m_incomingMutex);
  // The queue stays bounded even if the GUI thread does not get to empty it. The oldest entry
  // makes room, and the counter lets the next tick report the loss.
  if (m_incomingEvents.size() >= kMaxEntries) {
    m_incomingEvents.pop_front();
    ++m_droppedIncoming;
  }
  m_incomingEvents.push_back(std::move(copy));
}

void PopupEventsModel::UpdatePopupEventsInfo() {
  try {
    bool wasEmpty = false;
    int size = 0;
    std::size_t dropped = 0;
    int current = -1;
    {
      // This is the one place that holds both mutexes. Code that ever needs both must take them in
      // this order, or the two threads could block each other.
      std::lock_guard<std::mutex> shownLock(m_shownMutex);
      std::lock_guard<std::mutex> incomingLock(m_incomingMutex);
      // An idle tick ends here, without a signal or a model reset.
      if (m_incomingEvents.empty()) return;
      wasEmpty = m_shownEvents.empty();
      for (EventDescription& entry : m_incomingEvents) m_shownEvents.push_back(std::move(entry));
      // Also gives back the queue's blocks.
      std::deque<EventDescription>().swap(m_incomingEvents);
      dropped = m_droppedIncoming;
      m_droppedIncoming = 0;
      // The newest entries stay; the one shown keeps its place among them, or the oldest kept
      // one is shown when it went.
      if (m_shownEvents.size() > kMaxEntries) {
        // With three entries too many, the first three go: current index 5 becomes 2, while index
        // 1 belonged to a removed entry and becomes 0.
        const std::size_t excess = m_shownEvents.size() - kMaxEntries;
        m_shownEvents.erase(m_shownEvents.begin(), m_shownEvents.begin() + static_cast<std::ptrdiff_t>(excess));
        dropped += excess;
        // If the list was empty before, nothing was being shown; current stays -1 and the branch
        // below starts at entry 0.
        if (!wasEmpty)
          current = m_currentEventIdx >= static_cast<int>(excess) ? m_currentEventIdx - static_cast<int>(excess) : 0;
      }
      size = static_cast<int>(m_shownEvents.size());
    }
    if (dropped > 0)
      OXA_TRACE_WARNING(GetTracer(), "Too many pop-ups: " << static_cast<unsigned long>(dropped)
                                         << " older entries were dropped, the newest "
                                         << static_cast<unsigned long>(size) << " are kept");
    // Runs after both locks are released, because SetCurrentEventInfo takes m_shownMutex itself
    // and std::mutex is not recursive. New entries behind an unmoved current one change nothing
    // but the total, so what the user is reading is not reset.
    if (wasEmpty)
      SetCurrentEventInfo(0);
    else if (current >= 0)
      SetCurrentEventInfo(current);
    SetTotalNumberOfEvents(size);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "UpdatePopupEventsInfo: ");
  }
}

// Signals a real change only, so callers may pass the same number again.
void PopupEventsModel::SetTotalNumberOfEvents(int n) {
  if (n == m_totalNumberOfEvents) return;
  m_totalNumberOfEvents = n;
  emit totalNumberOfEventsChanged(n);
}

void PopupEventsModel::SetCurrentEventInfo(int idx) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::SetCurrentEventInfo(int)" << ", idx = " << idx);
  // Changing the current entry replaces all rows at once, hence a full reset instead of row-by-row
  // notices.
  beginResetModel();
  try {
    bool inRange = false;
    EventDescription entry;
    std::size_t size = 0;
    {
      std::lock_guard<std::mutex> lock(m_shownMutex);
      // Stored even when it is out of range: rowCount then gives 0, which is how the model becomes
      // empty after the last entry is erased.
      m_currentEventIdx = idx;
      size = m_shownEvents.size();
      if (idx >= 0 && static_cast<std::size_t>(idx) < size) {
        // Copied so that the signals below go out without the lock; a slot that called rowCount()
        // or data() would otherwise lock the same mutex twice.
        entry = m_shownEvents[static_cast<std::size_t>(idx)];
        inRange = true;
      }
    }
    if (inRange) {
      const QString name = GetPopupName(entry.event.type);
      if (name != m_popupEventName) {
        m_popupEventName = name;
        emit popupEventNameChanged(m_popupEventName);
      }
      if (entry.tabId != m_tabId) {
        m_tabId = entry.tabId;
        emit tabIdChanged(m_tabId);
      }
      // Both texts are taken once, in the language of their first use.
      static const QString openReports = qtTrId("popup-Open reports");
      static const QString openTaskReports = qtTrId("popup-Open task reports");
      const QString& linkText = entry.isTaskNotStarted ? openTaskReports : openReports;
      if (linkText != m_link) {
        m_link = linkText;
        emit linkChanged(m_link);
      }
      const PopupEventType kind = entry.event.type == vul::types::EventName::TaskStateChanged ? ScanResultEvent
                                  : entry.event.type == vul::types::EventName::TavServiceChanged ? NoFieldsEvent
                                                                                                  : CommonEvent;
      if (kind != m_popupEventType) {
        m_popupEventType = kind;
        emit popupEventTypeChanged(m_popupEventType);
      }
      // Sent even if the number is unchanged, because after an erase the same index stands for a
      // different entry.
      emit currentEventIdxChanged(idx);
    } else {
      OXA_TRACE_WARNING(GetTracer(), "void vul::gui::PopupEventsModel::SetCurrentEventInfo(int)"
                                         << " wrong index. The number of events is "
                                         << static_cast<unsigned long>(size));
    }
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "SetCurrentEventInfo: ");
  }
  // Placed after the catch, so the reset is closed on failure too; beginResetModel and
  // endResetModel must stay paired.
  endResetModel();
}

QString PopupEventsModel::GetPopupName(const vul::types::EventName::Type& type) {
  OXA_TRACE_VERBOSE(GetTracer(), "static QString vul::gui::PopupEventsModel::GetPopupName(const "
                                 "vul::types::EventName::Type&)");
  // These two types have pop-up titles of their own; the others use the localised event name, or
  // the plain type name if that lookup throws.
  if (type == vul::types::EventName::TaskNotStarted) return qtTrId("popup-Failed to start task");
  if (type == vul::types::EventName::TaskStateChanged) return qtTrId("popup-Custom scan completed");
  try {
    QString title;
    GetLocalizedEventType(type, title);
    return title;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "GetPopupName: ");
    return QString::fromStdString(vul::types::ToString(type));
  }
}

void PopupEventsModel::EraseCurrentPopup() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::EraseCurrentPopup()");
  try {
    int idx = -1;
    int left = 0;
    {
      std::lock_guard<std::mutex> lock(m_shownMutex);
      idx = m_currentEventIdx;
      // Covers both an empty list and the index -1 that means no current entry.
      if (idx < 0 || static_cast<std::size_t>(idx) >= m_shownEvents.size()) {
        OXA_TRACE_WARNING(GetTracer(), "void vul::gui::PopupEventsModel::EraseCurrentPopup()"
                                           << " wrong index. The number of events is "
                                           << static_cast<unsigned long>(m_shownEvents.size()));
        return;
      }
      m_shownEvents.erase(m_shownEvents.begin() + idx);
      left = static_cast<int>(m_shownEvents.size());
    }
    OXA_TRACE_INFO(GetTracer(), idx << "th was removed, " << left << " events are left");
    SetTotalNumberOfEvents(left);
    // The entry behind the erased one moves up and is shown under the same index. Erasing index 2
    // of 3 leaves 2, so the new last entry, 1, is shown; erasing the only one gives -1 and no
    // rows.
    SetCurrentEventInfo(idx == left ? idx - 1 : idx);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "EraseCurrentPopup: ");
  }
}

// Empties the shown list alone. Entries still in the incoming queue appear at the next tick,
// starting again from index 0.
void PopupEventsModel::CleanPopupModel() {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::PopupEventsModel::CleanPopupModel()");
  SetTotalNumberOfEvents(0);
  // The views see no rows any more: the reset keeps them from reading an entry that is gone.
  beginResetModel();
  {
    std::lock_guard<std::mutex> lock(m_shownMutex);
    m_currentEventIdx = -1;
    // Gives the list's memory back, not only its entries.
    std::vector<EventDescription>().swap(m_shownEvents);
  }
  endResetModel();
}

int PopupEventsModel::rowCount(const QModelIndex& parent) const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual int vul::gui::PopupEventsModel::rowCount(const QModelIndex&) const");
  // The list is flat, so a row has no children.
  if (parent.isValid()) return 0;
  std::lock_guard<std::mutex> lock(m_shownMutex);
  if (m_currentEventIdx < 0 || static_cast<std::size_t>(m_currentEventIdx) >= m_shownEvents.size()) return 0;
  return static_cast<int>(m_shownEvents[static_cast<std::size_t>(m_currentEventIdx)].fields.size());
}

// Answers for one line of the current entry; the row selects the line, not the event.
QVariant PopupEventsModel::data(const QModelIndex& index, int role) const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual QVariant vul::gui::PopupEventsModel::data(const QModelIndex&, int) const");
  try {
    {
      std::lock_guard<std::mutex> lock(m_shownMutex);
      if (m_currentEventIdx < 0 || static_cast<std::size_t>(m_currentEventIdx) >= m_shownEvents.size()) {
        OXA_TRACE_ERROR(GetTracer(), "Event index " << m_currentEventIdx << " is out of range");
        return QVariant();
      }
    }
    // Outside the lock: the check counts the rows, which takes it.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
      OXA_TRACE_ERROR(GetTracer(), "Index " << index.row() << " is out of range");
      return QVariant();
    }
    int eventType = 0;
    EventFieldInfo line;
    {
      // The GUI thread is the only writer, and this is it: the entry is still the one checked.
      std::lock_guard<std::mutex> lock(m_shownMutex);
      const EventDescription& entry = m_shownEvents.at(static_cast<std::size_t>(m_currentEventIdx));
      eventType = static_cast<int>(entry.event.type);
      // The line is copied, so the lock is not held while the answer is built. at() throws for a
      // bad position, and the catch below turns that into an empty value.
      line = entry.fields.at(static_cast<std::size_t>(index.row()));
    }
    switch (role) {
      case eventName:
        return eventType;
      case fieldName:
        return line.name;
      case fieldValue:
        return line.value;
      case fieldFormat:
        return static_cast<int>(line.format);
      case fieldIsPath:
        // True for FileName lines alone; a statement link is recognised by its format instead.
        return line.fieldId == vul::types::AdditionalName::FileName;
      default:
        OXA_TRACE_ERROR(GetTracer(), "Unknown role " << role);
        return QVariant();
    }
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), "data: ");
    return QVariant();
  }
}

QHash<int, QByteArray> PopupEventsModel::roleNames() const {
  OXA_TRACE_VERBOSE(GetTracer(), "virtual QHash<int, QByteArray> vul::gui::PopupEventsModel::roleNames() const");
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> table;
    // Role names are the spellings of the enumerators, so renaming one in PopupEventRoles also
    // renames the role that the views refer to.
    const QMetaEnum roles = QMetaEnum::fromType<PopupEventRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) table.insert(roles.value(i), QByteArray(roles.key(i)));
    return table;
  }();
  return names;
}

}  // namespace vul::gui
