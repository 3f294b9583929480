#include "gui/common/worker_thread.h"

#include <QObject>
#include <QPointer>
#include <QThread>

namespace vul::gui {

bool EndWorkerThread(QThread* thread, QObject* worker, unsigned long waitMs) {
  // Connected before the thread is asked to end: a thread that finishes at any moment from here on,
  // also just after the wait below gave up, takes its worker and itself along.
  QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  const QPointer<QObject> left(worker);
  thread->quit();
  if (!thread->wait(waitMs)) return false;
  // The worker went as the thread finished (unless the thread had ended before the connection);
  // deleting the thread object drops its queued deletion.
  delete left.data();
  delete thread;
  return true;
}

}  // namespace vul::gui
