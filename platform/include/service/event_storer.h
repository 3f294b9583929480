// The protection service's event storage: every event the service publishes is kept there, and the
// reports read them back by a query record.
#pragma once

#include <optional>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/vector.h"

namespace vul {

struct Event;        // vul_utils/event.h
struct QueryFilter;  // vul_utils/query_filter.h

constexpr oxa::iid_t iidEventStorer = 0xE343F256u;

class IEventStorer : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidEventStorer);
  // Slot 3: offered by the service, never called by the program.
  virtual result_t Reserved1() = 0;
  // Slot 4: appends to events the stored events that the query selects, in its order, at most its
  // limit after skipping its offset. A run of consecutive conditions on one field joined by "OR" is
  // one alternative; such runs and the other conditions must all hold. errorText may receive a text
  // about a refusal.
  virtual result_t Query(const vul::QueryFilter& query, oxa::types::vector_t<vul::Event>& events,
                         std::optional<oxa::types::string16_t>& errorText) = 0;

 protected:
  ~IEventStorer() = default;
};

}  // namespace vul
