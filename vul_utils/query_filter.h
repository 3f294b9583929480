#pragma once

// The query that the user interface hands to the service's storages: conditions, the greatest
// number of results, the number of results to skip and the order of the results. A default filter
// selects everything.

#include <cstdint>

#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_utils/query_condition.h"

namespace vul {

struct QueryFilter {
    static constexpr uint32_t NoLimit = 0xFFFFFFFFu;

    // Destroys the order text, then the conditions front to back.
    ~QueryFilter() = default;

    oxa::types::vector_t<QueryCondition> conditions;  // in the order they were added
    uint32_t limit = NoLimit;
    uint32_t offset = 0;
    uint32_t reserved = 0;          // passed to the service unchanged
    oxa::types::string16_t orderBy;  // a field name and a direction, such as "EventID DESC"
};

}  // namespace vul
