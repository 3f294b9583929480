// In-process stand-ins of the protection service's policy provider, policy manager and
// application-settings handler, and a remote client whose service locator the test fills.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gui/common/product_connection.h"
#include "gui/common/remote_client.h"
#include "gui/common/tests/test_gui_app.h"
#include "oxa/any_struct.h"
#include "oxa/structure_descriptor.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/test_object.h"
#include "platform/include/service/app_settings_handler.h"
#include "platform/include/service/policy_provider.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"
#include "vul_utils/vul_policy.h"

namespace mivo_test {

// Plays the policy provider with a scripted answer. Only GetTaskManagementRights does real work;
// the other methods return errNotImplemented, so code that strays to one of them gets a failure
// instead of a plausible answer.
class FakePolicyProvider : public oxa::testing::TestObject<vul::IPolicyProvider> {
 public:
  // The returned pointer takes over the object's first reference without adding one (the false
  // argument). A test can therefore expect RefCount() to be 1 once it alone holds the fake.
  static oxa::objptr_t<FakePolicyProvider> Create() {
    auto* p = new FakePolicyProvider();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakePolicyProvider>(p, false);
  }
  result_t CanBeStarted(const oxa::types::string16_t&, bool&) override { return oxa::errNotImplemented; }
  result_t CanBeStopped(const oxa::types::string16_t&, bool&) override { return oxa::errNotImplemented; }
  result_t Reserved3() override { return oxa::errNotImplemented; }
  result_t Reserved4() override { return oxa::errNotImplemented; }
  result_t Reserved5() override { return oxa::errNotImplemented; }
  result_t GetTaskManagementRights(bool& local, bool& group) override {
    ++calls;
    // The flags are written only on success, so a test can preset its own and see that a failing
    // call left them alone.
    if (OXA_SUCCEEDED(answer)) {
      local = allowLocal;
      group = allowGroup;
    }
    return answer;
  }
  std::atomic<int> calls{0};
  result_t answer = oxa::sOk;
  bool allowLocal = false;
  bool allowGroup = false;
};

class FakePolicyManager : public oxa::testing::TestObject<vul::IPolicyManager> {
 public:
  static oxa::objptr_t<FakePolicyManager> Create() {
    auto* p = new FakePolicyManager();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakePolicyManager>(p, false);
  }
  // The caller's type is saved before it is overwritten. The scripted type is written whatever the
  // answer is: with answer 0x8000004b and policyType 3 the record still comes back holding 3,
  // which exposes a caller that reads it without checking the answer.
  result_t GetPolicy(vul::VulPolicy& policy) override {
    ++calls;
    receivedType = policy.PolicyType;
    policy.PolicyType = policyType;
    return answer;
  }
  std::atomic<int> calls{0};
  result_t answer = OXA_RESULT(1);  // no policy
  std::int32_t policyType = 0;
  // Starts at -1, so a 0 seen later was sent by a caller and is not just the initial value.
  std::int32_t receivedType = -1;
};

class FakeAppSettingsHandler : public oxa::testing::TestObject<vul::IAppSettingsHandler> {
 public:
  static oxa::objptr_t<FakeAppSettingsHandler> Create(oxa::IAllocator* allocator) {
    auto* p = new FakeAppSettingsHandler(allocator);
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeAppSettingsHandler>(p, false);
  }
  result_t GetAppSettings(oxa::any_struct_t& holder) override {
    ++getCalls;
    // Both early exits leave the holder as the caller passed it. With handOutNothing the caller
    // still gets the success code, so it has to look at the holder as well as the result.
    if (OXA_FAILED(getAnswer) || handOutNothing) return getAnswer;
    // Static, because the holder is given the descriptor's address, which has to stay valid after
    // this call returns.
    static const oxa::detail::structure_descriptor appSettings =
        oxa::MakeStructureDescriptor<vul::settings::AppSettings>(vul::settings::AppSettings::SerId,
                                                                 "vul::settings::AppSettings");
    // The same C++ type under a different id and name: the data handed out is identical and only
    // the descriptor tells the two apart.
    static const oxa::detail::structure_descriptor other =
        oxa::MakeStructureDescriptor<vul::settings::AppSettings>(0x12345678u, "other");
    holder.assign(&settings, handOutOtherStructure ? &other : &appSettings, m_allocator.get());
    return getAnswer;
  }
  // Records the request but does not apply it: settings stays as the test filled it, so a later
  // GetAppSettings does not show the change. The message is appended even when setAnswer is a
  // failure.
  result_t SetAppSettings(const vul::settings::SettingsChangeList& changes,
                          oxa::types::vector_t<vul::TrMessage>& messages,
                          const vul::SetAppSettingsOptions& options) override {
    ++setCalls;
    lastChanges = changes;
    lastOptions = options;
    // Runs after the arguments are recorded, so the hook can already inspect lastChanges and
    // lastOptions. The test is needed because calling an empty std::function throws.
    if (onSet) onSet();
    messages.push_back(vul::TrMessage::FromText("the service's word"));
    return setAnswer;
  }
  vul::settings::AppSettings settings;
  bool handOutOtherStructure = false;
  bool handOutNothing = false;  // success with the structure left empty
  std::function<void()> onSet;  // runs inside SetAppSettings, on the caller's thread
  result_t getAnswer = oxa::sOk;
  result_t setAnswer = oxa::sOk;
  std::atomic<int> getCalls{0};
  std::atomic<int> setCalls{0};
  // Empty until the first SetAppSettings; each further call replaces the value, so only the latest
  // request can be inspected.
  std::optional<vul::settings::SettingsChangeList> lastChanges;
  std::optional<vul::SetAppSettingsOptions> lastOptions;

 private:
  explicit FakeAppSettingsHandler(oxa::IAllocator* allocator) : m_allocator(allocator) {}
  oxa::objptr_t<oxa::IAllocator> m_allocator;
};

// A connection that is always up and hands out the test's locator.
class MapRemoteClient : public vul::gui::IRemoteClient {
 public:
  explicit MapRemoteClient(oxa::objptr_t<oxa::testing::MapServiceLocator> locator) : m_locator(std::move(locator)) {}
  // Ignores the address and succeeds, so no socket is needed.
  result_t Initialize(const oxa::types::string8_t&) override { return oxa::sOk; }
  // Hands out the same locator on every request, even after the test has cleared it. That is how a
  // test gets a live connection whose interfaces are missing.
  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator() override {
    return oxa::objptr_t<oxa::IServiceLocator>(m_locator.get());
  }

 private:
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_locator;
};

// The lambda keeps its own reference to the locator, and each client it makes shares that one map,
// so what the test registers or clears later is seen through clients already made.
inline vul::gui::RemoteClientFactory MakeMapClientFactory(oxa::objptr_t<oxa::testing::MapServiceLocator> locator) {
  return [locator](oxa::IServiceLocator*) -> std::unique_ptr<vul::gui::IRemoteClient> {
    return std::make_unique<MapRemoteClient>(locator);
  };
}

// Installs in the test application a product connection whose service is the locator.
inline void ConnectToMap(oxa::IServiceLocator* localSl, const vul::loader::StartupData& startupData,
                         const oxa::objptr_t<oxa::testing::MapServiceLocator>& locator) {
  TestGuiApp::Instance().SetProductConnection(
      new vul::gui::ProductConnection(localSl, startupData, MakeMapClientFactory(locator)));
}

}  // namespace mivo_test
