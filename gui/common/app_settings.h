// The host's participation in the cloud reputation network (TAV), read and changed through the
// protection service's application settings. No state; any thread that may use the remote locator.
#pragma once

#include "vul_utils/product_enums.h"

namespace vul::gui::app_settings {

// The "UseTAV" setting of the service's application settings. Throws "No connection to product"
// and "Cannot get interface from the service" from the application's accessor,
// oxa::CheckResultFailedException "Cannot read application settings" with the service's failure,
// and oxa::InvalidArgumentException when the service hands back another structure.
vul::types::TavUsage::Type GetTAVState();

// Asks the service to set "UseTAV" to the usage's name, accepting the cloud-network statement with
// the change. Throws as GetTAVState, and oxa::CheckResultFailedException "Cannot change TAV state"
// with the service's code when it refuses (a policy, the user's rights).
void ChangeTAVState(vul::types::TavUsage::Type usage);

}  // namespace vul::gui::app_settings
