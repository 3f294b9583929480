// The protection service's application-settings handler.
#pragma once

#include <cstdint>
#include <optional>

#include "oxa/any_struct.h"
#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "platform/include/localization/tr_message.h"

namespace vul {
namespace settings {
struct SettingsChangeList;  // vul_common
}  // namespace settings

constexpr oxa::iid_t iidAppSettingsHandler = 0x9D6CC750u;

// The options of a settings change.
struct SetAppSettingsOptions {
  std::uint32_t mode = 1;                              // always 1
  std::optional<oxa::types::string16_t> comment;     // always absent
  bool acceptTav = false;                            // accepts the cloud-network statement with the change
};

class IAppSettingsHandler : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidAppSettingsHandler);
  // Slot 3: fills settings with a vul::settings::AppSettings (serializable id 0x6009a125).
  virtual result_t GetAppSettings(oxa::any_struct_t& settings) = 0;
  // Slot 4: applies the named changes; a negative result means they were refused. The service
  // appends what it has to say about the change to messages.
  virtual result_t SetAppSettings(const vul::settings::SettingsChangeList& changes,
                                  oxa::types::vector_t<vul::TrMessage>& messages,
                                  const SetAppSettingsOptions& options) = 0;

 protected:
  ~IAppSettingsHandler() = default;
};

}  // namespace vul
