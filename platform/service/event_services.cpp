/*
 * Puts the event store within reach of the sessions, the world file and the control channel. A
 * session's query passes the role check first, then goes to the store, which answers with decoded
 * events or writes straight into the remoting's writer; both ways end in one journal entry,
 * whether refused or answered. The world part is parsed whole before it is applied, and applying
 * it replaces what was stored. Generated events take the same parser from the world file and from
 * the command, and the store pulls them from the fixture one at a time.
 */
#include "platform/service/event_services.h"

#include <ctime>

#include "platform/service/event_json.h"
#include "platform/service/event_store.h"
#include "platform/service/json_values.h"
#include "platform/service/session_settings_services.h"
#include "platform/service/world.h"

namespace mivo::standin {

namespace {

// Generated fixtures are for demos and benchmarks: ten million events is plenty.
constexpr Json::UInt64 kMostGenerated = 10000000;
constexpr Json::UInt kMostDays = 36500;

// Missing members fall back to count 0, seed 1 and 30 days, so an empty object is valid and
// generates nothing. The values are gathered in a local, which leaves options untouched on a
// refusal.
bool ParseFixture(const Json::Value& json, EventFixtureOptions& options, std::string& error) {
    if (!json.isObject()) {
        error = "\"generate\" must be an object";
        return false;
    }
    EventFixtureOptions parsed;
    const Json::Value count = json.get("count", 0);
    const Json::Value seed = json.get("seed", 1);
    const Json::Value days = json.get("days", 30);
    // The kind is tested before the conversion, since asUInt64 throws for a value it cannot
    // represent, such as -1 or a text.
    if (!count.isUInt64() || count.asUInt64() > kMostGenerated) {
        error = "\"count\" must be a number from 0 to " + std::to_string(kMostGenerated);
        return false;
    }
    if (!seed.isUInt()) {
        error = "\"seed\" must be an unsigned number";
        return false;
    }
    if (!days.isUInt() || days.asUInt() > kMostDays) {
        error = "\"days\" must be a number from 0 to " + std::to_string(kMostDays);
        return false;
    }
    parsed.count = count.asUInt64();
    parsed.seed = seed.asUInt();
    parsed.days = days.asUInt();
    options = parsed;
    return true;
}

}  // namespace

SessionEventStorer::SessionEventStorer(const SessionContext& session)
    : m_world(session.world), m_store(session.world.Events()), m_peer(session.peer), m_groupRole(session.groupRole) {}

result_t SessionEventStorer::Reserved1() { return oxa::errNotImplemented; }

// Looked up anew for each query. A denial can name the role that was found; any other failure gets
// its own text because there is no role to report.
result_t SessionEventStorer::MayRead(std::string& error) const {
    std::uint32_t role = 0;
    const result_t result = PeerHoldsRole(m_world, m_peer, *m_groupRole, kLookingRoles, role);
    if (result == oxa::errAccessDenied)
        error = "role " + std::to_string(role) + " may not read the events";
    else if (OXA_FAILED(result))
        error = "the caller's role cannot be read";
    return result;
}

result_t SessionEventStorer::Query(const vul::QueryFilter& query, oxa::types::vector_t<vul::Event>& events,
                                   std::optional<oxa::types::string16_t>& errorText) {
    std::string error;
    // The store appends, so the caller's vector may already hold events. With 5 present and 3
    // added, the journal gets count 3, the first id from events[5] and the last from the back.
    const std::size_t before = events.size();
    result_t result = MayRead(error);
    if (OXA_SUCCEEDED(result)) result = m_store.Query(query, events, error);
    if (OXA_FAILED(result)) errorText = Utf8ToUtf16(error);
    // Guards events[before], which would be out of range when the query added nothing.
    const bool any = OXA_SUCCEEDED(result) && events.size() > before;
    JournalQuery(query, result, error, OXA_SUCCEEDED(result) ? events.size() - before : 0, any ? events[before].id : 0,
                 any ? events.back().id : 0);
    return result;
}

result_t SessionEventStorer::QueryEncoded(const vul::QueryFilter& query, oxa::remoting::Writer& out,
                                          std::optional<oxa::types::string16_t>& errorText) {
    std::string error;
    EventStore::EncodedAnswer answer;
    result_t result = MayRead(error);
    if (OXA_SUCCEEDED(result)) result = m_store.QueryEncoded(query, out, answer, error);
    if (OXA_FAILED(result)) errorText = Utf8ToUtf16(error);
    // The answer's numbers mean something only after a success; JournalQuery does not look at them
    // otherwise.
    JournalQuery(query, result, error, answer.count, answer.firstId, answer.lastId);
    return result;
}

// Both query forms are journaled under the same method name. An answer without rows records count
// 0 and no ids, and a failure records its reason instead.
void SessionEventStorer::JournalQuery(const vul::QueryFilter& query, result_t result, const std::string& error,
                                      std::uint64_t count, std::int64_t firstId, std::int64_t lastId) {
    Json::Value args = QueryFilterToJson(query);
    Json::Value outs(Json::objectValue);
    if (OXA_SUCCEEDED(result)) {
        outs["count"] = static_cast<Json::UInt64>(count);
        if (count > 0) {
            outs["firstId"] = static_cast<Json::Int64>(firstId);
            outs["lastId"] = static_cast<Json::Int64>(lastId);
        }
    } else {
        outs["error"] = error;
    }
    m_world.Journal(m_peer, "IEventStorer.Query", std::move(args), result, std::move(outs));
}

bool ParseEventsWorld(const Json::Value& json, EventsWorld& events, std::string& error) {
    EventsWorld parsed;
    if (json.isNull()) {
        events = std::move(parsed);
        return true;
    }
    if (!json.isObject()) {
        error = "\"events\" must be an object";
        return false;
    }
    // An unknown name is an error, so a misspelt "stored" cannot pass as an empty storage.
    for (const std::string& name : json.getMemberNames()) {
        if (name != "stored" && name != "generate") {
            error = "unknown part \"" + name + "\" of \"events\"";
            return false;
        }
    }
    if (json.isMember("stored")) {
        const Json::Value& stored = json["stored"];
        if (!stored.isArray()) {
            error = "\"stored\" must list events";
            return false;
        }
        // EventFromJson reports a bad event by throwing; here that becomes the reason returned to
        // the caller.
        try {
            for (const Json::Value& event : stored) parsed.stored.push_back(EventFromJson(event));
        } catch (const std::exception& e) {
            error = std::string("a stored event: ") + e.what();
            return false;
        }
    }
    if (json.isMember("generate") && !ParseFixture(json["generate"], parsed.generate, error)) return false;
    events = std::move(parsed);
    return true;
}

// Listed events go in first and in their listed order, as the store demands growing ids. Generated
// ones are numbered on from there: after listed ids 5 and 9 they start at 10.
bool ApplyEventsWorld(EventStore& store, const EventsWorld& events, std::int64_t now, std::string& error) {
    store.Clear();
    for (const vul::Event& event : events.stored) {
        // Store writes the assigned id into its argument, and the listed events are const.
        vul::Event copy = event;
        if (!store.Store(copy, error)) return false;
    }
    if (events.generate.count == 0) return true;
    EventFixtureOptions options = events.generate;
    options.end = now;
    EventFixture fixture(options);
    std::uint64_t count = 0;
    return store.StoreMany([&](vul::Event& event) { return fixture.Next(event); }, count, error);
}

std::optional<Json::Value> EventsControl(World& world, EventHub&, const std::string& cmd, const Json::Value& request) {
    EventStore& store = world.Events();
    if (cmd == "events-status") {
        Json::Value reply = ControlReply(true);
        reply["events"] = store.Describe();
        return reply;
    }
    if (cmd == "events-clear") {
        store.Clear();
        return ControlReply(true);
    }
    if (cmd != "events-generate") return std::nullopt;
    EventFixtureOptions options;
    std::string error;
    // The request itself serves as the fixture object; its "cmd" member is simply not looked at.
    if (!ParseFixture(request, options, error)) return ControlReply(false, error);
    options.end = static_cast<std::int64_t>(std::time(nullptr));
    EventFixture fixture(options);
    std::uint64_t count = 0;
    if (!store.StoreMany([&](vul::Event& event) { return fixture.Next(event); }, count, error))
        return ControlReply(false, error);
    Json::Value reply = ControlReply(true);
    reply["stored"] = static_cast<Json::UInt64>(count);
    reply["lastId"] = static_cast<Json::Int64>(store.LastId());
    return reply;
}

}  // namespace mivo::standin
