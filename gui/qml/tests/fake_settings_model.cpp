/*
 * Keeps the rows as plain variant maps and looks a value up by the name of its role, so the keys a
 * test passes to setRows are the ones the page reads. The page's requests change no row or
 * property but the call log: each becomes a line of text there through Call, which then signals
 * changed.
 */
#include "gui/qml/tests/fake_settings_model.h"

namespace vul::gui::testing {

int FakeSettingsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant FakeSettingsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    const QByteArray name = roleNames().value(role);
    // An unknown role has no name and gives an invalid value, as does a row that lacks the key.
    return name.isEmpty() ? QVariant() : m_rows.at(index.row()).toMap().value(QString::fromLatin1(name));
}

QHash<int, QByteArray> FakeSettingsModel::roleNames() const {
    return {{settingId, "settingId"},
            {settingName, "settingName"},
            {settingDescription, "settingDescription"},
            {settingStatus, "settingStatus"},
            {availabilityStatus, "availabilityStatus"},
            {settingLock, "settingLock"}};
}

void FakeSettingsModel::setRows(const QVariantList& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FakeSettingsModel::Call(const QString& call) {
    m_calls.append(call);
    emit changed();
}

void FakeSettingsModel::changeTAVState(TavMode mode) { Call(QStringLiteral("changeTAVState %1").arg(int(mode))); }

void FakeSettingsModel::startTask(qulonglong id) { Call(QStringLiteral("startTask %1").arg(id)); }

void FakeSettingsModel::stopTask(qulonglong id) { Call(QStringLiteral("stopTask %1").arg(id)); }

}  // namespace vul::gui::testing
