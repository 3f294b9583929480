#pragma once
// What the event list page sees of the detail model; what it offers the documents is the real
// model's (fakes_test).

#include <QAbstractListModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace vul::gui::testing {

// The details of the selected row: a row written into currentEventIdx that the owner can describe
// shows its detail rows ({field, description}); any other hides the pane. Every write is kept in
// `writes`.
class FakeEventModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY hasInfoChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(int currentEventIdx READ currentEventIdx WRITE setCurrentEventIdx)
    Q_PROPERTY(QVariantList writes MEMBER m_writes NOTIFY writesChanged)

public:
    enum OneEventRoles { eventId = Qt::UserRole + 1, field, description };
    Q_ENUM(OneEventRoles)

    // The event of a table row ({name, detailRows: [{field, description}]}); empty when none.
    using RowSource = std::function<QVariantMap(int row)>;

    using QAbstractListModel::QAbstractListModel;
    void SetRowSource(RowSource source) { m_source = std::move(source); }

    bool hasInfo() const { return m_hasInfo; }
    QString title() const { return m_title; }
    int currentEventIdx() const { return m_current; }
    void setCurrentEventIdx(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void hasInfoChanged(bool value);
    void titleChanged(QString value);
    void writesChanged();

private:
    RowSource m_source;
    bool m_hasInfo = false;
    QString m_title;
    int m_current = -1;
    QVariantList m_rows;
    QVariantList m_writes;
};

}  // namespace vul::gui::testing
