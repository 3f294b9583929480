// The stand-in protection service for the GUI's tests that talk to it over its socket: a process of
// its own on a socket in a temporary folder, driven through its control channel by the test process
// itself, with the remoting's connection factory registered in the test application as the host
// library registers it. A service that is not built, does not start or does not answer fails the
// test; nothing is skipped.
//
//   mivo_test::StandinFixture m_service;
//   void initTestCase() { QVERIFY2(m_service.Start(), qPrintable(m_service.Error())); }
//   void cleanupTestCase() { m_service.Stop(); }
//   void init() { QVERIFY(m_service.Control({"reset"})); QVERIFY(m_service.Connect()->isConnectedToProduct()); }
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/service/testing/standin_process.h"
#include "vul_common/startup_data.h"

namespace vul::gui {
class ProductConnection;
}  // namespace vul::gui

namespace mivo_test {

constexpr int kStandinTimeoutMs = mivo::standin::testing::kStandinTimeoutMs;

class StandinFixture {
 public:
  StandinFixture();
  // Stops the service when the test did not.
  ~StandinFixture();
  StandinFixture(const StandinFixture&) = delete;
  StandinFixture& operator=(const StandinFixture&) = delete;

  // Registers the connection factory and starts the service, with a world file of this JSON text
  // when one is given, and the extra arguments. False with Error() when it does not answer.
  bool Start(const QString& world = QString(), const QStringList& arguments = {});
  // Withdraws the connection factory and the test application's product connection, and ends the
  // service: asked first, killed when it does not end.
  void Stop();
  QString Error() const { return m_error; }

  // The service's socket, and the start-up data that leads a product connection to it.
  QString Socket() const { return m_socket; }
  const vul::loader::StartupData& StartupData() const { return m_startupData; }
  // A file name in the fixture's temporary folder.
  QString FilePath(const QString& name) const { return m_dir.filePath(name); }

  // One command in the control tool's words ({"set-role", "1"}, {"send", REQUEST-JSON}, see the
  // service's README): its answer, {"ok": false, "error": ...} when there is none.
  QJsonObject Command(const QStringList& arguments);
  bool Control(const QStringList& arguments) { return Command(arguments).value("ok").toBool(); }
  // A raw request ({"cmd": ...}) to the control channel.
  QJsonObject Send(const QString& request) { return Command({"send", request}); }

  // A product connection to the service, installed in the test application and checked once; the
  // caller tests that it connected.
  vul::gui::ProductConnection* Connect();

  // Waits until the service has ended by itself (after a quit command).
  bool WaitForExit(int timeoutMs = kStandinTimeoutMs);

 private:
  QTemporaryDir m_dir;
  QString m_socket;
  QString m_error;
  vul::loader::StartupData m_startupData;
  mivo::standin::testing::StandinProcess m_process;
  bool m_factoryRegistered = false;
};

}  // namespace mivo_test
