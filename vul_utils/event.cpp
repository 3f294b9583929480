/*
 * Gives an event its copying, moving and destruction, the lookup of a field by id, and the
 * in-place construction that Qt's meta-type system calls. GetAdditionalNumber is built on
 * GetAdditionalData, so both settle on the first entry with the id. Copy assignment runs through
 * the copy constructor and then the move assignment, which cannot throw, so the target changes
 * only once the copy is complete.
 */
#include "vul_utils/event.h"

#include <ctime>
#include <new>
#include <utility>

namespace vul {

Event::Event() : date(static_cast<int64_t>(std::time(nullptr))) {}

Event::Event(const Event& other) = default;

Event::Event(Event&& other) noexcept = default;

Event& Event::operator=(const Event& other) {
    if (this != &other) {
        // Copy whole first, so a failed copy leaves this event as it was.
        Event copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Event& Event::operator=(Event&& other) noexcept = default;

// Fields go first (values by kind, then their storage), then the user part.
Event::~Event() = default;

result_t Event::GetAdditionalData(types::AdditionalName::Type field, oxa::types::variant_t& data) const {
    for (const AdditionalField& entry : additionalData) {
        if (entry.field == field) {
            data = entry.value;
            return oxa::sOk;
        }
    }
    return oxa::errUnspecified;
}

bool Event::GetAdditionalNumber(types::AdditionalName::Type field, uint64_t& value) const {
    oxa::types::variant_t data;
    if (OXA_FAILED(GetAdditionalData(field, data))) return false;
    if (const auto* v = data.get_if<std::uint32_t>()) {
        value = *v;
    } else if (const auto* v = data.get_if<std::uint64_t>()) {
        value = *v;
    } else if (const auto* v = data.get_if<std::int32_t>()) {
        // Widening to int64_t first spells out the sign extension: an int32_t of -1 becomes
        // 0xFFFFFFFFFFFFFFFF, the same number that an int64_t of -1 gives.
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(*v));
    } else if (const auto* v = data.get_if<std::int64_t>()) {
        value = static_cast<std::uint64_t>(*v);
    } else {
        return false;
    }
    return true;
}

void* EventMetaTypeConstruct(void* where, const void* source) {
    if (source) {
        return ::new (where) Event(*static_cast<const Event*>(source));
    }
    return ::new (where) Event();
}

void EventMetaTypeDestruct(void* where) {
    static_cast<Event*>(where)->~Event();
}

}  // namespace vul
