// Reconnects to the protection service in the background, for a product connection whose link went
// down: no thread that serves the window waits for a service that does not answer.
//
// Each attempt makes a remote client, connects it and asks the service once for an interface. A
// service that accepts the connection but does not answer lets the call miss its deadline, which
// breaks that connection; so the first client whose link is still sound after the call belongs to a
// service that answers. The probe keeps that client for its owner, tells the owner, and ends. A
// failed attempt is dropped and retried after the retry interval, until the probe is stopped.
//
// Threads: Start, TakeClient and the destructor on any thread (the product connection calls them
// under its own lock); the attempts and `answered` on the probe's own thread, which holds no lock of
// the owner's while it works.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "gui/common/remote_client.h"
#include "oxa/interfaces.h"
#include "oxa/string.h"

namespace vul::gui {

class LinkProbe {
 public:
  // Called on the probe's thread once a client that answered waits to be taken.
  using Answered = std::function<void()>;

  // localSl and address must outlive the probe (its owner holds them); nothing runs before Start.
  LinkProbe(RemoteClientFactory factory, oxa::IServiceLocator* localSl, const oxa::types::string8_t& address,
            int retryMs, Answered answered);
  // Stop.
  ~LinkProbe();
  LinkProbe(const LinkProbe&) = delete;
  LinkProbe& operator=(const LinkProbe&) = delete;

  // Starts the attempts unless they run already or a client waits to be taken. Never throws: a
  // thread that cannot be made is traced, and the next Start tries again.
  void Start() noexcept;
  // The client whose service answered, or none; the next Start probes afresh.
  std::unique_ptr<IRemoteClient> TakeClient();
  // Ends the attempts for good and waits for the thread: an attempt under way ends within one call
  // deadline. A client that waits is dropped.
  void Stop();

 private:
  void Run();
  // One attempt: the client, connected, whose service answered a call; none otherwise.
  std::unique_ptr<IRemoteClient> Attempt();

  const RemoteClientFactory m_factory;
  oxa::IServiceLocator* const m_localSl;
  const oxa::types::string8_t& m_address;
  const int m_retryMs;
  const Answered m_answered;

  std::mutex m_mutex;
  std::condition_variable m_wake;  // the retry pause ends early when the probe stops
  bool m_running = false;          // an attempt runs or the pause before the next one
  bool m_stopping = false;
  std::unique_ptr<IRemoteClient> m_client;  // answered, not yet taken
  std::thread m_thread;
};

}  // namespace vul::gui
