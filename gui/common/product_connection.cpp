#include "gui/common/product_connection.h"

#include <cstdint>
#include <system_error>
#include <utility>

#include <QMetaObject>
#include <QMutexLocker>
#include <QTimer>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "platform/include/service/product_info_provider.h"
#include "vul_common/startup_data.h"

namespace vul::gui {

namespace {

// The source name and the line numbers of the failures are fixed by the product's trace format,
// not taken from this file: keep them when the code moves.
constexpr char kSource[] = "gui/common/product_connection";
constexpr int kConnectLine = 97;
constexpr int kNoLocatorLine = 124;
constexpr int kNoProviderLine = 127;
constexpr int kRoleLine = 131;
constexpr int kCheckIntervalMs = 1000;

}  // namespace

ProductConnection::ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                                     QObject* parent)
    : ProductConnection(localSl, startupData, &CreateOxaRemoteClient, parent) {}

ProductConnection::ProductConnection(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                                     RemoteClientFactory remoteClientFactory, QObject* parent, int probeRetryMs)
    : QObject(parent),
      m_localSl(localSl),
      m_startupData(startupData),
      m_remoteClientFactory(std::move(remoteClientFactory)),
      m_probe(m_remoteClientFactory, localSl, startupData.controlSocketPath, probeRetryMs, [this] {
        // The probe's thread hands over to the GUI thread, which takes the link on.
        QMetaObject::invokeMethod(this, &ProductConnection::onTimer, Qt::QueuedConnection);
      }) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo,
            "vul::gui::ProductConnection::ProductConnection(oxa::IServiceLocator*, const vul::loader::StartupData&, "
            "QObject*)");
  m_timer = new QTimer(this);
  m_timer->setSingleShot(false);
  connect(m_timer, &QTimer::timeout, this, &ProductConnection::onTimer);
  m_timer->start(kCheckIntervalMs);
}

ProductConnection::~ProductConnection() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "virtual vul::gui::ProductConnection::~ProductConnection()");
  if (m_firstCheck.joinable()) m_firstCheck.join();
  m_probe.Stop();
  // Going away is not a change of the link that QML should see: no NOTIFY signal here.
  m_connected = false;
  delete m_timer;
  m_timer = nullptr;
  m_remoteSl = nullptr;
  m_remoteClient.reset();
  m_localSl = nullptr;
}

bool ProductConnection::CheckConnection() {
  std::uint64_t generation = 0;
  return Check(generation);
}

bool ProductConnection::Check(std::uint64_t& generation) {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "bool vul::gui::ProductConnection::CheckConnection()" << "()");
  QMutexLocker locker(&m_lock);
  try {
    if (!m_remoteClient) {
      m_remoteSl = nullptr;
      if (m_linkDown) {
        // The probe reconnects; the caller does not wait for a service that may not answer.
        m_probe.Start();
        return false;
      }
      if (m_remoteClientFactory) m_remoteClient = m_remoteClientFactory(m_localSl.get());
      if (!m_remoteClient) {
        oxa::CheckFailedException failure(kSource, kConnectLine);
        failure << "Cannot create remote client";
        throw failure;
      }
      const result_t connected = m_remoteClient->Initialize(m_startupData.controlSocketPath);
      if (OXA_FAILED(connected)) {
        // A service that takes the connection and never greets it would hold every check as long.
        if (connected == oxa::errOperationTimeout) TakeLinkAsDown();
        oxa::CheckResultFailedException failure(kSource, kConnectLine, connected);
        failure << "Cannot connect to service";
        throw failure;
      }
      ++m_generation;
    }
    oxa::objptr_t<oxa::IServiceLocator> remoteSl = m_remoteClient->GetRemoteServiceLocator();
    if (remoteSl) {
      m_remoteSl = std::move(remoteSl);
      generation = m_generation;
      return true;
    }
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "Connection lost or can`t be established.");
    // The stale locator stays cached until the next check; its calls fail at once.
    m_remoteClient.reset();
    TakeLinkAsDown();
    return false;
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), nullptr);
    m_remoteSl = nullptr;
    m_remoteClient.reset();
    return false;
  }
}

void ProductConnection::TakeLinkAsDown() {
  m_linkDown = true;
  m_probe.Start();
}

void ProductConnection::AdoptProbedClient() {
  if (!m_linkDown || m_remoteClient) return;
  m_remoteClient = m_probe.TakeClient();
  if (!m_remoteClient) return;
  m_linkDown = false;
  ++m_generation;
}

