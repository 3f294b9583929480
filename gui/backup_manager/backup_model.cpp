/*
 * Keeps the rows of the storage page in step with the service's storage without calling the
 * service itself. The constructor wires the model to a worker on another thread, subscribes to
 * events and asks for the full list, which FillBackupInfo puts in place of the rows. The handlers
 * for stored and removed objects only note ids and set m_changeMark; on the next timer tick
 * UpdateBackupListInfo takes out deleted rows, sends new ids to the worker and inserts rows that
 * earlier requests brought back. Restoring and removing send the marked ids to the worker, while
 * the rows themselves wait for the matching events.
 */
#include "gui/backup_manager/backup_model.h"

#include <QMetaEnum>
#include <QStringList>
#include <ctime>
#include <exception>
#include <utility>
#include <vector>

#include "gui/backup_manager/restoration_error_text.h"
#include "gui/common/worker_thread.h"
#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "vul_utils/event_names.h"

namespace vul::gui {

namespace {

constexpr char kSource[] = "gui/backup_manager/backup_model";
constexpr char16_t kReceiverName[] = u"BackupModel";
constexpr int kTimerIntervalMs = 1000;

// Wraps the ids in exactly the type that BackupIdsOf unpacks on the worker's side.
QVariant IdsVariant(const QVector<qulonglong>& ids) { return QVariant::fromValue(ids); }

}  // namespace

// One table serves both the subscription, through EventTypesOf, and the delivery, through
// DispatchEvent, so a new event needs just one entry here. A restored object leaves the storage
// like a removed one and shares its handler.
const std::map<int, BackupModel::Handler>& BackupModel::Handlers() {
  static const std::map<int, Handler> handlers = {
      {vul::types::EventName::ObjectRemovedFromBackup, &BackupModel::OnObjectRemovedFromBackup},
      {vul::types::EventName::ObjectRestoredFromBackup, &BackupModel::OnObjectRemovedFromBackup},
      {vul::types::EventName::ObjectSavedToBackup, &BackupModel::OnObjectSavedToBackup},
      {vul::types::EventName::BackupObjectRemovedSoon, &BackupModel::OnBackupObjectRemovedSoon},
  };
  return handlers;
}

BackupModel::BackupModel(QObject* parent) : QAbstractListModel(parent) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "vul::gui::BackupModel::BackupModel(QObject*)");
  RegisterBackupInfoMetaType();
  vul::RegisterEventMetaType();

  // Neither the worker nor its thread gets a parent: Qt refuses to move an object that has one to
  // another thread, and a child thread would be destroyed with the model even while a call is
  // still running.
  m_worker = new BackupActionsWorker();
  m_thread = new QThread();
  m_worker->moveToThread(m_thread);
  connect(this, &BackupModel::GetBackupInfo, m_worker, &BackupActionsWorker::FillBackupInfo, Qt::QueuedConnection);
  connect(m_worker, &BackupActionsWorker::BackupDataLoaded, this, &BackupModel::FillBackupInfo, Qt::QueuedConnection);
  connect(this, &BackupModel::RestoreFromBackup, m_worker, &BackupActionsWorker::RestoreFromBackup,
          Qt::QueuedConnection);
  connect(m_worker, &BackupActionsWorker::BackupRestoreFinished, this, &BackupModel::SetRestorationErrors,
          Qt::QueuedConnection);
  connect(this, &BackupModel::RemoveFromBackup, m_worker, &BackupActionsWorker::RemoveFromBackup, Qt::QueuedConnection);
  connect(this, &BackupModel::AddToBackup, m_worker, &BackupActionsWorker::AddToBackup, Qt::QueuedConnection);
  connect(m_worker, &BackupActionsWorker::BackupDataAdded, this, &BackupModel::AddBackupItems, Qt::QueuedConnection);
  // Connected within the model's own thread, so the slot runs during the emit: the page is already
  // busy when removeFromBackup or restoreFromBackup returns.
  connect(this, &BackupModel::RemoveFromBackup, this, &BackupModel::backgroundActionBegin);
  connect(this, &BackupModel::RestoreFromBackup, this, &BackupModel::backgroundActionBegin);
  connect(m_worker, &BackupActionsWorker::BackupRemoveFinished, this, &BackupModel::backgroundActionEnd,
          Qt::QueuedConnection);
  // Connected after SetRestorationErrors on the same signal. Qt delivers in the order of
  // connection, so the error texts are in the rows before the busy state ends.
  connect(m_worker, &BackupActionsWorker::BackupRestoreFinished, this, &BackupModel::backgroundActionEnd,
          Qt::QueuedConnection);
  m_thread->start();

  // Subscribed before the list is read: an object stored or removed in between is not missed.
  m_events.Subscribe(this, kReceiverName, EventTypesOf(Handlers()), [this](const vul::Event& event) {
    // Gives back no result, so a handler's failure code stays inside the dispatch and the
    // subscription is told sOk.
    processReceivedEvent(event);
    return oxa::sOk;
  });
  // Asked for even when the subscription failed: the page then still shows the storage as it was
  // read.
  emit GetBackupInfo();
  // Without events nothing fills the pending lists, so no timer is made and m_timer stays null.
  if (!m_events.Subscribed()) {
    OXA_TRACE_ERROR(GetTracer(), "vul::gui::BackupModel::BackupModel(QObject*)"
                                     << "Cannot create EventsProcessor instance");
    return;
  }
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &BackupModel::UpdateBackupListInfo);
  m_timer->start(kTimerIntervalMs);
}

