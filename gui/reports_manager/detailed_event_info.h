// The description of one event as the reports show it: the texts of its line in the event table,
// the lower-case text that the search box looks in, and its detail rows (label and text).
#pragma once

#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVector>

namespace vul::gui {

struct DetailedEventInfo {
  Q_GADGET
  Q_PROPERTY(qulonglong eventId MEMBER eventId)
  Q_PROPERTY(uint dangerLevel MEMBER dangerLevel)
  Q_PROPERTY(QString date MEMBER date)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString value MEMBER value)
  Q_PROPERTY(QString description MEMBER description)
  Q_PROPERTY(QString details MEMBER details)
  Q_PROPERTY(QString searchString MEMBER searchString)

 public:
  using DetailRow = QPair<QString, QString>;

  qulonglong eventId = 0;
  uint dangerLevel = 0;  // vul::types::DangerLevel, as the service gave it
  QString date;          // local date and time
  QString name;          // the event type
  QString value;         // who initiated the event
  QString description;   // the object the event concerns
  QString details;       // the detection or the kind of file modification
  QString searchString;  // name, value, description and details in lower case, blank-separated
  QVector<DetailRow> detailRows;
};

// Registers the meta-type "vul::gui::DetailedEventInfo" once; later calls give the same id.
int RegisterDetailedEventInfoMetaType();

}  // namespace vul::gui

Q_DECLARE_METATYPE(vul::gui::DetailedEventInfo)
