#include "gui/signal_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <mutex>
#include <stdexcept>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWindow>

#include "gui/nulo_gui_app.h"
#include "oxa/trace.h"

namespace vul::gui {

namespace {

// The hand-over pipe: written by the handler, read by the relay. Made once and kept for the whole
// process (the handler may run at any time after it is installed); not inherited across exec.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_writeEnd = -1;

void MakePipe() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) g_writeEnd = g_pipe[1];
  });
  if (g_writeEnd < 0) throw std::runtime_error("Cannot create the signal pipe");
}

}  // namespace

void OnSignal(int signum) {
  const int savedErrno = errno;
  const int fd = g_writeEnd;
  if (fd >= 0 && signum > 0 && signum < 256) {
    const unsigned char number = static_cast<unsigned char>(signum);
    // A full pipe already holds more requests than the GUI thread will need.
    [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
  }
  errno = savedErrno;
}

SignalRelay* SignalRelay::Instance() {
  static QPointer<SignalRelay> relay;
  if (!relay) {
    MakePipe();
    relay = new SignalRelay(QCoreApplication::instance());
  }
  return relay;
}

SignalRelay::SignalRelay(QObject* parent) : QObject(parent) {
  m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &SignalRelay::OnReadable);
}

void SignalRelay::OnReadable() {
  unsigned char numbers[64];
  for (;;) {
    const ssize_t count = ::read(g_pipe[0], numbers, sizeof numbers);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) Perform(numbers[i]);
  }
}

void SignalRelay::Perform(int signum) {
  OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "Signal " << signum << " received");
  switch (signum) {
    case SIGUSR1:
      ShowWindows();
      break;
    case SIGINT:
    case SIGTERM:
      QCoreApplication::quit();
      break;
    default:
      break;
  }
}

void SignalRelay::ShowWindows() {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isModal()) continue;
    if (window->flags().testFlag(Qt::Popup)) continue;  // both bits of Qt::Popup: Qt::Window and the pop-up bit
    window->show();
  }
}

}  // namespace vul::gui
