// The protection service's event subscriber.
#pragma once

#include <optional>

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"
#include "platform/include/service/remote_events_receiver.h"

namespace vul {

struct EventFilter;  // vul_utils/event_filter.h

constexpr oxa::iid_t iidEventSubscriber = 0x3A110E55u;

class IEventSubscriber : public oxa::IObject {
 public:
  OXA_DECLARE_IID(iidEventSubscriber);
  // Slot 3: after success the service calls receiver->OnMessageReceive once per event that the
  // filter lets through, from its own threads, until Unsubscribe returns. errorText may receive a
  // text about a failure.
  virtual result_t Subscribe(IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                             std::optional<oxa::types::string16_t>& errorText) = 0;
  // Slot 4: no event reaches the receiver after this returns.
  virtual result_t Unsubscribe(IRemoteEventsReceiver* receiver) = 0;

 protected:
  ~IEventSubscriber() = default;
};

}  // namespace vul
