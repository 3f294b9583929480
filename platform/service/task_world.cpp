/*
 * Keeps a simulated task manager: its tasks, their running work, the statistics they leave, the
 * command rights and the preset answers, in one State guarded by m_mutex. JSON fills that state
 * through Parse, and Describe writes it out again. A command changes a task and queues a
 * TaskChange under the same lock, so the queue keeps the order of the changes. Advance moves the
 * runs along with the clock and hands the finished ones to EndRun. A consumer takes the queue with
 * TakeChanges, delivers it and reports the count to Published, which releases the callers of
 * WaitPublished.
 */
#include "platform/service/task_world.h"
#include "platform/service/json_values.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/service/event_json.h"
#include "platform/service/user_role_rule.h"
#include "platform/service/world.h"
#include "vul_utils/shared_names.h"

namespace mivo::standin {

namespace {

using oxa::types::string16_t;

// Sizes the JSON list and the pointer table in ParseCounters. The error texts there spell the
// number out, so they have to change together with it.
constexpr std::uint32_t kCounterCount = 11;

// Leaves out untouched when it fails. A missing member reads as null from a const Json::Value, so
// absent, negative and non-numeric values are all refused here alike.
bool ParseUInt64(const Json::Value& value, std::uint64_t& out) {
    if (!value.isUInt64()) return false;
    out = value.asUInt64();
    return true;
}

// The counters travel as a bare list, so position alone tells which number is which. A bad element
// stops the loop with the earlier fields already written, so a caller must drop the counters on
// failure.
bool ParseCounters(const Json::Value& value, vul::ScanStatistic& counters, std::string& error) {
    if (!value.isArray() || value.size() != kCounterCount) {
        error = "counters must be a list of 11 unsigned numbers";
        return false;
    }
    // This order is the wire format and has to match the list in CountersToJson; swapping two
    // entries in one place would exchange their counts without any error.
    std::uint64_t* fields[kCounterCount] = {
        &counters.scannedObjects, &counters.threatsFound,   &counters.infectedObjects, &counters.suspiciousObjects,
        &counters.curedObjects,   &counters.backedUpObjects, &counters.deletedObjects, &counters.notCuredObjects,
        &counters.scanErrors,     &counters.passwordProtectedObjects, &counters.skippedObjects};
    for (Json::ArrayIndex i = 0; i < kCounterCount; ++i) {
        if (!ParseUInt64(value[i], *fields[i])) {
            error = "counters must be a list of 11 unsigned numbers";
            return false;
        }
    }
    return true;
}

// Writes the counters in the positions ParseCounters reads them from, so that a described list can
// be parsed back.
Json::Value CountersToJson(const vul::ScanStatistic& c) {
    Json::Value out(Json::arrayValue);
    for (std::uint64_t v : {c.scannedObjects, c.threatsFound, c.infectedObjects, c.suspiciousObjects, c.curedObjects,
                            c.backedUpObjects, c.deletedObjects, c.notCuredObjects, c.scanErrors,
                            c.passwordProtectedObjects, c.skippedObjects})
        out.append(static_cast<Json::UInt64>(v));
    return out;
}

// Fills the task field by field and stops at the first problem, leaving it half filled; the
// callers pass a fresh WorldTask and drop it on failure. Uniqueness of id and name is not checked
// here, since that needs the other tasks.
bool ParseTask(const Json::Value& value, WorldTask& task, std::string& error) {
    // This has to come first: looking up a member by name is only valid on an object or null.
    if (!value.isObject()) {
        error = "a task must be an object";
        return false;
    }
    // Zero is refused because IdOfKey returns 0 for a key that is no number, and FindVisible then
    // matches by name instead.
    if (!ParseUInt64(value["id"], task.info.taskId) || task.info.taskId == 0) {
        error = "a task needs an \"id\" above 0";
        return false;
    }
    if (!value["name"].isString() || value["name"].asString().empty() || !value["type"].isString()) {
        error = "a task needs a \"name\" and a \"type\"";
        return false;
    }
    task.info.taskName = Utf8ToUtf16(value["name"].asString());
    task.info.taskType = Utf8ToUtf16(value["type"].asString());
    // A task given without a state gets 6. The range 0 to 7 is the same one that SetState accepts.
    const Json::Value state = value.get("state", 6);
    if (!state.isUInt() || state.asUInt() > 7) {
        error = "\"state\" must be a task state from 0 to 7";
        return false;
    }
    task.info.state = state.asUInt();
    task.info.isTemporary = value.get("temporary", false).asBool();
    // Without the member the owner stays unset, which is different from user id 0. Command
    // compares the owner with the caller only when one is set.
    if (value.isMember("owner")) {
        if (!value["owner"].isUInt()) {
            error = "\"owner\" must be a user id";
            return false;
        }
        task.info.owner = vul::core::TaskOwner{value["owner"].asUInt(), string16_t()};
    }
    task.info.fcTaskName = Utf8ToUtf16(value.get("fcTaskName", "").asString());
    if (value.isMember("lastStartTime") &&
        !ParseTime(value["lastStartTime"], TimeBase::Seconds1970, task.info.lastStartTime)) {
        error = "\"lastStartTime\" must be seconds since 1970 or a time from now";
        return false;
    }
    // The schedule is optional: when it is left out, Schedule answers errNotFound for the task.
    if (value.isMember("schedule")) {
        vul::core::TaskScheduleInfo schedule;
        schedule.type = value["schedule"].get("type", 6).asInt();
        task.schedule = schedule;
    }
    task.canBeStarted = value.get("canBeStarted", true).asBool();
    task.canBeStopped = value.get("canBeStopped", true).asBool();
    // A mask with all bits set is the default, so a task is restricted to certain roles only when
    // the JSON says so.
    task.visibleTo = value.get("visibleTo", 0xFFFFFFFFu).asUInt();
    // A task's own result takes the place of the world's runResult when its run ends; see EndRun.
    if (value.isMember("runResult")) {
        vul::ScanStatistic counters;
        if (!ParseCounters(value["runResult"], counters, error)) return false;
        task.runResult = counters;
    }
    return true;
}

// Uses the member names ParseTask reads. The optional parts (owner, schedule, runResult) are left
// out when unset, so that parsing the output again leaves them unset too.
Json::Value TaskToJson(const WorldTask& task) {
    Json::Value out(Json::objectValue);
    out["id"] = static_cast<Json::UInt64>(task.info.taskId);
    out["name"] = Utf16ToUtf8(task.info.taskName);
    out["type"] = Utf16ToUtf8(task.info.taskType);
    out["state"] = task.info.state;
    out["temporary"] = task.info.isTemporary;
    if (task.info.owner) out["owner"] = task.info.owner->userId;
    out["fcTaskName"] = Utf16ToUtf8(task.info.fcTaskName);
    out["lastStartTime"] = static_cast<Json::Int64>(task.info.lastStartTime);
    if (task.schedule) out["schedule"]["type"] = task.schedule->type;
    out["canBeStarted"] = task.canBeStarted;
    out["canBeStopped"] = task.canBeStopped;
    out["visibleTo"] = task.visibleTo;
    if (task.runResult) out["runResult"] = CountersToJson(*task.runResult);
    return out;
}

// Members that are absent keep what the caller's WorldStatistic already holds for visibleTo,
// owner, time and counters. As in ParseTask, a failure leaves the record half filled.
bool ParseStatistic(const Json::Value& value, WorldStatistic& kept, std::string& error) {
    if (!value.isObject() || !value["name"].isString() || value["name"].asString().empty()) {
        error = "statistics need a \"name\"";
        return false;
    }
    if (value.isMember("visibleTo")) {
        if (!value["visibleTo"].isUInt()) {
            error = "\"visibleTo\" must be a mask of roles";
            return false;
        }
        kept.visibleTo = value["visibleTo"].asUInt();
    }
    if (value.isMember("owner")) {
        if (!value["owner"].isUInt()) {
            error = "\"owner\" must be a user id";
            return false;
        }
        kept.owner = value["owner"].asUInt();
    }
    vul::OxsStatistic& statistic = kept.statistic;
    statistic.taskId = value.get("id", 0).asUInt64();
    statistic.taskName = Utf8ToUtf16(value["name"].asString());
    statistic.taskType = Utf8ToUtf16(value.get("type", "").asString());
    // This time is counted in ticks since 1601, while a task's lastStartTime is counted in seconds
    // since 1970; the two are not interchangeable.
    if (value.isMember("time") && !ParseTime(value["time"], TimeBase::Ticks1601, statistic.statisticsTime)) {
        error = "a statistics \"time\" must be ticks since 1601 or a time from now";
        return false;
    }
    statistic.isTemporary = value.get("temporary", false).asBool();
    if (value.isMember("counters") && !ParseCounters(value["counters"], statistic.scanStatistic, error)) return false;
    return true;
}

Json::Value StatisticToJson(const WorldStatistic& kept) {
    const vul::OxsStatistic& statistic = kept.statistic;
    Json::Value out(Json::objectValue);
    out["id"] = static_cast<Json::UInt64>(statistic.taskId);
    out["name"] = Utf16ToUtf8(statistic.taskName);
    out["type"] = Utf16ToUtf8(statistic.taskType);
    out["time"] = static_cast<Json::Int64>(statistic.statisticsTime);
    out["temporary"] = statistic.isTemporary;
    out["counters"] = CountersToJson(statistic.scanStatistic);
    out["visibleTo"] = kept.visibleTo;
    if (kept.owner) out["owner"] = *kept.owner;
    return out;
}

// How the service treats the tasks of each type. A scan (the on-demand scans, the integrity check
// and the inventory scan), an update or a rollback is work that runs to its end, announcing its
// progress; every other component (file, web and network threat protection, integrity monitoring,
// device and application control, behaviour detection, the firewall, the backup storage, ...)
// monitors: started, it runs until it is stopped and has no progress. For anyone but an
// administrator, the scans that the pages list and the update need the world's task-management
// right; the other tasks follow their own canBeStarted and canBeStopped.
enum class TaskRun { UntilStopped, ScanToItsEnd, UpdateToItsEnd };

// The run kind decides whether BeginRun creates a run and which progress event Advance sends. The
// flag decides which of the two permission checks in Command applies to users who are not
// administrators.
struct TaskTypeRule {
    vul::types::TaskType::Index type;
    TaskRun run;
    bool takesManagementRight;
};

namespace tt = vul::types;
// The rows follow the numbering of TaskType::Index. A new type needs its row at the matching
// position, or the static_assert below stops the build.
constexpr TaskTypeRule kTaskTypeRules[] = {
    {tt::TaskType::AntiVarlok, TaskRun::UntilStopped, false},
    {tt::TaskType::AppControl, TaskRun::UntilStopped, false},
    {tt::TaskType::Backup, TaskRun::UntilStopped, false},
    {tt::TaskType::BootScan, TaskRun::ScanToItsEnd, true},
    {tt::TaskType::DeviceControl, TaskRun::UntilStopped, false},
    {tt::TaskType::Firewall, TaskRun::UntilStopped, false},
    {tt::TaskType::NTP, TaskRun::UntilStopped, false},
    {tt::TaskType::InventoryScan, TaskRun::ScanToItsEnd, false},
    {tt::TaskType::MemoryScan, TaskRun::ScanToItsEnd, true},
    {tt::TaskType::OAFIM, TaskRun::UntilStopped, false},
    {tt::TaskType::OAS, TaskRun::UntilStopped, false},
    {tt::TaskType::ODFIM, TaskRun::ScanToItsEnd, true},
    {tt::TaskType::ODS, TaskRun::ScanToItsEnd, true},
    {tt::TaskType::RDS, TaskRun::UntilStopped, false},
    {tt::TaskType::Rollback, TaskRun::UpdateToItsEnd, false},
    {tt::TaskType::Update, TaskRun::UpdateToItsEnd, true},
    {tt::TaskType::WTP, TaskRun::UntilStopped, false},
    {tt::TaskType::ContainerScan, TaskRun::ScanToItsEnd, true},
    {tt::TaskType::BehaviorDetection, TaskRun::UntilStopped, false},
    {tt::TaskType::MIVO4NetworksIntegration, TaskRun::UntilStopped, false},
};

// Compares each row's type with its position, so a swapped, doubled or skipped row fails at once.
// The final comparison with Count catches rows missing at the end.
constexpr bool EveryTypeOnceInOrder() {
    std::size_t i = 0;
    for (const TaskTypeRule& rule : kTaskTypeRules)
        if (rule.type != i++) return false;
    return i == tt::TaskType::Count;
}
static_assert(EveryTypeOnceInOrder(), "one rule for each task type, in the order of the types");

// The rule of a type; a type the product does not know runs until it is stopped, by its own rights.
TaskTypeRule RuleOf(const string16_t& type) {
    // The type is matched by its text, because a task carries its type as a string and not as an
    // index.
    for (const TaskTypeRule& rule : kTaskTypeRules)
        if (type == tt::TaskTypeNames[rule.type]) return rule;
    return TaskTypeRule{tt::TaskType::Count, TaskRun::UntilStopped, false};
}

// The id of a key that is a decimal number (an optional sign, digits, no overflow), else 0.
std::uint64_t IdOfKey(const string16_t& key) {
    std::size_t i = 0;
    bool negative = false;
    // The sign is consumed here, so a key of just "+" or "-" reaches the end on the next line and
    // gives 0.
    if (i < key.size() && (key[i] == u'+' || key[i] == u'-')) negative = key[i++] == u'-';
    if (i == key.size()) return 0;
    std::uint64_t value = 0;
    for (; i < key.size(); ++i) {
        if (key[i] < u'0' || key[i] > u'9') return 0;
        const std::uint64_t digit = static_cast<std::uint64_t>(key[i] - u'0');
        // Tests before multiplying, so value never wraps. With 1844674407370955161 read so far, a
        // next digit 5 gives exactly UINT64_MAX and passes, while 6 lowers the limit to
        // 1844674407370955160 and the key counts as no number.
        if (value > (UINT64_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    // A negative number wraps as in unsigned arithmetic: "-1" becomes UINT64_MAX, and "-0" becomes
    // 0 and so counts as no id.
    return negative ? ~value + 1 : value;
}

// These names are the keys of State::rights, so Command finds the role mask of a command through
// them, and the "rights" object in the JSON uses the same words.
const char* CommandName(TaskCommand command) {
    switch (command) {
    case TaskCommand::Start: return "start";
    case TaskCommand::Stop: return "stop";
    case TaskCommand::Pause: return "pause";
    case TaskCommand::Resume: return "resume";
    case TaskCommand::Delete: return "delete";
    }
    return "";
}

}  // namespace

// Changes state as it reads, so a failure can leave it partly updated; Apply and Merge therefore
// pass a scratch copy and install it only on success. Members that are absent keep their values,
// and null changes nothing. The merge flag matters for the answers alone.
bool TaskWorld::Parse(const Json::Value& value, State& state, bool merge, std::string& error) {
    if (value.isNull()) return true;
    if (!value.isObject()) {
        error = "the task manager's world must be an object";
        return false;
    }
    if (value.isMember("tasks")) {
        if (!value["tasks"].isArray()) {
            error = "\"tasks\" must be a list";
            return false;
        }
        // A given list replaces the old one as a whole, in a merge too. Sending an empty list
        // removes the tasks, while leaving the member out keeps them.
        state.tasks.clear();
        for (const Json::Value& item : value["tasks"]) {
            WorldTask task;
            if (!ParseTask(item, task, error)) return false;
            // Both the id and the name serve as keys when a command looks a task up, so neither
            // may be ambiguous. The new task is compared with those already accepted from this
            // list.
            for (const WorldTask& other : state.tasks) {
                if (other.info.taskId == task.info.taskId || other.info.taskName == task.info.taskName) {
                    error = "two tasks share an id or a name";
                    return false;
                }
            }
            state.tasks.push_back(std::move(task));
        }
    }
    if (value.isMember("statistics")) {
        if (!value["statistics"].isArray()) {
            error = "\"statistics\" must be a list";
            return false;
        }
        state.statistics.clear();
        for (const Json::Value& item : value["statistics"]) {
            WorldStatistic statistic;
            if (!ParseStatistic(item, statistic, error)) return false;
            state.statistics.push_back(std::move(statistic));
        }
    }
    if (value.isMember("odsCounters") && !ParseCounters(value["odsCounters"], state.odsCounters, error)) return false;
    if (value.isMember("runResult") && !ParseCounters(value["runResult"], state.runResult, error)) return false;
    if (value.isMember("runSeconds")) {
        // The type is tested before the value is read, because asUInt throws on a number it cannot
        // hold, such as a negative one. Zero is allowed and makes Advance leave the runs where
        // they are.
        if (!value["runSeconds"].isUInt() || value["runSeconds"].asUInt() > 86400) {
            error = "\"runSeconds\" must be a number of seconds up to a day";
            return false;
        }
        state.runSeconds = value["runSeconds"].asUInt();
    }
    if (value.isMember("rights")) {
        const Json::Value& rights = value["rights"];
        if (!rights.isObject()) {
            error = "\"rights\" must map commands to role masks";
            return false;
        }
        for (const std::string& name : rights.getMemberNames()) {
            // Only names already present in state.rights are accepted, so a misspelt command is
            // reported instead of being stored under a key that nothing looks up.
            if (!state.rights.count(name) || !rights[name].isUInt()) {
                error = "bad right \"" + name + "\"";
                return false;
            }
            state.rights[name] = rights[name].asUInt();
        }
    }
    if (value.isMember("answers")) {
        const Json::Value& answers = value["answers"];
        if (!answers.isObject()) {
            error = "\"answers\" must map operations to result codes";
            return false;
        }
        // A merge adds to the answers already set, and a full load starts from none.
        if (!merge) state.answers.clear();
        for (const std::string& name : answers.getMemberNames()) {
            // Null takes a preset answer away. This is how a merge removes one operation while
            // keeping the others.
            if (answers[name].isNull()) {
                state.answers.erase(name);
                continue;
            }
            result_t code = 0;
            if (!ParseResultCode(answers[name], code)) {
                error = "bad answer for \"" + name + "\"";
                return false;
            }
            state.answers[name] = code;
        }
    }
    return true;
}

// Starts from a default State, so whatever the JSON leaves out returns to its default and the
// current runs are dropped. Parsing needs no lock because it touches only the local state. Changes
// already queued are not part of State and are still delivered.
bool TaskWorld::Apply(const Json::Value& value, std::string& error) {
    State state;
    if (!Parse(value, state, false, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state = std::move(state);
    return true;
}

// Holds the lock from the copy to the assignment, unlike Apply: a command or an Advance slipping
// in between would be overwritten by the older copy. Runs are carried over, as they are part of
// the copied state.
bool TaskWorld::Merge(const Json::Value& value, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    State state = m_state;
    if (!Parse(value, state, true, error)) return false;
    m_state = std::move(state);
    return true;
}

// Replaces the task with the same id in its place, keeping its position in the list, or appends a
// new one. No change is queued, so a caller who wants an event calls Announce.
bool TaskWorld::SetTask(const Json::Value& value, std::string& error) {
    WorldTask task;
    if (!ParseTask(value, task, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (WorldTask& other : m_state.tasks) {
        if (other.info.taskId == task.info.taskId) {
            other = std::move(task);
            return true;
        }
        if (other.info.taskName == task.info.taskName) {
            error = "another task has that name";
            return false;
        }
    }
    m_state.tasks.push_back(std::move(task));
    return true;
}

// Forces a state without the checks of Command. The run of the task is discarded, and none is
// created even when the new state is started, so Advance will not end this task.
bool TaskWorld::SetState(std::uint64_t id, std::uint32_t state, bool announce, std::string& error) {
    if (state > 7) {
        error = "\"state\" must be a task state from 0 to 7";
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    for (WorldTask& task : m_state.tasks) {
        if (task.info.taskId != id) continue;
        // The snapshot in change.task is taken after the new state is set, while previousState
        // keeps the old one; the consumer needs both to see the transition.
        TaskChange change;
        change.previousState = task.info.state;
        task.info.state = state;
        m_state.runs.erase(id);
        change.task = task.info;
        // The channel plays the task's engine: a run taken from started to stopped ran to its end.
        change.runEnded = change.previousState == vul::core::TaskStateStarted && state == vul::core::TaskStateStopped;
        if (announce) {
            Queue(std::move(change));
        } else {
            // Unannounced, the record still follows the task.
            change.eventType = 0;
            Queue(std::move(change));
        }
        return true;
    }
    error = "no task with that id";
    return false;
}

// Checks id and name against the existing tasks under the same lock that adds the new one, so two
// callers cannot add the same task. The uid is kept in the run and becomes the owner of a
// temporary task's statistics.
bool TaskWorld::AddTask(const Json::Value& value, bool start, std::uint32_t uid, std::string& error) {
    WorldTask task;
    if (!ParseTask(value, task, error)) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const WorldTask& other : m_state.tasks) {
        if (other.info.taskId == task.info.taskId || other.info.taskName == task.info.taskName) {
            error = "a task with that id or name exists";
            return false;
        }
    }
    // Overrides the state from the JSON, so that the events tell a consistent story: created as
    // stopped, then changed from stopped to started.
    if (start) task.info.state = vul::core::TaskStateStopped;
    m_state.tasks.push_back(task);
    Queue(vul::types::EventName::TaskCreated, task.info, task.info.state);
    if (!start) return true;
    // Refers to the element in the list, since the local task was copied in and changing it would
    // have no effect. The reference holds as long as nothing is added or removed.
    WorldTask& added = m_state.tasks.back();
    added.info.state = vul::core::TaskStateStarted;
    added.info.lastStartTime = static_cast<std::int64_t>(std::time(nullptr));
    BeginRun(added, std::chrono::steady_clock::now(), uid);
    Queue(vul::types::EventName::TaskStateChanged, added.info, vul::core::TaskStateStopped);
    return true;
}

// Queues an event of the caller's choice without changing the task, so the previous state equals
// the current one.
bool TaskWorld::Announce(std::uint64_t id, std::uint32_t eventType, std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const WorldTask& task : m_state.tasks) {
        if (task.info.taskId != id) continue;
        Queue(eventType, task.info, task.info.state);
        return true;
    }
    error = "no task with that id";
    return false;
}

// The caller must hold m_mutex, as this does not lock. The wake function runs under that lock too,
// so it must not call a TaskWorld method that locks, or the thread would deadlock on the
// non-recursive mutex.
void TaskWorld::Queue(TaskChange change) {
    m_queue.push_back(std::move(change));
    ++m_queued;
    if (m_wake) m_wake();
}

void TaskWorld::Queue(std::uint32_t eventType, const vul::core::TaskInfo& task, std::uint32_t previousState) {
    TaskChange change;
    change.eventType = eventType;
    change.task = task;
    change.previousState = previousState;
    Queue(std::move(change));
}

void TaskWorld::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake = std::move(wake);
}

// Replaces the contents of the caller's vector and empties the queue in one step, so a change is
// taken once. Taking does not count as publishing: the caller reports the number to Published
// after delivering.
void TaskWorld::TakeChanges(std::vector<TaskChange>& changes) {
    std::lock_guard<std::mutex> lock(m_mutex);
    changes.assign(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(m_queue.end()));
    m_queue.clear();
}

void TaskWorld::Published(std::size_t count) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_published += count;
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    m_publishedChanged.notify_all();
}

bool TaskWorld::WaitPublished(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Fixed on entry, so changes queued later do not prolong the wait. With 7 queued and 5
    // published, it returns true once 2 more are published, even if the queue has grown meanwhile,
    // and false when the timeout comes first.
    const std::uint64_t target = m_queued;
    return m_publishedChanged.wait_for(lock, timeout, [&] { return m_published >= target; });
}

// Work that ends gets a run for the task thread to advance; a monitoring component just stays
// started.
void TaskWorld::BeginRun(const WorldTask& task, std::chrono::steady_clock::time_point now, std::uint32_t uid) {
    // With no entry in runs, a monitoring component is not seen by Advance and stays started until
    // a command or SetState changes it.
    if (RuleOf(task.info.taskType).run == TaskRun::UntilStopped) return;
    Run run;
    run.since = now;
    run.uid = uid;
    m_state.runs[task.info.taskId] = run;
}

// The run ran to its end: the task stops, its statistics are kept under its name; a temporary task
// goes, leaving them to the user who started it.
void TaskWorld::EndRun(WorldTask& task) {
    const auto found = m_state.runs.find(task.info.taskId);
    // Read before the run is erased on the next line, which would invalidate the iterator.
    const std::uint32_t uid = found != m_state.runs.end() ? found->second.uid : 0;
    m_state.runs.erase(task.info.taskId);
    const std::uint32_t previous = task.info.state;
    task.info.state = vul::core::TaskStateStopped;

    WorldStatistic kept;
    kept.statistic.taskId = task.info.taskId;
    kept.statistic.taskName = task.info.taskName;
    kept.statistic.taskType = task.info.taskType;
    // Converts seconds since 1970 to ticks of 100 nanoseconds since 1601: 0 becomes
    // 116444736000000000, and one second later is 10000000 more.
    kept.statistic.statisticsTime =
        static_cast<std::int64_t>(std::time(nullptr)) * 10000000LL + 116444736000000000LL;
    kept.statistic.isTemporary = task.info.isTemporary;
    kept.statistic.scanStatistic = task.runResult.value_or(m_state.runResult);
    kept.visibleTo = task.visibleTo;
    // DeleteStatistic lets only this user remove the record. Statistics of a permanent task have
    // no owner set here.
    if (task.info.isTemporary) kept.owner = uid;
    // Drops the older record of the same name first, so the lookups by name, which stop at the
    // first match, find the latest run.
    m_state.statistics.erase(std::remove_if(m_state.statistics.begin(), m_state.statistics.end(),
                                            [&](const WorldStatistic& s) {
                                                return s.statistic.taskName == task.info.taskName;
                                            }),
                             m_state.statistics.end());
    m_state.statistics.push_back(kept);

    TaskChange stopped;
    stopped.task = task.info;
    stopped.previousState = previous;
    // Marks a run that finished by itself, so that the consumer can tell it from one ended by the
    // Stop command.
    stopped.runEnded = true;
    Queue(std::move(stopped));
    if (!task.info.isTemporary) return;
    // Copied because erasing shifts the later tasks down, after which the reference no longer
    // denotes this task. It must refer to an element of m_state.tasks, since its index is worked
    // out from its address.
    const vul::core::TaskInfo gone = task.info;
    m_state.tasks.erase(m_state.tasks.begin() + (&task - m_state.tasks.data()));
    Queue(vul::types::EventName::TaskDeleted, gone, gone.state);
}

void TaskWorld::Advance(std::chrono::steady_clock::time_point now) {
    constexpr std::uint32_t kProgressStep = 5;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_state.runSeconds == 0) return;
    const auto length = std::chrono::seconds(m_state.runSeconds);
    // Finished ids are collected first, because EndRun erases from m_state.runs and may erase the
    // task, which must not happen while the loop below walks the runs.
    std::vector<std::uint64_t> ended;
    for (auto& [id, run] : m_state.runs) {
        // A run without a start time is paused; what it had done so far waits in run.done.
        if (!run.since) continue;
        const auto done = run.done + (now - *run.since);
        // Time worked as a share of runSeconds, capped at 100. With runSeconds 20 and 9.4 seconds
        // done this gives 47.
        const auto percent = static_cast<std::uint32_t>(std::min<std::int64_t>(100, done * 100 / length));
        if (percent >= 100) {
            ended.push_back(id);
            continue;
        }
        // Rounds down to a multiple of 5, so 47 becomes 45. An event goes out only when the step
        // changes, which keeps frequent calls from flooding the queue.
        const std::uint32_t step = percent / kProgressStep * kProgressStep;
        if (step == run.progress) continue;
        run.progress = step;
        for (const WorldTask& task : m_state.tasks) {
            if (task.info.taskId != id) continue;
            TaskChange change;
            change.eventType = RuleOf(task.info.taskType).run == TaskRun::UpdateToItsEnd
                                   ? vul::types::EventName::UpdateProgressChanged
                                   : vul::types::EventName::ODSProgressChanged;
            change.task = task.info;
            change.previousState = task.info.state;
            change.progress = step;
            Queue(std::move(change));
        }
    }
    for (std::uint64_t id : ended) {
        for (WorldTask& task : m_state.tasks) {
            if (task.info.taskId == id) {
                EndRun(task);
                // Leaving the loop here is required: EndRun may have removed the task, so neither
                // the reference nor the loop's iterators may be used further.
                break;
            }
        }
        // EndRun has erased the run already if the task was found. This also clears a run whose
        // task is gone from the list, which would otherwise be collected again on the next call.
        m_state.runs.erase(id);
    }
}

// Looks the task up without regard to roles and returns a copy, which stays valid after the lock
// is released.
bool TaskWorld::Find(std::uint64_t id, vul::core::TaskInfo& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const WorldTask& task : m_state.tasks) {
        if (task.info.taskId == id) {
            out = task.info;
            return true;
        }
    }
    return false;
}

// An empty optional means that no answer is preset for the operation, which differs from a preset
// code of success.
std::optional<result_t> TaskWorld::Answer(const std::string& operation) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_state.answers.find(operation);
    if (it == m_state.answers.end()) return std::nullopt;
    return it->second;
}

// While a task of that name exists, its present mask decides; the mask stored with the statistics
// counts only once the task is gone. The caller holds m_mutex.
bool TaskWorld::StatisticVisible(std::uint32_t role, const WorldStatistic& kept) const {
    for (const WorldTask& task : m_state.tasks)
        if (task.info.taskName == kept.statistic.taskName) return RoleMatches(role, task.visibleTo);
    return RoleMatches(role, kept.visibleTo);
}

// The caller holds m_mutex and may use the pointer only until the list changes. Hidden and missing
// tasks both give null, so callers answer them alike.
const WorldTask* TaskWorld::FindVisible(std::uint32_t role, const string16_t& key, bool byIdText) const {
    const std::uint64_t id = byIdText ? IdOfKey(key) : 0;
    for (const WorldTask& task : m_state.tasks) {
        // A key that reads as a nonzero number is compared with ids alone when byIdText is set:
        // "12" finds the task with id 12, not one named "12".
        const bool match = id != 0 ? task.info.taskId == id : task.info.taskName == key;
        if (match) return RoleMatches(role, task.visibleTo) ? &task : nullptr;
    }
    return nullptr;
}

// Appends to the caller's list without clearing it, and leaves hidden tasks out silently.
result_t TaskWorld::List(std::uint32_t role, oxa::types::vector_t<vul::core::TaskInfo>& tasks) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const WorldTask& task : m_state.tasks)
        if (RoleMatches(role, task.visibleTo)) tasks.push_back(task.info);
    return oxa::sOk;
}

