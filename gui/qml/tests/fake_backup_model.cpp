/*
 * Keeps each row as a property map, and data, the marks and the recorded calls all read those
 * maps. A mark is the row's toRemove entry, so setting it shows in data, in getToRemoveAll and in
 * the ids the next request records. The requests neither take rows out nor change the busy state;
 * a test does that through setRows and setBusy.
 */
#include "gui/qml/tests/fake_backup_model.h"

namespace vul::gui::testing {

int FakeBackupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FakeBackupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return QVariant();
    // The role's name is also the key in the row's map.
    const QHash<int, QByteArray> names = roleNames();
    if (!names.contains(role)) return QVariant();
    const QVariantMap& row = m_rows[static_cast<std::size_t>(index.row())];
    // The conversions give a missing key a typed default, such as an empty list, false or an empty
    // string. The remaining roles pass the stored value on unchanged.
    if (role == additionalInfo) return row.value(QStringLiteral("additionalInfo")).toStringList();
    if (role == toRemove) return row.value(QStringLiteral("toRemove")).toBool();
    if (role == detectName || role == errorInfo) return row.value(QString::fromLatin1(names.value(role))).toString();
    return row.value(QString::fromLatin1(names.value(role)));
}

QHash<int, QByteArray> FakeBackupModel::roleNames() const {
    return {{objectId, "objectId"},   {dangerLevel, "dangerLevel"},       {detectName, "detectName"},
            {errorInfo, "errorInfo"}, {additionalInfo, "additionalInfo"}, {toRemove, "toRemove"}};
}

void FakeBackupModel::setRows(const QVariantList& rows) {
    beginResetModel();
    m_rows.clear();
    for (const QVariant& row : rows) m_rows.push_back(row.toMap());
    endResetModel();
    emit backupSizeChanged(backupSize());
}

void FakeBackupModel::setBusy(bool busy) {
    m_busy = busy;
    emit storageIsBusyChanged(busy);
}

QString FakeBackupModel::MarkedIds() const {
    QStringList ids;
    for (const QVariantMap& row : m_rows)
        if (row.value(QStringLiteral("toRemove")).toBool()) ids << row.value(QStringLiteral("objectId")).toString();
    return ids.join(QLatin1Char(','));
}

void FakeBackupModel::removeFromBackup() {
    m_calls << QStringLiteral("removeFromBackup ") + MarkedIds();
    emit callsChanged();
}

void FakeBackupModel::restoreFromBackup() {
    m_calls << QStringLiteral("restoreFromBackup ") + MarkedIds();
    emit callsChanged();
}

void FakeBackupModel::setToRemove(int row, bool value) {
    if (row < 0 || row >= rowCount()) return;
    m_rows[static_cast<std::size_t>(row)].insert(QStringLiteral("toRemove"), value);
    emit dataChanged(index(row), index(row), {toRemove});
}

void FakeBackupModel::setToRemoveAll(bool value) {
    // Without rows the last index below would be index(-1), which is invalid.
    if (m_rows.empty()) return;
    for (QVariantMap& row : m_rows) row.insert(QStringLiteral("toRemove"), value);
    emit dataChanged(index(0), index(rowCount() - 1), {toRemove});
}

bool FakeBackupModel::getToRemove(int row) {
    return row >= 0 && row < rowCount() &&
           m_rows[static_cast<std::size_t>(row)].value(QStringLiteral("toRemove")).toBool();
}

int FakeBackupModel::getToRemoveAll() {
    int marked = 0;
    for (const QVariantMap& row : m_rows) marked += row.value(QStringLiteral("toRemove")).toBool() ? 1 : 0;
    // Returns 0 for none, 1 for all and 2 for some: two marks in three rows give 2. Testing for
    // zero first makes an empty list 0, not 1.
    return marked == 0 ? 0 : marked == rowCount() ? 1 : 2;
}

}  // namespace vul::gui::testing
