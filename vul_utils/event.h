#pragma once

// One product event as the protection service delivers it to a subscriber and returns it from its
// event storage. Events cross threads by value: copies share nothing with their source but counted
// allocator and object references, so a copy queued on one thread and copied again by Qt onto
// another is independent of the event that the service delivered.

#include <cstdint>

#include "oxa/result.h"
#include "oxa/string.h"
#include "oxa/variant.h"
#include "oxa/vector.h"
#include "vul_utils/additional_field.h"
#include "vul_utils/clearing_optional.h"
#include "vul_utils/event_names.h"
#include "vul_utils/product_enums.h"

namespace vul {

struct Event {
    using IdType = int64_t;

    // The user who caused the event.
    struct UserInfo {
        uint32_t userId = 0;
        oxa::types::string16_t userName;
    };

    // Type -1 (not set), Informational, Product, no user, the current time, no fields.
    Event();
    Event(const Event& other);
    // Moving leaves the source without a user part.
    Event(Event&& other) noexcept;
    Event& operator=(const Event& other);
    Event& operator=(Event&& other) noexcept;
    ~Event();

    // The value of the first field with this id: 0, or 0x8000004b with data unchanged when the
    // event has no such field.
    result_t GetAdditionalData(types::AdditionalName::Type field, oxa::types::variant_t& data) const;
    // The first field with this id as a number, whichever integer kind the service gave it (signed
    // values as their two's complement); false with value unchanged when there is no such field or
    // it holds no integer.
    bool GetAdditionalNumber(types::AdditionalName::Type field, uint64_t& value) const;

    IdType id = 0;                                                    // number in the event storage
    types::EventName::Type type = static_cast<types::EventName::Type>(-1);
    types::DangerLevel::Type dangerLevel = types::DangerLevel::Informational;
    types::Initiator::Type initiator = types::Initiator::Product;
    ClearingOptional<UserInfo> userInfo;                              // present when a user caused it
    int64_t date = 0;                                                 // seconds since 1970, UTC
    oxa::types::vector_t<AdditionalField> additionalData;             // in the service's order
};

// Qt meta-type functions: copy-construct (or default-construct without a source) in place, and
// destroy in place without freeing the place.
void* EventMetaTypeConstruct(void* where, const void* source);
void EventMetaTypeDestruct(void* where);

}  // namespace vul

// The record as a Qt meta-type, for code built with Qt (every target that links Qt Core has
// QT_CORE_LIB defined); the remoting and the stand-in service carry events without Qt.
#ifdef QT_CORE_LIB
#include <QMetaType>

namespace vul {

// Registers the meta-type "vul::Event" (once per process is enough; later calls give the same id).
inline int RegisterEventMetaType() {
    // Qt copies the record with the construct function and never moves its bytes.
    return QMetaType::registerNormalizedType(
        QByteArray("vul::Event"), EventMetaTypeDestruct, EventMetaTypeConstruct, static_cast<int>(sizeof(Event)),
        QMetaType::NeedsConstruction | QMetaType::NeedsDestruction | QMetaType::WasDeclaredAsMetaType, nullptr);
}

}  // namespace vul

Q_DECLARE_METATYPE(vul::Event)
#endif
