// An in-process stand-in of the service's event storage for the report tests: stored events, the
// query rule the program relies on (runs of "OR" on one field as alternatives, everything else
// joined by AND, the order, offset and limit), scripted failures, queries held at a gate, and a
// record of every query. Its queries come from the loader thread as well as the GUI thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "gui/common/tests/call_gate.h"
#include "oxa/testing/test_object.h"
#include "oxa/vector.h"
#include "platform/include/service/event_storer.h"
#include "vul_utils/event.h"
#include "vul_utils/query_filter.h"

namespace mivo_test {

// Answers Query from the events in `stored` and notes each query in `queries`, for tests to
// compare. Conditions go through Selects and Holds, then the matches are sorted and cut to the
// page. m_mutex keeps Store, Queries and the working part of Query apart, as they may run on
// different threads; direct access to the public vectors and to `answer` takes no lock, so set
// them while no query runs.
class FakeEventStorer : public oxa::testing::TestObject<vul::IEventStorer> {
 public:
  static oxa::objptr_t<FakeEventStorer> Create() {
    auto* p = new FakeEventStorer();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeEventStorer>(p, false);
  }

  result_t Reserved1() override { return oxa::errNotImplemented; }

  result_t Query(const vul::QueryFilter& query, oxa::types::vector_t<vul::Event>& events,
                 std::optional<oxa::types::string16_t>& errorText) override {
    // Passed before the lock is taken: a query waiting here leaves Store and Queries usable, is
    // not yet counted, and sees the events stored while it waited.
    gate.Pass();
    std::lock_guard<std::mutex> lock(m_mutex);
    ++calls;
    queries.push_back(query);
    // Checked after the query is recorded, so failed queries show up in `calls` and `queries` too.
    if (OXA_FAILED(answer)) {
      // A storage that fails half-way leaves what it had written.
      for (const vul::Event& event : partialAnswer) events.push_back(event);
      errorText = oxa::types::string16_t(u"scripted failure");
      return answer;
    }
    std::vector<vul::Event> selected;
    for (const vul::Event& event : stored)
      if (Selects(query, event)) selected.push_back(event);
    // Any other order text, an empty one included, gives newest first.
    const bool ascending = query.orderBy == oxa::types::string16_t(u"EventID ASC");
    std::sort(selected.begin(), selected.end(),
              [&](const vul::Event& a, const vul::Event& b) { return ascending ? a.id < b.id : a.id > b.id; });
    std::size_t taken = 0;
    // With 250 matches, offset 200 and limit 100 append the last 50; an offset past the end
    // appends nothing.
    for (std::size_t i = query.offset; i < selected.size() && taken < query.limit; ++i, ++taken)
      events.push_back(selected[i]);
    return oxa::sOk;
  }

  void Store(const vul::Event& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    stored.push_back(event);
  }
  std::vector<vul::QueryFilter> Queries() {
    // The copy is made under the lock, so the caller can walk it while the loader thread adds
    // more.
    std::lock_guard<std::mutex> lock(m_mutex);
    return queries;
  }

  // Shut: queries wait for it to open.
  CallGate gate;
  std::vector<vul::Event> stored;
  result_t answer = oxa::sOk;
  std::vector<vul::Event> partialAnswer;
  std::atomic<int> calls{0};
  std::vector<vul::QueryFilter> queries;

 private:
  // Brings four integer kinds to one type, so a signed id and an unsigned condition value compare
  // by value. The comma makes the result true even when the number is 0; any other kind gives
  // false and leaves `out` alone.
  static bool Number(const oxa::types::variant_t& value, long double& out) {
    if (auto* v = value.get_if<std::int64_t>()) return out = *v, true;
    if (auto* v = value.get_if<std::uint64_t>()) return out = *v, true;
    if (auto* v = value.get_if<std::uint32_t>()) return out = *v, true;
    if (auto* v = value.get_if<std::int32_t>()) return out = *v, true;
    return false;
  }

  static bool Holds(const vul::QueryCondition& condition, const vul::Event& event) {
    const oxa::types::string16_t& field = condition.fieldName;
    const oxa::types::string16_t& relation = condition.relation;
    if (field == oxa::types::string16_t(u"TaskType")) {
      const auto* wanted = condition.value.get_if<oxa::types::string16_t>();
      oxa::types::variant_t value;
      if (!wanted || OXA_FAILED(event.GetAdditionalData(vul::types::AdditionalName::TaskType, value))) return false;
      const auto* text = value.get_if<oxa::types::string16_t>();
      return text && *text == *wanted;
    }
    long double wanted = 0, actual = 0;
    if (!Number(condition.value, wanted)) return false;
    if (field == oxa::types::string16_t(u"EventId")) {
      actual = event.id;
    } else if (field == oxa::types::string16_t(u"Date")) {
      actual = event.date;
    } else if (field == oxa::types::string16_t(u"EventType")) {
      actual = static_cast<std::uint32_t>(event.type);
    } else if (field == oxa::types::string16_t(u"TaskId")) {
      oxa::types::variant_t value;
      if (OXA_FAILED(event.GetAdditionalData(vul::types::AdditionalName::TaskId, value)) || !Number(value, actual))
        return false;
    } else {
      // An unknown field, like an unknown relation below, holds for no event, so a misspelt
      // condition shows up as missing rows.
      return false;
    }
    if (relation == oxa::types::string16_t(u"==")) return actual == wanted;
    if (relation == oxa::types::string16_t(u"<")) return actual < wanted;
    if (relation == oxa::types::string16_t(u">=")) return actual >= wanted;
    return false;
  }

  // Takes the conditions run by run. With EventType == 6, EventType == 7 (OR) and TaskId == 13, an
  // event of type 7 and task 13 passes the first run by its second condition, then the TaskId run.
  // An OR on a different field starts a new run and so acts as AND. No conditions select every
  // event.
  static bool Selects(const vul::QueryFilter& query, const vul::Event& event) {
    const auto& conditions = query.conditions;
    for (std::size_t i = 0; i < conditions.size();) {
      bool any = Holds(conditions[i], event);
      std::size_t next = i + 1;
      while (next < conditions.size() && conditions[next].logic == oxa::types::string16_t(u"OR") &&
             conditions[next].fieldName == conditions[i].fieldName) {
        any = any || Holds(conditions[next], event);
        ++next;
      }
      if (!any) return false;
      i = next;
    }
    return true;
  }

  std::mutex m_mutex;
};

}  // namespace mivo_test
