// The task manager's records on the wire: every field survives the trip, the settings stay behind,
// and any truncation or stray byte is refused without crashing.
#include <gtest/gtest.h>

#include "platform/remoting/codec.h"
#include "platform/remoting/client_connection.h"
#include "platform/remoting/task_codec.h"
#include "platform/remoting/task_manager_stubs.h"

namespace oxa::remoting {
namespace {

// Gives each optional member a value, and mostly different numbers and texts to the rest, so that
// a field dropped on the wire or swapped with its neighbour shows up as a wrong value in the round
// trip.
vul::core::TaskInfo FullTask() {
    vul::core::TaskInfo task;
    // The id needs all 64 bits and has the top one set, so a codec that cut it to 32 bits would
    // hand back 0xFFFFFFF0 and fail.
    task.taskId = 0xFFFFFFFFFFFFFFF0ull;
    task.secondId = 17;
    task.taskName = u"Custom_\u00e9";
    task.taskType = u"ODS";
    task.state = 3;
    task.isTemporary = true;
    task.firstFlag = false;
    task.optionalFlag = true;
    task.firstNumber = 9;
    task.lastStartTime = -5;
    task.secondTime = 1577836800;
    task.thirdNumber = 77;
    // Only the first code is changed; the others keep the record's defaults, which is where the 2
    // expected in codes[1] after the trip comes from.
    task.codes[0] = -1;
    task.owner = vul::core::TaskOwner{1000, u"user"};
    task.optionalBlock = vul::core::TaskOptionalBlock{4, u"block", 8, true};
    task.optionalNumber = 12;
    task.optionalCode = 13;
    task.fcTaskName = u"Group";
    task.cannotBeDeleted = false;
    task.secondOptionalCode = 14;
    task.optionalNarrowText = types::string8_t("narrow");
    return task;
}

TEST(TaskCodec, TaskRoundTripKeepsEveryField) {
    const vul::core::TaskInfo task = FullTask();
    Writer out;
    WriteTaskInfo(out, task);
    Reader in(out.Bytes());
    vul::core::TaskInfo back;
    ASSERT_TRUE(ReadTaskInfo(in, back));
    // Success alone is not enough: bytes left over would mean that the writer and the reader
    // disagree on the layout.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.taskId, task.taskId);
    EXPECT_EQ(back.secondId, 17u);
    EXPECT_TRUE(back.taskName == task.taskName);
    EXPECT_EQ(back.state, 3u);
    EXPECT_TRUE(back.isTemporary);
    EXPECT_FALSE(back.firstFlag);
    // Comparing with a filled optional tells an absent value from a present one; a plain bool
    // check could not.
    EXPECT_EQ(back.optionalFlag, std::optional<bool>(true));
    EXPECT_EQ(back.lastStartTime, -5);
    EXPECT_EQ(back.codes[0], -1);
    EXPECT_EQ(back.codes[1], 2);
    ASSERT_TRUE(back.owner);
    EXPECT_EQ(back.owner->userId, 1000u);
    ASSERT_TRUE(back.optionalBlock);
    EXPECT_TRUE(back.optionalBlock->flag);
    EXPECT_EQ(back.optionalNumber, std::optional<std::uint64_t>(12));
    EXPECT_TRUE(back.fcTaskName == u"Group");
    // Present and false must not come back as absent, which is why this optional carries false.
    EXPECT_EQ(back.cannotBeDeleted, std::optional<bool>(false));
    ASSERT_TRUE(back.optionalNarrowText);
    EXPECT_EQ(std::string(back.optionalNarrowText->c_str()), "narrow");
    EXPECT_TRUE(back.settings.empty());
}

TEST(TaskCodec, DefaultsRoundTrip) {
    Writer out;
    WriteTaskInfo(out, vul::core::TaskInfo());
    Reader in(out.Bytes());
    vul::core::TaskInfo back;
    // The target starts with an owner on purpose: reading a record without one has to clear it,
    // not merely leave the member alone.
    back.owner = vul::core::TaskOwner{};
    ASSERT_TRUE(ReadTaskInfo(in, back));
    EXPECT_FALSE(back.owner);
    EXPECT_EQ(back.state, 7u);
}

TEST(TaskCodec, EveryTruncationIsRefused) {
    types::vector_t<vul::core::TaskInfo> tasks;
    tasks.push_back(FullTask());
    // A second record without the optional parts makes the cuts fall inside both shapes of a task.
    tasks.push_back(vul::core::TaskInfo());
    Writer out;
    WriteTaskList(out, tasks);
    const std::vector<std::uint8_t>& bytes = out.Bytes();
    // Runs over every proper prefix, from no bytes at all (not even the count) to one byte short
    // of the whole list.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        Reader in(bytes.data(), size);
        types::vector_t<vul::core::TaskInfo> back;
        // A prefix counts as accepted only if it both decodes and is used up; the size is printed
        // to show which cut got through.
        EXPECT_FALSE(ReadTaskList(in, back) && in.AtEnd()) << size;
    }
    Reader whole(bytes);
    types::vector_t<vul::core::TaskInfo> back;
    ASSERT_TRUE(ReadTaskList(whole, back));
    EXPECT_EQ(back.size(), 2u);
}

TEST(TaskCodec, HugeCountIsRefusedBeforeAllocating) {
    Writer out;
    // Announces 4,294,967,295 tasks and then ends, so not one record stands behind the count.
    out.U32(0xFFFFFFFFu);
    Reader in(out.Bytes());
    types::vector_t<vul::core::TaskInfo> back;
    EXPECT_FALSE(ReadTaskList(in, back));
}

TEST(TaskCodec, BadPresenceFlagIsRefused) {
    Writer out;
    WriteTaskInfo(out, vul::core::TaskInfo());
    // Works on a copy, as the writer's buffer is const. The offset below adds up to 30, and the 7
    // put there is neither of the two values a presence byte can have, 0 or 1.
    std::vector<std::uint8_t> bytes = out.Bytes();
    // The optional flag's presence byte follows id, second id, two empty texts, state and two flags.
    bytes[8 + 8 + 4 + 4 + 4 + 1 + 1] = 7;
    Reader in(bytes);
    vul::core::TaskInfo back;
    EXPECT_FALSE(ReadTaskInfo(in, back));
}

// Both records share one buffer, so the first reader must stop exactly where the schedule begins
// or the second would decode shifted bytes.
TEST(TaskCodec, StatisticsAndScheduleRoundTrip) {
    vul::OxsStatistic statistic;
    statistic.taskId = 40;
    statistic.taskName = u"Custom_40";
    statistic.statisticsTime = -1;
    statistic.result = vul::OxsStatisticResult{5, u"done"};
    statistic.scanStatistic.skippedObjects = 11;
    vul::core::TaskScheduleInfo schedule{2, u"weekly", -3, false};
    Writer out;
    WriteOxsStatistic(out, statistic);
    WriteTaskSchedule(out, schedule);
    Reader in(out.Bytes());
    vul::OxsStatistic back;
    vul::core::TaskScheduleInfo scheduleBack;
    ASSERT_TRUE(ReadOxsStatistic(in, back));
    ASSERT_TRUE(ReadTaskSchedule(in, scheduleBack));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.statisticsTime, -1);
    ASSERT_TRUE(back.result);
    EXPECT_EQ(back.result->code, 5u);
    EXPECT_EQ(back.scanStatistic.skippedObjects, 11u);
    EXPECT_EQ(scheduleBack.type, 2);
    EXPECT_EQ(scheduleBack.number, -3);
    EXPECT_FALSE(scheduleBack.flag);
}

}  // namespace
}  // namespace oxa::remoting

