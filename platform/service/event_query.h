// The event storage's reading of a query record. Everything in the record is matched against fixed
// tables (field names, relations, logic words, order texts); values are checked for their kind and
// kept apart, to be bound as parameters. The SQL is put together from the tables' own fragments
// only, so no text of the record ever becomes part of it.
//
// Grouping: a condition joined by "OR" to a condition on the same field belongs to that
// condition's group; a group holds when any of its conditions does, and the query selects the
// events for which every group holds (so "A AND B OR C" on fields a, b, b reads as A AND (B OR C)).
// An "OR" after a condition on another field, or at the start, is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "oxa/result.h"
#include "oxa/variant.h"
#include "vul_utils/query_filter.h"

namespace mivo::standin {

// The most conditions a query may hold; the reports ask for at most 41.
constexpr std::size_t kMaxEventQueryConditions = 256;

enum class EventColumn { Id, TaskId, TaskType, EventType, Date };
enum class EventRelation { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct EventCondition {
    EventColumn column = EventColumn::Id;
    EventRelation relation = EventRelation::Equal;
    std::int64_t number = 0;  // the value of a number column
    std::string text;         // the value of the task type, UTF-8
};

struct EventQuery {
    std::vector<std::vector<EventCondition>> groups;  // all must hold; within one, any
    bool newestFirst = false;
    std::optional<std::int64_t> limit;  // none: no limit
    std::int64_t offset = 0;
};

// A value as the storage keeps a number: any 32- or 64-bit integer kind (an unsigned one beyond
// the signed 64-bit range is none); false for any other kind.
bool ReadEventNumber(const oxa::types::variant_t& value, std::int64_t& number);
// A value as the storage keeps a text: UTF-16 (made UTF-8) or narrow text; false for any other kind
// and for UTF-16 that is no text.
bool ReadEventText(const oxa::types::variant_t& value, std::string& text);

// 0, or 0x80000046 with the reason and nothing in out for a record that the storage does not take.
result_t ParseEventQuery(const vul::QueryFilter& record, EventQuery& out, std::string& error);

// One bound value of the SQL.
struct SqlValue {
    bool isText = false;
    std::int64_t number = 0;
    std::string text;
};

// The SELECT of the stored events' columns for the query (id, type, danger, initiator, user part,
// date, fields), with "?" for every value, in the order of values. The rows come in id order
// without a sort: a group of several values is tested row by row, not looked up in an index.
std::string EventQueryToSql(const EventQuery& query, std::vector<SqlValue>& values);

}  // namespace mivo::standin
