// The service's event storage: every event the service publishes, in id order, in SQLite (one
// connection, used under a lock). An event without an id gets the next one (ids grow from 1); one
// with an id keeps it when it is above every stored id (else it is refused, or renumbered when the
// caller asks). Queries are read through the fixed tables
// of event_query.h and run as prepared statements with every value bound.
//
// Paging newest first ("EventId" < last, 100 at a time) is a walk down an index by id: one on the
// task id, one on the task type and one on the event type, each holding the id. While stored dates
// never go down (the service stores events as it publishes them), a date range is first turned
// into the range of ids it covers (two look-ups in the date index), so that an old period pages as
// cheaply as today's; otherwise the date conditions stay as they are.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <json/value.h>

#include "oxa/result.h"
#include "oxa/vector.h"
#include "platform/service/event_query.h"
#include "vul_utils/event.h"
#include "vul_utils/query_filter.h"

struct sqlite3;
struct sqlite3_stmt;

namespace oxa::remoting {
class Writer;
}  // namespace oxa::remoting

namespace mivo::standin {

class EventStore {
public:
    // In memory, or in a file that is created anew (an existing one is replaced).
    explicit EventStore(std::string path = std::string());
    ~EventStore();
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    // Opens the database and makes its tables; false with a reason.
    bool Open(std::string& error);

    // Stores the event and sets its id; false with a reason (nothing stored) for fields that cannot
    // be kept, or an id that does not grow (unless renumber: then it gets the next id).
    bool Store(vul::Event& event, std::string& error, bool renumber = false);
    // Stores what the source hands out, one event per call until it gives false, in one
    // transaction; the ids are the storage's. The number stored in count.
    bool StoreMany(const std::function<bool(vul::Event&)>& source, std::uint64_t& count, std::string& error);
    // Removes every event; ids start from 1 again.
    void Clear();

    // 0 with the selected events appended; 0x80000046 with a reason (nothing run) for a record the
    // storage does not take; 0x8000004b with a reason when the database fails.
    result_t Query(const vul::QueryFilter& record, oxa::types::vector_t<vul::Event>& events, std::string& error);

    std::uint64_t Count();
    std::int64_t LastId();
    // What an encoded answer held.
    struct EncodedAnswer {
        std::uint64_t count = 0;
        std::int64_t firstId = 0;
        std::int64_t lastId = 0;
    };
    // As Query, but appends the selected events to out in the remoting's encoding (their count,
    // then each event) without making them; on a failure out holds a partial answer.
    result_t QueryEncoded(const vul::QueryFilter& record, oxa::remoting::Writer& out, EncodedAnswer& answer,
                          std::string& error);

    // The SQL and the values that Query runs for the record (its dates already read as ids); false
    // with a reason for a record that Query refuses.
    bool Statement(const vul::QueryFilter& record, std::string& sql, std::vector<SqlValue>& values, std::string& error);
    // How SQLite runs the query (EXPLAIN QUERY PLAN, one detail per line); empty for a refused one.
    std::string QueryPlan(const vul::QueryFilter& record);
    // {"count": n, "lastId": id, "datesAscend": bool}
    Json::Value Describe();

private:
    bool Exec(const char* sql, std::string& error);
    sqlite3_stmt* Prepared(const std::string& sql, std::string& error);
    bool StoreLocked(vul::Event& event, std::string& error, bool renumber = false);
    bool StatementLocked(const vul::QueryFilter& record, std::string& sql, std::vector<SqlValue>& values,
                         std::string& error);
    // The record's statement with its values bound, or null (refused: 0x80000046, else 0x8000004b).
    sqlite3_stmt* BoundLocked(const vul::QueryFilter& record, result_t& result, std::string& error);
    // The date conditions of the query as id bounds, while dates ascend.
    bool DatesToIds(EventQuery& query, std::string& error);
    bool FirstIdFrom(std::int64_t date, bool inclusive, std::int64_t& id, std::string& error);
    std::uint64_t CountLocked();

    const std::string m_path;
    std::mutex m_mutex;
    sqlite3* m_db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
    std::int64_t m_lastId = 0;
    std::int64_t m_lastDate = 0;
    bool m_datesAscend = true;
    // The first id at or after a date, as FirstIdFrom found it in the table, by (date, inclusive).
    // While dates ascend, storing only appends events after every one there is, so an id found
    // stays the answer until the storage is cleared.
    std::map<std::pair<std::int64_t, bool>, std::int64_t> m_firstIds;
};

}  // namespace mivo::standin
