// A gate for the calls of an in-process stand-in of the service: while it is shut, a call that
// reaches it waits there, so that a test can act while the program waits for the service.
//
//   mivo_test::CallGate gate;        // a member of the stand-in; its calls begin with gate.Pass()
//   gate.Shut(); ...; QVERIFY(gate.WaitUntilWaiting()); ...; gate.Open();
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace mivo_test {

class CallGate {
 public:
  void Shut() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shut = true;
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shut = false;
    m_changed.notify_all();
  }
  // Until a call waits at the gate (false after the timeout).
  bool WaitUntilWaiting(int ms = 5000) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_waiting > 0; });
  }
  // The stand-in's call: waits while the gate is shut.
  void Pass() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_shut) return;
    ++m_waiting;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_shut; });
    --m_waiting;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_shut = false;
  int m_waiting = 0;
};

}  // namespace mivo_test
