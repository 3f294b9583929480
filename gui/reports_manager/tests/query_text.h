// The conditions of a storage query as the report tests compare them: "field relation value(kind)
// logic", the kind being the variant's kind number.
#pragma once

#include <string>

#include <QString>
#include <QStringList>

#include "oxa/text.h"
#include "vul_utils/query_filter.h"

namespace mivo_test {

inline QString ConditionText(const vul::QueryCondition& condition) {
  const oxa::types::variant_t& v = condition.value;
  std::string value = "?";
  if (auto* i64 = v.get_if<std::int64_t>()) value = std::to_string(*i64) + "(6)";
  if (auto* u32 = v.get_if<std::uint32_t>()) value = std::to_string(*u32) + "(9)";
  if (auto* u64 = v.get_if<std::uint64_t>()) value = std::to_string(*u64) + "(10)";
  if (auto* text = v.get_if<oxa::types::string16_t>()) value = oxa::text::Utf16ToUtf8(*text) + "(15)";
  return QString::fromStdString(oxa::text::Utf16ToUtf8(condition.fieldName) + " " +
                                oxa::text::Utf16ToUtf8(condition.relation) + " " + value + " " +
                                oxa::text::Utf16ToUtf8(condition.logic));
}

inline QStringList ConditionTexts(const vul::QueryFilter& query) {
  QStringList texts;
  for (const vul::QueryCondition& condition : query.conditions) texts << ConditionText(condition);
  return texts;
}

}  // namespace mivo_test
