// The task manager across the remoting, and the policy provider's per-task rights: operation
// numbers and the service's stubs (the client's proxy is in task_manager_proxy.h).
#pragma once

#include <cstdint>

#include "oxa/interfaces.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/task_manager.h"

namespace oxa::remoting {

class Reader;
class Writer;

namespace ops {
constexpr std::uint32_t kGetTaskList = 3;         // IVulTaskManager
constexpr std::uint32_t kGetTaskSchedule = 11;    // IVulTaskManager
constexpr std::uint32_t kStartTask = 13;          // IVulTaskManager
constexpr std::uint32_t kStopTask = 14;           // IVulTaskManager
constexpr std::uint32_t kDeleteTask = 16;         // IVulTaskManager
constexpr std::uint32_t kPauseTask = 19;          // IVulTaskManager
constexpr std::uint32_t kResumeTask = 20;         // IVulTaskManager
constexpr std::uint32_t kGetStatistic = 22;       // IVulTaskManager
constexpr std::uint32_t kGetStatistics = 23;      // IVulTaskManager
constexpr std::uint32_t kGetOdsStatistics = 24;   // IVulTaskManager
constexpr std::uint32_t kDeleteStatistic = 25;    // IVulTaskManager
constexpr std::uint32_t kCanBeStarted = 3;        // IPolicyProvider
constexpr std::uint32_t kCanBeStopped = 4;        // IPolicyProvider
}  // namespace ops

// The service side: decodes the arguments (bounds-checked), runs the operation, encodes the outs.
// Outs are written only on success.
result_t DispatchTaskManager(vul::IVulTaskManager* taskManager, std::uint32_t operation, Reader& in, Writer& outs);
result_t DispatchTaskPolicy(vul::IPolicyProvider* provider, std::uint32_t operation, Reader& in, Writer& outs);

}  // namespace oxa::remoting
