// The service's event subscriptions: every receiver with its filter. Emit hands an event to each
// receiver whose filter lets it through; Unsubscribe takes a receiver out under the same lock, so
// once it returns no further event is handed to that receiver.
//
// The filter rule of the stand-in: with wanted types listed, only those types; without, every type;
// in both cases minus the excluded types; every (field, value) pair must match a field of the
// event with the same id and an equal value.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

#include "oxa/interfaces.h"
#include "platform/include/service/remote_events_receiver.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"

namespace mivo::standin {

class EventStore;

class EventHub {
public:
    // Every event published from now on is stored there first (null: none is stored).
    void SetStore(EventStore* store) noexcept { m_store = store; }

    // What one subscription may keep: its filter and its name, counted as they take on the wire
    // (the service's own filters take a few hundred bytes).
    static constexpr std::size_t kMostSubscriptionBytes = 4096;

    // 0; 0x80010105 when the receiver is subscribed already, 0x8000005c when the filter and the name
    // take more than kMostSubscriptionBytes.
    result_t Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                       const oxa::types::string16_t& name);
    // 0 with the name it subscribed under; 0x8000004c when the receiver is not subscribed.
    result_t Unsubscribe(vul::IRemoteEventsReceiver* receiver, oxa::types::string16_t* name = nullptr);
    // Stores the event (which sets its id: its own while ids grow, else the next one) and hands it
    // to every receiver whose filter takes it, in the order of storing; false with a reason when the
    // storage cannot keep it (then nobody gets it). delivered counts the receivers.
    bool Publish(vul::Event& event, std::size_t& delivered, std::string& error);
    // Publishes a copy; how many receivers it was handed to (0 when the storage refused it).
    std::size_t Emit(const vul::Event& event);
    void Clear();

    std::size_t Count() const;
    Json::Value Describe() const;

    static bool Matches(const vul::EventFilter& filter, const vul::Event& event);

private:
    struct Subscription {
        oxa::objptr_t<vul::IRemoteEventsReceiver> receiver;
        vul::EventFilter filter;
        oxa::types::string16_t name;
    };

    mutable std::mutex m_mutex;
    std::vector<Subscription> m_subscriptions;
    EventStore* m_store = nullptr;
};

}  // namespace mivo::standin
