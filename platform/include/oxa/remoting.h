// The framework's remoting as the program's remote client uses it: the connection settings record,
// the connection factory and the remote connection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/structure_descriptor.h"

namespace oxa::remoting {

// The settings of one connection, handed to the connection factory by address (through an
// any-pointer that refers to the record itself), so its layout is fixed to the byte. The program sets
// address only; the leading fields stay zero (what they mean is the host library's own).
struct ConnectionSettings {
  static constexpr types::serid_t serid = 0xBDE88FDAu;

  std::uint32_t reserved0 = 0;
  std::uint8_t reserved4 = 0;
  std::uint32_t reserved8 = 0;
  std::uint8_t reserved12 = 0;
  std::uint32_t reserved16 = 0;
  // The service's address: the path of its local stream socket.
  types::string8_t address;
};

static_assert(offsetof(ConnectionSettings, reserved0) == 0 && offsetof(ConnectionSettings, reserved4) == 4 &&
                  offsetof(ConnectionSettings, reserved8) == 8 && offsetof(ConnectionSettings, reserved12) == 12 &&
                  offsetof(ConnectionSettings, reserved16) == 16 && offsetof(ConnectionSettings, address) == 24 &&
                  sizeof(ConnectionSettings) == 72,
              "ConnectionSettings layout");

constexpr iid_t iidConnectionFactory = 0x8003A97Eu;
constexpr iid_t iidRemoteRpc = 0x1C5B7E42u;

// One connection to a remote service.
class IRemoteRpc : public IObject {
 public:
  OXA_DECLARE_IID(iidRemoteRpc);
  // Slot 3: offered by the remoting, never called by the program.
  virtual result_t Reserved3() = 0;
  // Slot 4: the remote side's service locator with one reference for the caller, asked anew on
  // every call; a failure leaves *out null.
  virtual result_t GetServiceLocator(IServiceLocator** out) = 0;
  // Slots 5 and 6: offered by the remoting, never called by the program.
  virtual result_t Reserved5() = 0;
  virtual result_t Reserved6() = 0;
  // Slot 7: closes the connection; the program ignores the result and releases the connection.
  virtual result_t Close() = 0;

 protected:
  ~IRemoteRpc() = default;
};

// Makes connections; served by the root locator of the application-infrastructure library.
class IConnectionFactory : public IObject {
 public:
  OXA_DECLARE_IID(iidConnectionFactory);
  // Slot 3: a new connection with the settings that the any-pointer refers to (serializable id
  // ConnectionSettings::serid; the record is read during the call only). On success *out holds the
  // connection with one reference for the caller.
  virtual result_t CreateRemoteRpc(const any_struct_t& settings, IRemoteRpc** out) = 0;

 protected:
  ~IConnectionFactory() = default;
};

}  // namespace oxa::remoting
