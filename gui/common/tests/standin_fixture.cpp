#include "gui/common/tests/standin_fixture.h"

#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <json/writer.h>

#include "gui/common/product_connection.h"
#include "gui/common/tests/test_gui_app.h"
#include "oxa/interfaces.h"
#include "platform/include/oxa/remoting.h"
#include "platform/remoting/connection_factory.h"

namespace mivo_test {

namespace {

// Socket addresses hold at most 107 bytes: a long temporary folder falls back to /tmp.
QString TemporaryFolderPattern() {
  const QString pattern = QStringLiteral("/mivo-gui-service-XXXXXX");
  const QString base = QDir::tempPath();
  // At most 47 characters of base, 24 of pattern and 13 of "/service.sock" make 84, which stays
  // below the limit.
  return (base.size() < 48 ? base : QStringLiteral("/tmp")) + pattern;
}

// Has the shape of a service answer, so Control reads it as a plain false.
QJsonObject Failure(const QString& error) {
  QJsonObject answer;
  answer.insert(QStringLiteral("ok"), false);
  answer.insert(QStringLiteral("error"), error);
  return answer;
}

}  // namespace

StandinFixture::StandinFixture() : m_dir(TemporaryFolderPattern()) {
  m_socket = m_dir.filePath(QStringLiteral("service.sock"));
  m_startupData.controlSocketPath = m_socket.toStdString().c_str();
}

StandinFixture::~StandinFixture() { Stop(); }

bool StandinFixture::Start(const QString& world, const QStringList& arguments) {
  if (!m_dir.isValid()) {
    m_error = QStringLiteral("no temporary folder: ") + m_dir.errorString();
    return false;
  }
  std::vector<std::string> args;
  // The file object ends with this block, which closes the world file before the service is
  // started to read it.
  if (!world.isEmpty()) {
    const QString worldFile = m_dir.filePath(QStringLiteral("world.json"));
    QFile file(worldFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(world.toUtf8()) != world.toUtf8().size()) {
      m_error = QStringLiteral("cannot write ") + worldFile;
      return false;
    }
    args = {"--world", worldFile.toStdString()};
  }
  for (const QString& argument : arguments) args.push_back(argument.toStdString());

  oxa::objptr_t<oxa::remoting::IConnectionFactory> factory(oxa::remoting::CreateConnectionFactory(), false);
  TestGuiApp::Instance().locator->Register<oxa::remoting::IConnectionFactory>(factory.get());
  // Set before the process starts, so that Stop withdraws the factory after a failed start too.
  m_factoryRegistered = true;
  if (!m_process.Start(m_socket.toStdString(), args, {}, m_dir.filePath(QStringLiteral("service.log")).toStdString())) {
    m_error = QString::fromStdString(m_process.Error());
    return false;
  }
  return true;
}

void StandinFixture::Stop() {
  if (m_factoryRegistered) {
    // Deletes the connection while its factory is still registered and the service still runs.
    TestGuiApp::Instance().SetProductConnection(nullptr);
    TestGuiApp::Instance().locator->Unregister(oxa::remoting::iidConnectionFactory);
    m_factoryRegistered = false;
  }
  m_process.Quit();
}

QJsonObject StandinFixture::Command(const QStringList& arguments) {
  std::vector<std::string> words;
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  const Json::Value answer = m_process.Control(words);
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  // Goes from one JSON library to the other by way of text; an answer that is no object, such as
  // null, becomes a Failure.
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(Json::writeString(writer, answer)));
  return document.isObject() ? document.object() : Failure(QStringLiteral("the answer is not a JSON object"));
}

vul::gui::ProductConnection* StandinFixture::Connect() {
  auto* connection = new vul::gui::ProductConnection(TestGuiApp::Instance().GetServiceLocator(), m_startupData);
  // The application owns the connection from here: the next Connect deletes it, so the returned
  // pointer must not be kept beyond that.
  TestGuiApp::Instance().SetProductConnection(connection);
  connection->onTimer();
  return connection;
}

bool StandinFixture::WaitForExit(int timeoutMs) { return m_process.WaitForExit(timeoutMs) != -1; }

}  // namespace mivo_test
