// The stand-in protection service for the tests that talk to the real service over its socket: a
// process of its own on a socket in the test's temporary folder, driven through its control tool.
// Only for tests built with the service's paths (MIVO_STANDIN_SERVICE_EXE, MIVO_STANDIN_CTL_EXE).
#pragma once

#ifdef MIVO_STANDIN_SERVICE_EXE

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QtTest>

#include "gui/common/product_connection.h"
#include "gui/common/tests/test_gui_app.h"
#include "oxa/interfaces.h"
#include "platform/include/oxa/remoting.h"
#include "platform/remoting/connection_factory.h"

namespace mivo_test {

constexpr int kStandinTimeoutMs = 20000;

// One command to the service's control channel: its answer, or an empty object when it gave none.
inline QJsonObject StandinCommand(const QString& socket, const QStringList& arguments) {
  QProcess ctl;
  ctl.start(MIVO_STANDIN_CTL_EXE, QStringList({"--socket", socket}) + arguments);
  if (!ctl.waitForFinished(kStandinTimeoutMs) || ctl.exitStatus() != QProcess::NormalExit) return QJsonObject();
  return QJsonDocument::fromJson(ctl.readAllStandardOutput()).object();
}

inline bool StandinControl(const QString& socket, const QStringList& arguments) {
  return StandinCommand(socket, arguments).value("ok").toBool();
}

// Starts the service on socket (with the extra arguments), lets the test application's root locator
// serve the remoting's connection factory as the host library does, and waits until the service
// answers. False when it does not start or answer in time.
inline bool StartStandinService(QProcess& service, const QString& socket, const QStringList& extra = {}) {
  oxa::objptr_t<oxa::remoting::IConnectionFactory> factory(oxa::remoting::CreateConnectionFactory(), false);
  TestGuiApp::Instance().locator->Register<oxa::remoting::IConnectionFactory>(factory.get());
  service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  service.start(MIVO_STANDIN_SERVICE_EXE, QStringList({"--socket", socket}) + extra);
  if (!service.waitForStarted(kStandinTimeoutMs)) return false;
  QElapsedTimer waited;
  waited.start();
  while (!StandinControl(socket, {"ping"})) {
    if (waited.elapsed() > kStandinTimeoutMs || service.state() == QProcess::NotRunning) return false;
    QTest::qWait(20);
  }
  return true;
}

// Withdraws the connection factory and ends the service: asked first, killed when it does not end.
inline void StopStandinService(QProcess& service, const QString& socket) {
  TestGuiApp::Instance().locator->Unregister(oxa::remoting::iidConnectionFactory);
  if (service.state() == QProcess::NotRunning) return;
  StandinControl(socket, {"quit"});
  if (!service.waitForFinished(kStandinTimeoutMs)) service.kill();
  service.waitForFinished(kStandinTimeoutMs);
}

// A product connection to the service at startupData's socket, installed in the test application
// and checked once; the caller tests that it connected.
inline vul::gui::ProductConnection* ConnectToStandin(const vul::loader::StartupData& startupData) {
  auto* connection = new vul::gui::ProductConnection(TestGuiApp::Instance().GetServiceLocator(), startupData);
  TestGuiApp::Instance().SetProductConnection(connection);
  connection->onTimer();
  return connection;
}

}  // namespace mivo_test

#endif  // MIVO_STANDIN_SERVICE_EXE
