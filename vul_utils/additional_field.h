#pragma once

// One additional field of an event, or one field condition of an event filter: a field id and its
// tagged value.

#include "oxa/variant.h"
#include "vul_utils/event_names.h"

namespace vul {

struct AdditionalField {
    types::AdditionalName::Type field;
    oxa::types::variant_t value;
};

}  // namespace vul
