// The GUI's link to the protection service: keeps a framework connection alive, hands the service's
// locator to every thread that asks, and publishes to QML whether the GUI is connected and which
// product role the user holds.
#pragma once

#include <memory>

#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QtGlobal>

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
  // Nothing is checked until the first tick of the 1000 ms timer.
  ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                    QObject* parent = nullptr);
  // The same with the maker of the framework connection given (tests hand in an in-process one).
  ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                    RemoteClientFactory remoteClientFactory, QObject* parent = nullptr);
  ~ProductConnection() override;

  // Makes sure a remote client exists and refreshes the cached service locator; true when the
  // service's locator was obtained. Any thread. Never throws.
  bool CheckConnection();

  // Runs the check on the calling thread and gives the cached service locator (none possible) with
  // a reference of the caller's own, so that a check elsewhere that drops the cache cannot pull the
  // locator from under the caller.
  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator();

  // The role bits of the running user as the service reports them, 0 on any failure. Never throws.
  qint32 GetUserRole();

  bool isConnectedToProduct() const { return m_isConnectedToProduct; }
  int currentUserRole() const { return m_currentUserRole; }

 signals:
  void isConnectedToProductChanged(bool isConnectedToProduct);
  void currentUserRoleChanged(int currentUserRole);

 public slots:
  // One tick of the timer, on the GUI thread.
  void onTimer();

 private:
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
  // GUI thread only.
  bool m_connected = false;
  bool m_isConnectedToProduct = false;
  int m_currentUserRole = 0;
  QTimer* m_timer = nullptr;  // child of this object
};

}  // namespace vul::gui