BackupModel::~BackupModel() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "virtual vul::gui::BackupModel::~BackupModel()");
  // Goes first because the subscription's callback captures this and would otherwise change rows
  // while the model is being taken apart.
  m_events.Unsubscribe();
  // Nothing the worker still answers may reach a model on its way out (and no GUI event is
  // processed here: that would re-enter the page being destroyed).
  disconnect(m_worker, nullptr, this, nullptr);
  disconnect(this, nullptr, m_worker, nullptr);
  // A call that still waits for the service keeps the thread: it ends when the call returns and
  // takes the worker and itself along.
  if (!EndWorkerThread(m_thread, m_worker, kWorkerStopWaitMs))
    OXA_TRACE_WARNING(GetTracer(), "~BackupModel: the worker is busy, leaving it to end on its own");
}

int BackupModel::rowCount(const QModelIndex& parent) const {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "virtual int vul::gui::BackupModel::rowCount(const QModelIndex&) const"
                << " " << m_rows.Count());
  // A row has no rows under it: a list whose rows claimed children would be no list to a view.
  return parent.isValid() ? 0 : m_rows.Count();
}

QVariant BackupModel::data(const QModelIndex& index, int role) const {
  // The row is compared with the current count because an index kept from before a removal can
  // point past the end.
  if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.Count()) return QVariant();
  return GetInfoByRole(m_rows.At(index.row()), role);
}

// Needs a case for each enumerator of BackupItemInfoRoles. Standard roles such as Qt::DisplayRole
// have none and end in the default branch, with an error in the trace.
QVariant BackupModel::GetInfoByRole(const OneItemInfo& row, int role) {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "static QVariant vul::gui::BackupModel::GetInfoByRole(const vul::gui::OneItemInfo&, int)"
                << " " << role);
  switch (role) {
    case objectId:
      return QVariant::fromValue(static_cast<qulonglong>(row.objectId));
    case dangerLevel:
      return QVariant(static_cast<int>(row.dangerLevel));
    case detectName:
      return QVariant(row.detectName);
    case errorInfo:
      return QVariant(row.errorInfo);
    case additionalInfo:
      return QVariant(row.additionalInfo);
    case toRemove:
      return QVariant(row.toRemove);
    default:
      OXA_TRACE_ERROR(GetTracer(),
                      "static QVariant vul::gui::BackupModel::GetInfoByRole(const vul::gui::OneItemInfo&, int)"
                          << "map::at");
      return QVariant();
  }
}