result_t TaskWorld::Schedule(std::uint32_t role, const string16_t& name, vul::core::TaskScheduleInfo& schedule) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const WorldTask* task = FindVisible(role, name, false);
    if (!task || !task->schedule) return oxa::errNotFound;
    schedule = *task->schedule;
    return oxa::sOk;
}

// Checks go from the role's right to the command, through visibility and the per-task permissions,
// to the task's state. Nothing is changed before they pass, so a refused command leaves no trace
// and queues nothing.
result_t TaskWorld::Command(std::uint32_t role, std::uint32_t uid, bool allowLocal, bool allowGroup,
                            TaskCommand command, const string16_t& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!RoleMatches(role, m_state.rights[CommandName(command)])) return oxa::errAccessDenied;
    // Delete names the task; the other commands take the id text or the name.
    const WorldTask* found = FindVisible(role, key, command != TaskCommand::Delete);
    if (!found) return oxa::errNotFound;
    // FindVisible is const and shared with the read-only methods, hence the const pointer. The
    // task itself belongs to the non-const m_state, so writing to it is allowed.
    WorldTask& task = const_cast<WorldTask&>(*found);
    const bool admin = (role & kRoleAdmin) != 0;
    const bool stopping = command == TaskCommand::Stop || command == TaskCommand::Pause;

    if (!admin) {
        if (RuleOf(task.info.taskType).takesManagementRight) {
            // A task without an fcTaskName follows allowLocal, one with it follows allowGroup.
            if (command != TaskCommand::Delete && !(task.info.fcTaskName.empty() ? allowLocal : allowGroup))
                return oxa::errAccessDenied;
            // Another user's custom scan is theirs to stop, pause, resume or delete; only its start
            // follows the right above.
            const bool othersTask = task.info.isTemporary && task.info.owner && task.info.owner->userId != uid;
            if (command != TaskCommand::Start && othersTask) return oxa::errAccessDenied;
        } else if (command != TaskCommand::Delete) {
            // Pause counts as stopping and Resume as starting, so these two flags cover four
            // commands.
            if (!(stopping ? task.canBeStopped : task.canBeStarted)) return oxa::errAccessDenied;
        }
    }

    const std::uint32_t previous = task.info.state;
    const auto now = std::chrono::steady_clock::now();
    switch (command) {
    case TaskCommand::Start: {
        if (task.info.state != vul::core::TaskStateStopped) return oxa::errUnexpected;
        task.info.state = vul::core::TaskStateStarted;
        task.info.lastStartTime = static_cast<std::int64_t>(std::time(nullptr));
        BeginRun(task, now, uid);
        break;
    }
    // A suspended task can be stopped as well. Unlike EndRun, this keeps no statistics of the
    // interrupted run.
    case TaskCommand::Stop:
        if (task.info.state == vul::core::TaskStateStopped || task.info.state == vul::core::TaskStateUnknown)
            return oxa::errUnexpected;
        task.info.state = vul::core::TaskStateStopped;
        m_state.runs.erase(task.info.taskId);
        break;
    case TaskCommand::Pause: {
        if (task.info.state != vul::core::TaskStateStarted) return oxa::errUnexpected;
        task.info.state = vul::core::TaskStateSuspended;
        const auto run = m_state.runs.find(task.info.taskId);
        if (run != m_state.runs.end() && run->second.since) {
            // Banks the time worked so far. Started at 0, paused at 4 seconds and resumed at 10, a
            // run has 4 + 3 = 7 seconds done at 13, so the pause does not count.
            run->second.done += now - *run->second.since;
            run->second.since.reset();
        }
        break;
    }
    case TaskCommand::Resume: {
        if (task.info.state != vul::core::TaskStateSuspended) return oxa::errUnexpected;
        task.info.state = vul::core::TaskStateStarted;
        const auto run = m_state.runs.find(task.info.taskId);
        // A started monitoring component has no run, so resuming it changes its state alone.
        if (run != m_state.runs.end()) run->second.since = now;
        break;
    }
    case TaskCommand::Delete: {
        // Only temporary tasks may go; the predefined ones stay.
        if (!task.info.isTemporary) return oxa::errAccessDenied;
        const vul::core::TaskInfo gone = task.info;
        // The statistics outlive the task, and stay as hidden as it was.
        for (WorldStatistic& kept : m_state.statistics)
            if (kept.statistic.taskName == task.info.taskName) kept.visibleTo = task.visibleTo;
        m_state.runs.erase(task.info.taskId);
        m_state.tasks.erase(m_state.tasks.begin() + (found - m_state.tasks.data()));
        Queue(vul::types::EventName::TaskDeleted, gone, gone.state);
        // Returns here instead of breaking, because the shared code after the switch reads task,
        // whose place in the list has just been erased.
        return oxa::sOk;
    }
    }
    Queue(vul::types::EventName::TaskStateChanged, task.info, previous);
    return oxa::sOk;
}

