#pragma once
// What the statistics panel sees of the statistics model; what it offers the documents is the
// real model's (fakes_test).

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace vul::gui::testing {

// Eleven rows "label N" with the counters of `counters` (a list shared by every instance, 0 where
// it has none) after each load. Every load of every instance is logged in the shared `loads` in
// order ("OAS", "ODS").
class FakeStatisticsProviderModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(StatisticID componentId READ componentId WRITE setComponentId NOTIFY componentIdChanged)
    Q_PROPERTY(QStringList loads READ loads NOTIFY loadsChanged)
    Q_PROPERTY(QVariantList counters READ counters WRITE setCounters NOTIFY loadsChanged)

public:
    enum StatisticID { OAS = 0, ODS = 1, UNDEFINED = 2 };
    Q_ENUM(StatisticID)
    enum StatisticRoles { statName = Qt::UserRole + 1, statValue };
    Q_ENUM(StatisticRoles)
    enum StatisticFields {
        ScannedObjects = 0,
        ThreatsFound,
        InfectedObjects,
        SuspiciousObjects,
        CuredObjects,
        BackedUpObjects,
        DeletedObjects,
        NotCuredObjects,
        ScanErrors,
        PasswordProtectedObjects,
        SkippedObjects
    };
    Q_ENUM(StatisticFields)

    using QAbstractListModel::QAbstractListModel;

    StatisticID componentId() const { return m_componentId; }
    void setComponentId(StatisticID id);
    QStringList loads() const;
    QVariantList counters() const;
    void setCounters(const QVariantList& values);
    Q_INVOKABLE void clearLoads();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

public slots:
    void loadStatistics();

signals:
    void componentIdChanged(StatisticID value);
    void loadsChanged();

private:
    StatisticID m_componentId = UNDEFINED;
    QList<qulonglong> m_values;
};

}  // namespace vul::gui::testing
