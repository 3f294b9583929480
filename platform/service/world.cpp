#include "platform/service/world.h"
#include "platform/service/json_values.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include <json/reader.h>

#include "platform/include/localization/message_ids.h"
#include "platform/service/event_json.h"
#include "platform/service/event_services.h"
#include "platform/service/user_role_rule.h"
#include "vul_utils/enum_registry.h"

namespace mivo::standin {

namespace {

constexpr char kUseTav[] = "UseTAV";
constexpr char kTraceFolder[] = "TraceFolder";

// Null is valid input and clears the policy, which differs from an empty object: that one sets a
// policy with the defaults of WorldPolicy. The result is built in a local and handed over at the
// end, so an error leaves the caller's policy as it was.
bool ParsePolicy(const Json::Value& value, std::optional<WorldPolicy>& policy, std::string& error) {
    if (value.isNull()) {
        policy.reset();
        return true;
    }
    if (!value.isObject()) {
        error = "\"policy\" must be an object or null";
        return false;
    }
    WorldPolicy parsed;
    if (value.isMember("type")) {
        if (!value["type"].isInt()) {
            error = "the policy's \"type\" must be a number";
            return false;
        }
        parsed.type = value["type"].asInt();
    }
    if (value.isMember("locked")) {
        const Json::Value& locked = value["locked"];
        if (!locked.isArray()) {
            error = "the policy's \"locked\" must list setting names";
            return false;
        }
        // A given list replaces the default one instead of adding to it, so an empty array locks
        // nothing.
        parsed.locked.clear();
        for (const Json::Value& name : locked) {
            if (!name.isString()) {
                error = "the policy's \"locked\" must list setting names";
                return false;
            }
            parsed.locked.push_back(name.asString());
        }
    }
    if (value.isMember("answer") && !ParseResultCode(value["answer"], parsed.answer)) {
        error = "the policy's \"answer\" must be a result code";
        return false;
    }
    policy = parsed;
    return true;
}

// Starts from a fresh WorldRights, not from the caller's: a member that is left out goes back to
// its default. Sending only "local" therefore also resets "group" and "answer".
bool ParseRights(const Json::Value& value, WorldRights& rights, std::string& error) {
    if (!value.isObject()) {
        error = "\"rights\" must be an object";
        return false;
    }
    WorldRights parsed;
    for (const char* name : {"local", "group"}) {
        if (!value.isMember(name)) continue;
        if (!value[name].isBool()) {
            error = std::string("the rights' \"") + name + "\" must be true or false";
            return false;
        }
        (std::string(name) == "local" ? parsed.local : parsed.group) = value[name].asBool();
    }
    if (value.isMember("answer") && !ParseResultCode(value["answer"], parsed.answer)) {
        error = "the rights' \"answer\" must be a result code";
        return false;
    }
    rights = parsed;
    return true;
}

// The settings that SetOne can store. TraceFolder is left out on purpose of its callers' logic:
// ParseSettings handles it before asking here, and ChangeSettings answers it as an unknown
// setting.
bool IsKnownSetting(const std::string& name) {
    return name == kUseTav || name == "TraceLevel" || name == "TraceMaxFileCount" || name == "TraceMaxFileSize";
}

// One named setting from its text (a value name or a number); false when the text does not fit.
bool SetOne(vul::settings::AppSettings& settings, const std::string& name, const std::string& text) {
    // ValueFromString turns a value name or a number into number text. It may throw on text that
    // does not fit, which is turned into a plain false here so that callers need to handle one
    // kind of failure.
    std::string stored;
    try {
        stored = vul::types::ValueFromString(name, text);
    } catch (const std::exception&) {
        return false;
    }
    const std::optional<std::uint32_t> number = vul::types::ReadUnsignedNumber(stored);
    if (!number) return false;
    // These two are enumerations: a number for which the registry has no name is refused, even
    // though it would fit the field.
    if (name == kUseTav || name == "TraceLevel") {
        if (vul::types::FieldValueToString(name, *number).empty()) return false;
        (name == kUseTav ? settings.useTav : settings.traceLevel) = static_cast<std::int32_t>(*number);
        return true;
    }
    if (name == "TraceMaxFileCount") {
        // The field is a signed 32-bit number, so 2147483647 is the largest count taken;
        // 2147483648 would turn negative in the cast below.
        if (*number > 0x7FFFFFFFu) return false;
        settings.traceMaxFileCount = static_cast<std::int32_t>(*number);
        return true;
    }
    if (name == "TraceMaxFileSize") {
        settings.traceMaxFileSize = *number;
        return true;
    }
    return false;
}

// Lays the given settings over those passed in: names that are absent keep their value. The work
// is done on a copy, so one bad entry drops the whole set, including entries read before it.
bool ParseSettings(const Json::Value& value, vul::settings::AppSettings& settings, std::string& error) {
    if (!value.isObject()) {
        error = "\"settings\" must map setting names to values";
        return false;
    }
    vul::settings::AppSettings parsed = settings;
    for (const std::string& name : value.getMemberNames()) {
        const Json::Value& member = value[name];
        if (name == kTraceFolder) {
            if (!member.isString() || member.asString().empty()) {
                error = "\"TraceFolder\" must be a folder";
                return false;
            }
            parsed.traceFolder = Utf8ToUtf16(member.asString());
            continue;
        }
        // Stays empty for a value that is neither a string nor an unsigned number, such as true,
        // -1 or an array, and the test below then refuses the entry.
        std::string text;
        if (member.isString())
            text = member.asString();
        else if (member.isUInt())
            text = std::to_string(member.asUInt());
        if (!IsKnownSetting(name) || text.empty() || !SetOne(parsed, name, text)) {
            error = "cannot set \"" + name + "\"";
            return false;
        }
    }
    settings = parsed;
    return true;
}

vul::TrMessage MessageAbout(vul::Msg id, const std::string& argument) {
    oxa::types::vector_t<vul::TrMessage> arguments;
    arguments.push_back(vul::TrMessage::FromText(argument.c_str()));
    return vul::TrMessage::FromId(id, std::move(arguments));
}

}  // namespace

// Without a policy the answer is JSON null, the same value that ParsePolicy reads as no policy.
Json::Value PolicyToJson(const std::optional<WorldPolicy>& policy) {
    if (!policy) return Json::Value();
    Json::Value out(Json::objectValue);
    out["type"] = policy->type;
    // Made as an array from the start, so a policy that locks nothing shows [] and not null.
    Json::Value locked(Json::arrayValue);
    for (const std::string& name : policy->locked) locked.append(name);
    out["locked"] = locked;
    out["answer"] = HexCode(static_cast<std::uint32_t>(policy->answer));
    return out;
}

Json::Value RightsToJson(const WorldRights& rights) {
    Json::Value out(Json::objectValue);
    out["local"] = rights.local;
    out["group"] = rights.group;
    out["answer"] = HexCode(static_cast<std::uint32_t>(rights.answer));
    return out;
}

Json::Value SettingsToJson(const vul::settings::AppSettings& settings) {
    Json::Value out(Json::objectValue);
    out[kUseTav] = vul::types::FieldValueToString(kUseTav, static_cast<std::uint32_t>(settings.useTav));
    out["TraceLevel"] = vul::types::FieldValueToString("TraceLevel", static_cast<std::uint32_t>(settings.traceLevel));
    out["TraceMaxFileCount"] = settings.traceMaxFileCount;
    out["TraceMaxFileSize"] = static_cast<Json::Int64>(settings.traceMaxFileSize);
    out[kTraceFolder] = Utf16ToUtf8(settings.traceFolder);
    return out;
}

// Always eight digits with leading zeros: 75 gives "0x0000004b". With the prefix and the closing
// zero that is 11 characters, which fits the buffer.
std::string HexCode(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", value);
    return text;
}

// m_initial starts as an empty object, so a Reset before a successful Load applies a world of
// defaults.
World::World(std::string worldFile, std::string journalFile, std::string eventsFile)
    : m_worldFile(std::move(worldFile)),
      m_initial(Json::objectValue),
      m_events(std::move(eventsFile)),
      m_journal(std::move(journalFile)) {}

// The event storage has to be open before Apply, which stores the world's events in it. Without a
// world file an empty object is applied, which gives the defaults.
bool World::Load(std::string& error) {
    if (!m_events.Open(error)) return false;
    Json::Value world(Json::objectValue);
    if (!m_worldFile.empty()) {
        std::ifstream in(m_worldFile);
        if (!in) {
            error = "cannot open the world file " + m_worldFile;
            return false;
        }
        Json::CharReaderBuilder builder;
        std::string errors;
        if (!Json::parseFromStream(builder, in, &world, &errors) || !world.isObject()) {
            error = "the world file " + m_worldFile + " is not a JSON object: " + errors;
            return false;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!Apply(world, error)) return false;
    // Kept only once Apply has accepted it, because Reset applies this value again.
    m_initial = world;
    return true;
}

// Call with m_mutex held: Load and Reset take it, and locking it again here would deadlock. The
// sections are parsed into locals first, and members are assigned only after the parsing has
// succeeded. A section that is absent resets its part to the default; nothing is carried over from
// the current state.
bool World::Apply(const Json::Value& world, std::string& error) {
    std::optional<std::uint32_t> role;
    std::map<std::uint32_t, std::uint32_t> roles;
    if (world.isMember("role")) {
        if (!world["role"].isUInt()) {
            error = "\"role\" must be an unsigned number";
            return false;
        }
        role = world["role"].asUInt();
    }
    if (world.isMember("roles")) {
        const Json::Value& map = world["roles"];
        if (!map.isObject()) {
            error = "\"roles\" must map user ids to roles";
            return false;
        }
        for (const std::string& key : map.getMemberNames()) {
            char* end = nullptr;
            const unsigned long uid = std::strtoul(key.c_str(), &end, 10);
            // The whole key must be a decimal number within 32 bits: "12a" stops at the "a", and
            // "4294967296" is one too large. The empty key needs its own test, since strtoul would
            // read it as 0, which is root's id.
            if (key.empty() || *end != '\0' || uid > 0xFFFFFFFFul || !map[key].isUInt()) {
                error = "bad entry \"" + key + "\" in \"roles\"";
                return false;
            }
            roles[static_cast<std::uint32_t>(uid)] = map[key].asUInt();
        }
    }
    std::optional<WorldPolicy> policy;
    if (world.isMember("policy") && !ParsePolicy(world["policy"], policy, error)) return false;
    WorldRights rights;
    if (world.isMember("rights") && !ParseRights(world["rights"], rights, error)) return false;
    // Begins with default settings and not m_settings, so the world's values are laid over the
    // defaults.
    vul::settings::AppSettings settings;
    if (world.isMember("settings") && !ParseSettings(world["settings"], settings, error)) return false;
    std::optional<std::uint32_t> settingsReaders;
    if (world.isMember("settingsReaders")) {
        if (!world["settingsReaders"].isUInt()) {
            error = "\"settingsReaders\" must be a mask of roles";
            return false;
        }
        settingsReaders = world["settingsReaders"].asUInt();
    }
    // An absent section reaches its parser as null, here and for the other sections read with get.
    BackupState backup;
    if (!BackupStore::Parse(world.get("backup", Json::Value()), backup, error)) return false;
    // Checked before anything else changes; the application information is applied last.
    {
        AppInfoWorld probe;
        if (!probe.Apply(world.get("appInfo", Json::Value()), error)) return false;
    }
    EventsWorld events;
    if (!ParseEventsWorld(world.get("events", Json::Value()), events, error)) return false;
    // Checks and applies in one call, so it comes after the other parsers and before the
    // assignments: if it refuses its section, the members below are still untouched.
    if (!m_tasks.Apply(world.get("taskManager", Json::Value()), error)) return false;
    m_role = role;
    m_roles = std::move(roles);
    m_policy = policy;
    m_rights = rights;
    m_settings = settings;
    m_settingsReaders = settingsReaders;
    m_backup.Replace(std::move(backup));
    // The same value has already passed on the probe above, so the result is not looked at again.
    m_appInfo.Apply(world.get("appInfo", Json::Value()), error);
    // Stored events whose ids do not grow are the one part found out only while storing.
    return ApplyEventsWorld(m_events, events, static_cast<std::int64_t>(std::time(nullptr)), error);
}

std::optional<WorldPolicy> World::Policy() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_policy;
}

WorldRights World::Rights() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rights;
}

