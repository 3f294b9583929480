/*
 * Keeps the application information that is reported to clients, together with the result code the
 * reading call should return. JSON from outside is parsed into a copy and stored only when all of
 * it is valid, either on top of fresh defaults or on top of the current record. Task changes
 * update the same record as they happen. One mutex guards the record and the code, so readers
 * never see half of a change.
 */
#include "platform/service/app_info_world.h"
#include "platform/service/json_values.h"

#include <cstdlib>
#include <ctime>

#include "platform/service/world.h"

namespace mivo::standin {

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicks1601To1970 = 116444736000000000LL;

}  // namespace

// A fresh record looks healthy: file protection on, databases released an hour ago and updated
// just now. The scan time is in seconds since 1970, while the release and update times are ticks
// since 1601.
vul::AppInfo AppInfoWorld::Defaults() {
    vul::AppInfo info;
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    info.components[vul::AppInfo::FileThreatProtection] = {true, 1};
    info.basesInfo.state = 1;
    info.basesInfo.releaseDate = (now - 3600) * kTicksPerSecond + kTicks1601To1970;
    info.lastUpdateTime = now * kTicksPerSecond + kTicks1601To1970;
    info.lastMyCompScanTime = now;
    return info;
}

AppInfoWorld::AppInfoWorld() : m_info(Defaults()) {}

// Writes each member as it goes, so after a failure info and answer may be partly changed; callers
// must pass copies and drop them on false. A null value is valid and changes nothing.
bool AppInfoWorld::Parse(const Json::Value& value, vul::AppInfo& info, result_t& answer, std::string& error) {
    if (value.isNull()) return true;
    if (!value.isObject()) {
        error = "\"appInfo\" must be an object";
        return false;
    }
    // JsonCpp returns the names sorted, so "components" is handled before "oasEnabled", and the
    // latter wins for file protection when both are given.
    for (const std::string& name : value.getMemberNames()) {
        const Json::Value& member = value[name];
        bool good = true;
        if (name == "oasEnabled" || name == "rollbackAvailable") {
            good = member.isBool();
            if (good)
                (name == "oasEnabled" ? info.components[vul::AppInfo::FileThreatProtection].enabled
                                      : info.isRollbackAvailable) = member.asBool();
        } else if (name == "lastMyCompScanTime") {
            good = ParseTime(member, TimeBase::Seconds1970, info.lastMyCompScanTime);
        } else if (name == "lastUpdateTime" || name == "basesReleaseDate") {
            good = ParseTime(member, TimeBase::Ticks1601,
                             name == "lastUpdateTime" ? info.lastUpdateTime : info.basesInfo.releaseDate);
        } else if (name == "basesState") {
            good = member.isUInt();
            if (good) info.basesInfo.state = member.asUInt();
        } else if (name == "updateInstallState") {
            good = member.isInt();
            if (good) info.updateInstallState = member.asInt();
        } else if (name == "components") {
            // The size limit keeps the index below inside the component array. A shorter list is
            // allowed and leaves the remaining components as they were.
            good = member.isArray() && member.size() <= vul::AppInfo::ComponentCount;
            for (Json::ArrayIndex i = 0; good && i < member.size(); ++i) {
                const Json::Value& component = member[i];
                // Missing members get defaults instead of keeping their old values: an empty
                // object {} switches the component off and sets its availability to 0.
                good = component.isObject() && component.get("enabled", false).isBool() &&
                       component.get("availability", 0).isUInt();
                if (good) {
                    info.components[i].enabled = component.get("enabled", false).asBool();
                    info.components[i].availability = component.get("availability", 0).asUInt();
                }
            }
        } else if (name == "answer") {
            good = ParseResultCode(member, answer);
        } else {
            error = "unknown application-information part \"" + name + "\"";
            return false;
        }
        if (!good) {
            error = "bad application-information part \"" + name + "\"";
            return false;
        }
    }
    return true;
}

void AppInfoWorld::FollowTask(const vul::core::TaskInfo& task, bool runEnded) {
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::lock_guard<std::mutex> lock(m_mutex);
    if (task.taskType == u"OAS") {
        const std::uint32_t state = task.state;
        // Starting, started and resuming count as protection being on; any other state of the
        // task, such as paused or stopped, turns it off.
        m_info.components[vul::AppInfo::FileThreatProtection].enabled = state == vul::core::TaskStateStarting ||
                                                                        state == vul::core::TaskStateStarted ||
                                                                        state == vul::core::TaskStateResuming;
    }
    // The state above is followed on each call, but the times and the rollback flag change only
    // once a run has ended.
    if (!runEnded) return;
    if (task.taskName == u"Scan_My_Computer") m_info.lastMyCompScanTime = now;
    if (task.taskType == u"Update") {
        m_info.basesInfo.state = 1;
        // The release date is set to the moment of the update, and the update time copies it, so
        // the two are equal after an update run.
        m_info.basesInfo.releaseDate = now * kTicksPerSecond + kTicks1601To1970;
        m_info.lastUpdateTime = m_info.basesInfo.releaseDate;
        // The databases before it are kept: the update can be rolled back.
        m_info.isRollbackAvailable = true;
    }
    // A rollback brings back the databases before the last update, once.
    if (task.taskType == u"Rollback") m_info.isRollbackAvailable = false;
}

bool AppInfoWorld::Apply(const Json::Value& value, std::string& error) {
    // Starting from the defaults means that parts left out of the value go back to them, and the
    // answer goes back to 0. Only locals are touched until the lock is taken.
    vul::AppInfo info = Defaults();
    result_t answer = 0;
    if (!Parse(value, info, answer, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_info = info;
    m_answer = answer;
    return true;
}

bool AppInfoWorld::Merge(const Json::Value& value, std::string& error) {
    // Held from the copy to the store, unlike in Apply: a task change arriving in between would
    // otherwise be overwritten by the older copy.
    std::lock_guard<std::mutex> lock(m_mutex);
    vul::AppInfo info = m_info;
    result_t answer = m_answer;
    if (!Parse(value, info, answer, error)) return false;
    m_info = info;
    m_answer = answer;
    return true;
}

result_t AppInfoWorld::Read(vul::AppInfo& info) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // With a failure code set, the caller's record is left untouched.
    if (OXA_SUCCEEDED(m_answer)) info = m_info;
    return m_answer;
}

// Uses the member names that Parse accepts, so a part added to one has to be added to the other.
Json::Value AppInfoWorld::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    out["oasEnabled"] = m_info.isOASEnabled();
    out["lastMyCompScanTime"] = static_cast<Json::Int64>(m_info.lastMyCompScanTime);
    out["lastUpdateTime"] = static_cast<Json::Int64>(m_info.lastUpdateTime);
    out["basesState"] = m_info.basesInfo.state;
    out["basesReleaseDate"] = static_cast<Json::Int64>(m_info.basesInfo.releaseDate);
    out["updateInstallState"] = m_info.updateInstallState;
    out["rollbackAvailable"] = m_info.isRollbackAvailable;
    Json::Value components(Json::arrayValue);
    for (const vul::AppInfo::ComponentStatus& component : m_info.components) {
        Json::Value entry(Json::objectValue);
        entry["enabled"] = component.enabled;
        entry["availability"] = component.availability;
        components.append(entry);
    }
    out["components"] = components;
    out["answer"] = HexCode(static_cast<std::uint32_t>(m_answer));
    return out;
}

}  // namespace mivo::standin