oxa::objptr_t<oxa::IServiceLocator> ProductConnection::GetRemoteServiceLocator() {
  OXA_TRACE(GetTracer(), oxa::traceLevelVerbose,
            "oxa::IServiceLocator* vul::gui::ProductConnection::GetRemoteServiceLocator()" << "()");
  QMutexLocker locker(&m_lock);
  CheckConnection();
  return m_remoteSl;
}

qint32 ProductConnection::GetUserRole() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "qint32 vul::gui::ProductConnection::GetUserRole()");
  try {
    oxa::objptr_t<oxa::IServiceLocator> remoteSl;
    {
      QMutexLocker locker(&m_lock);
      remoteSl = m_remoteSl;
    }
    if (!remoteSl) throw oxa::CheckFailedException(kSource, kNoLocatorLine);

    oxa::objptr_t<vul::IProductInfoProvider> provider;
    const result_t found = oxa::GetInterfaceFrom(remoteSl.get(), provider);
    if (OXA_FAILED(found)) {
      oxa::CheckResultFailedException failure(kSource, kNoProviderLine, found);
      failure << "Cannot get product info provider";
      throw failure;
    }
    std::uint32_t role = 0;
    const result_t read = provider->GetCurrentUserRole(role);
    if (OXA_FAILED(read)) {
      oxa::CheckResultFailedException failure(kSource, kRoleLine, read);
      failure << " failed to obtain user role";
      throw failure;
    }
    OXA_TRACE(GetTracer(), oxa::traceLevelImportant,
              "qint32 vul::gui::ProductConnection::GetUserRole()" << " current role is " << role);
    return static_cast<qint32>(role);
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), nullptr);
    return 0;
  }
}

void ProductConnection::onTimer() {
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::ProductConnection::onTimer()" << "()");
  {
    QMutexLocker locker(&m_lock);
    AdoptProbedClient();
  }
  std::uint64_t generation = 0;
  const bool ok = Check(generation);
  Publish(ok, generation);
}

void ProductConnection::StartFirstCheck() {
  if (m_firstCheck.joinable()) return;
  try {
    m_firstCheck = std::thread([this] {
      m_firstCheckOk = Check(m_firstCheckGeneration);
      if (m_firstCheckOk) m_firstCheckRole = GetUserRole();
    });
  } catch (const std::system_error&) {
    // FinishFirstCheck checks on its own thread.
  }
}

void ProductConnection::FinishFirstCheck() {
  if (!m_firstCheck.joinable()) {
    onTimer();
    return;
  }
  m_firstCheck.join();
  OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "void vul::gui::ProductConnection::onTimer()" << "()");
  Publish(m_firstCheckOk, m_firstCheckGeneration, &m_firstCheckRole);
}

void ProductConnection::Publish(bool ok, std::uint64_t generation, const qint32* role) {
  if (ok && m_connected && generation == m_shownGeneration) {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "Connection with product successfully checked");
  } else if (m_connected) {
    // Lost, or renewed underneath since the tick that showed it: either way the link that the pages
    // and their subscriptions belong to is gone.
    OXA_TRACE(GetTracer(), oxa::traceLevelError, "Connection to service lost!");
    m_connected = false;
    SetIsConnectedToProduct(false);
    SetCurrentUserRole(0);
    // A new link is up already: it is shown on the next turn of the event loop, not a second later.
    if (ok) QTimer::singleShot(0, this, &ProductConnection::onTimer);
  } else if (ok) {
    OXA_TRACE(GetTracer(), oxa::traceLevelImportant, "Established connection with product");
    m_connected = true;
    m_shownGeneration = generation;
    SetIsConnectedToProduct(true);
    const qint32 userRole = role ? *role : GetUserRole();
    if (userRole == 0) OXA_TRACE(GetTracer(), oxa::traceLevelError, "GUI does not have access to the product");
    SetCurrentUserRole(userRole);
  } else {
    OXA_TRACE(GetTracer(), oxa::traceLevelInfo, "Still no connection to product service.");
  }
}

void ProductConnection::SetIsConnectedToProduct(bool value) {
  if (m_isConnectedToProduct == value) return;
  m_isConnectedToProduct = value;
  emit isConnectedToProductChanged(value);
}

void ProductConnection::SetCurrentUserRole(int value) {
  if (m_currentUserRole == value) return;
  m_currentUserRole = value;
  emit currentUserRoleChanged(value);
}

}  // namespace vul::gui