vul::settings::AppSettings World::Settings() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settings;
}

std::optional<std::uint32_t> World::SettingsReaders() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_settingsReaders;
}

// Parsed before the lock is taken, as the new policy does not depend on the current one. Null
// removes the policy.
bool World::SetPolicy(const Json::Value& policy, std::string& error) {
    std::optional<WorldPolicy> parsed;
    if (!ParsePolicy(policy, parsed, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_policy = parsed;
    return true;
}

bool World::SetRights(const Json::Value& rights, std::string& error) {
    WorldRights parsed;
    if (!ParseRights(rights, parsed, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_rights = parsed;
    return true;
}

// Unlike the policy and the rights, settings are merged into the current ones, so reading and
// writing them must happen under one lock; otherwise a change made in between would be lost.
bool World::SetSettings(const Json::Value& settings, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return ParseSettings(settings, m_settings, error);
}

// The checks run in a fixed order: role, serializer id, names and values, policy, then the TAV
// consent. The first check that fails decides the result, and m_settings is assigned only after
// the last, so a request takes effect as a whole or not at all. Messages are appended to the
// caller's list, which is not cleared here.
result_t World::ChangeSettings(std::uint32_t role, const vul::settings::SettingsChangeList& changes,
                               const vul::SetAppSettingsOptions& options,
                               oxa::types::vector_t<vul::TrMessage>& messages) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The user's rights come first: an auditor learns nothing about the settings.
    if ((role & (kRoleAdmin | kRoleUser)) == 0) {
        for (const auto& entry : changes.entries)
            messages.push_back(MessageAbout(vul::msg::kSettingChangeNotAllowed, entry.first.c_str()));
        return oxa::errAccessDenied;
    }
    if (changes.serid != vul::settings::AppSettings::SerId) return oxa::errInvalidArgument;

    // Changes collect in a copy. If a name occurs twice, the later value wins, though an invalid
    // earlier one still fails the request.
    vul::settings::AppSettings changed = m_settings;
    bool invalid = false;
    // Goes on after a bad entry, so that the caller gets a message for each one and not just for
    // the first.
    for (const auto& entry : changes.entries) {
        const std::string name = entry.first.c_str();
        const std::string value = entry.second.c_str();
        if (!IsKnownSetting(name)) {
            messages.push_back(MessageAbout(vul::msg::kUnknownSetting, name));
            invalid = true;
        } else if (!SetOne(changed, name, value)) {
            oxa::types::vector_t<vul::TrMessage> arguments;
            arguments.push_back(vul::TrMessage::FromText(value.c_str()));
            arguments.push_back(vul::TrMessage::FromText(name.c_str()));
            messages.push_back(vul::TrMessage::FromId(vul::msg::kInvalidSettingValue, std::move(arguments)));
            invalid = true;
        }
    }
    if (invalid) return kSettingsInvalid;

    // The lock goes by name alone: a locked setting is refused even when the value asked for
    // equals the current one, and an administrator's role makes no difference.
    if (m_policy) {
        bool blocked = false;
        for (const auto& entry : changes.entries) {
            const std::string name = entry.first.c_str();
            for (const std::string& locked : m_policy->locked)
                if (locked == name) {
                    messages.push_back(MessageAbout(vul::msg::kSettingBlockedByPolicy, name));
                    blocked = true;
                    // One message per change is enough, even if the policy lists the name twice.
                    break;
                }
        }
        if (blocked) return kSettingsBlockedByPolicy;
    }
    // Consent is needed only for a move to a value other than No that differs from the current
    // one. Switching to No, or sending the present value again, passes without acceptTav.
    if (changed.useTav != vul::types::TavUsage::No && changed.useTav != m_settings.useTav && !options.acceptTav)
        return kTavNotAccepted;

    m_settings = changed;
    messages.push_back(vul::TrMessage::FromId(vul::msg::kSettingsChanged));
    return oxa::sOk;
}

// Replaces what the setters changed with the world that Load accepted. The lock covers Apply,
// which does not take it itself.
void World::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string ignored;
    Apply(m_initial, ignored);
    m_journal.Clear();
}

// With a user id this sets or removes that user's override. Without one it sets the role for
// everybody else and leaves the users' own entries alone, but an empty role then removes all
// overrides together.
void World::SetRole(std::optional<std::uint32_t> uid, std::optional<std::uint32_t> role) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (uid) {
        if (role)
            m_roles[*uid] = *role;
        else
            m_roles.erase(*uid);
    } else {
        m_role = role;
        if (!role) m_roles.clear();
    }
}

// A user's own entry goes before the common role: with a common role of 2 and an entry of 1 for id
// 1000, id 1000 gets 1 and id 1001 gets 2. An empty answer means that no override applies, which
// differs from an override of 0.
std::optional<std::uint32_t> World::RoleOverride(std::uint32_t uid) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_roles.find(uid);
    if (it != m_roles.end()) return it->second;
    return m_role;
}

