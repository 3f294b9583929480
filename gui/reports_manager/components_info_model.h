// The report sources of the reports page: the system audit, the monitoring components and the
// on-demand work, each with the number that the whole reports part speaks, and the table that
// turns the task type written in a product event into the number of its report source.
#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "oxa/string.h"

// One row of the sources list.
struct ComponentInfo {
  QString groupId;  // "1" monitoring, "2" on demand, empty for the system audit
  int componentId = 0;
};

namespace vul::gui {

class ComponentsInfoModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // The report source. Row i of the list carries source i.
  enum ComponentsID {
    SystemAudit = 0,
    AntiVarlok = 1,
    OAFIM = 2,
    Firewall = 3,
    WebAv = 4,
    AppControl = 5,
    DeviceControl = 6,
    RDM = 7,
    IDS = 8,
    SystemVigil = 9,
    OAS = 10,
    ODS = 11,
    Updates = 12,
    ODFIM = 13
  };
  Q_ENUM(ComponentsID)

  // The menu section of a source.
  enum ComponentsGroup { None = 0, MonitoringTasks = 1, OnDemandTasks = 2 };
  Q_ENUM(ComponentsGroup)

  enum ComponentRoles { groupId = Qt::UserRole + 1, componentId };
  Q_ENUM(ComponentRoles)

  explicit ComponentsInfoModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The value of one role of a row; an invalid value (and a trace) for a role the list lacks.
  static QVariant GetInfoByRole(const ComponentInfo& info, int role);

 public slots:
  // Offered to the pages; no statistics model hangs off this list.
  QVariant getStatisticModel();

 private:
  QList<ComponentInfo> m_components;
};

// The report source of a task type (exact, case-sensitive comparison of the whole text); nothing
// for a task type without one.
std::optional<int> GetComponentIdByTaskType(const oxa::types::string16_t& taskType);

}  // namespace vul::gui
