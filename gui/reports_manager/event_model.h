// The detail pane of the reports page, and the description of events for the whole report.
//
// FillDetails turns one product event into a DetailedEventInfo: the texts of its table line, its
// search text and its detail rows. It never throws: a field whose text cannot be made is left
// empty (the date) or reads "<CORRUPTED>" (a value), and the other fields are built as usual.
//
// The model's rows are the detail rows of the selected event. The owner (the event list model)
// gives it an event source that fetches the event of a table row; the page writes the table's
// current row into currentEventIdx, and -1 to hide the pane. GUI thread only.
#pragma once

#include <functional>
#include <utility>

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include "gui/reports_manager/detailed_event_info.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "vul_utils/event.h"

namespace vul::gui {

class EventModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(bool hasInfo READ hasInfo NOTIFY hasInfoChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(int currentEventIdx READ currentEventIdx WRITE setCurrentEventIdx)

 public:
  using EventDescriptionType = std::pair<vul::Event, DetailedEventInfo>;
  // Fills out with the event of a table row; false (out reset to a default event with an empty
  // description) when the row has none.
  using EventSource = std::function<bool(int row, EventDescriptionType& out)>;

  enum OneEventRoles { eventId = Qt::UserRole + 1, field, description };
  Q_ENUM(OneEventRoles)

  explicit EventModel(QObject* parent = nullptr);

  void SetEventSource(EventSource source) { m_eventSource = std::move(source); }

  bool hasInfo() const { return m_hasInfo; }
  QString title() const { return m_title; }
  int currentEventIdx() const { return m_currentEventIdx; }
  void setCurrentEventIdx(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  // Writes every member of info from the event; reads and changes nothing of the model.
  void FillDetails(const vul::Event& event, DetailedEventInfo& info) const;

 signals:
  void hasInfoChanged(bool value);
  void titleChanged(QString value);

 private:
  bool m_hasInfo = false;
  QString m_title;
  EventSource m_eventSource;
  int m_currentEventIdx = -1;
  EventDescriptionType m_currentEvent;
};

// The text of the event's first field with that id, through VariantToString and the locale's
// multibyte conversion: 0, or 0x8000004b with out unchanged when the event has no such field or
// its value has no text form.
result_t FindEventFieldText(const vul::Event& event, vul::types::AdditionalName::Type field,
                            oxa::types::string16_t& out);

}  // namespace vul::gui
