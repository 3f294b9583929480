// Signals of the running GUI: SIGUSR1 shows its windows (a second start asks for that), SIGINT and
// SIGTERM end the event loop. The handler itself runs in signal context and only writes the signal
// number into a pipe; the relay reads the pipe on the GUI thread and acts there.
#pragma once

#include <QObject>
#include <QPointer>

class QSocketNotifier;

namespace vul::gui {

// The process's handler for SIGINT, SIGTERM and SIGUSR1: hands the number to the GUI thread. Does
// nothing before the relay has been made. Async-signal-safe; errno is preserved.
void OnSignal(int signum);

class SignalRelay : public QObject {
  Q_OBJECT

 public:
  // The relay of the running Qt application, made on first use as its child (so it goes with it).
  // Needs the application object; throws std::runtime_error when the pipe cannot be made.
  static SignalRelay* Instance();

  // What a signal does, on the GUI thread.
  static void Perform(int signum);

  // Shows every top-level window that is neither modal nor a pop-up kind (pop-up, tool, tool tip,
  // splash screen).
  static void ShowWindows();

 private slots:
  void OnReadable();

 private:
  explicit SignalRelay(QObject* parent);

  QSocketNotifier* m_notifier = nullptr;  // child
};

}  // namespace vul::gui
