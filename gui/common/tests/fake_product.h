// In-process stand-ins of the protection service and of the framework connection to it, for the
// tests of the product link: a remote locator per connection, a product-information provider, an
// event subscriber that delivers events from the test's threads, and a remote client whose link the
// test turns on and off.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/common/remote_client.h"
#include "oxa/exception.h"
#include "oxa/interfaces.h"
#include "oxa/string.h"
#include "oxa/testing/map_service_locator.h"
#include "oxa/testing/test_object.h"
#include "platform/include/service/event_subscriber.h"
#include "platform/include/service/product_info_provider.h"
#include "platform/include/service/remote_events_receiver.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

namespace mivo_test {

class FakeProductInfoProvider : public oxa::testing::TestObject<vul::IProductInfoProvider> {
 public:
  static oxa::objptr_t<FakeProductInfoProvider> Create() {
    auto* p = new FakeProductInfoProvider();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeProductInfoProvider>(p, false);
  }
  result_t GetCurrentUserRole(std::uint32_t& role) override {
    ++calls;
    if (OXA_FAILED(failure)) return failure;
    role = this->role;
    return oxa::sOk;
  }
  std::atomic<std::uint32_t> role{0};
  std::atomic<result_t> failure{0};
  std::atomic<int> calls{0};
};

// Keeps a raw pointer to the receiver, as a service that does not count its callbacks; Deliver and
// Unsubscribe exclude each other, so that nothing is delivered once Unsubscribe has returned.
class FakeEventSubscriber : public oxa::testing::TestObject<vul::IEventSubscriber> {
 public:
  static oxa::objptr_t<FakeEventSubscriber> Create() {
    auto* p = new FakeEventSubscriber();
    p->MakeSelfOwned();
    return oxa::objptr_t<FakeEventSubscriber>(p, false);
  }

  result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                     std::optional<oxa::types::string16_t>& /*errorText*/) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++subscribeCalls;
    if (OXA_FAILED(subscribeFailure)) return subscribeFailure;
    m_receiver = receiver;
    lastFilter = filter;
    return oxa::sOk;
  }
  result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++unsubscribeCalls;
    if (receiver == m_receiver) m_receiver = nullptr;
    return unsubscribeFailure;
  }

  // One event to the subscribed receiver, on the calling thread; false when nobody is subscribed.
  bool Deliver(const vul::Event& event) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_receiver) return false;
    m_receiver->OnMessageReceive(event);
    return true;
  }
  // The receiver's name as the service would ask for it.
  std::string ReceiverName() {
    std::lock_guard<std::mutex> lock(m_mutex);
    oxa::types::string16_t name;
    if (m_receiver) m_receiver->GetReceiverName(name);
    return std::string(name.data(), name.data() + name.size());
  }
  bool Subscribed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_receiver != nullptr;
  }

  std::atomic<int> subscribeCalls{0};
  std::atomic<int> unsubscribeCalls{0};
  result_t subscribeFailure = 0;
  result_t unsubscribeFailure = 0;
  vul::EventFilter lastFilter;

 private:
  std::mutex m_mutex;
  vul::IRemoteEventsReceiver* m_receiver = nullptr;
};

// What a fake service offers on every new connection.
struct FakeService {
  FakeService()
      : productInfo(FakeProductInfoProvider::Create()), subscriber(FakeEventSubscriber::Create()) {}
  bool offerProductInfo = true;
  bool offerSubscriber = true;
  oxa::objptr_t<FakeProductInfoProvider> productInfo;
  oxa::objptr_t<FakeEventSubscriber> subscriber;
};

// The state of the link that every fake client of one test shares.
struct FakeLink {
  std::mutex mutex;
  bool serviceUp = true;           // Initialize succeeds, and connected clients give their locator
  result_t connectFailure = OXA_RESULT(0x80010116u);
  bool factoryThrows = false;      // the local locator lacks what a client needs
  FakeService service;
  std::atomic<int> created{0};
  std::atomic<int> destroyed{0};
  std::atomic<int> initialized{0};
  std::atomic<int> locatorRequests{0};
  std::vector<std::thread::id> creatorThreads;

  bool ServiceUp() {
    std::lock_guard<std::mutex> lock(mutex);
    return serviceUp;
  }
  void SetServiceUp(bool up) {
    std::lock_guard<std::mutex> lock(mutex);
    serviceUp = up;
  }
  // How many clients the thread has made.
  int CreatedOn(std::thread::id thread) {
    std::lock_guard<std::mutex> lock(mutex);
    int count = 0;
    for (const std::thread::id& creator : creatorThreads) count += creator == thread ? 1 : 0;
    return count;
  }
};

// One connection: a remote locator of its own, made when it connects and dropped with it, so that
// a locator kept past its connection's end is only alive through the references handed out.
class FakeRemoteClient : public vul::gui::IRemoteClient {
 public:
  explicit FakeRemoteClient(std::shared_ptr<FakeLink> link) : m_link(std::move(link)) {
    ++m_link->created;
    std::lock_guard<std::mutex> lock(m_link->mutex);
    m_link->creatorThreads.push_back(std::this_thread::get_id());
  }
  ~FakeRemoteClient() override { ++m_link->destroyed; }

  result_t Initialize(const oxa::types::string8_t& address) override {
    ++m_link->initialized;
    address8 = std::string(address.data(), address.size());
    std::lock_guard<std::mutex> lock(m_link->mutex);
    if (!m_link->serviceUp) return m_link->connectFailure;
    m_locator = oxa::testing::MapServiceLocator::Create();
    if (m_link->service.offerProductInfo) m_locator->Register<vul::IProductInfoProvider>(m_link->service.productInfo.get());
    if (m_link->service.offerSubscriber) m_locator->Register<vul::IEventSubscriber>(m_link->service.subscriber.get());
    return oxa::sOk;
  }

  oxa::objptr_t<oxa::IServiceLocator> GetRemoteServiceLocator() override {
    ++m_link->locatorRequests;
    if (!m_link->ServiceUp() || !m_locator) return nullptr;
    return oxa::objptr_t<oxa::IServiceLocator>(m_locator.get());
  }

  std::string address8;

 private:
  std::shared_ptr<FakeLink> m_link;
  oxa::objptr_t<oxa::testing::MapServiceLocator> m_locator;
};

inline vul::gui::RemoteClientFactory MakeFakeFactory(const std::shared_ptr<FakeLink>& link) {
  return [link](oxa::IServiceLocator*) -> std::unique_ptr<vul::gui::IRemoteClient> {
    if (link->factoryThrows) {
      oxa::CheckResultFailedException failure("remote/remote_client_initializer", 18, oxa::errInterfaceNotSupported);
      failure << "Cannot get tracer";
      throw failure;
    }
    return std::make_unique<FakeRemoteClient>(link);
  };
}

inline vul::Event MakeEvent(std::int64_t id, int type = 1) {
  vul::Event event;
  event.id = id;
  event.type = static_cast<vul::types::EventName::Type>(type);
  return event;
}

}  // namespace mivo_test
