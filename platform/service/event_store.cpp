/*
 * Keeps events in one SQLite table, in memory when the path is empty, and answers query records
 * from it. Open has to succeed before anything can be stored or queried. A record is parsed, its
 * date conditions become id ranges where dates ascend with ids, and the resulting SQL runs through
 * a cache of prepared statements; the rows then become events or go straight into a writer. The
 * public calls take the mutex, and the helpers they share expect it to be held already. Inserts
 * maintain the last id and the date order on which the id ranges depend.
 */
#include "platform/service/event_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <utility>

#include "oxa/text.h"
#include "platform/remoting/byte_order.h"
#include "platform/remoting/codec.h"

namespace mivo::standin {

namespace {

constexpr result_t kRefused = OXA_RESULT(0x80000046u);
// Returned when the storage itself fails; a record that is refused carries the code from
// ParseEventQuery instead.
constexpr result_t kFailed = OXA_RESULT(0x8000004Bu);
// Statements kept prepared; the reports use a handful of shapes.
constexpr std::size_t kStatementsKept = 64;
// The dates come from queries and may be any number, so the cache is bounded. Dropping it costs
// only new lookups.
constexpr std::size_t kFirstIdsKept = 256;

// The id is SQLite's rowid, so an id range walks the table itself without another index. The task
// columns repeat values held inside the fields blob, which lets SQL compare them without decoding
// it.
constexpr char kSchema[] =
    "CREATE TABLE events("
    " id INTEGER PRIMARY KEY,"
    " type INTEGER NOT NULL,"
    " danger INTEGER NOT NULL,"
    " initiator INTEGER NOT NULL,"
    " has_user INTEGER NOT NULL,"
    " user_id INTEGER NOT NULL,"
    " user_name BLOB NOT NULL,"  // UTF-16 code units as they came
    " date INTEGER NOT NULL,"
    " task_id INTEGER,"        // the first TaskId field, when the event has one
    " task_type TEXT,"         // the first TaskType field (UTF-8), when the event has one
    " fields BLOB NOT NULL);"  // the additional fields in the remoting's encoding
    "CREATE INDEX events_by_task ON events(task_id);"
    "CREATE INDEX events_by_task_type ON events(task_type);"
    "CREATE INDEX events_by_type ON events(type);"
    "CREATE INDEX events_by_date ON events(date);";

// StoreLocked binds by position, from 1 for id to 11 for fields, so a column added here needs a
// change in the schema and in those numbers too.
constexpr char kInsert[] =
    "INSERT INTO events(id, type, danger, initiator, has_user, user_id, user_name, date, task_id, task_type, fields)"
    " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The message belongs to the connection's latest failed call, so it has to be fetched before
// another call on the same connection.
std::string SqliteError(sqlite3* db, const char* what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database");
}

// Resets a statement however the use ends.
struct StatementUse {
    sqlite3_stmt* statement;
    // A cached statement left in the middle of its rows would keep its read open and refuse new
    // bindings at the next use. Clearing the bindings also drops pointers to buffers that belonged
    // to the last caller.
    ~StatementUse() {
        if (statement) {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    }
};

// The event's first field with the id, as the storage keeps it.
bool FieldNumber(const vul::Event& event, vul::types::AdditionalName::Type field, std::int64_t& number) {
    oxa::types::variant_t value;
    return OXA_SUCCEEDED(event.GetAdditionalData(field, value)) && ReadEventNumber(value, number);
}

// As with FieldNumber, a missing field and a value of another kind both give false, and
// StoreLocked then writes NULL.
bool FieldText(const vul::Event& event, vul::types::AdditionalName::Type field, std::string& text) {
    oxa::types::variant_t value;
    return OXA_SUCCEEDED(event.GetAdditionalData(field, value)) && ReadEventText(value, text);
}

// Columns are read by the position that EventQueryToSql selects them in, and QueryEncoded relies
// on the same order. False means that the stored fields do not decode.
bool ReadRow(sqlite3_stmt* row, vul::Event& event) {
    event.id = sqlite3_column_int64(row, 0);
    event.type = static_cast<vul::types::EventName::Type>(sqlite3_column_int(row, 1));
    event.dangerLevel = static_cast<vul::types::DangerLevel::Type>(sqlite3_column_int(row, 2));
    event.initiator = static_cast<vul::types::Initiator::Type>(sqlite3_column_int(row, 3));
    // The flag tells an event without a user from one whose user has id 0 and no name.
    if (sqlite3_column_int(row, 4) != 0) {
        vul::Event::UserInfo user;
        user.userId = static_cast<std::uint32_t>(sqlite3_column_int64(row, 5));
        const void* name = sqlite3_column_blob(row, 6);
        // The size is in bytes: 10 bytes make 5 units. SQLite gives a null pointer for an empty
        // blob, hence the test before copying.
        const std::size_t units = static_cast<std::size_t>(sqlite3_column_bytes(row, 6)) / sizeof(char16_t);
        if (name && units > 0) {
            // The blob need not be aligned for 16-bit units.
            std::u16string text(units, u'\0');
            std::memcpy(text.data(), name, units * sizeof(char16_t));
            user.userName = oxa::types::string16_t(text);
        }
        event.userInfo.emplace(std::move(user));
    }
    event.date = sqlite3_column_int64(row, 7);
    const auto* fields = static_cast<const std::uint8_t*>(sqlite3_column_blob(row, 8));
    oxa::remoting::Reader in(fields, static_cast<std::size_t>(sqlite3_column_bytes(row, 8)));
    // Bytes left over after the fields count as damage as well, not just a decoding that fails.
    return in.Fields(event.additionalData) && in.AtEnd();
}

}  // namespace

EventStore::EventStore(std::string path) : m_path(std::move(path)) {}

EventStore::~EventStore() {
    // Statements go before the connection, because sqlite3_close refuses to close while any of
    // them is still alive.
    for (auto& entry : m_statements) sqlite3_finalize(entry.second);
    if (m_db) sqlite3_close(m_db);
}

bool EventStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The text is copied before it is freed; SQLite allocated it, so sqlite3_free has to release
    // it, and that accepts null.
    error = std::string("the event storage failed: ") + (message ? message : "unknown error");
    sqlite3_free(message);
    return false;
}

bool EventStore::Open(std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_db) return true;
    const std::string name = m_path.empty() ? std::string(":memory:") : m_path;
    // A file from an earlier run is removed, since the schema creates its table unconditionally
    // and would fail on an existing one.
    if (!m_path.empty()) ::unlink(m_path.c_str());
    // The connection is serialised by the store's own lock.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It holds the message, so
        // it is read first and closed afterwards; the null then keeps the other methods from using
        // it.
        error = SqliteError(m_db, "cannot open the event storage");
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // A stand-in's storage: nothing to keep over a crash.
    return Exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", error) && Exec(kSchema, error);
}

