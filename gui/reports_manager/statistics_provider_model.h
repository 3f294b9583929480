// The scan counters of one block of the statistics panel: those of the file threat protection task
// or the combined counters of the on-demand scans, as eleven labelled rows.
//
// Contract:
// - GUI thread only; a load is a synchronous call to the service (within the call deadline).
// - Every write of componentId loads, also when the value does not change; loadStatistics loads
//   again. A load of OAS or ODS always ends with all eleven rows: a failed read (a refusal, a
//   structure that is not the task's statistics, no connection) is traced and shows 0 everywhere.
//   Any other componentId is traced and leaves the rows as they were (none on a new model).
// - Nothing throws out of a slot, a property write or data().
#pragma once

#include <cstdint>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include "gui/task_manager/task_statistics.h"

namespace vul::gui {

class StatisticsProviderModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(StatisticID componentId READ componentId WRITE setComponentId NOTIFY componentIdChanged)

 public:
  // Which counters the model shows.
  enum StatisticID { OAS = 0, ODS = 1, UNDEFINED = 2 };
  Q_ENUM(StatisticID)

  enum StatisticRoles { statName = Qt::UserRole + 1, statValue };
  Q_ENUM(StatisticRoles)

  // The counters, in the order of the rows and of the counters of vul::ScanStatistic.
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

  struct StatisticsRow {
    QString label;
    std::uint64_t counter = 0;
  };

  explicit StatisticsProviderModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // One value of a row: the label (QString) or the counter (qulonglong); an invalid value and a
  // trace for any other role.
  static QVariant GetInfoByRole(const StatisticsRow& row, int role);

  StatisticID componentId() const { return m_componentId; }
  void setComponentId(StatisticID id);

  // Replaces the rows with the eleven counters of statistic.
  void UpdateStats(const vul::ScanStatistic& statistic);

 public slots:
  void loadStatistics();

 signals:
  void componentIdChanged(vul::gui::StatisticsProviderModel::StatisticID value);

 private:
  void LoadOASStats();
  void LoadODSStats();

  QVector<StatisticsRow> m_rows;
  StatisticID m_componentId = UNDEFINED;
};

}  // namespace vul::gui
