#include "platform/service/event_hub.h"

#include "platform/remoting/codec.h"
#include "platform/service/event_json.h"
#include "platform/service/event_store.h"

namespace mivo::standin {

result_t EventHub::Subscribe(vul::IRemoteEventsReceiver* receiver, const vul::EventFilter& filter,
                             const oxa::types::string16_t& name) {
    if (!receiver) return oxa::errInvalidArgument;
    // Kept until the client goes: a frame may carry megabytes of filter, which the decoded form
    // keeps several times over. Every item takes four bytes at least, so a long list is refused
    // before it is encoded.
    const std::size_t items = filter.eventTypes.size() + filter.excludedEventTypes.size() + filter.fieldValues.size();
    oxa::remoting::Writer size;
    if (items > kMostSubscriptionBytes / 4 || !size.EventFilter(filter) ||
        size.Bytes().size() + 2 * name.size() > kMostSubscriptionBytes)
        return oxa::errInvalidSize;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Subscription& s : m_subscriptions)
        if (s.receiver.get() == receiver) return oxa::errAlreadyExists;
    m_subscriptions.push_back(Subscription{oxa::objptr_t<vul::IRemoteEventsReceiver>(receiver), filter, name});
    return oxa::sOk;
}

result_t EventHub::Unsubscribe(vul::IRemoteEventsReceiver* receiver, oxa::types::string16_t* name) {
    oxa::objptr_t<vul::IRemoteEventsReceiver> released;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_subscriptions.begin(); it != m_subscriptions.end(); ++it) {
        if (it->receiver.get() == receiver) {
            released.swap(it->receiver);
            if (name) *name = it->name;
            m_subscriptions.erase(it);
            return oxa::sOk;
        }
    }
    return oxa::errNotFound;
}

bool EventHub::Publish(vul::Event& event, std::size_t& delivered, std::string& error) {
    delivered = 0;
    // Storing and handing over under one lock: receivers get events in the order of their ids.
    std::lock_guard<std::mutex> lock(m_mutex);
    // A published event keeps its id only while ids grow; otherwise it gets the next one.
    if (m_store && !m_store->Store(event, error, true)) return false;
    for (const Subscription& s : m_subscriptions) {
        if (!Matches(s.filter, event)) continue;
        // The receiver only queues the event for its connection's delivery thread.
        if (OXA_SUCCEEDED(s.receiver->OnMessageReceive(event))) ++delivered;
    }
    return true;
}

std::size_t EventHub::Emit(const vul::Event& event) {
    vul::Event copy = event;
    std::size_t delivered = 0;
    std::string error;
    return Publish(copy, delivered, error) ? delivered : 0;
}

void EventHub::Clear() {
    std::vector<Subscription> released;
    std::lock_guard<std::mutex> lock(m_mutex);
    released.swap(m_subscriptions);
}

std::size_t EventHub::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_subscriptions.size();
}

Json::Value EventHub::Describe() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    Json::Value out(Json::arrayValue);
    for (const Subscription& s : m_subscriptions) {
        Json::Value entry(Json::objectValue);
        entry["name"] = Utf16ToUtf8(s.name);
        entry["filter"] = FilterToJson(s.filter);
        out.append(entry);
    }
    return out;
}

namespace {

bool SameValue(const oxa::types::variant_t& a, const oxa::types::variant_t& b) {
    oxa::remoting::Writer wa, wb;
    if (!wa.Variant(a) || !wb.Variant(b)) return false;
    return wa.Bytes() == wb.Bytes();
}

}  // namespace

bool EventHub::Matches(const vul::EventFilter& filter, const vul::Event& event) {
    if (!filter.eventTypes.empty()) {
        bool wanted = false;
        for (auto type : filter.eventTypes) wanted = wanted || type == event.type;
        if (!wanted) return false;
    }
    for (auto type : filter.excludedEventTypes)
        if (type == event.type) return false;
    for (const vul::AdditionalField& condition : filter.fieldValues) {
        bool found = false;
        for (const vul::AdditionalField& field : event.additionalData)
            found = found || (field.field == condition.field && SameValue(field.value, condition.value));
        if (!found) return false;
    }
    return true;
}

}  // namespace mivo::standin
