/*
 * Builds a storage query one condition at a time and runs it against the service. The Add methods
 * append to the condition list of the inherited query record, and the order of calls counts,
 * because an equality condition looks at its predecessor to choose the word that joins it. Limit,
 * offset and sort order are fields of the same record, so Query simply hands over the object
 * itself. Query obtains the storage interface for that one call, gives it back on every way out,
 * and turns a failure into a trace instead of an exception.
 */
#include "gui/reports_manager/reports_actions.h"

#include <utility>

#include "gui/nulo_gui_app.h"
#include "oxa/exception.h"
#include "oxa/trace.h"
#include "oxa/variant.h"
#include "platform/include/service/event_storer.h"
#include "vul_utils/query_condition.h"

namespace vul::gui {

namespace {

// The product's trace format names the failure sites by this source and these lines; they are
// fixed, not where the statements happen to stand.
constexpr char kSource[] = "gui/reports_manager/reports_actions";
// Shared by both ways of not reaching the storage: no application object, and no IEventStorer from
// the locator.
constexpr int kNoStorerLine = 124;
constexpr int kQueryFailedLine = 127;

constexpr char16_t kNewestFirst[] = u"EventID DESC";
constexpr char16_t kAnd[] = u"AND";
constexpr char16_t kOr[] = u"OR";

// The logic word joins the condition to those before it; the first condition of a list carries one
// as well.
vul::QueryCondition MakeCondition(const char16_t* field, const char16_t* relation, oxa::types::variant_t value,
                                  const char16_t* logic) {
  vul::QueryCondition condition;
  condition.fieldName = oxa::types::string16_t(field);
  condition.relation = oxa::types::string16_t(relation);
  condition.value = std::move(value);
  condition.logic = oxa::types::string16_t(logic);
  return condition;
}

// Releases the storage interface however the query ends.
struct StorerHolder {
  // Stays null until the interface has been obtained, so an earlier exit releases nothing.
  vul::IEventStorer* storer = nullptr;
  ~StorerHolder() {
    if (storer) storer->Release();
  }
};

}  // namespace

ReportsActions::ReportsActions() { Clear(); }

void ReportsActions::Clear() {
  // Limit and offset are left alone, so the same page can be asked for again with other
  // conditions.
  conditions.clear();
  orderBy = oxa::types::string16_t(kNewestFirst);
}

void ReportsActions::SetLimitOffset(std::uint32_t limit, std::uint32_t offset) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::SetLimitOffset(uint32_t, uint32_t)"
                                  << "limit = " << limit << "offset = " << offset);
  this->limit = limit;
  this->offset = offset;
}

void ReportsActions::AddEventIDFilter(vul::Event::IdType id, const oxa::types::string16_t& relation) {
  OXA_TRACE_INFO(GetTracer(),
                 "void vul::gui::ReportsActions::AddEventIDFilter(vul::Event::IdType, const string16_t&)" << id);
  // MakeCondition takes raw characters while the relation arrives as a finished string, so an
  // empty relation goes in and is replaced on the next line.
  vul::QueryCondition condition = MakeCondition(u"EventId", u"", oxa::types::variant_t(std::int64_t{id}), kAnd);
  condition.relation = relation;
  conditions.push_back(std::move(condition));
}

void ReportsActions::AddSameFieldCondition(const char16_t* field, oxa::types::variant_t value) {
  const oxa::types::string16_t name(field);
  // Only the last condition is compared. TaskId 5, TaskId 6, EventType 2 are joined by AND, OR,
  // AND; TaskId 5, EventType 2, TaskId 6 get AND three times, so alternatives for one field must
  // be added in a row.
  const bool sameAsLast = !conditions.empty() && conditions.back().fieldName == name;
  conditions.push_back(MakeCondition(field, u"==", std::move(value), sameAsLast ? kOr : kAnd));
}

void ReportsActions::AddTaskIDFilter(vul::core::TaskId taskId) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::AddTaskIDFilter(vul::core::TaskId)" << taskId);
  AddSameFieldCondition(u"TaskId", oxa::types::variant_t(std::uint64_t{taskId}));
}

void ReportsActions::AddTaskTypeFilter(const TaskType& taskType) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::AddTaskTypeFilter(const TaskType&)" << taskType);
  AddSameFieldCondition(u"TaskType", oxa::types::variant_t(taskType));
}

void ReportsActions::AddEventTypeFilter(vul::types::EventName::Type type) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::AddEventTypeFilter(vul::types::EventName::Type)"
                                  << static_cast<std::uint32_t>(type));
  AddSameFieldCondition(u"EventType", oxa::types::variant_t(static_cast<std::uint32_t>(type)));
}

void ReportsActions::AddDateRangeFilter(std::int64_t from, std::int64_t to) {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::AddDateRangeFilter(int64_t, int64_t)"
                                  << " from='" << from << "'"
                                  << " to='" << to << "'");
  // The range is half open: from 100 and to 200 match the dates 100 to 199, so adjoining periods
  // share no event. A bound of 0 or below leaves its side open.
  if (from > 0) conditions.push_back(MakeCondition(u"Date", u">=", oxa::types::variant_t(from), kAnd));
  if (to > 0) conditions.push_back(MakeCondition(u"Date", u"<", oxa::types::variant_t(to), kAnd));
}

void ReportsActions::Query(oxa::types::vector_t<vul::Event>& events) const {
  OXA_TRACE_INFO(GetTracer(), "void vul::gui::ReportsActions::Query(oxa::types::vector_t<vul::Event>&) const");
  // What the caller held before; a failed query must not leave the storage's partial answer behind.
  const std::size_t kept = events.size();
  try {
    const std::shared_ptr<NuloGuiApp>& app = NuloGuiApp::GetInstance();
    if (!app) throw oxa::RuntimeError(kSource, kNoStorerLine, u"No connection to product");
    const oxa::objptr_t<oxa::IServiceLocator> remoteSl = app->GetRemoteServiceLocator();
    // Declared after remoteSl and therefore destroyed before it: the storage interface is released
    // while the locator is still held.
    StorerHolder holder;
    void* storer = nullptr;
    const result_t found = remoteSl->GetInterface(vul::iidEventStorer, 0, &storer);
    // A success code with a null pointer counts as a failure too, and is reported as errUnexpected
    // because the code itself names no error.
    if (OXA_FAILED(found) || !storer) {
      oxa::CheckResultFailedException failure(kSource, kNoStorerLine, OXA_FAILED(found) ? found : oxa::errUnexpected);
      failure << "Cannot get IEventStorer";
      throw failure;
    }
    // From here on the holder releases the interface, also when the failure below is thrown.
    holder.storer = static_cast<vul::IEventStorer*>(storer);
    std::optional<oxa::types::string16_t> errorText;
    const result_t queried = holder.storer->Query(*this, events, errorText);
    if (OXA_FAILED(queried)) {
      oxa::CheckResultFailedException failure(kSource, kQueryFailedLine, queried);
      failure << " cannot read events from product";
      throw failure;
    }
  } catch (...) {
    oxa::TraceCurrentException(GetTracer(), nullptr);
    // With 10 events before the call and 25 after a broken answer, the list is cut back to the
    // first 10.
    if (events.size() > kept) events.resize(kept);
  }
}

}  // namespace vul::gui