// The cache owns the statement, so callers reset it but never finalize it. A call that finds the
// cache full finalizes every kept statement, so no statement from an earlier call may still be in
// use when this is called again.
sqlite3_stmt* EventStore::Prepared(const std::string& sql, std::string& error) {
    const auto found = m_statements.find(sql);
    if (found != m_statements.end()) return found->second;
    if (m_statements.size() >= kStatementsKept) {
        for (auto& entry : m_statements) sqlite3_finalize(entry.second);
        m_statements.clear();
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK) {
        error = SqliteError(m_db, "cannot prepare a statement");
        sqlite3_finalize(statement);
        return nullptr;
    }
    m_statements.emplace(sql, statement);
    return statement;
}

// Ids have to grow strictly. With 7 as the last id, an event with id 0 gets 8, one with 12 keeps
// 12, and one with 5 is refused, or becomes 8 when renumber is set.
bool EventStore::StoreLocked(vul::Event& event, std::string& error, bool renumber) {
    if (!m_db) {
        error = "the event storage is not open";
        return false;
    }
    if (renumber && event.id <= m_lastId) event.id = 0;
    if (event.id < 0 || (event.id != 0 && event.id <= m_lastId)) {
        error = "event ids must grow: " + std::to_string(event.id) + " is not above " + std::to_string(m_lastId);
        return false;
    }
    oxa::remoting::Writer fields;
    if (!fields.Fields(event.additionalData)) {
        error = "the event's fields cannot be stored";
        return false;
    }
    const std::int64_t id = event.id != 0 ? event.id : m_lastId + 1;
    sqlite3_stmt* insert = Prepared(kInsert, error);
    if (!insert) return false;
    StatementUse use{insert};
    // Texts and blobs are bound without a copy (SQLITE_STATIC), so their buffers have to stay
    // unchanged until the step below has run.
    sqlite3_bind_int64(insert, 1, id);
    sqlite3_bind_int(insert, 2, static_cast<int>(event.type));
    sqlite3_bind_int(insert, 3, static_cast<int>(event.dangerLevel));
    sqlite3_bind_int(insert, 4, static_cast<int>(event.initiator));
    sqlite3_bind_int(insert, 5, event.userInfo ? 1 : 0);
    sqlite3_bind_int64(insert, 6, event.userInfo ? event.userInfo->userId : 0);
    // An empty name is bound as a blob of length zero, because the column is NOT NULL and a null
    // pointer would bind NULL.
    if (event.userInfo && !event.userInfo->userName.empty())
        sqlite3_bind_blob(insert, 7, event.userInfo->userName.data(),
                          static_cast<int>(event.userInfo->userName.size() * sizeof(char16_t)), SQLITE_STATIC);
    else
        sqlite3_bind_zeroblob(insert, 7, 0);
    sqlite3_bind_int64(insert, 8, event.date);
    std::int64_t taskId = 0;
    if (FieldNumber(event, vul::types::AdditionalName::TaskId, taskId))
        sqlite3_bind_int64(insert, 9, taskId);
    else
        sqlite3_bind_null(insert, 9);
    std::string taskType;
    if (FieldText(event, vul::types::AdditionalName::TaskType, taskType))
        sqlite3_bind_text(insert, 10, taskType.data(), static_cast<int>(taskType.size()), SQLITE_STATIC);
    else
        sqlite3_bind_null(insert, 10);
    const std::vector<std::uint8_t>& bytes = fields.Bytes();
    sqlite3_bind_blob(insert, 11, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) {
        error = SqliteError(m_db, "cannot store the event");
        return false;
    }
    // Equal dates still count as ascending, and the first event has nothing to be compared with.
    // One step back, such as 300 followed by 200, turns the flag off, and later inserts do not
    // turn it on again.
    if (m_lastId != 0 && event.date < m_lastDate) m_datesAscend = false;
    // The counters move only after the insert succeeded, so a refused event uses up no id.
    m_lastDate = event.date;
    m_lastId = id;
    event.id = id;
    return true;
}

