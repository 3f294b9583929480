// A wake-up event between threads: a signalled flag (not a count) under a mutex, and a condition
// variable on the monotonic clock that a waiter sleeps on. Several settings before the waiter wakes
// give one wake-up.
#pragma once

#include <pthread.h>

#include "oxa/noncopyable.h"
#include "oxa/result.h"

namespace vul::gui {

class WakeEvent : public oxa::NonCopyable {
 public:
  WakeEvent() noexcept;
  ~WakeEvent();

  // Makes the condition variable; an auto-reset event clears its flag when a wait ends and wakes one
  // waiter, a manual-reset one stays signalled and wakes all. The system's refusal as a result code.
  result_t Create(bool autoReset) noexcept;

  void Set() noexcept;
  void Reset() noexcept;
  // Sleeps until signalled; 0, or the system's failure as a result code (also when not created).
  result_t Wait() noexcept;

 private:
  pthread_mutex_t m_mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t m_condition;
  bool m_created = false;
  bool m_autoReset = true;
  bool m_signalled = false;
};

}  // namespace vul::gui
