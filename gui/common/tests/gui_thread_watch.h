// How late a 20 ms timer on the GUI thread gets at worst: the longest the thread was held while
// the watch lived (the event loop must turn for it to count).
#pragma once

#include <algorithm>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace mivo_test {

class GuiThreadWatch : public QObject {
 public:
  GuiThreadWatch() {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { longestMs = std::max(longestMs, m_sinceTick.restart() - kIntervalMs); });
    m_sinceTick.start();
    m_timer.start(kIntervalMs);
  }
  static constexpr qint64 kIntervalMs = 20;
  qint64 longestMs = 0;

 private:
  QTimer m_timer;
  QElapsedTimer m_sinceTick;
};

}  // namespace mivo_test
