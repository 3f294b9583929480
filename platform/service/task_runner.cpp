/*
 * Runs the thread that moves running tasks on and publishes their changes. Other threads only
 * queue changes in the task world and wake this one, so while it runs the events go out from a
 * single thread in the order they were taken.
 */
#include "platform/service/task_runner.h"

#include <chrono>
#include <vector>

#include "platform/service/app_info_services.h"
#include "platform/service/event_hub.h"
#include "platform/service/session_task_manager.h"
#include "platform/service/world.h"

namespace mivo::standin {

namespace {

// How often a running task moves on.
constexpr std::chrono::milliseconds kTick(100);

}  // namespace

void TaskRunner::Start() {
    // A second Start while the thread exists does nothing.
    if (m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    m_world.Tasks().SetWake([this] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The flag keeps a wake that arrives while the loop is busy; the next wait then
            // returns at once.
            m_woken = true;
        }
        m_wake.notify_one();
    });
    m_thread = std::thread([this] { Loop(); });
}

void TaskRunner::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // Removed only after the join, because the callback captures this.
    m_world.Tasks().SetWake(nullptr);
    // Publishes what was queued after the loop's last round, now on the caller's thread.
    PublishQueued();
}

void TaskRunner::Loop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Returns on a wake, on a stop or after one tick, whichever is first.
            m_wake.wait_for(lock, kTick, [&] { return m_woken || m_stop; });
            m_woken = false;
            if (m_stop) return;
        }
        // The mutex is released by now, so a wake raised during this work can take it without a
        // deadlock.
        m_world.Tasks().Advance(std::chrono::steady_clock::now());
        PublishQueued();
    }
}

void TaskRunner::PublishQueued() {
    std::vector<TaskChange> changes;
    m_world.Tasks().TakeChanges(changes);
    for (const TaskChange& change : changes) {
        // The application information moves first, so a client that asks for it on receiving the
        // event finds the new state.
        m_world.AppInformation().FollowTask(change.task, change.runEnded);
        // A change made without an announcement only moves the record.
        if (change.eventType != 0) m_hub.Emit(TaskEvent(change));
        if (change.runEnded && change.task.taskType == u"Update") AnnounceBasesApplied(m_hub);
    }
    // Reported last and for silent changes too, which lets WaitPublished return only once the
    // events are out.
    if (!changes.empty()) m_world.Tasks().Published(changes.size());
}

}  // namespace mivo::standin
