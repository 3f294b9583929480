#include "platform/service/backup_control.h"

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
        if (!BackupStore::Parse(request["backup"], state, error)) return ControlReply(false, error);
        store.Replace(std::move(state));
        return ControlReply(true);
    }
    if (cmd == "backup-add") {
        std::vector<std::uint64_t> added;
        if (!store.AddObjects(request["objects"], added, error)) return ControlReply(false, error);
        if (!request.get("quiet", false).asBool())
            PublishBackupEvents(hub, vul::types::EventName::ObjectSavedToBackup, added);
        return ControlReply(true);
    }
    if (cmd == "backup-settings") {
        if (!store.SetSettings(request["settings"], error)) return ControlReply(false, error);
        return ControlReply(true);
    }
    if (cmd == "backup-status") {
        Json::Value reply = ControlReply(true);
        reply["backup"] = store.Describe();
        return reply;
    }
    return ControlReply(false, "unknown command \"" + cmd + "\"");
}

}  // namespace mivo::standin
