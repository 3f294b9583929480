// The protection service as the protection centre and the main window's application information
// read it, as in-process stand-ins registered on one remote locator: the application information,
// the task manager with the policy provider, the policy manager, the backup storage and the event
// subscriber; and a product connection of the test application to them.
//
//   std::optional<mivo_test::FakeProtectionServices> m_fakes;
//   void init() { m_fakes.emplace(); m_fakes->Connect(); }
//   void cleanup() { m_fakes.reset(); }
#pragma once

#include <atomic>
#include <mutex>

#include "gui/backup_manager/tests/fake_backup_service.h"
#include "gui/common/product_connection.h"
#include "gui/common/tests/fake_policy_service.h"
#include "gui/common/tests/fake_product.h"
#include "gui/common/tests/test_gui_app.h"
#include "gui/task_manager/tests/fake_task_manager.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/test_object.h"
#include "platform/include/service/app_info_provider.h"
#include "vul_common/startup_data.h"
#include "vul_utils/app_info.h"

namespace mivo_test {

// Answers the record it holds (under its mutex, which a test takes while another thread may read),
// or the scripted failure; counts the reads.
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

struct FakeProtectionServices {
  FakeProtectionServices()
      : remoteSl(oxa::testing::MapServiceLocator::Create()),
        appInfo(FakeAppInfoProvider::Create()),
        taskManager(FakeTaskManager::Create(TestGuiApp::Instance().allocator.get())),
        policy(FakeTaskPolicyProvider::Create()),
        policyManager(FakePolicyManager::Create()),
        backup(FakeBackupManager::Create()),
        backupSettings(FakeBackupConfigurator::Create()),
        subscriber(FakeEventSubscriber::Create()) {
    remoteSl->Register<vul::IAppInfoProvider>(appInfo.get());
    remoteSl->Register<vul::IVulTaskManager>(taskManager.get());
    remoteSl->Register<vul::IPolicyProvider>(policy.get());
    remoteSl->Register<vul::IPolicyManager>(policyManager.get());
    remoteSl->Register<vul::IVultBackupManager>(backup.get());
    remoteSl->Register<vul::IVulBackupConfigurator>(backupSettings.get());
    remoteSl->Register<vul::IEventSubscriber>(subscriber.get());
  }
  // The connection goes first: nothing reaches the stand-ins once they are withdrawn.
  ~FakeProtectionServices() {
    TestGuiApp::Instance().SetProductConnection(nullptr);
    remoteSl->Clear();
  }
  FakeProtectionServices(const FakeProtectionServices&) = delete;
  FakeProtectionServices& operator=(const FakeProtectionServices&) = delete;

  // A product connection of the test application to the stand-ins (again after a test dropped it).
  void Connect() {
    TestGuiApp::Instance().SetProductConnection(new vul::gui::ProductConnection(
        TestGuiApp::Instance().locator.get(), startupData, MakeMapClientFactory(remoteSl)));
  }

  vul::loader::StartupData startupData;
  oxa::objptr_t<oxa::testing::MapServiceLocator> remoteSl;
  oxa::objptr_t<FakeAppInfoProvider> appInfo;
  oxa::objptr_t<FakeTaskManager> taskManager;
  oxa::objptr_t<FakeTaskPolicyProvider> policy;
  oxa::objptr_t<FakePolicyManager> policyManager;
  oxa::objptr_t<FakeBackupManager> backup;
  oxa::objptr_t<FakeBackupConfigurator> backupSettings;
  oxa::objptr_t<FakeEventSubscriber> subscriber;
};

}  // namespace mivo_test
