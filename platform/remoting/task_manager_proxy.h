// The client's IVulTaskManager: every operation the program calls is one call to the service;
// the others do not cross.
#pragma once

#include <memory>

#include "platform/include/service/task_manager.h"
#include "platform/remoting/counted_object.h"

namespace oxa::remoting {

// A declaration is enough for the shared_ptr member; only the source file, which makes the calls,
// needs the full class.
class ClientConnection;

// Keeps no task data of its own: each query asks the service again, and the connection is the only
// member declared here. A method that crosses needs its counterpart in DispatchTaskManager, with
// the same arguments in the same order.
class TaskManagerProxy final : public CountedObject<vul::IVulTaskManager> {
public:
    // The connection must not be null, as the methods that cross dereference it without a check.
    explicit TaskManagerProxy(std::shared_ptr<ClientConnection> connection) : m_connection(std::move(connection)) {}

    result_t GetTaskList(types::vector_t<vul::core::TaskInfo>& tasks, ErrorText& error) override;
    // Like the other Reserved methods, answers on the spot without touching the connection, so the
    // result is the same when the connection is broken.
    result_t Reserved4() override { return errNotImplemented; }
    result_t Reserved5() override { return errNotImplemented; }
    result_t Reserved6() override { return errNotImplemented; }
    result_t Reserved7() override { return errNotImplemented; }
    result_t Reserved8() override { return errNotImplemented; }
    result_t Reserved9() override { return errNotImplemented; }
    result_t Reserved10() override { return errNotImplemented; }
    // schedule is both input and output, so it must hold meaningful values before the call.
    result_t GetTaskSchedule(const types::string16_t& taskName, vul::core::TaskScheduleInfo& schedule) override;
    result_t Reserved12() override { return errNotImplemented; }
    result_t StartTask(const types::string16_t& taskIdOrName, ErrorText& error) override;
    result_t StopTask(const types::string16_t& taskIdOrName, ErrorText& error) override;
    result_t Reserved15() override { return errNotImplemented; }
    result_t DeleteTask(const types::string16_t& taskName, ErrorText& error) override;
    result_t Reserved17() override { return errNotImplemented; }
    result_t Reserved18() override { return errNotImplemented; }
    result_t PauseTask(const types::string16_t& taskIdOrName, ErrorText& error) override;
    result_t ResumeTask(const types::string16_t& taskIdOrName, ErrorText& error) override;
    result_t Reserved21() override { return errNotImplemented; }
    result_t GetStatistic(const types::string16_t& taskName, any_struct_t& statistic, ErrorText& error) override;
    result_t GetStatistics(types::vector_t<any_struct_t>& statistics, ErrorText& error) override;
    result_t GetOdsStatistics(vul::ScanStatistic& statistic) override;
    result_t DeleteStatistic(const vul::OxsStatistic& statistic) override;

private:
    // Sends key as the sole argument of operation; StartTask, StopTask, DeleteTask, PauseTask and
    // ResumeTask all end here.
    result_t Command(std::uint32_t operation, const types::string16_t& key);

    // Shared, so the connection object lives at least as long as this proxy.
    std::shared_ptr<ClientConnection> m_connection;
};

}  // namespace oxa::remoting
