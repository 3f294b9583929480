/*
 * Stands in for the event table and lets a test play the loading by hand. needMoreData records the
 * request and raises the loading flag while more data is expected; the test answers with
 * finishBatch, which adds rows and lowers the flag. Search, period and source requests are
 * recorded as text but leave the rows alone. The detail model reads the same rows through the
 * source set in the constructor.
 */
#include "gui/qml/tests/fake_events_list_model.h"

#include "gui/reports_manager/detailed_event_info.h"

namespace vul::gui::testing {

FakeEventsListModel::FakeEventsListModel(QObject* parent)
    : QAbstractListModel(parent), m_eventModel(new FakeEventModel(this)), m_columns(new QStringListModel(this)) {
    m_columns->setStringList({QString(), QStringLiteral("reports-Date"), QStringLiteral("reports-Type"),
                              QStringLiteral("reports-Initiator"), QStringLiteral("reports-Details"),
                              QStringLiteral("reports-Description")});
    // Looks at m_rows on each call, so rows added later are found too. A row outside the list,
    // such as -1, gives an empty map, which hides the details.
    m_eventModel->SetRowSource([this](int row) {
        if (row < 0 || row >= m_rows.size()) return QVariantMap();
        QVariantMap event = m_rows.at(row).toMap();
        event.insert(QStringLiteral("detailRows"),
                     QVariantList{QVariantMap{{"field", "reports-Event ID:"}, {"description", QString::number(row)}},
                                  QVariantMap{{"field", "reports-Object:"},
                                              {"description", event.value(QStringLiteral("description"))}}});
        return event;
    });
}

void FakeEventsListModel::Record(const QString& call) {
    m_calls.append(call);
    emit callsChanged();
}

void FakeEventsListModel::SetLoading(bool value) {
    if (value == m_isDataLoading) return;
    m_isDataLoading = value;
    emit isDataLoadingChanged(value);
}

void FakeEventsListModel::setSearchString(const QString& text) {
    // Recorded before the comparison: "Abc" followed by "abc" gives two calls but one change
    // signal.
    Record(QStringLiteral("searchString ") + text);
    if (text.toLower() == m_searchString) return;
    m_searchString = text.toLower();
    emit searchStringChanged(m_searchString);
}

int FakeEventsListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows.size(); }

QVariant FakeEventsListModel::data(const QModelIndex& index, int role) const {
    if (role != event || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QVariantMap row = m_rows.at(index.row()).toMap();
    DetailedEventInfo info;
    // The id is the row's present position, so insertTop shifts the ids of the rows below it.
    info.eventId = static_cast<qulonglong>(index.row());
    info.dangerLevel = row.value(QStringLiteral("dangerLevel"), 4).toUInt();
    info.date = row.value(QStringLiteral("date")).toString();
    info.name = row.value(QStringLiteral("name")).toString();
    info.value = row.value(QStringLiteral("value")).toString();
    info.description = row.value(QStringLiteral("description")).toString();
    info.details = row.value(QStringLiteral("details")).toString();
    return QVariant::fromValue(info);
}

QHash<int, QByteArray> FakeEventsListModel::roleNames() const { return {{event, "event"}}; }

void FakeEventsListModel::finishBatch(const QVariantList& rows, bool more) {
    if (!rows.isEmpty()) {
        // The last row is inclusive: 5 rows added to 10 are announced as 10 to 14. An empty batch
        // is skipped because its last row would come before its first.
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
        m_rows.append(rows);
        endInsertRows();
    }
    if (more != m_hasMoreData) {
        m_hasMoreData = more;
        emit hasMoreDataChanged(more);
    }
    // Lowered last, so handlers of the loading flag already see the new rows and hasMoreData.
    SetLoading(false);
}

void FakeEventsListModel::insertTop(const QVariantMap& row) {
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(row);
    endInsertRows();
}

void FakeEventsListModel::clearRows() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// Matches by prefix, so a bare method name counts its calls whatever their arguments.
int FakeEventsListModel::callCount(const QString& prefix) const {
    int n = 0;
    for (const QString& call : m_calls) n += call.startsWith(prefix) ? 1 : 0;
    return n;
}

void FakeEventsListModel::clearCalls() {
    m_calls.clear();
    emit callsChanged();
}

void FakeEventsListModel::changePeriod(int position, EventPeriod period) {
    Record(QStringLiteral("changePeriod %1 %2").arg(position).arg(int(period)));
}

// A -1 arrives as the largest 64-bit value; its low 32 bits read as signed give -1 again.
void FakeEventsListModel::setEventSource(qulonglong componentId) {
    // The page passes -1 before it has chosen: as the real model, only the low 32 bits count.
    Record(QStringLiteral("setEventSource %1").arg(static_cast<qint32>(static_cast<quint32>(componentId))));
}

QString FakeEventsListModel::getPeriodName(EventPeriod period) {
    static const char* const names[] = {"reports-Day", "reports-Week", "reports-Month", "reports-Year",
                                        "reports-Entire period"};
    // The value is the index into names, so the table has to follow the enum's order from Day to
    // All.
    return period >= Day && period <= All ? QString::fromLatin1(names[period])
                                          : QStringLiteral("reports-Entire period");
}

void FakeEventsListModel::needMoreData() {
    Record(QStringLiteral("needMoreData"));
    // Without more data the flag stays down, as no batch is expected to lower it.
    if (m_hasMoreData) SetLoading(true);
}

}  // namespace vul::gui::testing