bool EventStore::Store(vul::Event& event, std::string& error, bool renumber) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return StoreLocked(event, error, renumber);
}

// One transaction spans the batch, which spares a commit for each event. The source runs with the
// lock held, so it must not call back into the store.
bool EventStore::StoreMany(const std::function<bool(vul::Event&)>& source, std::uint64_t& count, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    count = 0;
    if (!m_db) {
        error = "the event storage is not open";
        return false;
    }
    if (!Exec("BEGIN", error)) return false;
    const std::int64_t lastId = m_lastId;
    const std::int64_t lastDate = m_lastDate;
    const bool datesAscend = m_datesAscend;
    vul::Event event;
    bool stored = true;
    while (stored) {
        // A fresh event each time keeps the user or fields of the previous one from leaking into
        // the next.
        event = vul::Event();
        if (!source(event)) break;
        // Any id the source set is dropped, so the batch is numbered on from the last stored id.
        event.id = 0;
        stored = StoreLocked(event, error);
        if (stored) ++count;
    }
    std::string ignored;
    if (!stored) {
        Exec("ROLLBACK", ignored);
        m_lastId = lastId;
        m_lastDate = lastDate;
        m_datesAscend = datesAscend;
        count = 0;
        return false;
    }
    // Fresh statistics let the planner weigh the indexes for what is stored now.
    return Exec("COMMIT", error) && Exec("ANALYZE", ignored);
}

