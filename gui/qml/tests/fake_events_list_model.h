#pragma once
// What the event list page sees of the event list model; what it offers the documents is the real
// model's (fakes_test).

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <QVariantList>
#include <QVariantMap>

#include "gui/qml/tests/fake_event_model.h"

namespace vul::gui::testing {

// The event table as the page sees it. Every property is writable by the tests; the page's
// requests land in `calls` ("setEventSource 11", "changePeriod -1 0", "searchString abc",
// "needMoreData"). needMoreData starts loading (isDataLoading) until the test hands over the batch
// (finishBatch); rows are {dangerLevel, date, name, value, description, details}.
class FakeEventsListModel : public QAbstractListModel {
    Q_OBJECT
    // The documents see the detail model's type by its name; the fake stands in under it.
    using EventModel = FakeEventModel;
    Q_PROPERTY(QString title MEMBER m_title NOTIFY titleChanged)
    Q_PROPERTY(QString period MEMBER m_period NOTIFY periodChanged)
    Q_PROPERTY(EventModel* eventModel READ eventModel NOTIFY eventModelChanged)
    Q_PROPERTY(QStringListModel* columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(bool canBePeriodIncreased MEMBER m_canBePeriodIncreased NOTIFY canBePeriodIncreasedChanged)
    Q_PROPERTY(bool canBePeriodDecreased MEMBER m_canBePeriodDecreased NOTIFY canBePeriodDecreasedChanged)
    Q_PROPERTY(bool isDataLoading MEMBER m_isDataLoading NOTIFY isDataLoadingChanged)
    Q_PROPERTY(bool hasMoreData MEMBER m_hasMoreData NOTIFY hasMoreDataChanged)
    Q_PROPERTY(QString searchString READ searchString WRITE setSearchString NOTIFY searchStringChanged)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY callsChanged)

public:
    enum EventRoles { event = Qt::UserRole + 1 };
    Q_ENUM(EventRoles)
    enum EventPeriod { Day = 0, Week = 1, Month = 2, Year = 3, All = 4, InvalidPeriod = 5 };
    Q_ENUM(EventPeriod)

    explicit FakeEventsListModel(QObject* parent = nullptr);

    EventModel* eventModel() const { return m_eventModel; }
    QStringListModel* columns() const { return m_columns; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString& text);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Appends a batch, ends the loading and says whether more is there.
    Q_INVOKABLE void finishBatch(const QVariantList& rows, bool more);
    // A live event on top.
    Q_INVOKABLE void insertTop(const QVariantMap& row);
    Q_INVOKABLE void clearRows();
    Q_INVOKABLE int callCount(const QString& prefix) const;
    Q_INVOKABLE void clearCalls();

public slots:
    void changePeriod(int position, EventPeriod period);
    void setEventSource(qulonglong componentId);
    QString getPeriodName(EventPeriod period);
    void needMoreData();

signals:
    void titleChanged(QString value);
    void periodChanged(QString value);
    void eventModelChanged(EventModel* value);
    void columnsChanged(QStringListModel* value);
    void canBePeriodIncreasedChanged(bool value);
    void canBePeriodDecreasedChanged(bool value);
    void isDataLoadingChanged(bool value);
    void hasMoreDataChanged(bool value);
    void searchStringChanged(QString value);
    void callsChanged();

private:
    void Record(const QString& call);
    void SetLoading(bool value);

    QString m_title = QStringLiteral("reports-Scan tasks");
    QString m_period = QStringLiteral("Today");
    EventModel* m_eventModel = nullptr;
    QStringListModel* m_columns = nullptr;
    bool m_canBePeriodIncreased = false;
    bool m_canBePeriodDecreased = true;
    bool m_isDataLoading = false;
    bool m_hasMoreData = false;
    QString m_searchString;
    QStringList m_calls;
    QVariantList m_rows;
};

}  // namespace vul::gui::testing
