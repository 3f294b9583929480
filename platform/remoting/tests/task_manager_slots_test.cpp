// The task manager's and the policy provider's operations sit in the slots the service expects,
// and the remoting's operation numbers are those slots (Itanium C++ ABI: a pointer to a virtual
// member holds 1 + the byte offset of its entry in the virtual table).
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/include/service/policy_provider.h"
#include "platform/include/service/task_manager.h"
#include "platform/remoting/task_manager_stubs.h"

namespace oxa::remoting {
namespace {

template <class Member>
std::uint32_t SlotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t), "Itanium member pointers");
    std::uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    EXPECT_EQ(words[0] & 1u, 1u) << "not a virtual member";
    return static_cast<std::uint32_t>((words[0] - 1) / sizeof(void*));
}

TEST(TaskManagerSlots, OperationsSitInTheirSlots) {
    using T = vul::IVulTaskManager;
    EXPECT_EQ(SlotOf(&T::GetTaskList), ops::kGetTaskList);
    EXPECT_EQ(SlotOf(&T::GetTaskSchedule), ops::kGetTaskSchedule);
    EXPECT_EQ(SlotOf(&T::StartTask), ops::kStartTask);
    EXPECT_EQ(SlotOf(&T::StopTask), ops::kStopTask);
    EXPECT_EQ(SlotOf(&T::DeleteTask), ops::kDeleteTask);
    EXPECT_EQ(SlotOf(&T::PauseTask), ops::kPauseTask);
    EXPECT_EQ(SlotOf(&T::ResumeTask), ops::kResumeTask);
    EXPECT_EQ(SlotOf(&T::GetStatistic), ops::kGetStatistic);
    EXPECT_EQ(SlotOf(&T::GetStatistics), ops::kGetStatistics);
    EXPECT_EQ(SlotOf(&T::GetOdsStatistics), ops::kGetOdsStatistics);
    EXPECT_EQ(SlotOf(&T::DeleteStatistic), ops::kDeleteStatistic);
    // Own operations 1, 9, 11, 12, 14, 17, 18, 20 to 23 after the three of every object.
    EXPECT_EQ(ops::kGetTaskList, 3u + 0);
    EXPECT_EQ(ops::kGetTaskSchedule, 3u + 8);
    EXPECT_EQ(ops::kStartTask, 3u + 10);
    EXPECT_EQ(ops::kDeleteTask, 3u + 13);
    EXPECT_EQ(ops::kPauseTask, 3u + 16);
    EXPECT_EQ(ops::kGetStatistic, 3u + 19);
    EXPECT_EQ(ops::kDeleteStatistic, 3u + 22);

    using P = vul::IPolicyProvider;
    EXPECT_EQ(SlotOf(&P::CanBeStarted), ops::kCanBeStarted);
    EXPECT_EQ(SlotOf(&P::CanBeStopped), ops::kCanBeStopped);
    EXPECT_EQ(SlotOf(&P::GetTaskManagementRights), 8u);
}

}  // namespace
}  // namespace oxa::remoting
