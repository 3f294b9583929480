/*
 * Repeats attempts to reach the service on one thread until an attempt yields a client or the
 * owner stops it. Run stores the client from Attempt, clears m_running and then calls the owner's
 * callback, after which TakeClient hands the client over. One mutex guards the flags, the client
 * and the thread handle, and it is not held during an attempt or the callback.
 */
#include "gui/common/link_probe.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/product_info_provider.h"

namespace vul::gui {

LinkProbe::LinkProbe(RemoteClientFactory factory, oxa::IServiceLocator* localSl, const oxa::types::string8_t& address,
                     int retryMs, Answered answered)
    : m_factory(std::move(factory)),
      m_localSl(localSl),
      m_address(address),
      m_retryMs(retryMs),
      m_answered(std::move(answered)) {}

LinkProbe::~LinkProbe() { Stop(); }

void LinkProbe::Stop() {
  std::thread thread;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopping = true;
    // The handle is taken under the lock but joined outside it: Run locks the same mutex after
    // each attempt, so a join that held it would deadlock.
    thread.swap(m_thread);
  }
  m_wake.notify_all();
  if (thread.joinable()) thread.join();
  // Only after the join, since an attempt that was under way may still have stored its client.
  TakeClient().reset();
}

void LinkProbe::Start() noexcept {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_running || m_client || m_stopping) return;
  // A thread that has finished its run has nothing left to do but return.
  if (m_thread.joinable()) m_thread.join();
  try {
    m_thread = std::thread([this] { Run(); });
    m_running = true;
  } catch (const std::system_error& error) {
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "Cannot start the connection probe: " << error.what());
  }
}

std::unique_ptr<IRemoteClient> LinkProbe::TakeClient() {
  std::lock_guard<std::mutex> lock(m_mutex);
  return std::move(m_client);
}

void LinkProbe::Run() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "Probing the product service in the background");
  for (;;) {
    std::unique_ptr<IRemoteClient> client = Attempt();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (client) {
      m_client = std::move(client);
      m_running = false;
      lock.unlock();
      OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "The product service answers again");
      if (m_answered) m_answered();
      return;
    }
    // The predicate is tested before waiting, so a stop that came during the attempt ends the loop
    // without a pause; a timeout gives false and leads to the next attempt.
    if (m_wake.wait_for(lock, std::chrono::milliseconds(m_retryMs), [this] { return m_stopping; })) {
      m_running = false;
      return;
    }
  }
}

std::unique_ptr<IRemoteClient> LinkProbe::Attempt() {
  try {
    std::unique_ptr<IRemoteClient> client = m_factory ? m_factory(m_localSl) : nullptr;
    if (!client || OXA_FAILED(client->Initialize(m_address))) return nullptr;
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = client->GetRemoteServiceLocator();
    if (!remoteSl) return nullptr;
    // Whatever the service answers will do; only a call that gets no answer breaks the link.
    oxa::objptr_t<vul::IProductInfoProvider> provider;
    (void)oxa::GetInterfaceFrom(remoteSl.get(), provider);
    if (!client->GetRemoteServiceLocator()) return nullptr;
    return client;
  } catch (...) {
    // An exception leaving the thread's function would terminate the process; here it counts as a
    // failed attempt.
    oxa::TraceCurrentException(GetTracer(), "Connection probe: ");
    return nullptr;
  }
}

}  // namespace vul::gui
