// The report loader: a QObject on a thread of its own that runs the event list's queries, so that
// no storage query blocks the GUI thread. Requests and results travel in QVariants by queued
// signals; each side stops using a payload once it has handed it over.
#pragma once

#include <cstdint>
#include <memory>

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QVariant>

#include "gui/reports_manager/reports_actions.h"
#include "oxa/vector.h"
#include "vul_utils/event.h"

namespace vul::gui {

// A request: the composed query, the reload generation it belongs to and the number of the
// request within the model's life. Copies share the query.
struct QReportsActions {
  QSharedPointer<ReportsActions> query;
  quint64 generation = 0;
  quint64 sequence = 0;
};

// A result: the events the query returned (newest first), with the request's generation and number.
struct QEventList {
  std::shared_ptr<oxa::types::vector_t<vul::Event>> events;
  quint64 generation = 0;
  quint64 sequence = 0;
};

// Registers the meta-types "vul::gui::QReportsActions" and "vul::gui::QEventList" once.
void RegisterReportPayloadMetaTypes();

class BackgroundEventLoader : public QObject {
  Q_OBJECT

 public:
  explicit BackgroundEventLoader(QObject* parent = nullptr) : QObject(parent) {}

 public slots:
  // Runs the query and answers with finished; a payload without a request answers with an empty
  // result of generation and number 0, which the model never waits for.
  void loadBatch(QVariant actions);

 signals:
  void finished(QVariant eventList);
};

}  // namespace vul::gui

Q_DECLARE_METATYPE(vul::gui::QReportsActions)
Q_DECLARE_METATYPE(vul::gui::QEventList)
