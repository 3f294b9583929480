// The application settings as a framework serializable: typed access to the structure that the
// service's application-settings handler hands out goes through the id the structure names.
#pragma once

#include "oxa/any_struct.h"
#include "vul_common/app_settings.h"

namespace oxa {
template <>
struct serializable_traits<vul::settings::AppSettings> {
  static constexpr types::serid_t id = vul::settings::AppSettings::SerId;
};
}  // namespace oxa
