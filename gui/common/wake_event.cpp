/*
 * Lets one thread sleep until another sets a flag. Create must succeed before Wait can sleep, and
 * it takes no lock, so it belongs before the event is shared. Set changes the flag under the mutex
 * and Wait tests it under the same mutex, so a Set that comes first is not lost.
 */
#include "gui/common/wake_event.h"

#include <cerrno>
#include <ctime>

namespace vul::gui {

WakeEvent::WakeEvent() noexcept = default;

WakeEvent::~WakeEvent() {
  // Without a successful Create the condition variable was never initialised and must not be
  // destroyed.
  if (m_created) pthread_cond_destroy(&m_condition);
  pthread_mutex_destroy(&m_mutex);
}

result_t WakeEvent::Create(bool autoReset) noexcept {
  if (m_created) return oxa::sOk;
  pthread_condattr_t attributes;
  int error = pthread_condattr_init(&attributes);
  if (error == 0) {
    error = pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    if (error == 0) error = pthread_cond_init(&m_condition, &attributes);
    pthread_condattr_destroy(&attributes);
  }
  if (error != 0) return oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
  m_autoReset = autoReset;
  m_created = true;
  return oxa::sOk;
}

void WakeEvent::Set() noexcept {
  pthread_mutex_lock(&m_mutex);
  m_signalled = true;
  // Before Create there is nothing to signal, but the flag stays for a later Wait.
  if (m_created) {
    if (m_autoReset)
      pthread_cond_signal(&m_condition);
    else
      pthread_cond_broadcast(&m_condition);
  }
  pthread_mutex_unlock(&m_mutex);
}

void WakeEvent::Reset() noexcept {
  pthread_mutex_lock(&m_mutex);
  m_signalled = false;
  pthread_mutex_unlock(&m_mutex);
}

result_t WakeEvent::Wait() noexcept {
  if (!m_created) return oxa::posix::ResultCodeFromSystemError(EINVAL);
  int error = pthread_mutex_lock(&m_mutex);
  if (error != 0) return oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
  while (!m_signalled && error == 0) error = pthread_cond_wait(&m_condition, &m_mutex);
  // Cleared while the mutex is still held, so a second woken waiter finds false and sleeps on.
  if (m_autoReset) m_signalled = false;
  pthread_mutex_unlock(&m_mutex);
  return error == 0 ? oxa::sOk : oxa::posix::ResultCodeFromSystemError(static_cast<unsigned int>(error));
}

}  // namespace vul::gui
