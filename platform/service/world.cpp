#include "platform/service/world.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <json/reader.h>
#include <json/writer.h>

namespace mivo::standin {

namespace {
constexpr std::size_t kJournalKept = 10000;
}

std::string HexCode(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08x", value);
    return text;
}

World::World(std::string worldFile, std::string journalFile)
    : m_worldFile(std::move(worldFile)), m_journalFile(std::move(journalFile)), m_initial(Json::objectValue) {}

bool World::Load(std::string& error) {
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
    m_initial = world;
    return true;
}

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
            if (key.empty() || *end != '\0' || uid > 0xFFFFFFFFul || !map[key].isUInt()) {
                error = "bad entry \"" + key + "\" in \"roles\"";
                return false;
            }
            roles[static_cast<std::uint32_t>(uid)] = map[key].asUInt();
        }
    }
    m_role = role;
    m_roles = std::move(roles);
    return true;
}

void World::Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string ignored;
    Apply(m_initial, ignored);
    m_journal.clear();
}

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

std::optional<std::uint32_t> World::RoleOverride(std::uint32_t uid) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_roles.find(uid);
    if (it != m_roles.end()) return it->second;
    return m_role;
}

void World::Journal(const oxa::remoting::PeerCredentials& peer, const std::string& call, const Json::Value& args,
                    result_t result, const Json::Value& outs) {
    Json::Value entry(Json::objectValue);
    entry["uid"] = static_cast<Json::UInt>(peer.uid);
    entry["pid"] = static_cast<Json::Int>(peer.pid);
    entry["call"] = call;
    entry["args"] = args;
    entry["result"] = HexCode(static_cast<std::uint32_t>(result));
    entry["outs"] = outs;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    std::lock_guard<std::mutex> lock(m_mutex);
    entry["seq"] = Json::UInt64(++m_sequence);
    m_journal.push_back(entry);
    if (m_journal.size() > kJournalKept) m_journal.pop_front();
    if (!m_journalFile.empty()) {
        std::ofstream out(m_journalFile, std::ios::app);
        if (out) out << Json::writeString(builder, entry) << '\n';
    }
}

Json::Value World::JournalEntries() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value entries(Json::arrayValue);
    for (const Json::Value& entry : m_journal) entries.append(entry);
    return entries;
}

void World::ClearJournal() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_journal.clear();
}

Json::Value World::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    if (m_role) out["role"] = *m_role;
    Json::Value roles(Json::objectValue);
    for (const auto& entry : m_roles) roles[std::to_string(entry.first)] = entry.second;
    out["roles"] = roles;
    return out;
}

}  // namespace mivo::standin
