/*
 * Carries out the control commands that change or announce tasks in the task world. A command
 * checks its JSON arguments and hands them to the task world, which gives a reason when it
 * refuses. Commands that announce something then block until the task thread has published it, so
 * they need a running TaskRunner to succeed.
 */
#include "platform/service/task_control.h"

#include <chrono>

#include "platform/service/app_info_services.h"
#include "platform/service/event_hub.h"
#include "platform/service/json_values.h"
#include "platform/service/session_task_manager.h"
#include "platform/service/world.h"

namespace mivo::standin {

namespace {

// How long a control command waits for its announcement.
constexpr std::chrono::milliseconds kAnnounceMs(5000);

// The reply once the service's task thread has announced what the command queued.
Json::Value Announced(World& world) {
    // Running out of time does not take the change back: it stays in the world and may still be
    // announced later.
    if (!world.Tasks().WaitPublished(kAnnounceMs)) return ControlReply(false, "the change was not announced in time");
    return ControlReply(true);
}

}  // namespace

std::optional<Json::Value> TaskControl(World& world, EventHub&, const std::string& cmd, const Json::Value& request) {
    std::string error;
    if (cmd == "set-tasks") {
        const bool done = world.Tasks().Merge(request["taskManager"], error);
        return ControlReply(done, error);
    }
    if (cmd == "set-task") {
        const bool done = world.Tasks().SetTask(request["task"], error);
        return ControlReply(done, error);
    }
    if (cmd == "add-task") {
        // Without a "uid" the task belongs to user 0; without "start" it is added but not run.
        const Json::Value uid = request.get("uid", 0);
        if (!uid.isUInt()) return ControlReply(false, "\"uid\" must be a user id");
        if (!world.Tasks().AddTask(request["task"], request.get("start", false).asBool(), uid.asUInt(), error))
            return ControlReply(false, error);
        return Announced(world);
    }
    if (cmd == "set-task-state") {
        if (!request["id"].isUInt64() || !request["state"].isUInt()) return ControlReply(false, "\"id\" and \"state\" must be numbers");
        if (!world.Tasks().SetState(request["id"].asUInt64(), request["state"].asUInt(),
                                    request.get("event", true).asBool(), error))
            return ControlReply(false, error);
        // The wait works with "event" set to false too, since the task thread also counts changes
        // that send no event.
        return Announced(world);
    }
    if (cmd == "emit-task-event") {
        if (!request["id"].isUInt64()) return ControlReply(false, "\"id\" must be a number");
        using Type = vul::types::EventName;
        // The type defaults to TaskStateChanged, and the check lets through only the three types
        // that need no progress value.
        const Json::Value type = request.get("type", Type::TaskStateChanged);
        if (!type.isUInt() || (type.asUInt() != Type::TaskStateChanged && type.asUInt() != Type::TaskCreated &&
                               type.asUInt() != Type::TaskDeleted))
            return ControlReply(false, "\"type\" must be 1, 4 or 5");
        if (!world.Tasks().Announce(request["id"].asUInt64(), type.asUInt(), error)) return ControlReply(false, error);
        return Announced(world);
    }
    // Tells StandinService::Control that the command is not one of these, so it goes on looking.
    return std::nullopt;
}

}  // namespace mivo::standin