// Builds the names from the enumerators themselves: Qt::UserRole is 256, so 257 maps to "objectId"
// and so on up to 262 for "toRemove". Renaming an enumerator therefore renames the role that the
// page's delegates use.
QHash<int, QByteArray> BackupModel::roleNames() const {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "virtual QHash<int, QByteArray> vul::gui::BackupModel::roleNames() const");
  static const QHash<int, QByteArray> names = [] {
    QHash<int, QByteArray> built;
    const QMetaEnum roles = QMetaEnum::fromType<BackupItemInfoRoles>();
    for (int i = 0; i < roles.keyCount(); ++i) built.insert(roles.value(i), roles.key(i));
    return built;
  }();
  return names;
}

// ---------------------------------------------------------------- events

void BackupModel::processReceivedEvent(vul::Event event) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "void vul::gui::BackupModel::processReceivedEvent(const vul::Event&)"
                << " " << static_cast<int>(event.type));
  DispatchEvent(this, Handlers(), event, "void vul::gui::BackupModel::processReceivedEvent(const vul::Event&)");
}

// When this gives false the handlers return before touching the pending lists or m_changeMark, so
// an event without an id changes nothing in the list.
bool BackupModel::ObjectIdOf(const vul::Event& event, std::uint64_t& id) {
  // Whichever integer kind the service gave the id: an event dropped here would leave the list
  // behind the storage until the page is opened again.
  if (event.GetAdditionalNumber(vul::types::AdditionalName::ObjectId, id)) return true;
  OXA_TRACE_ERROR(
      GetTracer(),
      oxa::detail::MakeCheckHeader(kSource, __LINE__, "event.GetAdditionalData( types::AdditionalName::ObjectId, data)",
                                   "OXA_SUCCEEDED(_result)")
          << "result = " << oxa::detail::MakeResultFormatter(oxa::errUnspecified) << "there is no field ObjectId");
  return false;
}

result_t BackupModel::OnObjectRemovedFromBackup(const vul::Event& event) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupModel::OnObjectRemovedFromBackup(const vul::Event&)");
  std::uint64_t id = 0;
  if (!ObjectIdOf(event, id)) return oxa::errUnspecified;
  // An id may stand here more than once: each report takes out one row of that id.
  m_pendingDeletions.append(id);
  // A row on its way from the worker must not arrive after the object has gone.
  if (m_completionsOut > 0 || !m_pendingAdditions.isEmpty()) m_deletedSinceCompletion.insert(id);
  // Serves as a flag for the next tick, which compares it with 0 only.
  m_changeMark = static_cast<std::int64_t>(std::time(nullptr));
  return oxa::sOk;
}

result_t BackupModel::OnObjectSavedToBackup(const vul::Event& event) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupModel::OnObjectSavedToBackup(const vul::Event&)");
  std::uint64_t id = 0;
  if (!ObjectIdOf(event, id)) return oxa::errUnspecified;
  // Only the id is known at this point; path, name and the rest come from the worker. Should an id
  // be reported twice, the second row replaces the first, as both have the same path.
  m_pendingNewIds.append(id);
  m_changeMark = static_cast<std::int64_t>(std::time(nullptr));
  return oxa::sOk;
}

// Works on the rows at once instead of waiting for the tick, since no row comes or goes. An object
// stored a moment ago may not have its row yet and then ends in the sFalse branch.
result_t BackupModel::OnBackupObjectRemovedSoon(const vul::Event& event) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "result_t vul::gui::BackupModel::OnBackupObjectRemovedSoon(const vul::Event&)");
  std::uint64_t id = 0;
  if (!ObjectIdOf(event, id)) return oxa::errUnspecified;
  const int row = m_rows.FindId(id);
  if (row < 0) {
    OXA_TRACE_ERROR(GetTracer(), oxa::detail::MakeCheckHeader(kSource, __LINE__, "row < count", "bool")
                                     << "result = false"
                                     << "Cannot find object " << static_cast<unsigned long long>(id));
    return oxa::sFalse;
  }
  // The lines are the same; the page reads them again.
  const QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {additionalInfo});
  return oxa::sOk;
}

// ---------------------------------------------------------------- applying changes