void EventStore::Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string ignored;
    if (m_db) Exec("DELETE FROM events", ignored);
    // The kept ids point at rows that are gone, and numbering starts at 1 again, so an old entry
    // would give wrong ranges.
    m_firstIds.clear();
    m_lastId = 0;
    m_lastDate = 0;
    m_datesAscend = true;
}

// Gives the lowest id dated at or after the date, or strictly after it when inclusive is false.
// The answer is only useful as a range bound while dates ascend with ids.
bool EventStore::FirstIdFrom(std::int64_t date, bool inclusive, std::int64_t& id, std::string& error) {
    // A found id stays right while dates ascend: later events have higher ids and dates no earlier
    // than the last, so none can come before it. Once the order breaks, DatesToIds stops asking,
    // and only Clear, which empties this cache, restores it.
    const auto known = m_firstIds.find({date, inclusive});
    if (known != m_firstIds.end()) {
        id = known->second;
        return true;
    }
    sqlite3_stmt* statement = Prepared(inclusive ? "SELECT id FROM events WHERE date >= ? ORDER BY date, id LIMIT 1"
                                                 : "SELECT id FROM events WHERE date > ? ORDER BY date, id LIMIT 1",
                                       error);
    if (!statement) return false;
    StatementUse use{statement};
    sqlite3_bind_int64(statement, 1, date);
    const int step = sqlite3_step(statement);
    if (step == SQLITE_ROW) {
        id = sqlite3_column_int64(statement, 0);
        if (m_firstIds.size() >= kFirstIdsKept) m_firstIds.clear();
        m_firstIds.emplace(std::make_pair(date, inclusive), id);
        return true;
    }
    if (step == SQLITE_DONE) {
        // Not kept: the next event stored may be the first one.
        id = m_lastId + 1;  // no such event: the range ends after the last one
        return true;
    }
    error = SqliteError(m_db, "cannot read the event storage");
    return false;
}

// Replaces date conditions with id bounds that select the same events, so the rows come in id
// order from one range of the table. For ids 1 to 4 dated 100, 200, 200 and 300, "date <= 200"
// becomes "id < 4" and "date > 300" becomes "id >= 5", which matches nothing.
bool EventStore::DatesToIds(EventQuery& query, std::string& error) {
    if (!m_datesAscend) return true;
    std::vector<std::vector<EventCondition>> groups;
    for (std::vector<EventCondition>& group : query.groups) {
        // Only a condition that stands alone can be replaced: an Equal needs two bounds that both
        // hold, which does not fit inside a group where any one suffices. NotEqual would leave two
        // separate ranges, so it stays a date condition.
        const bool dateOnly =
            group.size() == 1 && group[0].column == EventColumn::Date && group[0].relation != EventRelation::NotEqual;
        if (!dateOnly) {
            groups.push_back(std::move(group));
            continue;
        }
        const EventCondition date = group[0];
        EventCondition bound;
        bound.column = EventColumn::Id;
        // These relations have their boundary at the first event on the date itself; for Greater
        // and LessOrEqual it lies at the first event after that date.
        const bool startsAt = date.relation == EventRelation::GreaterOrEqual || date.relation == EventRelation::Less ||
                              date.relation == EventRelation::Equal;
        std::int64_t first = 0;
        if (!FirstIdFrom(date.number, startsAt, first, error)) return false;
        if (date.relation == EventRelation::GreaterOrEqual || date.relation == EventRelation::Greater) {
            bound.relation = EventRelation::GreaterOrEqual;
            bound.number = first;
            groups.push_back({bound});
        } else if (date.relation == EventRelation::Less || date.relation == EventRelation::LessOrEqual) {
            bound.relation = EventRelation::Less;
            bound.number = first;
            groups.push_back({bound});
        } else {  // Equal: from the first at the date to the first after it
            std::int64_t after = 0;
            // With the dates above, "date = 200" gives first 2 and after 4, so "id >= 2" and "id <
            // 4". For 250 both are 4, and the range is empty as it should be.
            if (!FirstIdFrom(date.number, false, after, error)) return false;
            bound.relation = EventRelation::GreaterOrEqual;
            bound.number = first;
            groups.push_back({bound});
            bound.relation = EventRelation::Less;
            bound.number = after;
            groups.push_back({bound});
        }
    }
    query.groups = std::move(groups);
    return true;
}

