// The control commands of the task manager's world:
//   {"cmd":"set-tasks","taskManager":{...}}   the parts given (tasks, statistics, odsCounters,
//                                              rights, answers) replace the world's; answers merge,
//                                              null removes one
//   {"cmd":"set-task","task":{...}}            adds or replaces one task (by id)
//   {"cmd":"set-task-state","id":2,"state":1}  sets the state and announces it (TaskStateChanged)
//                                              unless "event" is false; from started to stopped
//                                              the run ended by itself (AppInfoWorld::FollowTask)
//   {"cmd":"emit-task-event","id":2,"type":1}  announces the task as it is (type 1 TaskStateChanged,
//                                              4 TaskCreated, 5 TaskDeleted)
//   {"cmd":"add-task","task":{...},"start":true,"uid":1000}
//                                              adds a task (a custom scan, say, that another program
//                                              made) and announces it (TaskCreated); with start it
//                                              runs at once as the user uid's
// The commands that announce answer once the service's task thread has done so.
#pragma once

#include <optional>
#include <string>

#include <json/value.h>

namespace mivo::standin {

class EventHub;
class World;

// The answer of a task-manager command; nothing when cmd is not one.
std::optional<Json::Value> TaskControl(World& world, EventHub& hub, const std::string& cmd, const Json::Value& request);

}  // namespace mivo::standin
