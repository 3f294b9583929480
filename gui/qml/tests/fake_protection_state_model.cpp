/*
 * Serves the issues from a map keyed by id, so a row number is simply an id's position in
 * ascending order and no second list has to be kept in step. putIssue, removeIssue and resetIssues
 * change the map between the matching begin and end calls, and data walks to the row afresh on
 * each read. startTask and stopTask log the name, signal callsChanged and answer by the refusing
 * flag.
 */
#include "gui/qml/tests/fake_protection_state_model.h"

#include <iterator>

namespace vul::gui::testing {

int FakeProtectionStateModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_issues.size());
}

QVariant FakeProtectionStateModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    const auto& entry = *std::next(m_issues.begin(), index.row());
    const QVariantMap& issue = entry.second;
    switch (role) {
        // Both roles answer the map key, so an issue's action is its id: issue 4 reads as
        // ActionStartScan.
        case issueId:
        case actionsType:
            return entry.first;
        case issueTitle:
            return issue.value("title", QString());
        case issueDescription:
            return issue.value("description", QString());
        case taskName:
            return issue.value("taskName", QString());
        // An issue put without this key counts as available.
        case available:
            return issue.value("available", true).toBool();
        default:
            return QVariant();
    }
}

QHash<int, QByteArray> FakeProtectionStateModel::roleNames() const {
    return {{issueId, "issueId"},         {issueTitle, "issueTitle"}, {issueDescription, "issueDescription"},
            {actionsType, "actionsType"}, {taskName, "taskName"},     {available, "available"}};
}

void FakeProtectionStateModel::putIssue(const QVariantMap& issue) {
    const int id = issue.value("id").toInt();
    const auto found = m_issues.find(id);
    if (found != m_issues.end()) {
        found->second = issue;
        const int row = static_cast<int>(std::distance(m_issues.begin(), found));
        emit dataChanged(index(row), index(row));
        return;
    }
    // beginInsertRows needs the row before the map changes. With ids 1 and 4 held, id 3 finds 4 as
    // its lower bound and gets row 1.
    const int row = static_cast<int>(std::distance(m_issues.begin(), m_issues.lower_bound(id)));
    beginInsertRows(QModelIndex(), row, row);
    m_issues.emplace(id, issue);
    endInsertRows();
}

void FakeProtectionStateModel::removeIssue(int id) {
    const auto found = m_issues.find(id);
    if (found == m_issues.end()) return;
    const int row = static_cast<int>(std::distance(m_issues.begin(), found));
    beginRemoveRows(QModelIndex(), row, row);
    m_issues.erase(found);
    endRemoveRows();
}

void FakeProtectionStateModel::resetIssues(const QVariantList& issues) {
    beginResetModel();
    m_issues.clear();
    // emplace keeps the first of two entries with the same id, whereas repeated putIssue calls
    // keep the last.
    for (const QVariant& issue : issues) m_issues.emplace(issue.toMap().value("id").toInt(), issue.toMap());
    endResetModel();
}

bool FakeProtectionStateModel::startTask(QString taskName) {
    m_startedTasks << taskName;
    emit callsChanged();
    return !m_refusing;
}

bool FakeProtectionStateModel::stopTask(QString taskName) {
    m_stoppedTasks << taskName;
    emit callsChanged();
    return !m_refusing;
}

}  // namespace vul::gui::testing
