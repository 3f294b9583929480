#pragma once

// The filter that a subscriber hands to the service's event subscriber: the event types it wants,
// the event types it does not want, and field conditions (which the service matches). By default
// the chatty progress and update-message types are excluded; a subscriber that handles one of them
// moves it to its wanted types with AddEventType.

#include "oxa/vector.h"
#include "vul_utils/additional_field.h"
#include "vul_utils/event_names.h"

namespace vul {

struct EventFilter {
    // No wanted types, no conditions, and UpdateProgressChanged, ODSProgressChanged,
    // ObjectProcessingStarted, TovshellUpdateDone, FileUpdateFinished and UpdateMessage excluded.
    // Throws std::bad_alloc when the excluded list cannot be stored.
    EventFilter();

    // Removes every occurrence of the type from the excluded types (the others keep their order)
    // and appends it to the wanted types.
    void AddEventType(types::EventName::Type type);

    oxa::types::vector_t<types::EventName::Type> eventTypes;
    oxa::types::vector_t<types::EventName::Type> excludedEventTypes;
    oxa::types::vector_t<AdditionalField> fieldValues;
};

}  // namespace vul
