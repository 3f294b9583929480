// The task manager's part of the stand-in service's world: the tasks with their states, schedules
// and per-task rights, the statistics kept per task name, the counters of all on-demand scans, who
// may do what, and scripted answers. The service enforces the rights itself; what the GUI disables
// is no boundary. JSON form (in the world file under "taskManager", and in the control commands):
//   {"tasks": [{"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "temporary": false,
//               "owner": 1000, "fcTaskName": "", "lastStartTime": 0, "schedule": {"type": 1},
//               "canBeStarted": true, "canBeStopped": true, "visibleTo": 7}],
//    "statistics": [{"id": 30, "name": "Custom_1", "type": "ODS", "time": 133000000000000000,
//                    "temporary": true, "counters": [10, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0], "visibleTo": 7}],
//    "odsCounters": [...11 numbers],
//    "rights": {"start": 3, "stop": 3, "pause": 3, "resume": 3, "delete": 3},
//    "answers": {"GetTaskList": "0x8000004b"}}
// Rights and "visibleTo" are masks of product roles (Admin 1, User 2, Auditor 4). "canBeStarted" and
// "canBeStopped" are the policy provider's per-task answers; the service also applies them to the
// commands of tasks other than scans and updates. Scans and updates take the task-management rights
// (local or group) for everyone but an administrator, and only the owner or an administrator may
// stop or pause a temporary task of another user.
// Statistics are seen (listed, read, deleted) by whoever sees their task, the task of the same name:
// a role must not learn from the statistics what a hidden task did. Statistics whose task is gone
// keep the visibility the task had when it was deleted; their own "visibleTo" (default every role)
// applies only while no task of their name exists.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "oxa/result.h"
#include "vul_utils/event_names.h"
#include "oxa/vector.h"

namespace mivo::standin {

// One task of the world with what only the service knows about it.
struct WorldTask {
    vul::core::TaskInfo info;
    std::optional<vul::core::TaskScheduleInfo> schedule;
    bool canBeStarted = true;
    bool canBeStopped = true;
    std::uint32_t visibleTo = 0xFFFFFFFFu;
};

// Statistics kept under a task name, with the visibility they keep once their task is gone.
struct WorldStatistic {
    vul::OxsStatistic statistic;
    std::uint32_t visibleTo = 0xFFFFFFFFu;
};

enum class TaskCommand { Start, Stop, Pause, Resume, Delete };

// A state change that the service announces as an event.
struct TaskChange {
    std::uint32_t eventType = vul::types::EventName::TaskStateChanged;  // or TaskCreated, TaskDeleted
    vul::core::TaskInfo task;
    std::uint32_t previousState = 7;
};

class TaskWorld {
public:
    // Replaces everything with the JSON form (null: the defaults, no tasks). False with a reason;
    // nothing changes then.
    bool Apply(const Json::Value& value, std::string& error);
    // Changes the parts present in the JSON form, keeps the others.
    bool Merge(const Json::Value& value, std::string& error);
    // Adds or replaces one task (by id).
    bool SetTask(const Json::Value& task, std::string& error);
    // Sets one task's state; the change is handed out for its event.
    bool SetState(std::uint64_t id, std::uint32_t state, TaskChange& change, std::string& error);
    // The event record of a task by id.
    bool Find(std::uint64_t id, vul::core::TaskInfo& task) const;

    // The scripted answer of an operation, when one is set.
    std::optional<result_t> Answer(const std::string& operation) const;

    // The service's operations, for a caller of the role and user id.
    result_t List(std::uint32_t role, oxa::types::vector_t<vul::core::TaskInfo>& tasks) const;
    result_t Schedule(std::uint32_t role, const oxa::types::string16_t& name, vul::core::TaskScheduleInfo& schedule) const;
    // The command on the task named by id text or name; rights are those the policy provider reports.
    result_t Command(std::uint32_t role, std::uint32_t uid, bool allowLocal, bool allowGroup, TaskCommand command,
                     const oxa::types::string16_t& key, TaskChange& change);
    result_t Statistic(std::uint32_t role, const oxa::types::string16_t& name, vul::OxsStatistic& statistic) const;
    result_t Statistics(std::uint32_t role, std::vector<vul::OxsStatistic>& statistics) const;
    result_t OdsCounters(std::uint32_t role, vul::ScanStatistic& counters) const;
    result_t DeleteStatistic(std::uint32_t role, const oxa::types::string16_t& name);
    // The per-task policy answers; 0x8000004c for a task the caller cannot see.
    result_t Right(std::uint32_t role, const oxa::types::string16_t& name, bool start, bool& allowed) const;

    Json::Value Describe() const;

private:
    struct State {
        std::vector<WorldTask> tasks;
        std::vector<WorldStatistic> statistics;
        vul::ScanStatistic odsCounters;
        std::map<std::string, std::uint32_t> rights{{"start", 3}, {"stop", 3}, {"pause", 3}, {"resume", 3},
                                                    {"delete", 3}};
        std::map<std::string, result_t> answers;
    };
    static bool Parse(const Json::Value& value, State& state, bool merge, std::string& error);
    const WorldTask* FindVisible(std::uint32_t role, const oxa::types::string16_t& key, bool byIdText) const;
    bool StatisticVisible(std::uint32_t role, const WorldStatistic& kept) const;

    mutable std::mutex m_mutex;
    State m_state;
};

// Whether a role (product role bits) sees a task with the visibility mask.
inline bool RoleMatches(std::uint32_t role, std::uint32_t mask) { return (role & mask) != 0; }

}  // namespace mivo::standin
