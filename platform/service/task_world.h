// The task manager's part of the stand-in service's world: the tasks with their states, schedules
// and per-task rights, the statistics kept per task name, the counters of all on-demand scans, who
// may do what, and scripted answers. The service enforces the rights itself; what the GUI disables
// is no boundary. JSON form (in the world file under "taskManager", and in the control commands):
//   {"tasks": [{"id": 2, "name": "Scan_My_Computer", "type": "ODS", "state": 6, "temporary": false,
//               "owner": 1000, "fcTaskName": "", "lastStartTime": 0, "schedule": {"type": 1},
//               "canBeStarted": true, "canBeStopped": true, "visibleTo": 7}],
//    "statistics": [{"id": 30, "name": "Custom_1", "type": "ODS", "time": 133000000000000000,
//                    "temporary": true, "counters": [10, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0], "visibleTo": 7}],
//    "odsCounters": [...11 numbers], "runSeconds": 5,
//    "rights": {"start": 3, "stop": 3, "pause": 3, "resume": 3, "delete": 3},
//    "answers": {"GetTaskList": "0x8000004b"}}
// Rights and "visibleTo" are masks of product roles (Admin 1, User 2, Auditor 4). "canBeStarted" and
// "canBeStopped" are the policy provider's per-task answers; the service also applies them to the
// commands of tasks other than scans and updates. Scans and updates take the task-management rights
// (local or group) for everyone but an administrator, and only the owner or an administrator may
// stop, pause, resume or delete a temporary task of another user.
// Statistics are seen (listed, read, deleted) by whoever sees their task, the task of the same name:
// a role must not learn from the statistics what a hidden task did. Statistics whose task is gone
// keep the visibility the task had when it was deleted; their own "visibleTo" (default every role)
// applies only while no task of their name exists.
// A scan, an update or a rollback that a command starts runs: the service's own thread (TaskRunner)
// advances it over "runSeconds" (default 5; 0: it never ends by itself), announcing its progress,
// and then stops it with statistics of its "runResult" counters (each task may give its own) kept
// under its name; a temporary task is deleted then, its statistics kept, owned by the user who
// started it: only that user may delete them. A component that monitors (any other type) stays
// started until it is stopped, without progress or statistics of a run. Every change is queued, in
// the order it was made, for that thread to announce after the change can be read.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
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
    std::optional<vul::ScanStatistic> runResult;  // what a run finds; none: the world's default
};

// Statistics kept under a task name, with the visibility they keep once their task is gone.
struct WorldStatistic {
    vul::OxsStatistic statistic;
    std::uint32_t visibleTo = 0xFFFFFFFFu;
    std::optional<std::uint32_t> owner;  // the user whose temporary scan left them
};

enum class TaskCommand { Start, Stop, Pause, Resume, Delete };

// A change that the service announces as an event.
struct TaskChange {
    // or TaskCreated, TaskDeleted, UpdateProgressChanged, ODSProgressChanged
    std::uint32_t eventType = vul::types::EventName::TaskStateChanged;
    vul::core::TaskInfo task;
    std::uint32_t previousState = 7;
    std::uint32_t progress = 0;  // of the progress events
    bool runEnded = false;       // the task ran to its end (AppInfoWorld::FollowTask)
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
    // Sets one task's state (ending its run); the change is queued for its event unless announce is
    // false. From started to stopped the run ended by itself.
    bool SetState(std::uint64_t id, std::uint32_t state, bool announce, std::string& error);
    // Adds a task that is not there yet and announces it (TaskCreated); with start it starts
    // running at once, for the user uid.
    bool AddTask(const Json::Value& task, bool start, std::uint32_t uid, std::string& error);
    // Queues an event of the task as it is (TaskStateChanged, TaskCreated or TaskDeleted).
    bool Announce(std::uint64_t id, std::uint32_t eventType, std::string& error);
    // The event record of a task by id.
    bool Find(std::uint64_t id, vul::core::TaskInfo& task) const;

