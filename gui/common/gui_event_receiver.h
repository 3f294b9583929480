// The GUI side of an event subscription: what the subscription's events thread hands each product
// event to (in practice the events processor of a model).
#pragma once

#include "oxa/interfaces.h"
#include "oxa/result.h"
#include "oxa/string.h"

namespace vul {
struct Event;
}  // namespace vul

namespace vul::gui {

class IGuiEventReceiver : public oxa::IObject {
 public:
  // Slot 3: one event, on the subscription's events thread; the result is not looked at.
  virtual result_t OnEvent(const vul::Event& event) = 0;
  // Slot 4: the name under which the receiver is known to the service.
  virtual result_t GetReceiverName(oxa::types::string16_t& name) const = 0;

 protected:
  ~IGuiEventReceiver() = default;
};

}  // namespace vul::gui