void BackupModel::UpdateBackupListInfo() {
  // Changes wait for the first list: applied before it, they would be lost with the reset.
  if (m_changeMark == 0 || !m_listed) return;
  // Deletions go before additions: when an object is removed and its path is stored again within
  // the same second, the old row is gone by its id before the new one looks for a row with the
  // same path.
  DeleteFromBackupList();
  AddToBackupList();
  // Comes after both steps so that the page hears of the net change: two rows out and two in give
  // no signal.
  UpdateBackupSize();
  // Cleared last. The answer to a request sent in this tick arrives by a queued signal, after this
  // line, and sets the mark again for the next tick.
  m_changeMark = 0;
}

// Turns the reported ids into ranges of adjacent rows and has them removed range by range. With
// rows of ids 10, 11, 12, 13 and reports 13, 10, 11, the ranges are (0, 0) grown to (0, 1), and
// (3, 3).
void BackupModel::DeleteFromBackupList() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::DeleteFromBackupList()");
  // Takes the list and leaves the member empty, so no report is applied twice.
  const QList<std::uint64_t> deletions = std::exchange(m_pendingDeletions, {});
  if (deletions.isEmpty()) return;
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "objectsToDelete.size = " << deletions.size());
  // Each reported id takes the first row of that id not taken yet: one pass over the rows.
  QHash<std::uint64_t, int> wanted;
  // Counts the reports of each id, so the order in which they came no longer matters.
  for (std::uint64_t id : deletions) ++wanted[id];
  std::vector<std::pair<int, int>> ranges;
  for (int row = 0, count = m_rows.Count(); row < count && !wanted.isEmpty(); ++row) {
    const auto it = wanted.find(m_rows.At(row).objectId);
    if (it == wanted.end()) continue;
    // An id with nothing left to find leaves the table; once the table is empty the loop stops
    // without looking at the remaining rows.
    if (--it.value() == 0) wanted.erase(it);
    // Both ends of a range belong to it, as beginRemoveRows expects. Rows are visited in ascending
    // order, so a new row can only extend the last range.
    if (!ranges.empty() && ranges.back().second == row - 1)
      ranges.back().second = row;
    else
      ranges.emplace_back(row, row);
  }
  // What is still in the table had no row. Counting down traces each unmatched report once: two
  // reports of id 7 with a single row give one message. An object whose row was still on its way
  // also ends up here.
  for (std::uint64_t id : deletions) {
    const auto it = wanted.find(id);
    if (it == wanted.end() || it.value() == 0) continue;
    --it.value();
    OXA_TRACE_ERROR(GetTracer(), "void vul::gui::BackupModel::DeleteFromBackupList()"
                                     << " cannot find object " << static_cast<unsigned long long>(id));
  }
  // The row numbers are those from before any removal. The callbacks announce each range to the
  // views around the change, as Qt demands of a list model.
  m_rows.RemoveRanges(
      ranges, [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); },
      [this] { endRemoveRows(); });
}

// Takes two steps that belong to different ticks for the same object. Id 7 goes to the worker on
// one tick and m_completionsOut becomes 1; the answer brings it back to 0 and leaves the row in
// m_pendingAdditions; the next tick inserts it. If 7 is reported deleted in between, it stands in
// m_deletedSinceCompletion and is skipped here.
void BackupModel::AddToBackupList() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::AddToBackupList()");
  if (!m_pendingNewIds.isEmpty()) {
    const QList<std::uint64_t> ids = std::exchange(m_pendingNewIds, {});
    OXA_TRACE(GetTracer(), oxa::traceLevelVerbose, "IdsListToAdd.size = " << ids.size());
    QVector<qulonglong> request;
    request.reserve(ids.size());
    for (std::uint64_t id : ids) request.append(id);
    // Counts requests, not ids: the worker answers each request once, even with no rows, and
    // AddBackupItems takes one off for each answer.
    ++m_completionsOut;
    emit AddToBackup(IdsVariant(request));
  }
  // Emptied before the loop, which ForgetDeletedIfSettled relies on at the end of this method.
  const QList<OneItemInfo> additions = std::exchange(m_pendingAdditions, {});
  for (const OneItemInfo& item : additions) {
    // Gone again before its row could be shown.
    if (m_deletedSinceCompletion.contains(item.objectId)) continue;
    // A path has at most one row from here on: the newer object takes the place of the older one,
    // whatever their ids.
    const int same = m_rows.FindPath(item.path);
    if (same >= 0) {
      // Refers into m_rows, so it must not be used after RemoveAt below.
      const OneItemInfo& old = m_rows.At(same);
      OXA_TRACE_IMPORTANT(GetTracer(), "There is another object in backup with the same name ("
                                           << item.path << ") which will be removed according to product behavior");
      OXA_TRACE_IMPORTANT(GetTracer(),
                          "Old object info: {Id: " << static_cast<unsigned long long>(old.objectId)
                                                   << ", DangerLevel: " << static_cast<int>(old.dangerLevel)
                                                   << ", DetectName: " << old.detectName.toStdString() << "}");
      beginRemoveRows(QModelIndex(), same, same);
      m_rows.RemoveAt(same);
      endRemoveRows();
    }
    // Worked out after the removal above, which moves the rows behind it up by one: a place that
    // was 5 before row 2 went is 4 now. The views must be told the final position.
    const int at = m_rows.InsertPosition(item.objectId);
    beginInsertRows(QModelIndex(), at, at);
    m_rows.Insert(at, item);
    endInsertRows();
  }
  ForgetDeletedIfSettled();
}

