// The callback through which the protection service delivers events to a subscriber.
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul {

struct Event;  // vul_utils/event.h

// Implemented by the program and handed to IEventSubscriber::Subscribe; it has no interface id
// of its own. The service calls it from its own threads.
class IRemoteEventsReceiver : public oxa::IObject {
 public:
  // Slot 3: one matching event.
  virtual result_t OnMessageReceive(const vul::Event& event) = 0;
  // Slot 4: the receiver's name.
  virtual result_t GetReceiverName(oxa::types::string16_t& name) const = 0;

 protected:
  ~IRemoteEventsReceiver() = default;
};

}  // namespace vul