// Does not take m_mutex, since it touches only the journal and its arguments.
void World::Journal(const oxa::remoting::PeerCredentials& peer, const std::string& call, Json::Value args,
                    result_t result, Json::Value outs) {
    Json::Value entry(Json::objectValue);
    entry["uid"] = static_cast<Json::UInt>(peer.uid);
    entry["pid"] = static_cast<Json::Int>(peer.pid);
    entry["call"] = call;
    // Every call is journaled, the event storage's pages too: the parts are moved, not copied.
    entry["args"] = std::move(args);
    entry["result"] = HexCode(static_cast<std::uint32_t>(result));
    entry["outs"] = std::move(outs);
    m_journal.Append(std::move(entry));
}

Json::Value World::JournalEntries() { return m_journal.Entries(); }

void World::ClearJournal() { m_journal.Clear(); }

Json::Value World::JournalStatus() const { return m_journal.Describe(); }

// The lock is held throughout, so the role, policy, rights and settings shown belong to one
// moment. "role" and "settingsReaders" are left out when unset, while an unset policy appears as
// null.
Json::Value World::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    if (m_role) out["role"] = *m_role;
    Json::Value roles(Json::objectValue);
    // JSON object keys are strings, so the ids are written in decimal, the form in which Apply
    // reads them.
    for (const auto& entry : m_roles) roles[std::to_string(entry.first)] = entry.second;
    out["roles"] = roles;
    out["policy"] = PolicyToJson(m_policy);
    out["rights"] = RightsToJson(m_rights);
    out["settings"] = SettingsToJson(m_settings);
    if (m_settingsReaders) out["settingsReaders"] = *m_settingsReaders;
    out["taskManager"] = m_tasks.Describe();
    out["backup"] = m_backup.Describe();
    out["appInfo"] = m_appInfo.Describe();
    out["events"] = m_events.Describe();
    return out;
}

}  // namespace mivo::standin
