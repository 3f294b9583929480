// The one world state the stand-in service serves to every connection, and its journal of decoded
// calls. The world file (JSON) gives the starting state; reset goes back to it.
//   {"role": 6, "roles": {"1000": 4}}
// "role" overrides the group rule for every user, "roles" for single user ids; without either the
// role comes from the product's group rule for the peer's user id.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <json/value.h>

#include "oxa/result.h"
#include "platform/remoting/unix_socket.h"

namespace mivo::standin {

class World {
public:
    World(std::string worldFile, std::string journalFile);

    // Reads the world file (none: the defaults). False with a reason when it cannot be used.
    bool Load(std::string& error);
    // Back to the world file's state; the journal is emptied.
    void Reset();

    // Sets (role present) or clears (absent) the role override of one user id, or of everyone.
    void SetRole(std::optional<std::uint32_t> uid, std::optional<std::uint32_t> role);
    std::optional<std::uint32_t> RoleOverride(std::uint32_t uid) const;

    // One decoded call: appended to the journal file (when given) and kept for the control channel.
    void Journal(const oxa::remoting::PeerCredentials& peer, const std::string& call, const Json::Value& args,
                 result_t result, const Json::Value& outs = Json::Value(Json::objectValue));
    Json::Value JournalEntries() const;
    void ClearJournal();

    Json::Value Describe() const;

private:
    bool Apply(const Json::Value& world, std::string& error);

    const std::string m_worldFile;
    const std::string m_journalFile;
    mutable std::mutex m_mutex;
    Json::Value m_initial;
    std::optional<std::uint32_t> m_role;
    std::map<std::uint32_t, std::uint32_t> m_roles;
    std::deque<Json::Value> m_journal;
    std::uint64_t m_sequence = 0;
};

// "0x" and eight hex digits.
std::string HexCode(std::uint32_t value);

}  // namespace mivo::standin
