// In-process stand-ins of the service's task manager and policy provider for the client's tests:
// scripted lists and answers, and a log of the calls they received.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "gui/task_manager/task_info.h"
#include "gui/task_manager/task_statistics.h"
#include "oxa/any_struct.h"
#include "oxa/testing/test_object.h"
#include "oxa/text.h"
#include "platform/include/service/policy_provider.h"
#include "platform/include/service/task_manager.h"

namespace mivo_test {

// Tests set the public fields of two fakes, run client code against them and then check which
// calls arrived. The task manager fake logs a line of text per call before it picks an answer, so
// failed calls are logged too; the policy fake only counts its start and stop queries. Answers
// come from the scripted result fields or from lookups by UTF-8 name, where a missing entry gives
// errNotFound, except that task commands succeed by default. The log has a mutex and the counter
// is atomic, but the scripted fields have no lock, so set them before other threads call in.
inline std::string Utf8(const oxa::types::string16_t& text) { return oxa::text::Utf16ToUtf8(text); }

class FakeTaskManager : public oxa::testing::TestObject<vul::IVulTaskManager> {
 public:
  // The constructor is private, so this is the way to get an instance; the object is made
  // self-owned before its pointer is handed out.
  static oxa::objptr_t<FakeTaskManager> Create(oxa::IAllocator* allocator) {
    auto* p = new FakeTaskManager(allocator);
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeTaskManager>(p, false);
  }

  result_t GetTaskList(oxa::types::vector_t<vul::core::TaskInfo>& out, ErrorText& error) override {
    Log("GetTaskList");
    // A failing answer leaves the list untouched and fills the error text. A success code other
    // than sOk still delivers the tasks and is returned unchanged.
    if (OXA_FAILED(listAnswer)) {
      error = oxa::types::string16_t(u"no list");
      return listAnswer;
    }
    // Appends without clearing, so entries the caller already had stay in front.
    for (const vul::core::TaskInfo& task : tasks) out.push_back(task);
    return listAnswer;
  }
  result_t GetTaskSchedule(const oxa::types::string16_t& name, vul::core::TaskScheduleInfo& schedule) override {
    Log("GetTaskSchedule " + Utf8(name));
    auto it = schedules.find(Utf8(name));
    // An unscripted name leaves the caller's schedule as it was.
    if (it == schedules.end()) return oxa::errNotFound;
    schedule = it->second;
    return oxa::sOk;
  }
  result_t StartTask(const oxa::types::string16_t& key, ErrorText&) override { return Command("StartTask", key); }
  result_t StopTask(const oxa::types::string16_t& key, ErrorText&) override { return Command("StopTask", key); }
  result_t PauseTask(const oxa::types::string16_t& key, ErrorText&) override { return Command("PauseTask", key); }
  result_t ResumeTask(const oxa::types::string16_t& key, ErrorText&) override { return Command("ResumeTask", key); }
  result_t DeleteTask(const oxa::types::string16_t& key, ErrorText&) override { return Command("DeleteTask", key); }
  result_t GetStatistic(const oxa::types::string16_t& name, oxa::any_struct_t& holder, ErrorText&) override {
    Log("GetStatistic " + Utf8(name));
    // Only a failure code matters here: with a success code the result is sOk or errNotFound,
    // depending on the lookup. The first entry with the name wins.
    if (OXA_FAILED(statisticAnswer)) return statisticAnswer;
    for (const vul::OxsStatistic& statistic : statistics) {
      if (statistic.taskName == name) {
        // The data is the same in both cases; only the descriptor differs, which lets a test hand
        // the client a structure labelled as another type.
        holder.assign(&statistic, handOutOtherStructure ? &kOther : vul::OxsStatisticDescriptor(), m_allocator.get());
        return oxa::sOk;
      }
    }
    return oxa::errNotFound;
  }
  result_t GetStatistics(oxa::types::vector_t<oxa::any_struct_t>& out, ErrorText&) override {
    Log("GetStatistics");
    if (OXA_FAILED(statisticsAnswer)) return statisticsAnswer;
    for (const vul::OxsStatistic& statistic : statistics) {
      oxa::any_struct_t holder(&statistic, handOutOtherStructure ? &kOther : vul::OxsStatisticDescriptor(),
                               m_allocator.get());
      out.push_back(std::move(holder));
    }
    return statisticsAnswer;
  }
  result_t GetOdsStatistics(vul::ScanStatistic& statistic) override {
    Log("GetOdsStatistics");
    // On failure the caller's counters keep their old values.
    if (OXA_SUCCEEDED(odsAnswer)) statistic = odsCounters;
    return odsAnswer;
  }
  // The entry stays in the scripted statistics, so later reads still return it.
  result_t DeleteStatistic(const vul::OxsStatistic& statistic) override {
    Log("DeleteStatistic " + Utf8(statistic.taskName));
    return deleteStatisticAnswer;
  }
  // The reserved slots all log the same word, so a test can count unexpected calls with
  // CountCalls("placeholder").
  result_t Reserved4() override { return Unexpected(); }
  result_t Reserved5() override { return Unexpected(); }
  result_t Reserved6() override { return Unexpected(); }
  result_t Reserved7() override { return Unexpected(); }
  result_t Reserved8() override { return Unexpected(); }
  result_t Reserved9() override { return Unexpected(); }
  result_t Reserved10() override { return Unexpected(); }
  result_t Reserved12() override { return Unexpected(); }
  result_t Reserved15() override { return Unexpected(); }
  result_t Reserved17() override { return Unexpected(); }
  result_t Reserved18() override { return Unexpected(); }
  result_t Reserved21() override { return Unexpected(); }