bool EventStore::StatementLocked(const vul::QueryFilter& record, std::string& sql, std::vector<SqlValue>& values,
                                 std::string& error) {
    EventQuery query;
    if (OXA_FAILED(ParseEventQuery(record, query, error))) return false;
    if (!m_db) {
        error = "the event storage is not open";
        return false;
    }
    // Has to come before the SQL is built, since it changes both the conditions and the values to
    // bind.
    if (!DatesToIds(query, error)) return false;
    sql = EventQueryToSql(query, values);
    return true;
}

// Gives the SQL and its values without running them, with the date rewriting already applied.
bool EventStore::Statement(const vul::QueryFilter& record, std::string& sql, std::vector<SqlValue>& values,
                           std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return StatementLocked(record, sql, values, error);
}

// Returns a statement ready to step, or null with result and error set. The caller has to put it
// in a StatementUse at once, as nothing here resets it.
sqlite3_stmt* EventStore::BoundLocked(const vul::QueryFilter& record, result_t& result, std::string& error) {
    {
        // Refusals are the record's own, found before the storage is touched.
        EventQuery parsed;
        result = ParseEventQuery(record, parsed, error);
        if (OXA_FAILED(result)) return nullptr;
    }
    // From here on a failure is the storage's, not the record's, so the code changes.
    result = kFailed;
    std::string sql;
    std::vector<SqlValue> values;
    if (!StatementLocked(record, sql, values, error)) return nullptr;
    // Fetched only after StatementLocked, whose date lookups also go through Prepared and may
    // empty the cache. The SQL has "?" for its values, so queries of the same shape share one
    // statement.
    sqlite3_stmt* statement = Prepared(sql, error);
    if (!statement) return nullptr;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        // Bound as copies: the values go before the statement is stepped.
        if (values[i].isText)
            sqlite3_bind_text(statement, index, values[i].text.data(), static_cast<int>(values[i].text.size()),
                              SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(statement, index, values[i].number);
    }
    result = oxa::sOk;
    return statement;
}

result_t EventStore::Query(const vul::QueryFilter& record, oxa::types::vector_t<vul::Event>& events,
                           std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    result_t result = kFailed;
    sqlite3_stmt* statement = BoundLocked(record, result, error);
    if (!statement) return result;
    StatementUse use{statement};
    oxa::types::vector_t<vul::Event> read;
    // The limit comes from the caller, so only a modest one is trusted for reserving memory up
    // front; beyond 1000 the vector grows as rows arrive.
    if (record.limit != vul::QueryFilter::NoLimit && record.limit <= 1000) read.reserve(record.limit);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        read.emplace_back();
        if (!ReadRow(statement, read.back())) {
            error = "a stored event cannot be read";
            return kFailed;
        }
    }
    if (step != SQLITE_DONE) {
        error = SqliteError(m_db, "cannot read the event storage");
        return kFailed;
    }
    // The caller's vector is extended only once every row has been read, so a failure halfway
    // leaves it as it was.
    for (vul::Event& event : read) events.push_back(std::move(event));
    return oxa::sOk;
}

