// The codec of everything that crosses the remoting: framework scalars, strings, variants, vectors
// and the product records. All numbers are little-endian; every length is a u32 count that is
// checked against the bytes left before anything is allocated; unknown variant tags and values
// that cannot cross a process boundary (objects, owned structures) are refused; nesting is bounded.
// A Reader that meets bad data stays failed: every later read fails too, so a caller may read a
// whole argument list and look at ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "oxa/string.h"
#include "oxa/variant.h"
#include "oxa/vector.h"
#include "platform/include/localization/tr_message.h"
#include "platform/include/service/app_settings_handler.h"
#include "vul_common/app_settings.h"
#include "vul_common/settings_change_list.h"
#include "vul_utils/event.h"
#include "vul_utils/event_filter.h"
#include "vul_utils/vul_policy.h"

namespace oxa::remoting {

class Writer {
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v);
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void Raw(const void* data, std::size_t size);
    void String16(const types::string16_t& text);
    void String8(const types::string8_t& text);
    void StdString(const std::string& text);
    // False (nothing usable written) for kinds that cannot cross: objects and owned structures.
    bool Variant(const types::variant_t& value);
    bool Field(const vul::AdditionalField& field);
    bool Fields(const types::vector_t<vul::AdditionalField>& fields);
    void EventTypes(const types::vector_t<vul::types::EventName::Type>& types);
    bool Event(const vul::Event& event);
    bool EventFilter(const vul::EventFilter& filter);
    // The policy type and the texts; the settings block stays on the side that made the record.
    void Policy(const vul::VulPolicy& policy);
    // Every field but the secret text, which never leaves the service.
    void AppSettings(const vul::settings::AppSettings& settings);
    void ChangeList(const vul::settings::SettingsChangeList& list);
    void SetAppSettingsOptions(const vul::SetAppSettingsOptions& options);
    // False for a list nested deeper than the reader accepts.
    bool TrMessages(const types::vector_t<vul::TrMessage>& messages);

    const std::vector<std::uint8_t>& Bytes() const noexcept { return m_bytes; }
    std::vector<std::uint8_t>& Bytes() noexcept { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    void String8List(const types::vector_t<types::string8_t>& list);
    bool TrMessage(const vul::TrMessage& message, int depth);

    std::vector<std::uint8_t> m_bytes;
};

class Reader {
public:
    static constexpr int kMaxDepth = 8;

    Reader(const std::uint8_t* data, std::size_t size) noexcept : m_p(data), m_left(size) {}
    explicit Reader(const std::vector<std::uint8_t>& bytes) noexcept : Reader(bytes.data(), bytes.size()) {}

    bool ok() const noexcept { return m_ok; }
    std::size_t left() const noexcept { return m_left; }
    // True when everything was read and nothing is left over.
    bool AtEnd() const noexcept { return m_ok && m_left == 0; }
    // Marks the data as bad.
    bool Fail() noexcept {
        m_ok = false;
        return false;
    }

    bool U8(std::uint8_t& v);
    bool Bool(bool& v);
    bool U32(std::uint32_t& v);
    bool I32(std::int32_t& v);
    bool U64(std::uint64_t& v);
    bool I64(std::int64_t& v);
    bool Raw(void* out, std::size_t size);
    bool String16(types::string16_t& text);
    bool String8(types::string8_t& text);
    bool StdString(std::string& text);
    bool Variant(types::variant_t& value);
    bool Field(vul::AdditionalField& field);
    bool Fields(types::vector_t<vul::AdditionalField>& fields);
    bool EventTypes(types::vector_t<vul::types::EventName::Type>& types);
    bool Event(vul::Event& event);
    bool EventFilter(vul::EventFilter& filter);
    // Sets the policy type and the texts; the settings block is left as it is.
    bool Policy(vul::VulPolicy& policy);
    bool AppSettings(vul::settings::AppSettings& settings);
    bool ChangeList(vul::settings::SettingsChangeList& list);
    bool SetAppSettingsOptions(vul::SetAppSettingsOptions& options);
    bool TrMessages(types::vector_t<vul::TrMessage>& messages);

    // A count of elements of at least minElementSize bytes each, checked against what is left.
    bool Count(std::uint32_t& count, std::size_t minElementSize);

private:
    bool Take(std::size_t size, const std::uint8_t*& p);
    bool String8List(types::vector_t<types::string8_t>& list);
    bool TrMessage(vul::TrMessage& message);

    const std::uint8_t* m_p;
    std::size_t m_left;
    bool m_ok = true;
    int m_depth = 0;
};

}  // namespace oxa::remoting