result_t TaskWorld::Statistic(std::uint32_t role, const string16_t& name, vul::OxsStatistic& statistic) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A caller without any role is refused outright, while one whose roles do not match gets
    // errNotFound, as if the statistics did not exist.
    if (role == 0) return oxa::errAccessDenied;
    for (const WorldStatistic& kept : m_state.statistics) {
        if (kept.statistic.taskName == name) {
            if (!StatisticVisible(role, kept)) return oxa::errNotFound;
            statistic = kept.statistic;
            return oxa::sOk;
        }
    }
    return oxa::errNotFound;
}

result_t TaskWorld::Statistics(std::uint32_t role, std::vector<vul::OxsStatistic>& statistics) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (role == 0) return oxa::errAccessDenied;
    // Clears the caller's list first, unlike List, which appends.
    statistics.clear();
    for (const WorldStatistic& kept : m_state.statistics)
        if (StatisticVisible(role, kept)) statistics.push_back(kept.statistic);
    return oxa::sOk;
}

result_t TaskWorld::OdsCounters(std::uint32_t role, vul::ScanStatistic& counters) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (role == 0) return oxa::errAccessDenied;
    counters = m_state.odsCounters;
    return oxa::sOk;
}

// Goes by the same "delete" right as deleting a task. Visibility is tested before ownership, so
// hidden statistics are reported as not found.
result_t TaskWorld::DeleteStatistic(std::uint32_t role, std::uint32_t uid, const string16_t& name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!RoleMatches(role, m_state.rights["delete"])) return oxa::errAccessDenied;
    for (auto it = m_state.statistics.begin(); it != m_state.statistics.end(); ++it) {
        if (it->statistic.taskName == name) {
            if (!StatisticVisible(role, *it)) return oxa::errNotFound;
            // A finished custom scan's results are its user's: an administrator's page closing
            // must not take them away.
            if (it->statistic.isTemporary && it->owner && *it->owner != uid) return oxa::errAccessDenied;
            m_state.statistics.erase(it);
            return oxa::sOk;
        }
    }
    return oxa::errNotFound;
}

