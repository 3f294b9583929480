/*
 * Writes an event to a stream as name=value lines or as one JSON object. WriteEvent puts the fixed
 * pairs first and then the additional fields in their stored order, taking names from the enum
 * registry and escaping both sides of a pair for the chosen form. A Settings field holds INI-like
 * text; in the JSON form Flatten turns it into one member per setting. One format object serves
 * all pairs of a call, because boost::format starts afresh with the first argument that follows an
 * output.
 */
#include "vul_utils/event_text_writer.h"

#include <cstdio>
#include <ctime>
#include <locale>
#include <sstream>
#include <string>

#include "oxa/text.h"
#include "vul_common/system_tools.h"
#include "vul_common/variant_to_string.h"
#include "vul_utils/control_characters.h"
#include "vul_utils/date_to_string.h"
#include "vul_utils/enum_registry.h"

namespace vul::tools {

namespace {

constexpr const char* kEventTypeKey = "EventType";
constexpr const char* kEventIdKey = "EventId";
constexpr const char* kInitiatorKey = "Initiator";
constexpr const char* kUserNameKey = "UserName";
constexpr const char* kUserIdKey = "UserId";
constexpr const char* kDateKey = "Date";
constexpr const char* kDangerLevelKey = "DangerLevel";

constexpr const char* kDateFormat = "%Y-%m-%d %H:%M:%S";
constexpr const char* kCorrupted = "<CORRUPTED>";

// A FileName longer than this is written shortened in the JSON form.
constexpr size_t kKeptHead = 1003;
constexpr size_t kKeptTail = 1003;
// 2006 bytes, counted after EscapeControlCharacters and before JsonEscape. A value of 2010 bytes
// loses the 4 in its middle, and the written text can still exceed the limit once the notice and
// the JSON escapes are added.
constexpr size_t kShorteningLimit = kKeptHead + kKeptTail;

using TextEscaper = std::string (*)(const std::string&);

std::string AsIs(const std::string& text) { return text; }

// Length of the UTF-8 sequence that starts at text[i], or 0 when none does.
size_t Utf8SequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    size_t length = 0;
    uint32_t minimum = 0;
    uint32_t code = 0;
    // C0 and C1 could only begin overlong forms, F5 to FF would go beyond U+10FFFF, and 80 to BF
    // are continuation bytes; none of them may start a sequence, so they end in the final branch.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, minimum = 0x80, code = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, minimum = 0x800, code = first & 0x0F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, minimum = 0x10000, code = first & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text that stops
    // inside a sequence.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: for C3 A9 the code starts as 3 and becomes 0xE9.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Well-formed bytes can still give a forbidden code: E0 80 80 decodes to 0, below the
    // three-byte minimum of 0x800, and ED A0 80 decodes to the surrogate 0xD800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// The text as the inside of a JSON string.
std::string JsonEscape(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                // Only one byte is given up, so a stray lead byte before plain text costs a single
                // '?' and the text after it survives.
                out += '?';
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // JSON allows no raw control character below 0x20. Those without a short form get the
            // four-digit escape, so 0x1B is written with the digits 001b.
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out;
}

std::string Trim(const std::string& line, const std::locale& locale)
{
    size_t begin = 0;
    size_t end = line.size();
    // This isspace comes from <locale> and takes a plain char, so bytes above 0x7F need no cast.
    // It also strips the carriage return that getline leaves on lines ending in CR LF.
    while (begin < end && std::isspace(line[begin], locale))
        ++begin;
    while (end > begin && std::isspace(line[end - 1], locale))
        --end;
    return line.substr(begin, end - begin);
}

// escape is null for the text form, where a line without key=value stands as it is; the JSON form
// writes such a line as a member with an empty value so that the object stays valid.
std::string Flatten(const std::string& text, char separator, boost::format& pairFormat, TextEscaper escape)
{
    const std::locale locale;
    std::istringstream lines(text);
    std::ostringstream out;
    std::string section;
    bool firstPair = true;
    std::string line;
    const TextEscaper write = escape != nullptr ? escape : &AsIs;
    while (std::getline(lines, line)) {
        line = Trim(line, locale);
        if (line.empty())
            continue;
        // Brackets are dropped wherever they stand, so "[Scan[0]]" opens the section "Scan0". "[]"
        // leaves the section empty, and the keys after it get no prefix.
        if (line[0] == '[') {
            section.clear();
            for (const char c : line)
                if (c != '[' && c != ']')
                    section += c;
            continue;
        }
        std::string key;
        std::string value;
        try {
            SplitKeyValue(line, key, value);
        } catch (const InvalidKeyValueException&) {
            if (escape == nullptr) {
                out << line;
                continue;
            }
            key = line;
            value.clear();
        }
        // Under "[Scope]" the line "Path=/home" gets the name "Scope.Path". Joining comes before
        // escaping, so a quote in a section header is escaped as well.
        const std::string fullName = section.empty() ? key : section + "." + key;
        if (!firstPair)
            out << separator;
        firstPair = false;
        out << (pairFormat % write(fullName) % write(value));
    }
    return out.str();
}

// The value text of one field, "<CORRUPTED>" when it cannot be made.
std::string FieldValueText(const std::string& name, const oxa::types::variant_t& value)
{
    // One value that fails must not end the whole event: WriteEvent gets the marker and goes on
    // with the next field.
    try {
        switch (value.type()) {
        case oxa::types::variant_t::vt_uint32:
            return types::FieldValueToString(name, *value.get_if<uint32_t>());
        case oxa::types::variant_t::vt_string8:
        case oxa::types::variant_t::vt_string16:
            // A string may hold a number, which is then named like a vt_uint32 value of the same
            // field.
            return types::ValueToString(name, VariantToString(value));
        default:
            return VariantToString(value);
        }
    } catch (...) {
        return kCorrupted;
    }
}

}  // namespace

std::string FlattenIniText(const std::string& text, char separator, boost::format& pairFormat)
{
    return Flatten(text, separator, pairFormat, nullptr);
}

void WriteEvent(const Event& event, int mode, std::ostream& out)
{
    const bool json = mode == EventTextJson;
    // A mode without formats fails at its first pair, before anything is written.
    boost::format pair(mode == EventTextLines ? "%1%=%2%" : json ? "\"%1%\": \"%2%\"" : "");
    boost::format shortened("\"%1%\": \"%2%...<Cut out %3% bytes>...%4%\"");
    const char separator = json ? ',' : '\n';
    const char closing = json ? '}' : '\n';
    const TextEscaper escape = json ? &JsonEscape : &AsIs;
    const auto writePair = [&](const std::string& name, const std::string& value) {
        out << (pair % escape(name) % escape(value));
    };

    if (json)
        out << '{';
    writePair(kEventTypeKey, types::ToString(event.type));
    out << separator;
    writePair(kEventIdKey, std::to_string(event.id));
    out << separator;
    writePair(kInitiatorKey, types::ToString(event.initiator));
    // A user-caused event without a user part is written without the two user pairs.
    if (event.initiator == types::Initiator::User && event.userInfo.has_value()) {
        out << separator;
        writePair(kUserNameKey, oxa::text::Cast<std::string>(event.userInfo->userName));
        out << separator;
        writePair(kUserIdKey, std::to_string(event.userInfo->userId));
    }
    out << separator;
    writePair(kDateKey, utils::DateToString(static_cast<time_t>(event.date), kDateFormat));
    out << separator;
    writePair(kDangerLevelKey, types::ToString(event.dangerLevel));

    for (const AdditionalField& entry : event.additionalData) {
        // A field id that the registry does not name gives the empty text; its pair is still
        // written, with an empty name.
        const std::string name = types::ToString(entry.field);
        std::string value = FieldValueText(name, entry.value);
        switch (entry.field) {
        case types::AdditionalName::Settings:
            if (json) {
                // Flatten has escaped each name and value already, so the result goes out as it
                // is. Sending it through writePair would escape the quotes of its own pairs. The
                // settings become members of the event's object itself, not of a nested one.
                value = Flatten(value, separator, pair, &JsonEscape);
                // Settings that flatten to nothing leave no member behind, nor its separator.
                if (!value.empty())
                    out << separator << value;
            } else {
                // The lines form neither flattens the text nor puts the field's name in front of
                // it.
                out << separator << value;
            }
            continue;
        case types::AdditionalName::FileName:
        case types::AdditionalName::UpdateSource:
        case types::AdditionalName::ModuleName:
        case types::AdditionalName::Path:
            // Done in both forms and before the length is measured; any backslash this brings in
            // is doubled by JsonEscape in the JSON form.
            value = EscapeControlCharacters(value);
            break;
        default:
            break;
        }
        out << separator;
        // The test also keeps the subtraction below from wrapping around. Cutting before
        // JsonEscape means that no escape sequence is split, and a UTF-8 character split at a cut
        // turns into '?', so the object stays valid JSON.
        if (json && entry.field == types::AdditionalName::FileName && value.size() > kShorteningLimit) {
            out << (shortened % JsonEscape(name) % JsonEscape(value.substr(0, kKeptHead)) %
                    (value.size() - kShorteningLimit) % JsonEscape(value.substr(value.size() - kKeptTail)));
        } else {
            writePair(name, value);
        }
    }
    out << closing;
}

}  // namespace vul::tools
