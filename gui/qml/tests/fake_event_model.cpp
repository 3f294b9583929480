/*
 * Writing a row number asks the owner's source for that event and rebuilds the detail rows, title
 * and hasInfo from the answer. An empty answer, or no source at all, clears them.
 */
#include "gui/qml/tests/fake_event_model.h"

namespace vul::gui::testing {

void FakeEventModel::setCurrentEventIdx(int row) {
    m_writes.append(row);
    emit writesChanged();
    const QVariantMap event = m_source ? m_source(row) : QVariantMap();
    // The current row changes inside the reset because data returns it for eventId.
    beginResetModel();
    m_current = row;
    m_rows = event.value(QStringLiteral("detailRows")).toList();
    endResetModel();
    const bool hasInfo = !event.isEmpty();
    const QString title =
        hasInfo ? QStringLiteral("Details: %1").arg(event.value(QStringLiteral("name")).toString()) : QString();
    // Signals follow the reset, so their handlers already see the new rows, and are sent only on a
    // real change. During titleChanged, hasInfo still has its previous value.
    if (title != m_title) {
        m_title = title;
        emit titleChanged(m_title);
    }
    if (hasInfo != m_hasInfo) {
        m_hasInfo = hasInfo;
        emit hasInfoChanged(m_hasInfo);
    }
}

int FakeEventModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant FakeEventModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return QVariant();
    const QVariantMap row = m_rows.at(index.row()).toMap();
    switch (role) {
        case eventId:
            return m_current;
        case field:
            return row.value(QStringLiteral("field"), QString());
        case description:
            return row.value(QStringLiteral("description"), QString());
        default:
            return QVariant();
    }
}

QHash<int, QByteArray> FakeEventModel::roleNames() const {
    return {{eventId, "eventId"}, {field, "field"}, {description, "description"}};
}

}  // namespace vul::gui::testing