// Reports the task's own flags alone. Command also weighs the role masks and the management right,
// so a true here does not promise that the command succeeds.
result_t TaskWorld::Right(std::uint32_t role, const string16_t& name, bool start, bool& allowed) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const WorldTask* task = FindVisible(role, name, false);
    if (!task) return oxa::errNotFound;
    allowed = start ? task->canBeStarted : task->canBeStopped;
    return oxa::sOk;
}

Json::Value TaskWorld::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::objectValue);
    out["tasks"] = Json::Value(Json::arrayValue);
    for (const WorldTask& task : m_state.tasks) out["tasks"].append(TaskToJson(task));
    out["statistics"] = Json::Value(Json::arrayValue);
    for (const WorldStatistic& statistic : m_state.statistics) out["statistics"].append(StatisticToJson(statistic));
    out["odsCounters"] = CountersToJson(m_state.odsCounters);
    out["runSeconds"] = m_state.runSeconds;
    out["runResult"] = CountersToJson(m_state.runResult);
    out["runs"] = Json::Value(Json::objectValue);
    // Shows the last progress step of each run, keyed by the task id as text, since JSON keys are
    // strings. Parse does not read "runs", so loading this output does not bring them back.
    for (const auto& [id, run] : m_state.runs) out["runs"][std::to_string(id)]["progress"] = run.progress;
    for (const auto& [name, mask] : m_state.rights) out["rights"][name] = mask;
    out["answers"] = Json::Value(Json::objectValue);
    for (const auto& [name, code] : m_state.answers) out["answers"][name] = HexCode(static_cast<std::uint32_t>(code));
    return out;
}

}  // namespace mivo::standin