void BackupModel::ForgetDeletedIfSettled() {
  // Both conditions count: a row can still be with the worker or already be back and waiting for
  // the tick. Clearing the ids earlier would let the row of a deleted object in.
  if (m_completionsOut == 0 && m_pendingAdditions.isEmpty()) m_deletedSinceCompletion.clear();
}

void BackupModel::UpdateBackupSize() {
  // m_backupSize holds the count last announced, so the signal goes out only when the number
  // differs. It is stored before the emit, because a slot reading the property must see the new
  // value.
  if (m_rows.Count() == m_backupSize) return;
  m_backupSize = m_rows.Count();
  emit backupSizeChanged(m_backupSize);
}

void BackupModel::AddBackupItems(QVariant info) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::AddBackupItems(const QVariant&)");
  // Stops at 0, so an answer that matches no request cannot make the count negative and keep
  // ForgetDeletedIfSettled from ever clearing.
  if (m_completionsOut > 0) --m_completionsOut;
  const QBackupInfo rows = info.value<QBackupInfo>();
  if (rows) m_pendingAdditions.append(*rows);
  // Set for an empty answer too: the next tick then runs ForgetDeletedIfSettled, which may have
  // waited for just this answer.
  m_changeMark = static_cast<std::int64_t>(std::time(nullptr));
}

void BackupModel::FillBackupInfo(QVariant info) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::FillBackupInfo(const QVariant&)");
  // Set before the result is looked at: a failed listing must also release the changes that wait
  // in UpdateBackupListInfo.
  m_listed = true;
  const QBackupInfo rows = info.value<QBackupInfo>();
  if (!rows) {
    // Not an empty storage: the rows shown stay.
    OXA_TRACE_ERROR(GetTracer(), "void vul::gui::BackupModel::FillBackupInfo(const QVariant&)"
                                     << ": the storage could not be listed, the rows stay as they are");
    return;
  }
  std::vector<OneItemInfo> list;
  list.reserve(static_cast<std::size_t>(rows->size()));
  // The worker has handed the list over: nobody else reads it.
  for (OneItemInfo& row : *rows) list.push_back(std::move(row));
  // The moved-from rows are still in the list that the QVariant shares; emptying it leaves no
  // hollow rows behind.
  rows->clear();
  // A reset makes the views drop their indexes and read everything again, so the replacement has
  // to happen between the two calls.
  beginResetModel();
  m_rows.Replace(std::move(list));
  endResetModel();
  UpdateBackupSize();
}

// ---------------------------------------------------------------- marking

void BackupModel::setToRemove(int row, bool value) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "void vul::gui::BackupModel::setToRemove(int, bool)"
                << ": " << row << "=" << (value ? "1" : "0"));
  try {
    // The throw is caught below, so a wrong row number from the page changes nothing and leaves
    // just a trace.
    OXA_CHECK_THROW(row >= 0 && row < m_rows.Count(), " invalid row");
    m_rows.At(row).toRemove = value;
    const QModelIndex changed = index(row);
    // Here toRemove is the role, not the row's field of the same name; naming it lets the views
    // refresh the mark alone.
    emit dataChanged(changed, changed, {toRemove});
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), "cannot set objects: " << e.what());
  }
}

