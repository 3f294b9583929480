// An in-process stand-in of the service's application-information provider: a scripted record and
// answer, and the number of reads.
#pragma once

#include <atomic>
#include <mutex>

#include "oxa/testing/test_object.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_utils/app_info.h"

namespace mivo_test {

class FakeAppInfoProvider : public oxa::testing::TestObject<vul::IAppInfoProvider> {
 public:
  static oxa::objptr_t<FakeAppInfoProvider> Create() {
    auto* p = new FakeAppInfoProvider();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeAppInfoProvider>(p, false);
  }
  result_t GetAppInfo(vul::AppInfo& out) override {
    ++calls;
    std::lock_guard<std::mutex> lock(mutex);
    if (OXA_SUCCEEDED(answer)) out = info;
    return answer;
  }
  std::mutex mutex;
  std::atomic<int> calls{0};
  vul::AppInfo info;
  result_t answer = oxa::sOk;
};

}  // namespace mivo_test