  // Returns a copy made under the lock, so the caller can walk it while other threads keep
  // logging.
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
  }
  // Matches by prefix: with "GetStatistics" and "GetStatistic Scan" logged, "GetStatistic" counts
  // 2, while "GetStatistic " with a trailing space counts 1. Calls() takes the mutex, so it must
  // not be held here.
  int CountCalls(const std::string& prefix) {
    int n = 0;
    for (const std::string& call : Calls())
      if (call.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
  }

  std::vector<vul::core::TaskInfo> tasks;
  std::vector<vul::OxsStatistic> statistics;
  std::map<std::string, vul::core::TaskScheduleInfo> schedules;
  std::map<std::string, result_t> commandAnswers;  // by operation name
  vul::ScanStatistic odsCounters;
  result_t listAnswer = oxa::sOk;
  result_t statisticsAnswer = oxa::sOk;
  result_t statisticAnswer = oxa::sOk;
  result_t odsAnswer = oxa::sOk;
  result_t deleteStatisticAnswer = oxa::sOk;
  bool handOutOtherStructure = false;

 private:
  explicit FakeTaskManager(oxa::IAllocator* allocator) : m_allocator(allocator) {}
  // The answer depends on the operation alone, whatever the key, and the scripted tasks do not
  // change state.
  result_t Command(const char* name, const oxa::types::string16_t& key) {
    Log(std::string(name) + " " + Utf8(key));
    auto it = commandAnswers.find(name);
    return it == commandAnswers.end() ? oxa::sOk : it->second;
  }
  result_t Unexpected() {
    Log("placeholder");
    return oxa::errNotImplemented;
  }
  void Log(const std::string& call) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
  }

  // Static, so its address stays valid for holders that outlive the fake.
  static inline const oxa::detail::structure_descriptor kOther =
      oxa::MakeStructureDescriptor<vul::OxsStatistic>(0x12345678u, "other");
  oxa::objptr_t<oxa::IAllocator> m_allocator;
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

class FakeTaskPolicyProvider : public oxa::testing::TestObject<vul::IPolicyProvider> {
 public:
  static oxa::objptr_t<FakeTaskPolicyProvider> Create() {
    auto* p = new FakeTaskPolicyProvider();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeTaskPolicyProvider>(p, false);
  }
  result_t CanBeStarted(const oxa::types::string16_t& name, bool& allowed) override {
    // Counted before the lookup, so queries that end in errNotFound count as well.
    ++rightCalls;
    auto it = canStart.find(Utf8(name));
    if (it == canStart.end()) return oxa::errNotFound;
    allowed = it->second;
    return oxa::sOk;
  }
  result_t CanBeStopped(const oxa::types::string16_t& name, bool& allowed) override {
    ++rightCalls;
    auto it = canStop.find(Utf8(name));
    if (it == canStop.end()) return oxa::errNotFound;
    allowed = it->second;
    return oxa::sOk;
  }
  result_t Reserved3() override { return oxa::errNotImplemented; }
  result_t Reserved4() override { return oxa::errNotImplemented; }
  result_t Reserved5() override { return oxa::errNotImplemented; }
  // Not included in rightCalls; both flags stay untouched on failure.
  result_t GetTaskManagementRights(bool& local, bool& group) override {
    if (OXA_SUCCEEDED(rightsAnswer)) {
      local = allowLocal;
      group = allowGroup;
    }
    return rightsAnswer;
  }
  std::map<std::string, bool> canStart, canStop;
  std::atomic<int> rightCalls{0};
  result_t rightsAnswer = oxa::sOk;
  bool allowLocal = true;
  bool allowGroup = false;
};

// A listed task.
inline vul::core::TaskInfo MakeTask(std::uint64_t id, const char16_t* name, const char16_t* type) {
  vul::core::TaskInfo task;
  task.taskId = id;
  task.taskName = name;
  task.taskType = type;
  // Equals TaskStateStopped in TaskListModel::TaskStates; a test that needs another state
  // overwrites it.
  task.state = 6;
  return task;
}

}  // namespace mivo_test
