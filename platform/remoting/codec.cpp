/*
 * Turns the calls, results and events of the remoting into flat bytes and back. Writer appends to
 * m_bytes, while Reader walks a buffer through Take, which does the bounds check for every read.
 * Apart from the kind tag of a variant nothing on the wire says what a value is, so each Reader
 * method must read the same parts in the same order as its Writer twin. Lists and texts carry a
 * 32-bit count in front, optional parts a flag byte. A false result means an incomplete encoding
 * or a partly filled object, and the caller has to drop it.
 */
#include "platform/remoting/codec.h"

#include <cstring>
#include <new>

#include "platform/remoting/byte_order.h"

namespace oxa::remoting {

using types::variant_t;

// ---------------------------------------------------------------- Writer

void Writer::U32(std::uint32_t v) {
    std::uint8_t b[4];
    StoreLe32(b, v);
    m_bytes.insert(m_bytes.end(), b, b + 4);
}

void Writer::U64(std::uint64_t v) {
    std::uint8_t b[8];
    StoreLe64(b, v);
    m_bytes.insert(m_bytes.end(), b, b + 8);
}

// The bytes go in with no length of their own, so the other side must know the size, as for the 16
// bytes of vt_bytes16, or be sent a count first. data must not point into m_bytes, because insert
// may move that storage while it copies. A size of 0 adds nothing.
void Writer::Raw(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

// The prefix counts 16-bit units, not bytes: a text of 3 units gives the count 3 and then 6 bytes.
void Writer::String16(const types::string16_t& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    // The units go in one piece: texts are most of what events carry.
    const std::size_t at = m_bytes.size();
    // The pointer is taken only after the resize, which may move the buffer. The offset was
    // measured after the count was written, so the units land right behind it.
    m_bytes.resize(at + text.size() * 2);
    std::uint8_t* p = m_bytes.data() + at;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Low byte first, whatever the byte order of the machine: the unit 0x0416 becomes 16 04.
        const auto unit = static_cast<std::uint16_t>(text.data()[i]);
        p[2 * i] = static_cast<std::uint8_t>(unit);
        p[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
}

// The length is in bytes and no terminator follows, so embedded zero bytes survive. "ab" takes 6
// bytes: 4 for the length 2, then the two characters. StdString writes the same layout.
void Writer::String8(const types::string8_t& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Raw(text.data(), text.size());
}

void Writer::StdString(const std::string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Raw(text.data(), text.size());
}

// Writes the kind as a 32-bit tag, then a payload whose size follows from the kind or from its own
// count. The numeric values of type_t are thus part of the wire format, and a new kind needs a
// case here and in Reader::Variant. The tag is written inside each case, so a refused kind adds no
// bytes.
bool Writer::Variant(const variant_t& value) {
    const variant_t::type_t kind = value.value_type();
    const void* payload = value.payload();
    switch (kind) {
    case variant_t::vt_empty:
        U32(kind);
        return true;
    case variant_t::vt_byte1:
    case variant_t::vt_bool:
    case variant_t::vt_int8:
    case variant_t::vt_uint8: {
        // payload is an untyped pointer, so the fixed-size kinds are copied out with memcpy, which
        // asks nothing of alignment or of the type stored there.
        std::uint8_t v;
        std::memcpy(&v, payload, 1);
        U32(kind);
        // A bool is brought to exactly 0 or 1, because Reader::Bool rejects any other byte.
        U8(kind == variant_t::vt_bool ? (v ? 1 : 0) : v);
        return true;
    }
    case variant_t::vt_int16:
    case variant_t::vt_uint16: {
        std::uint16_t v;
        std::memcpy(&v, payload, 2);
        U32(kind);
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
        return true;
    }
    case variant_t::vt_int32:
    case variant_t::vt_uint32: {
        std::uint32_t v;
        std::memcpy(&v, payload, 4);
        U32(kind);
        U32(v);
        return true;
    }
    case variant_t::vt_int64:
    case variant_t::vt_uint64:
    case variant_t::vt_scalar8:
    case variant_t::vt_datetime: {
        // All four kinds travel as the same 8 raw bytes; only the tag tells them apart, so signed
        // and scalar values keep their exact bit pattern.
        std::uint64_t v;
        std::memcpy(&v, payload, 8);
        U32(kind);
        U64(v);
        return true;
    }
    case variant_t::vt_bytes16:
        U32(kind);
        Raw(payload, 16);
        return true;
    case variant_t::vt_string8:
        U32(kind);
        String8(*static_cast<const types::string8_t*>(payload));
        return true;
    case variant_t::vt_string16:
        U32(kind);
        String16(*static_cast<const types::string16_t*>(payload));
        return true;
    case variant_t::vt_byte_vector: {
        const auto& bytes = *static_cast<const types::byte_vector_t*>(payload);
        U32(kind);
        U32(static_cast<std::uint32_t>(bytes.size()));
        Raw(bytes.data(), bytes.size());
        return true;
    }
    default:
        // Counted objects and owned structures live in one process only.
        return false;
    }
}

// The id goes out before the variant is tried, so after a false result it is already in m_bytes
// without a value behind it.
bool Writer::Field(const vul::AdditionalField& field) {
    I32(field.field);
    return Variant(field.value);
}

// The count is written ahead of the elements. When one field cannot be encoded the count promises
// more than follows, so the bytes must not be sent.
bool Writer::Fields(const types::vector_t<vul::AdditionalField>& fields) {
    U32(static_cast<std::uint32_t>(fields.size()));
    for (const vul::AdditionalField& field : fields)
        if (!Field(field)) return false;
    return true;
}

void Writer::EventTypes(const types::vector_t<vul::types::EventName::Type>& list) {
    U32(static_cast<std::uint32_t>(list.size()));
    for (vul::types::EventName::Type type : list) I32(type);
}

// An event without user info and additional data takes 33 bytes: 8 for the id, 12 for the three
// codes, 1 for the flag, 8 for the date and 4 for the zero count. Only the additional data can
// make it fail, since its variants may hold a kind that does not travel.
bool Writer::Event(const vul::Event& event) {
    I64(event.id);
    I32(event.type);
    I32(event.dangerLevel);
    I32(event.initiator);
    Bool(event.userInfo.has_value());
    if (event.userInfo) {
        U32(event.userInfo->userId);
        String16(event.userInfo->userName);
    }
    I64(event.date);
    return Fields(event.additionalData);
}

bool Writer::EventFilter(const vul::EventFilter& filter) {
    EventTypes(filter.eventTypes);
    EventTypes(filter.excludedEventTypes);
    return Fields(filter.fieldValues);
}

void Writer::Policy(const vul::VulPolicy& policy) {
    I32(policy.PolicyType);
    U32(static_cast<std::uint32_t>(policy.texts.size()));
    for (const types::string16_t& text : policy.texts) String16(text);
}

void Writer::String8List(const types::vector_t<types::string8_t>& list) {
    U32(static_cast<std::uint32_t>(list.size()));
    for (const types::string8_t& text : list) String8(text);
}

// The order here is the format. Neighbours of one type, such as the two paths at the start, would
// decode without an error if they were swapped on one side only, so any change must be made in
// Reader::AppSettings too.
void Writer::AppSettings(const vul::settings::AppSettings& settings) {
    String8(settings.sambaConfigPath);
    String8(settings.nfsExportsPath);
    String16(settings.traceFolder);
    I32(settings.traceLevel);
    I32(settings.traceMaxFileCount);
    I64(settings.traceMaxFileSize);
    I32(settings.reservedNumber1);
    Bool(settings.reservedFlag1);
    I32(settings.useTav);
    Bool(settings.reservedFlag2);
    Bool(settings.reservedFlag3);
    String8(settings.eventsDatabasePath);
    I32(settings.reservedNumber2);
    I32(settings.reservedNumber3);
    Bool(settings.reservedFlag4);
    String8List(settings.reservedList1);
    I32(settings.reservedNumber4);
    Bool(settings.reservedFlag5);
    String8List(settings.reservedList2);
}

void Writer::ChangeList(const vul::settings::SettingsChangeList& list) {
    U32(list.serid);
    U32(static_cast<std::uint32_t>(list.entries.size()));
    for (const auto& entry : list.entries) {
        String8(entry.first);
        String8(entry.second);
    }
    // The flag keeps a missing list apart from an empty one: missing is a single 0 byte, empty is
    // a 1 followed by a zero count.
    Bool(list.extraItems.has_value());
    if (list.extraItems) {
        U32(static_cast<std::uint32_t>(list.extraItems->size()));
        for (const auto& item : *list.extraItems) {
            U32(item.number);
            String8(item.text);
        }
    }
    Bool(list.fromSettingsText);
    Bool(list.reserved);
}

void Writer::SetAppSettingsOptions(const vul::SetAppSettingsOptions& options) {
    U32(options.mode);
    Bool(options.comment.has_value());
    if (options.comment) String16(*options.comment);
    Bool(options.acceptTav);
}

// Text and composite each have their own flag, so a message may carry both, either or neither.
// depth is 1 for a message of the outermost list and grows by one per level of arguments. The
// limit is the one the Reader applies, so a tree too deep to be decoded is already refused here,
// though its outer levels are in m_bytes by then.
bool Writer::TrMessage(const vul::TrMessage& message, int depth) {
    if (depth > Reader::kMaxDepth) return false;
    Bool(message.text.has_value());
    if (message.text) String8(*message.text);
    Bool(message.composite.has_value());
    if (!message.composite) return true;
    U32(message.composite->id);
    U32(static_cast<std::uint32_t>(message.composite->arguments.size()));
    for (const vul::TrMessage& argument : message.composite->arguments)
        if (!TrMessage(argument, depth + 1)) return false;
    return true;
}

bool Writer::TrMessages(const types::vector_t<vul::TrMessage>& messages) {
    U32(static_cast<std::uint32_t>(messages.size()));
    for (const vul::TrMessage& message : messages)
        if (!TrMessage(message, 1)) return false;
    return true;
}

// ---------------------------------------------------------------- Reader

bool Reader::Take(std::size_t size, const std::uint8_t*& p) {
    if (!m_ok || size > m_left) return Fail();
    p = m_p;
    m_p += size;
    m_left -= size;
    return true;
}

bool Reader::U8(std::uint8_t& v) {
    const std::uint8_t* p;
    if (!Take(1, p)) return false;
    v = *p;
    return true;
}

// Bytes other than 0 and 1 are refused, which finds a reader that has got out of step with the
// data sooner than taking every non-zero byte as true would.
bool Reader::Bool(bool& v) {
    std::uint8_t b;
    if (!U8(b)) return false;
    if (b > 1) return Fail();
    v = b != 0;
    return true;
}

bool Reader::U32(std::uint32_t& v) {
    const std::uint8_t* p;
    if (!Take(4, p)) return false;
    v = LoadLe32(p);
    return true;
}

// Takes over the bit pattern: FF FF FF FF reads as -1.
bool Reader::I32(std::int32_t& v) {
    std::uint32_t u;
    if (!U32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
}

bool Reader::U64(std::uint64_t& v) {
    const std::uint8_t* p;
    if (!Take(8, p)) return false;
    v = LoadLe64(p);
    return true;
}

bool Reader::I64(std::int64_t& v) {
    std::uint64_t u;
    if (!U64(u)) return false;
    v = static_cast<std::int64_t>(u);
    return true;
}

bool Reader::Raw(void* out, std::size_t size) {
    const std::uint8_t* p;
    if (!Take(size, p)) return false;
    // An empty buffer may have a null pointer, and memcpy must not be given one even for 0 bytes.
    if (size) std::memcpy(out, p, size);
    return true;
}

// Checks a count against the bytes that are left before anyone reserves memory for it, so a
// corrupt count cannot ask for gigabytes. minElementSize is the smallest encoding of one element:
// with 20 bytes left and a minimum of 8, a count of 2 passes and 3 fails. Dividing avoids the
// overflow that count * minElementSize could have. A minimum of 0 skips the check.
bool Reader::Count(std::uint32_t& count, std::size_t minElementSize) {
    if (!U32(count)) return false;
    if (minElementSize && count > m_left / minElementSize) return Fail();
    return true;
}

bool Reader::String16(types::string16_t& text) {
    std::uint32_t count;
    if (!Count(count, 2)) return false;
    const std::uint8_t* p;
    // The count is widened before it is doubled; in 32 bits 0x80000001 * 2 would wrap to 2.
    if (!Take(std::size_t(count) * 2, p)) return false;
    // Straight into the text: no copy on the way.
    text.resize(count);
    char16_t* units = text.data();
    // Both bytes are promoted to int, so the shift by 8 loses nothing: 16 04 gives back 0x0416.
    for (std::uint32_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    return true;
}

bool Reader::String8(types::string8_t& text) {
    std::uint32_t count;
    if (!Count(count, 1)) return false;
    const std::uint8_t* p;
    if (!Take(count, p)) return false;
    text = types::string8_t(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(p) + count);
    return true;
}

bool Reader::StdString(std::string& text) {
    std::uint32_t count;
    if (!Count(count, 1)) return false;
    const std::uint8_t* p;
    if (!Take(count, p)) return false;
    text.assign(reinterpret_cast<const char*>(p), count);
    return true;
}

// Accepts the same kinds as Writer::Variant and fails on any other tag, since without knowing the
// kind the size of the payload is unknown and nothing after it could be found. value is assigned
// only after its payload has been read whole, so a failure leaves it as it was.
bool Reader::Variant(variant_t& value) {
    std::uint32_t kind;
    if (!U32(kind)) return false;
    switch (kind) {
    case variant_t::vt_empty:
        value = variant_t();
        return true;
    case variant_t::vt_byte1: {
        std::uint8_t v;
        if (!U8(v)) return false;
        // A plain std::uint8_t makes a vt_uint8, so this kind of the same width needs its own
        // factory; vt_scalar8 has one for the same reason.
        value = variant_t::MakeByte1(v);
        return true;
    }
    case variant_t::vt_bool: {
        bool v;
        if (!Bool(v)) return false;
        value = variant_t(v);
        return true;
    }
    case variant_t::vt_int8:
    case variant_t::vt_uint8: {
        std::uint8_t v;
        if (!U8(v)) return false;
        // The cast picks the constructor and with it the kind: the byte FF becomes -1 as vt_int8
        // and 255 as vt_uint8. The wider integers below work alike.
        value = kind == variant_t::vt_int8 ? variant_t(static_cast<std::int8_t>(v)) : variant_t(v);
        return true;
    }
    case variant_t::vt_int16:
    case variant_t::vt_uint16: {
        std::uint8_t b[2];
        if (!Raw(b, 2)) return false;
        const auto v = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        value = kind == variant_t::vt_int16 ? variant_t(static_cast<std::int16_t>(v)) : variant_t(v);
        return true;
    }
    case variant_t::vt_int32:
    case variant_t::vt_uint32: {
        std::uint32_t v;
        if (!U32(v)) return false;
        value = kind == variant_t::vt_int32 ? variant_t(static_cast<std::int32_t>(v)) : variant_t(v);
        return true;
    }
    case variant_t::vt_int64:
    case variant_t::vt_uint64:
    case variant_t::vt_scalar8:
    case variant_t::vt_datetime: {
        std::uint64_t v;
        if (!U64(v)) return false;
        if (kind == variant_t::vt_int64)
            value = variant_t(static_cast<std::int64_t>(v));
        else if (kind == variant_t::vt_uint64)
            value = variant_t(v);
        else if (kind == variant_t::vt_scalar8)
            value = variant_t::MakeScalar8(v);
        else
            value = variant_t(types::variant_datetime_t{static_cast<std::int64_t>(v)});
        return true;
    }
    case variant_t::vt_bytes16: {
        types::variant_bytes16_t v;
        if (!Raw(v.bytes, 16)) return false;
        value = variant_t(v);
        return true;
    }
    case variant_t::vt_string8: {
        types::string8_t text;
        if (!String8(text)) return false;
        value = variant_t(std::move(text));
        return true;
    }
    case variant_t::vt_string16: {
        types::string16_t text;
        if (!String16(text)) return false;
        value = variant_t(std::move(text));
        return true;
    }
    case variant_t::vt_byte_vector: {
        std::uint32_t count;
        if (!Count(count, 1)) return false;
        const std::uint8_t* p;
        if (!Take(count, p)) return false;
        types::byte_vector_t bytes(p, count);
        value = variant_t(std::move(bytes));
        return true;
    }
    default:
        return Fail();
    }
}

bool Reader::Field(vul::AdditionalField& field) {
    std::int32_t id;
    if (!I32(id)) return false;
    field.field = static_cast<vul::types::AdditionalName::Type>(id);
    return Variant(field.value);
}

// On failure the list holds the fields decoded so far.
bool Reader::Fields(types::vector_t<vul::AdditionalField>& fields) {
    if (++m_depth > kMaxDepth) return Fail();
    std::uint32_t count;
    // A field is at least its id and a variant tag.
    if (!Count(count, 8)) return false;
    fields.clear();
    fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::AdditionalField field{};
        if (!Field(field)) return false;
        fields.push_back(std::move(field));
    }
    // Gives the level back, so m_depth measures nesting and not how many lists have been read one
    // after the other.
    --m_depth;
    return true;
}

bool Reader::EventTypes(types::vector_t<vul::types::EventName::Type>& list) {
    std::uint32_t count;
    if (!Count(count, 4)) return false;
    list.clear();
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type;
        if (!I32(type)) return false;
        list.push_back(static_cast<vul::types::EventName::Type>(type));
    }
    return true;
}

// Uses two levels of m_depth, one here and one in Fields; the variants inside hold no further
// events or lists of fields.
bool Reader::Event(vul::Event& event) {
    if (++m_depth > kMaxDepth) return Fail();
    std::int32_t type, danger, initiator;
    bool hasUser;
    if (!I64(event.id) || !I32(type) || !I32(danger) || !I32(initiator) || !Bool(hasUser)) return false;
    event.type = static_cast<vul::types::EventName::Type>(type);
    event.dangerLevel = static_cast<vul::types::DangerLevel::Type>(danger);
    event.initiator = static_cast<vul::types::Initiator::Type>(initiator);
    // The caller may pass an event that was used before; without the reset it would keep the old
    // user when the new one has none.
    event.userInfo.reset();
    if (hasUser) {
        vul::Event::UserInfo user;
        if (!U32(user.userId) || !String16(user.userName)) return false;
        event.userInfo.emplace(std::move(user));
    }
    if (!I64(event.date) || !Fields(event.additionalData)) return false;
    --m_depth;
    return true;
}

bool Reader::EventFilter(vul::EventFilter& filter) {
    if (!EventTypes(filter.eventTypes) || !EventTypes(filter.excludedEventTypes)) return false;
    return Fields(filter.fieldValues);
}

// Builds the texts aside and assigns at the end, so policy is unchanged after a failure, unlike
// the lists that are filled in place. An empty text is just its length, hence the minimum of 4
// bytes.
bool Reader::Policy(vul::VulPolicy& policy) {
    std::int32_t type;
    std::uint32_t count;
    if (!I32(type) || !Count(count, 4)) return false;
    types::vector_t<types::string16_t> texts;
    texts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        types::string16_t text;
        if (!String16(text)) return false;
        texts.push_back(std::move(text));
    }
    policy.PolicyType = type;
    policy.texts = std::move(texts);
    return true;
}

bool Reader::String8List(types::vector_t<types::string8_t>& list) {
    std::uint32_t count;
    if (!Count(count, 4)) return false;
    list.clear();
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        types::string8_t text;
        if (!String8(text)) return false;
        list.push_back(std::move(text));
    }
    return true;
}

// The && chain reads strictly from left to right, in the order of Writer::AppSettings, and stops
// at the first failure. The members before that point already have their new values.
bool Reader::AppSettings(vul::settings::AppSettings& settings) {
    return String8(settings.sambaConfigPath) && String8(settings.nfsExportsPath) && String16(settings.traceFolder) &&
           I32(settings.traceLevel) && I32(settings.traceMaxFileCount) && I64(settings.traceMaxFileSize) &&
           I32(settings.reservedNumber1) && Bool(settings.reservedFlag1) && I32(settings.useTav) &&
           Bool(settings.reservedFlag2) && Bool(settings.reservedFlag3) && String8(settings.eventsDatabasePath) &&
           I32(settings.reservedNumber2) && I32(settings.reservedNumber3) && Bool(settings.reservedFlag4) &&
           String8List(settings.reservedList1) && I32(settings.reservedNumber4) && Bool(settings.reservedFlag5) &&
           String8List(settings.reservedList2);
}

bool Reader::ChangeList(vul::settings::SettingsChangeList& list) {
    std::uint32_t count;
    // An entry is at least its two lengths.
    if (!U32(list.serid) || !Count(count, 8)) return false;
    list.entries.clear();
    list.entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        types::string8_t name, value;
        if (!String8(name) || !String8(value)) return false;
        list.entries.push_back({std::move(name), std::move(value)});
    }
    bool hasExtra;
    if (!Bool(hasExtra)) return false;
    list.extraItems.reset();
    if (hasExtra) {
        // An extra item is at least its number and the length of its text, 4 + 4 bytes. count is
        // free for reuse because the entries have all been read.
        if (!Count(count, 8)) return false;
        types::vector_t<vul::settings::SettingsChangeList::ExtraItem> items;
        items.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            vul::settings::SettingsChangeList::ExtraItem item;
            if (!U32(item.number) || !String8(item.text)) return false;
            items.push_back(std::move(item));
        }
        list.extraItems = std::move(items);
    }
    return Bool(list.fromSettingsText) && Bool(list.reserved);
}

