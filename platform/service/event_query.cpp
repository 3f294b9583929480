/*
 * Turns a storage query record into a SELECT over the events table, in two steps. ParseEventQuery
 * checks the record's texts against the fixed tables below and builds groups of conditions: the
 * groups are joined by AND, the conditions inside one by OR. EventQueryToSql then writes the
 * statement from the tables' own SQL pieces and puts the record's values in a list, to be bound to
 * the question marks in the same order. No text of the record becomes part of the SQL itself.
 */
#include "platform/service/event_query.h"

#include <limits>

#include "oxa/text.h"

namespace mivo::standin {

namespace {

// The text flag chooses between ReadEventText and ReadEventNumber while parsing. EventQueryToSql
// decides on its own that only TaskType is bound as text, so another text column needs a change
// there as well.
struct ColumnName {
    const char16_t* field;
    EventColumn column;
    const char* sql;
    bool text;
};
constexpr ColumnName kColumns[] = {
    {u"EventId", EventColumn::Id, "id", false},
    {u"TaskId", EventColumn::TaskId, "task_id", false},
    {u"TaskType", EventColumn::TaskType, "task_type", true},
    {u"EventType", EventColumn::EventType, "type", false},
    {u"Date", EventColumn::Date, "date", false},
};

// Each SQL piece brings exactly one question mark, which matches the one value EventQueryToSql
// adds per condition.
struct RelationName {
    const char16_t* text;
    EventRelation relation;
    const char* sql;
};
constexpr RelationName kRelations[] = {
    {u"==", EventRelation::Equal, " = ?"},  {u"!=", EventRelation::NotEqual, " <> ?"},
    {u"<", EventRelation::Less, " < ?"},    {u"<=", EventRelation::LessOrEqual, " <= ?"},
    {u">", EventRelation::Greater, " > ?"}, {u">=", EventRelation::GreaterOrEqual, " >= ?"},
};

struct OrderName {
    const char16_t* text;
    bool newestFirst;
};
// An empty order means oldest first. The orders spell the name EventID, while the column table has
// EventId.
constexpr OrderName kOrders[] = {{u"", false}, {u"EventID ASC", false}, {u"EventID DESC", true}};

constexpr result_t kRefused = OXA_RESULT(0x80000046u);

bool Is(const oxa::types::string16_t& text, const char16_t* name) { return text == oxa::types::string16_t(name); }

// The record's own text in a refusal, cut short and made printable.
std::string Shown(const oxa::types::string16_t& text) {
    std::string shown;
    for (char16_t c : text) {
        // Tested before each character is added, so a text of 40 characters is shown whole and the
        // 41st is replaced by the dots.
        if (shown.size() >= 40) {
            shown += "...";
            break;
        }
        shown += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return "\"" + shown + "\"";
}

// The result points into the constant table, so it stays valid; null means the field is unknown.
const ColumnName* FindColumn(const oxa::types::string16_t& field) {
    for (const ColumnName& c : kColumns)
        if (Is(field, c.field)) return &c;
    return nullptr;
}

const char* ColumnSql(EventColumn column) {
    for (const ColumnName& c : kColumns)
        if (c.column == column) return c.sql;
    // ParseEventQuery takes its columns from this same table, so the queries it makes do not get
    // here.
    return "id";
}

const char* RelationSql(EventRelation relation) {
    for (const RelationName& r : kRelations)
        if (r.relation == relation) return r.sql;
    return " = ?";
}

}  // namespace

// Accepts the four integer types and refuses the rest, such as bool, datetime and text, which
// ParseEventQuery reports as a wrong kind.
bool ReadEventNumber(const oxa::types::variant_t& value, std::int64_t& number) {
    if (const auto* v = value.get_if<std::int64_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::int32_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::uint32_t>()) return number = *v, true;
    if (const auto* v = value.get_if<std::uint64_t>()) {
        // A larger value would turn negative in the cast and compare wrongly with the stored
        // numbers.
        if (*v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        return number = static_cast<std::int64_t>(*v), true;
    }
    return false;
}

bool ReadEventText(const oxa::types::variant_t& value, std::string& text) {
    if (const auto* v = value.get_if<oxa::types::string8_t>()) {
        // 8-bit text is taken byte for byte, without a check of its encoding; only UTF-16 is
        // converted.
        text.assign(v->data(), v->size());
        return true;
    }
    if (const auto* v = value.get_if<oxa::types::string16_t>()) {
        // A failed conversion becomes a plain false, so the query is refused with a reason instead
        // of an exception leaving the parser.
        try {
            text = oxa::text::Utf16ToUtf8(*v);
            return true;
        } catch (...) {
            return false;
        }
    }
    return false;
}

// On a refusal error tells why and out stays untouched. The conditions TaskId == 1 with AND,
// TaskId == 2 with OR and Date > 5 with AND make two groups, which become WHERE (+task_id = ? OR
// +task_id = ?) AND date > ?.
result_t ParseEventQuery(const vul::QueryFilter& record, EventQuery& out, std::string& error) {
    EventQuery query;
    if (record.conditions.size() > kMaxEventQueryConditions) {
        error = "too many conditions (" + std::to_string(record.conditions.size()) + ", at most " +
                std::to_string(kMaxEventQueryConditions) + ")";
        return kRefused;
    }
    const oxa::types::string16_t* previousField = nullptr;
    for (const vul::QueryCondition& condition : record.conditions) {
        const ColumnName* column = FindColumn(condition.fieldName);
        if (!column) {
            error = "unknown field " + Shown(condition.fieldName);
            return kRefused;
        }
        const RelationName* relation = nullptr;
        for (const RelationName& r : kRelations)
            if (Is(condition.relation, r.text)) relation = &r;
        if (!relation) {
            error = "unknown relation " + Shown(condition.relation);
            return kRefused;
        }
        EventCondition parsed;
        parsed.column = column->column;
        parsed.relation = relation->relation;
        const bool kindFits = column->text ? ReadEventText(condition.value, parsed.text)
                                           : ReadEventNumber(condition.value, parsed.number);
        if (!kindFits) {
            error = "a value of the wrong kind for " + Shown(condition.fieldName);
            return kRefused;
        }
        if (Is(condition.logic, u"OR")) {
            // There is no previous field at the first condition, so a leading OR is refused. That
            // also guarantees that groups.back() below has a group to return.
            if (!previousField || *previousField != condition.fieldName) {
                error = "\"OR\" joins only conditions on the same field";
                return kRefused;
            }
            query.groups.back().push_back(std::move(parsed));
        } else if (Is(condition.logic, u"AND")) {
            // Every AND opens a new group, and the first condition has to be an AND too.
            query.groups.push_back({std::move(parsed)});
        } else {
            error = "unknown logic " + Shown(condition.logic);
            return kRefused;
        }
        // Points into the record, which outlives the loop, so the name need not be copied.
        previousField = &condition.fieldName;
    }
    const OrderName* order = nullptr;
    for (const OrderName& o : kOrders)
        if (Is(record.orderBy, o.text)) order = &o;
    if (!order) {
        error = "unknown order " + Shown(record.orderBy);
        return kRefused;
    }
    query.newestFirst = order->newestFirst;
    // NoLimit leaves the optional empty, which EventQueryToSql later writes as -1.
    if (record.limit != vul::QueryFilter::NoLimit) query.limit = record.limit;
    query.offset = record.offset;
    out = std::move(query);
    return oxa::sOk;
}

// The list is emptied first and then filled in the order of the question marks: the conditions,
// the limit, the offset. Any change to the statement has to keep that order.
std::string EventQueryToSql(const EventQuery& query, std::vector<SqlValue>& values) {
    values.clear();
    std::string sql = "SELECT id, type, danger, initiator, has_user, user_id, user_name, date, fields FROM events";
    // The first group takes WHERE and later ones AND; a query without conditions gets neither.
    const char* join = " WHERE ";
    for (const std::vector<EventCondition>& group : query.groups) {
        sql += join;
        join = " AND ";
        // AND binds tighter than OR in SQL, so without the parentheses a following group would
        // apply only to the last alternative.
        if (group.size() > 1) sql += "(";
        for (std::size_t i = 0; i < group.size(); ++i) {
            const EventCondition& condition = group[i];
            if (i > 0) sql += " OR ";
            // Several values of one column would be read through its index value by value and then
            // sorted by id; without the index the rows are walked in id order and never sorted.
            if (group.size() > 1) sql += "+";
            sql += ColumnSql(condition.column);
            sql += RelationSql(condition.relation);
            SqlValue value;
            // Number and text are both copied; isText tells which of them counts.
            value.isText = condition.column == EventColumn::TaskType;
            value.number = condition.number;
            value.text = condition.text;
            values.push_back(std::move(value));
        }
        if (group.size() > 1) sql += ")";
    }
    sql += query.newestFirst ? " ORDER BY id DESC" : " ORDER BY id ASC";
    // SQLite reads a negative limit as none.
    SqlValue limit;
    limit.number = query.limit ? *query.limit : -1;
    values.push_back(limit);
    SqlValue offset;
    offset.number = query.offset;
    values.push_back(offset);
    // SQLite takes OFFSET only after LIMIT, so the limit is written even when the query has none.
    sql += " LIMIT ? OFFSET ?";
    return sql;
}

}  // namespace mivo::standin
