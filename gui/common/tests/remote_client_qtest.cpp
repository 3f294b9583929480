// The framework's remote client as the product connection makes it: what it hands the remoting.
#include "gui/common/remote_client.h"

#include <cstdint>
#include <string>
#include <vector>

#include <QtTest>

#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/recording_tracer.h"
#include "oxa/testing/test_object.h"
#include "platform/include/oxa/remoting.h"

namespace {

// Records the settings record it is handed and makes no connection.
class RecordingFactory : public oxa::testing::TestObject<oxa::remoting::IConnectionFactory> {
 public:
  result_t CreateRemoteRpc(const oxa::any_struct_t& settings, oxa::remoting::IRemoteRpc** out) override {
    ++calls;
    *out = nullptr;
    if (!settings.get() || settings.serid() != oxa::remoting::ConnectionSettings::serid) return oxa::errInvalidArgument;
    const auto& record = *static_cast<const oxa::remoting::ConnectionSettings*>(settings.get());
    leadingFields = {record.reserved0, record.reserved4, record.reserved8, record.reserved12, record.reserved16};
    address = record.address.std_string();
    return oxa::errNotFound;
  }

  int calls = 0;
  std::vector<std::uint32_t> leadingFields;
  std::string address;
};

}  // namespace

class RemoteClientTest : public QObject {
  Q_OBJECT

 private slots:
  // The leading fields of the settings mean something to the host library alone: the program leaves
  // them zero and gives the address only.
  void theSettingsCarryTheAddressAlone() {
    RecordingFactory factory;
    const auto tracer = oxa::testing::RecordingTracer::Create();
    const auto locator = oxa::testing::MapServiceLocator::Create();
    locator->Register<oxa::ITracer>(tracer.get());
    locator->Register<oxa::remoting::IConnectionFactory>(&factory);

    QCOMPARE(vul::gui::CreateOxaRemoteClient(locator.get())->Initialize(oxa::types::string8_t("/run/test/bl4control")),
             oxa::errNotFound);
    QCOMPARE(factory.calls, 1);
    QCOMPARE(factory.address, std::string("/run/test/bl4control"));
    QCOMPARE(factory.leadingFields, std::vector<std::uint32_t>(5, 0));
    locator->Clear();
  }
};

QTEST_GUILESS_MAIN(RemoteClientTest)
#include "remote_client_qtest.moc"
