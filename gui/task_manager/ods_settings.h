// The settings of an on-demand scan task ("ODS"), as the task's settings any-struct carries them:
// the scopes to scan and the flag that says whether they are the scan's own choice of objects.
// The pages read them only to name a custom scan. Header only, beside the task records.
#pragma once

#include "oxa/any_struct.h"
#include "oxa/string.h"
#include "oxa/structure_descriptor.h"
#include "oxa/vector.h"

namespace vul {

// One place to scan.
struct OdsScanScope {
  oxa::types::string8_t path;  // UTF-8
};

struct OdsSettings {
  static constexpr oxa::types::serid_t serid = 0xE81B1607u;

  oxa::types::vector_t<OdsScanScope> scanScopes;
  // The scopes are the objects a user picked (a custom scan names the first of them).
  bool scopeFlag = false;
};

// The descriptor through which an any-struct clones and destroys OdsSettings.
inline const oxa::detail::structure_descriptor* OdsSettingsDescriptor() noexcept {
  static const oxa::detail::structure_descriptor descriptor =
      oxa::MakeStructureDescriptor<OdsSettings>(OdsSettings::serid, "vul::OdsSettings");
  return &descriptor;
}

}  // namespace vul
