// In-process stand-ins of the protection service's backup manager and backup configurator: a list
// of stored objects (with the objects each contains), scripted answers, and a record of every call.
#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "oxa/testing/test_object.h"
#include "oxa/variant.h"
#include "platform/include/service/backup_manager.h"

namespace mivo_test {

class FakeBackupManager : public oxa::testing::TestObject<vul::IVultBackupManager> {
 public:
  static oxa::objptr_t<FakeBackupManager> Create() {
    auto* p = new FakeBackupManager();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeBackupManager>(p, false);
  }

  result_t Query(const vul::QueryFilter& filter, vul::BackupItems& items) override {
    queries.push_back(filter);
    if (throwOnQuery) throw std::bad_alloc();
    if (OXA_FAILED(queryAnswer)) return queryAnswer;
    for (const vul::BackupItemInfo& item : stored)
      if (Selects(filter, item)) items.push_back(item);
    return queryAnswer;
  }
  result_t Remove(const vul::QueryFilter& filter) override {
    removeFilters.push_back(filter);
    return removeAnswer;
  }
  result_t Remove(const oxa::types::vector_t<std::uint64_t>& ids) override {
    removedIds.emplace_back(ids.begin(), ids.end());
    return removeAnswer;
  }
  result_t Restore(vul::BackupId id, const oxa::types::string16_t& path) override {
    restoredIds.push_back(id);
    restorePaths.push_back(path);
    return restoreAnswer;
  }

  void Add(std::uint64_t id, std::uint64_t size, std::vector<std::uint64_t> contained = {}) {
    vul::BackupItemInfo item;
    item.id = id;
    item.path = oxa::types::string16_t(u"/home/alice/object");
    item.size = size;
    stored.push_back(item);
    children[id] = std::move(contained);
  }

  std::vector<vul::BackupItemInfo> stored;
  std::map<std::uint64_t, std::vector<std::uint64_t>> children;
  result_t queryAnswer = oxa::sOk;
  result_t removeAnswer = oxa::sOk;
  result_t restoreAnswer = oxa::sOk;
  bool throwOnQuery = false;

  std::vector<vul::QueryFilter> queries;
  std::vector<vul::QueryFilter> removeFilters;
  std::vector<std::vector<std::uint64_t>> removedIds;
  std::vector<vul::BackupId> restoredIds;
  std::vector<oxa::types::string16_t> restorePaths;

 private:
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
