// The record with which the application asks the infrastructure loader to start the legacy plug-in
// framework (slot 4 of IApplicationInfrastructureLoader). Read by address during the call only, so
// its layout is fixed to the byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "oxa/string.h"

namespace app_core::loader {

struct LegacyFrameworkConfig {
  // An optional group of three texts; the application never fills it. The 64-bit value after the
  // texts keeps the presence flag at its place in the record.
  struct Extra {
    oxa::types::string16_t first;
    oxa::types::string16_t second;
    oxa::types::string16_t third;
    std::uint64_t reserved = 0;
  };

  oxa::types::string16_t loaderModulePath;
  oxa::types::string16_t paramsModuleFile;
  std::int32_t reserved96 = 0;
  std::optional<Extra> extra;  // the value at 104, its presence flag at 256
};

static_assert(sizeof(LegacyFrameworkConfig::Extra) == 152, "the optional group's value");
static_assert(sizeof(std::optional<LegacyFrameworkConfig::Extra>) == 160, "the presence flag follows the value");
static_assert(offsetof(LegacyFrameworkConfig, loaderModulePath) == 0 &&
                  offsetof(LegacyFrameworkConfig, paramsModuleFile) == 48 &&
                  offsetof(LegacyFrameworkConfig, reserved96) == 96 && offsetof(LegacyFrameworkConfig, extra) == 104 &&
                  sizeof(LegacyFrameworkConfig) == 264,
              "LegacyFrameworkConfig layout");

}  // namespace app_core::loader
