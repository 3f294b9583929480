#include "platform/service/backup_control.h"

#include <string>
#include <vector>

#include "platform/service/backup_services.h"
#include "platform/service/backup_store.h"
#include "platform/service/event_hub.h"

namespace mivo::standin {

namespace {

Json::Value Answer(bool ok, const std::string& error = std::string()) {
    Json::Value reply(Json::objectValue);
    reply["ok"] = ok;
    if (!ok) reply["error"] = error;
    return reply;
}

}  // namespace

bool IsBackupCommand(const Json::Value& request) { return request.get("cmd", "").asString().rfind("backup-", 0) == 0; }

Json::Value BackupControl(BackupStore& store, EventHub& hub, const Json::Value& request) {
    const std::string cmd = request.get("cmd", "").asString();
    std::string error;
    if (cmd == "backup-set") {
        BackupState state;
        if (!BackupStore::Parse(request["backup"], state, error)) return Answer(false, error);
        store.Replace(std::move(state));
        return Answer(true);
    }
    if (cmd == "backup-add") {
        std::vector<std::uint64_t> added;
        if (!store.AddObjects(request["objects"], added, error)) return Answer(false, error);
        if (!request.get("quiet", false).asBool())
            PublishBackupEvents(hub, vul::types::EventName::ObjectSavedToBackup, added);
        return Answer(true);
    }
    if (cmd == "backup-settings") {
        if (!store.SetSettings(request["settings"], error)) return Answer(false, error);
        return Answer(true);
    }
    if (cmd == "backup-status") {
        Json::Value reply = Answer(true);
        reply["backup"] = store.Describe();
        return reply;
    }
    return Answer(false, "unknown command \"" + cmd + "\"");
}

}  // namespace mivo::standin
