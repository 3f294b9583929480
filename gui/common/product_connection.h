// The GUI's link to the protection service: keeps a framework connection alive, hands the service's
// locator to every thread that asks, and publishes to QML whether the GUI is connected and which
// product role the user holds.
//
// A service that stops answering. The GUI thread makes calls of its own (the policy and task-right
// queries every second, the role once per connection), and it may not wait long for any of them:
// every call has the remoting's deadline (remote_client.h), and a call that misses it fails and
// breaks its connection. The first check that then finds the broken link
// drops the client and takes the link as down. While it is down:
// - no check makes a client on its caller's thread, and GetRemoteServiceLocator gives none after
//   the check that found the loss, so every later call fails at once ("No connection to product");
// - the timer publishes the loss, and the window shows the no-connection page;
// - a LinkProbe connects in the background until the service answers a call, and then wakes the
//   timer at once.
// So the GUI thread waits for one deadline at most, for the call that runs into the hang. A first
// connection that cannot even be greeted in time (Initialize fails with 0x80000221) takes the link
// as down as well.
//
// Renewals. Only a tick (onTimer, or the first check's FinishFirstCheck), on the GUI thread, shows a
// link to the window, and it remembers which one: every client that connects counts a new
// generation. Whoever made the current client (the timer's check, a model's request before any link
// was shown, or the probe), a tick that finds a generation other than the one shown first publishes
// the loss of the old link and, on the next turn of the event loop, the new link with its role. So
// each renewal resets the pages, and through them resubscribes every receiver, exactly once.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QtGlobal>

#include "gui/common/link_probe.h"
#include "gui/common/remote_client.h"
#include "oxa/interfaces.h"

class QTimer;

namespace vul::loader {
struct StartupData;
}  // namespace vul::loader

namespace vul::gui {

class ProductConnection : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isConnectedToProduct READ isConnectedToProduct NOTIFY isConnectedToProductChanged)
  Q_PROPERTY(int currentUserRole READ currentUserRole NOTIFY currentUserRoleChanged)

 public:
  // Nothing is checked until the first tick of the 1000 ms timer, or a first check asked for.
  ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                    QObject* parent = nullptr);
  // The same with the maker of the framework connection given (tests hand in an in-process one),
  // and the pause between two attempts of the background probe.
  ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                    RemoteClientFactory remoteClientFactory, QObject* parent = nullptr,
                    int probeRetryMs = kProbeRetryMs);
  // Waits for an attempt of the probe under way (one call deadline at most).
  ~ProductConnection() override;

  // Between two attempts to reach a service that does not answer.
  static constexpr int kProbeRetryMs = 500;

  // Makes sure a remote client exists and refreshes the cached service locator; true when the
  // service's locator was obtained. While the link is down it makes no client and gives false at
  // once. Any thread. Never throws.
  bool CheckConnection();

  // Runs the check on the calling thread and gives the cached service locator (none possible) with
  // a reference of the caller's own, so that a check elsewhere that drops the cache cannot pull the
  // locator from under the caller.
  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator();

  // The role bits of the running user as the service reports them, 0 on any failure. Never throws.
  qint32 GetUserRole();

  // The first tick in two halves, for a start that has other work to do meanwhile: StartFirstCheck
  // runs the check (connecting, waiting for the service's greeting, and reading the role of a link
  // that is up) on a thread of its own, and FinishFirstCheck, on the GUI thread, waits for it and
  // publishes what it found as onTimer does.
  // Together they are one tick, with one attempt to connect. Without a thread to be had, or without a
  // start, FinishFirstCheck is a plain tick.
  void StartFirstCheck();
  void FinishFirstCheck();

  bool isConnectedToProduct() const { return m_isConnectedToProduct; }
  int currentUserRole() const { return m_currentUserRole; }

 signals:
  void isConnectedToProductChanged(bool isConnectedToProduct);
  void currentUserRoleChanged(int currentUserRole);

 public slots:
  // One tick of the timer, on the GUI thread; the probe runs one too as soon as it has a link.
  void onTimer();

 private:
  // CheckConnection, with the generation of the client it checked.
  bool Check(std::uint64_t& generation);
  // The second half of a tick: publishes a check's result to QML, with the role read already for a
  // new link when role is given (else it is read here). GUI thread.
  void Publish(bool ok, std::uint64_t generation, const qint32* role = nullptr);
  // The link is lost: no client until the probe has one. Under m_lock.
  void TakeLinkAsDown();
  // Makes the probe's client, when it has one, the remote client. Under m_lock.
  void AdoptProbedClient();
  void SetIsConnectedToProduct(bool value);
  void SetCurrentUserRole(int value);

  oxa::objptr_t<oxa::IServiceLocator> m_localSl;
  const vul::loader::StartupData& m_startupData;
  RemoteClientFactory m_remoteClientFactory;
  // Guards m_remoteClient and m_remoteSl; recursive because GetRemoteServiceLocator holds it while
  // CheckConnection takes it again.
  QRecursiveMutex m_lock;
  std::unique_ptr<IRemoteClient> m_remoteClient;
  oxa::objptr_t<oxa::IServiceLocator> m_remoteSl;
  bool m_linkDown = false;        // under m_lock
  std::uint64_t m_generation = 0;  // under m_lock: clients connected so far
  LinkProbe m_probe;
  // The first check's thread and what it found; read after the join.
  std::thread m_firstCheck;
  bool m_firstCheckOk = false;
  std::uint64_t m_firstCheckGeneration = 0;
  qint32 m_firstCheckRole = 0;
  // GUI thread only.
  bool m_connected = false;
  std::uint64_t m_shownGeneration = 0;  // the generation that m_connected refers to
  bool m_isConnectedToProduct = false;
  int m_currentUserRole = 0;
  QTimer* m_timer = nullptr;  // child of this object
};

}  // namespace vul::gui
