/*
 * Builds conditions by widening narrow texts to UTF-16 members, while the value is passed on
 * unconverted.
 */
#include "vul_utils/query_condition.h"

#include "oxa/text.h"

namespace vul {

QueryCondition::QueryCondition() : logic(u"AND") {}

// Parameters shadow the members, so each parenthesised name is the argument; if the last
// conversion throws, the three members already built are destroyed.
QueryCondition::QueryCondition(const std::string& fieldName, const std::string& relation,
                               const oxa::types::variant_t& value, const std::string& logic)
    : fieldName(oxa::text::Cast<oxa::types::string16_t>(fieldName)),
      relation(oxa::text::Cast<oxa::types::string16_t>(relation)),
      value(value),
      logic(oxa::text::Cast<oxa::types::string16_t>(logic)) {}

}  // namespace vul