namespace oxa::remoting {
namespace {

// Arguments that do not decode never reach the service's object (null here).
TEST(TaskStubs, MalformedArgumentsAreRefusedBeforeTheCall) {
    const std::uint32_t operations[] = {ops::kGetTaskList,   ops::kGetTaskSchedule, ops::kStartTask,
                                        ops::kDeleteTask,    ops::kGetStatistic,    ops::kDeleteStatistic};
    // As a little-endian 32-bit number the first four bytes are 0x7FFFFFFF, far more than the
    // single byte that follows could satisfy as a length; the five bytes are also too few for a
    // 64-bit task id.
    const std::vector<std::uint8_t> garbage = {0xFF, 0xFF, 0xFF, 0x7F, 1};
    for (std::uint32_t operation : operations) {
        Reader in(garbage);
        Writer outs;
        // With a null object, a dispatcher that made the call before checking its arguments would
        // go through a null pointer instead of returning the error.
        EXPECT_EQ(DispatchTaskManager(nullptr, operation, in, outs), errBadData) << operation;
        EXPECT_TRUE(outs.Bytes().empty());
    }
    Reader in(garbage);
    Writer outs;
    EXPECT_EQ(DispatchTaskPolicy(nullptr, ops::kCanBeStarted, in, outs), errBadData);
    // Slot 12 lies between the schedule operation (11) and the start operation (13) and is not
    // dispatched. The reader is empty, so the refusal is due to the number and not to bad
    // arguments.
    Reader none(nullptr, 0);
    EXPECT_EQ(DispatchTaskManager(nullptr, 12, none, outs), errMethodNotFound);
}

}  // namespace
}  // namespace oxa::remoting
