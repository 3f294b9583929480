/*
 * Fills a new filter with the default exclusions and moves a type from the excluded to the wanted
 * list.
 */
#include "vul_utils/event_filter.h"

#include <algorithm>
#include <iterator>

namespace vul {
namespace {

constexpr types::EventName::Type kExcludedByDefault[] = {
    types::EventName::UpdateProgressChanged, types::EventName::ODSProgressChanged,
    types::EventName::ObjectProcessingStarted, types::EventName::TovshellUpdateDone,
    types::EventName::FileUpdateFinished, types::EventName::UpdateMessage,
};

}  // namespace

EventFilter::EventFilter() : excludedEventTypes(kExcludedByDefault, std::size(kExcludedByDefault)) {}

void EventFilter::AddEventType(types::EventName::Type type) {
    // Append first: if that fails, the filter is left as it was.
    eventTypes.push_back(type);
    // remove shifts the kept types forward and erase cuts the tail, an empty range when the type
    // was not excluded.
    excludedEventTypes.erase(std::remove(excludedEventTypes.begin(), excludedEventTypes.end(), type),
                             excludedEventTypes.end());
}

}  // namespace vul
