#include "platform/service/task_control.h"

#include "platform/service/app_info_services.h"
#include "platform/service/event_hub.h"
#include "platform/service/json_values.h"
#include "platform/service/session_task_manager.h"
#include "platform/service/world.h"

namespace mivo::standin {

namespace {

Json::Value Announce(EventHub& hub, const TaskChange& change) {
    Json::Value reply = ControlReply(true);
    reply["delivered"] = static_cast<Json::UInt64>(hub.Emit(TaskEvent(change)));
    return reply;
}

}  // namespace

std::optional<Json::Value> TaskControl(World& world, EventHub& hub, const std::string& cmd, const Json::Value& request) {
    std::string error;
    if (cmd == "set-tasks") {
        const bool done = world.Tasks().Merge(request["taskManager"], error);
        return ControlReply(done, error);
    }
    if (cmd == "set-task") {
        const bool done = world.Tasks().SetTask(request["task"], error);
        return ControlReply(done, error);
    }
    if (cmd == "set-task-state") {
        if (!request["id"].isUInt64() || !request["state"].isUInt()) return ControlReply(false, "\"id\" and \"state\" must be numbers");
        TaskChange change;
        if (!world.Tasks().SetState(request["id"].asUInt64(), request["state"].asUInt(), change, error))
            return ControlReply(false, error);
        // The channel plays the task's engine: a run taken from started to stopped ran to its end.
        const bool runEnded =
            change.previousState == vul::core::TaskStateStarted && change.task.state == vul::core::TaskStateStopped;
        world.AppInformation().FollowTask(change.task, runEnded);
        if (!request.get("event", true).asBool()) return ControlReply(true);
        Json::Value reply = Announce(hub, change);
        // An update that ran to its end has applied the databases.
        if (runEnded && change.task.taskType == u"Update") AnnounceBasesApplied(hub);
        return reply;
    }
    if (cmd == "emit-task-event") {
        if (!request["id"].isUInt64()) return ControlReply(false, "\"id\" must be a number");
        using Type = vul::types::EventName;
        const Json::Value type = request.get("type", Type::TaskStateChanged);
        if (!type.isUInt() || (type.asUInt() != Type::TaskStateChanged && type.asUInt() != Type::TaskCreated &&
                               type.asUInt() != Type::TaskDeleted))
            return ControlReply(false, "\"type\" must be 1, 4 or 5");
        TaskChange change;
        change.eventType = type.asUInt();
        if (!world.Tasks().Find(request["id"].asUInt64(), change.task)) return ControlReply(false, "no task with that id");
        change.previousState = change.task.state;
        return Announce(hub, change);
    }
    return std::nullopt;
}

}  // namespace mivo::standin
