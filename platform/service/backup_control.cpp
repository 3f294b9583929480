/*
 * Turns one JSON command of the control channel into calls on the world's backup storage and wraps
 * the outcome in a JSON reply. A command without the "backup-" prefix gives nothing, so the caller
 * can tell "not mine" from "refused". Input is checked here or by the store's parsers before the
 * storage changes, so a refused command leaves it as it was. Where events are due, the store
 * changes first and the ids it hands back are then published.
 */
#include "platform/service/backup_control.h"

#include <ctime>
#include <string>
#include <vector>

#include "platform/service/backup_services.h"
#include "platform/service/backup_store.h"
#include "platform/service/event_hub.h"
#include "platform/service/json_values.h"
#include "platform/service/world.h"

namespace mivo::standin {

std::optional<Json::Value> BackupControl(World& world, EventHub& hub, const std::string& cmd,
                                         const Json::Value& request) {
    if (cmd.rfind("backup-", 0) != 0) return std::nullopt;
    BackupStore& store = world.Backup();
    std::string error;
    if (cmd == "backup-set") {
        BackupState state;
        // A request without "backup" reads as null, which Parse turns into the defaults, so the
        // command then leaves an empty storage with default settings.
        if (!BackupStore::Parse(request["backup"], state, error)) return ControlReply(false, error);
        store.Replace(std::move(state));
        return ControlReply(true);
    }
    if (cmd == "backup-add") {
        // "copies": N stores each object N times, under the ids from its own on, each path ending
        // in its copy's id (a big storage without a big request).
        Json::Value objects = request["objects"];
        if (request.isMember("copies")) {
            const Json::Value& copies = request["copies"];
            if (!copies.isUInt() || copies.asUInt() == 0 || !objects.isArray())
                return ControlReply(false, "\"copies\" must be a positive count of objects");
            Json::Value copied(Json::arrayValue);
            for (const Json::Value& object : objects) {
                if (!object.isObject() || !object["id"].isUInt64() || !object.get("path", "").isString())
                    return ControlReply(false, "copied objects need an \"id\" and a \"path\"");
                for (Json::UInt64 i = 0; i < copies.asUInt(); ++i) {
                    Json::Value copy = object;
                    // With id 100, path "/a/f" and 3 copies this gives ids 100, 101, 102 and paths
                    // "/a/f100" to "/a/f102". Objects whose ids lie closer together than the count
                    // overlap, and the later copy replaces the earlier one under the same id.
                    copy["id"] = object["id"].asUInt64() + i;
                    copy["path"] = object.get("path", "").asString() + std::to_string(copy["id"].asUInt64());
                    copied.append(std::move(copy));
                }
            }
            objects = std::move(copied);
        }
        std::vector<std::uint64_t> added;
        if (!store.AddObjects(objects, added, error)) return ControlReply(false, error);
        if (!request.get("quiet", false).asBool())
            PublishBackupEvents(hub, vul::types::EventName::ObjectSavedToBackup, added);
        return ControlReply(true);
    }
    if (cmd == "backup-remove") {
        // As the service removes objects on its own (not asked by a client).
        std::vector<std::uint64_t> ids, removed;
        for (const Json::Value& id : request["ids"]) {
            if (!id.isUInt64()) return ControlReply(false, "\"ids\" must list object ids");
            ids.push_back(id.asUInt64());
        }
        // Ids that are not stored are passed over without a refusal; events go out just for the
        // ids in removed.
        store.Remove(ids, removed);
        PublishBackupEvents(hub, vul::types::EventName::ObjectRemovedFromBackup, removed);
        return ControlReply(true);
    }
    if (cmd == "backup-sweep") {
        // A given "now" moves the clock for this sweep alone, so expiry can be reached without
        // waiting days.
        const Json::Value now = request.get("now", Json::Int64(std::time(nullptr)));
        if (!now.isInt64()) return ControlReply(false, "\"now\" must be seconds since 1970");
        std::vector<std::uint64_t> soon, removed;
        store.Sweep(now.asInt64(), soon, removed);
        PublishBackupEvents(hub, vul::types::EventName::BackupObjectRemovedSoon, soon);
        PublishBackupEvents(hub, vul::types::EventName::ObjectRemovedFromBackup, removed);
        return ControlReply(true);
    }
    if (cmd == "backup-hold") {
        const Json::Value count = request.get("queries", 1);
        // Zero is accepted and cancels holds not yet used up; queries already waiting go on until
        // a release or their time limit.
        if (!count.isInt() || count.asInt() < 0) return ControlReply(false, "\"queries\" must be a count");
        store.HoldQueries(count.asInt());
        return ControlReply(true);
    }
    if (cmd == "backup-release") {
        store.ReleaseQueries();
        return ControlReply(true);
    }
    if (cmd == "backup-settings") {
        if (!store.SetSettings(request["settings"], error)) return ControlReply(false, error);
        return ControlReply(true);
    }
    if (cmd == "backup-status") {
        Json::Value reply = ControlReply(true);
        reply["backup"] = store.Describe();
        reply["heldQueries"] = store.HeldQueries();
        return reply;
    }
    return ControlReply(false, "unknown command \"" + cmd + "\"");
}

}  // namespace mivo::standin