// An empty comment arrives as a present, empty text, and a missing one leaves the optional without
// a value.
bool Reader::SetAppSettingsOptions(vul::SetAppSettingsOptions& options) {
    bool hasComment;
    if (!U32(options.mode) || !Bool(hasComment)) return false;
    options.comment.reset();
    if (hasComment) {
        types::string16_t comment;
        if (!String16(comment)) return false;
        options.comment = std::move(comment);
    }
    return Bool(options.acceptTav);
}

// Calls itself through TrMessages, so the nesting is set by the data. One level costs as little as
// 10 bytes (two flags, the id and a count), and 10000 bytes could otherwise ask for 1000 nested
// calls; the check on m_depth bounds the stack this takes.
bool Reader::TrMessage(vul::TrMessage& message) {
    if (++m_depth > kMaxDepth) return Fail();
    bool hasText, hasComposite;
    if (!Bool(hasText)) return false;
    message.text.reset();
    if (hasText) {
        types::string8_t text;
        if (!String8(text)) return false;
        message.text = std::move(text);
    }
    if (!Bool(hasComposite)) return false;
    message.composite.reset();
    if (hasComposite) {
        // The composite is filled aside and moved in when its arguments are complete, so message
        // never shows half of one.
        vul::TrMessage::Composite composite;
        if (!U32(composite.id) || !TrMessages(composite.arguments)) return false;
        message.composite = std::move(composite);
    }
    --m_depth;
    return true;
}

// Does not count a level itself: each message does so in TrMessage and gives it back, so siblings
// share one depth however many there are.
bool Reader::TrMessages(types::vector_t<vul::TrMessage>& messages) {
    std::uint32_t count;
    // A message is at least its two presence flags.
    if (!Count(count, 2)) return false;
    messages.clear();
    messages.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        vul::TrMessage message;
        if (!TrMessage(message)) return false;
        messages.push_back(std::move(message));
    }
    return true;
}

}  // namespace oxa::remoting