// Sets all marks first and then announces them as one range, which spares the views a signal for
// each row.
void BackupModel::setToRemoveAll(bool value) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "void vul::gui::BackupModel::setToRemoveAll(bool)"
                << ": " << (value ? "1" : "0"));
  // Without rows there is no range to announce (rows 0 to -1 would be an invalid one).
  if (m_rows.Count() == 0) return;
  for (int row = 0; row < m_rows.Count(); ++row) m_rows.At(row).toRemove = value;
  emit dataChanged(index(0), index(m_rows.Count() - 1), {toRemove});
}

bool BackupModel::getToRemove(int row) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "bool vul::gui::BackupModel::getToRemove(int)"
                << ": " << row);
  try {
    OXA_CHECK_THROW(row >= 0 && row < m_rows.Count(), " invalid row");
    return m_rows.At(row).toRemove;
  } catch (const std::exception& e) {
    OXA_TRACE_ERROR(GetTracer(), "cannot get objects: " << e.what());
    // The same answer as for an unmarked row, so the caller cannot tell a wrong row number by it.
    return false;
  }
}

// Looks for one marked and one unmarked row and stops as soon as it has both: marked, marked,
// unmarked gives 2 at the third row. Without rows neither is found and the result is 0.
int BackupModel::getToRemoveAll() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "int vul::gui::BackupModel::getToRemoveAll()");
  bool anyMarked = false, anyUnmarked = false;
  for (int row = 0; row < m_rows.Count(); ++row) {
    (m_rows.At(row).toRemove ? anyMarked : anyUnmarked) = true;
    if (anyMarked && anyUnmarked) return 2;
  }
  return anyMarked ? 1 : 0;
}

// Collects the ids in row order as a copy, so marks changed later do not affect a request already
// sent. With no mark the list is empty; the request still goes out, and the worker's answer ends
// the busy state.
QVariant BackupModel::MarkedIds() const {
  QVector<qulonglong> ids;
  for (int row = 0; row < m_rows.Count(); ++row)
    if (m_rows.At(row).toRemove) ids.append(m_rows.At(row).objectId);
  return IdsVariant(ids);
}

// ---------------------------------------------------------------- restore and remove

void BackupModel::restoreFromBackup() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::BackupModel::restoreFromBackup()");
  emit RestoreFromBackup(MarkedIds());
}

void BackupModel::removeFromBackup() {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::BackupModel::removeFromBackup()");
  // The rows stay in place here. Each leaves the list when the service reports its object removed,
  // so a failed removal leaves its row standing.
  emit RemoveFromBackup(MarkedIds());
}

void BackupModel::backgroundActionBegin() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::backgroundActionBegin()");
  if (m_storageIsBusy) return;
  m_storageIsBusy = true;
  emit storageIsBusyChanged(true);
}

void BackupModel::backgroundActionEnd() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::BackupModel::backgroundActionEnd()");
  if (!m_storageIsBusy) return;
  m_storageIsBusy = false;
  emit storageIsBusyChanged(false);
}

void BackupModel::SetRestorationErrors(QVariant errorsInfo) {
  OXA_TRACE_IMPORTANT(GetTracer(), "void vul::gui::BackupModel::SetRestorationErrors(const QVariant&)");
  // The worker sends an invalid value when no restore failed; it becomes an empty map and the loop
  // has nothing to do.
  const QMap<qulonglong, int> errors = errorsInfo.canConvert<QMap<qulonglong, int>>()
                                           ? errorsInfo.value<QMap<qulonglong, int>>()
                                           : QMap<qulonglong, int>();
  for (auto it = errors.constBegin(); it != errors.constEnd(); ++it) {
    const int row = m_rows.FindId(it.key());
    // The timer keeps applying changes while a restore runs, so the row may have gone since the
    // request was sent.
    if (row < 0) continue;
    m_rows.At(row).errorInfo = GetRestorationErrorText(static_cast<result_t>(it.value()));
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {errorInfo});
  }
}

}  // namespace vul::gui
