/*
 * Holds each task as a full map from role names to values, which lets data look a role up by its
 * name alone. setRows replaces the list and fills the gaps with defaults, and setRow merges new
 * values into one stored map. The task slots log the request with its id and leave the rows alone,
 * so a task that should appear started after startTask has to be changed by the test through
 * setRow.
 */
#include "gui/qml/tests/fake_task_list_model.h"

namespace vul::gui::testing {

int FakeTaskListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant FakeTaskListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    const QByteArray name = roleNames().value(role);
    return name.isEmpty() ? QVariant() : m_rows.at(index.row()).toMap().value(QString::fromLatin1(name));
}

QHash<int, QByteArray> FakeTaskListModel::roleNames() const {
    return {{taskName, "taskName"},           {taskId, "taskId"},
            {cannotBeDeleted, "cannotBeDeleted"}, {canBeStarted, "canBeStarted"},
            {canBeStopped, "canBeStopped"},   {showFullInfo, "showFullInfo"},
            {showStartButton, "showStartButton"}, {showStopButton, "showStopButton"},
            {currentState, "currentState"},   {taskReportType, "taskReportType"},
            {progressValue, "progressValue"}, {progressInfo, "progressInfo"},
            {scheduleInfo, "scheduleInfo"},   {summary, "summary"},
            {resultInfo, "resultInfo"},       {resultIsError, "resultIsError"}};
}

// Logs and signals even when the mode stays the same, so a test sees each write by a page. The
// value is stored first, so handlers of either signal read the new mode.
void FakeTaskListModel::setScanTasksMode(bool mode) {
    m_scanTasksMode = mode;
    Call(QStringLiteral("setScanTasksMode %1").arg(mode ? 1 : 0));
    emit scanTasksModeChanged(mode);
}

QVariantMap FakeTaskListModel::WithDefaults(const QVariantMap& row) const {
    QVariantMap full{{"taskName", "Scan"},          {"taskId", 2},           {"cannotBeDeleted", true},
                     {"canBeStarted", true},        {"canBeStopped", true},  {"showFullInfo", false},
                     {"showStartButton", true},     {"showStopButton", true}, {"currentState", TaskStateStopped},
                     {"taskReportType", 11},        {"progressValue", 0},    {"progressInfo", QStringList()},
                     {"scheduleInfo", "6"},         {"summary", "Never run"}, {"resultInfo", ""},
                     {"resultIsError", false}};
    // insert replaces a key that is already there, so the caller's values win: a row of just
    // taskId 40 becomes a stopped task 40 named "Scan". A key that names no role is kept, but data
    // does not return it.
    for (auto it = row.begin(); it != row.end(); ++it) full.insert(it.key(), it.value());
    return full;
}

void FakeTaskListModel::setRows(const QVariantList& rows) {
    beginResetModel();
    m_rows.clear();
    for (const QVariant& row : rows) m_rows.append(WithDefaults(row.toMap()));
    endResetModel();
}

void FakeTaskListModel::setRow(int row, const QVariantMap& values) {
    // A row outside the list is ignored without a signal.
    if (row < 0 || row >= m_rows.size()) return;
    // toMap gives a copy, so the merged map has to be written back to the list below.
    QVariantMap full = m_rows.at(row).toMap();
    for (auto it = values.begin(); it != values.end(); ++it) full.insert(it.key(), it.value());
    m_rows[row] = full;
    // Without a list of roles the signal covers them all, so delegates read the whole row again.
    emit dataChanged(index(row), index(row));
}

void FakeTaskListModel::Call(const QString& call) {
    m_calls.append(call);
    emit changed();
}

void FakeTaskListModel::startTask(qulonglong id) { Call(QStringLiteral("startTask %1").arg(id)); }
void FakeTaskListModel::stopTask(qulonglong id) { Call(QStringLiteral("stopTask %1").arg(id)); }
void FakeTaskListModel::pauseTask(qulonglong id) { Call(QStringLiteral("pauseTask %1").arg(id)); }
void FakeTaskListModel::resumeTask(qulonglong id) { Call(QStringLiteral("resumeTask %1").arg(id)); }
void FakeTaskListModel::deleteTask(qulonglong id) { Call(QStringLiteral("deleteTask %1").arg(id)); }
void FakeTaskListModel::rollbackUpdate() { Call(QStringLiteral("rollbackUpdate")); }

}  // namespace vul::gui::testing
