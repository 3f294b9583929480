#pragma once

// One condition of a storage query: the stored field that is tested, the comparison, the value
// compared with, and how the condition joins the conditions before it ("AND" or "OR").

#include <string>

#include "oxa/string.h"
#include "oxa/variant.h"

namespace vul {

struct QueryCondition {
    // Empty texts, an empty value and "AND".
    QueryCondition();
    // The texts are narrow texts of the current locale; a text that does not convert throws
    // std::bad_cast.
    QueryCondition(const std::string& fieldName, const std::string& relation, const oxa::types::variant_t& value,
                   const std::string& logic = "AND");

    QueryCondition(const QueryCondition& other) = default;
    // The source's texts are left empty; its value is moved by kind.
    QueryCondition(QueryCondition&& other) noexcept = default;
    QueryCondition& operator=(const QueryCondition& other) = default;
    QueryCondition& operator=(QueryCondition&& other) noexcept = default;
    // Destroys logic, value, relation and field name, in that order.
    ~QueryCondition() = default;

    oxa::types::string16_t fieldName;  // such as "EventId", "TaskId", "Date", "ObjectId"
    oxa::types::string16_t relation;   // such as "==", ">=", "<", "contains"
    oxa::types::variant_t value;
    oxa::types::string16_t logic;      // "AND" or "OR"
};

}  // namespace vul