    // The scripted answer of an operation, when one is set.
    std::optional<result_t> Answer(const std::string& operation) const;

    // The service's operations, for a caller of the role and user id.
    result_t List(std::uint32_t role, oxa::types::vector_t<vul::core::TaskInfo>& tasks) const;
    result_t Schedule(std::uint32_t role, const oxa::types::string16_t& name, vul::core::TaskScheduleInfo& schedule) const;
    // The command on the task named by id text or name; rights are those the policy provider reports.
    // The change is queued for its event.
    result_t Command(std::uint32_t role, std::uint32_t uid, bool allowLocal, bool allowGroup, TaskCommand command,
                     const oxa::types::string16_t& key);
    result_t Statistic(std::uint32_t role, const oxa::types::string16_t& name, vul::OxsStatistic& statistic) const;
    result_t Statistics(std::uint32_t role, std::vector<vul::OxsStatistic>& statistics) const;
    result_t OdsCounters(std::uint32_t role, vul::ScanStatistic& counters) const;
    // Statistics that a temporary scan left go only at the request of the user who started it.
    result_t DeleteStatistic(std::uint32_t role, std::uint32_t uid, const oxa::types::string16_t& name);
    // The per-task policy answers; 0x8000004c for a task the caller cannot see.
    result_t Right(std::uint32_t role, const oxa::types::string16_t& name, bool start, bool& allowed) const;

    Json::Value Describe() const;

    // The running tasks at the time now (steady clock): progress in whole steps, and the end of a
    // run, all queued.
    void Advance(std::chrono::steady_clock::time_point now);
    // The queued changes, oldest first, emptying the queue; Published(n) once n of them are
    // announced. WaitPublished waits (at most timeout) until all queued before it are.
    void TakeChanges(std::vector<TaskChange>& changes);
    void Published(std::size_t count);
    bool WaitPublished(std::chrono::milliseconds timeout);
    // Called (under the world's lock) whenever a change is queued.
    void SetWake(std::function<void()> wake);

private:
    // A run: the time it has run so far, and since when it runs (none while paused).
    struct Run {
        std::chrono::steady_clock::duration done{};
        std::optional<std::chrono::steady_clock::time_point> since;
        std::uint32_t progress = 0;
        std::uint32_t uid = 0;
    };
    struct State {
        std::vector<WorldTask> tasks;
        std::vector<WorldStatistic> statistics;
        vul::ScanStatistic odsCounters;
        std::map<std::string, std::uint32_t> rights{{"start", 3}, {"stop", 3}, {"pause", 3}, {"resume", 3},
                                                    {"delete", 3}};
        std::map<std::string, result_t> answers;
        std::uint32_t runSeconds = 5;
        vul::ScanStatistic runResult{1250};  // objects scanned, nothing found
        std::map<std::uint64_t, Run> runs;
    };
    void Queue(TaskChange change);
    void Queue(std::uint32_t eventType, const vul::core::TaskInfo& task, std::uint32_t previousState);
    void BeginRun(const WorldTask& task, std::chrono::steady_clock::time_point now, std::uint32_t uid);
    void EndRun(WorldTask& task);
    static bool Parse(const Json::Value& value, State& state, bool merge, std::string& error);
    const WorldTask* FindVisible(std::uint32_t role, const oxa::types::string16_t& key, bool byIdText) const;
    bool StatisticVisible(std::uint32_t role, const WorldStatistic& kept) const;

    mutable std::mutex m_mutex;
    State m_state;
    std::deque<TaskChange> m_queue;
    std::uint64_t m_queued = 0, m_published = 0;
    std::condition_variable m_publishedChanged;
    std::function<void()> m_wake;
};

// Whether a role (product role bits) sees a task with the visibility mask.
inline bool RoleMatches(std::uint32_t role, std::uint32_t mask) { return (role & mask) != 0; }

}  // namespace mivo::standin
