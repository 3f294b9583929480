// The end of a model's worker thread (the report loader's, the backup worker's): a QObject that
// lives on a QThread of its own, both owned by the model and driven by queued signals.
#pragma once

class QObject;
class QThread;

namespace vul::gui {

// Asks the thread to end and waits for it at most waitMs: a call that still waits for the service
// may hold it longer, and the GUI thread does not wait for that. The worker and the thread object
// are deleted once the thread has finished: here when it finished in time, otherwise when it does
// (the worker on its own thread, the thread object by the GUI thread's event loop). True when it
// finished in time. The caller cuts the worker's connections to itself first: nothing the worker
// still answers may reach an owner on its way out.
bool EndWorkerThread(QThread* thread, QObject* worker, unsigned long waitMs);

}  // namespace vul::gui
