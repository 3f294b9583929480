// The query over the service's event storage. The object is itself the query record that the
// storage receives: it adds operations to vul::QueryFilter and no data, so it can be handed over as
// a const vul::QueryFilter&.
#pragma once

#include <cstdint>

#include "gui/task_manager/task_info.h"
#include "oxa/string.h"
#include "oxa/vector.h"
#include "vul_utils/event.h"
#include "vul_utils/event_names.h"
#include "vul_utils/query_filter.h"

namespace vul::gui {

class ReportsActions : public vul::QueryFilter {
 public:
  using TaskType = oxa::types::string16_t;

  // No conditions, no limit, offset 0, newest first.
  ReportsActions();

  // Removes every condition and orders newest first; limit and offset stay.
  void Clear();
  void SetLimitOffset(std::uint32_t limit, std::uint32_t offset);

  // "EventId" with the given relation, always joined by "AND".
  void AddEventIDFilter(vul::Event::IdType id, const oxa::types::string16_t& relation);
  // "TaskId", "TaskType" and "EventType" equal to the value; right after a condition on the same
  // field the new one is joined by "OR", so that a run of them reads as "any of these".
  void AddTaskIDFilter(vul::core::TaskId taskId);
  void AddTaskTypeFilter(const TaskType& taskType);
  void AddEventTypeFilter(vul::types::EventName::Type type);
  // "Date" >= from (when from > 0) and "Date" < to (when to > 0), seconds since 1970.
  void AddDateRangeFilter(std::int64_t from, std::int64_t to);

  // Asks the service's event storage. Never throws: a failure is traced and leaves events as they
  // were before the call, so a failed query reads as an empty result.
  void Query(oxa::types::vector_t<vul::Event>& events) const;

 private:
  void AddSameFieldCondition(const char16_t* field, oxa::types::variant_t value);
};

static_assert(sizeof(ReportsActions) == sizeof(vul::QueryFilter), "the query object is the query record");

}  // namespace vul::gui
