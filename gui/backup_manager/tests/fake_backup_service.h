// In-process stand-ins of the protection service's backup manager and backup configurator: a list
// of stored objects (with the objects each contains), scripted answers, and a record of every call.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "gui/common/tests/call_gate.h"
#include "oxa/testing/test_object.h"
#include "oxa/variant.h"
#include "platform/include/service/backup_manager.h"

namespace mivo_test {

// The tests set the answers and the stored objects in the public fields; the worker's calls read
// them and leave their arguments in the record fields. Neither Remove nor Restore takes anything
// out of stored: a test that wants an object gone calls Erase.
class FakeBackupManager : public oxa::testing::TestObject<vul::IVultBackupManager> {
 public:
  static oxa::objptr_t<FakeBackupManager> Create() {
    auto* p = new FakeBackupManager();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeBackupManager>(p, false);
  }

  // Every operation may come from the backup worker's thread; the test reads the records once the
  // worker has answered, and changes the answers while it is idle.
  result_t Query(const vul::QueryFilter& filter, vul::BackupItems& items) override {
    {
      // The lock is let go before the gate: a query waiting there with the lock held would block
      // QueryCount, Add and Erase, which a test may call meanwhile.
      std::lock_guard<std::mutex> lock(m_mutex);
      queries.push_back(filter);
    }
    m_queryGate.Pass();
    // Answers and objects are read only after the gate, so a held query sees what the test changed
    // while it waited.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (throwOnQuery) throw std::bad_alloc();
    // A failing answer leaves items as they came in; a success code, also one other than sOk, is
    // returned together with the selected objects.
    if (OXA_FAILED(queryAnswer)) return queryAnswer;
    for (const vul::BackupItemInfo& item : stored)
      if (Selects(filter, item)) items.push_back(item);
    return queryAnswer;
  }
  result_t Remove(const vul::QueryFilter& filter) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    removeFilters.push_back(filter);
    return removeAnswer;
  }
  result_t Remove(const oxa::types::vector_t<std::uint64_t>& ids) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    removedIds.emplace_back(ids.begin(), ids.end());
    // Taken from the front, one for each removal by ids: with two answers scripted, the third call
    // gets removeAnswer. Removal by a filter does not use the list.
    if (!removeAnswers.empty()) {
      const result_t answer = removeAnswers.front();
      removeAnswers.erase(removeAnswers.begin());
      return answer;
    }
    return removeAnswer;
  }
  result_t Restore(vul::BackupId id, const oxa::types::string16_t& path) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    restoredIds.push_back(id);
    restorePaths.push_back(path);
    // Thrown after the call is recorded, so a test can still see which restore was tried.
    if (throwOnRestore) throw std::runtime_error("the service went away");
    const auto answer = restoreAnswers.find(id);
    return answer != restoreAnswers.end() ? answer->second : restoreAnswer;
  }

  // Queries wait (after being recorded) until ReleaseQueries.
  void HoldQueries() { m_queryGate.Shut(); }
  void ReleaseQueries() { m_queryGate.Open(); }
  // Until a query waits (false after the timeout).
  bool WaitUntilHolding(int ms = 5000) { return m_queryGate.WaitUntilWaiting(ms); }
  std::size_t QueryCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return queries.size();
  }
  void Erase(std::uint64_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = stored.begin(); it != stored.end(); ++it)
      if (it->id == id) {
        stored.erase(it);
        return;
      }
  }

  void Add(std::uint64_t id, std::uint64_t size, std::vector<std::uint64_t> contained = {},
           const char16_t* path = u"/home/alice/object") {
    std::lock_guard<std::mutex> lock(m_mutex);
    vul::BackupItemInfo item;
    item.id = id;
    item.path = oxa::types::string16_t(path);
    item.size = size;
    stored.push_back(item);
    // Written even when nothing is contained: Selects looks the id up with at(), which throws for
    // an object put into stored without an entry here.
    children[id] = std::move(contained);
  }

  std::vector<vul::BackupItemInfo> stored;
  std::map<std::uint64_t, std::vector<std::uint64_t>> children;
  result_t queryAnswer = oxa::sOk;
  result_t removeAnswer = oxa::sOk;
  result_t restoreAnswer = oxa::sOk;
  std::map<std::uint64_t, result_t> restoreAnswers;  // by id, before restoreAnswer
  std::vector<result_t> removeAnswers;               // one per removal, before removeAnswer
  bool throwOnQuery = false;
  bool throwOnRestore = false;

  std::vector<vul::QueryFilter> queries;
  std::vector<vul::QueryFilter> removeFilters;
  std::vector<std::vector<std::uint64_t>> removedIds;
  std::vector<vul::BackupId> restoredIds;
  std::vector<oxa::types::string16_t> restorePaths;

 private:
  std::mutex m_mutex;
  CallGate m_queryGate;

  // All conditions must hold, so a filter without any selects every object. Only a 64-bit unsigned
  // value with one of the two known pairs of field and relation can match; any other condition
  // rules the object out. With object 4 containing 40 and 41, "ChildrenList contains 41" selects
  // it and "ObjectId == 41" does not. Query calls this with m_mutex held.
  bool Selects(const vul::QueryFilter& filter, const vul::BackupItemInfo& item) const {
    for (const vul::QueryCondition& condition : filter.conditions) {
      const std::uint64_t* value = condition.value.get_if<std::uint64_t>();
      if (!value) return false;
      if (condition.fieldName == u"ObjectId" && condition.relation == u"==") {
        if (item.id != *value) return false;
      } else if (condition.fieldName == u"ChildrenList" && condition.relation == u"contains") {
        bool holds = false;
        for (std::uint64_t child : children.at(item.id)) holds = holds || child == *value;
        if (!holds) return false;
      } else {
        return false;
      }
    }
    return true;
  }
};

class FakeBackupConfigurator : public oxa::testing::TestObject<vul::IVulBackupConfigurator> {
 public:
  static oxa::objptr_t<FakeBackupConfigurator> Create() {
    auto* p = new FakeBackupConfigurator();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeBackupConfigurator>(p, false);
  }
  result_t Reserved1() override { return oxa::errNotImplemented; }
  result_t GetSettings(vul::settings::BackupSettings& settings) override {
    // Kept before anything is written, so a test can see the values the caller passed in, also
    // when the answer is a failure.
    received.push_back(settings);
    if (OXA_FAILED(answer)) return answer;
    settings.storagePeriod = storagePeriod;
    settings.sizeLimit = sizeLimit;
    return answer;
  }

  std::uint32_t storagePeriod = 30;
  std::uint32_t sizeLimit = 0;
  result_t answer = oxa::sOk;
  std::vector<vul::settings::BackupSettings> received;
};

}  // namespace mivo_test
