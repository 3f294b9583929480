// What crosses for the task manager, in both directions: the task list, schedules and statistics
// the client decodes, and the keys, schedules and statistics records the service decodes (also
// through the stubs, with no service object behind them). Whatever decodes must encode back to the
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/remoting/client_connection.h"
#include "platform/remoting/task_codec.h"
#include "platform/remoting/task_manager_stubs.h"

namespace {

using namespace oxa::remoting;

void Same(const Writer& out, const std::uint8_t* data, std::size_t used) {
    if (out.Bytes().size() != used) std::abort();
    for (std::size_t i = 0; i < used; ++i)
        if (out.Bytes()[i] != data[i]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t which = data[0];
    ++data;
    --size;
    Reader in(data, size);
    Writer out;
    switch (which % 4) {
    case 0: {  // GetTaskList outs
        oxa::types::vector_t<vul::core::TaskInfo> tasks;
        if (ReadTaskList(in, tasks)) {
            WriteTaskList(out, tasks);
            Same(out, data, size - in.left());
        }
        break;
    }
    case 1: {  // GetTaskSchedule arguments and outs
        oxa::types::string16_t name;
        vul::core::TaskScheduleInfo schedule;
        if (in.String16(name) && ReadTaskSchedule(in, schedule)) {
            out.String16(name);
            WriteTaskSchedule(out, schedule);
            Same(out, data, size - in.left());
        }
        break;
    }
    case 2: {  // statistics records (GetStatistic outs, DeleteStatistic arguments) and the counters
        vul::OxsStatistic statistic;
        vul::ScanStatistic counters;
        if (ReadOxsStatistic(in, statistic) && ReadScanStatistic(in, counters)) {
            WriteOxsStatistic(out, statistic);
            WriteScanStatistic(out, counters);
            Same(out, data, size - in.left());
        }
        break;
    }
    default: {  // the stubs' own decoding; nothing that decodes badly reaches the (absent) object
        const std::uint32_t operations[] = {ops::kGetTaskList, ops::kGetTaskSchedule, ops::kStartTask,
                                            ops::kDeleteTask,  ops::kGetStatistic,    ops::kDeleteStatistic};
        const std::uint32_t operation = operations[(which >> 2) % 6];
        // Only arguments that fail to decode are safe to hand over without a service object.
        Reader probe(data, size);
        bool decodes = false;
        switch (operation) {
        case ops::kGetTaskList:
            decodes = probe.AtEnd();
            break;
        case ops::kGetTaskSchedule: {
            oxa::types::string16_t name;
            vul::core::TaskScheduleInfo schedule;
            decodes = probe.String16(name) && ReadTaskSchedule(probe, schedule) && probe.AtEnd();
            break;
        }
        case ops::kDeleteStatistic: {
            vul::OxsStatistic statistic;
            decodes = ReadOxsStatistic(probe, statistic) && probe.AtEnd();
            break;
        }
        default: {
            oxa::types::string16_t key;
            decodes = probe.String16(key) && probe.AtEnd();
            break;
        }
        }
        if (!decodes && DispatchTaskManager(nullptr, operation, in, out) != errBadData) std::abort();
        break;
    }
    }
    return 0;
}