result_t EventStore::QueryEncoded(const vul::QueryFilter& record, oxa::remoting::Writer& out, EncodedAnswer& answer,
                                  std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    answer = EncodedAnswer();
    result_t result = kFailed;
    sqlite3_stmt* statement = BoundLocked(record, result, error);
    if (!statement) return result;
    StatementUse use{statement};
    // The count goes before the events; it is known once they are written.
    const std::size_t countAt = out.Bytes().size();
    // The place is kept as an offset, since the writer's buffer may move while it grows; StoreLe32
    // fills in the number after the last row.
    out.U32(0);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // The layout of Writer::Event, from the columns; the fields are stored encoded.
        const std::int64_t id = sqlite3_column_int64(statement, 0);
        out.I64(id);
        out.I32(sqlite3_column_int(statement, 1));
        out.I32(sqlite3_column_int(statement, 2));
        out.I32(sqlite3_column_int(statement, 3));
        const bool hasUser = sqlite3_column_int(statement, 4) != 0;
        out.Bool(hasUser);
        if (hasUser) {
            out.U32(static_cast<std::uint32_t>(sqlite3_column_int64(statement, 5)));
            const auto* name = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 6));
            const std::size_t units = static_cast<std::size_t>(sqlite3_column_bytes(statement, 6)) / 2;
            out.U32(static_cast<std::uint32_t>(units));
            // Each unit goes out low byte first, whatever the machine's order: 0x0416 is written
            // as 16 04. The copy through memcpy avoids reading an unaligned unit.
            for (std::size_t i = 0; i < units; ++i) {
                char16_t unit;
                std::memcpy(&unit, name + 2 * i, sizeof unit);
                out.U8(static_cast<std::uint8_t>(unit));
                out.U8(static_cast<std::uint8_t>(unit >> 8));
            }
        }
        out.I64(sqlite3_column_int64(statement, 7));
        out.Raw(sqlite3_column_blob(statement, 8), static_cast<std::size_t>(sqlite3_column_bytes(statement, 8)));
        if (answer.count == 0) answer.firstId = id;
        answer.lastId = id;
        ++answer.count;
    }
    if (step != SQLITE_DONE) {
        error = SqliteError(m_db, "cannot read the event storage");
        return kFailed;
    }
    oxa::remoting::StoreLe32(out.Bytes().data() + countAt, static_cast<std::uint32_t>(answer.count));
    return oxa::sOk;
}

// Gives 0 when the storage is not open or cannot be read, just as for an empty one.
std::uint64_t EventStore::CountLocked() {
    std::string error;
    sqlite3_stmt* statement = m_db ? Prepared("SELECT count(*) FROM events", error) : nullptr;
    if (!statement) return 0;
    StatementUse use{statement};
    return sqlite3_step(statement) == SQLITE_ROW ? static_cast<std::uint64_t>(sqlite3_column_int64(statement, 0)) : 0;
}

std::uint64_t EventStore::Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return CountLocked();
}

std::int64_t EventStore::LastId() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastId;
}

// Explains the statement that Query would run, date rewriting included. An empty text means that
// the record was refused or the statement could not be prepared.
std::string EventStore::QueryPlan(const vul::QueryFilter& record) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string sql, error;
    std::vector<SqlValue> values;
    if (!StatementLocked(record, sql, values, error)) return std::string();
    sql = "EXPLAIN QUERY PLAN " + sql;
    // Prepared outside the cache, so it is finalized here; a diagnostic query takes no slot from
    // the regular ones.
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return std::string();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].isText)
            sqlite3_bind_text(statement, static_cast<int>(i) + 1, values[i].text.c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(statement, static_cast<int>(i) + 1, values[i].number);
    }
    std::string plan;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Column 3 of SQLite's query plan output holds the readable description of a step.
        const unsigned char* detail = sqlite3_column_text(statement, 3);
        plan += detail ? reinterpret_cast<const char*>(detail) : "";
        plan += "\n";
    }
    sqlite3_finalize(statement);
    return plan;
}

Json::Value EventStore::Describe() {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    // CountLocked rather than Count: the mutex is already held here and is not recursive.
    out["count"] = static_cast<Json::UInt64>(CountLocked());
    out["lastId"] = static_cast<Json::Int64>(m_lastId);
    out["datesAscend"] = m_datesAscend;
    return out;
}

}  // namespace mivo::standin
