// The service's task thread: it advances the running tasks of the world and announces every task
// change, in the order the world queued them, after the change can be read: the application
// information follows the task first (AppInfoWorld::FollowTask), then the event goes to the hub,
// and an update that ran to its end announces the databases it applied.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mivo::standin {

class EventHub;
class World;

class TaskRunner {
public:
    TaskRunner(World& world, EventHub& hub) : m_world(world), m_hub(hub) {}
    ~TaskRunner() { Stop(); }
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    void Start();
    // Announces what is queued, then ends the thread.
    void Stop();

private:
    void Loop();
    void PublishQueued();

    World& m_world;
    EventHub& m_hub;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_woken = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace mivo::standin
