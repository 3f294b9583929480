// The one world state the stand-in service serves to every connection, and its journal of decoded
// calls. The world file (JSON) gives the starting state; reset goes back to it.
//   {"role": 6, "roles": {"1000": 4},
//    "policy": {"type": 1, "locked": ["UseTAV"], "answer": 0},
//    "rights": {"local": true, "group": false, "answer": 0},
//    "settings": {"UseTAV": "Basic", "TraceLevel": "Detailed", "TraceMaxFileCount": 5, "TraceMaxFileSize": 500,
//                 "TraceFolder": "/var/log/orvane/mivo/"},
//    "settingsReaders": 3}
// "role" overrides the group rule for every user, "roles" for single user ids; without either the
// role comes from the product's group rule for the peer's user id. Without "policy" (or with null)
// no central policy applies; a policy locks the settings named in "locked" (default: "UseTAV").
// "answer" fields script the result code of the policy manager's and provider's answer (a number
// or "0x..." text); the rights default to local tasks allowed, group tasks not. "settings" are the
// application settings by their setting names and value names; the trace folder is the world's to
// set, not a caller's. "settingsReaders" is a mask of the roles (Admin 1, User 2, Auditor 4) that may
// read the application settings; without it everybody may.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "oxa/result.h"
#include "platform/include/localization/tr_message.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/app_info_world.h"
#include "platform/service/backup_store.h"
#include "platform/service/call_journal.h"
#include "platform/service/event_store.h"
#include "platform/service/task_world.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"

namespace mivo::standin {

// The central policy of the world.
struct WorldPolicy {
    std::int32_t type = 1;
    std::vector<std::string> locked{"UseTAV"};
    result_t answer = 0;
};

// The task-management rights of the world.
struct WorldRights {
    bool local = true;
    bool group = false;
    result_t answer = 0;
};

// Result codes of the application-settings handler.
constexpr result_t kSettingsInvalid = OXA_RESULT(0x2d280003u);
constexpr result_t kSettingsBlockedByPolicy = OXA_RESULT(0xad280003u);
constexpr result_t kTavNotAccepted = OXA_RESULT(0xad280009u);

class World {
public:
    // The event storage is kept in memory unless eventsFile names a file for it.
    World(std::string worldFile, std::string journalFile, std::string eventsFile = std::string());

    // Opens the event storage and reads the world file (none: the defaults). False with a reason
    // when either cannot be used.
    bool Load(std::string& error);
    // Back to the world file's state; the journal is emptied.
    void Reset();

    // Sets (role present) or clears (absent) the role override of one user id, or of everyone.
    void SetRole(std::optional<std::uint32_t> uid, std::optional<std::uint32_t> role);
    std::optional<std::uint32_t> RoleOverride(std::uint32_t uid) const;

    // The policy (none: no policy applies), the rights and the settings; the setters take the JSON
    // forms of the world file and give false with a reason for what they cannot use.
    std::optional<WorldPolicy> Policy() const;
    WorldRights Rights() const;
    vul::settings::AppSettings Settings() const;
    // The roles that may read the application settings; none: everybody may.
    std::optional<std::uint32_t> SettingsReaders() const;
    bool SetPolicy(const Json::Value& policy, std::string& error);
    bool SetRights(const Json::Value& rights, std::string& error);
    // Named settings are changed, the others kept.
    bool SetSettings(const Json::Value& settings, std::string& error);

    // A change of the application settings as the service answers it for a caller with the role:
    // refused without the administrator or user role (0x80000045), for another structure
    // (0x80000046), for unknown names or values (0x2d280003), for settings the policy locks
    // (0xad280003) and for cloud-network use without the statement accepted (0xad280009); else
    // every change is applied at once (0). Nothing is applied when anything is refused.
    result_t ChangeSettings(std::uint32_t role, const vul::settings::SettingsChangeList& changes,
                            const vul::SetAppSettingsOptions& options, oxa::types::vector_t<vul::TrMessage>& messages);

    // One decoded call: appended to the journal file (when given) and kept for the control channel
    // (see CallJournal; it does not take the world's lock).
    void Journal(const oxa::remoting::PeerCredentials& peer, const std::string& call, Json::Value args,
                 result_t result, Json::Value outs = Json::Value(Json::objectValue));
    Json::Value JournalEntries();
    void ClearJournal();
    // What the journal keeps now, and its bounds.
    Json::Value JournalStatus() const;

    Json::Value Describe() const;

    // The task manager's part ("taskManager" in the world file); it has a lock of its own.
    TaskWorld& Tasks() noexcept { return m_tasks; }
    const TaskWorld& Tasks() const noexcept { return m_tasks; }
    // The backup storage ("backup" in the world file); it has a lock of its own.
    BackupStore& Backup() noexcept { return m_backup; }
    // The application information ("appInfo" in the world file); it has a lock of its own.
    AppInfoWorld& AppInformation() noexcept { return m_appInfo; }
    // The stored events ("events" in the world file); it has a lock of its own.
    EventStore& Events() noexcept { return m_events; }

private:
    bool Apply(const Json::Value& world, std::string& error);

    const std::string m_worldFile;
    mutable std::mutex m_mutex;
    Json::Value m_initial;
    std::optional<std::uint32_t> m_role;
    std::map<std::uint32_t, std::uint32_t> m_roles;
    std::optional<WorldPolicy> m_policy;
    WorldRights m_rights;
    vul::settings::AppSettings m_settings;
    std::optional<std::uint32_t> m_settingsReaders;
    TaskWorld m_tasks;
    BackupStore m_backup;
    AppInfoWorld m_appInfo;
    mutable EventStore m_events;  // Describe reads it from a const world
    CallJournal m_journal;
};

// "0x" and eight hex digits.
std::string HexCode(std::uint32_t value);

// The JSON of the world's policy, rights and settings (as the world file and status show them).
Json::Value PolicyToJson(const std::optional<WorldPolicy>& policy);
Json::Value RightsToJson(const WorldRights& rights);
Json::Value SettingsToJson(const vul::settings::AppSettings& settings);

}  // namespace mivo::standin
