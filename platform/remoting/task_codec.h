// The task manager's records on the wire. The settings any-structs of a task and of its statistics
// stay on the side that made the record (as the policy's settings block does): they carry
// structures of the protection components that the program never reads.
#pragma once

#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "oxa/vector.h"
#include "platform/remoting/codec.h"

namespace oxa::remoting {

void WriteTaskInfo(Writer& out, const vul::core::TaskInfo& task);
bool ReadTaskInfo(Reader& in, vul::core::TaskInfo& task);
void WriteTaskList(Writer& out, const types::vector_t<vul::core::TaskInfo>& tasks);
bool ReadTaskList(Reader& in, types::vector_t<vul::core::TaskInfo>& tasks);
void WriteTaskSchedule(Writer& out, const vul::core::TaskScheduleInfo& schedule);
bool ReadTaskSchedule(Reader& in, vul::core::TaskScheduleInfo& schedule);
void WriteScanStatistic(Writer& out, const vul::ScanStatistic& statistic);
bool ReadScanStatistic(Reader& in, vul::ScanStatistic& statistic);
void WriteOxsStatistic(Writer& out, const vul::OxsStatistic& statistic);
bool ReadOxsStatistic(Reader& in, vul::OxsStatistic& statistic);

}  // namespace oxa::remoting
