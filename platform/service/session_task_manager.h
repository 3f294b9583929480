// The task manager one client sees: the world's tasks as the peer's role may see them, commands
// checked against the peer's rights, and a task event for every change. Every decoded call is
// journaled.
#pragma once

#include <memory>

#include "platform/include/service/task_manager.h"
#include "platform/remoting/counted_object.h"
#include "platform/remoting/unix_socket.h"
#include "platform/service/session_context.h"
#include "platform/service/task_world.h"
#include "vul_utils/event.h"

namespace mivo::standin {

class EventHub;
class World;

// The event that announces a change of the world's tasks.
vul::Event TaskEvent(const TaskChange& change);

// Holds no task state of its own: what one client changes is seen by the others, because all work
// on the same World. World and hub are held by reference and must outlive this object.
class SessionTaskManager final : public oxa::remoting::CountedObject<vul::IVulTaskManager> {
public:
    // The session may be a temporary, since the peer is copied and the group role is shared
    // through its pointer.
    explicit SessionTaskManager(const SessionContext& session)
        : m_world(session.world), m_hub(session.hub), m_peer(session.peer), m_groupRole(session.groupRole) {}

    // Leaves error untouched, as GetStatistic and GetStatistics do; only the result tells of a
    // failure.
    result_t GetTaskList(oxa::types::vector_t<vul::core::TaskInfo>& tasks, ErrorText& error) override;
    // This and the other ReservedN methods answer at once and write no journal entry.
    result_t Reserved4() override { return oxa::errNotImplemented; }
    result_t Reserved5() override { return oxa::errNotImplemented; }
    result_t Reserved6() override { return oxa::errNotImplemented; }
    result_t Reserved7() override { return oxa::errNotImplemented; }
    result_t Reserved8() override { return oxa::errNotImplemented; }
    result_t Reserved9() override { return oxa::errNotImplemented; }
    result_t Reserved10() override { return oxa::errNotImplemented; }
    result_t GetTaskSchedule(const oxa::types::string16_t& taskName, vul::core::TaskScheduleInfo& schedule) override;
    result_t Reserved12() override { return oxa::errNotImplemented; }
    // Success means that the command was accepted and queued. The event that announces the change
    // comes later, from the task thread.
    result_t StartTask(const oxa::types::string16_t& key, ErrorText& error) override;
    result_t StopTask(const oxa::types::string16_t& key, ErrorText& error) override;
    result_t Reserved15() override { return oxa::errNotImplemented; }
    result_t DeleteTask(const oxa::types::string16_t& taskName, ErrorText& error) override;
    result_t Reserved17() override { return oxa::errNotImplemented; }
    result_t Reserved18() override { return oxa::errNotImplemented; }
    result_t PauseTask(const oxa::types::string16_t& key, ErrorText& error) override;
    result_t ResumeTask(const oxa::types::string16_t& key, ErrorText& error) override;
    result_t Reserved21() override { return oxa::errNotImplemented; }
    result_t GetStatistic(const oxa::types::string16_t& taskName, oxa::any_struct_t& statistic,
                          ErrorText& error) override;
    result_t GetStatistics(oxa::types::vector_t<oxa::any_struct_t>& statistics, ErrorText& error) override;
    result_t GetOdsStatistics(vul::ScanStatistic& statistic) override;
    result_t DeleteStatistic(const vul::OxsStatistic& statistic) override;

private:
    // The call must be the interface method's plain name, for it both selects the scripted answer
    // and names the journal entry.
    result_t Run(TaskCommand command, const char* call, const oxa::types::string16_t& key, ErrorText& error);
    std::uint32_t Role() const;

    World& m_world;
    EventHub& m_hub;
    oxa::remoting::PeerCredentials m_peer;
    // Must not be null, because Role() dereferences it without a check.
    std::shared_ptr<SessionGroupRole> m_groupRole;
};

}  // namespace mivo::standin
